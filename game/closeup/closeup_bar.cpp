// The close-up's copy of the inventory bar's icons. Unlike a room, a close-up looks at the item
// variables once, when it opens; during the visit the puzzle rules move and hide icons themselves.
// A used item may show where it was used: the balls on the ball board, the three pieces on the lid
// of close-up 14, the poster in close-up 15.
#include "closeup/ring_alert.h"

#include "app/progress.h"
#include "closeup/ball_board.h"
#include "closeup/item_use.h"
#include "closeup/moon_board.h"

#include <engine/actions.h>

namespace game {
namespace {

// What value 2 (used) does to an icon in the close-up.
enum class WhenUsed {
    Hide,
    OnBallBoard, // close-up 17 shows the ball in its socket
    OnLid,       // close-up 14 shows the piece on the lid
    Poster,      // the stone is hidden; close-up 15 shows the poster it opened
    TurnedKey,   // the blue key and the key turning in the meter are hidden
};

struct IconRule {
    Item item;
    WhenUsed used;
    bool threeHides; // value 3 hides the icon; otherwise it leaves it as it is
};

// In the order the close-up examines the variables.
constexpr IconRule kIconRules[] = {
    {Item::PinkBall, WhenUsed::OnBallBoard, true},    {Item::YellowBall, WhenUsed::OnBallBoard, true},
    {Item::GreenBall, WhenUsed::OnBallBoard, true},   {Item::BlueBall, WhenUsed::OnBallBoard, true},
    {Item::SkyBall, WhenUsed::OnBallBoard, true},     {Item::NiloBall, WhenUsed::OnBallBoard, true},
    {Item::RedBall, WhenUsed::OnBallBoard, true},     {Item::DarkPinkBall, WhenUsed::OnBallBoard, true},
    {Item::WhiteRedBall, WhenUsed::OnLid, false},     {Item::Hexagram, WhenUsed::OnLid, false},
    {Item::NineColourSquare, WhenUsed::OnLid, false}, {Item::Stone, WhenUsed::Poster, true},
    {Item::Screwdriver, WhenUsed::Hide, false},       {Item::Hammer, WhenUsed::Hide, false},
    {Item::BlueKey, WhenUsed::TurnedKey, false},      {Item::YellowKey, WhenUsed::Hide, false},
};

const LidPlace& LidPlaceOf(Item item) {
    for (const LidPlace& place : kLidPlaces)
        if (place.item == item) return place;
    return kLidPlaces.front();
}

} // namespace

void RingAlert::AllIcons() {
    for (const BoardBall& ball : kBoardBalls) {
        CreateIcon(ball.item, Info(ball.item).closeupScale);
        icon(ball.item).setTag(Info(ball.item).closeupTag);
    }

    if (AlertIndex == 17) {
        for (std::size_t i = 0; i < puzzle_data::kRingSockets; ++i)
            slotPoints[i] = GetPositionMin(Design(puzzle_data::kSocketPoints[i]));
    } else if (AlertIndex == 11) {
        for (std::size_t i = 0; i < kMoonHoles.size(); ++i)
            slotPoints[i] = GetPositionMin(Design(kMoonHoles[i].point));
    }

    for (Item ball : kBallListOrder)
        ballIconList.push_back(iconPtr(ball));
    for (std::size_t i = 0; i + 1 < socketFilled.size(); ++i)
        socketFilled[i] = 1;
    socketFilled[kCentreSocket - 1] = 0;

    for (Item item : {Item::Stone, Item::Screwdriver, Item::WhiteRedBall, Item::Hexagram, Item::NineColourSquare})
        CreateIcon(item, Info(item).closeupScale);
    posterSprite = engine::Sprite::create("Picture_Poster_1_1-ipad.png");
    posterSprite->setPosition(GetPosition({200, 384}));
    posterSprite->setScale(static_cast<float>(scaleMin * 0.45));
    addChild(posterSprite);
    posterSprite->setVisible(false);
    for (Item item : {Item::Hammer, Item::BlueKey})
        CreateIcon(item, Info(item).closeupScale);
    turningKeySprite = engine::Sprite::create("Key_Blue_1_1-ipad.png");
    turningKeySprite->setPosition(GetPosition({265, 350}));
    turningKeySprite->setScale(scaleMin);
    addChild(turningKeySprite);
    turningKeySprite->setVisible(false);
    CreateIcon(Item::YellowKey, Info(Item::YellowKey).closeupScale);

    // The stone, held but not yet placed, calls attention to itself at the poster's frame.
    if (AlertIndex == 15 && PetternShow == 0 && Index_Pattern == 1) {
        icon(Item::Stone)
            .runAction(engine::repeatForever(engine::sequence({
                engine::scaleTo(0.5, scaleMin * 0.85f),
                engine::scaleTo(0.5, scaleMin),
            })));
    }
}

void RingAlert::CheckIcons() {
    for (const IconRule& rule : kIconRules) {
        engine::Sprite& sprite = icon(rule.item);
        const int value = *Info(rule.item).global;
        if (value == 0) {
            sprite.setVisible(false);
        } else if (value == 1) {
            ShowHeldIcon(rule.item);
        } else if (value == 3 && rule.threeHides) {
            sprite.setVisible(false);
        } else if (value == 2) {
            switch (rule.used) {
            case WhenUsed::Hide: sprite.setVisible(false); break;
            case WhenUsed::OnBallBoard:
                sprite.setVisible(AlertIndex == 17);
                if (AlertIndex == 17) sprite.setPosition(slotPoints[static_cast<std::size_t>(sprite.tag() - 1)]);
                break;
            case WhenUsed::OnLid: {
                sprite.setVisible(AlertIndex == 14);
                if (AlertIndex != 14) break;
                const LidPlace& place = LidPlaceOf(rule.item);
                sprite.setPosition(GetPositionMin(place.point));
                if (place.scale != 0) sprite.setScale(static_cast<float>(scaleMin * place.scale));
                break;
            }
            case WhenUsed::Poster:
                sprite.setVisible(false);
                if (AlertIndex == 15) posterSprite->setVisible(true);
                break;
            case WhenUsed::TurnedKey:
                sprite.setVisible(false);
                turningKeySprite->setVisible(false);
                break;
            }
        }
    }
}

} // namespace game
