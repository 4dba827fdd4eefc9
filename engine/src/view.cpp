/*
 * Opens the window through the engine's window backend, and answers questions of size and
 * coordinates from the engine's window size. The context attributes sit in one value shared by the
 * whole file and are read when create opens the window, so they must be set before that. Without a
 * window backend, create still returns a view.
 */
#include "engine/application.h"

#include "engine/backend/window_backend.h"
#include "engine/engine.h"
#include "engine/log.h"

#include "picture_decoder.h"

namespace engine {
namespace {
ContextAttributes g_attributes;
}

void View::setContextAttributes(const ContextAttributes& attributes) { g_attributes = attributes; }
const ContextAttributes& View::contextAttributes() { return g_attributes; }

std::unique_ptr<View> View::create(const std::string& title) {
    WindowBackend* window = Engine::get().backends().window;
    if (window && !window->open(title, g_attributes)) {
        logWarning("view: the window \"%s\" could not be opened", title.c_str());
        return nullptr;
    }
    return std::unique_ptr<View>(new View(title));
}

bool View::setIcon(const std::string& file) {
    WindowBackend* window = Engine::get().backends().window;
    if (!window) return false;
    const std::string& dir = Engine::get().assetDirectory();
    // With no asset directory the name is used as given; a bare "/" in front would make it a path
    // from the root.
    const DecodedPicture picture = decodePictureFile(dir.empty() ? file : dir + "/" + file);
    if (picture.rgba.empty()) {
        logWarning("view: the window's icon \"%s\" cannot be read (%s)", file.c_str(), picture.error.c_str());
        return false;
    }
    window->setIcon(picture.width, picture.height, picture.rgba.data());
    return true;
}

Size View::frameSize() const { return Engine::get().windowSize(); }

// In a window 640 high, y = 100 becomes 540, and converting again gives 100 back.
Vec2 View::convertToGL(Vec2 viewPoint) const { return {viewPoint.x, frameSize().height - viewPoint.y}; }

} // namespace engine
