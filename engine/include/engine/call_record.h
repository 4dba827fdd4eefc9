// A record of the calls the game makes to the outside world (music, effects, the Java bridge).
// The headless backend, and the desktop one in a scripted run, turn it on so that tests and scripts
// can see what would have been heard or sent. Identical calls in a row are merged with a count, so a call repeated
// every frame does not grow the record without bound.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct RecordedCall {
    std::string kind;     // "music.play", "music.pause", "music.resume", "music.volume",
                          // "effects.volume", "effect", "bridge"
    std::string argument; // file name or bridge method name, empty when there is none
    double value = 0;     // volume, or 1 for a looped track or effect
    int count = 1;
};

class CallRecord {
public:
    static CallRecord& get();

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }

    void add(std::string kind, std::string argument = {}, double value = 0);
    // Hands back everything recorded since the last call and forgets it.
    std::vector<RecordedCall> take();
    const std::vector<RecordedCall>& calls() const { return calls_; }

private:
    bool enabled_ = false;
    std::vector<RecordedCall> calls_;
};

} // namespace engine
