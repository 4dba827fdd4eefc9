// Image buttons and the menu that holds them.
//
// A touch that begins on a visible, enabled button (its menu and every ancestor visible, the menu
// enabled) is claimed by that button, whatever layer the menu belongs to, and reaches no touch
// listener. The button shows its pressed picture while the touch stays inside and fires its
// handler when the touch ends inside it. A disabled button looks like an enabled one.
#pragma once

#include "engine/node.h"
#include "engine/sprite.h"

#include <functional>
#include <initializer_list>
#include <memory>

namespace engine {

class ImageButton : public Node {
public:
    using Handler = std::function<void(ImageButton& sender)>;

    static std::shared_ptr<ImageButton> create(const std::string& normalFile, const std::string& pressedFile,
                                               Handler handler);

    // Replaces a picture with the given sprite's picture; the content size follows the normal one.
    void setNormalImage(const std::shared_ptr<Sprite>& sprite);
    void setPressedImage(const std::shared_ptr<Sprite>& sprite);
    const std::shared_ptr<Texture>& normalTexture() const { return normal_; }
    const std::shared_ptr<Texture>& pressedTexture() const { return pressed_; }

    void setHandler(Handler handler) { handler_ = std::move(handler); }
    // Called while a touch that began on the button moves, with how far it moved (window points,
    // y up), wherever it is; a button that scrolls what it shows (a page of text) uses it.
    using DragHandler = std::function<void(ImageButton& sender, Vec2 moved)>;
    void setDragHandler(DragHandler handler) { dragHandler_ = std::move(handler); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isPressed() const { return pressedState_; }
    // True while a touch could press the button: it is running, enabled, visible with every
    // ancestor, and its menu is enabled.
    bool isTouchable() const;
    // Fires the handler as a tap on the button would, but only while it is touchable (a key that
    // stands for the button); true when it fired.
    bool tap();

    void draw(Renderer& renderer, const AffineTransform& toWindow) override;
    bool isKind(KindId kind) const override { return kind == kindOf<ImageButton>() || Node::isKind(kind); }

private:
    friend class TouchDispatcher;
    void setPressedState(bool pressed) { pressedState_ = pressed; }
    void activate();
    void dragged(Vec2 moved) {
        if (dragHandler_) dragHandler_(*this, moved);
    }

    std::shared_ptr<Texture> normal_;
    std::shared_ptr<Texture> pressed_;
    Handler handler_;
    DragHandler dragHandler_;
    bool enabled_ = true;
    bool pressedState_ = false;
};

// A full-window node whose children are image buttons; placed at (0, 0) the buttons' positions
// are window points.
class ButtonMenu : public Node {
public:
    static std::shared_ptr<ButtonMenu> create(std::initializer_list<std::shared_ptr<ImageButton>> buttons);
    ButtonMenu();

    void addButton(std::shared_ptr<ImageButton> button, int zOrder = 0, int tag = kNoTag);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isKind(KindId kind) const override { return kind == kindOf<ButtonMenu>() || Node::isKind(kind); }

private:
    bool enabled_ = true;
};

} // namespace engine
