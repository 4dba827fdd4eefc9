// Nothing is stretched: every picture the title, a room or a close-up draws has equal x and y
// scales on the window, at every window shape, whatever the progress shows; and the backdrops fill
// the window around the uniformly scaled design.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/layout.h"
#include "app/progress.h"
#include "app/scene_manager.h"
#include "closeup/closeup_table.h"

#include <engine/engine.h>
#include <engine/sprite.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The table's shapes, and the widest and the tallest the backdrops are drawn for.
std::vector<engine::Size> Shapes() {
    std::vector<engine::Size> shapes(gametest::kWindowShapes.begin(), gametest::kWindowShapes.end());
    shapes.push_back({2560, 1080});
    shapes.push_back({800, 1280});
    return shapes;
}

// The pictures under `node` whose drawn x and y scales differ by more than rounding, with both.
void Unequal(const engine::Node& node, const std::string& where, std::vector<std::string>& out) {
    if (!node.isVisible()) return;
    if (auto* sprite = engine::kindCast<const engine::Sprite>(&node); sprite && node.opacity() > 0) {
        const engine::AffineTransform t = node.toWorldTransform();
        const float sx = std::hypot(t.a, t.b), sy = std::hypot(t.c, t.d);
        if (sx > 0 && sy > 0 && std::fabs(sx - sy) > 1e-4f * std::max(sx, sy))
            out.push_back(where + ": " + sprite->pictureFile() + " drawn at " + std::to_string(sx) + " by " +
                          std::to_string(sy));
    }
    for (const auto& child : node.children())
        Unequal(*child, where, out);
}

class ProportionsTest : public closeuptest::CloseUpTest {
protected:
    std::vector<std::string> UnequalNow(const std::string& where) {
        std::vector<std::string> out;
        Unequal(*engine().runningScene(), where, out);
        return out;
    }
};

TEST_F(ProportionsTest, EveryPictureOfEveryScreenKeepsItsProportions) {
    for (engine::Size window : Shapes()) {
        const std::string shape = gametest::ShapeName(window);
        // The title, before its play button starts to pulse (a squeeze it makes on purpose).
        Start(window);
        game::SceneManager::OnMainMenu();
        frames(1);
        EXPECT_EQ(UnequalNow(shape + " title"), std::vector<std::string>{});
        // Every room and every close-up, before anything is found and with everything held.
        for (int progress : {0, 1}) {
            for (auto go : {&game::SceneManager::OnLeftRoom, &game::SceneManager::OnMain_Room,
                            &game::SceneManager::OnRight_Room}) {
                Start(window, true);
                for (const auto& item : game::AllItems())
                    *item.global = progress;
                game::IS_ALERTOPEN = 0;
                go();
                frames(2);
                const std::string where = shape + " " + std::string(room().ScreenName());
                EXPECT_EQ(UnequalNow(where), std::vector<std::string>{});
            }
            for (const game::CloseUpDefinition& c : game::CloseUps()) {
                Start(window, true);
                for (const auto& item : game::AllItems())
                    *item.global = progress;
                Open(c.number);
                frames(2);
                EXPECT_EQ(UnequalNow(shape + " close-up " + std::to_string(c.number)), std::vector<std::string>{});
            }
        }
    }
}

TEST_F(ProportionsTest, BackdropsStandCentredAtTheDesignsScaleAndFillTheWindow) {
    for (engine::Size window : Shapes()) {
        SCOPED_TRACE(gametest::ShapeName(window));
        const game::WindowMapping m = game::WindowMapping::For(window);
        // The backdrop, and the dimmed copy behind it where it falls short of an edge: together
        // they reach every edge of the window.
        auto check = [&](const game::ScreenLayer& layer, const engine::Sprite& backdrop) {
            SCOPED_TRACE(backdrop.pictureFile());
            EXPECT_EQ(backdrop.position(), m.Design({512, 384}));
            EXPECT_EQ(backdrop.scaleX(), m.scale);
            engine::Rect covered = backdrop.boundingBox();
            for (const auto& child : layer.children())
                if (auto* s = engine::kindCast<const engine::Sprite>(child.get());
                    s && s != &backdrop && s->pictureFile() == backdrop.pictureFile())
                    covered = s->boundingBox();
            EXPECT_LE(covered.minX(), 0.5f);
            EXPECT_LE(covered.minY(), 0.5f);
            EXPECT_GE(covered.maxX(), window.width - 0.5f);
            EXPECT_GE(covered.maxY(), window.height - 0.5f);
        };
        for (auto go :
             {&game::SceneManager::OnLeftRoom, &game::SceneManager::OnMain_Room, &game::SceneManager::OnRight_Room}) {
            Start(window, true);
            game::IS_ALERTOPEN = 0;
            go();
            frames(1);
            check(room(), *room().backgroundSprite);
        }
        for (int i : {1, 7, 11, 17, 22}) {
            Start(window, true);
            game::RingAlert& a = Open(i);
            check(a, *a.backgroundSprite);
        }
    }
}

// The title's and the rooms' backdrops are drawn large enough that no window from 2.4 : 1 to
// 10 : 16 needs the dimmed copy: the extra window shows more of the room itself.
TEST_F(ProportionsTest, TheTitlesAndTheRoomsBackdropsAloneCoverEveryShapeTheyAreDrawnFor) {
    for (engine::Size window : Shapes()) {
        SCOPED_TRACE(gametest::ShapeName(window));
        for (auto go : {&game::SceneManager::OnMainMenu, &game::SceneManager::OnLeftRoom,
                        &game::SceneManager::OnMain_Room, &game::SceneManager::OnRight_Room}) {
            Start(window, true);
            game::IS_ALERTOPEN = 0;
            go();
            frames(1);
            const auto& screen = engine().runningScene()->children().front();
            const auto* backdrop = engine::kindCast<const engine::Sprite>(screen->children().front().get());
            ASSERT_NE(backdrop, nullptr);
            EXPECT_EQ(
                screen->children().size() > 1 && engine::kindCast<const engine::Sprite>(screen->children()[1].get()) &&
                    static_cast<const engine::Sprite&>(*screen->children()[1]).pictureFile() == backdrop->pictureFile(),
                false)
                << "no dimmed copy";
            const engine::Rect box = backdrop->boundingBox();
            EXPECT_LE(box.minX(), 0.5f);
            EXPECT_LE(box.minY(), 0.5f);
            EXPECT_GE(box.maxX(), window.width - 0.5f);
            EXPECT_GE(box.maxY(), window.height - 0.5f);
        }
    }
}

} // namespace
