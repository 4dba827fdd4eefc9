/*
 * Shows one item enlarged on a card, with a line of text, above a shade that closes it when
 * tapped. Place computes the scale, the text size and the text box from the window; Fill uses them
 * to size the item's picture and fit its line, so Place has to come first. The optional shown_
 * remembers the open item, which lets Refit fill the card again after a change of window.
 */
#include "rooms/item_closer.h"

#include "app/layout.h"
#include "app/sounds.h"
#include "app/strings.h"

#include <engine/engine.h>

#include <array>

namespace game {
namespace {

constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
constexpr engine::Color kInk{58, 38, 51};
// Design pixels: on the hint card's picture (600 by 330) in the middle, the item as large as a
// close-up shows a prize, its line under it.
constexpr engine::Vec2 kCardAt{512, 384}, kPictureAt{512, 420}, kLineAt{512, 272};
constexpr float kPictureSide = 200, kLineSize = 24;
constexpr TextBox kLineBox{540, 60};

// In the order of the Item enumeration.
constexpr std::array<const char*, kItemCount> kLineKeys = {
    "yellow_ball",        "green_ball", "blue_ball",   "white_red_ball", "hexagram", "pink_ball",
    "nine_colour_square", "sky_ball",   "screwdriver", "nilo_ball",      "stone",    "red_ball",
    "dark_pink_ball",     "hammer",     "blue_key",    "yellow_key",
};

} // namespace

// The enum value is the index: SkyBall is 7, which gives "item.sky_ball". A new item needs its key
// at the same position, since a missing entry would be a null pointer here.
std::string ItemCloser::LineKey(Item item) { return "item." + std::string(kLineKeys[static_cast<std::size_t>(item)]); }

std::shared_ptr<ItemCloser> ItemCloser::create() {
    auto layer = std::make_shared<ItemCloser>();
    return layer->init() ? layer : nullptr;
}

bool ItemCloser::init() {
    if (!Layer::init()) return false;
    shade =
        engine::ImageButton::create("Hint_Shade_1_1-ipad.png", "Hint_Shade_1_1-ipad.png", [this](engine::ImageButton&) {
            // The sound belongs to the tap and not to Close, so the Close call in init stays
            // silent.
            PlayEffect(kSoundButton);
            Close();
        });
    shadeMenu = engine::ButtonMenu::create({shade});
    shadeMenu->setPosition({0, 0});
    addChild(shadeMenu, 0);
    card = engine::Sprite::create("Hint_Card_1_1-ipad.png");
    addChild(card, 1);
    // The shade's picture only fills in until Fill sets the item's own.
    picture = engine::Sprite::create("Hint_Shade_1_1-ipad.png");
    addChild(picture, 2);
    line = engine::Text::create(kBoldFont, kLineSize, "");
    line->setColor(kInk);
    line->setAlignment(engine::TextAlign::Centre);
    addChild(line, 2);
    // Place measures the card and the shade, so it runs after both are created; Close then makes
    // the layer start hidden.
    Place(engine::Engine::get().windowSize());
    Close();
    return true;
}

void ItemCloser::Place(engine::Size window) {
    scale_ = LegibleScale(window, card->contentSize(), kLineSize);
    auto uniform = [&](engine::Vec2 p) {
        // Offsets from the design's centre are scaled about the window's centre: at scale 1.5, a
        // point 100 to the right of the one lands 150 to the right of the other.
        return engine::Vec2{window.width / 2 + (p.x - kDesignWidth / 2) * scale_,
                            window.height / 2 + (p.y - kDesignHeight / 2) * scale_};
    };
    shade->setPosition({window.width / 2, window.height / 2});
    // Each axis has its own scale, so the shade covers the whole window whatever its proportions.
    shade->setScale(window.width / shade->contentSize().width, window.height / shade->contentSize().height);
    card->setPosition(uniform(kCardAt));
    card->setScale(scale_);
    // Only the position is set here; the scale depends on the item's picture and is left to Fill.
    picture->setPosition(uniform(kPictureAt));
    lineSize_ = kLineSize * scale_;
    lineBox_ = {kLineBox.width * scale_, kLineBox.height * scale_};
    line->setWrapWidth(lineBox_.width);
    line->setPosition(uniform(kLineAt));
}

void ItemCloser::Refit(engine::Size window) {
    ShowInWindowSpace(*this);
    Place(window);
    if (shown_) Fill(*shown_);
}

void ItemCloser::Fill(Item item) {
    picture->setPicture(Info(item).image);
    const engine::Size size = picture->contentSize();
    const float longest = std::max(size.width, size.height);
    // The longer side becomes kPictureSide times scale_: a 100 by 50 picture at scale_ 1 is
    // doubled to 200 by 100. A picture without size takes plain scale_, which avoids dividing by
    // zero.
    picture->setScale(longest > 0 ? kPictureSide * scale_ / longest : scale_);
    FitText(*line, Tr(LineKey(item)), lineSize_, lineBox_);
}

// Calling this while another item is open replaces its picture and line.
void ItemCloser::Show(Item item) {
    PlayEffect(kSoundButton);
    shown_ = item;
    Fill(item);
    for (engine::Node* part : {static_cast<engine::Node*>(shadeMenu.get()), static_cast<engine::Node*>(card.get()),
                               static_cast<engine::Node*>(picture.get()), static_cast<engine::Node*>(line.get())})
        part->setVisible(true);
}

void ItemCloser::Close() {
    shown_.reset();
    for (engine::Node* part : {static_cast<engine::Node*>(shadeMenu.get()), static_cast<engine::Node*>(card.get()),
                               static_cast<engine::Node*>(picture.get()), static_cast<engine::Node*>(line.get())})
        part->setVisible(false);
}

} // namespace game
