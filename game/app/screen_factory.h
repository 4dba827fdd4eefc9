// The one way a screen object comes into being: construct it with every member at its zero or
// declared value, run its set-up, and hand it back only when set-up succeeded.
#pragma once

#include <memory>

namespace game {

template <class Screen> std::shared_ptr<Screen> CreateScreen() {
    auto screen = std::make_shared<Screen>();
    if (!screen->init()) return nullptr; // the half-built screen dies here
    return screen;
}

} // namespace game
