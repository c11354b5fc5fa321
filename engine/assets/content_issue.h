#pragma once
// One problem found in a content file: the file (relative to the content
// folder), the place in it as a JSON pointer, and what is wrong.
#include <string>

namespace engine {

struct ContentIssue {
    std::string file;
    std::string pointer;  // empty: the file as a whole
    std::string message;

    // "file:pointer: message", or "file: message" for a whole-file problem.
    std::string text() const;
    friend bool operator==(const ContentIssue&, const ContentIssue&) = default;
};

}  // namespace engine
