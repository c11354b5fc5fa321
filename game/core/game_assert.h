#pragma once
// Checks for programmer misuse in the game code. They stay on in release
// builds, because going past one would dereference nothing.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeindex>

namespace game {

// A readable class name for the messages below.
inline std::string TypeName(std::type_index type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : type.name();
}

[[noreturn]] inline void Fail(const char* file, int line, const std::string& message) {
    std::fprintf(stderr, "%s:%d: %s\n", file, line, message.c_str());
    std::abort();
}

}  // namespace game

#define GAME_CHECK(condition, message)                                 \
    do {                                                               \
        if (!(condition)) ::game::Fail(__FILE__, __LINE__, (message)); \
    } while (false)
