/*
 * Keeps built Detour data on disk and hands it back when the same ground is asked for again.
 * cachedMeshData flattens settings, surfaces and obstacles into one byte string, whose hash names
 * the file; load checks that file and copies the mesh out, and on a miss the mesh is built and
 * passed to store. The fields carry no tags, so load must read them in exactly the order store
 * writes them. The folder and the build string are shared globals without a lock, set through
 * setNavMeshCache.
 */
#include "engine/nav/nav_mesh_cache.h"

#include <DetourAlloc.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/core/cache_file.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// One file per set of inputs: a header, the build that made it, the inputs,
// then the Detour data with its length and checksum.
constexpr char kMagic[8] = {'I', 'M', 'N', 'A', 'V', 'M', 'S', 'H'};
// Raise this when the layout written by store changes: load discards files with any other number
// instead of misreading them.
constexpr std::uint32_t kFileVersion = 1;

fs::path cacheDir;
std::string programBuild;

// The inputs as bytes: what the mesh is a function of.
std::string inputBytes(const NavigationDef& def, const std::vector<std::array<glm::vec3, 4>>& surfaces,
                       const std::vector<nav_detail::ObstacleShape>& obstacles) {
    // These bytes are both hashed for the file name and compared in full by load. A setting that
    // begins to affect buildMeshData has to join this list, or a mesh built with its old value
    // would be loaded. The crowd settings, such as maxAgents, are left out, so changing them keeps
    // the file. Order counts too: the same surfaces listed differently make another key.
    std::string out;
    for (const float setting :
         {def.cellSize, def.cellHeight, def.agentRadius, def.agentHeight, def.agentMaxClimb, def.agentMaxSlope})
        putBytes(out, setting);
    // The counts mark where surfaces end and obstacles begin, so different mixes of the two cannot
    // yield the same bytes.
    putBytes(out, static_cast<std::uint32_t>(surfaces.size()));
    for (const auto& corners : surfaces) putBytes(out, corners);
    putBytes(out, static_cast<std::uint32_t>(obstacles.size()));
    for (const nav_detail::ObstacleShape& o : obstacles) {
        putBytes(out, o.footprint);
        putBytes(out, o.bottom);
        putBytes(out, o.top);
    }
    return out;
}

// A length-prefixed string at `at`; false when the bytes run out.
bool takeString(std::string_view in, std::size_t& at, std::string_view& text) {
    std::uint32_t length = 0;
    // Comparing with the bytes left, rather than adding length to `at`, keeps a huge length from
    // wrapping around. On success `text` points into `in` and lives no longer than its buffer.
    if (!takeBytes(in, at, length) || in.size() - at < length) return false;
    text = in.substr(at, length);
    at += length;
    return true;
}

void putString(std::string& out, std::string_view text) {
    putBytes(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

void discard(const fs::path& file, const char* problem) {
    std::fprintf(stderr, "navigation mesh cache %s: %s; building the mesh afresh\n", file.string().c_str(), problem);
    std::error_code ignored;
    // A failed removal is harmless to the caller, which builds the mesh anyway.
    fs::remove(file, ignored);
}

// The kept mesh, or nullopt when there is none for these inputs.
std::optional<nav_detail::MeshData> load(const fs::path& file, std::string_view inputs) {
    const std::optional<std::string> read = readCacheFile(file);
    if (!read) return std::nullopt;
    // The strings taken below are views into `read`, so they must not outlive this function.
    const std::string_view bytes = *read;
    std::size_t at = 0;
    char magic[sizeof kMagic];
    std::uint32_t version = 0, size = 0;
    std::int32_t polygons = 0;
    std::uint64_t checksum = 0;
    std::string_view build, keptInputs;
    // The reads run left to right and each advances `at`, so these conditions cannot be reordered.
    if (!takeBytes(bytes, at, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !takeBytes(bytes, at, version) || version != kFileVersion || !takeString(bytes, at, build) ||
        !takeString(bytes, at, keptInputs)) {
        discard(file, "not a navigation mesh cache file");
        return std::nullopt;
    }
    if (build != programBuild) {
        discard(file, "made by another build of the program");
        return std::nullopt;
    }
    // Another ground whose inputs share the file name's hash: not ours to judge.
    if (keptInputs != inputs) return std::nullopt;
    // The data must fill the rest of the file exactly: both a truncated file and one with extra
    // bytes at the end count as damaged.
    if (!takeBytes(bytes, at, polygons) || !takeBytes(bytes, at, size) || !takeBytes(bytes, at, checksum) ||
        bytes.size() - at != size || size == 0 || fnv1a(bytes.substr(at)) != checksum) {
        discard(file, "damaged");
        return std::nullopt;
    }
    // The buffer must come from dtAlloc because Navigation gives it to Detour with
    // DT_TILE_FREE_DATA, and Detour releases it with dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) return std::nullopt;
    std::memcpy(data, bytes.data() + at, size);
    return nav_detail::MeshData{data, static_cast<int>(size), polygons};
}

void store(const fs::path& file, std::string_view inputs, const nav_detail::MeshData& mesh) {
    const std::string_view data(reinterpret_cast<const char*>(mesh.data), static_cast<std::size_t>(mesh.size));
    // kMagic has no terminating zero, so its length is passed explicitly.
    std::string out(kMagic, sizeof kMagic);
    putBytes(out, kFileVersion);
    putString(out, programBuild);
    putString(out, inputs);
    putBytes(out, static_cast<std::int32_t>(mesh.polygons));
    putBytes(out, static_cast<std::uint32_t>(data.size()));
    putBytes(out, fnv1a(data));
    out += data;
    writeCacheFile(file, out);
}

}  // namespace

void setNavMeshCache(const fs::path& dir, std::string build) {
    cacheDir = dir;
    programBuild = std::move(build);
}

namespace nav_detail {

MeshData cachedMeshData(const NavigationDef& def, const std::vector<std::array<glm::vec3, 4>>& surfaces,
                        const std::vector<ObstacleShape>& obstacles) {
    if (cacheDir.empty()) return buildMeshData(def, surfaces, obstacles);
    const std::string inputs = inputBytes(def, surfaces, obstacles);
    // Sixteen hex digits, eight characters of extension and the terminating zero take 25 of the
    // 32.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.navmesh", static_cast<unsigned long long>(fnv1a(inputs)));
    const fs::path file = cacheDir / name;
    if (std::optional<MeshData> kept = load(file, inputs)) return *kept;
    MeshData built = buildMeshData(def, surfaces, obstacles);
    // Null data, when nothing walkable remains, is not kept, so such ground goes through the
    // builder each time. After a hash collision this writes to the other ground's path.
    if (built.data) store(file, inputs, built);
    return built;
}

}  // namespace nav_detail
}  // namespace engine
