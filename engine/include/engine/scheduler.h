// The engine-wide timer list behind Node::schedule(). Timers advance once per frame, before
// actions, and only while their node is part of the running scene.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    // A repeat with an interval at or below one frame runs once per frame; a repeat already
    // active for (node, key) only takes the new interval.
    void scheduleRepeat(Node* node, const std::string& key, std::function<void(float)> callback, double interval);
    void scheduleOnce(Node* node, const std::string& key, std::function<void(float)> callback, double delay);
    // A repeat of every frame that runs only in the frames where `due` is true: a check that need
    // not run while what it reads stays the same. The callback hears the time since its last run.
    // A frame where it is not due counts as a frame where nothing is scheduled. A key already
    // active only takes an interval of one frame.
    void scheduleWatch(Node* node, const std::string& key, std::function<bool()> due,
                       std::function<void(float)> callback);
    void unschedule(Node* node, const std::string& key);
    void unscheduleAll(Node* node);
    bool isScheduled(const Node* node, const std::string& key) const;
    std::size_t activeCount() const;
    // One-shot timers run so far.
    std::uint64_t onceRunCount() const { return onceRun_; }
    // Callbacks run so far: those of one-shot timers and repeats, and apart those of watches.
    std::uint64_t runCount() const { return runs_; }
    std::uint64_t watchRunCount() const { return watchRuns_; }
    // How many frames after the one just run, with frames of `dt`, nothing is due: 0 when a
    // callback may run in the next frame, at most `limit`.
    std::uint64_t quietFrames(double dt, std::uint64_t limit) const;

    // Runs the timers that are due in frame number `frame`, of length `dt`. Timers scheduled during
    // a frame start counting in the next one.
    void update(double dt, std::uint64_t frame);

private:
    struct Timer {
        Node* node = nullptr;
        std::string key;
        std::function<void(float)> callback;
        std::function<bool()> due; // a watch's: whether it runs in this frame
        double interval = 0;
        double elapsed = 0;
        std::uint64_t frame = 0;
        bool once = false;
        bool dead = false;
    };
    Timer* find(const Node* node, const std::string& key);
    const Timer* find(const Node* node, const std::string& key) const;
    void compact();

    // Timers keep their address while callbacks schedule new ones during an update.
    std::vector<std::unique_ptr<Timer>> timers_;
    bool updating_ = false;
    std::uint64_t onceRun_ = 0;
    std::uint64_t runs_ = 0;
    std::uint64_t watchRuns_ = 0;
};

} // namespace engine
