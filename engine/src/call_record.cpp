/*
 * Logs calls in one shared list while enabled, until take() hands the list over and leaves it
 * empty.
 */
#include "engine/call_record.h"

namespace engine {

CallRecord& CallRecord::get() {
    static CallRecord record;
    return record;
}

void CallRecord::add(std::string kind, std::string argument, double value) {
    if (!enabled_) return;
    if (!calls_.empty()) {
        RecordedCall& last = calls_.back();
        // Only neighbours merge: A, A, B, A becomes A twice, B once, A once, which keeps the
        // order.
        if (last.kind == kind && last.argument == argument && last.value == value) {
            ++last.count;
            return;
        }
    }
    calls_.push_back({std::move(kind), std::move(argument), value, 1});
}

std::vector<RecordedCall> CallRecord::take() {
    std::vector<RecordedCall> out;
    out.swap(calls_);
    return out;
}

} // namespace engine
