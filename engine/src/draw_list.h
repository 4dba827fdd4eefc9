// One frame's drawing as a list of textured quads, made by walking the scene before anything is
// drawn, so that the engine can tell what a frame would show before it pays for showing it.
//
// Two lists that hold the same pictures (by serial), transforms and opacities in the same order
// look the same. A quad that covers the whole window with an opaque picture at full opacity hides
// every quad before it, and the clear too.
#pragma once

#include "engine/backend/render_backend.h"

#include <vector>

namespace engine {

struct DrawCommand {
    const Texture* texture;
    AffineTransform toWindow;
    int opacity;
};

class DrawList : public Renderer {
public:
    void beginFrame(Size windowPoints, bool) override {
        window_ = windowPoints;
        clear();
    }
    void drawTexture(const Texture& texture, const AffineTransform& toWindow, int opacity) override;
    void endFrame() override {}
    bool screenshot(const std::string&, std::string& error) override {
        error = "a draw list holds no pixels";
        return false;
    }

    Size window() const { return window_; }
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // The index of the last quad that hides everything before it, or 0 when none does.
    std::size_t firstVisible() const;
    // Same window, same pictures, same places, same opacities.
    bool looksLike(const DrawList& other) const;
    void swap(DrawList& other) noexcept {
        commands_.swap(other.commands_);
        serials_.swap(other.serials_);
        std::swap(window_, other.window_);
    }
    void clear() {
        commands_.clear();
        serials_.clear();
    }

private:
    Size window_;
    std::vector<DrawCommand> commands_;
    // Serials, kept beside the commands: a texture freed since the last frame may be reused at its
    // address, never under its serial.
    std::vector<std::uint64_t> serials_;
};

// True when the picture, drawn by `toWindow` at `opacity`, fills the window rectangle with opaque
// pixels: an opaque picture at full opacity, neither rotated nor sheared, whose rectangle holds
// the window's.
bool coversWindow(const DrawCommand& command, Size window);

} // namespace engine
