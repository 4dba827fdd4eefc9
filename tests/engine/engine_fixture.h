// A headless engine with a running scene, and small picture files written for the test.
#pragma once

#include "headless_platform.h"

#include "engine/engine.h"
#include "engine/node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace enginetest {

// Writes a PNG of the given size filled with one colour (grey at this alpha), returns its file name.
std::string writePicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                         unsigned char alpha = 200);

// Runs `body` as a user without the power to override file permissions, so that permission
// checks bite: as it is when the tests run unprivileged; as root, in a child process that gives
// `tree` to the user "nobody" and becomes that user (the test fails when the child's checks do).
void runUnprivileged(const std::filesystem::path& tree, const std::function<void()>& body);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    engine::Engine& engine() { return engine::Engine::get(); }
    // Runs whole frames of the animation interval.
    void frames(int n) { platform->stepFrames(n); }
    void seconds(double s) { platform->advance(s); }

    std::filesystem::path dir;
    std::unique_ptr<engine::HeadlessPlatform> platform;
    std::shared_ptr<engine::Scene> scene;
};

// An engine test that keeps every warning in `warnings` instead of standard error.
class WarningsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::string> warnings;
};

} // namespace enginetest
