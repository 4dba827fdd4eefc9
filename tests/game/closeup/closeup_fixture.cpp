/*
 * Drives the running game for the close-up tests and reads back what it did. Start must come
 * before Open, since the room is looked up afresh in the running scene on each use and the
 * close-up among that room's children. Both drop the platform calls made so far, so a later
 * effects() reports only what the test itself causes.
 */
#include "closeup_fixture.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "closeup/clue.h"

#include <algorithm>

namespace closeuptest {

void CloseUpTest::Start(engine::Size window, bool fresh) {
    Launch(window, fresh);
    game::SceneManager::OnLeftRoom();
    frames(1);
    calls();
}

game::RingAlert& CloseUpTest::Open(int index) {
    room().OpenCloseUp(index);
    game::RingAlert* c = closeup();
    EXPECT_NE(c, nullptr) << "close-up " << index;
    calls();
    return *c;
}

game::Room& CloseUpTest::room() {
    auto* r = dynamic_cast<game::Room*>(engine().runningScene()->children().front().get());
    EXPECT_NE(r, nullptr);
    return *r;
}

game::RingAlert* CloseUpTest::closeup() {
    game::RingAlert* found = nullptr;
    for (const auto& child : room().children())
        if (auto* c = dynamic_cast<game::RingAlert*>(child.get())) found = c;
    // With several matches the last child wins.
    return found;
}

void CloseUpTest::drag(engine::Vec2 from, const std::vector<engine::Vec2>& path) {
    platform->touchDown(from);
    for (engine::Vec2 p : path)
        platform->touchMove(p);
    // An empty path makes a plain tap, lifted at `from`.
    platform->touchUp(path.empty() ? from : path.back());
}

std::vector<std::string> CloseUpTest::effects() {
    std::vector<std::string> out;
    // "effect Drop.mp3" yields "Drop.mp3": the prefix is 7 characters long.
    for (const std::string& call : calls())
        if (call.rfind("effect ", 0) == 0) out.push_back(call.substr(7));
    return out;
}

int CloseUpTest::logged(const std::string& line) const {
    return static_cast<int>(std::count(logLines.begin(), logLines.end(), line));
}

// The pictures sit 112 either side of x = 512, the middle of a 1024-wide window.
const game::SpriteRow WithExtraCloseUp::kExtraPictures[2] = {
    {.file = "Shape_Design_1_2-ipad.png", .at = {400, 384}},
    {.file = "Shape_Design_1_4-ipad.png", .at = {624, 384}},
};

game::CloseUpDefinition WithExtraCloseUp::Row(int number) {
    return {.number = number, .background = kExtraBackground, .puzzle = game::Runs<game::Clue>(kExtraPictures)};
}

} // namespace closeuptest
