/*
 * Offers a key to listeners from the topmost node down until one returns true. dispatch lists the
 * scene's nodes in drawing order, walks that list backwards and gathers the listeners before
 * calling any, because a call may change both the tree and listeners_. Listeners on one node are
 * asked in the order they were added.
 */
#include "key_dispatcher.h"

#include "engine/node.h"

#include <algorithm>

namespace engine {

void collectInDrawingOrder(Node* node, std::vector<Node*>& out) {
    const auto& children = node->children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->zOrder() < 0; ++i)
        collectInDrawingOrder(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        collectInDrawingOrder(children[i].get(), out);
}

void KeyDispatcher::addListener(std::shared_ptr<KeyListener> listener, Node* node) {
    if (!listener || !node) return;
    listener->node_ = node;
    listeners_.push_back(std::move(listener));
}

void KeyDispatcher::removeListeners(Node* node) {
    // Cleared before erasing: a dispatch under way holds its own copies and skips those whose node
    // is null.
    for (auto& l : listeners_)
        if (l->node_ == node) l->node_ = nullptr;
    std::erase_if(listeners_, [](const auto& l) { return l->node_ == nullptr; });
}

void KeyDispatcher::dispatch(Key key, Scene* scene) {
    if (!scene) return;
    visitOrder_.clear();
    collectInDrawingOrder(static_cast<Node*>(scene), visitOrder_);
    // Copies: a listener may close its own layer, or open another.
    std::vector<std::shared_ptr<KeyListener>> asked;
    for (auto node = visitOrder_.rbegin(); node != visitOrder_.rend(); ++node)
        for (const auto& l : listeners_)
            if (l->node_ == *node) asked.push_back(l);
    for (const auto& l : asked) {
        if (!l->node_ || !l->enabled_ || !l->node_->isRunning() || !l->onKeyPressed) continue;
        if (l->onKeyPressed(key)) return;
    }
}

} // namespace engine
