// Reading one language's table of words.
//
// One entry a line: "key = text". Blank lines and lines starting with '#' are left out. A key is
// made of a-z, 0-9, '.' and '_'; the text is everything after the first " = ", trimmed, in UTF-8,
// where "\n" stands for a line break and "\\" for a backslash. Braced names ("{code}") are filled
// in by the game. A line that is none of these, or a key given twice, is an error that names the
// line; the other lines are still read.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::strings {

// A table is a few kilobytes; anything far larger is not one.
inline constexpr std::size_t kMostTableBytes = 256 * 1024;

using StringTable = std::map<std::string, std::string, std::less<>>;

inline bool IsKey(std::string_view key) {
    if (key.empty()) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_')) return false;
    return true;
}

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Fills `table` from `content`; returns one message per line that could not be read.
inline std::vector<std::string> ParseStringTable(std::string_view content, StringTable& table) {
    std::vector<std::string> errors;
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3); // a byte-order mark some editors add
    int number = 0;
    while (!content.empty()) {
        const std::size_t end = content.find('\n');
        std::string_view line = Trim(content.substr(0, end));
        content = end == std::string_view::npos ? std::string_view{} : content.substr(end + 1);
        ++number;
        if (line.empty() || line.front() == '#') continue;
        const std::size_t eq = line.find(" = ");
        const std::string_view key = Trim(line.substr(0, eq));
        if (eq == std::string_view::npos || !IsKey(key)) {
            errors.push_back("line " + std::to_string(number) + ": not \"key = text\"");
            continue;
        }
        const std::string_view raw = Trim(line.substr(eq + 3));
        std::string text;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == 'n' || raw[i + 1] == '\\')) {
                text += raw[i + 1] == 'n' ? '\n' : '\\';
                ++i;
            } else {
                text += raw[i];
            }
        }
        if (!table.emplace(std::string(key), std::move(text)).second)
            errors.push_back("line " + std::to_string(number) + ": \"" + std::string(key) + "\" is given twice");
    }
    return errors;
}

// Every "{name}" in `text` replaced by `value`.
inline std::string Fill(std::string text, std::string_view name, std::string_view value) {
    const std::string braced = "{" + std::string(name) + "}";
    for (std::size_t at = text.find(braced); at != std::string::npos; at = text.find(braced, at + value.size()))
        text.replace(at, braced.size(), value);
    return text;
}

} // namespace quorvane::strings
