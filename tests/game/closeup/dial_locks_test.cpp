// The dial and digit locks of close-ups 5, 9, 13, 19 and 21.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/dial_lock.h"
#include "closeup/digit_lock.h"

using engine::Vec2;
using game::Item;

namespace {

// A row is a solved example: in a freshly opened close-up, tapping dial d taps[d] times reaches
// the answer. The two lists must therefore be equally long, since setToAnswer indexes taps by the
// dial's position.
struct Lock {
    int closeup;
    std::vector<Vec2> dials; // design points; every mapping is the identity at 1024 by 768
    std::vector<int> taps;   // taps on each dial from the opening state to the answer
    // This progress flag must be 1 before the answer counts; item is the one that then goes from 0
    // to 1.
    int* clue;
    int* item;
    const char* praise;
    // True where the close button still works right after the lock opens. In the other rows it is
    // off until the prize has been tapped.
    bool closeStaysEnabled;
};

// The order matters because tests pick rows by index: 0 and 1 are read as DialLock, 2 to 4 as
// DigitLock. Inserting a row in the middle would hand a puzzle to the wrong cast.
const Lock kLocks[] = {
    {5,
     {{412, 440}, {512, 440}, {612, 440}},
     {0, 4, 2},
     &game::Index_3shape,
     &game::Index_whiteRedBall,
     "superb1.mp3",
     false},
    {9,
     {{466, 400}, {526, 405}, {586, 410}},
     {1, 2, 3},
     &game::Index_3Color,
     &game::Index_NavrangSqr,
     "excellent1.mp3",
     false},
    {13,
     {{332, 370}, {432, 377}, {532, 384}, {632, 395}},
     {6, 8, 5, 3},
     &game::Index_6853,
     &game::Index_NiloBall,
     "fantastic1.mp3",
     true},
    {19,
     {{455, 300}, {515, 362}, {580, 424}, {645, 480}},
     {6, 8, 7, 4},
     &game::Index_6874,
     &game::Index_BlueKey,
     "superb1.mp3",
     false},
    {21, {{455, 480}, {575, 480}}, {6, 5}, &game::Index_65, &game::Index_YellowKey, "excellent1.mp3", false},
};

class DialLockTest : public closeuptest::CloseUpTest {
protected:
    // Works only from the opening state, as the taps add to what the counters already hold. In
    // close-up 5 the middle counter starts on 1, so its four taps bring it to 5.
    void setToAnswer(const Lock& lock) {
        for (std::size_t d = 0; d < lock.dials.size(); ++d)
            for (int t = 0; t < lock.taps[d]; ++t)
                tapAt(lock.dials[d]);
        // The lock compares its counters in a scheduled update, so a frame has to pass before a
        // caller reads the result.
        frames(1);
    }
};

// The same answer is entered twice in one game, first with the clue flag at 0 and then at 1, so
// the flag is the only thing that can make the difference.
TEST_F(DialLockTest, TheAnswerOpensTheLockOnlyOnceItsClueHasBeenSeen) {
    for (const Lock& lock : kLocks) {
        SCOPED_TRACE(lock.closeup);
        Start();
        Open(lock.closeup);
        setToAnswer(lock);
        EXPECT_EQ(*lock.item, 0);
        tap(900, 146); // leave; the counters go with the close-up

        *lock.clue = 1;
        game::RingAlert& a = Open(lock.closeup);
        // Two frames with the clue seen but no dial touched show that the flag alone does not open
        // the lock.
        frames(2);
        EXPECT_EQ(*lock.item, 0);
        setToAnswer(lock);
        EXPECT_EQ(*lock.item, 1);
        auto heard = effects();
        // Sounds of the taps may come first, so only the last two are compared. The size is
        // asserted because size() - 2 is unsigned and would wrap to a huge index on a shorter
        // list.
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(heard[heard.size() - 2], "Taskcompleted.mp3");
        EXPECT_EQ(heard.back(), lock.praise);
        // The check must stop itself once it has succeeded, or it could award the prize again on a
        // later frame.
        EXPECT_FALSE(a.isScheduled("UpdateDesign"));
        EXPECT_EQ(a.closeButton->isEnabled(), lock.closeStaysEnabled);

        // The prize shows (at once, or grown within two seconds) and its collecting frees the way out.
        seconds(2.1);
        EXPECT_TRUE(a.itemSprite->isVisible());
        EXPECT_FLOAT_EQ(a.itemSprite->scaleX(), lock.closeup == 5 ? 0.7f : lock.closeup == 9 ? 0.85f : 1.0f);
        EXPECT_TRUE(a.touchListener->isEnabled());
        tapOn(*a.itemSprite);
        EXPECT_TRUE(a.closeButton->isEnabled());
    }
}

TEST_F(DialLockTest, WhatEachLockShowsWhenItOpens) {
    Start();
    game::Index_3shape = 1;
    const auto& shapes = puzzleOf<game::DialLock>(Open(5));
    setToAnswer(kLocks[0]);
    EXPECT_EQ(shapes.window()->pictureFile(), "Clue_3_3_5-ipad.png");
    for (const auto& dial : shapes.dials())
        EXPECT_FALSE(dial->isVisible());
    tapAt(kLocks[0].dials[1]); // the dials are gone
    // Still 5, which is the starting 1 plus four taps: a tap where a hidden dial stood must not
    // advance its counter.
    EXPECT_EQ(shapes.counters()[1], 5);

    Start();
    game::Index_3Color = 1;
    const auto& colours = puzzleOf<game::DialLock>(Open(9));
    setToAnswer(kLocks[1]);
    EXPECT_TRUE(colours.window()->isVisible());

    Start();
    game::Index_6853 = 1;
    game::RingAlert& slide = Open(13);
    setToAnswer(kLocks[2]);
    // Touches stay off while the cover moves, so the prize cannot be tapped before it has grown.
    // The cover takes the first second and the ball the next.
    EXPECT_FALSE(slide.touchListener->isEnabled());
    seconds(1);
    EXPECT_FLOAT_EQ(puzzleOf<game::DigitLock>(slide).cover()->scaleX(), 1);
    EXPECT_LT(slide.itemSprite->scaleX(), 0.1f); // the ball only starts growing now
    seconds(1);
    EXPECT_FLOAT_EQ(slide.itemSprite->scaleX(), 1);

    Start();
    game::Index_6874 = 1;
    game::RingAlert& fade = Open(19);
    setToAnswer(kLocks[3]);
    // Samples both sides of the change: at 0.7 s the cover is still opaque and touches are off, at
    // 1.7 s the prize is full size and touches are back.
    seconds(0.7);
    EXPECT_EQ(puzzleOf<game::DigitLock>(fade).cover()->opacity(), 255);
    EXPECT_FALSE(fade.touchListener->isEnabled());
    seconds(1);
    EXPECT_FLOAT_EQ(fade.itemSprite->scaleX(), 1);
    EXPECT_TRUE(fade.touchListener->isEnabled());
}

TEST_F(DialLockTest, DialsWrapAroundTheirPictures) {
    struct Case {
        int closeup;
        Vec2 dial;
        std::vector<std::string> shown; // the dial's picture after each tap
    };
    const Case cases[] = {
        // The middle and right dials start on the blank picture 6, their counters on 1.
        {5,
         {512, 440},
         {"Black_Patten_1_2-ipad.png", "Black_Patten_1_3-ipad.png", "Black_Patten_1_4-ipad.png",
          "Black_Patten_1_5-ipad.png", "Black_Patten_1_1-ipad.png"}},
        {5, {612, 440}, {"Black_Patten_1_2-ipad.png"}},
        // Colour 1 never comes back.
        {9, {466, 400}, {"Colour_1_2-ipad.png", "Colour_1_3-ipad.png", "Colour_1_4-ipad.png", "Colour_1_2-ipad.png"}},
    };
    for (const Case& c : cases) {
        Start();
        game::RingAlert& a = Open(c.closeup);
        for (const std::string& file : c.shown) {
            tapAt(c.dial);
            // The dial is looked up by exact position, which works because the default window
            // leaves design points unchanged. The pointer stays null if no dial stands there.
            const engine::Sprite* dial = nullptr;
            for (const auto& d : puzzleOf<game::DialLock>(a).dials())
                if (d->position() == c.dial) dial = d.get();
            ASSERT_NE(dial, nullptr);
            EXPECT_EQ(dial->pictureFile(), file) << c.closeup;
        }
    }
    // Ten taps bring a digit back to where it was.
    for (const Lock& lock : {kLocks[2], kLocks[3], kLocks[4]}) {
        Start();
        const auto& digits = puzzleOf<game::DigitLock>(Open(lock.closeup));
        const std::string before = digits.wheels()[1]->pictureFile();
        // The counter runs up to 10 instead of returning to 0, although 10 shows the same picture
        // as 0. The eleventh tap then gives 1, not 11.
        for (int t = 1; t <= 10; ++t) {
            tapAt(lock.dials[1]);
            EXPECT_EQ(digits.counters()[1], t);
        }
        EXPECT_EQ(digits.wheels()[1]->pictureFile(), before);
        // The neighbouring wheel was never tapped, so its counter must not have moved.
        EXPECT_EQ(digits.counters()[0], 0);
        tapAt(lock.dials[1]);
        EXPECT_EQ(digits.counters()[1], 1);
    }
}

TEST_F(DialLockTest, AMissedTapStillStartsTheDigitCheck) {
    for (const Lock& lock : {kLocks[2], kLocks[3], kLocks[4]}) {
        SCOPED_TRACE(lock.closeup);
        Start();
        *lock.clue = 1;
        game::RingAlert& a = Open(lock.closeup);
        // The final check can only pass if writes through this variable reach the puzzle's own
        // counters.
        auto counters = puzzleOf<game::DigitLock>(a).counters();
        // Digit counters start at 0, so the tap counts are also the answer's values. Writing them
        // directly enters the answer without a touch, and so without starting the check.
        for (std::size_t d = 0; d < lock.dials.size(); ++d)
            counters[d] = lock.taps[d];
        frames(2);
        EXPECT_FALSE(a.isScheduled("UpdateDesign"));
        EXPECT_EQ(*lock.item, 0);
        tap(60, 700); // nothing there
        frames(1);
        EXPECT_EQ(*lock.item, 1);
    }
}

} // namespace
