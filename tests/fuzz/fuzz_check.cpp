/*
 * Ends a fuzz run on a broken property, flushing the message before the abort, and spells out byte
 * strings readably for such messages.
 */
#include "fuzz_check.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void Fail(const std::string& message) {
    std::fprintf(stderr, "\nfuzz: property failed: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string Printable(const std::string& bytes) {
    std::string out = "\"";
    for (char c : bytes) {
        // Without the cast, a negative char would print sign-extended, as ffffff89 instead of 89.
        auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace fuzz
