// Fixed game steps from real time, for a host whose frames come from the display (the browser's
// animation frames). Each display frame asks how many steps of the animation interval are due.
//
// A display frame that lasts within 3% of a whole number of steps counts as exactly that many,
// so a 60 Hz screen (59.94 Hz, 60.1 Hz, with the usual jitter of its time stamps) gets one step
// every frame instead of an occasional skipped or doubled one; game time then runs up to 3% off
// real time. At other rates (90 Hz, 120 Hz, 144 Hz) steps are rounded to the nearest whole
// number, so game time stays within half a step of real time.
//
// After a stall (a slow device, a debugger, a throttled tab) at most kMaxSteps run at once and
// the rest of the backlog is dropped: the game slows down for a moment instead of spending ever
// longer frames catching up.
#pragma once

namespace engine {

class FramePacer {
public:
    static constexpr int kMaxSteps = 4;
    static constexpr double kSnap = 0.03;

    // The number of steps to run now, 0 to kMaxSteps. `now` and `interval` are in seconds; the
    // first call after construction or restart() gives one step, so a frame shows at once.
    int advance(double now, double interval);
    // Forgets the time since the last call, as after the frame loop was stopped for a while.
    void restart() { started_ = false; }
    // Real time not yet turned into steps (negative when the steps ran ahead, by less than half
    // of one interval).
    double owed() const { return owed_; }

private:
    bool started_ = false;
    double last_ = 0;
    double owed_ = 0;
};

} // namespace engine
