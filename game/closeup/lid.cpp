#include "closeup/lid.h"

#include "app/progress.h"
#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

#include <algorithm>
#include <optional>

namespace game {
namespace {

constexpr int kDraggedZOrder = 100;
// A tapped piece reaches its place before the lid's first check, half a second after the last one.
constexpr double kFlightSeconds = 0.4;

bool AllPiecesAt(int value) {
    return std::all_of(kLidPlaces.begin(), kLidPlaces.end(),
                       [&](const LidPlace& p) { return *Info(p.item).global == value; });
}

const LidPlace* PlaceOf(Item item) {
    for (const LidPlace& place : kLidPlaces)
        if (place.item == item) return &place;
    return nullptr;
}

} // namespace

void Lid::Build() {
    board_ = Place({.file = "Clue_3_2_5-ipad.png", .at = {512, 410}, .map = Mapping::Uniform});
    cover_ = Place({.file = "Clue_3_2_6-ipad copy.png", .at = {512, 410}, .map = Mapping::Uniform});
    constexpr engine::Vec2 kTargets[] = {{483, 537}, {483, 413}, {483, 277}};
    for (std::size_t i = 0; i < dropTargets_.size(); ++i)
        dropTargets_[i] = Place({.file = "50_50 copy.png", .at = kTargets[i], .map = Mapping::Uniform, .opacity = 0});
    // All three placed but the lid never opened: the close-up was left in the half second before
    // the check. Open it now rather than leave the prize locked away for good.
    if (AllPiecesAt(ItemState::kUsed) && Index_Pattern == StoneState::kStoneNotFound) frame().RepeatUpdateDesign(0.5);
}

// A placed piece shows on its place, at its placed size.
bool Lid::ShowUsedItem(Item item) {
    const LidPlace* place = PlaceOf(item);
    if (!place) return false;
    RingAlert& f = frame();
    engine::Sprite& sprite = f.icon(item);
    sprite.setVisible(true);
    sprite.setPosition(f.GetPositionMin(place->point));
    if (place->scale != 0) sprite.setScale(static_cast<float>(f.scaleMin * place->scale));
    return true;
}

int Lid::draggedItem() const {
    const std::optional<Item> inHand = frame().itemInHand();
    const LidPlace* place = inHand ? PlaceOf(*inHand) : nullptr;
    return place && ItemTarget(place->item) ? place->draggedItem : 0;
}

const engine::Node* Lid::ItemTarget(Item item) const {
    const LidPlace* place = PlaceOf(item);
    if (!place || Index_Pattern != StoneState::kStoneNotFound) return nullptr;
    return dropTargets_[static_cast<std::size_t>(place->dropTarget)].get();
}

// A dragged piece snaps onto its place; a tapped one flies there from the bar.
void Lid::UseItem(Item item, bool dropped) {
    RingAlert& f = frame();
    const LidPlace& place = *PlaceOf(item);
    engine::Sprite& piece = f.icon(item);
    const engine::Vec2 seat = f.GetPositionMin(place.point);
    const float scale = place.scale != 0 ? static_cast<float>(f.scaleMin * place.scale) : piece.scaleX();
    if (dropped) {
        piece.setPosition(seat);
        piece.setScale(scale);
    } else {
        piece.setZOrder(kDraggedZOrder);
        piece.runAction(engine::spawn({engine::moveTo(kFlightSeconds, seat), engine::scaleTo(kFlightSeconds, scale)}));
    }
    *Info(item).global = ItemState::kUsed;
    // A placed piece belongs to the lid now: it must not slide away with the bar.
    f.StopSliding(piece);
    if (AllPiecesAt(ItemState::kUsed)) f.RepeatUpdateDesign(0.5);
}

// A piece let go on another piece's place does not fit there; anywhere else it stays.
bool Lid::StaysWhereDropped(Item item) const {
    const LidPlace* place = PlaceOf(item);
    if (!place) return false;
    const engine::Rect box = frame().icon(item).boundingBox();
    for (std::size_t i = 0; i < dropTargets_.size(); ++i)
        if (static_cast<int>(i) != place->dropTarget && dropTargets_[i]->boundingBox().intersects(box)) return false;
    return true;
}

void Lid::UpdateDesign() {
    RingAlert& f = frame();
    f.StopUpdateDesign();
    if (Index_Pattern != StoneState::kStoneNotFound) return;
    PlayEffect(kSoundTaskCompleted);
    PlayEffect(kSoundWellDone);
    Index_Pattern = StoneState::kStoneHeld;
    // The lid rises with the three pieces on it, out of the window, and uncovers the stone.
    const SpritePtr rising[] = {cover_, f.iconPtr(Item::WhiteRedBall), f.iconPtr(Item::Hexagram),
                                f.iconPtr(Item::NineColourSquare)};
    SlideOutOfWindow(rising, Edge::Top, 1);
    f.itemSprite->runAction(engine::sequence({engine::delay(0.5), engine::fadeIn(1)}));
    f.SetCloseEnabled(false);
}

// A held piece onto its place; with none held, the first piece still to be found.
PuzzleMove Lid::NextMove() {
    if (Index_Pattern != StoneState::kStoneNotFound) return {};
    for (const LidPlace& place : kLidPlaces)
        if (*Info(place.item).global == ItemState::kHeld)
            return DragIcon(place.item, *dropTargets_[static_cast<std::size_t>(place.dropTarget)]);
    for (const LidPlace& place : kLidPlaces)
        if (const int& global = *Info(place.item).global; global == ItemState::kNotFound)
            return Needs(global, ItemState::kHeld);
    return {};
}

} // namespace game
