// A held item looked at closer: a tap on its icon in a room's bar shows it large in the middle of
// the window with one line about it, over a shade; a tap anywhere puts it back. (In a close-up a
// tap on an icon uses the item; only the rooms, where an icon has no use, show it closer.)
#pragma once

#include "app/text_fit.h"
#include "rooms/item_catalogue.h"

#include <engine/button.h>
#include <engine/node.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <memory>
#include <optional>

namespace game {

class ItemCloser : public engine::Layer {
public:
    static std::shared_ptr<ItemCloser> create();
    bool init() override;

    void Show(Item item);
    void Close();
    // Lays the layer out again for `window`, in the window's space.
    void Refit(engine::Size window);
    bool isOpen() const { return shadeMenu->isVisible(); }
    std::optional<Item> shown() const { return shown_; }
    TextBox lineBox() const { return lineBox_; }
    float lineSize() const { return lineSize_; }

    // The line's key in the string table: "item.sky_ball".
    static std::string LineKey(Item item);
    bool isKind(engine::KindId kind) const override {
        return kind == engine::kindOf<ItemCloser>() || engine::Layer::isKind(kind);
    }

    std::shared_ptr<engine::ImageButton> shade;
    std::shared_ptr<engine::ButtonMenu> shadeMenu;
    std::shared_ptr<engine::Sprite> card, picture;
    std::shared_ptr<engine::Text> line;

private:
    void Place(engine::Size window);
    void Fill(Item item); // the item's picture and line
    std::optional<Item> shown_;
    TextBox lineBox_;
    float lineSize_ = 1;
    float scale_ = 1;
};

} // namespace game
