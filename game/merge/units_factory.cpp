/*
 * Turns a type and a grade into a squad in the scene. Both CreateUnit overloads go through
 * InstantiateUnit, which looks up the template, copies its root and runs Init on the copy's
 * UnitContainer with the collaborators stored by the constructor. The result is null when the
 * template or that component is missing, so callers have to test it.
 */
#include "game/merge/units_factory.h"

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/camera.h"

namespace game {

// Apart from the camera, which is held by handle and read again for each squad, the collaborators
// are plain pointers and must outlive the last CreateUnit call.
UnitsFactory::UnitsFactory(std::shared_ptr<const UnitsContainer> unitsContainer, engine::Camera* camera,
                           TargetFinder* targetFinder, ICoroutineSystem* coroutineSystem,
                           ProjectilesFactory* projectilesFactory, BattleControllerSystem* battleController,
                           IBattleUI* uiRoot, VibrationSystem* vibrationSystem)
    : _unitsContainer(std::move(unitsContainer)),
      _camera(camera),
      _targetFinder(targetFinder),
      _coroutineSystem(coroutineSystem),
      _projectilesFactory(projectilesFactory),
      _battleController(battleController),
      _uiRoot(uiRoot),
      _vibrationSystem(vibrationSystem) {}

UnitContainer* UnitsFactory::CreateUnit(UnitType type, int grade) { return InstantiateUnit(type, grade); }

UnitContainer* UnitsFactory::CreateUnit(UnitType type, int grade, const glm::vec3& position) {
    UnitContainer* unit = InstantiateUnit(type, grade);
    // The move follows Init, so Init still sees the squad at the template's own position.
    if (unit) unit->transform().setPosition(position);
    return unit;
}

UnitContainer* UnitsFactory::InstantiateUnit(UnitType type, int grade) {
    // A null catalogue takes the same path as a missing template: a warning and a null result.
    const engine::Prefab* prefab = _unitsContainer ? _unitsContainer->GetUnitByTypeAndGrade(type, grade) : nullptr;
    const char* source = _unitsContainer && !_unitsContainer->sourcePath.empty() ? _unitsContainer->sourcePath.c_str()
                                                                                 : "the unit catalogue";
    if (!prefab) {
        std::fprintf(stderr, "warning: %s: no template for %s of grade %d\n", source, UnitTypeName(type).c_str(),
                     grade);
        return nullptr;
    }
    engine::Object* copy = engine::Engine::current().instantiate(prefab->root());
    auto* unit = copy->getComponent<UnitContainer>();
    if (!unit) {
        std::fprintf(stderr, "warning: %s: template %s of %s grade %d has no UnitContainer on its root\n", source,
                     prefab->path().c_str(), UnitTypeName(type).c_str(), grade);
        // The copy is already made at this point and must be removed, or a stray object would stay
        // behind.
        engine::Engine::current().destroy(copy);
        return nullptr;
    }
    unit->Init(type, grade, _camera.get(), _targetFinder, _coroutineSystem, _projectilesFactory, _battleController,
               _uiRoot, _vibrationSystem);
    return unit;
}

}  // namespace game
