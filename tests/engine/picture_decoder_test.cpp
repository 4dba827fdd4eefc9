#include "engine_fixture.h"

#include "picture_decoder.h"

#include "engine/texture.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

using namespace engine;

namespace {

class PictureDecoderTest : public enginetest::EngineTest {};

// Waiting for every job ends once the worker has passed over a job nobody wants any more, even
// when that job is the only one: the wait, begun before the worker wakes to the job, sees it
// queued and must be told when it is gone. Several rounds, since the worker may wake first.
TEST_F(PictureDecoderTest, WaitingForAllEndsAfterAnUnwantedLastJob) {
    const std::string picture = (dir / enginetest::writePicture(dir, "small.png", 8, 8, 255)).string();
    PictureDecoder decoder;
    for (int round = 0; round < 20; ++round) {
        decoder.enqueue(std::make_shared<Texture>(), picture); // held by its job alone

        // Should the wait hang, a job of a picture still wanted wakes it after a while.
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false, rescued = false;
        auto wanted = std::make_shared<Texture>();
        std::thread watchdog([&] {
            std::unique_lock lock(mutex);
            if (!ended.wait_for(lock, std::chrono::seconds(10), [&] { return done; })) {
                rescued = true;
                decoder.enqueue(wanted, picture);
            }
        });
        decoder.waitForAll();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ended.notify_all();
        watchdog.join();
        ASSERT_FALSE(rescued) << "waitForAll() slept through the end of the queue in round " << round;
        EXPECT_TRUE(decoder.takeFinished().empty());
    }
}

} // namespace
