// The picture-dial locks: three dials over a clue panel. Every tap on a dial turns it to the next
// picture; when the dials show the answer, and the clue that gives it has been seen, a window
// opens over the panel and shows the prize, and the dials go. The dials' counters live in the
// puzzle, so a lock must be set within one visit.
#pragma once

#include "closeup/lock_answer.h"
#include "closeup/puzzle.h"

#include <array>
#include <span>

namespace game {

// The dials turn while the close-up's prize is not found; opening the lock marks it held.
struct DialLockSettings {
    SpriteRow panel;                // the clue panel
    SpriteRow window;               // the window over it, which opens
    std::array<SpriteRow, 3> dials; // left to right
    const char* dialPicture;        // a dial showing n has the picture dialPicture + n + "-ipad.png"
    int last, wrapTo;               // after `last` comes `wrapTo`
    int* clueSeen;                  // the lock opens only once this is 1
    std::span<const int> answer;    // one picture number per dial, as the clue shows them
    const char* praise;
    const char* openWindow = nullptr; // the picture the open window shows, or null to keep it
};

class DialLock : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<DialLock>() || Puzzle::isKind(kind);
    }
    DialLock(RingAlert& frame, const DialLockSettings& settings) : Puzzle(frame), settings_(settings) {}

    void Build() override;
    void Tap() override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;
    // Whether the clue that gives the code has been seen: until then even the code opens nothing.
    bool PrerequisiteDone() const { return *settings_.clueSeen == 1; }

    const SpritePtr& panel() const { return panel_; }
    const SpritePtr& window() const { return window_; }
    const std::array<SpritePtr, 3>& dials() const { return dials_; }
    // The picture number each dial shows.
    const std::array<int, 3>& counters() const { return counters_; }

private:
    const DialLockSettings& settings_;
    SpritePtr panel_, window_;
    std::array<SpritePtr, 3> dials_;
    std::array<int, 3> counters_ = {1, 1, 1};
    std::array<bool, 3> turned_{}; // which dials have turned in this visit
    LockAnswer answer_{frame()};
};

// Advances a dial's counter (after `last` comes `wrapTo`) and shows its picture.
void TurnDial(const char* picture, int last, int wrapTo, int& counter, engine::Sprite& dial);
// Whether every counter shows its answer.
bool ShowsAnswer(std::span<const int> counters, std::span<const int> answer);

} // namespace game
