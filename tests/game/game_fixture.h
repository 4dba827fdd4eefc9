// The game on the headless backend with the real pack, started fresh for every test.
#pragma once

#include "app/game_app.h"
#include "headless_platform.h"

#include <engine/engine.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game as a new process would, with the given window (restoring a saved game in the
    // data directory unless `fresh`).
    void Launch(engine::Size window = {1024, 768}, bool fresh = false);
    // The same data directory, a new "process": progress cleared, the store read again.
    void Relaunch(engine::Size window = {1024, 768});

    engine::Engine& engine() { return engine::Engine::get(); }
    void seconds(double s) { platform->advance(s); }
    void frames(int n) { platform->stepFrames(n); }
    void tap(float x, float y) { platform->tap({x, y}); }
    // Calls recorded since the last call, as "kind file" strings.
    std::vector<std::string> calls();
    std::vector<std::string> logLines;

    std::filesystem::path dataDir;
    std::string assetDirectory = QUORVANE_ASSET_DIR; // what Launch gives the engine
    std::unique_ptr<engine::HeadlessPlatform> platform;
    std::unique_ptr<game::GameApp> app;
};

} // namespace gametest
