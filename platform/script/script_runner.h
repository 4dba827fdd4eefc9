// Runs a script of commands against the game, one line at a time:
//
//   wait S            advance S seconds of game time, in frames of the animation interval
//   tap X Y           a touch begins and ends at window point (X, Y); one frame after each
//   down|move|up X Y  the parts of one touch, one frame after each
//   background        the application's background handler
//   foreground        the application's foreground handler
//   state             one JSON line: time, screen, close-up, progress variables, persisted keys
//   nodes             one JSON line: the running scene's nodes in drawing order
//   events            one JSON line: music, effect and bridge calls since the last `events`
//   screenshot FILE   the current frame as PNG (rendering hosts only)
//   open N            close-up N opened over a fresh copy of the room that has its object
//   set NAME VALUE    a progress variable set (within its range); from then on the run saves no more
//   quit              end the run
//
// `#` starts a comment. Output is flushed after every command, so another program can drive a
// game line by line. A bad line stops the run with "script:LINE: message" and status 2, as does a
// line over 64 KiB or a script that cannot be read; text of the script quoted in a message is cut
// short and its control bytes escaped. A stop signal (stop_signal.h) ends the run between two
// frames.
#pragma once

#include "host.h"
#include "line_reader.h"

#include <iosfwd>
#include <string>

namespace quorvane {

class ScriptRunner {
public:
    static constexpr int kOk = 0;
    static constexpr int kFailed = 1; // a command could not do its work (a screenshot, say)
    static constexpr int kBadScript = 2;

    ScriptRunner(Host& host, std::ostream& out, std::ostream& err) : host_(host), out_(out), err_(err) {}

    // Runs until the input ends, `quit` or a stop signal; returns the exit status.
    int run(LineReader& in);
    int run(std::istream& in);
    // Runs one line; false when the run must stop (quit, or an error with `status` set).
    bool runLine(const std::string& line, int lineNumber);
    int status() const { return status_; }

private:
    void frames(int n);
    void touch(engine::TouchPhase phase, engine::Vec2 p);
    bool fail(int lineNumber, const std::string& message);

    Host& host_;
    std::ostream& out_;
    std::ostream& err_;
    int status_ = kOk;
};

// The JSON lines of `state`, `nodes` and `events`.
std::string StateJson();
std::string NodesJson();
std::string EventsJson();

} // namespace quorvane
