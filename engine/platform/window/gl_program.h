#pragma once
// Building OpenGL shader programs, shared by everything that draws with the
// window's GL context. A source that does not compile or link prints the
// driver's log, naming `owner`, and still returns a program object, so a
// broken shader shows as missing drawing rather than a crash.
//
// Linked programs can be kept between runs in a folder (the player's data
// folder), where the driver can hand out program binaries: a later run loads
// the binary instead of compiling. A cached binary made by another driver or
// from other sources is never used; a damaged one is discarded with a
// warning on stderr and the program compiled afresh. Main thread only.
#include <filesystem>

namespace engine {

// Needs a current GL context.
unsigned linkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* owner);

// The folder for cached program binaries (made when first written); an empty
// path turns the cache off, which is the default.
void setShaderCacheDir(const std::filesystem::path& dir);

}  // namespace engine
