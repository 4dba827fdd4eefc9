/*
 * Draws a button from one or two pictures and runs its handler when it is tapped. A button can be
 * tapped only as a direct child of a ButtonMenu, which is as large as the window and can disable
 * all its buttons together. tap() asks isTouchable() and then calls activate(), which itself
 * checks nothing but the handler.
 */
#include "engine/button.h"

#include "engine/backend/render_backend.h"
#include "engine/engine.h"

namespace engine {

std::shared_ptr<ImageButton> ImageButton::create(const std::string& normalFile, const std::string& pressedFile,
                                                 Handler handler) {
    auto button = std::make_shared<ImageButton>();
    button->setNormalImage(Sprite::create(normalFile));
    button->setPressedImage(Sprite::create(pressedFile));
    button->handler_ = std::move(handler);
    return button;
}

void ImageButton::setNormalImage(const std::shared_ptr<Sprite>& sprite) {
    normal_ = sprite ? sprite->texture() : nullptr;
    // The normal picture alone sets the button's size; a null sprite clears the picture and leaves
    // the size as it was.
    if (normal_) setContentSize({normal_->pointWidth(), normal_->pointHeight()});
}

void ImageButton::setPressedImage(const std::shared_ptr<Sprite>& sprite) {
    pressed_ = sprite ? sprite->texture() : nullptr;
}

void ImageButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A button disabled under a finger must not stay drawn as pressed.
    if (!enabled) pressedState_ = false;
}

bool ImageButton::isTouchable() const {
    auto* menu = kindCast<const ButtonMenu>(parent());
    if (!menu || !menu->isEnabled() || !isRunning() || !enabled_) return false;
    // Starts at the button itself and goes up to the root: one hidden ancestor is enough to refuse
    // the touch.
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

bool ImageButton::tap() {
    if (!isTouchable()) return false;
    activate();
    // True means the tap was accepted, even when there is no handler to run.
    return true;
}

void ImageButton::activate() {
    if (handler_) {
        // Keep the button alive while its handler runs, even if the handler removes it.
        auto self = std::static_pointer_cast<ImageButton>(shared_from_this());
        handler_(*self);
    }
}

void ImageButton::draw(Renderer& renderer, const AffineTransform& toWindow) {
    // Without a pressed picture the normal one is shown throughout.
    const std::shared_ptr<Texture>& shown = pressedState_ && pressed_ ? pressed_ : normal_;
    if (!shown) return;
    // With no normal picture there is nothing to centre on, so the pressed one is drawn unshifted.
    if (shown == normal_ || !normal_) {
        renderer.drawTexture(*shown, PixelsToWindow(*shown, toWindow), opacity());
        return;
    }
    // A pressed picture of another size is centred on the normal one.
    AffineTransform t = toWindow;
    float dx = (normal_->pointWidth() - shown->pointWidth()) / 2;
    float dy = (normal_->pointHeight() - shown->pointHeight()) / 2;
    // The shift is in the button's own points, so it goes through the transform's scale and
    // rotation. A normal picture of 100x40 and a pressed one of 80x30 give dx 10 and dy 5; at a
    // plain scale of 2 the picture moves by 20 and 10. A larger pressed picture gives negative
    // shifts and overhangs evenly.
    t.tx += t.a * dx + t.c * dy;
    t.ty += t.b * dx + t.d * dy;
    renderer.drawTexture(*shown, PixelsToWindow(*shown, t), opacity());
}

std::shared_ptr<ButtonMenu> ButtonMenu::create(std::initializer_list<std::shared_ptr<ImageButton>> buttons) {
    auto menu = std::make_shared<ButtonMenu>();
    for (const auto& b : buttons)
        menu->addButton(b);
    return menu;
}

ButtonMenu::ButtonMenu() {
    setAnchorPoint({0, 0});
    setContentSize(Engine::get().windowSize());
}

void ButtonMenu::addButton(std::shared_ptr<ImageButton> button, int zOrder, int tag) {
    addChild(std::move(button), zOrder, tag);
}

} // namespace engine
