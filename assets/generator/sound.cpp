#include "sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace quorvane::assets {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

int samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// White noise from a seed, the same on every run: values from -1 to 1.
class Noise {
public:
    explicit Noise(unsigned seed) : state_(seed) {}
    double next() {
        state_ = state_ * 1103515245u + 12345u;
        return ((state_ >> 16) & 0x7fff) / 16384.0 - 1.0;
    }

private:
    unsigned state_;
};

// A mixing buffer that can wrap: a note that rings past the end continues at the start, which is what
// makes the tune loop without a seam.
class Mix {
public:
    Mix(int length, bool circular) : buffer_(static_cast<size_t>(length), 0.0f), circular_(circular) {}

    // Sums without limiting. In a buffer of 100, a 20-sample note at 90 puts its last 10 samples
    // at 0 to 9 when circular and loses them otherwise. start must not be negative, and a circular
    // buffer must not be empty because of the modulo.
    void add(int start, const Samples& note, double gain) {
        const auto n = static_cast<long>(buffer_.size());
        for (size_t i = 0; i < note.size(); ++i) {
            long at = start + static_cast<long>(i);
            if (circular_)
                at %= n;
            else if (at >= n)
                break;
            buffer_[static_cast<size_t>(at)] += static_cast<float>(note[i] * gain);
        }
    }
    // Hands out the buffer itself so that a finished mix can be moved from; add nothing to the Mix
    // after that.
    Samples& samples() { return buffer_; }

private:
    Samples buffer_;
    bool circular_;
};

// A struck thing: two partials and a burst of noise, each dying away at its own rate.
struct Damped {
    double amplitude, decay; // decay per second
};
struct Partial {
    double hz, amplitude, decay;
};
Samples strike(double seconds, unsigned seed, Partial low, Partial high, Damped noise) {
    Samples out(static_cast<size_t>(samplesFor(seconds)));
    Noise source(seed);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double n = source.next();
        double v = noise.amplitude * n * std::exp(-noise.decay * t);
        for (const Partial& p : {low, high})
            v += p.amplitude * std::sin(kTwoPi * p.hz * t) * std::exp(-p.decay * t);
        out[i] = static_cast<float>(v);
    }
    return out;
}

// A bell with slightly inharmonic partials, the tune's lead voice.
Samples bell(double hz, double seconds) {
    Samples out(static_cast<size_t>(samplesFor(seconds)));
    constexpr std::array<std::array<double, 3>, 4> partials = {{
        {1.0, 1.0, 2.6}, // ratio, amplitude, decay per second
        {2.0, 0.35, 4.5},
        {3.01, 0.12, 6.0},
        {4.2, 0.05, 9.0},
    }};
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.006);
        double v = 0;
        for (const auto& p : partials)
            v += p[1] * std::exp(-p[2] * t) * std::sin(kTwoPi * hz * p[0] * t);
        out[i] = static_cast<float>(attack * v);
    }
    return out;
}

// A soft plucked string for the broken chords.
Samples pluck(double hz, double seconds) {
    Samples out(static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.004);
        // The overtone is damped twice, here by 8 and below by 5 per second, so it fades sooner
        // than the fundamental and the tone turns mellow.
        const double v = std::sin(kTwoPi * hz * t) + 0.3 * std::exp(-8 * t) * std::sin(kTwoPi * 2 * hz * t);
        out[i] = static_cast<float>(attack * std::exp(-5.0 * t) * v);
    }
    return out;
}

// A round bass note.
Samples bass(double hz, double seconds) {
    Samples out(static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double attack = std::min(1.0, t / 0.02);
        // After one second the decay alone still leaves exp(-1.2), about 0.3, so without this
        // release the note would stop with a click.
        const double release = std::min(1.0, (seconds - t) / 0.1);
        const double v = std::sin(kTwoPi * hz * t) + 0.2 * std::sin(kTwoPi * 2 * hz * t);
        out[i] = static_cast<float>(attack * release * std::exp(-1.2 * t) * v);
    }
    return out;
}

// A quiet sustained chord tone under everything, with a gentle swell.
Samples pad(double hz, double seconds) {
    Samples out(static_cast<size_t>(samplesFor(seconds)));
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double env = std::min({1.0, t / 0.5, (seconds - t) / 0.5});
        const double v =
            std::sin(kTwoPi * hz * t) + std::sin(kTwoPi * hz * 1.003 * t + 1.0) + 0.25 * std::sin(kTwoPi * hz * 2 * t);
        out[i] = static_cast<float>(std::max(0.0, env) * v);
    }
    return out;
}

// Scales quiet sounds up as well as loud ones down: a loudest value of 2.0 with peak 0.8 gives a
// factor of 0.4. Silence is left alone, which avoids dividing by zero.
void normalise(Samples& s, double peak) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    if (m <= 0) return;
    const float k = static_cast<float>(peak / m);
    for (float& v : s)
        v *= k;
}

// Both ramps are exactly zero at the outermost sample. Their lengths are capped at the sound's
// own, so in a very short sound they overlap and multiply.
void fadeEdges(Samples& s, double inSeconds, double outSeconds) {
    const size_t in = std::min(s.size(), static_cast<size_t>(samplesFor(inSeconds)));
    const size_t out = std::min(s.size(), static_cast<size_t>(samplesFor(outSeconds)));
    for (size_t i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

struct Chord {
    int bassNote;
    std::array<int, 3> tones;
};

struct Note {
    int midi; // -1 is a rest
    double beats;
};

} // namespace

Samples backgroundMusic() {
    // 16 bars of 4/4 at 120 beats a minute: exactly 32 seconds.
    constexpr double beat = 0.5;
    constexpr int beatsPerBar = 4;
    constexpr Chord C{48, {55, 60, 64}}, Am{45, {57, 60, 64}}, F{41, {57, 60, 65}}, G{43, {55, 59, 62}},
        Dm{50, {57, 62, 65}}, Em{40, {55, 59, 64}};
    const std::array<Chord, 16> bars = {C, Am, F, G, C, Am, Dm, G, F, G, Em, Am, F, G, C, C};
    const std::vector<std::vector<Note>> melody = {
        {{76, 1}, {79, 1}, {76, 2}},          {{81, 1}, {79, 1}, {76, 2}},
        {{77, 1}, {76, 1}, {72, 1}, {74, 1}}, {{74, 3}, {-1, 1}},
        {{72, 1}, {76, 1}, {79, 1}, {84, 1}}, {{81, 2}, {79, 2}},
        {{77, 1}, {76, 1}, {74, 2}},          {{71, 2}, {74, 2}},
        {{77, 1}, {81, 1}, {84, 2}},          {{83, 1}, {81, 1}, {79, 2}},
        {{79, 1}, {76, 1}, {71, 2}},          {{72, 1}, {76, 1}, {81, 2}},
        {{81, 1}, {79, 1}, {77, 1}, {76, 1}}, {{74, 2}, {79, 2}},
        {{76, 1}, {74, 1}, {72, 2}},          {{72, 2}, {-1, 2}},
    };
    const int barSamples = samplesFor(beat * beatsPerBar);
    const int total = barSamples * static_cast<int>(bars.size());
    Mix mix(total, true);

    for (size_t b = 0; b < bars.size(); ++b) {
        const int barStart = static_cast<int>(b) * barSamples;
        const Chord& chord = bars[b];
        const bool last = b + 1 == bars.size();
        // Bass on beats 1 and 3, chord tones as pad, broken chord in eighths.
        mix.add(barStart, bass(midiToHz(chord.bassNote), beat * 2), 0.30);
        if (!last) mix.add(barStart + 2 * samplesFor(beat), bass(midiToHz(chord.bassNote), beat * 2), 0.22);
        for (int tone : chord.tones)
            mix.add(barStart, pad(midiToHz(tone), last ? beat * 2 : beat * 4.4), 0.035);
        constexpr std::array<int, 8> arpeggio = {0, 1, 2, 1, 0, 1, 2, 1};
        const int eighths = last ? 4 : 8;
        for (int e = 0; e < eighths; ++e) {
            const int tone = chord.tones[static_cast<size_t>(arpeggio[static_cast<size_t>(e)])] + 12;
            mix.add(barStart + e * samplesFor(beat / 2), pluck(midiToHz(tone), 0.7), e % 4 == 0 ? 0.16 : 0.11);
        }
        double at = 0;
        for (const Note& n : melody[b]) {
            if (n.midi >= 0)
                mix.add(barStart + samplesFor(at * beat), bell(midiToHz(n.midi), n.beats * beat + 1.2), 0.32);
            at += n.beats;
        }
    }
    Samples out = std::move(mix.samples());
    normalise(out, 0.8);
    // The loop point falls in the closing rest; easing the last and first moments to silence keeps it
    // seamless even for a player that does not trim the encoder's start-up delay.
    fadeEdges(out, 0.01, 0.25);
    return out;
}

Samples buttonClick() {
    Samples out = strike(0.09, 12345, {1250, 1, 60}, {620, 0.5, 40}, {0.25, 400});
    normalise(out, 0.8);
    fadeEdges(out, 0.001, 0.01);
    return out;
}

Samples trackTap() {
    Samples out(static_cast<size_t>(samplesFor(0.22)));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = 700 + 500 * std::min(1.0, t / 0.08); // a short upward glide
        phase += kTwoPi * hz / kSampleRate;
        out[i] =
            static_cast<float>(std::sin(phase) * std::exp(-18 * t) + 0.3 * std::sin(2 * phase) * std::exp(-30 * t));
    }
    normalise(out, 0.75);
    fadeEdges(out, 0.002, 0.03);
    return out;
}

Samples dropInBar() {
    Samples out(static_cast<size_t>(samplesFor(0.45)));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Falls from 950 Hz towards 300 and is at about 311 when the sound ends.
        const double hz = 300 + 650 * std::exp(-9 * t);
        phase += kTwoPi * hz / kSampleRate;
        const double bounce = 1.0 + 0.6 * std::exp(-6 * t) * std::sin(kTwoPi * 9 * t);
        out[i] = static_cast<float>(std::sin(phase) * std::exp(-6 * t) * bounce);
    }
    normalise(out, 0.8);
    fadeEdges(out, 0.002, 0.05);
    return out;
}

Samples selectTool() {
    Mix mix(samplesFor(0.5), false);
    mix.add(0, bell(midiToHz(88), 0.5), 0.6);
    mix.add(samplesFor(0.07), bell(midiToHz(95), 0.43), 0.5);
    Samples out = std::move(mix.samples());
    normalise(out, 0.75);
    fadeEdges(out, 0.002, 0.08);
    return out;
}

Samples taskCompleted() {
    // The notes enter 0.09 seconds apart and last 1.5, so the fifth would end at 1.86. The mix is
    // not circular and cuts it at 1.6, where the fade-out hides the cut.
    Mix mix(samplesFor(1.6), false);
    constexpr std::array<int, 5> notes = {72, 76, 79, 84, 88};
    for (size_t i = 0; i < notes.size(); ++i)
        mix.add(samplesFor(0.09 * static_cast<double>(i)), bell(midiToHz(notes[i]), 1.5), 0.45);
    for (int tone : {60, 64, 67})
        mix.add(0, pad(midiToHz(tone), 1.4), 0.12);
    Samples out = std::move(mix.samples());
    normalise(out, 0.85);
    fadeEdges(out, 0.003, 0.2);
    return out;
}

namespace {

// A short metal clack of a latch that meets its stop.
Samples latchClack() { return strike(0.06, 777, {1800, 1, 70}, {2730, 0.6, 110}, {0.5, 160}); }

// A soft hollow note of odd harmonics, gliding from `hz` to `endHz`.
Samples mutedNote(double hz, double endHz, double seconds) {
    Samples out(static_cast<size_t>(samplesFor(seconds)));
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        phase += kTwoPi * (hz + (endHz - hz) * t / seconds) / kSampleRate;
        const double env = std::min({1.0, t / 0.012, (seconds - t) / 0.04}) * std::exp(-4 * t);
        const double v = std::sin(phase) + std::sin(3 * phase) / 5 + std::sin(5 * phase) / 14;
        out[i] = static_cast<float>(std::max(0.0, env) * v);
    }
    return out;
}

} // namespace

Samples lockNotYet() {
    Mix mix(samplesFor(0.62), false);
    mix.add(0, latchClack(), 0.7);
    mix.add(samplesFor(0.075), latchClack(), 0.6);
    mix.add(samplesFor(0.17), mutedNote(midiToHz(64), midiToHz(64), 0.17), 0.6);
    mix.add(samplesFor(0.35), mutedNote(midiToHz(59), midiToHz(58), 0.26), 0.6);
    Samples out = std::move(mix.samples());
    normalise(out, 0.8);
    fadeEdges(out, 0.002, 0.04);
    return out;
}

// Quieter than every other effect: it answers a guess, it does not scold.
Samples lockSoftNo() {
    Samples out = mutedNote(midiToHz(55), midiToHz(52), 0.3);
    normalise(out, 0.3);
    fadeEdges(out, 0.002, 0.05);
    return out;
}

// A dull wooden thud, then a short springy wobble that falls away: the item bounces back, it has
// no use here. Unlike the locks' hollow notes it has no steady pitch to hear as a tune.
Samples doesNotFit() {
    Samples out(static_cast<size_t>(samplesFor(0.36)));
    Noise noise(424242);
    double body = 0, spring = 0, low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        low += 0.08 * (noise.next() - low); // a soft, low-passed knock
        body += kTwoPi * (150 - 40 * std::min(1.0, t / 0.05)) / kSampleRate;
        const double thud = (std::sin(body) + 2.5 * low) * std::exp(-35 * t);
        const double st = std::max(0.0, t - 0.05);
        spring += kTwoPi * (430 - 180 * std::min(1.0, st / 0.28) + 45 * std::sin(kTwoPi * 17 * st)) / kSampleRate;
        const double wobble = t < 0.05 ? 0 : std::sin(spring) * std::min(1.0, st / 0.01) * std::exp(-9 * st);
        out[i] = static_cast<float>(thud + 0.55 * wobble);
    }
    normalise(out, 0.75);
    fadeEdges(out, 0.002, 0.04);
    return out;
}

Samples speak(const std::string& words, const std::string& voice) {
    // espeak-ng writes a WAV stream to standard output; the text goes on the command line quoted.
    const std::string command =
        std::string(QUORVANE_ESPEAK_NG) + " --stdout -v " + voice + " -s 140 -p 62 -a 160 \"" + words + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run espeak-ng");
    std::vector<uint8_t> wav;
    uint8_t chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        wav.insert(wav.end(), chunk, chunk + n);
    if (pclose(pipe) != 0 || wav.size() < 44) throw std::runtime_error("espeak-ng failed for \"" + words + "\"");

    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | wav[at + 3] << 24);
    };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(wav[at] | wav[at + 1] << 8); };
    int rate = 22050, channels = 1;
    size_t data = 0;
    for (size_t at = 12; at + 8 <= wav.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&wav[at], "fmt ", 4) == 0) {
            channels = u16(at + 10);
            rate = static_cast<int>(u32(at + 12));
        } else if (std::memcmp(&wav[at], "data", 4) == 0) {
            data = at + 8; // a streamed WAV may not know its data size; the rest of the stream is data
            break;
        }
        at += 8 + size;
    }
    if (data == 0 || channels < 1) throw std::runtime_error("espeak-ng gave no audio for \"" + words + "\"");
    Samples spoken;
    for (size_t at = data; at + 2 * channels <= wav.size(); at += 2 * channels)
        spoken.push_back(static_cast<int16_t>(u16(at)) / 32768.0f);

    // Resample to the pack's rate by linear interpolation, with a short tail of silence.
    const double step = static_cast<double>(rate) / kSampleRate;
    Samples out(static_cast<size_t>(spoken.size() / step) + static_cast<size_t>(samplesFor(0.1)), 0.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        const double src = i * step;
        const auto k = static_cast<size_t>(src);
        if (k + 1 >= spoken.size()) break;
        const double f = src - static_cast<double>(k);
        out[i] = static_cast<float>(spoken[k] * (1 - f) + spoken[k + 1] * f);
    }
    normalise(out, 0.9);
    fadeEdges(out, 0.005, 0.05);
    return out;
}

// Expects values from -1 to 1. The LAME handle is closed by hand before each throw and the return
// that follow its creation, so a new exit needs its own lame_close.
std::vector<uint8_t> encodeMp3(const Samples& samples, int kbps) {
    lame_t lame = lame_init();
    if (!lame) throw std::runtime_error("lame_init failed");
    lame_set_in_samplerate(lame, kSampleRate);
    lame_set_out_samplerate(lame, kSampleRate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 2);
    // An automatic ID3 tag would come first in the output, where the code below writes the info
    // frame.
    lame_set_write_id3tag_automatic(lame, 0);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        throw std::runtime_error("lame_init_params failed");
    }
    // LAME's worst case of 1.25 bytes a sample plus 7200, with 16384 more for the flush.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 + 16384);
    const int written =
        lame_encode_buffer_ieee_float(lame, samples.data(), samples.data(), static_cast<int>(samples.size()),
                                      out.data(), static_cast<int>(out.size()));
    if (written < 0) {
        lame_close(lame);
        throw std::runtime_error("lame encoding failed");
    }
    // LAME holds samples back until it can fill a frame; without the flush the end of the sound
    // would be missing.
    const int flushed = lame_encode_flush(lame, out.data() + written, static_cast<int>(out.size()) - written);
    out.resize(static_cast<size_t>(written + std::max(0, flushed)));
    // The first frame was reserved for the info tag; fill it in now that the totals are known.
    std::vector<uint8_t> tag(4096);
    const size_t tagSize = lame_get_lametag_frame(lame, tag.data(), tag.size());
    if (tagSize > 0 && tagSize <= out.size()) std::copy_n(tag.begin(), tagSize, out.begin());
    lame_close(lame);
    return out;
}

} // namespace quorvane::assets
