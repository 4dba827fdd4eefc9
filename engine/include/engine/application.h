// The application object and its view.
//
// The host creates one Application and hands it to Engine::launch(), which asks it for the
// context attributes, then calls its launch handler. The host later reports going to the
// background and returning through Engine::enterBackground() and Engine::enterForeground(), which
// call the two handlers.
#pragma once

#include "engine/geometry.h"

#include <memory>
#include <string>

namespace engine {

struct ContextAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    friend bool operator==(const ContextAttributes&, const ContextAttributes&) = default;
};

class Application {
public:
    virtual ~Application() = default;
    virtual bool onLaunch() = 0;
    virtual void onBackground() = 0;
    virtual void onForeground() = 0;
    // Called before the view exists; hands the attributes to View::setContextAttributes().
    virtual void initContextAttributes() {}
    // Called at the end of every frame that ran, after drawing: the place to notice what the
    // frame changed (and, say, save it).
    virtual void onFrameEnd() {}
};

// The window the game draws into, as the game sees it.
class View {
public:
    static std::unique_ptr<View> create(const std::string& title);
    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& contextAttributes();

    const std::string& title() const { return title_; }
    // Gives the window the picture `file` of the asset directory as its icon; false (and a
    // warning) when the picture cannot be read.
    bool setIcon(const std::string& file);
    // Window size in points.
    Size frameSize() const;
    // View coordinates (origin top-left, y down) to window points (origin bottom-left, y up).
    Vec2 convertToGL(Vec2 viewPoint) const;

private:
    explicit View(std::string title) : title_(std::move(title)) {}
    std::string title_;
};

} // namespace engine
