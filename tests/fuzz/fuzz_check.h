// What a fuzz target does when a property fails: it says which property and on what, then
// aborts, so that libFuzzer prints the stack and saves the input that broke it.
#pragma once

#include <string>

namespace fuzz {

[[noreturn]] void Fail(const std::string& message);

inline void Check(bool ok, const char* property) {
    if (!ok) Fail(property);
}

// A byte string as a C++ literal would write it, for messages about keys and lines.
std::string Printable(const std::string& bytes);

} // namespace fuzz
