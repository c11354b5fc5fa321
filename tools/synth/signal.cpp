/*
 * Builds sounds one sample at a time: generators make a new buffer, filters rewrite one in place,
 * and Signal's methods combine and level the results. Pitch, volume and cutoff come in as curves,
 * closures asked for a value at each sample's time. Oscillators and filters carry state from one
 * sample to the next, so samples must be computed in order from the first.
 */
#include "signal.h"

#include <algorithm>
#include <cmath>

namespace synth {

// The buffer never grows: without wrap, samples falling outside it are dropped. With wrap, the
// double modulo also brings negative positions inside, so in a buffer of 100, 105 lands on 5 and
// -3 on 97.
void Signal::mix(const Signal& voice, float start, float gain, bool wrap) {
    const auto offset = static_cast<long>(std::lround(start * kRate));
    const long n = static_cast<long>(samples_.size());
    for (std::size_t i = 0; i < voice.samples_.size(); ++i) {
        long at = offset + static_cast<long>(i);
        if (wrap && n > 0) at = ((at % n) + n) % n;
        if (at >= 0 && at < n) samples_[static_cast<std::size_t>(at)] += voice.samples_[i] * gain;
    }
}

void Signal::scale(float gain) {
    for (float& v : samples_) v *= gain;
}

void Signal::normalise(float peak) {
    float loudest = 0.f;
    for (float v : samples_) loudest = std::max(loudest, std::abs(v));
    // A silent or empty signal is left alone, which avoids dividing by zero.
    if (loudest > 0.f) scale(peak / loudest);
}

// Dividing by tanh(drive) keeps 1 at 1 while quieter samples are lifted: with drive 2, 0.5 becomes
// about 0.79. The drive must not be 0.
void Signal::saturate(float drive) {
    const float norm = std::tanh(drive);
    for (float& v : samples_) v = std::tanh(v * drive) / norm;
}

void Signal::declick(float seconds) {
    // Stopping at half the buffer keeps the two fades from overlapping. The default 0.004 s is 88
    // samples.
    const std::size_t n = std::min(samples_.size() / 2, static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < n; ++i) {
        const float g = static_cast<float>(i) / static_cast<float>(n);
        samples_[i] *= g;
        samples_[samples_.size() - 1 - i] *= g;
    }
}

namespace {
template <class Sample>
Signal render(float length, Sample sample) {
    Signal s(length);
    auto& out = s.samples();
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = sample(static_cast<float>(i) / kRate);
    return s;
}
}  // namespace

// Summing the phase step by step lets the frequency move without jumps in the wave.
Signal sine(float length, const Curve& frequency, const Curve& amplitude) {
    float phase = 0.f;
    return render(length, [&](float t) {
        phase += 2.f * kPi * frequency(t) / kRate;
        return std::sin(phase) * amplitude(t);
    });
}

Signal fm(float length, const Curve& frequency, float ratio, const Curve& index, const Curve& amplitude) {
    float carrier = 0.f, modulator = 0.f;
    return render(length, [&](float t) {
        const float f = frequency(t);
        carrier += 2.f * kPi * f / kRate;
        modulator += 2.f * kPi * f * ratio / kRate;
        return std::sin(carrier + index(t) * std::sin(modulator)) * amplitude(t);
    });
}

Signal saw(float length, const Curve& frequency, int harmonics, const Curve& amplitude) {
    float phase = 0.f;
    return render(length, [&](float t) {
        const float f = frequency(t);
        phase += 2.f * kPi * f / kRate;
        float v = 0.f;
        // Partials stop below 9922 Hz, short of half the sample rate, where they would fold back
        // as false tones. At 2000 Hz the fourth is the last.
        for (int k = 1; k <= harmonics && f * static_cast<float>(k) < kRate * 0.45f; ++k)
            v += std::sin(phase * static_cast<float>(k)) / static_cast<float>(k);
        return v * 0.6f * amplitude(t);
    });
}

Signal noise(float length, std::uint32_t seed, const Curve& amplitude) {
    Rng rng(seed);
    return render(length, [&](float t) { return rng.bipolar() * amplitude(t); });
}

// One-pole filter: each sample moves y a fraction of the way to the input, about 0.25 at a 1000 Hz
// cutoff.
void lowpass(Signal& s, const Curve& cutoff) {
    float y = 0.f;
    auto& v = s.samples();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const float a = 1.f - std::exp(-2.f * kPi * cutoff(static_cast<float>(i) / kRate) / kRate);
        y += a * (v[i] - y);
        v[i] = y;
    }
}

void highpass(Signal& s, const Curve& cutoff) {
    float low = 0.f;
    auto& v = s.samples();
    for (std::size_t i = 0; i < v.size(); ++i) {
        const float a = 1.f - std::exp(-2.f * kPi * cutoff(static_cast<float>(i) / kRate) / kRate);
        // The low part must be updated from the input before the next line overwrites it.
        low += a * (v[i] - low);
        v[i] -= low;
    }
}

void bandpass(Signal& s, const Curve& centre, float q) {
    float low = 0.f, band = 0.f;
    const float damping = 1.f / std::max(q, 0.5f);
    auto& v = s.samples();
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Centres above 4410 Hz are treated as 4410.
        const float hz = std::min(centre(static_cast<float>(i) / kRate), kRate * 0.2f);
        const float f = 2.f * std::sin(kPi * hz / kRate);
        low += f * band;
        const float high = v[i] - low - damping * band;
        band += f * high;
        v[i] = band;
    }
}

Curve decay(float peak, float halfLife) {
    return [=](float t) { return peak * std::exp2(-t / halfLife); };
}

Curve adsr(float attack, float decayTime, float sustain, float release, float length, float peak) {
    return [=](float t) {
        float level;
        if (t < attack) level = t / attack;
        else if (t < attack + decayTime) level = 1.f - (1.f - sustain) * (t - attack) / decayTime;
        else level = sustain;
        // The release scales whatever level the earlier stages gave, so it may begin during attack
        // or decay without a jump.
        const float releaseStart = length - release;
        if (t > releaseStart) level *= std::max(0.f, 1.f - (t - releaseStart) / release);
        return level * peak;
    };
}

Curve ramp(float from, float to, float length) {
    return [=](float t) { return t >= length ? to : from + (to - from) * t / length; };
}

Curve expRamp(float from, float to, float length) {
    // Covers equal ratios in equal times: 400 to 100 passes 200 halfway. Both ends must be
    // non-zero and of the same sign.
    return [=](float t) { return t >= length ? to : from * std::pow(to / from, t / length); };
}

Curve constant(float value) {
    return [=](float) { return value; };
}

float noteHz(float midi) { return 440.f * std::exp2((midi - 69.f) / 12.f); }

}  // namespace synth
