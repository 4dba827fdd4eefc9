// Outside text (what a file or a command line holds) made safe to print.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Cut to `most` bytes (saying how long it was), with every control byte (escape sequences that
// would retitle or clear a terminal, a NUL that would cut a message short), every byte outside
// printable ASCII and the backslash itself written as \xHH: for text quoted in a message.
std::string EscapeText(std::string_view text, std::size_t most = 80);

// The length of the well-formed UTF-8 sequence that starts `text` (no overlong form, no
// surrogate, nothing past U+10FFFF), or 0 when it is not one.
std::size_t Utf8SequenceLength(std::string_view text);

// A whole line made safe for a terminal and valid UTF-8: control bytes and bytes of no
// well-formed sequence are written as \xHH; everything else, backslashes included, is kept.
std::string SafeLine(std::string_view line);

} // namespace engine
