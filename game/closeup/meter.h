// Close-up 20: the blue key from the bar goes into the meter and turns; the cover comes off and
// the needle swings to the reading that opens the two-digit lock, which then lights up in the
// dial's window. Once the key has turned, the needle swings there again on every visit.
#pragma once

#include "closeup/puzzle.h"

namespace game {

class Meter : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<Meter>() || Puzzle::isKind(kind); }
    using Puzzle::Puzzle;

    void Build() override;
    const engine::Node* ItemTarget(Item item) const override;
    void UseItem(Item item, bool dropped) override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;

    const SpritePtr& housing() const { return housing_; }
    const SpritePtr& cover() const { return cover_; }
    const SpritePtr& dial() const { return dial_; }
    const SpritePtr& needle() const { return needle_; }
    // The reading in the dial's window and its mark on the scale, shown once the needle is there.
    const SpritePtr& reading() const { return reading_; }

private:
    void BlueKeyHide();
    void SwingNeedle();

    SpritePtr housing_, cover_, dial_, reading_, needle_;
};

} // namespace game
