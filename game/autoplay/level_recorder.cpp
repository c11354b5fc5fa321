/*
 * Fills one record in steps: the board resets it, the battle adds army, time and outcome, and
 * Finish writes it.
 */
#include "game/autoplay/level_recorder.h"

namespace game {

void LevelRecorder::BoardBegins(const BoardStart& start) {
    _current = LevelRecord{};
    _current.level = start.level;
    _current.scene = start.scene;
    // A level not yet in the map starts at 0, so its first try becomes 1.
    _current.attempt = ++_tries[start.level];
    _current.moneyBefore = start.money;
    _current.unitPrice = start.unitPrice;
    _current.cellPrice = start.cellPrice;
    _isBattleOver = false;
}

void LevelRecorder::BattleBegins(int squads, double armyStrength) {
    _current.squads = squads;
    _current.armyStrength = armyStrength;
}

void LevelRecorder::AddBattleTime(double gameSeconds) { _current.battleSeconds += gameSeconds; }

void LevelRecorder::BattleEnds(bool isWin) {
    _current.isWin = isWin;
    _isBattleOver = true;
}

std::optional<LevelRecord> LevelRecorder::Finish(int money) {
    if (!_isBattleOver) return std::nullopt;
    // Cleared so that a second call returns none and appends no duplicate line.
    _isBattleOver = false;
    _current.moneyAfter = money;
    _file.Append(ToJsonLine(_current));
    _file.Flush();
    return _current;
}

}  // namespace game
