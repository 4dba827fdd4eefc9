// The pack's sounds: a looping background tune, eight short effects and four spoken praise words.
//
// Everything is synthesised here at 44.1 kHz mono and encoded to MPEG-1 Layer III with LAME. The
// spoken words come from the espeak-ng program, run only while the pack is generated.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::assets {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

// A gentle music-box tune in two phrases, rendered circularly so that its last sample flows into its
// first; the loop point sits in a rest at the end of the second phrase.
Samples backgroundMusic();

Samples buttonClick();   // a soft wooden click
Samples trackTap();      // a light tap with a short rise, for opening and sliding things
Samples dropInBar();     // a bouncing "bloop" as an item lands in the bar
Samples selectTool();    // a short two-note ping
Samples taskCompleted(); // a rising chime
Samples lockNotYet();    // a latch that will not give, then a falling "uh-uh": right code, too early
Samples lockSoftNo();    // one quiet low note: a wrong code
Samples doesNotFit();    // a wooden thud and a springy wobble: this item has no use here

// The words spoken by espeak-ng, resampled to kSampleRate. Throws when espeak-ng cannot be run.
Samples speak(const std::string& words, const std::string& voice = "en-us+f3");

// Constant bit rate MP3 with a LAME info frame (which carries the encoder delay and padding, so a
// gapless decoder can loop the tune exactly) and no ID3 tag.
std::vector<uint8_t> encodeMp3(const Samples& samples, int kbps);

} // namespace quorvane::assets
