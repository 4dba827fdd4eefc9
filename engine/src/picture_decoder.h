// Decodes picture files on one worker thread, in the order they were asked for.
//
// The worker never touches a Texture: it reads the file and hands back pixels, and the cache moves
// them into the texture on the main thread. A job that has not started yet can be taken back, to be
// decoded at once by a caller that cannot wait its turn, or put first. A picture that nobody but
// its job holds any more (its screen is gone) is not decoded at all. While held, the worker takes
// only the jobs put first: what a frame waits for goes before everything else.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct Texture;

struct DecodedPicture {
    std::vector<std::uint8_t> rgba; // empty when decoding failed
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::string error; // why it failed
};

// Reads and decodes one PNG or JPEG file into RGBA, and tells whether every alpha is 255.
DecodedPicture decodePictureFile(const std::string& path);

class PictureDecoder {
public:
    struct Result {
        std::shared_ptr<const Texture> texture;
        DecodedPicture picture;
    };

    PictureDecoder();
    ~PictureDecoder();
    PictureDecoder(const PictureDecoder&) = delete;
    PictureDecoder& operator=(const PictureDecoder&) = delete;

    void enqueue(std::shared_ptr<const Texture> texture, std::string path);
    // Takes back a job that has not started; false when it is running or done.
    bool cancel(const Texture* texture);
    // Puts a job that has not started first in the queue; false when it is running or done.
    bool moveToFront(const Texture* texture);
    // Held, the worker decodes only jobs put first with moveToFront(); the others wait for the release.
    void hold(bool held);
    // Waits until the job of this texture (started or not) is done.
    void waitFor(const Texture* texture);
    // Waits until every job is done, releasing a hold.
    void waitForAll();
    // The finished jobs, oldest first.
    std::vector<Result> takeFinished();

private:
    struct Job {
        std::shared_ptr<const Texture> texture;
        std::string path;
        bool first = false; // put first by moveToFront()
    };
    void run();
    bool pendingLocked(const Texture* texture) const;

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> queue_;
    const Texture* running_ = nullptr;
    std::vector<Result> finished_;
    bool stop_ = false;
    bool held_ = false;
    std::thread worker_;
};

} // namespace engine
