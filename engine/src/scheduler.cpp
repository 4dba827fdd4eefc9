/*
 * Runs callbacks owned by nodes: after a delay, at an interval, or on each frame where a condition
 * holds. The schedule functions append to one list; update() walks it in that order and fires what
 * is due, while quietFrames() does the same sums on copies to count the coming frames that would
 * fire nothing. Removal only marks a timer dead. The marked ones are erased at once outside
 * update(), but at its end during one, since a callback may unschedule timers, its own included,
 * while the walk is using them.
 */
#include "engine/scheduler.h"

#include "engine/engine.h"
#include "engine/node.h"

#include <algorithm>

namespace engine {
namespace {
// Frame times are sums of doubles; a timer due within this margin of now fires now.
constexpr double kTimeEpsilon = 1e-7;
} // namespace

Scheduler::Timer* Scheduler::find(const Node* node, const std::string& key) {
    for (auto& t : timers_)
        if (!t->dead && t->node == node && t->key == key) return t.get();
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* node, const std::string& key) const {
    for (const auto& t : timers_)
        if (!t->dead && t->node == node && t->key == key) return t.get();
    return nullptr;
}

void Scheduler::scheduleRepeat(Node* node, const std::string& key, std::function<void(float)> callback,
                               double interval) {
    // A live timer under this node and key keeps its callback and elapsed time; only the interval
    // changes and the new callback is dropped.
    if (Timer* t = find(node, key)) {
        t->interval = interval;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->node = node;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = interval;
    // update() skips a timer stamped with its own frame, so one added by a callback waits for a
    // later frame although the walk reaches it.
    t->frame = Engine::get().frameCount();
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleOnce(Node* node, const std::string& key, std::function<void(float)> callback, double delay) {
    if (Timer* t = find(node, key)) {
        t->interval = delay;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->node = node;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = delay;
    t->once = true;
    t->frame = Engine::get().frameCount();
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleWatch(Node* node, const std::string& key, std::function<bool()> due,
                              std::function<void(float)> callback) {
    if (Timer* t = find(node, key)) {
        t->interval = 0;
        return;
    }
    auto t = std::make_unique<Timer>();
    t->node = node;
    t->key = key;
    t->callback = std::move(callback);
    t->due = std::move(due);
    t->frame = Engine::get().frameCount();
    timers_.push_back(std::move(t));
}

void Scheduler::unschedule(Node* node, const std::string& key) {
    if (Timer* t = find(node, key)) t->dead = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll(Node* node) {
    for (auto& t : timers_)
        if (t->node == node) t->dead = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const { return find(node, key) != nullptr; }

std::size_t Scheduler::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

void Scheduler::update(double dt, std::uint64_t frame) {
    updating_ = true;
    // By index, with the size read again each turn: a callback may append and reallocate the list.
    // The Timer itself stays put behind its pointer.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer* t = timers_[i].get();
        // Dead is tested first, so the node of an unscheduled timer is not touched. Skipped timers
        // gain no time.
        if (t->dead || t->frame == frame || !t->node->isRunning() || t->node->isPaused()) continue;
        t->elapsed += dt;
        bool everyFrame = !t->once && t->interval <= dt + kTimeEpsilon;
        if (!everyFrame && t->elapsed + kTimeEpsilon < t->interval) continue;
        const bool watch = everyFrame && t->due;
        if (watch && !t->due()) continue;
        float passed = static_cast<float>(t->elapsed);
        if (t->once) {
            // Marked before the callback runs, so that the callback can schedule the same key
            // afresh.
            t->dead = true;
            ++onceRun_;
        } else if (everyFrame) {
            t->elapsed = 0;
        } else {
            // The excess carries over: at interval 0.1 and dt 0.04 it fires on the third frame
            // with 0.12 and keeps 0.02, so the next takes two frames. The floor of zero covers
            // firing slightly early within the margin.
            t->elapsed = std::max(0.0, t->elapsed - t->interval);
        }
        ++(watch ? watchRuns_ : runs_);
        t->callback(passed);
    }
    updating_ = false;
    compact();
}

std::uint64_t Scheduler::quietFrames(double dt, std::uint64_t limit) const {
    std::uint64_t quiet = limit;
    for (const auto& t : timers_) {
        if (t->dead || !t->node->isRunning()) continue;
        if (!t->once && t->interval <= dt + kTimeEpsilon) {
            if (!t->due || t->due()) return 0;
            continue;
        }
        // The frames this timer's time adds up in, summed as update() sums them.
        double elapsed = t->elapsed;
        std::uint64_t frames = 0;
        // Stops at the smallest count so far. With interval 0.1, dt 0.04 and nothing elapsed, the
        // third frame fires, so two are quiet.
        while (frames < quiet) {
            elapsed += dt;
            if (elapsed + kTimeEpsilon >= t->interval) break;
            ++frames;
        }
        quiet = frames;
        if (quiet == 0) return 0;
    }
    return quiet;
}

void Scheduler::compact() {
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
}

} // namespace engine
