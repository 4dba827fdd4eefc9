// Keys and key listeners.
//
// The few keys the game acts on arrive from the window backend as key presses. A listener is
// bound to a node like a touch listener and dies with it; listeners are asked topmost node first
// (the reverse of drawing order), and the first that handles a key (returns true) keeps it from
// the rest. Keys that arrive while the frame loop is stopped are dropped, like touches. The keys
// that move and press the focus (Tab, the arrows, Enter and Space) go to the engine's focus
// (focus.h) and reach no listener.
#pragma once

#include <functional>
#include <memory>

namespace engine {

class Node;

enum class Key {
    Escape, // also a phone's back key
    M,
    Tab,
    BackTab, // Shift and Tab
    Left,
    Right,
    Up,
    Down,
    Enter, // also Space
};

// Whether the key moves or presses the focus.
constexpr bool IsFocusKey(Key key) { return key != Key::Escape && key != Key::M; }

class KeyListener {
public:
    using Callback = std::function<bool(Key key)>;

    static std::shared_ptr<KeyListener> create() { return std::make_shared<KeyListener>(); }

    Callback onKeyPressed;

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    Node* node() const { return node_; }

private:
    friend class KeyDispatcher;
    Node* node_ = nullptr;
    bool enabled_ = true;
};

} // namespace engine
