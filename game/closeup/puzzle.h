// The rules one close-up runs inside the frame (ring_alert.h). Each puzzle kind is a class of its
// own that builds and owns its sprites and the state of one visit; the frame creates one puzzle
// per opening, from the close-up's row in the definition table (closeup_table.h), and calls these
// hooks. A puzzle sees the frame's shared services and nothing of any other puzzle.
#pragma once

#include "closeup/sprite_row.h"
#include "rooms/item_catalogue.h"

#include <engine/geometry.h>
#include <engine/kind.h>

#include <functional>
#include <memory>
#include <span>
#include <string>

namespace game {

class RingAlert;

// The next move toward solving a puzzle, from the state it is in now.
struct PuzzleMove {
    enum class Kind { None, Tap, Drag };
    Kind kind = Kind::None;    // None: nothing to touch now (an animation runs, or see `needs`)
    engine::Vec2 from{}, to{}; // window points; `to` only for a drag
    std::string words{};       // the move in words, for the step's text ("the moon marked 3")
    // Something found elsewhere that the puzzle waits for: it can be solved once *needs has
    // reached `needsValue`. Null when nothing is missing.
    const int* needs = nullptr;
    int needsValue = 0;
    bool operator==(const PuzzleMove&) const = default;
};

class Puzzle {
public:
    explicit Puzzle(RingAlert& frame) : frame_(frame) {}
    virtual ~Puzzle() = default;
    Puzzle(const Puzzle&) = delete;
    Puzzle& operator=(const Puzzle&) = delete;

    // Builds the sprites between the background and the bar, in drawing order, then applies the
    // starting state that depends on the progress variables. Runs once, before the bar is built.
    virtual void Build() {}
    // Runs once the bar copy's icons exist.
    virtual void OnBarBuilt() {}
    // Shows the icon of an item that has been used (value 2) where this close-up shows it and
    // answers true; false leaves it to the frame, which hides it.
    virtual bool ShowUsedItem(Item) { return false; }
    // Whether the close-up gets a close button.
    virtual bool HasCloseButton() const { return true; }

    // A touch began (the frame's touchPoint holds it); the collect rule runs after this.
    virtual void Tap() {}
    // The touch moved to `point`, in layer space.
    virtual void Drag(engine::Vec2) {}
    virtual void TouchEnded() {}
    // The completion check and its effects, run only by the frame's "UpdateDesign" schedule.
    virtual void UpdateDesign() {}
    // The frame's touch was switched on or off.
    virtual void OnTouchSwitched(bool) {}

    // The next move toward solving it, worked out from its own state; nothing once it is solved.
    virtual PuzzleMove NextMove() { return {}; }
    // Whether it is a long board that the hint card may offer to finish for the player.
    virtual bool OffersToFinish() const { return false; }
    // Items from the bar (item_use.cpp). A touch that begins on a held item's icon picks it up; a
    // tap, or a drag that brings the icon onto the node ItemTarget names, uses it; anywhere else
    // the item does not fit and goes back.
    // The node a held item must touch to be used here now; null while it has no use here.
    virtual const engine::Node* ItemTarget(Item) const { return nullptr; }
    // The sound of picking up an item that has a use here.
    virtual const char* PickUpSound(Item) const;
    // Uses the item: `dropped` when a drag brought it onto its target, false for a tap.
    virtual void UseItem(Item, bool /*dropped*/) {}
    // The item was picked up (true) or let go (false), used or not.
    virtual void ItemChosen(Item, bool) {}
    // Whether an item let go short of its target stays where it is instead of going back.
    virtual bool StaysWhereDropped(Item) const { return false; }

    // Whether this puzzle is of the class `kind` names (engine/kind.h).
    virtual bool isKind(engine::KindId kind) const { return kind == engine::kindOf<Puzzle>(); }

protected:
    RingAlert& frame() const { return frame_; }
    // Whether the node's box holds the point where the last touch began; hidden and transparent
    // nodes are hit like any other.
    bool Hit(const engine::Node& node) const;
    // Creates a sprite from its row and adds it to the close-up.
    SpritePtr Place(const SpriteRow& row) const;
    // The window point of a row's design point, under the row's mapping.
    engine::Vec2 At(const SpriteRow& row) const;
    // A token (a moon, a ball) was tapped: it clicks, touch is off for the `seconds` its move
    // takes (a tap made meanwhile is carried out after), and its tag is logged. Returns the tag.
    int TouchToken(const engine::Sprite& token, double seconds) const;

    // Moves for NextMove(): a tap on a node, a tap on an item's icon in the bar (on the bar's
    // pull tab first while the bar is slid away), a drag of an icon onto a node, and waiting for
    // something found elsewhere.
    static PuzzleMove TapOn(const engine::Node& node, std::string words = {});
    PuzzleMove TapIcon(Item item, std::string words = {}) const;
    PuzzleMove DragIcon(Item item, const engine::Node& onto) const;
    static PuzzleMove Needs(const int& progress, int value);

    // The edge of the window a solved puzzle's parts leave by.
    enum class Edge { Right, Top };
    // Moves `sprites` together, in `seconds`, just far enough past the window's `edge` that none
    // of them shows any more, whatever the window's shape (a fixed distance leaves slivers on a
    // wide window and too little room on a narrow one). Each sprite calls `arrived` at the end.
    void SlideOutOfWindow(std::span<const SpritePtr> sprites, Edge edge, double seconds,
                          const std::function<void()>& arrived = {}) const;

private:
    RingAlert& frame_;
};

// Makes the puzzle a close-up runs; the definition table holds one per close-up.
using PuzzleMaker = std::function<std::unique_ptr<Puzzle>(RingAlert&)>;

// The maker of puzzle kind P, built from nothing but the frame or from its settings, which must
// outlive the table (they are constants beside it).
template <class P> PuzzleMaker Runs() {
    return [](RingAlert& frame) -> std::unique_ptr<Puzzle> { return std::make_unique<P>(frame); };
}
template <class P, class Settings> PuzzleMaker Runs(const Settings& settings) {
    return [&settings](RingAlert& frame) -> std::unique_ptr<Puzzle> { return std::make_unique<P>(frame, settings); };
}

} // namespace game
