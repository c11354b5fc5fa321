/*
 * Hashes bytes and moves whole files between memory and disk; a failed read comes back as nullopt,
 * a failed write is not reported.
 */
#include "engine/core/cache_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace engine {

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash) {
    // The cast keeps bytes from 0x80 up from sign-extending into the upper bits where char is
    // signed.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

std::optional<std::string> readCacheFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

void writeCacheFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path partial = file.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return;
    }
    // The inner block has closed the stream by now, so a closed file is renamed.
    std::filesystem::rename(partial, file, error);
}

}  // namespace engine
