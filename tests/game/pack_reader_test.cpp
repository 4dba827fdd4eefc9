// The pack read through SDL_RWops from memory, as a phone reads it from its APK's assets: no file
// of the pack is on disk, and the game still shows its pictures at their sizes, speaks its fonts
// and plays its first room.
#include "game_fixture.h"

#include "assets/asset_names.h"

#include "app/progress.h"
#include "app/screen_info.h"
#include "sdl_pack_reader.h"

#include <engine/log.h>
#include <engine/pack_reader.h>
#include <engine/sprite.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// A folder that must not exist, so a read that went past the pack reader to the disk would fail
// instead of quietly finding the real file.
const std::string kRoot = "/no-such-folder/pack";

class MemoryPackTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Copies the pack into memory while the real folder is still in use. Files starting with a
        // dot are left out, and the rest are read as binary so their bytes stay unchanged.
        for (const auto& entry : std::filesystem::directory_iterator(QUORVANE_ASSET_DIR)) {
            if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in), {});
        }
        // The callback holds this fixture by pointer and answers from its map. A path outside the
        // root or a name not in the map gives null with an error set, as a failed SDL open does.
        engine::SetPackReader(std::make_shared<engine::SdlPackReader>([this](const std::string& path) -> SDL_RWops* {
            ++opened;
            auto it = path.starts_with(kRoot + "/") ? files.find(path.substr(kRoot.size() + 1)) : files.end();
            if (it == files.end()) {
                SDL_SetError("not in the pack");
                return nullptr;
            }
            // SDL reads straight from this memory without copying it, so the map's strings must
            // neither change nor go away while a stream is open.
            return SDL_RWFromConstMem(it->second.data(), static_cast<int>(it->second.size()));
        }));
        assetDirectory = kRoot;
        engine::setDebugLogEnabled(false); // warnings alone reach logLines
    }
    void TearDown() override {
        // Takes the reader out before the fixture is destroyed, since its callback points into it.
        engine::SetPackReader(nullptr);
        GameTest::TearDown();
    }

    std::map<std::string, std::string> files;
    int opened = 0;
};

TEST_F(MemoryPackTest, EveryFileReadsBackWholeAndTheFirstRoomPlays) {
    // An empty or nearly empty map would let the loop below pass without having read much.
    ASSERT_GT(files.size(), 100u);
    ASSERT_FALSE(std::filesystem::exists(kRoot));
    for (const auto& [name, bytes] : files) {
        std::string content;
        const engine::FileRead read = engine::ReadPackFile(kRoot + "/" + name, 32 * engine::kMebibyte, content);
        ASSERT_EQ(read.status, engine::FileRead::Status::Ok) << name << ": " << read.reason;
        // Compares every byte, so a read cut short or altered on the way fails under the file's
        // name.
        ASSERT_EQ(content, bytes) << name;
    }

    Launch();
    seconds(2.1);
    tap(500, 150); // play
    EXPECT_EQ(game::DescribeRunningScreen().screen, "LeftRoom");
    // The room's background has its picture's size, from a header read through the reader.
    const auto& room = engine().runningScene()->children().front();
    // Set once the picture is found. Without it, a room lacking that background would skip the
    // size checks and pass.
    bool background = false;
    for (const auto& node : room->children())
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(node.get());
            sprite && sprite->pictureFile() == "BG_Left_Room_1_1-ipad.jpg") {
            background = true;
            EXPECT_EQ(sprite->contentSize().width, quorvane::assets::kBackdropWidth);
            EXPECT_EQ(sprite->contentSize().height, quorvane::assets::kBackdropHeight);
        }
    EXPECT_TRUE(background);
    tap(850, 656); // the ball on the shelf
    tap(512, 384); // take it
    seconds(2.1);
    EXPECT_EQ(game::Index_SkyBall, 1);
    tap(900, 146); // close
    frames(1);
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    EXPECT_GT(opened, 20);
    EXPECT_EQ(logLines, std::vector<std::string>{}) << "a picture, a sound or a font was not read";
}

TEST_F(MemoryPackTest, AMissingFileAndOneOverTheLimitAreToldApart) {
    struct Case {
        const char* what;
        std::string path;
        std::size_t limit;
        engine::FileRead::Status status;
    };
    const Case cases[] = {
        {"not in the pack", kRoot + "/nothing.png", 1024, engine::FileRead::Status::Missing},
        {"over the limit", kRoot + "/BG_Left_Room_1_1-ipad.jpg", 1024, engine::FileRead::Status::Rejected},
        {"within the limit", kRoot + "/BG_Left_Room_1_1-ipad.jpg", 32 * engine::kMebibyte,
         engine::FileRead::Status::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so the check below shows that a failed read clears the string and
        // does not leave old bytes to be taken for the file's.
        std::string content = "left over";
        EXPECT_EQ(engine::ReadPackFile(c.path, c.limit, content).status, c.status);
        // The check without the content must come to the same verdict as the read, for the same
        // path and limit.
        EXPECT_EQ(engine::CheckPackFile(c.path, c.limit).status, c.status);
        if (c.status != engine::FileRead::Status::Ok) {
            EXPECT_TRUE(content.empty());
        }
    }
}

} // namespace
