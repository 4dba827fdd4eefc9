// The words the engine draws can be read: the hint card's words are at least 14 points tall on a
// low window (a phone held sideways), the card stays whole inside the window, and every text
// stands at 4.5:1 contrast or more against the picture behind each of its letters.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "closeup/ball_board.h"
#include "hints/hint_layer.h"
#include "menu/credits_layer.h"

#include <engine/button.h>
#include <engine/engine.h>
#include <engine/text.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(double r, double g, double b) {
    auto linear = [](double c) {
        c /= 255;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Backdrop {
    const engine::Node* node;
    const engine::Texture* texture;
};
Backdrop Behind(const engine::Sprite& s) { return {&s, s.texture().get()}; }
Backdrop Behind(const engine::ImageButton& b) { return {&b, b.normalTexture().get()}; }

// The lowest contrast between the text's colour and the backdrop's pixel under any of its letters'
// pixels (those the glyphs cover at least half); fails where a letter leaves the backdrop's
// opaque pixels, which would put it over whatever lies further down.
double LeastContrast(engine::Text& text, Backdrop behind, const std::string& what) {
    engine::TextureCache& cache = engine::Engine::get().textures();
    const std::shared_ptr<engine::Texture>& glyphs = text.texture();
    EXPECT_TRUE(glyphs) << what << ": nothing to draw";
    if (!glyphs || !behind.texture) return 0;
    const std::vector<std::uint8_t>& coverage = cache.pixels(*glyphs);
    const std::vector<std::uint8_t>& paper = cache.pixels(*behind.texture);
    const engine::Color ink = text.color();
    const double inkLight = Luminance(ink.r, ink.g, ink.b);
    double least = 1e9;
    int outside = 0, letters = 0;
    for (int y = 0; y < glyphs->height; ++y)
        for (int x = 0; x < glyphs->width; ++x) {
            if (coverage[(static_cast<std::size_t>(y) * glyphs->width + x) * 4 + 3] < 128) continue;
            ++letters;
            // Rows run from the top; node space runs up.
            const engine::Vec2 world = text.convertToWorldSpace({x + 0.5f, glyphs->height - y - 0.5f});
            const engine::Vec2 local = behind.node->convertToNodeSpace(world);
            const int px = static_cast<int>(std::floor(local.x));
            const int py = behind.texture->height - 1 - static_cast<int>(std::floor(local.y));
            const bool inside = px >= 0 && py >= 0 && px < behind.texture->width && py < behind.texture->height;
            const std::uint8_t* p =
                inside ? &paper[(static_cast<std::size_t>(py) * behind.texture->width + px) * 4] : nullptr;
            if (!p || p[3] < 255) {
                ++outside;
                continue;
            }
            least = std::min(least, Contrast(inkLight, Luminance(p[0], p[1], p[2])));
        }
    EXPECT_GT(letters, 0) << what << ": \"" << text.string() << "\" has no letters";
    EXPECT_EQ(outside, 0) << what << ": " << outside << " letter pixels leave " << behind.texture->file;
    return least;
}

class ReadableTextTest : public closeuptest::CloseUpTest {};

TEST_F(ReadableTextTest, TheHintCardsWordsAreAtLeast14PointsAndTheCardStaysInTheWindow) {
    std::vector<engine::Size> windows(gametest::kWindowShapes.begin(), gametest::kWindowShapes.end());
    windows.insert(windows.end(), gametest::kDeviceShapes.begin(), gametest::kDeviceShapes.end());
    windows.push_back({844, 390}); // a phone held sideways, the lowest the game is played at
    for (const engine::Size window : windows) {
        SCOPED_TRACE(gametest::ShapeName(window));
        Start(window);
        game::HintLayer& layer = *room().hintLayer;
        tapAt(layer.hintButton->position());
        ASSERT_TRUE(layer.isOpen());
        for (const auto* text : {layer.title.get(), layer.body.get(), layer.moreLabel.get()})
            EXPECT_GE(text->pixelHeight(), 14.0f) << text->string();
        const engine::Rect card = layer.card->boundingBox();
        EXPECT_TRUE(card.minX() >= 0 && card.minY() >= 0 && card.maxX() <= window.width && card.maxY() <= window.height)
            << "the card spans (" << card.minX() << ", " << card.minY() << ") to (" << card.maxX() << ", "
            << card.maxY() << ")";
        // The words still fit the card: the body above the button, the title below the top.
        EXPECT_LT(layer.body->boundingBox().maxY(), layer.title->boundingBox().minY());
        EXPECT_GT(layer.body->boundingBox().minY(), layer.moreButton->boundingBox().maxY());
    }
}

TEST_F(ReadableTextTest, EveryTextStandsAtLeastAt4Point5To1AgainstItsBackdrop) {
    for (const engine::Size window : {engine::Size{1024, 768}, engine::Size{844, 390}}) {
        SCOPED_TRACE(gametest::ShapeName(window));
        Start(window);
        game::HintLayer& layer = *room().hintLayer;
        tapAt(layer.hintButton->position());
        ASSERT_TRUE(layer.isOpen());
        EXPECT_GE(LeastContrast(*layer.title, Behind(*layer.card), "hint title"), 4.5);
        EXPECT_GE(LeastContrast(*layer.body, Behind(*layer.card), "hint words"), 4.5);
        EXPECT_GE(LeastContrast(*layer.moreLabel, Behind(*layer.moreButton), "hint button label"), 4.5);
        layer.moreLabel->setString("Solve it for me");
        EXPECT_GE(LeastContrast(*layer.moreLabel, Behind(*layer.moreButton), "hint button label"), 4.5);
        tapAt(layer.closeButton->position());

        auto credits = game::CreditsLayer::create();
        ASSERT_TRUE(credits);
        EXPECT_GE(LeastContrast(*credits->title, Behind(*credits->card), "credits title"), 4.5);
        EXPECT_GE(LeastContrast(*credits->body, Behind(*credits->card), "credits"), 4.5);

        game::RingAlert& balls = Open(17);
        const auto& board = puzzleOf<game::BallBoard>(balls);
        EXPECT_GE(LeastContrast(*board.noteText(), Behind(*board.note()), "ball board note"), 4.5);
    }
}

} // namespace
