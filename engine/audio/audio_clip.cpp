/*
 * Makes immutable clips from WAV bytes and converts clip fields to and from JSON. Loading keeps
 * the whole file in memory and decodes it once only to learn its length; the samples are dropped,
 * and a backend that needs them decodes the stored bytes itself. A field is read by looking its
 * name up in the shared library and written back as that name.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/audio/audio_clip_library.h"

namespace engine {

namespace {
// Atomic because clips may be created on several threads. Backends can key decoded data by serial,
// since two clips with the same name still get different numbers.
std::atomic<std::uint64_t> g_nextSerial{1};

// 16-bit PCM mono: the smallest WAV every backend can play.
std::vector<std::uint8_t> silentWav(float seconds) {
    constexpr std::uint32_t kRate = 22050;
    // The fraction of a frame is dropped. Half a second gives 11025 frames, and at two bytes each
    // 22050 bytes of data.
    const auto frames = static_cast<std::uint32_t>(seconds * kRate);
    const std::uint32_t data = frames * 2;
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto put16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out the first 8 bytes of the 44-byte header, hence 36 plus the data:
    // 22086 for half a second.
    put32(36 + data);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(data);
    out.resize(out.size() + data, 0);
    return out;
}

// Length in seconds as SDL decodes the file, or a negative value.
float decodedLength(const std::vector<std::uint8_t>& bytes) {
    SDL_AudioSpec wavFormat;
    Uint8* buffer = nullptr;
    Uint32 size = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL close rw whether or not loading succeeds, so no path here has to free it.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &size)) return -1.f;
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (frameBytes <= 0 || wavFormat.freq <= 0) return -1.f;
    // The integer division counts whole frames. For 16-bit stereo at 44100 Hz a frame is 4 bytes,
    // so 88200 bytes are 22050 frames, or 0.5 seconds.
    return static_cast<float>(size / static_cast<Uint32>(frameBytes)) / static_cast<float>(wavFormat.freq);
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> bytes, float length)
    : name_(std::move(name)), bytes_(std::move(bytes)), length_(length), serial_(g_nextSerial++) {}

std::shared_ptr<const AudioClip> AudioClip::load(const std::string& path, std::string name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "warning: %s: sound clip file not found\n", path.c_str());
        return nullptr;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const float length = decodedLength(bytes);
    if (length < 0.f) {
        std::fprintf(stderr, "warning: %s: not a playable WAV file (%s)\n", path.c_str(), SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_shared cannot reach it and the pointer is built
    // from new.
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), std::move(bytes), length));
}

std::shared_ptr<const AudioClip> AudioClip::silent(std::string name, float seconds) {
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), silentWav(seconds), seconds));
}

void Codec<AudioClipPtr>::read(const Json& j, void* v, ReadContext&, const std::string& p) const {
    // A JSON null clears the field, while a name the library cannot load is an error that carries
    // the field's path.
    if (j.is_null()) {
        *static_cast<AudioClipPtr*>(v) = nullptr;
        return;
    }
    if (!j.is_string()) detail::wrongType(p, typeName(), j);
    AudioClipLibrary& library = AudioClipLibrary::shared();
    AudioClipPtr clip = library.get(j.get<std::string>());
    if (!clip) throw ContentError(p, "no sound clip \"" + j.get<std::string>() + "\" in " + library.folder());
    *static_cast<AudioClipPtr*>(v) = std::move(clip);
}

Json Codec<AudioClipPtr>::write(const void* v, const WriteContext&) const {
    const AudioClipPtr& clip = *static_cast<const AudioClipPtr*>(v);
    return clip ? Json(clip->name()) : Json(nullptr);
}

}  // namespace engine
