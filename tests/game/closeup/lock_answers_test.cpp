// How the locks answer a code they do not open for: a right code set before the step the lock waits
// for is done hears "not yet" at once and the lock shakes; a wrong code set in full hears a quiet
// "no" once the player pauses. Every lock of the game is in the table.
#include "closeup_fixture.h"

#include "app/progress.h"
#include "closeup/lock_answer.h"

#include <puzzle_data.h>

#include <algorithm>
#include <map>

using engine::Vec2;

namespace {

constexpr const char* kNotYet = "LockNotYet.mp3";
constexpr const char* kSoftNo = "LockSoftNo.mp3";

struct Dial {
    Vec2 at;   // design point; every mapping is the identity at 1024 by 768
    int turns; // taps from the opening picture to the code
};

struct Lock {
    int closeup;
    std::vector<Dial> dials;
    int* step;         // the progress of the step the lock waits for
    int notDone, done; // its value before and after that step
    int* opened;       // what the lock's opening sets
    int openedValue;
    bool saysNo; // whether a wrong full code hears the quiet "no"
};

std::vector<Dial> TileDials() {
    std::vector<Dial> tiles;
    for (int i = 0; i < static_cast<int>(puzzle_data::kTileAnswer.size()); ++i) {
        const puzzle_data::Point seat = puzzle_data::TileSeat(i);
        tiles.push_back({{seat.x, seat.y}, puzzle_data::kTileAnswer[static_cast<std::size_t>(i)] - 1});
    }
    return tiles;
}

const std::vector<Lock>& Locks() {
    static const std::vector<Lock> locks = {
        {5,
         {{{412, 440}, 0}, {{512, 440}, 4}, {{612, 440}, 2}},
         &game::Index_3shape,
         0,
         1,
         &game::Index_whiteRedBall,
         1,
         true},
        {9,
         {{{466, 400}, 1}, {{526, 405}, 2}, {{586, 410}, 3}},
         &game::Index_3Color,
         0,
         1,
         &game::Index_NavrangSqr,
         1,
         true},
        {13,
         {{{332, 370}, 6}, {{432, 377}, 8}, {{532, 384}, 5}, {{632, 395}, 3}},
         &game::Index_6853,
         0,
         1,
         &game::Index_NiloBall,
         1,
         true},
        {19,
         {{{455, 300}, 6}, {{515, 362}, 8}, {{580, 424}, 7}, {{645, 480}, 4}},
         &game::Index_6874,
         0,
         1,
         &game::Index_BlueKey,
         1,
         true},
        {21, {{{455, 480}, 6}, {{575, 480}, 5}}, &game::Index_65, 0, 1, &game::Index_YellowKey, 1, true},
        // The picture box waits for its stone: held, not yet placed.
        {15, TileDials(), &game::Index_Pattern, game::StoneState::kStoneHeld, game::StoneState::kStonePlaced,
         &game::Index_Pattern, game::StoneState::kPictureSolved, false},
    };
    return locks;
}

// Every tap that sets the lock to its code, dial by dial; the last one completes it.
std::vector<Vec2> TapsToCode(const Lock& lock) {
    std::vector<Vec2> taps;
    for (const Dial& dial : lock.dials)
        for (int t = 0; t < dial.turns; ++t)
            taps.push_back(dial.at);
    return taps;
}

class LockAnswerTest : public closeuptest::CloseUpTest {
protected:
    game::RingAlert& OpenLock(const Lock& lock, bool stepDone) {
        Start();
        *lock.step = stepDone ? lock.done : lock.notDone;
        game::RingAlert& a = Open(lock.closeup);
        frames(1);
        effects();
        return a;
    }

    // Where every sprite of the close-up stands.
    std::map<const engine::Node*, Vec2> positions() {
        std::map<const engine::Node*, Vec2> at;
        for (const auto& child : closeup()->children())
            at[child.get()] = child->position();
        return at;
    }

    static int count(const std::vector<std::string>& heard, const char* file) {
        return static_cast<int>(std::count(heard.begin(), heard.end(), std::string(file)));
    }
};

TEST_F(LockAnswerTest, ARightCodeSetTooEarlyHearsNotYetAtOnceAndTheLockShakes) {
    for (const Lock& lock : Locks()) {
        SCOPED_TRACE(lock.closeup);
        OpenLock(lock, false);
        const std::vector<Vec2> taps = TapsToCode(lock);
        for (std::size_t i = 0; i + 1 < taps.size(); ++i)
            tapAt(taps[i]);
        EXPECT_EQ(count(effects(), kNotYet), 0);

        const auto before = positions();
        tapAt(taps.back());
        EXPECT_EQ(count(effects(), kNotYet), 1); // in the tap that completes the code
        frames(3);
        EXPECT_NE(positions(), before); // under way
        seconds(game::LockAnswer::kShakeSeconds + 0.1);
        EXPECT_EQ(positions(), before); // and every part back exactly where it stood

        seconds(3);
        const auto later = effects();
        EXPECT_EQ(count(later, kNotYet), 0);
        EXPECT_EQ(count(later, kSoftNo), 0); // a right code never hears "no"
        EXPECT_NE(*lock.opened, lock.openedValue);
        tap(900, 146);
    }
}

TEST_F(LockAnswerTest, ARightCodeOnceTheStepIsDoneOpensTheLockWithoutAnAnswer) {
    for (const Lock& lock : Locks()) {
        SCOPED_TRACE(lock.closeup);
        OpenLock(lock, true);
        for (Vec2 tap : TapsToCode(lock))
            tapAt(tap);
        frames(2);
        EXPECT_EQ(*lock.opened, lock.openedValue);
        seconds(3);
        const auto heard = effects();
        EXPECT_EQ(count(heard, kNotYet), 0);
        EXPECT_EQ(count(heard, kSoftNo), 0);
        EXPECT_EQ(count(heard, "Taskcompleted.mp3"), 1);
    }
}

TEST_F(LockAnswerTest, AWrongFullCodeHearsAQuietNoOnceThePlayerPauses) {
    for (const Lock& lock : Locks()) {
        if (!lock.saysNo) continue;
        SCOPED_TRACE(lock.closeup);
        OpenLock(lock, true);
        // One turn of every dial but the last is not a full code: nothing is said.
        for (std::size_t d = 0; d + 1 < lock.dials.size(); ++d)
            tapAt(lock.dials[d].at);
        seconds(game::LockAnswer::kPauseBeforeNo + 1);
        EXPECT_EQ(count(effects(), kSoftNo), 0);

        // The last dial's first turn completes a wrong code (no dial's code is one turn away).
        tapAt(lock.dials.back().at);
        seconds(game::LockAnswer::kPauseBeforeNo - 0.2);
        EXPECT_EQ(count(effects(), kSoftNo), 0);
        seconds(0.4);
        EXPECT_EQ(count(effects(), kSoftNo), 1);

        // Each turn starts the pause again; the "no" comes once, after the last.
        tapAt(lock.dials.back().at);
        seconds(game::LockAnswer::kPauseBeforeNo - 0.5);
        tapAt(lock.dials.back().at);
        seconds(game::LockAnswer::kPauseBeforeNo - 0.5);
        EXPECT_EQ(count(effects(), kSoftNo), 0);
        seconds(1);
        EXPECT_EQ(count(effects(), kSoftNo), 1);
        EXPECT_NE(*lock.opened, lock.openedValue);
        tap(900, 146);
    }
}

TEST_F(LockAnswerTest, ANoStillWaitingGoesWithTheCloseUp) {
    const Lock& lock = Locks()[2];
    OpenLock(lock, true);
    for (const Dial& dial : lock.dials)
        tapAt(dial.at);
    tap(900, 146); // close before the pause is over
    seconds(game::LockAnswer::kPauseBeforeNo + 1);
    EXPECT_EQ(count(effects(), kSoftNo), 0);
}

} // namespace
