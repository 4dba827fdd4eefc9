// Close-up 11: seven moons in eleven holes joined by fixed paths, from the shared puzzle data that
// the art generator draws the board from. Tapping a moon moves it along a path into a free
// neighbouring hole; the player never picks the hole. Each hole keeps a turn counter in the
// persisted keys "Tag1" to "Tag11" (MoonCounterKey) that says which neighbour is tried first, and
// every tap on a moon in that hole advances it. The counters belong to the holes, not the moons,
// and every opening of a close-up clears them. The moons start a few units off their holes, so
// that a moon stands exactly on a hole only after it has moved there.
#pragma once

#include "closeup/design_point.h"
#include "closeup/puzzle.h"

#include <puzzle_data.h>

#include <array>
#include <string>

namespace game {

using puzzle_data::kMoonHoles;
using puzzle_data::kMoons;
using puzzle_data::Moon;
using puzzle_data::MoonHole;

// The picture of a moon.
inline std::string MoonImage(const Moon& moon) { return "Moon_1_" + std::to_string(moon.picture) + "-ipad.png"; }

struct MoonBoardState;

// Hole 3 tries hole 1 before hole 5 whatever its counter says.
inline constexpr int kStubbornHole = 3;

class MoonBoard : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<MoonBoard>() || Puzzle::isKind(kind);
    }
    static constexpr std::size_t kHoles = kMoonHoles.size();
    static constexpr std::size_t kMoonCount = kMoons.size();

    using Puzzle::Puzzle;

    void Build() override;
    void Tap() override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;
    bool OffersToFinish() const override { return true; }

    const std::array<SpritePtr, kMoonCount>& moonSprites() const { return moonSprites_; }
    const std::array<SpritePtr, kHoles>& holeSprites() const { return holeSprites_; }
    const SpritePtr& moonPanel() const { return moonPanel_; }
    // The moons still on the board, which a tap is tested against.
    const engine::SpriteList& moonList() const { return moonList_; }
    // Element h - 1 is 1 while hole h holds a moon.
    const std::array<int, kHoles>& holeFilled() const { return holeFilled_; }
    std::array<int, kHoles>& holeFilled() { return holeFilled_; }
    // The window point of hole h is element h - 1.
    const std::array<engine::Vec2, kHoles>& holePoints() const { return holePoints_; }
    // The tag of the moon last tapped.
    int touchedTag() const { return touchedTag_; }
    // Each moon's arrow: shown half way to the hole a tap would send it to now, hidden when a tap
    // would leave it where it is.
    const std::array<SpritePtr, kMoonCount>& arrows() const { return arrows_; }

private:
    // The board as the rule sees it.
    MoonBoardState BoardNow() const;
    void MoonVisibleFalse();
    // Places the arrows for the board as it stands (none while a moon moves, or once it is solved)
    // and answers whether a moon moves.
    bool ShowWhereMoonsGo();
    // The arrows come back in the first frame that finds every moon landed.
    void ShowArrowsOnLanding();

    SpritePtr moonBase_, moonPanel_;
    std::array<SpritePtr, kMoonCount> moonSprites_;
    std::array<SpritePtr, kHoles> holeSprites_;
    std::array<SpritePtr, kMoonCount> arrows_;
    engine::SpriteList moonList_;
    std::array<int, kHoles> holeFilled_{};
    std::array<engine::Vec2, kHoles> holePoints_{};
    int touchedTag_ = 0;
};

} // namespace game
