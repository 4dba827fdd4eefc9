/*
 * Shows a scrollable page of credits and licence texts on a card laid over the window.
 * CreditsParagraphs gathers the text from the string table, the list of third-party works and two
 * files; Words wraps it into lines for the card's present size, and ShowPage puts the lines in
 * view into one text node. Dragging the card moves a fractional line offset, and the page is set
 * again only when the rounded first line changes. Words reads the window and the scale from
 * members, so init and Refit store both before they call it.
 */
#include "menu/credits_layer.h"

#include "app/build_info.h"
#include "app/layout.h"
#include "app/sounds.h"
#include "app/strings.h"

#include <engine/engine.h>
#include <engine/log.h>
#include <engine/pack_reader.h>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr const char* kFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
constexpr engine::Color kTitleInk{241, 198, 90}, kInk{255, 246, 230};
// Card layout, in the card picture's pixels (640 by 600), y up from its centre: the title at the
// top, the page of text under it, the page arrows at the bottom.
constexpr engine::Vec2 kTitleAt{0, 238}, kBodyAt{0, -6}, kCloseAt{280, 262}, kUpAt{-60, -250}, kDownAt{60, -250};
constexpr float kTitleSize = 32, kBodySize = 23;
constexpr engine::Size kCardSize{640, 600};
// The width is what the paragraphs are wrapped to; the height, divided by the measured line
// height, gives the number of lines on a page.
constexpr TextBox kBodyBox{560, 400};
// The files are a few tens of kilobytes; anything far larger is not one of them.
constexpr std::size_t kMostTextBytes = engine::kMebibyte;

// Returns the whole file, or an empty string after a logged warning, so a file that cannot be read
// costs the credits its own section and no more.
std::string PackText(const char* file) {
    const std::string& dir = engine::Engine::get().assetDirectory();
    std::string content;
    // With an empty asset directory the bare name is used, since a joining slash would make it a
    // path from the root.
    const engine::FileRead read = engine::ReadPackFile(dir.empty() ? file : dir + "/" + file, kMostTextBytes, content);
    if (read.status != engine::FileRead::Status::Ok) {
        engine::logWarning("credits: cannot read \"%s\" (%s); the credits name the works without it", file,
                           read.reason.c_str());
        return {};
    }
    return content;
}

// The file's lines joined into paragraphs: a blank line ends one, and a section's heading
// ("== NAME ==", "-- Appendix ... --") stands alone.
void AddReflowed(const std::string& text, std::vector<std::string>& out) {
    // The paragraph gathered so far. end() hands it to the list and does nothing when it is empty,
    // so several ends in a row add no entries.
    std::string paragraph;
    auto end = [&] {
        if (!paragraph.empty()) out.push_back(paragraph);
        paragraph.clear();
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the size
        // and the loop ends.
        if (stop == std::string::npos) stop = text.size();
        std::string line = text.substr(start, stop - start);
        start = stop + 1;
        const auto first = line.find_first_not_of(" \t\r");
        // Trims both ends, the carriage return of Windows line ends included. A line of two
        // spaces, "foo bar", a space and a return has first 2 and last 8, so 7 characters are
        // kept.
        line = first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
        // A line made up of only = and - is a drawn rule: it ends the paragraph like a blank line
        // but leaves no gap.
        if (line.empty() || line.find_first_not_of("=-") == std::string::npos) {
            end();
            // A run of blank lines leaves a single gap, and none where the list is empty or
            // already ends in one.
            if (line.empty() && !out.empty() && !out.back().empty()) out.push_back("");
            continue;
        }
        if (line.starts_with("== ") || line.starts_with("-- ")) {
            end();
            out.push_back(line);
            continue;
        }
        // The file's own line breaks become spaces, so that Words can wrap the paragraph to the
        // card's width.
        paragraph += paragraph.empty() ? line : " " + line;
    }
    // The text may end without a blank line; its last paragraph would be lost without this.
    end();
}

} // namespace

// An empty string in the list is a gap, which Words turns into an empty line.
std::vector<std::string> CreditsParagraphs() {
    std::vector<std::string> out;
    const std::string about = Tr("credits.about", {{"version", GameVersion()}});
    // The capped stop lets the last line end the loop: "a\nb" has size 3, giving "a" from 0 to 1
    // and "b" from 2 to 3, after which start is 4.
    for (std::size_t start = 0; start <= about.size();) {
        const std::size_t stop = std::min(about.find('\n', start), about.size());
        out.push_back(about.substr(start, stop - start));
        start = stop + 1;
    }
    out.push_back("");
    out.push_back(Tr("credits.made_with"));
    for (std::string_view work : ThirdPartyWorks())
        out.push_back("\u2022 " + std::string(work));
    out.push_back("");
    AddReflowed(PackText("LICENSE.txt"), out);
    out.push_back("");
    out.push_back(Tr("credits.notices"));
    out.push_back("");
    AddReflowed(PackText("THIRD_PARTY_NOTICES.txt"), out);
    // Gaps at the end would let the page scroll past its last words, as when the notices come back
    // empty.
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

std::shared_ptr<CreditsLayer> CreditsLayer::create() {
    auto layer = std::make_shared<CreditsLayer>();
    return layer->init() ? layer : nullptr;
}

bool CreditsLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size window = engine::Engine::get().windowSize();
    window_ = window;
    // The card's picture is 640 by 600 pixels.
    const float scale = LegibleScale(window, kCardSize, kBodySize);
    scale_ = scale;
    const engine::Vec2 centre{window.width / 2, window.height / 2};
    auto onCard = [&](engine::Vec2 p) { return centre + p * scale; };

    shade = engine::ImageButton::create("Hint_Shade_1_1-ipad.png", "Hint_Shade_1_1-ipad.png",
                                        [this](engine::ImageButton&) { Close(); });
    shade->setPosition(centre);
    shade->setScale(WindowMapping::For(window).Cover(shade->contentSize()));
    shade->setFocus(engine::Node::Focus::Barrier); // keyboard play stays on the card
    shadeMenu = engine::ButtonMenu::create({shade});
    shadeMenu->setPosition({0, 0});
    addChild(shadeMenu, 0);

    // A button that does nothing when tapped, so that a touch on the card does not reach the
    // shade; dragged, it scrolls the page.
    card = engine::ImageButton::create("Credits_Card_1_1-ipad.png", "Credits_Card_1_1-ipad.png",
                                       [](engine::ImageButton&) {});
    card->setPosition(centre);
    card->setScale(scale);
    card->setDragHandler([this](engine::ImageButton&, engine::Vec2 moved) { Scroll(moved.y / lineHeight_); });
    card->setFocus(engine::Node::Focus::Skip);
    cardMenu = engine::ButtonMenu::create({card});
    cardMenu->setPosition({0, 0});
    addChild(cardMenu, 1);

    title = engine::Text::create(kBoldFont, kTitleSize * scale, "");
    title->setColor(kTitleInk);
    addChild(title, 2);
    body = engine::Text::create(kFont, kBodySize * scale, "");
    body->setColor(kInk);
    body->setAlignment(engine::TextAlign::Centre);
    addChild(body, 2);
    // Needs title and body, both created empty above; it gives them their words and places and
    // sets the line height the drag handler divides by.
    Words();

    closeButton = engine::ImageButton::create("BT_Hint_Close_1_1-ipad.png", "BT_Hint_Close_1_1-ipad.png",
                                              [this](engine::ImageButton&) { Close(); });
    closeButton->setPosition(onCard(kCloseAt));
    closeButton->setScale(scale);
    upButton = engine::ImageButton::create("BT_Scroll_Up_1_1-ipad.png", "BT_Scroll_Up_1_1-ipad.png",
                                           [this](engine::ImageButton&) { ScrollPage(-1); });
    downButton = engine::ImageButton::create("BT_Scroll_Down_1_1-ipad.png", "BT_Scroll_Down_1_1-ipad.png",
                                             [this](engine::ImageButton&) { ScrollPage(1); });
    upButton->setPosition(onCard(kUpAt));
    downButton->setPosition(onCard(kDownAt));
    upButton->setScale(scale);
    downButton->setScale(scale);
    closeMenu = engine::ButtonMenu::create({closeButton, upButton, downButton});
    closeMenu->setPosition({0, 0});
    addChild(closeMenu, 3);
    return true;
}

void CreditsLayer::Refit(engine::Size window) {
    ShowInWindowSpace(*this);
    const WindowMapping to = WindowMapping::For(window);
    // The old centre has to be taken before window_ is overwritten, because the parts are moved
    // from it to the new one.
    const engine::Vec2 was{window_.width / 2, window_.height / 2}, now{window.width / 2, window.height / 2};
    window_ = window;
    shade->setPosition(now);
    shade->setScale(to.Cover(shade->contentSize()));
    // The parts already carry the old scale, so they get only the change: from 1 to 1.5 the ratio
    // is 1.5, from 1.5 back to 1 it is two thirds.
    const float scale = LegibleScale(window, kCardSize, kBodySize), ratio = scale / scale_;
    scale_ = scale;
    for (engine::Node* part :
         {static_cast<engine::Node*>(card.get()), static_cast<engine::Node*>(closeButton.get()),
          static_cast<engine::Node*>(upButton.get()), static_cast<engine::Node*>(downButton.get())})
        game::Refit(*part, was, now, ratio);
    // The words are set again at the new size, from the same first line.
    Words();
}

void CreditsLayer::Words() {
    const engine::Vec2 centre{window_.width / 2, window_.height / 2};
    FitText(*title, Tr("credits.title"), kTitleSize * scale_, {kBodyBox.width * scale_, 44 * scale_});
    title->setPosition(centre + kTitleAt * scale_);
    // Every line wrapped to the page once, by a text of the page's font and width.
    bodyBox_ = {kBodyBox.width * scale_, kBodyBox.height * scale_};
    body->setPixelHeight(kBodySize * scale_);
    body->setWrapWidth(bodyBox_.width);
    lines_.clear();
    for (const std::string& paragraph : CreditsParagraphs()) {
        if (paragraph.empty()) {
            lines_.push_back("");
            continue;
        }
        // Set only to read back the wrapped lines; ShowPage replaces this string at the end.
        body->setString(paragraph);
        lines_.insert(lines_.end(), body->lines().begin(), body->lines().end());
    }
    // One letter measures the height of a line. The floor of 1 keeps the divisions by it, here and
    // in the drag handler, away from zero.
    body->setString("M");
    lineHeight_ = std::max(1.0f, body->contentSize().height);
    shown_ = std::max<std::size_t>(1, static_cast<std::size_t>(bodyBox_.height / lineHeight_));
    body->setWrapWidth(0); // the page's lines are wrapped already
    body->setPosition(centre + kBodyAt * scale_);
    // The sizes are unsigned, so they are compared before subtracting; a text shorter than the
    // page gives 0 and cannot scroll.
    const float last = static_cast<float>(lines_.size() > shown_ ? lines_.size() - shown_ : 0);
    // A new wrapping may give fewer lines. With 100 lines and 14 shown the last offset is 86, so
    // an offset of 90 is pulled back to it.
    offset_ = std::min(offset_, last);
    first_ = static_cast<std::size_t>(std::lround(offset_));
    ShowPage();
}

void CreditsLayer::Scroll(float lines) {
    const float last = static_cast<float>(lines_.size() > shown_ ? lines_.size() - shown_ : 0);
    offset_ = std::clamp(offset_ + lines, 0.0f, last);
    const auto first = static_cast<std::size_t>(std::lround(offset_));
    if (first == first_) return;
    first_ = first;
    ShowPage();
}

void CreditsLayer::ShowPage() {
    std::string page;
    // Stops at the end of the list when fewer lines are left than a page holds.
    for (std::size_t i = first_; i < std::min(lines_.size(), first_ + shown_); ++i)
        page += (i == first_ ? "" : "\n") + lines_[i];
    body->setString(page);
}

void CreditsLayer::Close() {
    PlayEffect(kSoundButton);
    // Called from one of its own buttons: the layer outlives the call.
    auto self = shared_from_this();
    removeFromParent(true);
}

} // namespace game
