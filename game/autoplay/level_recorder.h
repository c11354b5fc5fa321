#pragma once
// Keeps the record of the try in progress as the autoplaying player moves
// through it (board, battle, result) and appends it to the record file
// when the result panel sends the game on. Tries are counted per level
// for the run.
#include <filesystem>
#include <map>
#include <optional>

#include "game/autoplay/level_record.h"
#include "game/feedback/json_lines_file.h"

namespace game {

class LevelRecorder {
public:
    explicit LevelRecorder(std::filesystem::path file) : _file(std::move(file)) {}

    struct BoardStart {
        int level = 0, scene = 0, money = 0, unitPrice = 0, cellPrice = 0;
    };
    void BoardBegins(const BoardStart& start);
    void BattleBegins(int squads, double armyStrength);
    void AddBattleTime(double gameSeconds);
    void BattleEnds(bool isWin);
    // The result panel's button has loaded the next try: the record is
    // written (and flushed, so a run cut short keeps it). Returns it; none
    // when no battle of this try was seen ending.
    std::optional<LevelRecord> Finish(int money);

private:
    JsonLinesFile _file;
    std::map<int, int> _tries;  // by level
    LevelRecord _current;
    bool _isBattleOver = false;
};

}  // namespace game
