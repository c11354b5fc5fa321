// The game program's command line: the input is split at NUL bytes into
// arguments. Parsing must end in options or an exit code, never in an
// exception or a crash; what it prints is not checked.
#include <cstdint>
#include <string>
#include <vector>

#include "apps/ironmarch/game_app.h"
#include "apps/ironmarch/options.h"

// The help text's list of script commands needs the whole game; it is not
// what is fuzzed here.
std::string ironmarch::scriptCommandsHelp() { return {}; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kMaxArguments = 32;
    std::vector<std::string> arguments{"ironmarch"};
    std::string current;
    for (std::size_t i = 0; i < size && arguments.size() < kMaxArguments; ++i) {
        if (data[i] == 0) {
            arguments.push_back(std::move(current));
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty()) arguments.push_back(std::move(current));
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int exitCode = 0;
    const auto options = ironmarch::parseOptions(static_cast<int>(arguments.size()), argv.data(), exitCode);
    if (options && options->frames < -1) __builtin_trap();
    return 0;
}
