// Close-up 7: cutting the eleven pieces, and the pink ball that grows when the last one goes.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/dial_lock.h"
#include "closeup/ring_cut.h"

using engine::Vec2;

namespace {

class RingCutTest : public closeuptest::CloseUpTest {};

TEST_F(RingCutTest, ElevenCutsInAnyOrderGrowTheBall) {
    Start();
    game::RingAlert& a = Open(7);
    auto& ring = puzzleOf<game::RingCut>(a);
    for (int i = 10; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        tapOn(*ring.pieces()[k]);
        EXPECT_FALSE(ring.pieces()[k]->isVisible());
        EXPECT_EQ(ring.rings()[k]->pictureFile(), "Circle_Ring_" + std::to_string(i + 1) + "_2-ipad.png");
        if (i > 0) {
            EXPECT_EQ(effects(), std::vector<std::string>{"SelectTool.mp3"});
            EXPECT_TRUE(a.touchListener->isEnabled());
        }
    }
    // The last cut locks touch at once and the finish follows within a hundredth of a second.
    EXPECT_EQ(game::Index_PinkBall, 1);
    EXPECT_EQ(ring.pieceTaken()[0], 2);
    EXPECT_EQ(effects(), (std::vector<std::string>{"SelectTool.mp3", "Taskcompleted.mp3", "fantastic1.mp3"}));
    EXPECT_FALSE(a.touchListener->isEnabled());
    EXPECT_FALSE(a.closeButton->isEnabled());
    EXPECT_FALSE(ring.blueCircle()->isVisible());
    EXPECT_FALSE(ring.rings()[4]->isVisible());
    EXPECT_FALSE(ring.connector()->isVisible());
    EXPECT_TRUE(ring.box()->isVisible()); // the box stays
    seconds(1);
    EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), 1);
    EXPECT_TRUE(a.touchListener->isEnabled());

    tapOn(*a.itemSprite);
    EXPECT_EQ(effects(), std::vector<std::string>{"Drop.mp3"});
    EXPECT_TRUE(a.closeButton->isEnabled());
    seconds(2.1);
    tapOn(*a.itemSprite); // in the bar now: nothing happens a second time
    EXPECT_TRUE(effects().empty());
    EXPECT_FALSE(a.isScheduled("UpdateDesign"));
}

TEST_F(RingCutTest, OnlyTheFirstVisiblePieceUnderTheTapIsCut) {
    Start();
    game::RingAlert& a = Open(7);
    auto& ring = puzzleOf<game::RingCut>(a);
    ring.pieces()[3]->setPosition(ring.pieces()[2]->position()); // two boxes over one point
    const Vec2 p = ring.pieces()[2]->position();
    tapAt(p);
    EXPECT_EQ(ring.pieceTaken()[2], 1);
    EXPECT_EQ(ring.pieceTaken()[3], 0);
    tapAt(p); // the cut piece is hidden, so the one under it goes now
    EXPECT_EQ(ring.pieceTaken()[3], 1);
    effects();
    tapAt(p); // nothing left there
    EXPECT_TRUE(effects().empty());
}

TEST_F(RingCutTest, FromCloseUpSevenOnTheBarHandleTapAlsoReachesThePuzzle) {
    Start();
    game::RingAlert& ring = Open(7);
    auto& ringCut = puzzleOf<game::RingCut>(ring);
    ringCut.pieces()[0]->setPosition(ring.barHandle->position());
    tapOn(*ring.barHandle);
    EXPECT_EQ(ring.barHidden, 1);
    EXPECT_EQ(ringCut.pieceTaken()[0], 1);

    Start();
    game::RingAlert& shapes = Open(5);
    puzzleOf<game::DialLock>(shapes).dials()[1]->setPosition(shapes.barHandle->position());
    tapOn(*shapes.barHandle);
    EXPECT_EQ(shapes.barHidden, 1);
    EXPECT_EQ(puzzleOf<game::DialLock>(shapes).counters()[1], 1); // close-ups 1 to 6 stop at the bar
}

} // namespace
