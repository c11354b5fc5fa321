// The game's content rules beyond field types, through the folder check: a
// small sound folder passes, and each broken variant of it is named with its
// file, place and problem, as an error or, where the level still plays, as a
// warning.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/content_check.h"
#include "engine/core/engine.h"
#include "tests/assets/test_support.h"

namespace engine::test {
namespace {

// Joins the entries in the order given, so the fifth one is at /Units/4, the place several cases
// expect. No entries give an empty but valid list.
std::string unitsCatalogue(const std::vector<std::string>& entries) {
    std::string units;
    for (const std::string& entry : entries) units += (units.empty() ? "" : ", ") + entry;
    return R"({"type": "UnitsContainer", "Units": [)" + units + "]}";
}

// One unit type with a single grade, whose template is the sound squad. The type is pasted in
// unescaped, so it must need no JSON escaping.
std::string squadEntry(const std::string& type) {
    return R"({"Type": ")" + type + R"(", "Grades": [{"UnitPrefab": "units/squad.json"}]})";
}

// One entry for each unit type the catalogue is expected to cover. Cases reuse the first four and
// leave out or replace the last, Helicopter, so their issues name that type at index 4.
const std::vector<std::string> kAllTypes = {squadEntry("Soldier"), squadEntry("Sniper"), squadEntry("Artillery"),
                                            squadEntry("Tank"), squadEntry("Helicopter")};

// Spells out just the three fields that a unit cannot leave at their defaults: the cases below
// show each of them reported as 0 when it is absent. Health, damage and walking speed are not
// given here and pass with their defaults.
constexpr const char* kSoundUnit =
    R"({"type": "UnitConfig", "AggroRadius": 10, "AttackingSpeed": 1, "AttackingRadius": 5})";

// Builds the field around the given Merger members, which must not be empty because a comma
// already stands before them. The four cells A to D are there whatever the members say, so a case
// can change the row length or the list of cells without causing a dangling reference as a second
// issue.
std::string fieldTemplate(const std::string& merger) {
    return R"({"root": {"name": "Field", "components": [{"type": "Merger", )" + merger +
           R"(}], "children": [{"name": "A", "components": [{"type": "Cell", "IsLocked": false}]},
                              {"name": "B", "components": [{"type": "Cell"}]},
                              {"name": "C", "components": [{"type": "Cell"}]},
                              {"name": "D", "components": [{"type": "Cell"}]}]}})";
}

// Four different cells in rows of two, so the count divides evenly and no cell repeats. Cases that
// break one of these rules keep to the others.
constexpr const char* kSoundField =
    R"("_rowCount": 2, "_cells": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}, {"ref": "D"}])";

// The field is object 0 and the enemy container object 1. The extra text continues the field's
// entry and so must start with its own comma, as the override case does. The enemies are the
// container's children, separated by commas, and may be any objects, active or not.
std::string level(const std::string& enemies, const std::string& extra = "") {
    return R"({"objects": [{"name": "Field", "template": "board/field.json")" + extra +
           R"(}, {"name": "Enemies", "tag": "EnemiesContainer", "children": [)" + enemies + "]}]}";
}

// An active enemy but no fortress, which is enough for a level to play, so a level with only this
// one gets a warning and not an error.
constexpr const char* kSoldier = R"({"name": "Rifleman", "template": "battle/soldier.json"})";
// Meets the three fortress rules at once: there is a fortress among the enemies, it has an active
// tower, and the tower has an active soldier. Taking away the innermost part that is left brings
// up one of the three warnings each time.
constexpr const char* kFortress =
    R"({"name": "Fortress", "components": [{"type": "Fortress", "_config": "battle/tower.json"}],
        "children": [{"name": "Tower", "components": [{"type": "FortressTower"}],
                      "children": [{"name": "Gunner", "template": "battle/soldier.json"}]}]})";

// A small folder the check passes: a start-up scene, one level with a field
// and a fortress with a manned tower, the catalogues and the tuning records.
std::map<std::string, std::string> soundFolder() {
    // Built anew on each call, so a caller can change its copy freely. The files lean on each
    // other: the level, the squad and the soldier template all end at battle/unit.json, and every
    // unit type shares units/squad.json. A fault put into a shared file is therefore met by
    // several routes and must still be reported once.
    return {
        {"scenes.json", R"({"scenes": [{"index": 0, "name": "Preloader", "file": "scenes/preloader.json"},
                                        {"index": 1, "name": "Level1", "file": "scenes/level.json"}]})"},
        {"scenes/preloader.json", R"({"objects": [{"name": "Startup"}]})"},
        {"scenes/level.json", level(kFortress)},
        {"board/field.json", fieldTemplate(kSoundField)},
        {"battle/unit.json", kSoundUnit},
        {"battle/soldier.json",
         R"({"root": {"name": "Soldier", "components": [{"type": "DefaultUnit", "_config": "battle/unit.json"}]}})"},
        {"battle/tower.json", R"({"type": "TowerConfig"})"},
        {"battle/bullet.json", R"({"root": {"name": "Bullet"}})"},
        {"battle/projectiles.json", R"({"type": "ProjectilesContainer", "_projectilePairs": [
            {"Type": "Bullet_0", "Prefab": "battle/bullet.json"},
            {"Type": "StraightRocket_0", "Prefab": "battle/bullet.json"}]})"},
        {"battle/ability.json", R"({"type": "AbilityConfig"})"},
        {"units/squad.json", R"({"root": {"name": "Squad", "components": [{"type": "UnitContainer"}],
                                  "children": [{"name": "Body", "template": "battle/soldier.json"}]}})"},
        {"units/units.json", unitsCatalogue(kAllTypes)},
    };
}

// Lays the changes over the sound folder, writes the result to a fresh folder and checks it. A
// path that exists is replaced as a whole and a new one is added. There is no way to remove a
// file, so a case about something missing rewrites the file that should hold it.
std::vector<ContentIssue> check(const std::map<std::string, std::string>& changes) {
    std::map<std::string, std::string> files = soundFolder();
    // Assigning through the index replaces an entry, where insert would keep the sound text and
    // leave the case without its fault.
    for (const auto& [path, text] : changes) files[path] = text;
    ContentFolder folder;
    for (const auto& [path, text] : files) folder.write(path, text);
    Engine engine;
    return checkContent(folder.root());
}

// One issue to a line, for failure messages. A wrong count then shows every issue and not just the
// number.
std::string texts(const std::vector<ContentIssue>& issues) {
    std::string out;
    for (const auto& issue : issues) out += issue.text() + "\n";
    return out;
}

// The ground the table below stands on: as this folder gives no issues, warnings included, the
// single issue of a broken case must come from that case's change.
TEST(ContentRulesTest, TheSoundFolderPasses) {
    const std::vector<ContentIssue> issues = check({});
    EXPECT_TRUE(issues.empty()) << texts(issues);
}

// One rule broken by the smallest change that does it. The change must not break a second rule, as
// exactly one issue is expected.
struct BrokenCase {
    const char* name;
    std::map<std::string, std::string> changes;
    std::string where;    // "file:pointer" or "file" for the file as a whole
    // Often includes the reason that follows the number, so the explanation given to the content's
    // author is tested along with the value.
    std::string message;  // part of it
    // Most rows are errors and leave this out. Only those where the level still plays, or where a
    // unit type is merely absent, name Warning.
    IssueSeverity severity = IssueSeverity::Error;
};

// Makes a unit record from raw members, which must not be empty, as they follow a comma.
std::string unit(const std::string& fields) { return R"({"type": "UnitConfig", )" + fields + "}"; }
// The three values of the sound unit, for cases that break some other field. A case about one of
// these three writes its own list instead: adding a second AttackingSpeed after this text would be
// a duplicate key, which is a different issue.
constexpr const char* kRanges = R"("AggroRadius": 10, "AttackingSpeed": 1, "AttackingRadius": 5)";

// A field left at a bad default is reported at the place where it would stand: a unit without
// AttackingSpeed gets /AttackingSpeed although the file has no such key. Tuning written inline is
// reported inside the file that holds it, under _config. A row length overridden by a level is
// reported at the override in the scene, since the template's own value of 2 is sound.
const std::vector<BrokenCase>& brokenCases() {
    // Several rows also show that one fault does not set off the next. Four cells in rows of 3
    // leave one over and are reported, but a row length of 0 gives only its own issue and no
    // complaint about the division. The row length 8589934597, which would wrap to 5, stops at its
    // type. A level with no active enemy is not also told that it lacks a fortress.
    static const std::vector<BrokenCase> cases = {
        // Unit and tower tuning, from a record file and inline.
        {"unit without health",
         {{"battle/unit.json", unit(std::string(kRanges) + R"(, "HP": 0)")}},
         "battle/unit.json:/HP",
         "HP is 0, must be more than 0: such a unit dies at the first hit"},
        {"unit with negative damage",
         {{"battle/unit.json", unit(std::string(kRanges) + R"(, "Damage": -5)")}},
         "battle/unit.json:/Damage",
         "Damage is -5, must be more than 0"},
        {"unit without attack interval",
         {{"battle/unit.json", unit(R"("AggroRadius": 10, "AttackingRadius": 5)")}},
         "battle/unit.json:/AttackingSpeed",
         "AttackingSpeed is 0, must be more than 0"},
        {"unit that cannot walk",
         {{"battle/unit.json", unit(std::string(kRanges) + R"(, "MovementSpeed": -1)")}},
         "battle/unit.json:/MovementSpeed",
         "MovementSpeed is -1"},
        {"unit that notices nobody",
         {{"battle/unit.json", unit(R"("AttackingSpeed": 1, "AttackingRadius": 5)")}},
         "battle/unit.json:/AggroRadius",
         "AggroRadius is 0"},
        {"unit never in range",
         {{"battle/unit.json", unit(R"("AggroRadius": 10, "AttackingSpeed": 1, "AttackingRadius": -3)")}},
         "battle/unit.json:/AttackingRadius",
         "AttackingRadius is -3"},
        {"rocket without a blast",
         {{"battle/unit.json",
           unit(std::string(kRanges) + R"(, "SpawningProjectile": "StraightRocket_0", "ExplosionRange": 0)")}},
         "battle/unit.json:/ExplosionRange",
         "ExplosionRange is 0, must be more than 0: its blasts hit nobody"},
        {"inline unit tuning",
         {{"battle/soldier.json",
           R"({"root": {"components": [{"type": "DefaultUnit", "_config": {"AggroRadius": 10, "AttackingSpeed": 1}}]}})"}},
         "battle/soldier.json:/root/components/0/_config/AttackingRadius",
         "AttackingRadius is 0"},
        {"building without health",
         {{"battle/tower.json", R"({"type": "TowerConfig", "HP": 0})"}},
         "battle/tower.json:/HP",
         "HP is 0, must be more than 0: such a building falls at the first hit"},
        {"building soldiers without damage",
         {{"battle/tower.json", R"({"type": "TowerConfig", "TotalDamage": -1})"}},
         "battle/tower.json:/TotalDamage",
         "TotalDamage is -1"},
        {"building soldiers who see nothing",
         {{"battle/tower.json", R"({"type": "TowerConfig", "ChildUnitsHeightAttackingRadiusKoef": 0})"}},
         "battle/tower.json:/ChildUnitsHeightAttackingRadiusKoef",
         "ChildUnitsHeightAttackingRadiusKoef is 0"},
        // Projectiles.
        {"catalogue entry without a projectile template",
         {{"battle/projectiles.json", R"({"type": "ProjectilesContainer", "_projectilePairs": [
            {"Type": "Bullet_0", "Prefab": "battle/bullet.json"}, {"Type": "StraightRocket_0"}]})"}},
         "battle/projectiles.json:/_projectilePairs/1/Prefab",
         "StraightRocket_0 has no projectile template; its shots are lost"},
        {"unit firing a projectile the catalogue lacks",
         {{"battle/unit.json", unit(std::string(kRanges) + R"(, "SpawningProjectile": "Plasma")")}},
         "battle/unit.json:/SpawningProjectile",
         "the projectile Plasma has no template in the projectile catalogue (battle/projectiles.json)"},
        // The unit catalogue.
        {"catalogue without a unit type",
         {{"units/units.json", unitsCatalogue({kAllTypes[0], kAllTypes[1], kAllTypes[2], kAllTypes[3]})}},
         "units/units.json:/Units",
         "no entry for Helicopter; squads of that type cannot be made",
         IssueSeverity::Warning},
        {"unit type without grades",
         {{"units/units.json", unitsCatalogue({kAllTypes[0], kAllTypes[1], kAllTypes[2], kAllTypes[3],
                                               R"({"Type": "Helicopter", "Grades": []})"})}},
         "units/units.json:/Units/4/Grades",
         "Helicopter has no grades"},
        {"grade whose template is no squad",
         {{"units/units.json",
           unitsCatalogue({kAllTypes[0], kAllTypes[1], kAllTypes[2], kAllTypes[3],
                           R"({"Type": "Helicopter", "Grades": [{"UnitPrefab": "battle/bullet.json"}]})"})}},
         "units/units.json:/Units/4/Grades/0/UnitPrefab",
         "Helicopter grade 0: template \"battle/bullet.json\" has no UnitContainer on its root"},
        {"squad without a body",
         {{"units/empty.json", R"({"root": {"components": [{"type": "UnitContainer"}],
                                             "children": [{"name": "Off", "active": false,
                                                           "template": "battle/soldier.json"}]}})"},
          {"units/units.json",
           unitsCatalogue({kAllTypes[0], kAllTypes[1], kAllTypes[2], kAllTypes[3],
                           R"({"Type": "Helicopter", "Grades": [{"UnitPrefab": "units/empty.json"}]})"})}},
         "units/units.json:/Units/4/Grades/0/UnitPrefab",
         "Helicopter grade 0: template \"units/empty.json\" holds no active unit body"},
        // The rocket strike.
        {"strike without a charge time",
         {{"battle/ability.json", R"({"type": "AbilityConfig", "FillingDurationInSec": 0})"}},
         "battle/ability.json:/FillingDurationInSec",
         "FillingDurationInSec is 0, must be more than 0"},
        {"strike without a radius",
         {{"battle/ability.json", R"({"type": "AbilityConfig", "ActionRadius": -2})"}},
         "battle/ability.json:/ActionRadius",
         "ActionRadius is -2"},
        // The merge field, as authored and as a level overrides it.
        {"field without cells",
         {{"board/field.json", fieldTemplate(R"("_cells": [])")}},
         "board/field.json:/root/components/0/_cells",
         "the field has no cells"},
        {"field in rows of none",
         {{"board/field.json", fieldTemplate(R"("_rowCount": 0, "_cells": [{"ref": "A"}])")}},
         "board/field.json:/root/components/0/_rowCount",
         "_rowCount is 0, must be at least 1"},
        {"field overridden to rows of none",
         {{"scenes/level.json", level(kFortress, R"(, "overrides": {".": {"Merger": {"_rowCount": -1}}})")}},
         "scenes/level.json:/objects/0/overrides/./Merger/_rowCount",
         "_rowCount is -1, must be at least 1"},
        {"field with a short row",
         {{"board/field.json",
           fieldTemplate(R"("_rowCount": 3, "_cells": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}, {"ref": "D"}])")}},
         "board/field.json:/root/components/0/_cells",
         "4 cells are no whole number of rows of 3"},
        {"field listing a cell twice",
         {{"board/field.json",
           fieldTemplate(R"("_rowCount": 2, "_cells": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}, {"ref": "A"}])")}},
         "board/field.json:/root/components/0/_cells/3",
         "cell \"Field/A\" is listed again (first as cell 0)"},
        {"field row length that would wrap",
         {{"board/field.json",
           fieldTemplate(
               R"("_rowCount": 8589934597, "_cells": [{"ref": "A"}, {"ref": "B"}, {"ref": "C"}, {"ref": "D"}])")}},
         "board/field.json:/root/components/0/_rowCount",
         "8589934597 is out of range of int"},
        // The level's enemy side.
        {"level without an enemy container",
         {{"scenes/level.json", R"({"objects": [{"name": "Field", "template": "board/field.json"}]})"}},
         "scenes/level.json",
         "a level needs an object tagged \"EnemiesContainer\""},
        {"level whose enemies are all switched off",
         {{"scenes/level.json", level(R"({"name": "Off", "active": false, "template": "battle/soldier.json"},
                                        {"name": "Scenery"})")}},
         "scenes/level.json",
         "\"Enemies\" holds no active enemy"},
        {"level without a fortress",
         {{"scenes/level.json", level(kSoldier)}},
         "scenes/level.json",
         "the level has no Fortress among the enemies of \"Enemies\"",
         IssueSeverity::Warning},
        {"fortress without towers",
         {{"scenes/level.json",
           level(R"({"name": "Fortress", "components": [{"type": "Fortress", "_config": "battle/tower.json"}]})")}},
         "scenes/level.json",
         "fortress \"Enemies/Fortress\" has no active FortressTower",
         IssueSeverity::Warning},
        {"fortress tower without soldiers",
         {{"scenes/level.json",
           level(R"({"name": "Fortress", "components": [{"type": "Fortress", "_config": "battle/tower.json"}],
                     "children": [{"name": "Tower", "components": [{"type": "FortressTower"}]}]})")}},
         "scenes/level.json",
         "tower \"Enemies/Fortress/Tower\" has no active soldiers",
         IssueSeverity::Warning},
        {"free tower without soldiers",
         {{"scenes/level.json", level(std::string(kFortress) + R"(, {"name": "Outpost", "components": [
             {"type": "DestroyableTower", "_config": "battle/tower.json"}]})")}},
         "scenes/level.json",
         "tower \"Enemies/Outpost\" has no active soldiers",
         IssueSeverity::Warning},
    };
    return cases;
}

TEST(ContentRulesTest, EachBrokenRuleIsNamedOnceWithItsPlace) {
    // Each case gets its own folder and engine inside check, so nothing read for one case is left
    // over for the next.
    for (const BrokenCase& c : brokenCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<ContentIssue> issues = check(c.changes);
        // Ends the whole test at the first case with another count, so the cases after it do not
        // run. Going on would read the first of what may be an empty list.
        ASSERT_EQ(issues.size(), 1u) << texts(issues);
        const ContentIssue& issue = issues.front();
        // Rules about a level as a whole have no place inside the file and leave the pointer
        // empty, and then the file name alone is compared, with no colon. The comparison is exact,
        // so a pointer to the parent or to a neighbouring entry fails.
        EXPECT_EQ(issue.pointer.empty() ? issue.file : issue.file + ":" + issue.pointer, c.where) << issue.text();
        EXPECT_NE(issue.message.find(c.message), std::string::npos) << issue.text();
        // Checked apart from the message, which does not show it. Without this an error turned
        // into a warning would still pass the two checks above.
        EXPECT_EQ(issue.severity, c.severity) << issue.text();
    }
}

TEST(ContentRulesTest, AWarningSaysSoInItsText) {
    // Swaps the fortress for a lone soldier, the smallest change that gives a warning and no
    // error.
    const std::vector<ContentIssue> issues = check({{"scenes/level.json", level(kSoldier)}});
    ASSERT_EQ(issues.size(), 1u) << texts(issues);
    // Searching backwards from position 0 can match only at the very start, so this tests the
    // beginning of the text. The word "warning" stands between the place and the message, and as
    // the pointer is empty the place is just the file name.
    EXPECT_EQ(issues[0].text().rfind("scenes/level.json: warning: the level has no Fortress", 0), 0u)
        << issues[0].text();
    // The flag has to agree with the text, so that code which counts errors does not count this
    // one.
    EXPECT_FALSE(issues[0].isError());
}

}  // namespace
}  // namespace engine::test
