/*
 * Lays translated words over plain pictures, using a table keyed by the picture's file name.
 * AddPictureWords hangs one PictureWords node on a picture; its watch asks Due() whether anything
 * has changed and runs Sync() only then. Sync() refreshes the texts it has, or rebuilds them from
 * the matching rows when the file, language or size is another. The node remembers what its words
 * were made for, and Due() and Sync() compare against that. texts_ and rows_ run in step: a text
 * and its row share an index.
 */
#include "app/picture_words.h"

#include "app/play_record.h"
#include "app/strings.h"

#include <engine/button.h>
#include <engine/sprite.h>

#include <cmath>

namespace game {
namespace {

constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";
constexpr engine::Color kCream{255, 246, 230}, kGold{246, 214, 120}, kBrass{214, 168, 72}, kInk{58, 38, 51};
constexpr engine::Color kShadowInk{40, 24, 34};
constexpr int kShadowOpacity = 170;

// The buttons' words sit in the middle of the pill, between its rounded ends.
constexpr PictureWordsRow Pill(const char* picture, const char* key, float width, float height, float size) {
    // For the 220 by 96 play button the words centre at (110, 46.5), a little above the middle, in
    // a box 152.8 wide and 53.76 high.
    return {.picture = picture,
            .key = key,
            .at = {width / 2, (height - 5) / 2 + 1},
            .box = {width - height * 0.7f, height * 0.56f},
            .size = size,
            .ink = kCream};
}

// Where the pack's generator left room for them on each picture.
const PictureWordsRow kRows[] = {
    Pill("BT_Play_1_1-ipad.png", "menu.play", 220, 96, 36),
    Pill("BT_New_Game_1_1-ipad.png", "menu.new_game", 240, 64, 24),
    Pill("BT_Yes_1_1-ipad.png", "menu.yes", 160, 64, 26),
    Pill("BT_No_1_1-ipad.png", "menu.no", 160, 64, 26),
    Pill("BT_Play_Agin_1_1-ipad.png", "finale.play_again", 240, 80, 30),
    Pill("BT_More_Games_2_2-ipad.png", "finale.more_games", 240, 70, 27),
    {.picture = "Alert_New_Game_1_1-ipad.png",
     .key = "menu.confirm_title",
     .at = {240, 76},
     .box = {430, 50},
     .size = 38,
     .ink = kGold},
    {.picture = "Alert_New_Game_1_1-ipad.png",
     .key = "menu.confirm_note",
     .at = {240, 136},
     .box = {430, 32},
     .size = 22,
     .ink = kCream},
    {.picture = "Alert_1_2-ipad.png",
     .key = "finale.escaped",
     .at = {240, 62},
     .box = {430, 52},
     .size = 42,
     .ink = kGold},
    {.picture = "Alert_1_2-ipad.png",
     .key = "finale.time",
     .at = {240, 157},
     .box = {420, 24},
     .size = 20,
     .ink = kCream,
     .live =
         [] {
             // Without a capture the lambda converts to the plain function pointer that `live` is.
             // The time is rounded to whole seconds, so the text does not differ in every frame.
             return Tr("finale.time", {{"time", PlayTimeText(PlayedSeconds())}});
         }},
    {.picture = "Alert_1_2-ipad.png",
     .key = "finale.hints",
     .at = {240, 183},
     .box = {420, 24},
     .size = 20,
     .ink = kCream,
     .live =
         [] {
             return Tr("finale.hints", {{"count", std::to_string(Record().hints)}});
         }},
    {.picture = "Exit_Door_1_2-ipad.png",
     .key = "caption.exit",
     .at = {244, 130},
     .box = {380, 50},
     .size = 40,
     .ink = kBrass},
    {.picture = "Big_Board_Box_1_2-ipad.png",
     .key = "caption.screws",
     .at = {240, 366},
     .box = {400, 30},
     .size = 22,
     .ink = kCream},
    {.picture = "Meter_1_3.png",
     .key = "caption.meter",
     .at = {195, 222},
     .box = {300, 26},
     .size = 20,
     .ink = kInk,
     .shadow = false},
    {.picture = "Picture_Poster_1_1-ipad.png",
     .key = "caption.poster",
     .at = {300, 52},
     .box = {520, 46},
     .size = 34,
     .ink = kInk,
     .shadow = false},
    {.picture = "Clue_3_3_7-ipad.png",
     .key = "caption.shape_lock",
     .at = {260, 392},
     .box = {460, 30},
     .size = 22,
     .ink = kCream},
    {.picture = "Clue_3_3_5-ipad.png",
     .key = "caption.unlocked",
     .at = {260, 392},
     .box = {460, 30},
     .size = 22,
     .ink = kCream},
    {.picture = "Ani_ShowCase_1_2-ipad.png",
     .key = "caption.colour_lock",
     .at = {211, 297},
     .box = {320, 30},
     .size = 22,
     .ink = kCream},
    {.picture = "Ani_ShowCase_1_4-ipad.png",
     .key = "caption.unlocked",
     .at = {211, 297},
     .box = {320, 30},
     .size = 22,
     .ink = kCream},
    {.picture = "Blue_Objects_1_4-ipad.png",
     .key = "caption.moon_done",
     .at = {85, 118},
     .box = {150, 22},
     .size = 16,
     .ink = kCream},
    {.picture = "Blue_Objects_1_6-ipad.png",
     .key = "caption.moon_board",
     .at = {400, 28},
     .box = {760, 32},
     .size = 22,
     .ink = kCream},
    {.picture = "Clue_3_2_6-ipad copy.png",
     .key = "caption.lid",
     .at = {160, 428},
     .box = {290, 28},
     .size = 20,
     .ink = kCream},
    {.picture = "Digit_1_2-ipad.png",
     .key = "caption.remember",
     .at = {300, 262},
     .box = {500, 36},
     .size = 26,
     .ink = kCream},
};

// The scale from the node's pixels to the window's.
float WindowScale(const engine::Node& node) {
    // Multiplies the vertical scales of the node and all its ancestors: 0.5 inside a parent at 2
    // gives 1. The absolute value keeps a flipped node's scale positive, and horizontal scale is
    // ignored.
    float scale = 1;
    for (const engine::Node* n = &node; n; n = n->parent())
        scale *= std::abs(n->scaleY());
    return scale;
}

} // namespace

std::span<const PictureWordsRow> PictureWordsTable() { return kRows; }

bool HasWords(const std::string& picture) {
    for (const PictureWordsRow& row : kRows)
        if (picture == row.picture) return true;
    return false;
}

std::string PictureOf(const engine::Node& node) {
    if (node.isKind(engine::kindOf<engine::Sprite>())) return static_cast<const engine::Sprite&>(node).pictureFile();
    if (node.isKind(engine::kindOf<engine::ImageButton>())) {
        const auto& texture = static_cast<const engine::ImageButton&>(node).normalTexture();
        return texture ? texture->file : std::string();
    }
    return {};
}

// The picture a node shows now, as the texture it draws (cheaper to compare than its name).
static const engine::Texture* TextureOf(const engine::Node& node) {
    // The pointer serves only for comparison with texture_; it owns nothing and is not followed.
    if (node.isKind(engine::kindOf<engine::Sprite>())) return static_cast<const engine::Sprite&>(node).texture().get();
    if (node.isKind(engine::kindOf<engine::ImageButton>()))
        return static_cast<const engine::ImageButton&>(node).normalTexture().get();
    return nullptr;
}

std::shared_ptr<PictureWords> PictureWords::create() {
    auto words = std::make_shared<PictureWords>();
    PictureWords* self = words.get();
    // Looked at in every frame, made again only in those where something they follow changed.
    words->watch(
        "Words", [self] { return self->Due(); }, [self](float) { self->Sync(); });
    return words;
}

bool PictureWords::Due() const {
    const engine::Node* picture = parent();
    // Off a picture there is nothing to follow, so the watch stays idle.
    if (!picture) return false;
    if (TextureOf(*picture) != texture_ || language_ != CurrentLanguageIndex() || picture->opacity() != opacity_)
        return true;
    // Words made at scale 1 are kept while the picture stays strictly between 0.8 and 1.25, and
    // are due again outside that. The plain equality covers a picture still at scale 0, and the
    // test of scale_ above 0 keeps the division from running on zero.
    const float scale = WindowScale(*picture);
    if (!(scale == scale_ || (scale_ > 0 && scale / scale_ > 0.8f && scale / scale_ < 1.25f))) return true;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i]->live && rows_[i]->live() != texts_[i]->string()) return true;
        // Laid out before its font was in (a page streaming the pack): fitted again once it is.
        if (texts_[i]->contentSize().width == 0 && !texts_[i]->string().empty()) return true;
    }
    return false;
}

void PictureWords::Sync() {
    const engine::Node* picture = parent();
    if (!picture) return;
    const std::string file = PictureOf(*picture);
    // A picture that grows in from nothing (the finale's buttons) gets its words drawn afresh
    // for its size; a pulse of a tenth does not.
    const float scale = WindowScale(*picture);
    // This must stay the same band as in Due(): were it wider, a size that Due() reports would
    // never be rebuilt here, and the watch would fire in every frame.
    const bool sameSize = scale == scale_ || (scale_ > 0 && scale / scale_ > 0.8f && scale / scale_ < 1.25f);
    if (file == picture_ && language_ == CurrentLanguageIndex() && sameSize) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            engine::Text& text = *texts_[i];
            // Emptying the string gets past the early return in SetWords, which would otherwise
            // see unchanged words and skip the fitting.
            if (text.contentSize().width == 0) text.setString(""); // its font has come: fit it now
            SetWords(text, *rows_[i], rows_[i]->live ? rows_[i]->live() : Tr(rows_[i]->key));
        }
        FollowOpacity(picture->opacity());
        return;
    }
    // These are stored before the return for zero size below, so that later frames at that size
    // take the short path above instead of rebuilding.
    picture_ = file;
    texture_ = TextureOf(*picture);
    language_ = CurrentLanguageIndex();
    for (const auto& text : texts_)
        text->removeFromParent(true);
    texts_.clear();
    rows_.clear();
    // The node covers the picture exactly, with its origin at the picture's lower-left corner, so
    // the texts can be placed in the picture's own coordinates.
    const engine::Size size = picture->contentSize();
    setContentSize(size);
    setAnchorPoint({0, 0});
    setPosition({0, 0});
    // Drawn at the window's pixels, however the picture is scaled, so that they stay sharp.
    scale_ = scale;
    // Nothing to draw at no size (the finale's panel before it grows).
    if (scale <= 0) return;
    for (const PictureWordsRow& row : kRows) {
        if (file != row.picture) continue;
        // The font is made at its size in the window and the node is scaled back by the inverse. A
        // row of size 36 on a picture at scale 0.5 gets an 18-pixel font at scale 2, which is 36
        // in the picture's units and 18 in the window.
        auto text = engine::Text::create(kBoldFont, row.size * scale, "");
        text->setScale(1 / scale);
        text->setColor(row.ink);
        // Rows measure y down from the top while nodes measure it up from the bottom: 46.5 down a
        // 96-high picture is 49.5 up.
        text->setPosition({row.at.x, size.height - row.at.y});
        // As a child the shadow moves and scales with its text, and the negative order draws it
        // behind. SetWords gives it its words, height and place, and expects it to be the text's
        // first child.
        if (row.shadow) {
            auto shadow = engine::Text::create(kBoldFont, row.size * scale, "");
            shadow->setColor(kShadowInk);
            shadow->setOpacity(kShadowOpacity);
            text->addChild(shadow, -1);
        }
        SetWords(*text, row, row.live ? row.live() : Tr(row.key));
        addChild(text);
        texts_.push_back(text);
        // Keeping the row's address is fine because kRows lasts as long as the program.
        rows_.push_back(&row);
    }
    FollowOpacity(picture->opacity());
}

void PictureWords::SetWords(engine::Text& text, const PictureWordsRow& row, const std::string& words) {
    // Spares the fitting when nothing changed. An empty text always goes on, which the refit in
    // Sync() relies on.
    if (words == text.string() && !text.string().empty()) return;
    FitText(text, words, row.size * scale_, row.box, 0);
    if (text.children().empty()) return;
    engine::Text& shadow = static_cast<engine::Text&>(*text.children().front());
    shadow.setString(words);
    // Takes the height the text has after fitting, not the row's, so that both match.
    shadow.setPixelHeight(text.pixelHeight());
    // The shadow falls right and down by 7% of the height, but at least one pixel: 2.52 for a
    // height of 36, and 1 for a height of 10.
    const float by = std::max(1.0f, text.pixelHeight() * 0.07f);
    const engine::Size content = text.contentSize();
    shadow.setPosition({content.width / 2 + by, content.height / 2 - by});
}

// Opacity is each node's own: the words fade with their picture because they are told to.
void PictureWords::FollowOpacity(int opacity) {
    opacity_ = opacity;
    for (const auto& text : texts_) {
        text->setOpacity(opacity);
        // The shadow keeps its share of the fade: at 255 it gets 170, at 128 it gets 85.
        // Multiplying before the integer division keeps the precision.
        for (const auto& shadow : text->children())
            shadow->setOpacity(opacity * kShadowOpacity / 255);
    }
}

void AddPictureWords(engine::Node& node) {
    if (!HasWords(PictureOf(node))) return;
    // A second call on the same node adds nothing, so words are not doubled.
    for (const auto& child : node.children())
        if (child->isKind(engine::kindOf<PictureWords>())) return;
    auto words = PictureWords::create();
    // The node must have its parent before Sync(), which reads the picture from it and returns at
    // once without one. Calling it here shows the words without waiting for the watch.
    node.addChild(words, 1);
    words->Sync();
}

} // namespace game
