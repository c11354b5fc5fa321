#pragma once
// Runs the game program with arguments and collects its exit code and output.
#include <string>
#include <vector>

namespace ironmarch::testing {

struct ProgramResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

ProgramResult runProgram(const std::vector<std::string>& args, const std::string& environment = {});

// A fresh temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::string path_;
};

}  // namespace ironmarch::testing
