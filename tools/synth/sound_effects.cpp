/*
 * Composes the game's sound effects from the oscillators, noise, filters and envelopes of
 * signal.h. Small builders such as gunshot, explosion and bell return raw signals of uneven
 * loudness; soundEffects layers them, passes each result through finished for its final level and
 * edge fades, and collects them under their names. Because of that last step the builders can use
 * mix gains well above 1. Noise takes fixed seeds, and changing one changes the sound.
 */
#include <cmath>

#include "sounds.h"

namespace synth {

namespace {

// A gun: a band-passed crack over a falling thump.
Signal gunshot(float crackHz, float thumpHz, float length, std::uint32_t seed, float tail) {
    Signal out(length);
    // The tail lengthens both layers: at 0.05 the crack halves every 0.068 s and the thump every
    // 0.065 s.
    Signal crack = noise(length, seed, decay(1.f, 0.018f + tail));
    bandpass(crack, expRamp(crackHz, crackHz * 0.5f, length), 1.2f);
    out.mix(crack, 0, 1.4f);
    // The thump drops to 40% of its pitch in the first 0.12 s and holds there, whatever the length
    // of the shot.
    out.mix(sine(length, expRamp(thumpHz, thumpHz * 0.4f, 0.12f), decay(1.f, 0.04f + tail * 0.5f)), 0, 0.9f);
    out.saturate(1.6f);
    return out;
}

// An explosion: low-passed noise and a sub sweep, with crackles in the tail.
Signal explosion(float length, float body, std::uint32_t seed, int crackles) {
    Signal out(length);
    Signal rumble = noise(length, seed, decay(1.f, length * 0.22f));
    // Two low-passes in a row cut the highs more steeply than one. With a body of 60 Hz the first
    // closes from 480 to 60 Hz while the second stays at 360.
    lowpass(rumble, expRamp(body * 8.f, body, length));
    lowpass(rumble, constant(body * 6.f));
    out.mix(rumble, 0, 3.5f);
    out.mix(sine(length * 0.6f, expRamp(body * 1.2f, body * 0.35f, length * 0.5f), decay(1.f, length * 0.15f)), 0,
            0.9f);
    // Places and tunes the crackles from a seed derived from the rumble's, so one seed fixes the
    // whole explosion. Each crackle draws its time first and its pitch second; swapping the draws
    // would alter every explosion.
    Rng rng(seed * 7u + 3u);
    for (int i = 0; i < crackles; ++i) {
        const float at = 0.05f + rng.unit() * length * 0.6f;
        Signal bit = noise(0.05f, seed + 100u + static_cast<std::uint32_t>(i), decay(1.f, 0.008f));
        bandpass(bit, constant(900.f + rng.unit() * 2400.f), 2.f);
        // Later crackles are quieter: in a 1.4 s explosion, one at 0.7 s gets a gain of 0.25.
        out.mix(bit, at, 0.5f * (1.f - at / length));
    }
    out.saturate(1.3f);
    return out;
}

// A bell-like FM note.
Signal bell(float midi, float length, float brightness, float gain = 1) {
    // The modulation fades along with the volume, so the note starts bright and ends close to a
    // plain sine. Both half-lives follow the length, leaving about 4% of the volume at the end.
    return fm(length, constant(noteHz(midi)), 2.f, decay(brightness, length * 0.25f), decay(gain, length * 0.22f));
}

// A soft plucked note for jingles.
Signal pluck(float midi, float length, float gain = 1) {
    Signal s = saw(length, constant(noteHz(midi)), 8, decay(gain, length * 0.3f));
    // The closing filter takes the upper partials away first, as on a plucked string.
    lowpass(s, expRamp(4000.f, 600.f, length));
    return s;
}

Signal arpeggio(const std::vector<float>& notes, float step, float noteLength, float tail, bool bells) {
    // Leaves room for the last note to ring out: five notes with a step of 0.09 s and a length of
    // 0.6 s get 1.05 s, and the last one ends at 0.96 s. Notes longer than the step overlap.
    Signal out(step * static_cast<float>(notes.size()) + noteLength + tail);
    for (std::size_t i = 0; i < notes.size(); ++i)
        out.mix(bells ? bell(notes[i], noteLength, 2.5f) : pluck(notes[i], noteLength), step * static_cast<float>(i),
                0.6f);
    return out;
}

// A boss roar: a growling saw through moving formants, with breath noise.
Signal roar(float baseHz, float length, std::uint32_t seed) {
    // Shared by the voice and the breath, so both swell and fade together. The release takes the
    // last 45% of the length.
    const Curve envelope = adsr(0.12f, 0.3f, 0.8f, length * 0.45f, length);
    Signal voice = saw(
        length,
        [=](float t) { return baseHz * (1.f + 0.25f * std::sin(t * 3.f)) * (1.f + 0.03f * std::sin(t * 37.f)); }, 40,
        envelope);
    Signal growl(length);
    for (float formant : {500.f, 1100.f, 2400.f}) {
        // The filter works in place, so each formant needs its own copy of the unfiltered voice;
        // reusing one would chain the bands instead of adding them.
        Signal band = voice;
        // The centre slides from 0.8 to 1.1 times the formant over the roar, for example from 400
        // to 550 Hz.
        bandpass(
            band, [=](float t) { return formant * (0.8f + 0.3f * t / length); }, 4.f);
        growl.mix(band, 0, formant < 600.f ? 1.f : 0.6f);
    }
    Signal breath = noise(length, seed, envelope);
    bandpass(breath, constant(1400.f), 1.f);
    growl.mix(breath, 0, 0.25f);
    // Amplitude flutter makes it rasp.
    auto& v = growl.samples();
    // The gain swings between 0.5 and 1 about 31 times a second. It comes before the saturation,
    // which then bites harder on the loud half of each swing.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] *= 0.75f + 0.25f * std::sin(static_cast<float>(i) / kRate * 2.f * kPi * 31.f);
    growl.saturate(2.f);
    return growl;
}

// A merge chime: a bell triad that climbs a step of the major scale with
// every grade and grows brighter, with a sparkle on top from grade 5 on, so
// a higher merge is heard as one.
constexpr int kMergeGrades = 10;
// The grade must be 0 to 9, as it indexes the ten steps below; more grades need a longer table.
// Grade 5 adds 9 semitones, giving the root 76 and the triad 76, 80, 83.
Signal mergeChime(int grade) {
    constexpr float kMajorSteps[] = {0.f, 2.f, 4.f, 5.f, 7.f, 9.f, 11.f, 12.f, 14.f, 16.f};
    const float root = 67.f + kMajorSteps[grade];
    const float brightness = 2.f + 0.25f * static_cast<float>(grade);
    Signal chime(0.7f);
    const float notes[] = {root, root + 4.f, root + 7.f};
    for (int i = 0; i < 3; ++i) chime.mix(bell(notes[i], 0.45f, brightness), 0.06f * static_cast<float>(i), 0.6f);
    // Starts after the three triad notes have entered and ends at 0.62 s, inside the 0.7 s buffer.
    if (grade >= 5) chime.mix(bell(root + 12.f, 0.4f, brightness + 1.f, 0.5f), 0.22f, 0.5f);
    Signal shimmer =
        noise(chime.seconds(), 51u + static_cast<std::uint32_t>(grade), adsr(0.05f, 0.1f, 0.3f, 0.3f, chime.seconds()));
    bandpass(shimmer, constant(5000.f + 400.f * static_cast<float>(grade)), 3.f);
    chime.mix(shimmer, 0, 0.15f);
    return chime;
}

// The peak sets how loud an effect is next to the others. Fading comes after levelling, so a sound
// that is loudest in its first milliseconds can end slightly under the peak, but not over it.
Sound finished(std::string name, Signal s, float peak = 0.89f) {
    s.normalise(peak);
    s.declick();
    return {std::move(name), std::move(s)};
}

}  // namespace

std::vector<Sound> soundEffects() {
    std::vector<Sound> out;

    out.push_back(finished("shoot_soldier", gunshot(2600.f, 160.f, 0.22f, 11u, 0.f), 0.7f));
    out.push_back(finished("shoot_sniper", gunshot(3400.f, 120.f, 0.55f, 12u, 0.05f), 0.8f));
    out.push_back(finished("shoot_tank", gunshot(900.f, 70.f, 0.7f, 13u, 0.08f)));
    out.push_back(finished("shoot_artillery", explosion(0.9f, 55.f, 14u, 2)));
    {
        // Holds four shots of 0.12 s starting 0.08 s apart, the last ending right at 0.36 s. Each
        // has its own seed, so the burst is not one shot repeated.
        Signal burst(0.36f);
        for (int i = 0; i < 4; ++i)
            burst.mix(gunshot(2000.f, 140.f, 0.12f, 15u + static_cast<std::uint32_t>(i), 0.f),
                      0.08f * static_cast<float>(i));
        out.push_back(finished("shoot_helicopter", std::move(burst), 0.7f));
    }
    {
        // Rocket launch: a rising whoosh over a low burn.
        Signal launch(1.1f);
        Signal whoosh = noise(1.1f, 21u, adsr(0.05f, 0.3f, 0.7f, 0.6f, 1.1f));
        bandpass(whoosh, expRamp(300.f, 2600.f, 0.9f), 1.5f);
        launch.mix(whoosh, 0, 2.f);
        // A different seed from the whoosh keeps the two layers from being the same noise filtered
        // twice.
        Signal burn = noise(1.1f, 22u, decay(1.f, 0.35f));
        lowpass(burn, constant(200.f));
        launch.mix(burn, 0, 3.f);
        out.push_back(finished("ability_rocket", std::move(launch)));
    }

    out.push_back(finished(
        "ui_default_button",
        [] {
        Signal click(0.09f);
        // The volume halves every 12 ms, so the click has mostly died away by the time the pitch
        // reaches 900 Hz at 50 ms.
        click.mix(sine(0.09f, expRamp(1400.f, 900.f, 0.05f), decay(1.f, 0.012f)), 0);
        Signal tick = noise(0.02f, 31u, decay(1.f, 0.003f));
        highpass(tick, constant(3000.f));
        click.mix(tick, 0, 0.4f);
        return click;
        }(),
        0.6f));
    out.push_back(finished("ui_close", sine(0.12f, expRamp(900.f, 500.f, 0.1f), decay(1.f, 0.02f)), 0.5f));
    out.push_back(finished("ui_new_cell", arpeggio({76.f, 83.f}, 0.08f, 0.35f, 0.f, true), 0.7f));
    out.push_back(
        finished("ui_new_unit_panel", arpeggio({67.f, 72.f, 76.f, 79.f, 84.f}, 0.09f, 0.6f, 0.f, false), 0.8f));
    {
        Signal win = arpeggio({60.f, 64.f, 67.f, 72.f}, 0.14f, 0.5f, 0.f, false);
        Signal chord(1.6f);
        for (float n : {60.f, 64.f, 67.f, 72.f, 76.f}) chord.mix(pluck(n, 1.6f, 0.5f), 0);
        win.mix(chord, 0.56f, 1.f);
        Signal full(2.3f);
        full.mix(win, 0);
        out.push_back(finished("ui_win", std::move(full)));
    }
    {
        Signal fail(1.8f);
        const float notes[] = {67.f, 66.f, 65.f, 63.f};
        for (int i = 0; i < 4; ++i)
            fail.mix(pluck(notes[i], i == 3 ? 1.2f : 0.4f), 0.28f * static_cast<float>(i), 0.7f);
        out.push_back(finished("ui_fail", std::move(fail), 0.8f));
    }

    // Size is heard through length, body pitch and crackle count: the largest lasts 2.2 s around
    // 45 Hz with 24 crackles, the smallest 0.25 s around 120 Hz with one.
    out.push_back(finished("destroying_tower", explosion(1.4f, 60.f, 41u, 14)));
    out.push_back(finished("destroying_fortress", explosion(2.2f, 45.f, 42u, 24)));
    out.push_back(finished("destroying_ability_rocket", explosion(1.3f, 50.f, 43u, 6)));
    out.push_back(finished("destroying_projectile", explosion(0.25f, 120.f, 44u, 1), 0.6f));
    {
        Signal pop(0.35f);
        pop.mix(sine(0.2f, expRamp(500.f, 120.f, 0.15f), decay(1.f, 0.04f)), 0);
        Signal puff = noise(0.35f, 45u, decay(1.f, 0.06f));
        bandpass(puff, expRamp(2000.f, 500.f, 0.3f), 1.f);
        pop.mix(puff, 0, 0.8f);
        out.push_back(finished("destroying_unit", std::move(pop), 0.7f));
    }

    // The merge chime of each grade made, 0 to 9: "other_merge" is grade 0.
    for (int grade = 0; grade < kMergeGrades; ++grade)
        out.push_back(
            finished(grade == 0 ? "other_merge" : "other_merge_" + std::to_string(grade), mergeChime(grade), 0.75f));
    {
        Signal coins(0.9f);
        // Five pairs of bells, the higher one 40 ms behind the lower. The last ends at 0.78 s, so
        // the buffer cuts none off.
        for (int i = 0; i < 5; ++i) {
            coins.mix(bell(88.f, 0.25f, 1.5f), 0.11f * static_cast<float>(i), 0.5f);
            coins.mix(bell(93.f, 0.3f, 1.5f), 0.11f * static_cast<float>(i) + 0.04f, 0.5f);
        }
        out.push_back(finished("other_money", std::move(coins), 0.6f));
    }

    // Pitch and length are matched by index, so both arrays need an entry for each of the four
    // roars.
    const float roarHz[] = {70.f, 85.f, 60.f, 100.f};
    const float roarLength[] = {1.6f, 1.2f, 2.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        out.push_back(finished("roar_" + std::to_string(i + 1),
                               roar(roarHz[i], roarLength[i], 60u + static_cast<std::uint32_t>(i))));

    {
        Signal ice(1.0f);
        Rng rng(71u);
        // Pitches fall anywhere from 96 up to 106, not on whole semitones. The latest start is
        // under 0.55 s, so each 0.3 s bell fits in the buffer.
        for (int i = 0; i < 10; ++i) ice.mix(bell(96.f + rng.unit() * 10.f, 0.3f, 4.f, 0.6f), rng.unit() * 0.55f);
        Signal frost = noise(1.0f, 72u, decay(1.f, 0.2f));
        highpass(frost, constant(4000.f));
        ice.mix(frost, 0, 0.4f);
        out.push_back(finished("ice", std::move(ice), 0.7f));
    }
    return out;
}

}  // namespace synth
