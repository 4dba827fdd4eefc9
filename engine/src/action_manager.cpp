/*
 * Keeps one list of running actions for every node and advances it once a frame. An entry is never
 * erased while update() walks the list: removal and completion only mark it dead, and compact()
 * erases the dead ones afterwards. That lets an action, from inside its own step, add or remove
 * actions, its own included. The counts skip dead entries, so they are right in the middle of an
 * update too.
 */
#include "action_manager.h"

#include "engine/engine.h"
#include "engine/node.h"

#include <algorithm>
#include <limits>

namespace engine {

void ActionManager::add(Node* target, ActionPtr action) {
    // A null target or action is ignored, so the rest of the class uses both pointters unchecked.
    if (!target || !action) return;
    action->start(target);
    entries_.push_back({target, std::move(action), Engine::get().frameCount(), false});
}

void ActionManager::removeAll(Node* target) {
    for (Entry& e : entries_) {
        if (e.target == target && !e.dead) {
            e.dead = true;
            e.action->stop();
            needsCompact_ = true;
        }
    }
    // During an update the erasing is left to update(), whose loop index and held action pointer
    // would otherwise go stale.
    if (!updating_) compact();
}

int ActionManager::count(const Node* target) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == target && !e.dead; }));
}

std::size_t ActionManager::activeCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

std::size_t ActionManager::endingCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        // An infinite duration marks an action that never ends by itself.
        return !e.dead && e.action->duration() != std::numeric_limits<double>::infinity();
    }));
}

std::size_t ActionManager::endingCount(const Node* target) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.target == target && e.action->duration() != std::numeric_limits<double>::infinity();
    }));
}

std::size_t ActionManager::advancingCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return !e.dead && e.target->isRunning(); }));
}

std::size_t ActionManager::update(double dt, std::uint64_t frame) {
    updating_ = true;
    std::size_t advanced = 0;
    // Actions added during this frame start counting in the next one.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The list is indexed afresh at each use because a step may add entries and move the
        // vector's storage. Entries added on the way are reached by this loop but skipped by their
        // frame number: one added in frame 7 first advances in frame 8.
        if (entries_[i].dead || entries_[i].frame == frame || !entries_[i].target->isRunning() ||
            entries_[i].target->isPaused())
            continue;
        // Hold the action: its own step may end up removing its entry.
        Action* action = entries_[i].action.get();
        action->advance(dt);
        ++advanced;
        // A step that removed its own action has already marked the entry.
        if (action->isDone() && !entries_[i].dead) {
            entries_[i].dead = true;
            needsCompact_ = true;
        }
    }
    updating_ = false;
    compact();
    return advanced;
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    needsCompact_ = false;
}

} // namespace engine
