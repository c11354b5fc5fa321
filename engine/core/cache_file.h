#pragma once
// Files a run leaves for later runs to skip work (linked shader programs,
// the content check's verdict, navigation meshes): reading one whole,
// writing one so that a run dying half-way leaves no torn file, and the
// hash their names and checksums use. Writing is best effort: a cache that
// cannot be written only costs the next run the work, so a full disk or a
// read-only folder is not worth a message. Safe from any thread for
// different files.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::uint64_t kFnv1aStart = 1469598103934665603ull;

// 64-bit FNV-1a of `bytes`, going on from `hash`.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = kFnv1aStart);

// A plain value's bytes appended to `out`, and read back at `at` (moving
// past it; false when the bytes run out).
template <class T>
void putBytes(std::string& out, const T& value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}
template <class T>
bool takeBytes(std::string_view in, std::size_t& at, T& value) {
    if (in.size() - at < sizeof value) return false;
    std::memcpy(&value, in.data() + at, sizeof value);
    at += sizeof value;
    return true;
}

// The file's bytes; nullopt when it is absent or cannot be read.
std::optional<std::string> readCacheFile(const std::filesystem::path& file);

// Writes `bytes` beside `file` and renames them over it, making its folder.
void writeCacheFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace engine
