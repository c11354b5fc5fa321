/*
 * Builds the line through an ordered JSON object, so the keys are printed in the order they are
 * assigned.
 */
#include "game/autoplay/level_record.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace game {

std::string ToJsonLine(const LevelRecord& record) {
    nlohmann::ordered_json line;
    line["level"] = record.level;
    line["scene"] = record.scene;
    line["try"] = record.attempt;
    line["result"] = record.isWin ? "win" : "loss";
    // Scaled, rounded and scaled back: 41.23456 becomes 41235, then 41.235.
    line["battleSeconds"] = std::round(record.battleSeconds * 1000.0) / 1000.0;
    line["moneyBefore"] = record.moneyBefore;
    line["moneyAfter"] = record.moneyAfter;
    line["unitPrice"] = record.unitPrice;
    line["cellPrice"] = record.cellPrice;
    line["squads"] = record.squads;
    line["armyStrength"] = std::round(record.armyStrength);
    return line.dump();
}

}  // namespace game
