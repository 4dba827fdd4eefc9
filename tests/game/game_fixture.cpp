/*
 * Runs the game for each test on a headless platform, over a data directory that is removed before
 * and after it. Launch clears the progress, then builds the platform and the app; Relaunch drops
 * the platform and textures first but leaves the directory, so a saved game can be read back. Log
 * lines and engine calls are collected for the tests to check.
 */
#include "game_fixture.h"

#include "app/progress.h"
#include "app/strings.h"

#include <engine/call_record.h>
#include <engine/log.h>

#include <unistd.h>

namespace gametest {

void GameTest::SetUp() {
    dataDir =
        std::filesystem::temp_directory_path() / ("quorvane-game-test-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    engine::setDebugLogEnabled(true);
    engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    // The words the tests read are English, whatever the machine's locale.
    game::SetSystemLanguages({"en"});
}

void GameTest::TearDown() {
    platform.reset(); // shuts the engine down
    app.reset();
    engine::Engine::get().textures().clear();
    // The sink captures `this`, so it must be gone before the fixture is destroyed.
    engine::setLogSink({});
    engine::setDebugLogEnabled(false);
    std::filesystem::remove_all(dataDir);
}

void GameTest::Launch(engine::Size window, bool fresh) {
    game::ResetAllProgress();
    platform = std::make_unique<engine::HeadlessPlatform>(dataDir.string(), window);
    platform->install();
    engine().setAssetDirectory(assetDirectory);
    app = std::make_unique<game::GameApp>(fresh);
    engine().launch(*app);
}

void GameTest::Relaunch(engine::Size window) {
    platform.reset();
    engine().textures().clear();
    Launch(window);
}

std::vector<std::string> GameTest::calls() {
    std::vector<std::string> out;
    for (const auto& c : engine::CallRecord::get().take()) {
        std::string s = c.kind + (c.argument.empty() ? "" : " " + c.argument);
        // A record with a count of 3 becomes three equal strings, so repeats can be counted.
        for (int i = 0; i < c.count; ++i)
            out.push_back(s);
    }
    return out;
}

} // namespace gametest
