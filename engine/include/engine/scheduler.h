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
    void unschedule(Node* node, const std::string& key);
    void unscheduleAll(Node* node);
    bool isScheduled(const Node* node, const std::string& key) const;
    std::size_t activeCount() const;
    // One-shot timers run so far.
    std::uint64_t onceRunCount() const { return onceRun_; }

    // Runs the timers that are due in frame number `frame`, of length `dt`. Timers scheduled during
    // a frame start counting in the next one.
    void update(double dt, std::uint64_t frame);

private:
    struct Timer {
        Node* node = nullptr;
        std::string key;
        std::function<void(float)> callback;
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
};

} // namespace engine
