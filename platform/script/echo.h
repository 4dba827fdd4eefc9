// Outside text quoted in a message: cut to a sane length, and with every control byte (escape
// sequences that would retitle or clear a terminal included), every byte outside printable ASCII
// and the backslash itself written as \xHH (engine::EscapeText).
#pragma once

#include <engine/escape.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

inline constexpr std::size_t kLongestEcho = 80;

inline std::string EchoText(std::string_view text, std::size_t most = kLongestEcho) {
    return engine::EscapeText(text, most);
}

} // namespace quorvane
