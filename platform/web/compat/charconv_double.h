// std::from_chars for double, which the libc++ of Debian's emscripten (3.1.x) does not have yet.
// The web build force-includes this into the sources that need it, and only when the toolchain
// lacks the overload (CMake checks), so it disappears by itself with a newer emscripten.
//
// Like the standard function it takes no leading whitespace and no '+', and reports
// invalid_argument or result_out_of_range; unlike it, it reads through the C locale's strtod,
// which is the "C" locale in a WebAssembly build.
#pragma once

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n')
        return {first, errc::invalid_argument};
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc{}};
}

} // namespace std
