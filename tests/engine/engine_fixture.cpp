/*
 * Gives each engine test its own temporary directory, a headless platform and a running scene, and
 * takes them down afterwards. The warnings variant sets up the base first and then diverts the log
 * into its vector, undoing the two in reverse order. Two free helpers write one-colour PNG files
 * and run checks without root's power over permissions.
 */
#include "engine_fixture.h"

#include "engine/log.h"

#include <stb/stb_image_write.h>

#include <cstdio>
#include <grp.h>

#include <sys/wait.h>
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

void runUnprivileged(const std::filesystem::path& tree, const std::function<void()>& body) {
    if (::geteuid() != 0) {
        body();
        return;
    }
    constexpr uid_t kNobody = 65534;
    // Output still buffered here would be copied into the child and printed twice.
    std::fflush(nullptr);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ready = ::chown(tree.c_str(), kNobody, kNobody) == 0;
        std::error_code ec;
        // lchown() acts on a link itself, not its target. It stands before `&& ready` so that one
        // failure does not skip the remaining entries.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree, ec))
            ready = ::lchown(entry.path().c_str(), kNobody, kNobody) == 0 && ready;
        // The user id goes last: once it is given up, the process may no longer change its groups.
        ready = ready && ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
        if (!ready) {
            std::fprintf(stderr, "cannot become the user nobody\n");
            ::_exit(3);
        }
        body();
        // _exit() does not flush stdio. The child's failures live in its own memory, so only the
        // exit status reaches the parent.
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the checks made as an unprivileged user failed";
    // Back to the test's own user, so that it can clean up.
    std::error_code ec;
    ::chown(tree.c_str(), 0, 0);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree, ec))
        ::lchown(entry.path().c_str(), 0, 0);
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
    // The engine outlives the test, so its textures and density are put back for the next one.
    engine().textures().clear();
    engine().textures().setDensity(1);
    std::filesystem::remove_all(dir);
}

void WarningsTest::SetUp() {
    EngineTest::SetUp();
    engine::setLogSink([this](const std::string& line) { warnings.push_back(line); });
}

void WarningsTest::TearDown() {
    // The sink holds `this`, so it must go before the fixture does.
    engine::setLogSink({});
    EngineTest::TearDown();
}

} // namespace enginetest
