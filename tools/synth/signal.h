#pragma once
// A mono sample buffer and the small set of voices and filters our sounds
// are built from. Everything is deterministic: noise comes from our own
// generator, never from the platform.
#include <cstdint>
#include <functional>
#include <vector>

namespace synth {

inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265358979f;

// xorshift32: same numbers on every platform and compiler.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    float bipolar() {  // [-1, 1)
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 8388608.f - 1.f;
    }
    float unit() { return bipolar() * 0.5f + 0.5f; }

private:
    std::uint32_t state_;
};

using Curve = std::function<float(float)>;  // of seconds from the voice start

class Signal {
public:
    explicit Signal(float seconds = 0) : samples_(static_cast<std::size_t>(seconds * kRate), 0.f) {}
    std::vector<float>& samples() { return samples_; }
    const std::vector<float>& samples() const { return samples_; }
    float seconds() const { return static_cast<float>(samples_.size()) / kRate; }

    // Adds `voice` at `start` seconds, scaled by `gain`. With `wrap`, what
    // runs past the end continues at the start (seamless loops).
    void mix(const Signal& voice, float start, float gain = 1, bool wrap = false);
    void scale(float gain);
    // Scales so the loudest sample sits at `peak` (0..1).
    void normalise(float peak);
    // Gentle saturation that keeps peaks round.
    void saturate(float drive);
    // Short fades at both ends against clicks.
    void declick(float seconds = 0.004f);

private:
    std::vector<float> samples_;
};

// Voices: `length` seconds; `frequency` and `amplitude` are curves over time.
Signal sine(float length, const Curve& frequency, const Curve& amplitude);
// Two-operator FM: the carrier's phase is modulated by a sine at
// ratio × carrier frequency with the given index curve.
Signal fm(float length, const Curve& frequency, float ratio, const Curve& index, const Curve& amplitude);
// Band-limited saw from the first `harmonics` partials.
Signal saw(float length, const Curve& frequency, int harmonics, const Curve& amplitude);
Signal noise(float length, std::uint32_t seed, const Curve& amplitude);

// Filters, in place; cutoffs in Hz as curves over time.
void lowpass(Signal& s, const Curve& cutoff);
void highpass(Signal& s, const Curve& cutoff);
// Resonant band-pass (state-variable); q above 0.5, higher is narrower.
void bandpass(Signal& s, const Curve& centre, float q);

// Envelopes.
Curve decay(float peak, float halfLife);  // instant attack, exponential fall
Curve adsr(float attack, float decayTime, float sustain, float release, float length, float peak = 1);
Curve ramp(float from, float to, float length);  // linear, then held
Curve expRamp(float from, float to, float length);
Curve constant(float value);

// Equal-tempered pitch: MIDI note number to Hz.
float noteHz(float midi);

}  // namespace synth
