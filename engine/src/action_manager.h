// Runs the actions of every node, once per frame, after the timers.
#pragma once

#include "engine/actions.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ActionManager {
public:
    void add(Node* target, ActionPtr action);
    void removeAll(Node* target);
    int count(const Node* target) const;
    std::size_t activeCount() const;
    // The active actions of finite duration.
    std::size_t endingCount() const;
    // Those of one node.
    std::size_t endingCount(const Node* target) const;
    // The actions that advance in the next frame: active, of a node in the running scene.
    std::size_t advancingCount() const;
    // Advances the actions; how many advanced.
    std::size_t update(double dt, std::uint64_t frame);

private:
    struct Entry {
        Node* target = nullptr;
        ActionPtr action;
        std::uint64_t frame = 0; // the frame it was added in; it advances from the next one
        bool dead = false;
    };
    void compact();

    std::vector<Entry> entries_;
    bool updating_ = false;
    bool needsCompact_ = false;
};

} // namespace engine
