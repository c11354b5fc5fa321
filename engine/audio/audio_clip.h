#pragma once
// A sound clip: the bytes of one WAV file and its length. Clips are shared
// and immutable; see audio.h for where they come from.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/reflect_codecs.h"

namespace engine {

class AudioClip {
public:
    // Reads and checks a WAV file; nullptr (with a warning naming the file)
    // when it is missing or not a WAV file SDL can decode.
    static std::shared_ptr<const AudioClip> load(const std::string& path, std::string name);
    // A clip of silence with no file behind it, for tests and placeholders.
    static std::shared_ptr<const AudioClip> silent(std::string name, float seconds);

    const std::string& name() const { return name_; }
    float length() const { return length_; }                           // seconds
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }  // the whole WAV file
    std::uint64_t serial() const { return serial_; }                   // unique per clip in this run

private:
    AudioClip(std::string name, std::vector<std::uint8_t> bytes, float length);

    std::string name_;
    std::vector<std::uint8_t> bytes_;
    float length_ = 0;
    std::uint64_t serial_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Clip fields are authored as the clip's name ("shoot_soldier"), looked up in
// the shared AudioClipLibrary.
template <>
class Codec<AudioClipPtr> : public BasicCodec<AudioClipPtr> {
public:
    std::string typeName() const override { return "sound clip name"; }
    void read(const Json& j, void* v, ReadContext& ctx, const std::string& p) const override;
    Json write(const void* v, const WriteContext& ctx) const override;
};

}  // namespace engine
