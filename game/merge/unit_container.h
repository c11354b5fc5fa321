#pragma once
// A squad: one scene object standing on one cell, carrying its unit bodies
// and a star row that shows its grade. Type and grade never change; a merge
// replaces both squads by a new one.
#include <vector>

#include "engine/core/object.h"
#include "game/battle/unit_controller.h"
#include "game/merge/grades_stars_canvas.h"
#include "game/types/unit_type.h"

namespace engine {
class Camera;
}

namespace game {

class BattleControllerSystem;
class IBattleUI;
class ICoroutineSystem;
class ProjectilesFactory;
class TargetFinder;
class VibrationSystem;

class UnitContainer : public engine::Component {
    ENGINE_REFLECTED(UnitContainer)
public:
    static void describe(engine::Fields<UnitContainer>& f);

    UnitType Type = UnitType::Soldier;
    int Grade = 0;

    // Finds the star row, takes the type and grade, collects the active bodies
    // in child order, sets every body up for the battle with the level's
    // collaborators (the squad's type and grade; its values shared among its
    // bodies) and turns the star row towards the camera. Any pointer may be
    // null where no battle follows.
    void Init(UnitType type, int grade, const engine::Camera* camera, TargetFinder* targetFinder = nullptr,
              ICoroutineSystem* coroutineSystem = nullptr, ProjectilesFactory* projectilesFactory = nullptr,
              BattleControllerSystem* battleController = nullptr, IBattleUI* uiRoot = nullptr,
              VibrationSystem* vibrationSystem = nullptr);
    void SetActiveGradesCanvas(bool value);
    std::vector<UnitController*> GetAllUnits() const;

private:
    engine::Handle<engine::Object> _unitsContainer;
    engine::Handle<GradesStarsCanvas> _starsCanvas;
    std::vector<engine::Handle<UnitController>> _unitsInContainer;
};

// The squads handed to the battle, in cell order.
using UnitContainerList = std::vector<engine::Handle<UnitContainer>>;

}  // namespace game
