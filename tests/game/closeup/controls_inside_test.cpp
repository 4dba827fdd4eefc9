// Every control a screen shows stands whole inside the window, at every shape of the layout tests
// and of the devices players were seen on: the title screen (with its new-game question and the
// credits card), each room with the hint card closed and open, and every close-up. A button cut
// by the window's edge looks broken, and a finger aimed at its middle may miss the window.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/progress.h"
#include "app/scene_manager.h"
#include "hints/hint_layer.h"
#include "menu/main_menu.h"

#include <engine/button.h>
#include <engine/engine.h>

#include <vector>

namespace {

bool ShownWithAncestors(const engine::Node& node) {
    for (const engine::Node* n = &node; n; n = n->parent())
        if (!n->isVisible() || n->opacity() == 0 || n->scaleX() == 0 || n->scaleY() == 0) return false;
    return true;
}

void collect(engine::Node* node, std::vector<engine::Node*>& out) {
    out.push_back(node);
    for (const auto& child : node->children())
        collect(child.get(), out);
}

class ControlsInsideTest : public closeuptest::CloseUpTest, public ::testing::WithParamInterface<engine::Size> {
protected:
    // Every shown button of the running scene, the full-window shades left out.
    void expectButtonsInside(const std::string& where) {
        const engine::Size window = GetParam();
        std::vector<engine::Node*> all;
        collect(engine().runningScene(), all);
        int buttons = 0;
        for (engine::Node* node : all) {
            auto* button = engine::kindCast<engine::ImageButton>(node);
            if (!button || !ShownWithAncestors(*button)) continue;
            const engine::Rect box = button->boundingBox();
            const engine::Vec2 low = button->parent()->convertToWorldSpace(box.origin);
            const engine::Vec2 high =
                button->parent()->convertToWorldSpace({box.origin.x + box.size.width, box.origin.y + box.size.height});
            if (low.x <= 0.5f && low.y <= 0.5f && high.x >= window.width - 0.5f && high.y >= window.height - 0.5f)
                continue; // a shade that takes every touch
            ++buttons;
            EXPECT_TRUE(low.x >= -0.5f && low.y >= -0.5f && high.x <= window.width + 0.5f &&
                        high.y <= window.height + 0.5f)
                << where << ": " << button->normalTexture()->file << " spans (" << low.x << ", " << low.y << ") to ("
                << high.x << ", " << high.y << ")";
        }
        EXPECT_GT(buttons, 0) << where << " shows no control";
    }
};

TEST_P(ControlsInsideTest, OnTheTitleScreen) {
    Start(GetParam());
    game::Index_SkyBall = 1; // a game in progress gives the title its new-game button
    frames(2);
    Relaunch(GetParam());
    seconds(2.5);
    auto* menu = engine::kindCast<game::MainMenu>(engine().runningScene()->children().front().get());
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->newGameButton);
    expectButtonsInside("the title screen");
    menu->OnNewGame(*menu->newGameButton);
    frames(1);
    expectButtonsInside("the new-game question");
    menu->OnCancelNewGame(*menu->confirmNoButton);
    menu->OnCredits(*menu->creditsButton);
    frames(1);
    expectButtonsInside("the credits card");
}

TEST_P(ControlsInsideTest, InEveryRoomWithTheHintCardClosedAndOpen) {
    using S = game::SceneManager;
    for (void (*go)() : {&S::OnLeftRoom, &S::OnMain_Room, &S::OnRight_Room}) {
        Start(GetParam());
        go();
        frames(1);
        const std::string name(room().ScreenName());
        expectButtonsInside(name);
        tapAt(room().hintLayer->hintButton->position());
        ASSERT_TRUE(room().hintLayer->isOpen());
        expectButtonsInside(name + " with the hint card");
    }
}

TEST_P(ControlsInsideTest, InEveryCloseUp) {
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        Start(GetParam());
        for (const auto& info : game::AllItems())
            *info.global = 1; // every icon in the bar
        Open(row.number);
        seconds(0.5);
        expectButtonsInside("close-up " + std::to_string(row.number));
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, ControlsInsideTest, ::testing::ValuesIn([] {
                             std::vector<engine::Size> all(gametest::kWindowShapes.begin(),
                                                           gametest::kWindowShapes.end());
                             all.insert(all.end(), gametest::kDeviceShapes.begin(), gametest::kDeviceShapes.end());
                             return all;
                         }()),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

} // namespace
