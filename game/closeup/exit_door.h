// Close-up 22: the exit door, and the end of the game. With the yellow key held the door has no
// close button, and any touch puts the key in the lock; it turns, the door opens, the end panel
// grows with its replay and more-games buttons, five figures dance and pieces keep falling from
// the top of the screen until the player leaves. Nothing here ends by itself.
#pragma once

#include "closeup/puzzle.h"

#include <puzzle_data.h>

namespace game {

class ExitDoor : public Puzzle {
public:
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<ExitDoor>() || Puzzle::isKind(kind);
    }
    using Puzzle::Puzzle;

    void Build() override;
    bool HasCloseButton() const override;
    void Tap() override;
    const engine::Node* ItemTarget(Item item) const override;
    void UseItem(Item item, bool dropped) override;
    void UpdateDesign() override;
    PuzzleMove NextMove() override;

    const SpritePtr& door() const { return door_; }

private:
    // The window point of a design point of the door, which stands on the floor.
    engine::Vec2 OnFloor(puzzle_data::Point p) const;
    // The key goes into the lock.
    void ApplyKey();
    void LastAnimation();
    void LastAnimationPlist();
    void AnimationLastTukda();

    SpritePtr door_;
};

} // namespace game
