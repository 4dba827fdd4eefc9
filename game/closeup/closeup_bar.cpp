// The close-up's copy of the inventory bar's icons. Unlike a room, a close-up looks at the item
// variables once, when it opens; during the visit the puzzle rules move and hide icons themselves.
// A used item may show where it was used (the balls on the ball board, the three pieces on the
// lid, the poster that the stone opened): the puzzle of that close-up shows it; everywhere else
// the icon is hidden.
#include "closeup/ring_alert.h"

#include "app/progress.h"

namespace game {
namespace {

// What the close-up creates, in this order (also the drawing order): icons, and the sprites that
// two items become where they are used, each hidden until its puzzle shows it.
struct BarPiece {
    Item item;
    bool usedLook = false;
};
constexpr BarPiece kCreationOrder[] = {
    {Item::NiloBall},     {Item::GreenBall},     {Item::BlueBall},         {Item::DarkPinkBall}, {Item::PinkBall},
    {Item::RedBall},      {Item::SkyBall},       {Item::YellowBall},       {Item::Stone},        {Item::Screwdriver},
    {Item::WhiteRedBall}, {Item::Hexagram},      {Item::NineColourSquare}, {Item::Stone, true},  {Item::Hammer},
    {Item::BlueKey},      {Item::BlueKey, true}, {Item::YellowKey},
};

struct UsedLook {
    Item item;
    const char* image;
    engine::Vec2 at; // design point, mapped per axis
    double scale;    // times scaleMin
};
constexpr UsedLook kUsedLooks[] = {
    {Item::Stone, "Picture_Poster_1_1-ipad.png", {200, 384}, 0.45},
    {Item::BlueKey, "Key_Blue_1_1-ipad.png", {265, 350}, 1},
};

// The order in which the close-up examines the variables, and whether value 3 hides the icon.
struct IconRule {
    Item item;
    bool threeHides;
};
constexpr IconRule kIconRules[] = {
    {Item::PinkBall, true},      {Item::YellowBall, true}, {Item::GreenBall, true},         {Item::BlueBall, true},
    {Item::SkyBall, true},       {Item::NiloBall, true},   {Item::RedBall, true},           {Item::DarkPinkBall, true},
    {Item::WhiteRedBall, false}, {Item::Hexagram, false},  {Item::NineColourSquare, false}, {Item::Stone, true},
    {Item::Screwdriver, false},  {Item::Hammer, false},    {Item::BlueKey, false},          {Item::YellowKey, false},
};

} // namespace

void RingAlert::AllIcons() {
    for (const BarPiece& piece : kCreationOrder) {
        const ItemInfo& info = Info(piece.item);
        if (!piece.usedLook) {
            CreateIcon(piece.item, info.closeupScale);
            if (info.closeupTag != 0) icon(piece.item).setTag(info.closeupTag);
            continue;
        }
        for (const UsedLook& look : kUsedLooks) {
            if (look.item != piece.item) continue;
            auto sprite = engine::Sprite::create(look.image);
            sprite->setPosition(GetPosition(look.at));
            sprite->setScale(static_cast<float>(scaleMin * look.scale));
            addChild(sprite);
            sprite->setVisible(false);
            usedLooks_[static_cast<std::size_t>(piece.item)] = std::move(sprite);
        }
    }
    if (puzzle_) puzzle_->OnBarBuilt();
}

void RingAlert::CheckIcons() {
    for (const IconRule& rule : kIconRules) {
        engine::Sprite& sprite = icon(rule.item);
        const int value = *Info(rule.item).global;
        if (value == ItemState::kNotFound) {
            sprite.setVisible(false);
        } else if (value == ItemState::kHeld) {
            ShowHeldIcon(rule.item);
        } else if (value == ItemState::kFinished && rule.threeHides) {
            sprite.setVisible(false);
        } else if (value == ItemState::kUsed) {
            if (!puzzle_ || !puzzle_->ShowUsedItem(rule.item)) sprite.setVisible(false);
        }
    }
}

} // namespace game
