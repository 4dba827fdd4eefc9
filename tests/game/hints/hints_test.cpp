// The hint table covers every step of the game, the hint button lies clear of every target on
// every window shape, the card shows its three levels in engine text, and the game can be played
// to its end by following only the card's last level.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/layout.h"
#include "app/progress.h"
#include "closeup/clue.h"
#include "closeup/moon_rule.h"
#include "headless_host.h"
#include "hint_player.h"
#include "hints/hint_guide.h"
#include "hints/hint_layer.h"
#include "menu/main_menu.h"
#include "rooms/left_room.h"
#include "rooms/main_room.h"
#include "rooms/right_room.h"

#include <engine/engine.h>

#include <functional>
#include <map>
#include <optional>

using engine::Rect;
using engine::Vec2;

namespace {

class HintsTest : public closeuptest::CloseUpTest {
protected:
    // Every progress variable of the table back to 0.
    static void ClearProgress() {
        for (const game::HintStep& step : game::HintSteps())
            *step.progress = 0;
    }
    game::HintLayer& hints() { return *room().hintLayer; }
};

TEST_F(HintsTest, EveryStepIsOpenedFromAnObjectOfOneRoomAndHasThreeTexts) {
    Start();
    // The rooms in walking order: each one's next button leads to the one after it.
    const auto rooms = game::HintRooms();
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(rooms[0], &game::LeftRoom::Settings());
    EXPECT_EQ(rooms[1], &game::Main_Room::Settings());
    EXPECT_EQ(rooms[2], &game::Right_Room::Settings());
    for (const game::HintStep& step : game::HintSteps()) {
        SCOPED_TRACE(step.object);
        int holders = 0;
        for (const game::RoomSettings* room : rooms)
            for (const game::RoomObject& object : room->objects)
                holders += std::string_view(object.member) == step.object;
        EXPECT_EQ(holders, 1) << "rooms whose table has the step's object";
        ASSERT_NE(step.room(), nullptr);
        EXPECT_NE(game::FindCloseUp(step.closeup()), nullptr) << step.closeup();
        for (int level = 1; level <= game::HintLayer::kLevels; ++level) {
            const std::string text = game::HintText(step, level, "the moon marked 1");
            EXPECT_GT(text.size(), 20u) << level;
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
        }
        EXPECT_EQ(step.text(3).find("{code}") != std::string::npos, !step.code.empty());
    }
}

TEST_F(HintsTest, EveryProgressStateHasTheNextStepAsItsHint) {
    // Progress only moves forward, one step of the table after another; whatever mix of steps a
    // player has done, the hint is the first one not done, and it is done by its own progress.
    Start();
    ClearProgress();
    const auto steps = game::HintSteps();
    for (std::size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].object);
        EXPECT_EQ(game::CurrentHintStep(), &steps[k]);
        *steps[k].progress = std::max(*steps[k].progress, steps[k].reached);
    }
    EXPECT_EQ(game::CurrentHintStep(), nullptr);
    // Steps done out of order: the earliest undone one is still the hint.
    ClearProgress();
    game::Index_Hammer = 1;
    game::Index_SkyBall = 1;
    EXPECT_EQ(game::CurrentHintStep(), &steps[0]);
    game::Index_3shape = game::Index_6853 = 1;
    EXPECT_EQ(game::CurrentHintStep()->progress, &game::Index_Dismis);
    ClearProgress();
}

TEST_F(HintsTest, TheCardShowsItsLevelsOneAfterAnotherInEngineText) {
    Start();
    game::HintLayer& layer = hints();
    EXPECT_FALSE(layer.isOpen());
    tapAt(layer.hintButton->position());
    ASSERT_TRUE(layer.isOpen());
    const game::HintStep& first = game::HintSteps()[0];
    EXPECT_EQ(layer.level(), 1);
    EXPECT_EQ(layer.body->string(), game::HintText(first, 1));
    EXPECT_GT(layer.body->contentSize().height, 0);
    EXPECT_FALSE(layer.ring->isVisible());
    for (int level = 2; level <= game::HintLayer::kLevels; ++level) {
        tapAt(layer.moreButton->position());
        EXPECT_EQ(layer.level(), level);
        EXPECT_EQ(layer.body->string(), game::HintText(first, level));
    }
    EXPECT_FALSE(layer.moreButton->isVisible());
    // The step: the ring marks the shape design in this room.
    ASSERT_TRUE(layer.ring->isVisible());
    EXPECT_EQ(layer.ring->position(), room().object(first.object)->position());

    // The shade takes a touch outside the card: it closes the card and opens nothing beneath.
    tapAt(room().object(first.object)->position());
    EXPECT_FALSE(layer.isOpen());
    EXPECT_EQ(game::IS_ALERTOPEN, 0);
    // Opened again, the card goes on where it was; the ring stays on the step until it is done.
    tapAt(layer.hintButton->position());
    EXPECT_EQ(layer.level(), game::HintLayer::kLevels);
    tapAt(layer.closeButton->position());
    EXPECT_TRUE(layer.ring->isVisible());
    tapAt(room().object(first.object)->position());
    seconds(0.5);
    ASSERT_NE(closeup(), nullptr);
    tapAt(closeup()->closeButton->position());
    seconds(0.5);
    EXPECT_EQ(game::Index_3shape, 1);
    EXPECT_FALSE(layer.ring->isVisible()) << "a new step starts at its nudge";
    tapAt(layer.hintButton->position());
    EXPECT_EQ(layer.level(), 1);
    EXPECT_EQ(layer.body->string(), game::HintText(game::HintSteps()[1], 1));
}

TEST_F(HintsTest, TheRingFollowsChangesThatNoTouchMade) {
    Start();
    game::HintLayer& layer = hints();
    tapAt(layer.hintButton->position());
    while (layer.level() < game::HintLayer::kLevels)
        tapAt(layer.moreButton->position());
    tapAt(layer.closeButton->position());
    const game::HintStep& first = game::HintSteps()[0];
    const engine::Vec2 object = room().object(first.object)->position();
    ASSERT_TRUE(layer.ring->isVisible());
    EXPECT_EQ(layer.ring->position(), object);
    // What the ring shows, after a few frames in which nothing is touched.
    auto settled = [&] {
        seconds(1);
        EXPECT_EQ(layer.shownHint(), game::HintToward(layer.step()));
        return layer.ring->isVisible() ? std::optional(layer.ring->position()) : std::nullopt;
    };
    // Progress: the step done elsewhere, then undone.
    *first.progress = first.reached;
    EXPECT_EQ(settled(), std::nullopt) << "a new step starts at its nudge";
    *first.progress = 0;
    EXPECT_EQ(settled(), object);
    // A close-up that is not the step's opens over the room: the way on is out of it.
    const int other = first.closeup() == 1 ? 2 : 1;
    game::RingAlert& a = Open(other);
    const engine::Node& close = *a.closeButton;
    const engine::Vec2 out = close.parent()->convertToWorldSpace(close.position());
    EXPECT_EQ(settled(), out);
    // It closes: the ring is back on the step's object.
    a.OnCancel(*a.closeButton);
    EXPECT_EQ(settled(), object);
    // The window changes size under the room, which is laid out again for it: the ring follows
    // the object to where the window shows it now.
    platform->window().setSize({1136, 640});
    seconds(0.1);
    const engine::Node& target = *room().object(first.object);
    const auto now = settled();
    ASSERT_TRUE(now);
    const engine::Vec2 shown = target.parent()->convertToWorldSpace(target.position());
    EXPECT_NEAR(now->x, shown.x, 1e-3);
    EXPECT_NEAR(now->y, shown.y, 1e-3);
    EXPECT_NE(shown, object);
}

TEST_F(HintsTest, TheMoonStepMarksItsMoonAtOnceFromABoardOffThePlan) {
    Start();
    game::Index_3shape = game::Index_6853 = game::Index_SkyBall = 1;
    game::RingAlert& a = Open(11);
    const auto& board = puzzleOf<game::MoonBoard>(a);
    // Two taps off any plan an earlier search may have left, so that this board needs a new one.
    game::MoonBoardState now = game::MoonBoardState::Opening();
    const std::size_t offPlan = (game::SolveMoonBoard(now)[0] + 1) % game::kMoonCount;
    for (int t = 0; t < 2; ++t) {
        tapOn(*board.moonSprites()[offPlan]);
        now = game::AfterMoonTap(now, offPlan);
        seconds(0.9);
    }
    const std::vector<std::size_t> plan = game::SolveMoonBoard(now);
    ASSERT_FALSE(plan.empty());

    game::HintLayer& layer = hints();
    tapAt(layer.hintButton->position());
    while (layer.level() < game::HintLayer::kLevels)
        tapAt(layer.moreButton->position());
    // The plan is ready within the frame that asks for it.
    frames(1);
    ASSERT_TRUE(layer.ring->isVisible());
    const engine::Node& moon = *board.moonSprites()[plan[0]];
    EXPECT_EQ(layer.ring->position(), moon.parent()->convertToWorldSpace(moon.position()));
    const std::string next = "the moon marked " + std::to_string(game::kMoons[plan[0]].picture);
    EXPECT_EQ(layer.body->string(), game::HintText(*game::CurrentHintStep(), game::HintLayer::kLevels, next));
}

// Whatever a room or a close-up shows that a player may touch: every visible node but the
// background and the full-window layers, menus and the hint layer itself.
void Targets(const engine::Node& node, const engine::AffineTransform& parentToWindow, engine::Size window,
             const engine::Node* skip, std::vector<std::pair<std::string, Rect>>& out) {
    if (!node.isVisible() || &node == skip) return;
    const engine::AffineTransform toWindow = parentToWindow.then(node.toParentTransform());
    const engine::Size size = node.contentSize();
    const Rect box = toWindow.applyToRect({{0, 0}, size});
    const bool fullWindow = box.size.width >= window.width * 0.9f && box.size.height >= window.height * 0.9f;
    if (size.width > 0 && size.height > 0 && !fullWindow) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
        out.emplace_back(sprite ? sprite->pictureFile() : "a node", box);
    }
    for (const auto& child : node.children())
        Targets(*child, toWindow, window, skip, out);
}

class HintButtonWalk : public HintsTest {
protected:
    // What the hint button covers, or where it leaves the window, in every close-up of the table
    // and every room: one line each.
    std::vector<std::string> faults(engine::Size window) {
        std::vector<std::string> out;
        auto check = [&](const game::Room& room, const std::string& where) {
            // The hint button and the options' gear: each clear of every target, the other included.
            const std::pair<const engine::Node*, const engine::Node*> buttons[] = {
                {room.hintLayer->hintButton.get(), room.hintLayer.get()},
                {room.optionsLayer->gearButton.get(), room.optionsLayer.get()},
            };
            for (const auto& [node, layer] : buttons) {
                const std::string which = node == buttons[0].first ? "" : " (the gear)";
                // The gear is hidden while a close-up is open.
                if (!which.empty() && !static_cast<const engine::ImageButton*>(node)->isTouchable()) continue;
                const Rect button = node->boundingBox();
                if (button.minX() < 0 || button.maxX() > window.width || button.maxY() > window.height ||
                    button.minY() < 0)
                    out.push_back(where + which + ": the button leaves the window");
                std::vector<std::pair<std::string, Rect>> targets;
                Targets(room, {}, window, layer, targets);
                for (const auto& [what, box] : targets)
                    if (box.intersects(button)) out.push_back(where + which + ": " + what);
            }
            // Nor does the gear meet the stop button that stands in for the hint button while a
            // board is finished for the player (its picture is 230 by 60).
            const game::WindowMapping mapping = game::WindowMapping::For(window);
            const engine::Vec2 stop = mapping.Corner({175, 734});
            const Rect stopBox{{stop.x - 115 * mapping.scale, stop.y - 30 * mapping.scale},
                               {230 * mapping.scale, 60 * mapping.scale}};
            if (room.optionsLayer->gearButton->isTouchable() &&
                stopBox.intersects(room.optionsLayer->gearButton->boundingBox()))
                out.push_back(where + " (the gear): the stop button");
        };
        for (const game::CloseUpDefinition& row : game::CloseUps()) {
            Start(window);
            for (const auto& info : game::AllItems())
                *info.global = 1; // every icon in the bar
            Open(row.number);
            frames(1); // the gear hides in the frame after the close-up opens
            check(room(), "close-up " + std::to_string(row.number));
        }
        using Factory = std::function<std::shared_ptr<game::Room>()>;
        for (const Factory& make :
             {Factory([] { return game::LeftRoom::create(); }), Factory([] { return game::Main_Room::create(); }),
              Factory([] { return game::Right_Room::create(); })}) {
            Start(window);
            auto room = make();
            check(*room, std::string(room->ScreenName()));
        }
        return out;
    }
};

class HintButtonTest : public HintButtonWalk, public ::testing::WithParamInterface<engine::Size> {};

// The hint button and the options' gear beside it: each clear of every target, the other included.
TEST_P(HintButtonTest, CoversNoTargetOfAnyRoomOrCloseUp) {
    for (const std::string& fault : faults(GetParam()))
        ADD_FAILURE() << fault;
}

// The walk covers a close-up added to the table: one whose picture lies under the button is found.
TEST_F(HintButtonWalk, FindsAPictureUnderTheButtonInAnAddedCloseUp) {
    Start();
    const engine::Vec2 under = room().hintLayer->hintButton->position(); // a design point at 1024 by 768
    const game::SpriteRow pictures[] = {{.file = "Shape_Design_1_2-ipad.png", .at = under}};
    const int number = game::HighestCloseUpNumber() + 1;
    game::ExtraCloseUp added(
        {.number = number, .background = "BG_L_Room_1_1-ipad.jpg", .puzzle = game::Runs<game::Clue>(pictures)});
    const std::vector<std::string> found = faults({1024, 768});
    EXPECT_EQ(found, std::vector<std::string>{"close-up " + std::to_string(number) + ": Shape_Design_1_2-ipad.png"});
}

INSTANTIATE_TEST_SUITE_P(Windows, HintButtonTest, ::testing::ValuesIn(gametest::kWindowShapes),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

// From the title screen to the finale by the card alone, at every window shape.
// Random play can leave the credits open on the title screen; the card's way on closes them.
TEST_F(HintsTest, OnTheTitleScreenTheCardClosesTheCreditsBeforeItPointsAtPlay) {
    Launch();
    seconds(2.1);
    tap(165, 705); // the credits button
    auto* menu = engine::kindCast<game::MainMenu>(engine().runningScene()->children().front().get());
    ASSERT_NE(menu, nullptr);
    auto credits = menu->credits.lock();
    ASSERT_NE(credits, nullptr);
    const engine::Node& close = *credits->closeButton;
    game::HintMove move = game::CurrentHint().move;
    EXPECT_EQ(move.kind, game::HintMove::Kind::Tap);
    EXPECT_EQ(move.from, close.parent()->convertToWorldSpace(close.position()));
    credits.reset();
    tapAt(move.from);
    seconds(0.5);
    EXPECT_TRUE(menu->credits.expired());
    move = game::CurrentHint().move;
    EXPECT_EQ(move.from, menu->playButton->parent()->convertToWorldSpace(menu->playButton->position()));
}

class FollowHintsTest : public HintsTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(FollowHintsTest, TheCardsLastLevelLeadsFromTheTitleToTheExit) {
    Launch(GetParam());
    quorvane::HeadlessHost host(*platform);
    // The card works the hint out only when something it depends on has changed: every frame it
    // keeps the last one, that one must still be right.
    int mismatches = 0;
    game::HintLayer::keptHintMismatches = &mismatches;
    std::string error;
    EXPECT_TRUE(quorvane::FollowHints(host, error)) << error;
    game::HintLayer::keptHintMismatches = nullptr;
    EXPECT_EQ(game::Index_Replay, 1);
    EXPECT_EQ(mismatches, 0) << "frames whose kept hint was out of date";
}

INSTANTIATE_TEST_SUITE_P(Windows, FollowHintsTest, ::testing::ValuesIn(gametest::kWindowShapes),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

} // namespace
