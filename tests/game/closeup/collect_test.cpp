// Collecting a close-up's item: the jump into its bar slot, the item's variable, and the guard
// that keeps one item from being collected twice in one visit.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "app/screen_info.h"

#include <engine/engine.h>

#include <algorithm>

using engine::Vec2;
using game::Item;

namespace {

class CollectTest : public closeuptest::CloseUpTest {
protected:
    int listed(const game::RingAlert& a, const engine::Sprite& s) {
        return static_cast<int>(
            std::count_if(a.barSprites.begin(), a.barSprites.end(), [&](const auto& p) { return p.get() == &s; }));
    }
};

struct PickUp {
    int closeup;
    Item item;
    float slotX;
};

const PickUp kPickUps[] = {
    {1, Item::YellowBall, 73}, {2, Item::GreenBall, 172}, {3, Item::BlueBall, 269},
    {6, Item::Hexagram, 463},  {10, Item::SkyBall, 754},
};

TEST_F(CollectTest, APickUpJumpsIntoItsSlotOnce) {
    for (const PickUp& p : kPickUps) {
        SCOPED_TRACE(p.closeup);
        Start();
        game::RingAlert& a = Open(p.closeup);
        int& global = *game::Info(p.item).global;
        tapOn(*a.itemSprite);
        EXPECT_EQ(effects(), std::vector<std::string>{"Drop.mp3"});
        EXPECT_EQ(global, 1);
        EXPECT_FALSE(a.touchListener->isEnabled());
        EXPECT_EQ(listed(a, *a.itemSprite), 1);
        frames(1);
        EXPECT_TRUE(room().icon(p.item).isVisible()); // the room under the close-up follows at once
        seconds(2);
        EXPECT_EQ(a.itemSprite->position(), (Vec2{p.slotX, 55}));
        EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), game::Info(p.item).closeupScale); // its icon's size
        EXPECT_TRUE(a.touchListener->isEnabled());
        tapOn(*a.itemSprite);
        EXPECT_TRUE(effects().empty());
        EXPECT_EQ(listed(a, *a.itemSprite), 1);
    }
}

TEST_F(CollectTest, ARevealedPrizeIsCollectedOncePerVisit) {
    struct Case {
        int closeup;
        int* global;
        int revealed; // the value the puzzle leaves when it reveals the item
        float slotX;
        float endScale;
    };
    // 17, 19 and 21 included: their item variable stays 1 after the jump, like the others'.
    const Case cases[] = {
        {5, &game::Index_whiteRedBall, 1, 366, 1}, {7, &game::Index_PinkBall, 1, 560, 1},
        {9, &game::Index_NavrangSqr, 1, 657, 1},   {11, &game::Index_Dismis, 1, 851, 0.3f},
        {13, &game::Index_NiloBall, 1, 948, 1},    {14, &game::Index_Pattern, 1, 463, 1},
        {15, &game::Index_Pattern, 3, 463, 1},     {16, &game::Index_Drark_PinkBall, 1, 851, 1},
        {17, &game::Index_Hammer, 1, 73, 0.5f},    {19, &game::Index_BlueKey, 1, 73, 0.5f},
        {21, &game::Index_YellowKey, 1, 73, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeup);
        Start();
        game::RingAlert& a = Open(c.closeup);
        *c.global = c.revealed;
        a.itemSprite->setVisible(true);
        a.itemSprite->setScale(a.scaleMin);
        a.itemSprite->setOpacity(255);
        a.closeButton->setEnabled(false);
        tapOn(*a.itemSprite);
        EXPECT_EQ(effects(), std::vector<std::string>{"Drop.mp3"});
        EXPECT_EQ(game::ObjectMove, 1);
        EXPECT_TRUE(a.closeButton->isEnabled()); // the way out opens with the prize taken
        seconds(2.1);
        EXPECT_EQ(a.itemSprite->position(), (Vec2{c.slotX, 55}));
        EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), c.endScale);
        tapOn(*a.itemSprite);
        seconds(2.1);
        EXPECT_TRUE(effects().empty());
        EXPECT_EQ(listed(a, *a.itemSprite), 1);
        if (c.closeup == 15) {
            EXPECT_EQ(game::Index_RedBall, 1);
        }
    }
}

TEST_F(CollectTest, ThePrizeWaitsForItsPuzzle) {
    Start();
    game::RingAlert& a = Open(5);
    a.itemSprite->setVisible(true); // in place but not won yet
    tapOn(*a.itemSprite);
    EXPECT_EQ(game::ObjectMove, 0);
    EXPECT_TRUE(effects().empty());
}

TEST_F(CollectTest, WithTheBarAwayTheBarComesBackFirst) {
    Start();
    game::RingAlert& a = Open(10);
    tap(512, 132); // the handle
    seconds(0.9);
    ASSERT_EQ(a.barHidden, 1);
    tapOn(*a.itemSprite);
    EXPECT_EQ(a.barHidden, 0);
    seconds(2);
    EXPECT_EQ(a.itemSprite->position(), (Vec2{754, 55}));
    EXPECT_EQ(a.barHandle->position(), (Vec2{512, 132}));
    // From now on the item slides with the bar.
    tap(512, 132);
    seconds(0.9);
    EXPECT_EQ(a.itemSprite->position(), (Vec2{754, 55 - 195}));
}

TEST_F(CollectTest, TapsDuringTheJumpAreLost) {
    Start();
    game::RingAlert& a = Open(2);
    tapOn(*a.itemSprite);
    seconds(1);
    tap(512, 132);
    EXPECT_EQ(a.barHidden, 0);
    seconds(1.1);
    tap(512, 132);
    EXPECT_EQ(a.barHidden, 1);
}

TEST_F(CollectTest, APlayerCollectsFiveItemsAndSeesThemInEveryRoom) {
    Start();
    struct Step {
        Vec2 at;
        double wait;
    };
    const Step walk[] = {
        {{995, 722}, 0.1},                                       // next: the middle room
        {{157, 630}, 0.1},                                       // the yellow ball's spot
        {{512, 384}, 2.1},                                       // take the yellow ball
        {{900, 146}, 0.1},                                       // close
        {{796, 128}, 0.1},                                       // the green ball
        {{512, 384}, 2.1}, {{900, 146}, 0.1}, {{560, 356}, 0.1}, // the blue ball
        {{512, 384}, 2.1}, {{900, 146}, 0.1}, {{995, 722}, 0.1}, // next: the right room
        {{641, 274}, 0.1},                                       // the hexagram
        {{512, 384}, 2.1}, {{900, 146}, 0.1}, {{35, 722}, 0.1},  // back: the middle room
        {{35, 722}, 0.1},                                        // back: the left room
        {{850, 656}, 0.1},                                       // the sky ball
        {{512, 384}, 2.1}, {{900, 146}, 0.1},
    };
    for (const Step& s : walk) {
        tapAt(s.at);
        seconds(s.wait);
    }
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    const Item held[] = {Item::YellowBall, Item::GreenBall, Item::BlueBall, Item::Hexagram, Item::SkyBall};
    for (void (*go)() :
         {&game::SceneManager::OnLeftRoom, &game::SceneManager::OnMain_Room, &game::SceneManager::OnRight_Room}) {
        go();
        frames(1);
        SCOPED_TRACE(std::string(game::DescribeRunningScreen().screen));
        for (Item item : held) {
            EXPECT_TRUE(room().icon(item).isVisible());
            EXPECT_EQ(room().icon(item).position(), (Vec2{game::Info(item).slotX, 55}));
        }
    }
}

} // namespace
