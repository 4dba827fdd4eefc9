#include "closeup/lock_answer.h"

#include "app/settings.h"
#include "app/sounds.h"
#include "closeup/ring_alert.h"

#include <engine/actions.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace game {
namespace {

constexpr const char* kSoftNoStep = "LockSoftNo";

} // namespace

void LockAnswer::Turned(bool right, bool ready, bool full, std::span<const SpritePtr> parts) {
    // Any turn takes back a "no" still waiting for the pause.
    frame_.CancelStep(kSoftNoStep);
    if (right) {
        if (ready) return; // the lock opens
        PlayEffect(kSoundLockNotYet);
        Shake(parts);
    } else if (full) {
        frame_.ScheduleStep(
            kSoftNoStep, [] { PlayEffect(kSoundLockSoftNo); }, kPauseBeforeNo);
    }
}

// A damped swing from side to side about where the part stood when it began; it ends, or is
// finished early, exactly there.
class LockAnswer::ShakeAction : public engine::Action {
public:
    ShakeAction(double seconds, float swing) : seconds_(seconds), swing_(swing) {}

    void start(engine::Node* target) override {
        Action::start(target);
        home_ = target->position();
        elapsed_ = 0;
        done_ = false;
    }
    double advance(double dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        if (elapsed_ >= seconds_ || stopped_) {
            Finish();
            return std::max(0.0, elapsed_ - seconds_);
        }
        const double u = elapsed_ / seconds_;
        const double offset = std::sin(u * kSwings * 2 * std::numbers::pi) * (1 - u);
        target_->setPosition({home_.x + static_cast<float>(swing_ * offset), home_.y});
        return 0;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return seconds_; }

    void Finish() {
        if (done_ || !target_) return;
        target_->setPosition(home_);
        done_ = true;
    }

private:
    static constexpr double kSwings = 3;
    double seconds_;
    float swing_;
    engine::Vec2 home_{};
    double elapsed_ = 0;
    bool done_ = true;
};

void LockAnswer::Settle() {
    for (const auto& shake : shakes_)
        shake->Finish();
    shakes_.clear();
}

// Every part swings together; a shake asked for while one is under way is already answered.
void LockAnswer::Shake(std::span<const SpritePtr> parts) {
    if (ReduceMotion()) return; // the sound says it alone
    if (std::any_of(shakes_.begin(), shakes_.end(), [](const auto& shake) { return !shake->isDone(); })) return;
    shakes_.clear();
    for (const SpritePtr& part : parts) {
        auto shake = std::make_shared<ShakeAction>(kShakeSeconds, kShakeSwing * frame_.scaleMin);
        part->runAction(shake);
        shakes_.push_back(std::move(shake));
    }
}

} // namespace game
