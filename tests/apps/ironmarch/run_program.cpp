/*
 * Runs the real program through the shell and returns its exit code with everything it printed,
 * and provides the throwaway folders such runs work in. A folder lives as long as its TempDir, so
 * the object has to outlast each run and each read of the files left there.
 */
#include "tests/apps/ironmarch/run_program.h"

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace ironmarch::testing {

namespace {
// Inside single quotes only the quote itself is special to the shell: it's becomes 'it'\''s'.
std::string quote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
}  // namespace

ProgramResult runProgram(const std::vector<std::string>& args, const std::string& environment) {
    // The environment text goes in unquoted, so the shell reads NAME=value words as assignments
    // for this one command.
    std::string command = environment + " " + quote(IRONMARCH_EXE);
    for (const auto& a : args) command += " " + quote(a);
    command += " 2>&1";
    ProgramResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.output.append(buffer.data(), n);
    // The output is drained first, because a child blocked on a full pipe would never exit. Death
    // by a signal gives -1.
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

TempDir::TempDir() {
    // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
    std::string pattern = (std::filesystem::temp_directory_path() / "ironmarch-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& text) const { std::ofstream(file(name)) << text; }

}  // namespace ironmarch::testing
