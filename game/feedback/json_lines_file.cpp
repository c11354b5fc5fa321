/*
 * Joins the buffered lines into one block and appends it with a single write, on request or at
 * destruction.
 */
#include "game/feedback/json_lines_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace game {

JsonLinesFile::~JsonLinesFile() { Flush(); }

void JsonLinesFile::Flush() {
    if (_buffered.empty()) return;
    std::string text;
    for (const std::string& line : _buffered) text.append(line).push_back('\n');
    // Cleared before the write is tried, so lines that fail are not repeated by a later Flush.
    _buffered.clear();
    // Keeps an older, unrelated error from being named in the warning.
    errno = 0;
    std::ofstream out(_path, std::ios::app | std::ios::binary);
    if (out) out.write(text.data(), static_cast<std::streamsize>(text.size())).flush();
    if (out || _isFailureReported) return;
    _isFailureReported = true;
    std::fprintf(stderr, "warning: %s: cannot write analytics (%s); they are dropped, the game goes on\n",
                 _path.string().c_str(), errno ? std::strerror(errno) : "write failed");
}

}  // namespace game
