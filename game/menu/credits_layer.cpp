#include "menu/credits_layer.h"

#include "app/build_info.h"
#include "app/layout.h"
#include "app/sounds.h"
#include "app/strings.h"

#include <engine/engine.h>

namespace game {
namespace {

constexpr const char* kFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
constexpr engine::Color kTitleInk{241, 198, 90}, kInk{255, 246, 230};
// Card layout, in the card picture's pixels (640 by 600), y up from its centre.
constexpr engine::Vec2 kTitleAt{0, 238}, kBodyAt{0, -20}, kCloseAt{280, 262};
constexpr float kTitleSize = 32, kBodySize = 19, kBodyWidth = 580;

std::string CreditsText() {
    std::string text = Tr("credits.about", {{"version", GameVersion()}}) + "\n" + Tr("credits.made_with");
    for (std::string_view work : ThirdPartyWorks()) text += "\n" + std::string(work);
    return text;
}

} // namespace

std::shared_ptr<CreditsLayer> CreditsLayer::create() {
    auto layer = std::make_shared<CreditsLayer>();
    return layer->init() ? layer : nullptr;
}

bool CreditsLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size window = engine::Engine::get().windowSize();
    window_ = window;
    const float scale = DesignScales::For(window).scaleMin;
    const engine::Vec2 centre{window.width / 2, window.height / 2};
    auto onCard = [&](engine::Vec2 p) { return centre + p * scale; };

    shade = engine::ImageButton::create("Hint_Shade_1_1-ipad.png", "Hint_Shade_1_1-ipad.png",
                                        [this](engine::ImageButton&) { Close(); });
    shade->setPosition(centre);
    shade->setScale(WindowMapping::For(window).Cover(shade->contentSize()));
    shadeMenu = engine::ButtonMenu::create({shade});
    shadeMenu->setPosition({0, 0});
    addChild(shadeMenu, 0);

    // A button that does nothing, so that a touch on the card does not reach the shade.
    card = engine::ImageButton::create("Credits_Card_1_1-ipad.png", "Credits_Card_1_1-ipad.png",
                                       [](engine::ImageButton&) {});
    card->setPosition(centre);
    card->setScale(scale);
    cardMenu = engine::ButtonMenu::create({card});
    cardMenu->setPosition({0, 0});
    addChild(cardMenu, 1);

    title = engine::Text::create(kBoldFont, kTitleSize * scale, Tr("credits.title"));
    title->setColor(kTitleInk);
    title->setPosition(onCard(kTitleAt));
    addChild(title, 2);
    body = engine::Text::create(kFont, kBodySize * scale, CreditsText());
    body->setColor(kInk);
    body->setWrapWidth(kBodyWidth * scale);
    body->setAlignment(engine::TextAlign::Centre);
    body->setPosition(onCard(kBodyAt));
    addChild(body, 2);

    closeButton = engine::ImageButton::create("BT_Hint_Close_1_1-ipad.png", "BT_Hint_Close_1_1-ipad.png",
                                              [this](engine::ImageButton&) { Close(); });
    closeButton->setPosition(onCard(kCloseAt));
    closeButton->setScale(scale);
    closeMenu = engine::ButtonMenu::create({closeButton});
    closeMenu->setPosition({0, 0});
    addChild(closeMenu, 3);
    return true;
}

void CreditsLayer::Refit(engine::Size window) {
    ShowInWindowSpace(*this);
    const WindowMapping from = WindowMapping::For(window_), to = WindowMapping::For(window);
    const engine::Vec2 was{window_.width / 2, window_.height / 2}, now{window.width / 2, window.height / 2};
    window_ = window;
    shade->setPosition(now);
    shade->setScale(to.Cover(shade->contentSize()));
    for (engine::Node* part : {static_cast<engine::Node*>(card.get()), static_cast<engine::Node*>(title.get()),
                               static_cast<engine::Node*>(body.get()), static_cast<engine::Node*>(closeButton.get())})
        game::Refit(*part, was, now, to.scale / from.scale);
}

void CreditsLayer::Close() {
    PlayEffect(kSoundButton);
    // Called from one of its own buttons: the layer outlives the call.
    auto self = shared_from_this();
    removeFromParent(true);
}

} // namespace game
