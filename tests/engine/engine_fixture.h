// A headless engine with a running scene, and small picture files written for the test.
#pragma once

#include "headless_platform.h"

#include "engine/engine.h"
#include "engine/node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace enginetest {

// Writes a PNG of the given size filled with one colour (grey at this alpha), returns its file name.
std::string writePicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                         unsigned char alpha = 200);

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

} // namespace enginetest
