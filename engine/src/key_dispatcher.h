// Routes key presses to the key listeners of the running scene, topmost node first.
#pragma once

#include "engine/keys.h"

#include <memory>
#include <vector>

namespace engine {

class Node;
class Scene;

class KeyDispatcher {
public:
    void addListener(std::shared_ptr<KeyListener> listener, Node* node);
    void removeListeners(Node* node);
    void dispatch(Key key, Scene* scene);

private:
    std::vector<std::shared_ptr<KeyListener>> listeners_;
    std::vector<Node*> visitOrder_;
};

// Every node of the tree under `root`, in drawing order: children below zero, the node itself,
// then its other children.
void collectInDrawingOrder(Node* root, std::vector<Node*>& out);

} // namespace engine
