/*
 * Builds animations from picture file names and a single delay for all frames, and finds cached
 * ones by name, giving null for unknown names.
 */
#include "engine/animation.h"

namespace engine {

std::shared_ptr<Animation> Animation::create(std::vector<std::string> frameFiles, double delayPerFrame) {
    auto a = std::make_shared<Animation>();
    a->frames_ = std::move(frameFiles);
    a->delay_ = delayPerFrame;
    return a;
}

std::shared_ptr<Animation> AnimationCache::find(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

} // namespace engine
