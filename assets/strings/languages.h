// The languages the game ships, in the order the options list them. A language's table is
// "Strings_CODE.txt" in the pack, made from CODE.txt beside this file. The player's pick is stored
// as a position in this list, so a new language goes at the end.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quorvane::strings {

struct LanguageInfo {
    std::string_view code;  // ISO 639-1, as locales and browsers name it
    std::string_view voice; // espeak-ng's voice for the spoken praise
};

inline constexpr std::array<LanguageInfo, 3> kLanguages = {{
    {"en", "en-us+f3"},
    {"de", "de+f3"},
    {"es", "es+f3"},
}};

// English: the table every other one falls back on, key by key.
inline constexpr std::string_view kFallbackLanguage = "en";

// "Strings_de.txt"
inline std::string TableFileName(std::string_view code) { return "Strings_" + std::string(code) + ".txt"; }

} // namespace quorvane::strings
