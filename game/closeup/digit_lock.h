// The digit locks: two or four digit wheels. A tap turns the first wheel it hits to the next digit
// and starts the check; when the wheels show the code, and the clue that gives it has been seen,
// the lock opens and the prize grows. The counters live in the puzzle, so a lock must be set
// within one visit.
#pragma once

#include "closeup/lock_answer.h"
#include "closeup/puzzle.h"

#include <array>
#include <span>
#include <vector>

namespace game {

// How a digit lock opens.
enum class DigitLockOpening {
    Slide, // a cover slides open and the prize grows under it; the close button stays usable
    Fade,  // a box fades in and the prize grows in it
};

// The wheels turn while the close-up's prize is not found; opening the lock marks it held.
struct DigitLockSettings {
    SpriteRow body;                    // the lock's body, which the wheels and the cover sit on
    SpriteRow cover;                   // what opens
    std::span<const SpriteRow> wheels; // left to right, at most four
    const char* wheelPicture;          // a wheel showing n has the picture wheelPicture + n + "-ipad.png"
    int* clueSeen;                     // the lock opens only once this is 1
    std::span<const int> answer;       // one digit per wheel, as the clue shows them
    const char* praise;
    DigitLockOpening opening;
};

class DigitLock : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<DigitLock>() || Puzzle::isKind(kind);
    }
    static constexpr int kLastPicture = 10; // pictures 1 to 9 show their digit, 10 shows 0
    static constexpr int kMaxWheels = 4;

    DigitLock(RingAlert& frame, const DigitLockSettings& settings) : Puzzle(frame), settings_(settings) {}

    void Build() override;
    void Tap() override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;
    // Whether the clue that gives the code has been seen: until then even the code opens nothing.
    bool PrerequisiteDone() const { return *settings_.clueSeen == 1; }

    const SpritePtr& body() const { return body_; }
    const SpritePtr& cover() const { return cover_; }
    std::span<const SpritePtr> wheels() const { return std::span(wheels_).first(settings_.wheels.size()); }
    // The picture number each wheel shows (0 before its first turn).
    std::span<const int> counters() const { return std::span(counters_).first(settings_.wheels.size()); }
    std::span<int> counters() { return std::span(counters_).first(settings_.wheels.size()); }

private:
    const DigitLockSettings& settings_;
    SpritePtr body_, cover_;
    std::array<SpritePtr, kMaxWheels> wheels_;
    std::array<int, kMaxWheels> counters_{};
    std::vector<SpritePtr> parts_; // what shakes: the body, what opens and the wheels
    LockAnswer answer_{frame()};
};

} // namespace game
