/*
 * Opens the window through the window backend and wraps it in a View; the context attributes have
 * to be set before create(), which passes them on.
 */
#include "engine/application.h"

#include "engine/backend/window_backend.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {
ContextAttributes g_attributes;
}

void View::setContextAttributes(const ContextAttributes& attributes) { g_attributes = attributes; }
const ContextAttributes& View::contextAttributes() { return g_attributes; }

std::unique_ptr<View> View::create(const std::string& title) {
    WindowBackend* window = Engine::get().backends().window;
    // Having no window backend is not a failure: the View is then made without opening a window.
    if (window && !window->open(title, g_attributes)) {
        logWarning("view: the window \"%s\" could not be opened", title.c_str());
        return nullptr;
    }
    return std::unique_ptr<View>(new View(title));
}

Size View::frameSize() const { return Engine::get().windowSize(); }

Vec2 View::convertToGL(Vec2 viewPoint) const { return {viewPoint.x, frameSize().height - viewPoint.y}; }

} // namespace engine
