// One frame's drawing as a list of textured quads, made by walking the scene before anything is
// drawn, so that the engine can tell what a frame would show before it pays for showing it.
//
// Two lists that hold the same pictures (by serial), transforms and opacities in the same order
// look the same. A quad wholly outside the window is left out. A quad that covers the whole window with an opaque
// picture at full opacity hides every quad before it, and the clear too. Where only some quads changed, the part of the
// window they touch is all that needs drawing again.
#pragma once

#include "engine/backend/render_backend.h"

#include <optional>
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
    // The index of the last quad that hides everything before it, or 0 when none does. Worked
    // out once per list, while its pictures are alive.
    std::size_t firstVisible() const;
    // Same window, and the same pictures, places and opacities of the quads not hidden. `other`
    // is a list drawn earlier, whose firstVisible() was worked out when it was drawn.
    bool looksLike(const DrawList& other) const;
    // The part of the window where this frame may differ from `other` (drawn earlier): the
    // bounds, old and new, of the visible quads that are not the same in both. Outside it every
    // pixel is covered by the same quads in the same order. Empty when the windows differ.
    std::optional<Rect> changedSince(const DrawList& other) const;
    void swap(DrawList& other) noexcept {
        commands_.swap(other.commands_);
        serials_.swap(other.serials_);
        bounds_.swap(other.bounds_);
        std::swap(window_, other.window_);
        std::swap(firstVisible_, other.firstVisible_);
    }
    void clear() {
        commands_.clear();
        serials_.clear();
        bounds_.clear();
        firstVisible_ = kUnknown;
    }

private:
    Size window_;
    std::vector<DrawCommand> commands_;
    // Serials, kept beside the commands: a texture freed since the last frame may be reused at its
    // address, never under its serial.
    std::vector<std::uint64_t> serials_;
    // Each quad's bounds in window points, kept for the same reason.
    std::vector<Rect> bounds_;
    bool sameQuad(std::size_t i, const DrawList& other, std::size_t j) const;
    static constexpr std::size_t kUnknown = static_cast<std::size_t>(-1);
    mutable std::size_t firstVisible_ = kUnknown;
};

// True when the picture, drawn by `toWindow` at `opacity`, fills the window rectangle with opaque
// pixels: an opaque picture at full opacity, neither rotated nor sheared, whose rectangle holds
// the window's.
bool coversWindow(const DrawCommand& command, Size window);

} // namespace engine
