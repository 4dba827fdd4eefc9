#include "walkthrough.h"

#include "stop_signal.h"

#include "echo.h"

#include "app/layout.h"
#include "app/progress.h"
#include "app/screen_info.h"
#include "closeup/ball_board.h"
#include "closeup/ring_alert.h"
#include "hints/hint_layer.h"
#include "menu/options_layer.h"
#include "rooms/item_closer.h"
#include "rooms/room.h"

#include <engine/engine.h>
#include <engine/file_read.h>

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <queue>
#include <set>
#include <sstream>

namespace quorvane {
namespace {

constexpr engine::Vec2 kNext{995, 720};
constexpr engine::Vec2 kBack{35, 720};
constexpr engine::Vec2 kPlay{500, 150};
constexpr engine::Vec2 kClose{900, 146};

const char* const kRooms[] = {"LeftRoom", "Main_Room", "Right_Room"};

int roomIndex(const std::string& room) {
    for (int i = 0; i < 3; ++i)
        if (room == kRooms[i]) return i;
    return -1;
}

bool IsTap(const std::string& cmd) {
    return cmd == "tap" || cmd == "tapu" || cmd == "tapc" || cmd == "button" || cmd == "bar";
}
bool IsStep(const std::string& cmd) { return IsTap(cmd) || cmd == "drag" || cmd == "wait"; }

bool near(engine::Vec2 a, engine::Vec2 b) { return std::fabs(a.x - b.x) < 1 && std::fabs(a.y - b.y) < 1; }

int* variable(const std::string& name) {
    for (const auto& v : game::kProgressVariables)
        if (v.name == name) return v.value;
    return nullptr;
}

std::string screen() { return std::string(game::DescribeRunningScreen().screen); }
int closeup() { return game::DescribeRunningScreen().closeup; }

// The open close-up's layer.
game::RingAlert* closeupLayer() {
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene || scene->children().empty()) return nullptr;
    for (const auto& child : scene->children().front()->children())
        if (auto* layer = engine::kindCast<game::RingAlert>(child.get())) return layer;
    return nullptr;
}

void frames(Host& host, double seconds) { WaitFor(host, seconds); }

// Where a node stands in the window (a screen laid out again is moved and scaled in it).
engine::Vec2 OnScreen(const engine::Node& node) {
    return node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
}

// Where a step's design point is in the window: the corner buttons and the bar keep to the
// window's edges, everything else is the uniformly scaled, centred design.
engine::Vec2 windowPoint(const std::string& command, engine::Vec2 p) {
    const game::WindowMapping m = game::WindowMapping::For(engine::Engine::get().windowSize());
    if (command == "button") return m.Corner(p);
    if (command == "bar" || command == "drag") return m.Bar(p);
    return m.Design(p);
}

void tap(Host& host, engine::Vec2 windowPoint) { TapAt(host, windowPoint); }

void run(Host& host, const WalkthroughStep& s) {
    if (s.command == "wait") {
        frames(host, s.seconds);
        return;
    }
    if (s.command == "drag") {
        DragFromTo(host, windowPoint("bar", s.from), windowPoint("tap", s.to));
        return;
    }
    const engine::Vec2 at = windowPoint(s.command, s.from);
    for (int i = 0; i < s.times; ++i)
        tap(host, at);
}

} // namespace

CloseUpLayers CountCloseUpLayers() {
    CloseUpLayers found;
    engine::Scene* scene = engine::Engine::get().runningScene();
    if (!scene || scene->children().empty()) return found;
    for (const auto& child : scene->children().front()->children()) {
        auto* layer = engine::kindCast<const game::RingAlert>(child.get());
        if (!layer) continue;
        ++found.count;
        found.finale = found.finale || (layer->gameOverPanel && layer->gameOverPanel->scaleX() > 0);
    }
    return found;
}

namespace {

// The sockets a ball in socket k rolls to, first free one wins: the next round the ring, the
// centre, the previous; from the centre, the lowest free one.
std::vector<int> rollTries(int k) {
    if (k == game::kCentreSocket) return {1, 2, 3, 4, 5, 6, 7, 8};
    return {k % 8 + 1, game::kCentreSocket, k == 1 ? 8 : k - 1};
}

// The ball board keeps the player in until it is solved and the hammer taken: solve it from the
// arrangement on screen, breadth-first over the roll rule, and play the taps.
void solveBallBoard(Host& host, game::RingAlert& board) {
    using Sockets = std::array<int, 8>; // socket of each ball, by its place in the board table
    Sockets start, goal;
    for (std::size_t b = 0; b < 8; ++b) {
        start[b] = board.icon(game::kBoardBalls[b].item).tag();
        goal[b] = game::kBoardBalls[b].answerSocket;
    }
    std::map<Sockets, std::pair<Sockets, int>> parent{{start, {start, -1}}};
    std::queue<Sockets> open;
    open.push(start);
    while (!open.empty() && !parent.count(goal)) {
        Sockets s = open.front();
        open.pop();
        for (int b = 0; b < 8; ++b) {
            for (int to : rollTries(s[static_cast<std::size_t>(b)])) {
                bool taken = false;
                for (int o : s)
                    taken = taken || o == to;
                if (taken) continue;
                Sockets next = s;
                next[static_cast<std::size_t>(b)] = to;
                if (parent.emplace(next, std::pair{s, b}).second) open.push(next);
                break;
            }
        }
    }
    if (!parent.count(goal)) return;
    std::vector<int> taps;
    for (Sockets k = goal; parent[k].second >= 0; k = parent[k].first)
        taps.push_back(parent[k].second);
    for (auto it = taps.rbegin(); it != taps.rend(); ++it) {
        tap(host, OnScreen(board.icon(game::kBoardBalls[static_cast<std::size_t>(*it)].item)));
        frames(host, 0.85);
    }
    frames(host, 2.5); // the check, the lid sliding away and the hammer fading in
}

// A hint card left open (random play opens it too) takes the next touch for itself: close it.
void closeHintCard(Host& host) {
    // The options panel first, and what it opened (the credits, the new-game question).
    for (int attempt = 0; attempt < 3; ++attempt) {
        game::OptionsLayer* options = game::OptionsLayer::OfRunningScreen();
        engine::ImageButton* out = options ? options->WayOut() : nullptr;
        if (!out) break;
        tap(host, out->parent()->convertToWorldSpace(out->position()));
    }
    engine::Scene* scene = engine::Engine::get().runningScene();
    auto* room =
        scene && !scene->children().empty() ? engine::kindCast<game::Room>(scene->children().front().get()) : nullptr;
    if (room && room->itemCloser && room->itemCloser->isOpen()) tap(host, room->itemCloser->shade->position());
    if (room && room->hintLayer && room->hintLayer->isOpen()) tap(host, room->hintLayer->closeButton->position());
}

// Closes whatever close-up is open, waiting out the animations that lock it. Where the way out is
// locked until the close-up's item is taken, takes it first.
bool closeAnyCloseUp(Host& host) {
    closeHintCard(host);
    for (int attempt = 0; attempt < 4 && closeup() != 0; ++attempt) {
        if (game::IS_ALERTOPEN == 0) return false; // the finale's more-games state: nothing to close
        if (CountCloseUpLayers().finale) return false;
        frames(host, 2.5);
        game::RingAlert* layer = closeupLayer();
        if (layer && layer->closeButton && !layer->closeButton->isEnabled()) {
            if (closeup() == 17 && game::Index_Hammer == 0) solveBallBoard(host, *layer);
            const auto& item = layer->itemSprite;
            if (item && item->isVisible() && item->opacity() > 0 && item->scaleX() > 0) {
                tap(host, OnScreen(*item));
                frames(host, 2.5);
            }
        }
        tap(host, windowPoint("button", kClose));
    }
    frames(host, 0.9);
    return closeup() == 0;
}

bool goTo(Host& host, const std::string& room) {
    const int target = roomIndex(room);
    for (int guard = 0; guard < 8 && screen() != room; ++guard) {
        if (screen() == "MainMenu") {
            frames(host, 2.1);
            tap(host, windowPoint("tap", kPlay));
        } else {
            tap(host, windowPoint("button", roomIndex(screen()) < target ? kNext : kBack));
        }
        frames(host, 0.1);
    }
    frames(host, 0.9); // a bar brought back while the room is entered
    return screen() == room;
}

// Numbers as the scripted run bounds them: points far outside any window are bad lines, a repeat
// count or a wait that could not end in reasonable time too.
constexpr double kFarthestPoint = 1e6;
constexpr std::size_t kLongestWalkthrough = engine::kMebibyte;
constexpr int kMostRepeats = 100;
constexpr double kLongestWait = 3600;

bool number(std::istringstream& in, double& out, double lowest, double highest) {
    std::string word;
    if (!(in >> word)) return false;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), out);
    return ec == std::errc() && ptr == word.data() + word.size() && std::isfinite(out) && out >= lowest &&
           out <= highest;
}

bool noMore(std::istringstream& in) {
    std::string extra;
    return !(in >> extra);
}

// Reads one movement line (tap, tapu, tapc, drag, wait) into `s`; false with the reason when a
// number is missing, malformed or out of bounds.
bool parseStep(std::istringstream& in, WalkthroughStep& s, std::string& error) {
    double x = 0, y = 0, x2 = 0, y2 = 0, count = 1, seconds = 0;
    if (s.command == "wait") {
        if (!number(in, seconds, 0, kLongestWait) || !noMore(in)) {
            error = "wait takes one number of seconds, from 0 to " + std::to_string(int(kLongestWait));
            return false;
        }
        s.seconds = seconds;
        return true;
    }
    if (s.command == "drag") {
        if (!number(in, x, -kFarthestPoint, kFarthestPoint) || !number(in, y, -kFarthestPoint, kFarthestPoint) ||
            !number(in, x2, -kFarthestPoint, kFarthestPoint) || !number(in, y2, -kFarthestPoint, kFarthestPoint) ||
            !noMore(in)) {
            error = "drag takes two design points: X1 Y1 X2 Y2";
            return false;
        }
        s.from = {static_cast<float>(x), static_cast<float>(y)};
        s.to = {static_cast<float>(x2), static_cast<float>(y2)};
        return true;
    }
    if (!number(in, x, -kFarthestPoint, kFarthestPoint) || !number(in, y, -kFarthestPoint, kFarthestPoint)) {
        error = s.command + " takes a design point: X Y [COUNT]";
        return false;
    }
    std::string rest;
    if (in >> rest) {
        std::istringstream again(rest);
        if (!number(again, count, 1, kMostRepeats) || count != std::floor(count) || !noMore(in)) {
            error = s.command + " repeats from 1 to " + std::to_string(kMostRepeats) + " times";
            return false;
        }
    }
    s.from = {static_cast<float>(x), static_cast<float>(y)};
    s.times = static_cast<int>(count);
    return true;
}

bool reached(const Visit& v) {
    if (v.goals.empty()) return false;
    for (const auto& [name, value] : v.goals) {
        int* var = variable(name);
        if (!var || *var < value) return false;
    }
    return true;
}

} // namespace

std::string WalkthroughAsScript(std::istream& source, std::vector<WalkthroughCheck>* checks, const ScriptShape& shape) {
    std::ostringstream out;
    std::string line;
    const game::WindowMapping m = game::WindowMapping::For(shape.window);
    const auto at = [&](const std::string& command, engine::Vec2 p) {
        const engine::Vec2 w = command == "button" ? m.Corner(p) : command == "bar" ? m.Bar(p) : m.Design(p);
        std::ostringstream xy;
        xy << w.x << " " << w.y;
        return xy.str();
    };
    std::set<std::string> shot;
    const auto screenshot = [&](const std::string& name) {
        if (shape.screenshots.empty() || !shot.insert(name).second) return;
        out << "screenshot " << (std::filesystem::path(shape.screenshots) / (name + ".png")).string() << "\n";
    };
    if (!shape.screenshots.empty()) {
        out << "wait 2.6\n";
        screenshot("MainMenu");
    }
    for (int number = 1; std::getline(source, line); ++number) {
        std::istringstream in(line.substr(0, line.find('#')));
        std::string cmd;
        if (!(in >> cmd)) continue;
        WalkthroughStep s;
        s.command = cmd;
        std::string error;
        if (IsStep(cmd)) {
            // A bad line stops the scripted run there, with the reason.
            if (!parseStep(in, s, error)) {
                out << "walkthrough-line-" << number << "-is-bad: " << error << "\n";
                continue;
            }
        }
        if (cmd == "wait") {
            out << "wait " << s.seconds << "\n";
        } else if (IsTap(cmd)) {
            for (int i = 0; i < s.times; ++i)
                out << "tap " << at(cmd, s.from) << "\n";
        } else if (cmd == "drag") {
            out << "down " << at("bar", s.from) << "\n";
            for (int i = 1; i <= 10; ++i) {
                const float f = static_cast<float>(i) / 10;
                const engine::Vec2 from = m.Bar(s.from), to = m.Design(s.to);
                out << "move " << from.x + (to.x - from.x) * f << " " << from.y + (to.y - from.y) * f << "\n";
            }
            out << "up " << at("tap", s.to) << "\n";
        } else {
            WalkthroughCheck check{number, cmd, {}, {}};
            in >> check.name >> check.value;
            if (checks) checks->push_back(check);
            out << "state\n";
            if (cmd == "screen") screenshot(check.name);
            if (cmd == "closeup" && check.name != "0")
                screenshot("closeup-" + std::string(check.name.size() < 2 ? "0" : "") + check.name);
        }
    }
    out << "quit\n";
    return out.str();
}

bool Walkthrough::load(const std::string& path, std::string& error) {
    std::string text;
    const engine::FileRead read = engine::ReadFileBounded(path, kLongestWalkthrough, text);
    if (read.status != engine::FileRead::Status::Ok) {
        error = "cannot read the walkthrough \"" + EchoText(path) + "\": " + read.reason;
        return false;
    }
    std::istringstream in(text);
    visits_.clear();
    std::string room = "MainMenu", line;
    bool inVisit = false, ended = false;
    for (int number = 1; std::getline(in, line) && !ended; ++number) {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string cmd;
        if (!(words >> cmd)) continue;
        WalkthroughStep s;
        s.line = number;
        s.command = cmd;
        if (IsStep(cmd)) {
            std::string why;
            if (!parseStep(words, s, why)) {
                error = EchoText(path) + ":" + std::to_string(number) + ": " + why;
                return false;
            }
        } else if (cmd == "expect") {
            std::string name;
            int value = 0;
            words >> name >> value;
            // Progress only moves forward, so a value reached is a goal; zeros check the replay.
            if (value > 0 && !visits_.empty() && variable(name)) visits_.back().goals.emplace_back(name, value);
            continue;
        } else if (cmd == "screen") {
            std::string name;
            words >> name;
            if (name == "MainMenu" && inVisit) ended = true; // the replay after the finale
            continue;
        } else {
            continue; // closeup checks
        }

        if (!inVisit) {
            if (cmd == "wait") continue;
            const bool nav = (cmd == "button" && (near(s.from, kNext) || near(s.from, kBack))) ||
                             (cmd == "tap" && near(s.from, kPlay));
            if (nav) {
                int i = roomIndex(room);
                if (room == "MainMenu")
                    room = "LeftRoom";
                else if (near(s.from, kNext) && i < 2)
                    room = kRooms[i + 1];
                else if (near(s.from, kBack) && i > 0)
                    room = kRooms[i - 1];
                continue;
            }
            visits_.push_back({number, room, {}, {}, false});
            inVisit = true;
        }
        visits_.back().steps.push_back(s);
        if (cmd == "button" && near(s.from, kClose)) inVisit = false;
    }
    if (!visits_.empty() && inVisit) visits_.back().endsTheGame = true;
    if (visits_.empty()) {
        error = "the walkthrough \"" + EchoText(path) + "\" has no visits";
        return false;
    }
    return true;
}

void Walkthrough::play(Host& host, const Visit& visit) const {
    bool first = true;
    for (const WalkthroughStep& s : visit.steps) {
        if (StopSignal() != 0) return;
        run(host, s);
        // Nothing opened: the object is gone or closed because its progress is made.
        if (first && s.command == "tap" && closeup() == 0 && !visit.endsTheGame) return;
        first = false;
    }
}

void Walkthrough::playVisits(Host& host, std::size_t count) const {
    for (std::size_t i = 0; i < count && i < visits_.size() && StopSignal() == 0; ++i) {
        if (!closeAnyCloseUp(host) || !goTo(host, visits_[i].room)) return;
        play(host, visits_[i]);
    }
}

bool Walkthrough::finish(Host& host, std::string& error, const std::function<void(const Visit&)>& onVisit) const {
    // A game finished already waits on the menu for play, which would start a new one: there is
    // nothing left to prove, and walking anywhere would throw the progress away.
    if (game::Index_Replay == 1) return true;
    // After the finale's more-games button its panel stays (perhaps under other close-ups the room
    // opened since): play again, the panel's button takes the touch whatever lies over it.
    if (CountCloseUpLayers().finale) {
        frames(host, 2.5);
        closeHintCard(host);
        tap(host, windowPoint("tap", {512, 380}));
        if (game::Index_Replay == 1) return true;
    }
    for (const Visit& v : visits_) {
        if (StopSignal() != 0) {
            error = "stopped by a signal before the visit at line " + std::to_string(v.line);
            return false;
        }
        if (reached(v)) continue;
        if (!closeAnyCloseUp(host)) {
            error = "close-up " + std::to_string(closeup()) + " could not be closed before the visit at line " +
                    std::to_string(v.line);
            return false;
        }
        if (!goTo(host, v.room)) {
            error = "could not walk to " + v.room + " for the visit at line " + std::to_string(v.line);
            return false;
        }
        if (onVisit) onVisit(v);
        play(host, v);
        if (!v.goals.empty() && !reached(v)) {
            error = "the visit at line " + std::to_string(v.line) + " did not reach " + v.goals.front().first + " " +
                    std::to_string(v.goals.front().second);
            return false;
        }
    }
    if (game::Index_Replay != 1) {
        error = "the walkthrough ended without reaching the finale";
        return false;
    }
    return true;
}

} // namespace quorvane
