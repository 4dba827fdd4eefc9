/*
 * Changes a node's position, scale, rotation, opacity or picture over time, and combines such
 * changes in chains, groups and loops. start() binds an action to a node and resets its progress;
 * advance() then takes a time step, does its share of the work and returns the time it did not
 * need. Combining actions pass that remainder on, so no time is lost where one action ends and the
 * next begins. The progress lives in the action object itself, so one object must not run on two
 * nodes at once, though it can be started again after it ends.
 */
#include "engine/actions.h"

#include "engine/animation.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/sprite.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Frame times are sums of doubles: an action within this margin of its end ends in this frame.
constexpr double kTimeEpsilon = 1e-7;

// An action with a duration; subclasses set the node from the progress 0..1, and at 1 set the
// exact end value.
class IntervalAction : public Action {
public:
    explicit IntervalAction(double seconds) : duration_(seconds < 0 ? 0 : seconds) {}

    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0;
        done_ = false;
        begin();
    }

    // Returns the part of dt left after the end, or 0 while still running. With a duration of 1.0
    // and 0.9 elapsed, a dt of 0.3 makes 1.2, so the action ends and 0.2 is returned.
    double advance(double dt) override {
        if (done_) return dt;
        elapsed_ += dt;
        // A duration of 0 passes this test on the first advance, so the division below never sees
        // it.
        if (elapsed_ + kTimeEpsilon >= duration_) {
            done_ = true;
            update(1.0);
            // The margin can end an action slightly early, which would make the difference
            // negative.
            return std::max(0.0, elapsed_ - duration_);
        }
        update(elapsed_ / duration_);
        return 0;
    }

    bool isDone() const override { return done_; }
    double duration() const override { return duration_; }

protected:
    // Called by each start(), so subclasses read the node's current value here and not when the
    // action is made: a step of a sequence sets out from where the step before it left the node.
    virtual void begin() {}
    virtual void update(double progress) = 0;

private:
    double duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

// At the end b itself is returned, so rounding in the sum cannot leave the node just beside its
// target.
float lerp(float a, float b, double t) { return t >= 1.0 ? b : static_cast<float>(a + (b - a) * t); }

class MoveTo : public IntervalAction {
public:
    MoveTo(double s, Vec2 to) : IntervalAction(s), to_(to) {}
    void begin() override { from_ = target_->position(); }
    void update(double t) override { target_->setPosition({lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)}); }

private:
    Vec2 from_, to_;
};

class JumpTo : public IntervalAction {
public:
    JumpTo(double s, Vec2 to, float height, int jumps) : IntervalAction(s), to_(to), height_(height), jumps_(jumps) {}
    void begin() override { from_ = target_->position(); }
    void update(double t) override {
        if (t >= 1.0) {
            target_->setPosition(to_);
            return;
        }
        // frac is the progress within the current hop, and the parabola is 0 at both ends of a hop
        // and height_ at its middle. With 2 jumps and t = 0.25, frac is 0.5 and the hop is the
        // full height; at t = 0.125, frac is 0.25 and the hop is 0.75 of it.
        double frac = std::fmod(t * jumps_, 1.0);
        double hop = height_ * 4.0 * frac * (1.0 - frac);
        target_->setPosition({lerp(from_.x, to_.x, t), static_cast<float>(from_.y + (to_.y - from_.y) * t + hop)});
    }

private:
    Vec2 from_, to_;
    float height_;
    int jumps_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double s, float sx, float sy) : IntervalAction(s), toX_(sx), toY_(sy) {}
    void begin() override {
        fromX_ = target_->scaleX();
        fromY_ = target_->scaleY();
    }
    void update(double t) override { target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t)); }

private:
    float fromX_ = 1, fromY_ = 1, toX_, toY_;
};

// The turn is relative to the rotation found at each start, so repeating this action keeps adding
// to the angle.
class RotateBy : public IntervalAction {
public:
    RotateBy(double s, float degrees) : IntervalAction(s), delta_(degrees) {}
    void begin() override { from_ = target_->rotation(); }
    void update(double t) override {
        target_->setRotation(t >= 1.0 ? from_ + delta_ : static_cast<float>(from_ + delta_ * t));
    }

private:
    float from_ = 0, delta_;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double s, int opacity) : IntervalAction(s), to_(opacity) {}
    void begin() override { from_ = target_->opacity(); }
    void update(double t) override {
        // Rounded to the nearest whole opacity: halfway from 255 to 0 is 127.5, which gives 128.
        target_->setOpacity(t >= 1.0 ? to_ : static_cast<int>(std::lround(from_ + (to_ - from_) * t)));
    }

private:
    int from_ = 255, to_;
};

class Delay : public IntervalAction {
public:
    using IntervalAction::IntervalAction;
    void update(double) override {}
};

class Animate : public IntervalAction {
public:
    explicit Animate(std::shared_ptr<Animation> a) : IntervalAction(a ? a->duration() : 0), animation_(std::move(a)) {}
    void begin() override {
        // On a node that is not a sprite this is null: the action then shows nothing but still
        // takes its full time.
        sprite_ = kindCast<Sprite>(target_);
        // No frame has index -1, so the first update after a start sets a picture even when the
        // frame is the one shown last.
        shown_ = -1;
    }
    void update(double t) override {
        if (!sprite_ || !animation_ || animation_->frames().empty()) return;
        int n = static_cast<int>(animation_->frames().size());
        // Each frame gets an equal share of the progress: with 4 frames, t = 0.6 gives 2.4 and so
        // index 2. The limit keeps the index within the list.
        int index = t >= 1.0 ? n - 1 : std::min(n - 1, static_cast<int>(t * n));
        // Several updates usually fall within one frame, and the picture is set only when the
        // index changes.
        if (index == shown_) return;
        shown_ = index;
        sprite_->setPicture(animation_->frames()[static_cast<std::size_t>(index)]);
    }

private:
    std::shared_ptr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

// Instant actions do their work on their first advance and give all the time back.
class InstantAction : public Action {
public:
    void start(Node* target) override {
        Action::start(target);
        done_ = false;
    }
    double advance(double dt) override {
        if (!done_) {
            // Marked done before run(), so advancing this action again from within its own work
            // cannot run it twice.
            done_ = true;
            run();
        }
        return dt;
    }
    bool isDone() const override { return done_; }
    double duration() const override { return 0; }

protected:
    virtual void run() = 0;

private:
    bool done_ = false;
};

class CallBack : public InstantAction {
public:
    explicit CallBack(std::function<void()> fn) : fn_(std::move(fn)) {}
    void run() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class RemoveSelf : public InstantAction {
public:
    void run() override { target_->removeFromParent(true); }
};

// Runs its steps one after another. Null steps are dropped, and an endless step makes the total
// duration infinite, so the whole does not count as an ending action.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        std::erase(steps_, nullptr);
        for (const auto& s : steps_)
            duration_ += s->duration();
    }
    void start(Node* target) override {
        Action::start(target);
        index_ = 0;
        if (!steps_.empty()) steps_[0]->start(target);
    }
    double advance(double dt) override {
        while (index_ < steps_.size()) {
            // What a step leaves over goes to the next one in the same frame: with steps of 0.5
            // and 1.0, a first dt of 0.7 ends the first step and advances the second by 0.2.
            dt = steps_[index_]->advance(dt);
            // A step may have stopped this whole sequence, and then the next step must not be
            // started on the node.
            if (!steps_[index_]->isDone() || stopped_) return 0;
            // A step is started only when its turn comes, since starting it reads the node's
            // values.
            if (++index_ < steps_.size()) steps_[index_]->start(target_);
        }
        return dt;
    }
    bool isDone() const override { return index_ >= steps_.size(); }
    double duration() const override { return duration_; }

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
    double duration_ = 0;
};

// Runs its actions side by side and lasts as long as the longest; with none it is done at once.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {
        std::erase(actions_, nullptr);
        for (const auto& a : actions_)
            duration_ = std::max(duration_, a->duration());
    }
    void start(Node* target) override {
        Action::start(target);
        for (auto& a : actions_)
            a->start(target);
    }
    double advance(double dt) override {
        double left = dt;
        for (auto& a : actions_) {
            // The smallest remainder belongs to the action that ends last: with durations of 0.2
            // and 0.5, a dt of 0.6 leaves 0.4 and 0.1, so 0.1 is returned.
            if (!a->isDone()) left = std::min(left, a->advance(dt));
        }
        return isDone() ? left : 0;
    }
    bool isDone() const override {
        for (const auto& a : actions_)
            if (!a->isDone()) return false;
        return true;
    }
    double duration() const override { return duration_; }

private:
    std::vector<ActionPtr> actions_;
    double duration_ = 0;
};

// Never done, so it stays on its node until it is removed. Without an inner action it does
// nothing.
class RepeatForever : public Action {
public:
    explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
    void start(Node* target) override {
        Action::start(target);
        if (inner_) inner_->start(target);
    }
    double advance(double dt) override {
        if (!inner_) return 0;
        // An inner action without duration runs once per frame instead of looping endlessly.
        if (inner_->duration() <= 0) {
            inner_->advance(dt);
            inner_->start(target_);
            return 0;
        }
        while (true) {
            // One long frame can hold several rounds: with an inner duration of 0.25, a dt of 0.6
            // leaves 0.35, then 0.1, and the third round takes the rest.
            dt = inner_->advance(dt);
            if (!inner_->isDone() || stopped_) return 0;
            inner_->start(target_);
            // With no time left the new round waits for the next frame; going on would already run
            // an instant action at its head.
            if (dt <= 0) return 0;
        }
    }
    bool isDone() const override { return false; }
    double duration() const override { return std::numeric_limits<double>::infinity(); }

private:
    ActionPtr inner_;
};

} // namespace

// Clearing stopped_ lets an action that was stopped be started again.
void Action::start(Node* target) {
    target_ = target;
    stopped_ = false;
}

ActionPtr moveTo(double seconds, Vec2 target) { return std::make_shared<MoveTo>(seconds, target); }
ActionPtr jumpTo(double seconds, Vec2 target, float height, int jumps) {
    // At least one jump, as 0 would make the hop vanish and leave a plain move.
    return std::make_shared<JumpTo>(seconds, target, height, jumps < 1 ? 1 : jumps);
}
ActionPtr scaleTo(double seconds, float scale) { return std::make_shared<ScaleTo>(seconds, scale, scale); }
ActionPtr scaleTo(double seconds, float sx, float sy) { return std::make_shared<ScaleTo>(seconds, sx, sy); }
ActionPtr rotateBy(double seconds, float degrees) { return std::make_shared<RotateBy>(seconds, degrees); }
ActionPtr fadeIn(double seconds) { return std::make_shared<FadeTo>(seconds, 255); }
ActionPtr fadeOut(double seconds) { return std::make_shared<FadeTo>(seconds, 0); }
ActionPtr fadeTo(double seconds, int opacity) { return std::make_shared<FadeTo>(seconds, opacity); }
ActionPtr delay(double seconds) { return std::make_shared<Delay>(seconds); }
ActionPtr sequence(std::vector<ActionPtr> steps) { return std::make_shared<Sequence>(std::move(steps)); }
ActionPtr spawn(std::vector<ActionPtr> actions) { return std::make_shared<Spawn>(std::move(actions)); }
ActionPtr repeatForever(ActionPtr action) { return std::make_shared<RepeatForever>(std::move(action)); }
ActionPtr callback(std::function<void()> fn) { return std::make_shared<CallBack>(std::move(fn)); }
ActionPtr removeSelf() { return std::make_shared<RemoveSelf>(); }
ActionPtr animate(std::shared_ptr<Animation> animation) { return std::make_shared<Animate>(std::move(animation)); }

} // namespace engine
