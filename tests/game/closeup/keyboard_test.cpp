// Keyboard play without a pointer: Tab and the arrows move the focus over what the screen lets a
// finger touch, Enter presses it as a finger would, and a close-up or a card keeps the focus
// inside itself. Played from the title into a close-up and out again with keys alone.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/progress.h"
#include "hints/hint_layer.h"
#include "menu/main_menu.h"

#include <engine/button.h>
#include <engine/engine.h>
#include <engine/focus.h>

#include <set>

using engine::Key;
using engine::Rect;

namespace {

Rect WorldBox(const engine::Node& n) {
    const Rect b = n.boundingBox();
    const engine::Vec2 low = n.parent()->convertToWorldSpace(b.origin);
    const engine::Vec2 high = n.parent()->convertToWorldSpace({b.maxX(), b.maxY()});
    return {low, {high.x - low.x, high.y - low.y}};
}

engine::Vec2 Mid(const Rect& r) { return {r.minX() + r.size.width / 2, r.minY() + r.size.height / 2}; }

bool Near(const Rect& a, const Rect& b) {
    return std::abs(a.minX() - b.minX()) < 0.5f && std::abs(a.minY() - b.minY()) < 0.5f &&
           std::abs(a.maxX() - b.maxX()) < 0.5f && std::abs(a.maxY() - b.maxY()) < 0.5f;
}

class KeyboardTest : public closeuptest::CloseUpTest {
protected:
    // A key, and a frame after it (Enter lets go of its touch in that frame).
    void press(Key key) {
        platform->window().pressKey(key);
        frames(2);
    }
    std::optional<Rect> ring() { return engine().focus().ringBox(engine().runningScene()); }
    // Tabs until the ring stands round `node`; false when a whole round of the targets never
    // reaches it.
    bool tabTo(const engine::Node& node) {
        for (int i = 0; i < 60; ++i) {
            press(Key::Tab);
            if (const auto r = ring(); r && Near(*r, WorldBox(node))) return true;
        }
        return false;
    }
    std::set<const engine::Node*> targets() {
        std::set<const engine::Node*> out;
        for (const auto& t : engine::KeyboardFocus::TargetsOf(engine().runningScene()))
            out.insert(t.node);
        return out;
    }
    game::MainMenu* menu() {
        return engine::kindCast<game::MainMenu>(engine().runningScene()->children().front().get());
    }
};

TEST_F(KeyboardTest, KeysAlonePlayFromTheTitleIntoACloseUpAndOut) {
    for (const engine::Size window : {engine::Size{1024, 768}, engine::Size{667, 375}, engine::Size{820, 1180}}) {
        SCOPED_TRACE(gametest::ShapeName(window));
        Launch(window, true);
        seconds(2.5);
        ASSERT_NE(menu(), nullptr);
        EXPECT_FALSE(ring()) << "no ring before the first key";
        ASSERT_TRUE(tabTo(*menu()->playButton));
        press(Key::Enter);
        seconds(1);
        ASSERT_EQ(std::string(room().ScreenName()), "LeftRoom");

        // Into the moon board's close-up through its object, and out through its close button.
        ASSERT_NE(room().object("blueObjectsObject"), nullptr);
        ASSERT_TRUE(tabTo(*room().object("blueObjectsObject")));
        press(Key::Enter);
        seconds(1);
        ASSERT_NE(closeup(), nullptr);
        EXPECT_EQ(game::AlertIndex, 11);
        ASSERT_TRUE(ring()) << "the focus goes on inside the close-up";
        for (const engine::Node* t : targets())
            EXPECT_FALSE(t == room().backButton.get() || t == room().objects.front().get())
                << "the room under the close-up is out of reach";
        ASSERT_TRUE(closeup()->closeButton);
        ASSERT_TRUE(tabTo(*closeup()->closeButton));
        press(Key::Enter);
        seconds(1);
        EXPECT_EQ(closeup(), nullptr);
        EXPECT_EQ(game::IS_ALERTOPEN, 0);
        EXPECT_TRUE(ring()) << "back in the room, the focus shows on one of its targets";
    }
}

TEST_F(KeyboardTest, TabGoesInReadingOrderAndLeavesAfterTheLast) {
    Start();
    const auto all = engine::KeyboardFocus::TargetsOf(engine().runningScene());
    ASSERT_GE(all.size(), 4u);
    // Rows from the top, each row from the left.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const float yBefore = all[i - 1].box.minY() + all[i - 1].box.size.height / 2;
        const float y = all[i].box.minY() + all[i].box.size.height / 2;
        EXPECT_GE(yBefore + 768 / 8.0f, y) << "target " << i << " comes before a row above it";
    }
    engine::KeyboardFocus& focus = engine().focus();
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_FALSE(focus.tabLeaves(true, engine().runningScene()));
        press(Key::Tab);
        ASSERT_TRUE(ring());
        EXPECT_EQ(focus.focused(), all[i].node) << "Tab number " << i + 1;
    }
    EXPECT_TRUE(focus.tabLeaves(true, engine().runningScene())) << "a page's own controls come next";
    press(Key::Tab);
    EXPECT_FALSE(ring());
    press(Key::Tab);
    ASSERT_TRUE(ring());
    EXPECT_EQ(focus.focused(), all.front().node) << "back at the first";
    press(Key::BackTab);
    EXPECT_FALSE(ring()) << "BackTab before the first leaves too";
}

TEST_F(KeyboardTest, ArrowsGoToTheNearestTargetThatWayAndATouchHidesTheRing) {
    Start();
    const auto all = engine::KeyboardFocus::TargetsOf(engine().runningScene());
    press(Key::Tab);
    ASSERT_TRUE(ring());
    const Rect first = *ring();
    press(Key::Down);
    ASSERT_TRUE(ring());
    EXPECT_LT(Mid(*ring()).y, Mid(first).y) << "Down goes down";
    const Rect below = *ring();
    press(Key::Up);
    EXPECT_GT(Mid(*ring()).y, Mid(below).y) << "Up goes up";
    press(Key::Right);
    press(Key::Right);
    const Rect right = *ring();
    press(Key::Left);
    EXPECT_LT(Mid(*ring()).x, Mid(right).x) << "Left goes left";

    // A touch anywhere: the ring hides; the next key shows it again where it was, pressing nothing.
    const Rect before = *ring();
    tap(950, 450); // a bare wall
    EXPECT_FALSE(ring());
    const int index = game::AlertIndex;
    press(Key::Enter);
    ASSERT_TRUE(ring());
    EXPECT_TRUE(Near(*ring(), before));
    EXPECT_EQ(game::AlertIndex, index) << "the first key after a touch only shows the focus";
}

TEST_F(KeyboardTest, TheHintCardKeepsTheFocusOnItsButtons) {
    Start();
    game::HintLayer& layer = *room().hintLayer;
    ASSERT_TRUE(tabTo(*layer.hintButton));
    EXPECT_EQ(engine().spokenText(), "");
    press(Key::Enter);
    ASSERT_TRUE(layer.isOpen());
    // A screen reader reads the card: its title, its words and its button.
    EXPECT_EQ(engine().spokenText(),
              layer.title->string() + ". " + layer.body->string() + " " + layer.moreLabel->string() + ".");
    // Its buttons, and the options' gear, which stands over the card's shade for a finger too.
    ASSERT_TRUE(room().optionsLayer);
    EXPECT_EQ(targets(), (std::set<const engine::Node*>{layer.moreButton.get(), layer.closeButton.get(),
                                                        room().optionsLayer->gearButton.get()}));
    ASSERT_TRUE(tabTo(*layer.moreButton));
    const std::string first = engine().spokenText();
    press(Key::Enter);
    EXPECT_EQ(layer.level(), 2);
    EXPECT_NE(engine().spokenText(), first) << "the next level is read out too";
    EXPECT_NE(engine().spokenText().find(layer.body->string()), std::string::npos);
    ASSERT_TRUE(tabTo(*layer.closeButton));
    press(Key::Enter);
    EXPECT_FALSE(layer.isOpen());
    EXPECT_EQ(engine().spokenText(), "");
}

} // namespace
