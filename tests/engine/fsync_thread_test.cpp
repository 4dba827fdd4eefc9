// The store's writes wait for the disk on their own thread, never on the frame thread: this binary
// puts its own fsync() in front of the C library's and notes the thread of every call.
#include "engine_fixture.h"

#include "engine/store.h"

#include <dlfcn.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::mutex callsMutex;
std::vector<std::thread::id> fsyncThreads;

} // namespace

extern "C" int fsync(int fd) {
    using Fsync = int (*)(int);
    static Fsync real = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    {
        std::lock_guard lock(callsMutex);
        fsyncThreads.push_back(std::this_thread::get_id());
    }
    return real(fd);
}

namespace {

class FsyncThreadTest : public enginetest::EngineTest {};

TEST_F(FsyncThreadTest, ChangesMadeInFramesAreFlushedToDiskOffTheFrameThread) {
    const std::thread::id frameThread = std::this_thread::get_id();
    {
        std::lock_guard lock(callsMutex);
        fsyncThreads.clear();
    }
    engine::KeyValueStore& store = engine().store();
    for (int i = 0; i < 20; ++i) {
        store.setInteger("Tag1", i % 4);
        if (i % 2) store.flush(); // as a button handler does, in the middle of a frame
        frames(1);
    }
    ASSERT_TRUE(store.waitForWrites());
    std::lock_guard lock(callsMutex);
    EXPECT_GE(fsyncThreads.size(), 2u) << "the writes reached the disk without fsync";
    for (std::thread::id t : fsyncThreads)
        EXPECT_NE(t, frameThread) << "fsync ran on the frame thread";
    std::ifstream in(dir / "data" / engine::KeyValueStore::kFileName);
    EXPECT_NE(std::string(std::istreambuf_iterator<char>(in), {}).find("int Tag1 3"), std::string::npos);
}

} // namespace
