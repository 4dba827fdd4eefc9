// What the build knows about the game itself: its version (the CMake project's, set in one place)
// and the third-party works it ships with, named as the sections of THIRD_PARTY_NOTICES are.
#pragma once

#include <span>
#include <string_view>

namespace game {

std::string_view GameVersion();
std::span<const std::string_view> ThirdPartyWorks();

} // namespace game
