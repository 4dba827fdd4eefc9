/*
 * Makes text fit to quote in a message; the limit counts input bytes, so the escaped result can be
 * longer.
 */
#include "echo.h"

#include <cstdio>

namespace quorvane {

std::string EchoText(std::string_view text, std::size_t most) {
    std::string out;
    const std::size_t shown = text.size() > most ? most : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, so that 0xe9 compares as 233 and prints as \xe9 instead of turning negative.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c >= 0x7f || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

} // namespace quorvane
