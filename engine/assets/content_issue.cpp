#include "engine/assets/content_issue.h"

namespace engine {

std::string ContentIssue::text() const {
    if (pointer.empty()) return file + ": " + message;
    return file + ":" + pointer + ": " + message;
}

}  // namespace engine
