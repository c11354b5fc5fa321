#include <cmath>

#include "sounds.h"

namespace synth {

namespace {

struct Chord {
    float root;                // MIDI note of the bass root
    std::vector<float> tones;  // chord tones above middle C, MIDI
};

struct Arrangement {
    float bpm;
    std::vector<Chord> bars;  // one chord per bar of four beats
    int bassPerBeat;          // bass notes per beat
    bool snare;               // backbeat on 2 and 4
    int hatsPerBeat;
    bool arpeggio;  // a plucked arpeggio over the pad
    std::uint32_t seed;
};

Signal kick() {
    Signal k = sine(0.35f, expRamp(120.f, 45.f, 0.12f), decay(1.f, 0.07f));
    Signal click = noise(0.01f, 5u, decay(1.f, 0.002f));
    k.mix(click, 0, 0.3f);
    return k;
}

Signal snare(std::uint32_t seed) {
    Signal s = noise(0.25f, seed, decay(1.f, 0.045f));
    bandpass(s, constant(1800.f), 0.8f);
    s.mix(sine(0.12f, expRamp(220.f, 160.f, 0.1f), decay(1.f, 0.03f)), 0, 0.5f);
    return s;
}

Signal hat(std::uint32_t seed, float length) {
    Signal h = noise(length, seed, decay(1.f, length * 0.2f));
    highpass(h, constant(7000.f));
    return h;
}

Signal padNote(float midi, float length) {
    Signal a = saw(length, constant(noteHz(midi)), 10, adsr(0.3f, 0.4f, 0.7f, 0.4f, length));
    Signal b = saw(length, constant(noteHz(midi) * 1.004f), 10, adsr(0.3f, 0.4f, 0.7f, 0.4f, length));
    a.mix(b, 0);
    lowpass(a, constant(1400.f));
    lowpass(a, constant(2000.f));
    return a;
}

Signal bassNote(float midi, float length) {
    Signal b = sine(length, constant(noteHz(midi)), adsr(0.005f, 0.08f, 0.7f, 0.03f, length));
    b.mix(sine(length, constant(noteHz(midi) * 2.f), adsr(0.005f, 0.05f, 0.3f, 0.03f, length)), 0, 0.35f);
    b.saturate(1.5f);
    return b;
}

Signal arpNote(float midi, float length) {
    Signal s = saw(length, constant(noteHz(midi)), 12, decay(1.f, 0.08f));
    lowpass(s, expRamp(5000.f, 800.f, length));
    return s;
}

// Renders whole bars into a buffer of exactly the loop's length; note tails
// past the end wrap to the start, so the loop joins without a seam.
Signal render(const Arrangement& a) {
    const float beat = 60.f / a.bpm;
    const float bar = beat * 4.f;
    Signal out(bar * static_cast<float>(a.bars.size()));
    Signal drums(out.seconds()), bass(out.seconds()), pads(out.seconds()), lead(out.seconds());
    const Signal k = kick();
    std::uint32_t seed = a.seed;
    for (std::size_t b = 0; b < a.bars.size(); ++b) {
        const Chord& chord = a.bars[b];
        const float at = bar * static_cast<float>(b);
        for (float tone : chord.tones) pads.mix(padNote(tone, bar), at, 0.18f, true);
        const int bassNotes = 4 * a.bassPerBeat;
        const float step = beat / static_cast<float>(a.bassPerBeat);
        for (int n = 0; n < bassNotes; ++n) {
            // Root with an octave jump on the offbeats keeps the line moving.
            const float note = chord.root + ((n % 4 == 3) ? 12.f : (n % 8 == 6 ? 7.f : 0.f));
            bass.mix(bassNote(note, step * 0.9f), at + step * static_cast<float>(n), 0.5f, true);
        }
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
            const float t = at + beat * static_cast<float>(beatIndex);
            if (a.snare || beatIndex % 2 == 0) drums.mix(k, t, 0.9f, true);
            if (a.snare && beatIndex % 2 == 1) drums.mix(snare(++seed), t, 0.45f, true);
            for (int h = 0; h < a.hatsPerBeat; ++h) {
                const float ht = t + beat * static_cast<float>(h) / static_cast<float>(a.hatsPerBeat);
                const bool accent = a.hatsPerBeat == 1 || h % 2 == 1;
                drums.mix(hat(++seed, 0.05f), a.hatsPerBeat == 1 ? ht + beat * 0.5f : ht, accent ? 0.22f : 0.12f, true);
            }
        }
        if (a.arpeggio) {
            const float arpStep = beat / 4.f;
            for (int n = 0; n < 16; ++n) {
                const float tone =
                    chord.tones[static_cast<std::size_t>(n) % chord.tones.size()] + ((n / 4) % 2 ? 12.f : 0.f);
                lead.mix(arpNote(tone, arpStep * 1.8f), at + arpStep * static_cast<float>(n), 0.14f, true);
            }
        }
    }
    out.mix(drums, 0);
    out.mix(bass, 0);
    out.mix(pads, 0);
    out.mix(lead, 0);
    out.saturate(1.2f);
    out.normalise(0.8f);
    return out;
}

}  // namespace

std::vector<Sound> musicLoops() {
    // Board: an easy I-vi-IV-V in C with a walking bass and light hats.
    const Arrangement board{
        100.f,
        {{36.f, {60.f, 64.f, 67.f}}, {45.f, {57.f, 60.f, 64.f}}, {41.f, {57.f, 60.f, 65.f}}, {43.f, {59.f, 62.f, 67.f}}},
        2,
        false,
        1,
        false,
        900u};
    // Battle: i-VI-III-VII in A minor, driving eighths, backbeat and an arpeggio.
    const Arrangement battle{132.f,
                             {{45.f, {57.f, 60.f, 64.f}},
                              {41.f, {57.f, 60.f, 65.f}},
                              {36.f, {55.f, 60.f, 64.f}},
                              {43.f, {55.f, 59.f, 62.f}},
                              {45.f, {57.f, 60.f, 64.f}},
                              {41.f, {57.f, 60.f, 65.f}},
                              {36.f, {55.f, 60.f, 64.f}},
                              {40.f, {56.f, 59.f, 64.f}}},
                             2,
                             true,
                             4,
                             true,
                             901u};
    return {{"music_merge", render(board)}, {"music_battle", render(battle)}};
}

}  // namespace synth
