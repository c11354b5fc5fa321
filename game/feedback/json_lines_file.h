#pragma once
// An append-only file of one JSON object a line, buffered in memory and
// written through on Flush and when destroyed. A file that cannot be
// written is reported once; its lines are dropped and the game goes on.
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {}
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // `line`: one serialised JSON object, without the line break.
    void Append(std::string line) { _buffered.push_back(std::move(line)); }
    void Flush();

    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
    std::vector<std::string> _buffered;
    bool _isFailureReported = false;
};

}  // namespace game
