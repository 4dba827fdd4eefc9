// A walkthrough of the whole game (the file the end-to-end test plays), cut into visits so that
// the game can be finished from whatever state it is in: each visit opens one close-up from one
// room and closes it again, and is skipped when the progress it makes is already there.
//
// The file's commands, at design points: `tap X Y [N]` (the room, title or close-up, uniform and
// centred; `tapu` and `tapc` are the same), `button X Y` (a corner button, kept to its corner),
// `bar X Y` (the inventory bar, kept to the bottom edge), `drag X1 Y1 X2 Y2` (from the bar onto a
// board), `wait S`, and the checks `expect NAME V`, `screen NAME`, `closeup N`.
#pragma once

#include "host.h"

#include <engine/geometry.h>

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace quorvane {

struct WalkthroughStep {
    int line = 0;
    std::string command; // tap, tapu, tapc, button, bar, drag, wait
    engine::Vec2 from, to;
    int times = 1;
    double seconds = 0;
};

struct Visit {
    int line = 0;     // where the visit starts in the file
    std::string room; // the screen it starts from
    std::vector<WalkthroughStep> steps;
    std::vector<std::pair<std::string, int>> goals; // progress the visit makes (expect lines)
    bool endsTheGame = false;                       // the exit door: replay ends the visit
};

// Close-up layers on the running screen (a room may lay one over another after the finale's
// more-games button, which gives the room its touches back), and whether one of them shows the
// finale's end panel.
struct CloseUpLayers {
    int count = 0;
    bool finale = false;
};
CloseUpLayers CountCloseUpLayers();

// A check of the walkthrough (expect, screen or closeup) and the line it stands on.
struct WalkthroughCheck {
    int line = 0;
    std::string command;
    std::string name;  // the variable, the screen, or the close-up number
    std::string value; // expect only
};

// The window a walkthrough is turned into a scripted run for, and where its screenshots go.
struct ScriptShape {
    engine::Size window{1024, 768};
    // When set, a screenshot of the title at the start, and of each screen and close-up when the
    // walkthrough first checks that it is there ("LeftRoom.png", "closeup-07.png"), in this folder.
    std::string screenshots;
};

// The walkthrough as commands of the scripted run: taps and drags at the window points of their
// design points (at 1024 by 768, where every mapping is the identity, the design points
// themselves), and a `state` line where each check stands (listed in `checks` when given).
std::string WalkthroughAsScript(std::istream& source, std::vector<WalkthroughCheck>* checks = nullptr,
                                const ScriptShape& shape = {});

class Walkthrough {
public:
    // Reads and cuts the file; false with a reason in `error` when it cannot be read.
    bool load(const std::string& path, std::string& error);
    const std::vector<Visit>& visits() const { return visits_; }

    // Plays the first `count` visits as the file has them (for starting random play deep in the game).
    void playVisits(Host& host, std::size_t count) const;
    // Plays every visit whose progress is not there yet, from the state the game is in, telling
    // `onVisit` of each before it plays it. True when the game was finished (the replay after the
    // finale); otherwise `error` names where it stuck.
    bool finish(Host& host, std::string& error, const std::function<void(const Visit&)>& onVisit = {}) const;

private:
    void play(Host& host, const Visit& visit) const;
    std::vector<Visit> visits_;
};

} // namespace quorvane
