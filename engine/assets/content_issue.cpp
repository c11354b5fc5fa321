/*
 * Builds the one-line form of an issue, which the folder check also uses to recognise repeats.
 */
#include "engine/assets/content_issue.h"

namespace engine {

std::string ContentIssue::text() const {
    const std::string shown = severity == IssueSeverity::Warning ? "warning: " + message : message;
    if (pointer.empty()) return file + ": " + shown;
    return file + ":" + pointer + ": " + shown;
}

}  // namespace engine
