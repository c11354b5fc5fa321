// A special attack whose cooldown is zero or less is a content error, named
// with its file and field by the content check.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/assets/content_check.h"
#include "engine/core/engine.h"
#include "game/enemies/boss/air_strike_attack.h"
#include "game/enemies/boss/freeze_attack.h"
#include "game/enemies/boss/sword_attack.h"
#include "tests/support/fixture_helpers.h"

namespace game {
namespace {

TEST(BossContentTest, ACooldownOfZeroOrLessIsNamedAsAContentError) {
    // The attacks' classes are linked in and registered.
    ASSERT_TRUE(SwordAttack::staticType().create && FreezeAttack::staticType().create &&
                AirStrikeAttack::staticType().create);
    engine::Engine engine;
    const std::vector<engine::ContentIssue> issues =
        engine::checkContent(std::filesystem::path(BOSS_FIXTURES_DIR) / "bad_cooldown");
    std::vector<std::string> texts;
    for (const auto& issue : issues) texts.push_back(issue.text());
    ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
    EXPECT_EQ(texts[0],
              "scenes/arena.json:/objects/0/components/0/_cooldown: a special attack's cooldown must be more than 0 "
              "seconds, got 0; such an attack would be used at every attack turn");
    EXPECT_NE(texts[1].find("scenes/arena.json:/objects/0/components/1/_cooldown:"), std::string::npos) << texts[1];
    EXPECT_NE(texts[1].find("got -2.5"), std::string::npos) << texts[1];
}

}  // namespace
}  // namespace game
