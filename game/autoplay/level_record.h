#pragma once
// One try at a level as the autoplaying player saw it, written as one JSON
// object a line into "autoplay.jsonl" in the data folder (the balance tool
// reads them):
//   {"level": 3, "scene": 3, "try": 1, "result": "win", "battleSeconds": 41.2,
//    "moneyBefore": 180, "moneyAfter": 377, "unitPrice": 300, "cellPrice": 300,
//    "squads": 4, "armyStrength": 5200}
// level: the level's number in the campaign (levels passed before it, plus
// one); scene: its build index, which repeats once the campaign wraps round;
// try: 1 for the first try at that level in this run; battleSeconds: game
// seconds from the battle's start to the deciding death; moneyBefore: the
// money when the board phase began, before any purchase; moneyAfter: the
// money when the result panel's button was pressed, the reward paid;
// unitPrice and cellPrice: the prices of the next squad and the next cell
// when the board phase began, as the merge panel's buttons showed them;
// squads and armyStrength: the army sent into the battle, its strength the
// sum over its squads of the squad's damage times its health (the unit
// config of the squad's type and grade).
#include <string>

namespace game {

struct LevelRecord {
    static constexpr const char* FILE_NAME = "autoplay.jsonl";

    int level = 0;
    int scene = 0;
    int attempt = 0;
    bool isWin = false;
    double battleSeconds = 0;
    int moneyBefore = 0;
    int moneyAfter = 0;
    int unitPrice = 0;
    int cellPrice = 0;
    int squads = 0;
    double armyStrength = 0;
};

// The record as one line of JSON, without the line break; seconds rounded
// to milliseconds so the text is the same wherever it is printed.
std::string ToJsonLine(const LevelRecord& record);

}  // namespace game
