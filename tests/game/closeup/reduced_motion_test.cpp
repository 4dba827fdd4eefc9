// Less motion, as a browser's prefers-reduced-motion asks: the screens set up with it leave out
// their pulses, star bursts and spinning confetti, and the finale lets one batch fall; with it off
// (the default) everything moves as before.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "app/settings.h"
#include "hints/hint_layer.h"
#include "menu/main_menu.h"

#include <engine/engine.h>

namespace {

class ReducedMotionTest : public closeuptest::CloseUpTest {
protected:
    void TearDown() override {
        game::SetSystemReducesMotion(false);
        closeuptest::CloseUpTest::TearDown();
    }
    // Every child of the close-up at z-order `z` (the finale's falling pieces stand at 110).
    static std::size_t atZ(const game::RingAlert& a, int z) {
        std::size_t n = 0;
        for (const auto& c : a.children())
            n += c->zOrder() == z;
        return n;
    }
};

TEST_F(ReducedMotionTest, TheMenuAndTheRoomStandStill) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "less motion" : "as usual");
        game::SetSystemReducesMotion(reduced);
        Launch({1024, 768}, true);
        auto* menu = engine::kindCast<game::MainMenu>(engine().runningScene()->children().front().get());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->playButton->runningActionCount() > 0, !reduced) << "the play button's pulse";
        EXPECT_EQ(menu->isScheduled("ShiningEffect"), !reduced) << "the star bursts";

        Start();
        seconds(0.7);
        EXPECT_EQ(room().backButton->scaleX() != room().nextButton->scaleX(), !reduced) << "the home button's pulse";

        // The hint ring: the card's last level shows it on the step's target.
        game::HintLayer& layer = *room().hintLayer;
        tapAt(layer.hintButton->position());
        tapAt(layer.moreButton->position());
        tapAt(layer.moreButton->position());
        tapAt(layer.closeButton->position());
        ASSERT_TRUE(layer.ring->isVisible());
        const float before = layer.ring->scaleX();
        seconds(0.3);
        EXPECT_EQ(layer.ring->scaleX() != before, !reduced) << "the ring's pulse";
    }
}

TEST_F(ReducedMotionTest, TheFinaleLetsOneBatchFallWithoutSpinning) {
    game::SetSystemReducesMotion(true);
    Start();
    game::Index_YellowKey = 1;
    game::RingAlert& a = Open(22);
    tap(600, 600);
    seconds(4.45);
    ASSERT_EQ(atZ(a, 110), 24u);
    for (const auto& c : a.children())
        if (c->zOrder() == 110) {
            EXPECT_EQ(c->runningActionCount(), 1) << "it falls, and does not spin";
        }
    seconds(20);
    EXPECT_EQ(atZ(a, 110), 0u) << "no batch follows the first";
}

} // namespace
