// The clue pictures and the locks they open read their answers from the same puzzle data: the art
// generator paints each clue from it and the game checks each lock against it. Each case sets a
// lock's dials, by tapping them as a player would, to the pictures its clue shows, and expects the
// lock to open; one value off keeps it shut.
#include "closeup_fixture.h"

#include "app/progress.h"

#include <puzzle_data.h>

#include <span>
#include <string>

using engine::Vec2;

namespace {

struct ClueAndLock {
    int closeup;
    std::span<const int> clueShows; // what the clue picture shows, dial by dial
    const char* dialPicture;        // a dial showing value v has the picture dialPicture + v + "-ipad.png"
    std::vector<Vec2> dials;        // design points; every mapping is the identity at 1024 by 768
    int* clueSeen;
    int* item;
};

const ClueAndLock kCases[] = {
    {5,
     puzzle_data::kShapeCode,
     "Black_Patten_1_",
     {{412, 440}, {512, 440}, {612, 440}},
     &game::Index_3shape,
     &game::Index_whiteRedBall},
    {9,
     puzzle_data::kColourCode,
     "Colour_1_",
     {{466, 400}, {526, 405}, {586, 410}},
     &game::Index_3Color,
     &game::Index_NavrangSqr},
    {13,
     puzzle_data::kDigitClueCode,
     "Room_3_Number_0_",
     {{332, 370}, {432, 377}, {532, 384}, {632, 395}},
     &game::Index_6853,
     &game::Index_NiloBall},
    {19,
     puzzle_data::kMirrorCode,
     "Clue_2_6_Number_0_",
     {{455, 300}, {515, 362}, {580, 424}, {645, 480}},
     &game::Index_6874,
     &game::Index_BlueKey},
    {21, puzzle_data::kMeterCode, "Number_0_", {{455, 480}, {575, 480}}, &game::Index_65, &game::Index_YellowKey},
};

class ClueAnswerTest : public closeuptest::CloseUpTest {
protected:
    // The close-up's sprite drawn at a design point with a picture of this dial, or null.
    engine::Sprite* dialAt(Vec2 point, const std::string& prefix) {
        for (const auto& child : closeup()->children()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->position() == point && sprite->pictureFile().rfind(prefix, 0) == 0) return sprite;
        }
        return nullptr;
    }

    // Taps the dial until it shows `value`; false when it never does within a full turn.
    bool turnTo(const ClueAndLock& c, std::size_t dial, int value) {
        engine::Sprite* sprite = dialAt(c.dials[dial], c.dialPicture);
        if (!sprite) return false;
        const std::string wanted = c.dialPicture + std::to_string(value) + "-ipad.png";
        for (int taps = 0; taps <= 11; ++taps) {
            if (sprite->pictureFile() == wanted) return true;
            tapAt(c.dials[dial]);
        }
        return false;
    }
};

TEST_F(ClueAnswerTest, EveryLockOpensAtWhatItsCluePictureShows) {
    for (const ClueAndLock& c : kCases) {
        SCOPED_TRACE(c.closeup);
        Start();
        *c.clueSeen = 1;
        Open(c.closeup);
        ASSERT_EQ(c.clueShows.size(), c.dials.size());
        for (std::size_t d = 0; d < c.dials.size(); ++d)
            ASSERT_TRUE(turnTo(c, d, c.clueShows[d])) << "dial " << d;
        frames(2);
        EXPECT_EQ(*c.item, 1);
    }
}

TEST_F(ClueAnswerTest, OneDialOffKeepsTheLockShut) {
    for (const ClueAndLock& c : kCases) {
        SCOPED_TRACE(c.closeup);
        Start();
        *c.clueSeen = 1;
        Open(c.closeup);
        const std::size_t last = c.dials.size() - 1;
        for (std::size_t d = 0; d < last; ++d)
            ASSERT_TRUE(turnTo(c, d, c.clueShows[d]));
        // One turn of the last dial from its opening picture, which is not the answer.
        tapAt(c.dials[last]);
        const engine::Sprite* lastDial = dialAt(c.dials[last], c.dialPicture);
        ASSERT_NE(lastDial, nullptr);
        ASSERT_NE(lastDial->pictureFile(), c.dialPicture + std::to_string(c.clueShows[last]) + "-ipad.png");
        frames(2);
        EXPECT_EQ(*c.item, 0);
    }
}

} // namespace
