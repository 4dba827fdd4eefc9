#include "engine_fixture.h"

#include "engine/log.h"
#include "engine/sprite.h"

#include <fstream>

using namespace engine;
using enginetest::EngineTest;

namespace {

class TextureTest : public EngineTest {
protected:
    std::vector<std::string> warnings;
    void SetUp() override {
        EngineTest::SetUp();
        setLogSink([this](const std::string& line) { warnings.push_back(line); });
    }
    void TearDown() override {
        setLogSink({});
        EngineTest::TearDown();
    }
};

TEST_F(TextureTest, SpritesTakeTheSizeOfTheirPictures) {
    auto sprite = Sprite::create(enginetest::writePicture(dir, "slot.png", 90, 70));
    EXPECT_EQ(sprite->contentSize(), (Size{90, 70}));
    sprite->setPicture(enginetest::writePicture(dir, "wide.png", 300, 20));
    EXPECT_EQ(sprite->contentSize(), (Size{300, 20}));
    EXPECT_EQ(sprite->pictureFile(), "wide.png");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(TextureTest, MissingOrUndecodableFilesGiveAPlaceholderAndOneWarning) {
    std::ofstream(dir / "broken.png") << "not a picture";
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        warnings.clear();
        auto a = Sprite::create(name);
        auto b = Sprite::create(name);
        EXPECT_TRUE(a->texture()->placeholder);
        EXPECT_EQ(a->contentSize(), (Size{64, 64}));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(name), std::string::npos);
    }
}

TEST_F(TextureTest, PurgeKeepsTexturesHeldByLiveNodesAndDropsTheRest) {
    auto held = Sprite::create(enginetest::writePicture(dir, "held.png", 8, 8));
    scene->addChild(held);
    Sprite::create(enginetest::writePicture(dir, "dropped.png", 8, 8));
    auto detached = Sprite::create(enginetest::writePicture(dir, "member.png", 8, 8)); // held by a list only
    engine().textures().removeUnused();
    EXPECT_TRUE(engine().textures().contains("held.png"));
    EXPECT_TRUE(engine().textures().contains("member.png"));
    EXPECT_FALSE(engine().textures().contains("dropped.png"));
    held->removeFromParent();
    held.reset();
    frames(1); // removed nodes are released at the end of the frame
    engine().textures().removeUnused();
    EXPECT_FALSE(engine().textures().contains("held.png"));
}

} // namespace
