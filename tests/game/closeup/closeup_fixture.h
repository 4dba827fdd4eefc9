// The game on the headless backend, with a close-up opened over a room.
#pragma once

#include "game_fixture.h"

#include "closeup/closeup_table.h"
#include "closeup/ring_alert.h"
#include "rooms/room.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace closeuptest {

class CloseUpTest : public gametest::GameTest {
protected:
    // Starts the game with this window in the left room, progress all 0 (set what a test needs
    // after this and before Open). Unless `fresh`, a game that an earlier Start of the same test
    // saved is resumed over it.
    void Start(engine::Size window = {1024, 768}, bool fresh = false);
    // Opens close-up `index` over the room, as a tap on its object would.
    game::RingAlert& Open(int index);
    game::Room& room();
    // The close-up open over the room, or null.
    game::RingAlert* closeup();

    // The puzzle the close-up runs, as kind P; a close-up that runs another kind fails the test.
    template <class P> static P& puzzleOf(const game::RingAlert& a) {
        P* p = a.puzzleAs<P>();
        if (!p) throw std::runtime_error("the close-up runs another kind of puzzle");
        return *p;
    }

    // Taps at a window point, or at a node's own position (a point in the layer's space).
    void tapAt(engine::Vec2 p) { tap(p.x, p.y); }
    void tapOn(const engine::Node& node) { tapAt(node.position()); }
    // One drag: down at `from`, moves through `path`, up at the last point.
    void drag(engine::Vec2 from, const std::vector<engine::Vec2>& path);

    // The effects played since the last call (file names only), forgetting the other calls.
    std::vector<std::string> effects();
    // How many log lines equal `line` since the start of the test.
    int logged(const std::string& line) const;
};

// A close-up that only the tests have, numbered after the game's own: a clue showing two of the
// three-shapes pictures. The suites that walk the close-up table hold one, so that a close-up
// added to the table is checked like the others and never silently skipped.
class WithExtraCloseUp {
protected:
    static constexpr const char* kExtraBackground = "BG_L_Room_1_1-ipad.jpg";
    static const game::SpriteRow kExtraPictures[2];
    // Its number.
    int extraCloseUp() const { return number_; }

private:
    static game::CloseUpDefinition Row(int number);
    int number_ = static_cast<int>(game::CloseUps().size()) + 1;
    game::ExtraCloseUp extra_{Row(number_)};
};

} // namespace closeuptest
