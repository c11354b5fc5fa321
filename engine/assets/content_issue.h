#pragma once
// One problem found in a content file: the file (relative to the content
// folder), the place in it as a JSON pointer, and what is wrong. An error is
// content the game refuses; a warning is content it plays as it stands, but
// probably not as its author meant (a level without a fortress).
#include <string>

namespace engine {

enum class IssueSeverity { Error, Warning };

struct ContentIssue {
    std::string file;
    std::string pointer;  // empty: the file as a whole
    std::string message;
    IssueSeverity severity = IssueSeverity::Error;

    // "file:pointer: message", or "file: message" for a whole-file problem;
    // a warning's message begins with "warning: ".
    std::string text() const;
    bool isError() const { return severity == IssueSeverity::Error; }
    friend bool operator==(const ContentIssue&, const ContentIssue&) = default;
};

}  // namespace engine
