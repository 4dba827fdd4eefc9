// A screen laid out again in place when the window changes shape: the same screen, with all it
// holds, shows every picture where a screen built for the new window shows it; until nothing moves
// on it, the engine keeps it fitted into the window.
#include "closeup_fixture.h"
#include "window_shapes.h"

#include "app/layout.h"
#include "app/progress.h"
#include "app/scene_manager.h"
#include "closeup/moon_board.h"
#include "hints/hint_layer.h"
#include "menu/main_menu.h"
#include "menu/options_layer.h"
#include "rooms/item_closer.h"

#include <engine/engine.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using engine::Size;
using engine::Vec2;

namespace {

// One picture as the window shows it.
struct Shown {
    std::string file;
    Vec2 at;
    float scale;
};

void Collect(const engine::Node& node, std::vector<Shown>& out) {
    if (!node.isVisible()) return;
    // The title's star bursts come and go with the clock, not with the layout.
    if (node.zOrder() == game::MainMenu::kStarZOrder) return;
    if (auto* sprite = engine::kindCast<const engine::Sprite>(&node); sprite && node.opacity() > 0) {
        const engine::AffineTransform t = node.toWorldTransform();
        const Vec2 centre = t.apply({node.contentSize().width / 2, node.contentSize().height / 2});
        out.push_back({sprite->pictureFile(), centre, std::hypot(t.a, t.b)});
    }
    for (const auto& child : node.children())
        Collect(*child, out);
}

// Every picture, button and word an overlay in the window's space shows (the options, the item
// looked at closer), as the window shows them; a word with its drawn height.
void CollectOverlay(const engine::Node& node, std::vector<Shown>& out) {
    if (!node.isVisible()) return;
    const engine::AffineTransform t = node.toWorldTransform();
    const Vec2 centre = t.apply({node.contentSize().width / 2, node.contentSize().height / 2});
    const float scale = std::hypot(t.a, t.b);
    if (auto* text = engine::kindCast<const engine::Text>(&node))
        out.push_back({text->string(), centre, scale * text->pixelHeight()});
    else if (auto* sprite = engine::kindCast<const engine::Sprite>(&node))
        out.push_back({sprite->pictureFile(), centre, scale});
    else if (auto* button = engine::kindCast<const engine::ImageButton>(&node))
        out.push_back({button->normalTexture() ? button->normalTexture()->file : "", centre, scale});
    for (const auto& child : node.children())
        CollectOverlay(*child, out);
}

class RelayoutTest : public closeuptest::CloseUpTest {
protected:
    std::vector<Shown> Now() {
        std::vector<Shown> out;
        Collect(*engine().runningScene(), out);
        return out;
    }
    // Turns the window and lets the screen come to rest in it.
    void Turn(Size window) {
        platform->window().setSize(window);
        for (int frame = 0; frame < 600 && engine().sceneSize() != window; ++frame)
            frames(1);
        ASSERT_EQ(engine().sceneSize(), window) << "not laid out again";
        frames(1);
    }
    static void ExpectSame(const std::vector<Shown>& relaid, const std::vector<Shown>& fresh) {
        ASSERT_EQ(relaid.size(), fresh.size());
        for (std::size_t i = 0; i < relaid.size(); ++i) {
            SCOPED_TRACE(fresh[i].file);
            EXPECT_EQ(relaid[i].file, fresh[i].file);
            EXPECT_NEAR(relaid[i].at.x, fresh[i].at.x, 0.05f);
            EXPECT_NEAR(relaid[i].at.y, fresh[i].at.y, 0.05f);
            // The pulsing buttons breathe with the clock.
            if (fresh[i].file != "BT_Home_1_1-ipad.png" && fresh[i].file != "BT_Play_1_1-ipad.png") {
                EXPECT_NEAR(relaid[i].scale, fresh[i].scale, 1e-4f * fresh[i].scale);
            }
        }
    }
};

// Turned from one shape to another (upright tablet to wide phone, landscape to a tall tablet, and
// to a square): the title, every room and every close-up.
const std::pair<Size, Size> kTurns[] = {
    {{768, 1024}, {2436, 1125}},
    {{1136, 640}, {800, 1280}},
    {{1024, 768}, {1024, 1024}},
};

TEST_F(RelayoutTest, EveryScreenTurnedShowsWhatAScreenBuiltForTheNewWindowShows) {
    using S = game::SceneManager;
    const std::vector<std::pair<std::string, std::function<void()>>> screens = {
        {"title", [] { S::OnMainMenu(); }},
        {"left room", [] { S::OnLeftRoom(); }},
        {"middle room", [] { S::OnMain_Room(); }},
        {"right room", [] { S::OnRight_Room(); }},
    };
    for (const auto& [from, to] : kTurns) {
        SCOPED_TRACE(gametest::ShapeName(from) + " to " + gametest::ShapeName(to));
        for (const auto& [name, go] : screens) {
            SCOPED_TRACE(name);
            Start(from, true);
            go();
            seconds(2.8);
            const engine::Node* before = engine().runningScene()->children().front().get();
            Turn(to);
            EXPECT_EQ(engine().runningScene()->children().front().get(), before) << "the same screen";
            const std::vector<Shown> relaid = Now();
            Start(to, true);
            go();
            seconds(2.8);
            ExpectSame(relaid, Now());
        }
        for (const game::CloseUpDefinition& c : game::CloseUps()) {
            SCOPED_TRACE("close-up " + std::to_string(c.number));
            Start(from, true);
            const game::RingAlert* before = &Open(c.number);
            seconds(2.5);
            Turn(to);
            EXPECT_EQ(closeup(), before) << "the same close-up";
            const std::vector<Shown> relaid = Now();
            Start(to, true);
            Open(c.number);
            seconds(2.5);
            ExpectSame(relaid, Now());
        }
    }
}

// The gear, the options panel open over a screen, the credits and the new-game question it opens,
// and an item looked at closer: turned, each stands where one opened in the new window stands.
TEST_F(RelayoutTest, TheOptionsAndWhatTheyOpenFollowTheTurnedWindow) {
    using S = game::SceneManager;
    struct Case {
        std::string name;
        std::function<void()> go;
        std::function<void(game::OptionsLayer&)> open;
    };
    const std::vector<Case> cases = {
        {"title, gear only", [] { S::OnMainMenu(); }, [](game::OptionsLayer&) {}},
        {"title, panel", [] { S::OnMainMenu(); }, [](game::OptionsLayer& o) { o.Open(); }},
        {"room, panel", [] { S::OnLeftRoom(); }, [](game::OptionsLayer& o) { o.Open(); }},
        {"room, credits", [] { S::OnLeftRoom(); },
         [](game::OptionsLayer& o) {
             o.Open();
             o.OpenCredits();
             o.credits.lock()->Scroll(3);
         }},
        {"room, new-game question", [] { S::OnLeftRoom(); },
         [](game::OptionsLayer& o) {
             o.Open();
             o.AskNewGame();
         }},
        {"room, item closer", [] { S::OnLeftRoom(); },
         [this](game::OptionsLayer&) { room().itemCloser->Show(game::Item::SkyBall); }},
    };
    auto shown = [] {
        std::vector<Shown> out;
        const engine::Node& screen = *engine::Engine::get().runningScene()->children().front();
        for (const auto& child : screen.children())
            if (engine::kindCast<game::OptionsLayer>(child.get()) || engine::kindCast<game::ItemCloser>(child.get()))
                CollectOverlay(*child, out);
        return out;
    };
    for (const auto& [from, to] : kTurns) {
        SCOPED_TRACE(gametest::ShapeName(from) + " to " + gametest::ShapeName(to));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            Start(from, true);
            c.go();
            seconds(2.8);
            c.open(*game::OptionsLayer::OfRunningScreen());
            frames(2);
            Turn(to);
            const std::vector<Shown> relaid = shown();
            Start(to, true);
            c.go();
            seconds(2.8);
            c.open(*game::OptionsLayer::OfRunningScreen());
            frames(2);
            const std::vector<Shown> fresh = shown();
            ASSERT_FALSE(fresh.empty());
            ASSERT_EQ(relaid.size(), fresh.size());
            for (std::size_t i = 0; i < relaid.size(); ++i) {
                SCOPED_TRACE(fresh[i].file);
                EXPECT_EQ(relaid[i].file, fresh[i].file);
                EXPECT_NEAR(relaid[i].at.x, fresh[i].at.x, 0.05f);
                EXPECT_NEAR(relaid[i].at.y, fresh[i].at.y, 0.05f);
                EXPECT_NEAR(relaid[i].scale, fresh[i].scale, 1e-4f * fresh[i].scale);
            }
        }
    }
}

TEST_F(RelayoutTest, TheBarSlidAwayAndTheMoonsMovedStayAsTheyAre) {
    Start({768, 1024}, true);
    game::RingAlert& a = Open(11);
    seconds(1);
    // A move on the moon board, then the bar slid away.
    const auto& moons = puzzleOf<game::MoonBoard>(a).moonSprites();
    std::vector<Vec2> design;
    tapOn(*moons.front());
    seconds(1.5);
    tapOn(*a.barHandle);
    seconds(1.5);
    ASSERT_EQ(a.barHidden, 1);
    const game::WindowMapping was = game::WindowMapping::For({768, 1024});
    for (const auto& moon : moons) {
        const Vec2 w = a.convertToWorldSpace(moon->position());
        design.push_back({(w.x - was.Design({0, 0}).x) / was.scale, (w.y - was.Design({0, 0}).y) / was.scale});
    }
    Turn({2436, 1125});
    EXPECT_EQ(closeup(), &a);
    EXPECT_EQ(game::AlertIndex, 11);
    EXPECT_EQ(a.barHidden, 1);
    const game::WindowMapping now = game::WindowMapping::For({2436, 1125});
    for (std::size_t i = 0; i < moons.size(); ++i) {
        const Vec2 w = a.convertToWorldSpace(moons[i]->position()), want = now.Design(design[i]);
        EXPECT_NEAR(w.x, want.x, 0.05f);
        EXPECT_NEAR(w.y, want.y, 0.05f);
    }
    // The pull tab waits at the new window's bottom edge; the bar comes back to it with a tap.
    const Vec2 tab = a.convertToWorldSpace(a.barPullTab->position());
    EXPECT_NEAR(tab.x, now.Bar({512, 5}).x, 0.05f);
    EXPECT_NEAR(tab.y, now.Bar({512, 5}).y, 0.05f);
    tapAt(tab);
    seconds(1);
    EXPECT_EQ(a.barHidden, 0);
    const Vec2 frame = a.convertToWorldSpace(a.slotFrames[0]->position());
    EXPECT_NEAR(frame.x, now.Bar({game::BarLayer::kSlotX[0], game::kBarY}).x, 0.05f);
    EXPECT_NEAR(frame.y, now.Bar({game::BarLayer::kSlotX[0], game::kBarY}).y, 0.05f);
}

TEST_F(RelayoutTest, WhileSomethingMovesTheScreenStaysFittedAndIsLaidOutOnceAtRest) {
    Start({1024, 768}, true);
    frames(2);
    tapAt(room().barHandle->position()); // the bar slides away for 0.8 s
    platform->window().setSize({768, 1024});
    frames(2);
    EXPECT_EQ(engine().sceneSize(), (Size{1024, 768})) << "fitted while the bar slides";
    EXPECT_NE(engine().sceneToWindow().a, 1.0f);
    seconds(1);
    EXPECT_EQ(engine().sceneSize(), (Size{768, 1024}));
    EXPECT_EQ(engine().sceneToWindow().a, 1.0f);
    EXPECT_EQ(room().barHidden, 1);
}

} // namespace
