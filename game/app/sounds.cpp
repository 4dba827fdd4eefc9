#include "app/sounds.h"

#include <engine/engine.h>

namespace game {

void PlayEffect(const char* file) { engine::Engine::get().audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

} // namespace game
