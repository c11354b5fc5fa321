/*
 * Turns a pair of shader sources into a linked GL program, trying a binary saved by an earlier run
 * first. A hash of the sources names the cache file, and its contents have to match the running
 * driver and their own checksum before the binary reaches GL. A file that is read but fails a
 * check is discarded, and the program is then compiled from source and saved under the same name.
 * The cache folder is shared state, so it has to be set before the links that are meant to use it.
 */
#include "engine/platform/window/gl_program.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/cache_file.h"

namespace engine {

namespace {

// ---- Compiling -----------------------------------------------------------

GLuint compile(GLenum kind, const char* source, const char* owner) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "%s: shader does not compile:\n%s\n", owner, log);
    }
    return shader;
}

bool linked(GLuint program) {
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok != 0;
}

// ---- The binary cache ------------------------------------------------------
//
// One file per pair of sources: a header naming the driver that made the
// binary, the binary's format, length and checksum, then the binary.

constexpr char kMagic[8] = {'I', 'M', 'G', 'L', 'P', 'R', 'O', 'G'};
// Raise this when storeCached changes its layout: loadCached then discards older files instead of
// misreading them.
constexpr std::uint32_t kFileVersion = 1;

std::filesystem::path cacheDir;

std::string glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on an error, and a std::string cannot be built from null.
    return s ? s : "";
}

// What makes a binary usable: the same driver build on the same renderer.
std::string driverIdentity() {
    return glString(GL_VENDOR) + " | " + glString(GL_RENDERER) + " | " + glString(GL_VERSION);
}

struct CacheSlot {
    std::filesystem::path file;
    std::string driver;
};

// Without a folder or a binary format there is no slot, and linkShaderProgram then neither reads
// nor writes the cache.
std::optional<CacheSlot> cacheSlot(const char* vertexSource, const char* fragmentSource) {
    if (cacheDir.empty()) return std::nullopt;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats <= 0) return std::nullopt;  // the driver hands out no binaries
    // A zero byte between the sources, so moving text from one to the other changes the key.
    const std::uint64_t key = fnv1a(fragmentSource, fnv1a(std::string_view("", 1), fnv1a(vertexSource)));
    char name[32];
    // Sixteen hex digits and the seven-character ending make 23 characters, which fit with the
    // closing zero.
    std::snprintf(name, sizeof name, "%016llx.glprog", static_cast<unsigned long long>(key));
    return CacheSlot{cacheDir / name, driverIdentity()};
}

void discard(const CacheSlot& slot, const char* owner, const std::string& problem) {
    std::fprintf(stderr, "%s: shader cache %s: %s; compiling afresh\n", owner, slot.file.string().c_str(),
                 problem.c_str());
    // With an error code the removal does not throw; a file that cannot be removed is simply
    // checked again next time.
    std::error_code ignored;
    std::filesystem::remove(slot.file, ignored);
}

// The cached program, or 0 when there is none or it cannot be used.
GLuint loadCached(const CacheSlot& slot, const char* owner) {
    const std::optional<std::string> read = readCacheFile(slot.file);
    if (!read) return 0;
    const std::string& bytes = *read;
    std::size_t at = 0;
    char magic[sizeof kMagic];
    std::uint32_t version = 0, driverLength = 0, format = 0, length = 0;
    std::uint64_t checksum = 0;
    // Fields are read in the order storeCached writes them, and the chain stops at the first one
    // that is short or wrong. The driver length is held against the bytes left because a larger
    // one would carry at past the end, and the later bytes.size() - at would wrap round.
    if (!takeBytes(bytes, at, magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !takeBytes(bytes, at, version) || version != kFileVersion || !takeBytes(bytes, at, driverLength) ||
        bytes.size() - at < driverLength) {
        discard(slot, owner, "not a program cache file");
        return 0;
    }
    const std::string driver = bytes.substr(at, driverLength);
    at += driverLength;
    // The driver is not part of the file name, so after a driver update the same file is found,
    // dropped here and written anew.
    if (driver != slot.driver) {
        discard(slot, owner, "made by another driver (" + driver + ")");
        return 0;
    }
    // The length has to equal exactly what is left, so a cut-off file or one with extra bytes
    // fails before the checksum is computed.
    if (!takeBytes(bytes, at, format) || !takeBytes(bytes, at, length) || !takeBytes(bytes, at, checksum) ||
        bytes.size() - at != length || fnv1a(std::string_view(bytes).substr(at)) != checksum) {
        discard(slot, owner, "damaged");
        return 0;
    }
    const GLuint program = glCreateProgram();
    glProgramBinary(program, format, bytes.data() + at, static_cast<GLsizei>(length));
    // A driver may refuse even a binary with a matching identity, and reports that through the
    // link status.
    if (!linked(program)) {
        glDeleteProgram(program);
        discard(slot, owner, "refused by the driver");
        return 0;
    }
    return program;
}

void storeCached(const CacheSlot& slot, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    std::string binary(static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    // Fewer bytes than announced may be written; trimming keeps the stored length and checksum to
    // the real ones.
    binary.resize(static_cast<std::size_t>(written));
    std::string out(kMagic, sizeof kMagic);
    putBytes(out, kFileVersion);
    putBytes(out, static_cast<std::uint32_t>(slot.driver.size()));
    out += slot.driver;
    putBytes(out, static_cast<std::uint32_t>(format));
    putBytes(out, static_cast<std::uint32_t>(binary.size()));
    putBytes(out, fnv1a(binary));
    out += binary;
    writeCacheFile(slot.file, out);
}

}  // namespace

void setShaderCacheDir(const std::filesystem::path& dir) { cacheDir = dir; }

unsigned linkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* owner) {
    const std::optional<CacheSlot> slot = cacheSlot(vertexSource, fragmentSource);
    if (slot)
        if (const GLuint cached = loadCached(*slot, owner)) return cached;
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, owner);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, owner);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint acts on the next link, so it has to come before glLinkProgram.
    if (slot) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!linked(program)) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "%s: shader program does not link:\n%s\n", owner, log);
    } else if (slot) {
        // Only a linked program is stored, so a broken source is compiled again, and its log
        // printed, on each run.
        storeCached(*slot, program);
    }
    return program;
}

}  // namespace engine
