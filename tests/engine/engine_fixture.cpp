#include "engine_fixture.h"

#include <stb/stb_image_write.h>

#include <unistd.h>
#include <vector>

namespace enginetest {

std::string writePicture(const std::filesystem::path& dir, const std::string& name, int width, int height,
                         unsigned char alpha) {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width * height * 4), 200);
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = alpha;
    stbi_write_png((dir / name).c_str(), width, height, 4, rgba.data(), width * 4);
    return name;
}

void EngineTest::SetUp() {
    dir = std::filesystem::temp_directory_path() / ("quorvane-engine-test-" + std::to_string(::getpid()) + "-" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    platform = std::make_unique<engine::HeadlessPlatform>((dir / "data").string());
    platform->install();
    engine().setAssetDirectory(dir.string());
    engine().setAnimationInterval(1.0 / 60.0);
    engine().startAnimation();
    scene = engine::Scene::create();
    engine().runWithScene(scene);
}

void EngineTest::TearDown() {
    scene.reset();
    platform.reset();
    engine().textures().clear();
    std::filesystem::remove_all(dir);
}

} // namespace enginetest
