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
#include <vector>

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

    // Every path, once in each direction, carries a mark beside its middle that points the way a
    // moon leaving `from` goes along it. Each hole lights the mark of the hole its next moon goes
    // to (where a moon standing there now would go on a tap), so the turn counters and the rule
    // can be read off the board; a hole whose every way is taken shows where its turn points.
    enum class WayLook { Other, Next, Blocked };
    struct WayMark {
        int from, to;
        SpritePtr sprite;
    };
    static const char* WayPicture(WayLook look);
    const std::vector<WayMark>& wayMarks() const { return wayMarks_; }
    // Puts the moons and the turn counters back as the board opened.
    const SpritePtr& resetButton() const { return resetButton_; }

private:
    // The board as the rule sees it.
    MoonBoardState BoardNow() const;
    void MoonVisibleFalse();
    // Lights each hole's way for the board as it stands; a mark that lights up anew after a tap
    // swells for a moment, so that a turn is seen.
    void ShowWays(bool animate);
    void Reset();
    // Every moon stands exactly on its goal hole.
    bool MoonsHome() const;

    SpritePtr moonBase_, moonPanel_;
    std::array<SpritePtr, kMoonCount> moonSprites_;
    std::array<SpritePtr, kHoles> holeSprites_;
    std::vector<WayMark> wayMarks_;
    SpritePtr resetButton_;
    engine::SpriteList moonList_;
    std::array<int, kHoles> holeFilled_{};
    std::array<engine::Vec2, kHoles> holePoints_{};
    int touchedTag_ = 0;
};

} // namespace game
