// The tap-target rule for the close-ups, from the real picture sizes and the game's own layout at
// every window shape: a tap at a target's own point reaches that target and nothing else that
// would act on it. Where the first hit wins, no sprite tried earlier may cover a later one's
// point; where every hit acts, no other sprite of the group may cover it; the bar handle and pull
// tab, tried before everything, and the close button, which claims its touches, may cover no
// target's point; no target but the bar's icons lies under the bar; and every target is on screen.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/progress.h"
#include "closeup/ball_board.h"
#include "closeup/closeup_table.h"
#include "closeup/dial_lock.h"
#include "closeup/digit_lock.h"
#include "closeup/moon_board.h"
#include "closeup/ring_cut.h"
#include "closeup/tile_picture.h"

using engine::Rect;
using engine::Vec2;
using game::Item;

namespace {

struct Target {
    std::string name;
    Rect box;
    Vec2 point;
};

Target Of(std::string name, const engine::Node& n) { return {std::move(name), n.boundingBox(), n.position()}; }

// The box a sprite would have, centred on another point.
Target At(std::string name, const engine::Node& n, Vec2 p) {
    Rect box = n.boundingBox();
    box.origin = {p.x - box.size.width / 2, p.y - box.size.height / 2};
    return {std::move(name), box, p};
}

class TapTargetTest : public closeuptest::CloseUpTest,
                      public closeuptest::WithExtraCloseUp,
                      public ::testing::WithParamInterface<engine::Size> {
protected:
    void firstHitWins(int closeup, const std::vector<Target>& inOrder) {
        for (std::size_t later = 0; later < inOrder.size(); ++later)
            for (std::size_t earlier = 0; earlier < later; ++earlier)
                EXPECT_FALSE(inOrder[earlier].box.contains(inOrder[later].point))
                    << "close-up " << closeup << ": " << inOrder[earlier].name << " covers " << inOrder[later].name;
    }
    void everyHitActs(int closeup, const std::vector<Target>& group) {
        for (std::size_t i = 0; i < group.size(); ++i)
            for (std::size_t j = 0; j < group.size(); ++j)
                EXPECT_TRUE(i == j || !group[i].box.contains(group[j].point))
                    << "close-up " << closeup << ": " << group[i].name << " covers " << group[j].name;
    }
    void handlesClear(int closeup, const game::RingAlert& a, const std::vector<Target>& targets) {
        for (const Target& t : targets)
            for (const engine::Sprite* handle : {a.barHandle.get(), a.barPullTab.get()})
                EXPECT_FALSE(handle->boundingBox().contains(t.point))
                    << "close-up " << closeup << ": " << handle->pictureFile() << " covers " << t.name;
    }
    void closeButtonClear(int closeup, const game::RingAlert& a, const std::vector<Target>& targets) {
        if (!a.closeButton) return;
        for (const Target& t : targets)
            EXPECT_FALSE(a.closeButton->boundingBox().contains(a.closeMenu->convertToNodeSpace(t.point)))
                << "close-up " << closeup << ": the close button covers " << t.name;
    }
    // Targets of the scene itself: on screen and above the bar.
    void inView(int closeup, const game::RingAlert& a, const std::vector<Target>& targets) {
        const engine::Rect screen{{0, 0}, a.windowSize};
        for (const Target& t : targets) {
            EXPECT_TRUE(screen.contains(t.point)) << "close-up " << closeup << ": " << t.name << " is off screen";
            EXPECT_FALSE(a.barBackground->boundingBox().contains(t.point))
                << "close-up " << closeup << ": " << t.name << " lies under the bar";
        }
    }
    // The item as it looks once revealed.
    Target revealedItem(game::RingAlert& a) {
        if (a.itemSprite->scaleX() == 0) a.itemSprite->setScale(a.scaleMin);
        return Of("item " + a.itemSprite->pictureFile(), *a.itemSprite);
    }
    std::vector<Target> barIcons(game::RingAlert& a) {
        std::vector<Target> out;
        for (const auto& info : game::AllItems())
            out.push_back(Of(info.name, a.icon(info.item)));
        return out;
    }
};

TEST_P(TapTargetTest, EveryCloseUp) {
    for (const game::CloseUpDefinition& row : game::CloseUps()) {
        const int i = row.number;
        SCOPED_TRACE("close-up " + std::to_string(i));
        Start(GetParam());
        for (const auto& info : game::AllItems())
            *info.global = 1; // every icon in the bar
        game::RingAlert& a = Open(i);
        std::vector<Target> targets = barIcons(a);
        std::vector<Target> scene;
        if (a.itemSprite) scene.push_back(revealedItem(a));

        std::vector<Target> group;
        if (const auto* lock = a.puzzleAs<game::DialLock>()) {
            for (std::size_t d = 0; d < lock->dials().size(); ++d)
                group.push_back(Of("dial " + std::to_string(d), *lock->dials()[d]));
            everyHitActs(i, group);
        } else if (const auto* digits = a.puzzleAs<game::DigitLock>()) {
            for (std::size_t d = 0; d < digits->wheels().size(); ++d)
                group.push_back(Of("digit " + std::to_string(d), *digits->wheels()[d]));
            firstHitWins(i, group);
        } else if (const auto* ring = a.puzzleAs<game::RingCut>()) {
            for (std::size_t p = 0; p < ring->pieces().size(); ++p)
                group.push_back(Of("piece " + std::to_string(p), *ring->pieces()[p]));
            firstHitWins(i, group);
        } else if (const auto* tiles = a.puzzleAs<game::TilePicture>()) {
            for (std::size_t t = 0; t < tiles->tiles().size(); ++t)
                group.push_back(Of("tile " + std::to_string(t + 1), *tiles->tiles()[t]));
            everyHitActs(i, group);
            group.push_back(Of("poster", a.usedLook(Item::Stone)));
        } else if (const auto* moons = a.puzzleAs<game::MoonBoard>()) {
            // Any moon can stand in any hole, so no moon in one hole may cover another hole.
            for (std::size_t h = 0; h < moons->holePoints().size(); ++h)
                group.push_back(At("hole " + std::to_string(h + 1), *moons->moonSprites()[0], moons->holePoints()[h]));
            // The reset button, tried before the moons, covers no hole, and no moon in a hole covers it.
            group.push_back(Of("reset", *moons->resetButton()));
            everyHitActs(i, group);
            for (std::size_t m = 0; m < moons->moonSprites().size(); ++m)
                group.push_back(Of("moon at start " + std::to_string(m), *moons->moonSprites()[m]));
        } else if (const auto* board = a.puzzleAs<game::BallBoard>()) {
            for (std::size_t s = 0; s < board->socketPoints().size(); ++s)
                group.push_back(
                    At("socket " + std::to_string(s + 1), a.icon(Item::NiloBall), board->socketPoints()[s]));
            everyHitActs(i, group);
        }
        scene.insert(scene.end(), group.begin(), group.end());
        inView(i, a, scene);
        targets.insert(targets.end(), scene.begin(), scene.end());
        handlesClear(i, a, targets);
        closeButtonClear(i, a, targets);
    }
}

TEST_P(TapTargetTest, BarIconsInUseNeverCoverEachOther) {
    // The icons a close-up acts on lie in the bar together with the ones it ignores; at the bar's
    // shared points only one item is ever held, so only distinct points are checked.
    Start(GetParam());
    for (const auto& info : game::AllItems())
        *info.global = 1;
    game::RingAlert& a = Open(17);
    std::vector<Target> balls;
    for (const auto& ball : game::kBoardBalls)
        balls.push_back(Of(game::Info(ball.item).name, a.icon(ball.item)));
    firstHitWins(17, balls);
    std::vector<Target> pieces = {Of("white-red ball", a.icon(Item::WhiteRedBall)),
                                  Of("hexagram", a.icon(Item::Hexagram)),
                                  Of("nine-colour square", a.icon(Item::NineColourSquare))};
    everyHitActs(14, pieces);
}

INSTANTIATE_TEST_SUITE_P(Windows, TapTargetTest, ::testing::ValuesIn(gametest::kWindowShapes),
                         [](const auto& shape) { return gametest::ShapeName(shape.param); });

} // namespace
