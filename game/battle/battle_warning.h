#pragma once
// Bad battle content (a template without its aiming point, a tuning record
// the battle cannot run as meant) is reported on the error stream once per
// distinct message, so a level of a thousand soldiers made from one faulty
// template says so once.
#include <string>

namespace game {

void WarnOnce(const std::string& message);
// Once per key: the first message of a kind names the first object it met.
void WarnOnce(const std::string& key, const std::string& message);

}  // namespace game
