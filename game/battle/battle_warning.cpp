/*
 * Remembers each reported key for the life of the process; a message given without a key serves as
 * its own.
 */
#include "game/battle/battle_warning.h"

#include <cstdio>
#include <unordered_set>

namespace game {

void WarnOnce(const std::string& message) { WarnOnce(message, message); }

void WarnOnce(const std::string& key, const std::string& message) {
    static std::unordered_set<std::string> reported;
    if (reported.insert(key).second) std::fprintf(stderr, "warning: %s\n", message.c_str());
}

}  // namespace game
