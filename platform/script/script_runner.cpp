/*
 * Runs a script against the game line by line: a line is split into words, checked, and turned
 * into touches, keys, engine calls or direct changes of progress, followed by the frames it needs.
 * Both run() overloads feed runLine() and stop at the first bad line, at quit, at the end of the
 * input or at a stop signal. The three Json functions describe the game's state, its nodes and its
 * recorded calls, one line of output each. status_ carries the result across lines, and a failed
 * screenshot or resize sets it without ending the script.
 */
#include "script_runner.h"

#include "echo.h"
#include "options.h"
#include "stop_signal.h"

#include "app/autosave.h"
#include "app/progress.h"
#include "app/saved_game.h"
#include "app/scene_manager.h"
#include "app/screen_info.h"
#include "closeup/closeup_table.h"
#include "hints/hint_table.h"
#include "rooms/room.h"

#include <engine/button.h>
#include <engine/call_record.h>
#include <engine/engine.h>
#include <engine/escape.h>
#include <engine/kind.h>
#include <engine/sprite.h>
#include <engine/text.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

namespace quorvane {
namespace {

// A JSON string of valid UTF-8 whatever the bytes: a byte of no well-formed sequence becomes
// U+FFFD, the replacement character.
std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (std::size_t i = 0; i < s.size();) {
        const char c = s[i];
        const std::size_t length = engine::Utf8SequenceLength(s.substr(i));
        // Only this one byte is replaced and the scan goes on at the next, so two stray bytes give
        // two replacement characters.
        if (length == 0) {
            out += "\\ufffd";
            ++i;
            continue;
        }
        // Longer sequences are copied as they are, since JSON strings may hold UTF-8 directly.
        // Below this point c is a single-byte character.
        if (length > 1) {
            out.append(s.substr(i, length));
            i += length;
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

// JSON has no infinity or NaN, so these become null. Nine significant digits are enough to tell
// any two floats apart, at the price of 0.1f being written as 0.100000001.
std::string number(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// An hour of game time at most in one command: long enough for any scene, short enough that a
// script always ends.
constexpr double kLongestWait = 3600;

// Everything from the first # on is dropped and the rest is split at white space, so "tap 10 20 #
// door" gives three words. No argument can therefore hold a space or a #, file names included. A
// carriage return left at the end of a line disappears as white space.
std::vector<std::string> words(const std::string& line) {
    std::string text = line.substr(0, line.find('#'));
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The whole word must be a number, so "5s" fails. from_chars also reads "inf" and "nan", which the
// last test refuses.
bool parseNumber(const std::string& s, double& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size() && std::isfinite(out);
}

// Appends this node and then everything below it to `out` as one flat list. Hidden nodes are
// listed too, with "visible" set to false, and their children are still visited.
void describeNode(const engine::Node& node, const engine::AffineTransform& parentToWindow, std::string& out) {
    engine::AffineTransform toWindow = parentToWindow.then(node.toParentTransform());
    std::string file, text;
    std::string kind = "node";
    // The first match wins, so a type that also counts as one of the later kinds has to be tested
    // before it.
    if (auto* label = engine::kindCast<const engine::Text>(&node)) {
        kind = "text";
        file = label->fontFile();
        const engine::Color ink = label->color();
        text = ",\"text\":" + quoted(label->string()) + ",\"size\":" + number(label->pixelHeight()) + ",\"color\":[" +
               std::to_string(ink.r) + "," + std::to_string(ink.g) + "," + std::to_string(ink.b) + "]";
    } else if (auto* sprite = engine::kindCast<const engine::Sprite>(&node)) {
        kind = "sprite";
        file = sprite->pictureFile();
    } else if (auto* button = engine::kindCast<const engine::ImageButton>(&node)) {
        kind = "button";
        if (button->normalTexture()) file = button->normalTexture()->file;
    } else if (engine::kindCast<const engine::ButtonMenu>(&node)) {
        kind = "menu";
    } else if (engine::kindCast<const engine::Layer>(&node)) {
        kind = "layer";
    }
    // A position is given in the parent's space, so the parent's transform applies to it; the box
    // is given in the node's own space and needs the node's transform as well.
    engine::Vec2 at = parentToWindow.apply(node.position());
    engine::Rect box = toWindow.applyToRect({{0, 0}, node.contentSize()});
    // NodesJson() starts the text with "[", so a length above 1 means that a node has already been
    // written and a comma is due.
    if (out.size() > 1) out += ",";
    out += "{\"kind\":" + quoted(kind) + ",\"file\":" + (file.empty() ? "null" : quoted(file)) +
           ",\"x\":" + number(at.x) + ",\"y\":" + number(at.y) + ",\"scaleX\":" + number(node.scaleX()) +
           ",\"scaleY\":" + number(node.scaleY()) + ",\"rotation\":" + number(node.rotation()) +
           ",\"opacity\":" + std::to_string(node.opacity()) + ",\"visible\":" + (node.isVisible() ? "true" : "false") +
           ",\"z\":" + std::to_string(node.zOrder()) + ",\"tag\":" + std::to_string(node.tag()) + ",\"box\":[" +
           number(box.origin.x) + "," + number(box.origin.y) + "," + number(box.size.width) + "," +
           number(box.size.height) + "]" + text + "}";
    // Each node comes before its children, and the children in drawing order.
    for (const auto& child : node.children())
        describeNode(*child, toWindow, out);
}

// The room that has an object opening close-up `closeup`, or null.
const game::RoomSettings* RoomOpening(int closeup) {
    // If several rooms open the same close-up, the first in HintRooms() order is taken.
    for (const game::RoomSettings* room : game::HintRooms())
        for (const game::RoomObject& object : room->objects)
            if (object.closeup == closeup) return room;
    return nullptr;
}

// The room is looked for only as the scene's first child; no scene, an empty one or another kind
// of node there gives null. The pointer is borrowed from the scene's list of children.
game::Room* RunningRoom() {
    engine::Scene* scene = engine::Engine::get().runningScene();
    return scene && !scene->children().empty() ? engine::kindCast<game::Room>(scene->children().front().get())
                                               : nullptr;
}

} // namespace

std::string StateJson() {
    engine::Engine& e = engine::Engine::get();
    game::ScreenInfo info = game::DescribeRunningScreen();
    // The time has at most six decimals, so 12.3456789 is written as 12.345679. A missing screen
    // name or close-up is written as null, while "focus" is left out altogether when no ring
    // shows, so a reader must cope with its absence.
    std::string out = "{\"time\":" + number(std::round(e.time() * 1e6) / 1e6) +
                      ",\"scene\":" + (info.screen.empty() ? "null" : quoted(info.screen)) +
                      ",\"closeup\":" + (info.closeup ? std::to_string(info.closeup) : "null");
    // Where the keyboard's focus ring stands (the running scene's points), while it shows.
    if (const std::optional<engine::Rect> ring = e.focus().ringBox(e.runningScene()))
        out += ",\"focus\":[" + number(ring->origin.x) + "," + number(ring->origin.y) + "," + number(ring->size.width) +
               "," + number(ring->size.height) + "]";
    out += ",\"globals\":{";
    bool first = true;
    for (const game::ProgressVariable& v : game::kProgressVariables) {
        out += (first ? "" : ",") + quoted(v.name) + ":" + std::to_string(*v.value);
        first = false;
    }
    engine::KeyValueStore& store = e.store();
    out += "},\"store\":{";
    first = true;
    for (const game::SettingKey& key : game::kSettingKeys) {
        const std::string name(key.name);
        // An optional setting that was never stored is null, which keeps it apart from a stored
        // false or 0. The other settings go straight to the store's getters.
        out += (first ? "" : ",") + quoted(name) + ":" +
               (key.optional && !store.contains(name)    ? std::string("null")
                : key.kind == game::SettingKind::Boolean ? (store.getBool(name) ? "true" : "false")
                                                         : std::to_string(store.getInteger(name)));
        first = false;
    }
    return out + "}}";
}

// The scene itself is not listed, but its transform is applied to its children. Without a running
// scene the list is empty, not an error.
std::string NodesJson() {
    std::string out = "[";
    if (engine::Scene* scene = engine::Engine::get().runningScene()) {
        for (const auto& child : scene->children())
            describeNode(*child, scene->toParentTransform(), out);
    }
    return "{\"nodes\":" + out + "]}";
}

std::string EventsJson() {
    std::string out = "{\"events\":[";
    bool first = true;
    for (const engine::RecordedCall& c : engine::CallRecord::get().take()) {
        out += first ? "{" : ",{";
        first = false;
        out += "\"call\":" + quoted(c.kind);
        // The argument is named after what the call uses it for: a method for a bridge call, a
        // file for the rest. Volume calls carry a value instead, and a call without an argument
        // carries only its kind.
        if (c.kind == "bridge") {
            out += ",\"method\":" + quoted(c.argument);
        } else if (c.kind == "music.volume" || c.kind == "effects.volume") {
            out += ",\"value\":" + number(std::round(c.value * 1e6) / 1e6);
        } else if (!c.argument.empty()) {
            out += ",\"file\":" + quoted(c.argument) + ",\"loop\":" + (c.value != 0 ? "true" : "false");
        }
        // A missing count stands for one call.
        if (c.count > 1) out += ",\"count\":" + std::to_string(c.count);
        out += "}";
    }
    return out + "]}";
}

// Looks for a stop signal before each frame, so even an hour's wait ends within a frame. Callers
// must not rely on all n frames having run.
void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && StopSignal() == 0; ++i)
        host_.stepFrame();
}

// Uses finger 0 for each touch. The host delivers a touch in the next frame, so one frame is
// stepped for it to take effect.
void ScriptRunner::touch(engine::TouchPhase phase, engine::Vec2 p) {
    host_.inject(phase, 0, p);
    frames(1);
}

// Returns false so that runLine() can report and stop in one statement. The status replaces a
// kFailed left by an earlier line.
bool ScriptRunner::fail(int lineNumber, const std::string& message) {
    err_ << "script:" << lineNumber << ": " << message << std::endl;
    status_ = kBadScript;
    return false;
}

// False ends the script, after a bad line as after quit; only status_ tells the two apart. Lines
// that are blank or hold just a comment return true and step no frame.
bool ScriptRunner::runLine(const std::string& line, int lineNumber) {
    std::vector<std::string> w = words(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    auto expectArgs = [&](std::size_t n) { return w.size() == n + 1; };

    if (cmd == "wait") {
        double s = 0;
        if (!expectArgs(1) || !parseNumber(w[1], s) || s < 0 || s > kLongestWait)
            return fail(lineNumber, "wait takes one number of seconds, from 0 to " + std::to_string(int(kLongestWait)));
        // Rounds to whole frames: at 60 frames a second, 0.5 gives 30 and 0.005 gives none. The
        // limit on the wait keeps the count well inside an int.
        frames(static_cast<int>(std::lround(s / engine::Engine::get().animationInterval())));
    } else if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
        double x = 0, y = 0;
        // Far outside any window is as good as the edge; beyond a float's range it is a bad line.
        if (!expectArgs(2) || !parseNumber(w[1], x) || !parseNumber(w[2], y) || std::fabs(x) > 1e6 ||
            std::fabs(y) > 1e6)
            return fail(lineNumber, cmd + " takes a window point: X Y");
        engine::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
        if (cmd == "tap") {
            touch(engine::TouchPhase::Began, p);
            touch(engine::TouchPhase::Ended, p);
        } else {
            // Each of these takes one frame, so the number of move lines between down and up sets
            // how long a drag lasts.
            touch(cmd == "down"   ? engine::TouchPhase::Began
                  : cmd == "move" ? engine::TouchPhase::Moved
                                  : engine::TouchPhase::Ended,
                  p);
        }
    } else if (cmd == "key") {
        static const std::pair<const char*, engine::Key> kKeys[] = {
            {"Escape", engine::Key::Escape},   {"M", engine::Key::M},       {"Tab", engine::Key::Tab},
            {"BackTab", engine::Key::BackTab}, {"Left", engine::Key::Left}, {"Right", engine::Key::Right},
            {"Up", engine::Key::Up},           {"Down", engine::Key::Down}, {"Enter", engine::Key::Enter},
            {"Space", engine::Key::Enter},
        };
        // A wrong number of arguments gives the end of the table too, so one test covers it and an
        // unknown name.
        const auto* known = expectArgs(1) ? std::find_if(std::begin(kKeys), std::end(kKeys),
                                                         [&](const auto& k) { return w[1] == k.first; })
                                          : std::end(kKeys);
        if (known == std::end(kKeys))
            return fail(lineNumber, "key takes one of Escape, M, Tab, BackTab, Left, Right, Up, Down, Enter, Space");
        // A frame for the key and one after it, in which Enter lets go of the touch it pressed.
        host_.pressKey(known->second);
        frames(2);
    } else if (cmd == "background" || cmd == "foreground" || cmd == "state" || cmd == "nodes" || cmd == "events" ||
               cmd == "quit") {
        if (!expectArgs(0)) return fail(lineNumber, cmd + " takes no arguments");
        if (cmd == "background") engine::Engine::get().enterBackground();
        if (cmd == "foreground") engine::Engine::get().enterForeground();
        if (cmd == "state") out_ << StateJson() << std::endl;
        if (cmd == "nodes") out_ << NodesJson() << std::endl;
        if (cmd == "events") out_ << EventsJson() << std::endl;
        // Leaves without fail(), so the status stays what the earlier lines made it.
        if (cmd == "quit") return false;
    } else if (cmd == "open") {
        double n = 0;
        // Only whole numbers pass, and the bound keeps the cast below within the range of int.
        if (!expectArgs(1) || !parseNumber(w[1], n) || n != std::floor(n) || std::fabs(n) > 1e6)
            return fail(lineNumber, "open takes a close-up number");
        const int closeup = static_cast<int>(n);
        if (!game::FindCloseUp(closeup)) return fail(lineNumber, "there is no close-up " + EchoText(w[1]));
        const game::RoomSettings* room = RoomOpening(closeup);
        if (!room) return fail(lineNumber, "no room opens close-up " + EchoText(w[1]));
        // A fresh room, as a restored game starts: what lasts one visit of a close-up goes.
        for (const game::ProgressVariable& v : game::kProgressVariables)
            if (v.oneVisit) *v.value = 0;
        // The one-visit variables are cleared before this call, so the new room starts without
        // them. The frame after it comes before RunningRoom() looks for the room, and the close-up
        // gets a frame of its own.
        game::SceneManager::OnRoom(room->screenName);
        frames(1);
        game::Room* shown = RunningRoom();
        if (!shown) return fail(lineNumber, "the room of close-up " + EchoText(w[1]) + " did not open");
        shown->OpenCloseUp(closeup);
        frames(1);
    } else if (cmd == "set") {
        double n = 0;
        const game::ProgressVariable* variable = nullptr;
        // This loop runs before the arguments are counted, so the test on the size keeps a lone
        // "set" from reading a word that is not there.
        for (const game::ProgressVariable& v : game::kProgressVariables)
            if (w.size() > 1 && v.name == w[1]) variable = &v;
        if (!expectArgs(2) || !variable) return fail(lineNumber, "set takes a progress variable's name and a value");
        const int highest = game::HighestValue(*variable);
        if (!parseNumber(w[2], n) || n != std::floor(n) || n < 0 || n > highest)
            return fail(lineNumber,
                        std::string(variable->name) + " takes a value from 0 to " + std::to_string(highest));
        // A game put together by hand may be one no play reaches: it is never saved.
        game::AutoSave::HandOver();
        *variable->value = static_cast<int>(n);
    } else if (cmd == "window") {
        engine::Size size;
        if (!expectArgs(1)) return fail(lineNumber, "window takes one size: WIDTHxHEIGHT");
        // Cuts the two dashes off the command line's wording: "--window takes ..." becomes "window
        // takes ...".
        if (std::string why = ParseWindowSize(w[1], size); !why.empty()) return fail(lineNumber, why.substr(2));
        std::string error;
        // The line itself was good and only the host could not do it, so the script goes on and
        // the failure shows in the final status.
        if (!host_.resize(size, error)) {
            err_ << "script:" << lineNumber << ": window: " << EchoText(error, 240) << std::endl;
            status_ = kFailed;
        }
    } else if (cmd == "screenshot") {
        if (!expectArgs(1)) return fail(lineNumber, "screenshot takes one file name");
        std::string error;
        if (!host_.screenshot(w[1], error)) {
            err_ << "script:" << lineNumber << ": screenshot: " << EchoText(error, 240) << std::endl;
            status_ = kFailed;
        }
    } else {
        return fail(lineNumber, "unknown command \"" + EchoText(cmd) + "\"");
    }
    // Flushes after each good line, so a program reading through a pipe sees the output before it
    // sends the next command.
    out_.flush();
    return true;
}

// Lines are counted from 1 with the blank ones included, so the numbers in messages match the
// file.
int ScriptRunner::run(LineReader& in) {
    std::string line;
    for (int lineNumber = 1; StopSignal() == 0; ++lineNumber) {
        const LineReader::Result got = in.next(line);
        if (got == LineReader::Result::TooLong) {
            fail(lineNumber, "the line is longer than " + std::to_string(LineReader::kLongestLine) + " bytes");
            break;
        }
        // A script that cannot be read to its end counts as a bad script, so a cut-off input does
        // not pass for a complete one.
        if (got == LineReader::Result::Failed) {
            fail(lineNumber, "cannot read the script: " + in.error());
            break;
        }
        // The end of the input and an interrupted wait stop the loop without a message and leave
        // the status alone.
        if (got != LineReader::Result::Line || !runLine(line, lineNumber)) break;
    }
    out_.flush();
    return status_;
}

int ScriptRunner::run(std::istream& in) {
    std::string line;
    for (int lineNumber = 1; StopSignal() == 0; ++lineNumber) {
        line.clear();
        int c = 0;
        // Reading stops one byte past the limit, so an endless line cannot fill the memory: 65,536
        // bytes are accepted and 65,537 are refused below.
        while ((c = in.get()) != std::char_traits<char>::eof() && c != '\n' && line.size() <= LineReader::kLongestLine)
            line += static_cast<char>(c);
        if (line.size() > LineReader::kLongestLine) {
            fail(lineNumber, "the line is longer than " + std::to_string(LineReader::kLongestLine) + " bytes");
            break;
        }
        // A read error also yields the end-of-file value, so it has to be tested before the end
        // is.
        if (in.bad()) {
            fail(lineNumber, "cannot read the script");
            break;
        }
        // A last line without a line end still holds text and is run; the next round then finds
        // nothing and stops here. A blank line ends in '\n' and goes on.
        if (c == std::char_traits<char>::eof() && line.empty()) break;
        if (!runLine(line, lineNumber)) break;
    }
    out_.flush();
    return status_;
}

} // namespace quorvane
