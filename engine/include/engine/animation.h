// Frame animations: a list of picture files shown one after another, each for the same delay.
// The cache keeps animations under a name so that one screen can define them and another run them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animation {
public:
    static std::shared_ptr<Animation> create(std::vector<std::string> frameFiles, double delayPerFrame);

    const std::vector<std::string>& frames() const { return frames_; }
    double delayPerFrame() const { return delay_; }
    double duration() const { return delay_ * static_cast<double>(frames_.size()); }

private:
    std::vector<std::string> frames_;
    double delay_ = 0;
};

class AnimationCache {
public:
    void add(const std::string& name, std::shared_ptr<Animation> animation) {
        animations_[name] = std::move(animation);
    }
    // Null when no animation has that name.
    std::shared_ptr<Animation> find(const std::string& name) const;
    void remove(const std::string& name) { animations_.erase(name); }

private:
    std::map<std::string, std::shared_ptr<Animation>> animations_;
};

} // namespace engine
