#include "picture_decoder.h"

#include "engine/picture_file.h"

#if !QUORVANE_HOST_DECODES_PICTURES
#include <stb/stb_image.h>
#endif

#include <algorithm>

namespace engine {

DecodedPicture decodePictureFile(const std::string& path) {
    DecodedPicture out;
    // Checked again as read: the file may have been swapped since its header was.
    std::string bytes;
    const PictureCheck check = ReadPictureFile(path, bytes);
    if (check.read.status != FileRead::Status::Ok) {
        out.error = check.read.reason;
        return out;
    }
#if QUORVANE_HOST_DECODES_PICTURES
    // The host draws pictures from its own decoded copies (TextureCache::setPictureHost).
    out.error = "this build leaves decoding pictures to its host";
    return out;
#else
    int w = 0, h = 0, channels = 0;
    // stbi_failure_reason() is per thread only when stb is built so; keep our own words instead.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                  static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels || w <= 0 || h <= 0) {
        if (pixels) stbi_image_free(pixels);
        out.error = "cannot decode the pixels";
        return out;
    }
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    out.rgba.assign(pixels, pixels + size);
    stbi_image_free(pixels);
    out.width = w;
    out.height = h;
    // A JPEG has no alpha: stb gives every pixel 255. Only a PNG's pixels need looking at.
    const bool jpeg = static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8;
    bool opaque = true;
    for (std::size_t i = 3; i < size && opaque && !jpeg; i += 4)
        opaque = out.rgba[i] == 255;
    out.opaque = opaque;
    return out;
#endif
}

// The thread starts running at once; worker_ is declared last in the class, so the mutex, the
// conditions and the queue exist by then.
PictureDecoder::PictureDecoder() : worker_([this] { run(); }) {}

// Drops the jobs not started, but a decode under way runs to its end before join() returns.
PictureDecoder::~PictureDecoder() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void PictureDecoder::enqueue(std::shared_ptr<const Texture> texture, std::string path) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(texture), std::move(path)});
    }
    wake_.notify_one();
}

bool PictureDecoder::cancel(const Texture* texture) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.texture.get() == texture; });
    if (it == queue_.end()) return false;
    queue_.erase(it);
    return true;
}

bool PictureDecoder::moveToFront(const Texture* texture) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.texture.get() == texture; });
    if (it == queue_.end()) return false;
    it->first = true;
    if (it != queue_.begin()) {
        Job job = std::move(*it);
        queue_.erase(it);
        // Goes ahead of jobs put first earlier, so the latest request is served first.
        queue_.push_front(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void PictureDecoder::hold(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_one();
}

// The caller must hold mutex_. Looking at the queue and the running slot covers a job from
// enqueue() to its result.
bool PictureDecoder::pendingLocked(const Texture* texture) const {
    return running_ == texture ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.texture.get() == texture; });
}

void PictureDecoder::waitFor(const Texture* texture) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !pendingLocked(texture); });
}

// The hold must go first, or ordinary jobs would never leave the queue and the wait would not end.
// It stays released afterwards.
void PictureDecoder::waitForAll() {
    std::unique_lock lock(mutex_);
    if (held_) {
        held_ = false;
        wake_.notify_one();
    }
    done_.wait(lock, [&] { return queue_.empty() && running_ == nullptr; });
}

std::vector<PictureDecoder::Result> PictureDecoder::takeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<Result> out;
    out.swap(finished_);
    return out;
}

void PictureDecoder::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Looking at the front job is enough while held: moveToFront() puts its jobs there and
        // enqueue() adds at the back.
        wake_.wait(lock, [&] { return stop_ || (!queue_.empty() && (!held_ || queue_.front().first)); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        // Only this job holds the picture: the screen that asked for it is gone. The queue is
        // shorter all the same, which a waitForAll() may be waiting to see.
        if (job.texture.use_count() == 1) {
            done_.notify_all();
            continue;
        }
        // Set under the same lock that took the job off the queue, so a waiter never finds the job
        // in neither place.
        running_ = job.texture.get();
        lock.unlock();
        DecodedPicture picture = decodePictureFile(job.path);
        lock.lock();
        running_ = nullptr;
        // Stored before the lock is released, so once waitFor() returns after a decode,
        // takeFinished() can already deliver the result.
        finished_.push_back({std::move(job.texture), std::move(picture)});
        done_.notify_all();
    }
}

} // namespace engine
