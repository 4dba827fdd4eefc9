#include "app/saved_game.h"

#include "app/play_record.h"

#include "app/progress.h"
#include "closeup/closeup_table.h"

#include <engine/escape.h>

#include <algorithm>
#include <charconv>
#include <span>

namespace game {
namespace {

constexpr std::string_view kHeader = "# Quorvane saved game";
constexpr std::string_view kCounterPrefix = "# save ";
constexpr std::string_view kPlayedPrefix = "# played ";
constexpr std::string_view kHintsPrefix = "# hints ";

// A value that play only reaches after another: `variable` at `atLeast` or more means `needs` is
// at `needsAtLeast` or more.
struct Prerequisite { // NOLINT(clang-analyzer-optin.performance.Padding): a table row, in reading order
    int* variable;
    int atLeast;
    int* needs;
    int needsAtLeast;
};

constexpr Prerequisite kPrerequisites[] = {
    // Each lock gives its item only once its clue has been seen.
    {.variable = &Index_whiteRedBall, .atLeast = 1, .needs = &Index_3shape, .needsAtLeast = 1},
    {.variable = &Index_NavrangSqr, .atLeast = 1, .needs = &Index_3Color, .needsAtLeast = 1},
    {.variable = &Index_NiloBall, .atLeast = 1, .needs = &Index_6853, .needsAtLeast = 1},
    {.variable = &Index_BlueKey, .atLeast = 1, .needs = &Index_6874, .needsAtLeast = 1},
    {.variable = &Index_YellowKey, .atLeast = 1, .needs = &Index_65, .needsAtLeast = 1},
    // The lid opens on the stone once its three pieces are in.
    {.variable = &Index_Pattern, .atLeast = 1, .needs = &Index_whiteRedBall, .needsAtLeast = 2},
    {.variable = &Index_Pattern, .atLeast = 1, .needs = &Index_ShatkonRedYellow, .needsAtLeast = 2},
    {.variable = &Index_Pattern, .atLeast = 1, .needs = &Index_NavrangSqr, .needsAtLeast = 2},
    // The red ball lies behind the solved tile picture; the dark pink one behind the unscrewed panel.
    {.variable = &Index_RedBall, .atLeast = 1, .needs = &Index_Pattern, .needsAtLeast = 3},
    {.variable = &Index_Drark_PinkBall, .atLeast = 1, .needs = &Index_Dismis, .needsAtLeast = 2},
    // The board finishes all eight balls at once: a ring of rules, so one at 3 means all at 3.
    {.variable = &Index_YellowBall, .atLeast = 3, .needs = &Index_GreenBall, .needsAtLeast = 3},
    {.variable = &Index_GreenBall, .atLeast = 3, .needs = &Index_BlueBall, .needsAtLeast = 3},
    {.variable = &Index_BlueBall, .atLeast = 3, .needs = &Index_SkyBall, .needsAtLeast = 3},
    {.variable = &Index_SkyBall, .atLeast = 3, .needs = &Index_RedBall, .needsAtLeast = 3},
    {.variable = &Index_RedBall, .atLeast = 3, .needs = &Index_NiloBall, .needsAtLeast = 3},
    {.variable = &Index_NiloBall, .atLeast = 3, .needs = &Index_PinkBall, .needsAtLeast = 3},
    {.variable = &Index_PinkBall, .atLeast = 3, .needs = &Index_Drark_PinkBall, .needsAtLeast = 3},
    {.variable = &Index_Drark_PinkBall, .atLeast = 3, .needs = &Index_YellowBall, .needsAtLeast = 3},
    // The hammer comes out of the finished board; the mirror's code shows once it is broken.
    {.variable = &Index_Hammer, .atLeast = 1, .needs = &Index_YellowBall, .needsAtLeast = 3},
    {.variable = &Index_6874, .atLeast = 1, .needs = &Index_Hammer, .needsAtLeast = 2},
    // The blue key turns in the meter and shows its reading in the same step.
    {.variable = &Index_BlueKey, .atLeast = 2, .needs = &Index_65, .needsAtLeast = 1},
    {.variable = &Index_65, .atLeast = 1, .needs = &Index_BlueKey, .needsAtLeast = 2},
    {.variable = &Index_Replay, .atLeast = 1, .needs = &Index_YellowKey, .needsAtLeast = 1},
};

// A scene cut off before it gave what it promises, whose state lived only in the close-up: its
// items go back one step so that the scene can be played again from its start.
struct CutOffScene {
    std::span<int* const> items; // every one of them at `reached`...
    int reached;
    int* result;  // ...while the scene's result is still 0
    int goesBack; // what the items go back to
};

constexpr int* kScrewdriver[] = {&Index_Dismis};
constexpr int* kBoardBalls[] = {&Index_YellowBall, &Index_GreenBall, &Index_BlueBall,       &Index_SkyBall,
                                &Index_RedBall,    &Index_NiloBall,  &Index_Drark_PinkBall, &Index_PinkBall};

constexpr CutOffScene kCutOffScenes[] = {
    // The screwdriver undoes the panel's screws for seven seconds before the ball is free.
    {.items = kScrewdriver, .reached = 2, .result = &Index_Drark_PinkBall, .goesBack = 1},
    // Where the balls had rolled to in the sliding puzzle is not kept: they stand placed in their
    // own sockets again, and the board turns into the sliding puzzle at the next tap.
    {.items = kBoardBalls, .reached = 3, .result = &Index_Hammer, .goesBack = 2},
};

int IndexOf(const int* variable) {
    for (std::size_t i = 0; i < kSavedVariables.size(); ++i)
        if (kSavedVariables[i].value == variable) return static_cast<int>(i);
    return -1;
}

int ValueIn(const SavedGame& saved, const int* variable) {
    return saved.values[static_cast<std::size_t>(IndexOf(variable))];
}

bool ParseInt(std::string_view text, int& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Splits a line at single spaces into exactly `n` words; false for any other shape.
template <std::size_t N> bool Words(std::string_view line, std::array<std::string_view, N>& words) {
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t space = line.find(' ');
        words[i] = line.substr(0, space);
        if (words[i].empty()) return false;
        if (i + 1 == N) return space == std::string_view::npos;
        if (space == std::string_view::npos) return false;
        line.remove_prefix(space + 1);
    }
    return true;
}

} // namespace

int HighestValue(const ProgressVariable& variable) {
    return variable.highest == kHighestCloseUp ? HighestCloseUpNumber() : variable.highest;
}

SavedGame CaptureGame(std::string_view room) {
    SavedGame saved;
    saved.room = room;
    for (std::size_t i = 0; i < kSavedVariables.size(); ++i)
        saved.values[i] = *kSavedVariables[i].value;
    saved.playedSeconds = static_cast<int>(std::min(PlayedSeconds(), 1e9));
    saved.hints = Record().hints;
    return saved;
}

void RestoreGame(const SavedGame& saved) {
    for (std::size_t i = 0; i < kSavedVariables.size(); ++i)
        *kSavedVariables[i].value = saved.values[i];
    StopPlayClock();
    Record() = {.seconds = static_cast<double>(saved.playedSeconds), .hints = saved.hints};
    for (const ProgressVariable& v : kSavedVariables)
        if (v.oneVisit) *v.value = 0;
    for (const CutOffScene& s : kCutOffScenes) {
        if (*s.result != 0) continue;
        bool all = true;
        for (const int* item : s.items)
            all = all && *item == s.reached;
        if (!all) continue;
        for (int* item : s.items)
            *item = s.goesBack;
    }
}

bool IsNewGame(const SavedGame& saved) {
    SavedGame fresh;
    fresh.values = saved.values;
    // What lasts for one visit only, and the last close-up looked at, are no progress.
    for (std::size_t i = 0; i < kSavedVariables.size(); ++i)
        if (kSavedVariables[i].oneVisit || kSavedVariables[i].value == &AlertIndex) fresh.values[i] = 0;
    return saved.room == kSavedRooms[0] && fresh.values == SavedGame{}.values;
}

std::string SerializeSavedGame(const SavedGame& saved, int counter) {
    std::string out;
    out.reserve(640);
    out.append(kHeader).append("\n");
    if (counter > 0) out.append(kCounterPrefix).append(std::to_string(counter)).append("\n");
    if (saved.playedSeconds > 0) out.append(kPlayedPrefix).append(std::to_string(saved.playedSeconds)).append("\n");
    if (saved.hints > 0) out.append(kHintsPrefix).append(std::to_string(saved.hints)).append("\n");
    out.append("version ").append(std::to_string(kSavedGameVersion)).append("\n");
    out.append("room ").append(saved.room).append("\n");
    for (std::size_t i = 0; i < kSavedVariables.size(); ++i)
        out.append("int ")
            .append(kSavedVariables[i].name)
            .append(" ")
            .append(std::to_string(saved.values[i]))
            .append("\n");
    return out;
}

int SaveCounterOf(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.starts_with(kCounterPrefix)) {
            int counter = 0;
            return ParseInt(line.substr(kCounterPrefix.size()), counter) && counter > 0 ? counter : 0;
        }
        if (!line.empty() && line.front() != '#') return 0; // the counter comes before the version line
    }
    return 0;
}

std::string ParseSavedGame(std::string_view text, SavedGame& saved) {
    if (text.size() > kLongestSavedGame) return "it is longer than any saved game";
    SavedGame read;
    std::array<bool, kSavedVariableCount> seen{};
    bool haveVersion = false, haveRoom = false;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) return "its last line is cut off";
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++lineNumber;
        const std::string at = "line " + std::to_string(lineNumber) + ": ";
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        for (auto [prefix, into] :
             {std::pair{kPlayedPrefix, &read.playedSeconds}, std::pair{kHintsPrefix, &read.hints}}) {
            int count = 0;
            if (line.starts_with(prefix) && ParseInt(line.substr(prefix.size()), count) && count > 0) *into = count;
        }
        if (line.empty() || line.front() == '#') continue;

        if (!haveVersion) {
            std::array<std::string_view, 2> w;
            int version = 0;
            if (!Words(line, w) || w[0] != "version" || !ParseInt(w[1], version))
                return at + "a version line must come first";
            if (version != kSavedGameVersion)
                return "it is version " + engine::EscapeText(w[1]) + "; this game reads version " +
                       std::to_string(kSavedGameVersion);
            haveVersion = true;
            continue;
        }
        if (line.starts_with("room ")) {
            std::array<std::string_view, 2> w;
            if (!Words(line, w) || haveRoom) return at + "one room line is expected";
            bool known = false;
            for (std::string_view room : kSavedRooms)
                if (w[1] == room) read.room = room, known = true;
            if (!known) return at + "there is no room \"" + engine::EscapeText(w[1]) + "\"";
            haveRoom = true;
            continue;
        }
        std::array<std::string_view, 3> w;
        if (!Words(line, w) || w[0] != "int") return at + "not a line of a saved game";
        std::size_t index = 0;
        while (index < kSavedVariables.size() && kSavedVariables[index].name != w[1])
            ++index;
        if (index == kSavedVariables.size()) return at + "there is no variable \"" + engine::EscapeText(w[1]) + "\"";
        if (seen[index]) return at + std::string(w[1]) + " appears twice";
        int value = 0;
        if (!ParseInt(w[2], value) || value < 0 || value > HighestValue(kSavedVariables[index]))
            return at + std::string(w[1]) + " cannot be " + engine::EscapeText(w[2]);
        seen[index] = true;
        read.values[index] = value;
    }
    if (!haveVersion) return "it has no version line";
    if (!haveRoom) return "it names no room";
    for (std::size_t i = 0; i < seen.size(); ++i)
        if (!seen[i]) return std::string(kSavedVariables[i].name) + " is missing";
    if (std::string why = CheckReachable(read); !why.empty()) return why;
    saved = read;
    return {};
}

std::string CheckReachable(const SavedGame& saved) {
    for (const Prerequisite& p : kPrerequisites) {
        if (ValueIn(saved, p.variable) < p.atLeast || ValueIn(saved, p.needs) >= p.needsAtLeast) continue;
        const auto& v = kSavedVariables[static_cast<std::size_t>(IndexOf(p.variable))];
        const auto& n = kSavedVariables[static_cast<std::size_t>(IndexOf(p.needs))];
        return "no play reaches " + std::string(v.name) + " " + std::to_string(ValueIn(saved, p.variable)) + " with " +
               std::string(n.name) + " " + std::to_string(ValueIn(saved, p.needs));
    }
    return {};
}

} // namespace game
