/*
 * Turns bytes into text in which ASCII control characters and malformed bytes show as \x and two
 * hex digits. EscapeText keeps plain ASCII and caps how much input it shows; SafeLine also lets
 * well-formed UTF-8 through, asking Utf8SequenceLength at each position.
 */
#include "engine/escape.h"

#include <cstdio>

namespace engine {
namespace {

void appendHex(std::string& out, unsigned char c) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
    out += escaped;
}

} // namespace

std::string EscapeText(std::string_view text, std::size_t most) {
    std::string out;
    // The cap counts input bytes, not output characters: one byte can grow to four.
    const std::size_t shown = text.size() > most ? most : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so an \x in the result stands for an escaped byte and not
        // for input text.
        if (c < 0x20 || c >= 0x7f || c == '\\')
            appendHex(out, c);
        else
            out += static_cast<char>(c);
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::size_t Utf8SequenceLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto c = static_cast<unsigned char>(text[0]);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned int low = 0x80, high = 0xBF; // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;  // no overlong form
        if (c == 0xED) high = 0x9F; // no surrogate
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;  // no overlong form
        if (c == 0xF4) high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        // E0 80 80 is refused here: its second byte lies below the raised low of 0xA0.
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

std::string SafeLine(std::string_view line) {
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        const std::size_t length = Utf8SequenceLength(line.substr(i));
        if (length == 0 || c < 0x20 || c == 0x7f) {
            appendHex(out, c);
            // One byte is consumed, so a good character after a bad lead byte survives: C3 41
            // gives \xc3A.
            ++i;
            continue;
        }
        out.append(line.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace engine
