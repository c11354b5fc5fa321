#pragma once
// Building OpenGL shader programs, shared by everything that draws with the
// window's GL context. A source that does not compile or link prints the
// driver's log, naming `owner`, and still returns a program object, so a
// broken shader shows as missing drawing rather than a crash.
namespace engine {

// Needs a current GL context.
unsigned linkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* owner);

}  // namespace engine
