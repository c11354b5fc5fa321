#include "engine/platform/window/gl_program.h"

#include <epoxy/gl.h>

#include <cstdio>

namespace engine {

namespace {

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

}  // namespace

unsigned linkShaderProgram(const char* vertexSource, const char* fragmentSource, const char* owner) {
    const GLuint program = glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, owner);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, owner);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "%s: shader program does not link:\n%s\n", owner, log);
    }
    return program;
}

}  // namespace engine
