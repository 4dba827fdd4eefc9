// The screens the benchmarks measure, each reached the way a player reaches it and then left to
// settle, on whichever platform the benchmark runs (headless or desktop).
//
// A screen is "steady" when nothing on it is created or removed from one frame to the next: the
// rooms and the close-ups at rest. The menu and the finale are streams by design: the menu makes a
// burst of 14 stars every 3 s, the finale a batch of 24 falling pieces every 1.5 s.
#pragma once

#include "host.h"

#include <engine/geometry.h>
#include <engine/touch.h>

#include <span>
#include <string>
#include <string_view>

namespace bench {

// The platform the screens are reached on: the scripted run's host.
using Host = quorvane::Host;

void StepFrames(Host& host, int frames);
void StepSeconds(Host& host, double seconds);
// A touch that begins and ends at a window point, with one frame after each.
void Tap(Host& host, engine::Vec2 windowPoint);

struct Screen {
    std::string_view name;
    std::string_view description;
    bool steady;
    // From a freshly launched game on the menu to the screen, settled.
    void (*enter)(Host& host);
};

std::span<const Screen> Screens();
const Screen* FindScreen(std::string_view name);

// Resets the progress and launches the game on the installed backends, as a fresh process does.
// The engine's backends must be installed first.
void LaunchGame(const std::string& assetDirectory);
// Ends the game: the running scene is released and the engine can launch again.
void EndGame();

// Nodes in the running scene, the scene itself not counted.
int CountNodes();

// Where the asset pack was generated, unless QUORVANE_ASSETS names another.
std::string AssetDirectory();

} // namespace bench
