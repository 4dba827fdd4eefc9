// Outside text quoted in a message: cut to a sane length, and with every control byte (escape
// sequences that would retitle or clear a terminal included), every byte outside printable ASCII
// and the backslash itself written as \xHH.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

inline constexpr std::size_t kLongestEcho = 80;

std::string EchoText(std::string_view text, std::size_t most = kLongestEcho);

} // namespace quorvane
