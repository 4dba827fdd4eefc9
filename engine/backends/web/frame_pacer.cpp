#include "frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FramePacer::advance(double now, double interval) {
    if (!started_ || !(interval > 0)) {
        started_ = true;
        last_ = now;
        owed_ = 0;
        return 1;
    }
    // A clock that goes backwards (it should not) counts as no time at all.
    double gap = std::max(0.0, now - last_);
    last_ = now;
    double steps = gap / interval;
    double whole = std::round(steps);
    if (whole >= 1 && std::abs(steps - whole) <= kSnap) gap = whole * interval;
    owed_ += gap;
    // Rounding rather than truncating: the error stays within half a step and never adds up.
    double due = std::floor(owed_ / interval + 0.5);
    if (due > kMaxSteps) {
        owed_ = 0;
        return kMaxSteps;
    }
    owed_ -= due * interval;
    return static_cast<int>(due);
}

} // namespace engine
