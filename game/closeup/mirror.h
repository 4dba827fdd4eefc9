// Close-up 18: the hammer from the bar swings at a mirror, which cracks in seventeen frames and
// shows the code behind it. The close-up ties its close button and its praise to every switch of
// touch, so the end of the animation gives the button back and praises the player.
#pragma once

#include "closeup/puzzle.h"

namespace game {

class Mirror : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override { return kind == engine::kindOf<Mirror>() || Puzzle::isKind(kind); }
    using Puzzle::Puzzle;

    void Build() override;
    const engine::Node* ItemTarget(Item item) const override;
    void UseItem(Item item, bool dropped) override;
    void UpdateDesign() override;
    void OnTouchSwitched(bool enabled) override;
    PuzzleMove NextMove() override;

    const SpritePtr& mirror() const { return mirror_; }

private:
    SpritePtr mirror_;
};

} // namespace game
