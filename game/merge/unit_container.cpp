/*
 * Gathers a squad's bodies and sets them up with a type, a grade and the battle's collaborators.
 * Init fills the body list that GetAllUnits reads and finds the star row that
 * SetActiveGradesCanvas shows or hides, so it has to run before either is of use. Bodies and star
 * row are held by handle and tested for null at each use.
 */
#include "game/merge/unit_container.h"

#include "engine/render/camera.h"

namespace game {

void UnitContainer::describe(engine::Fields<UnitContainer>& f) {
    f.add("_unitsContainer", &UnitContainer::_unitsContainer, "the object under which the unit bodies sit")
        .add("Type", &UnitContainer::Type, "unit kind, set again by Init")
        .add("Grade", &UnitContainer::Grade, "grade, set again by Init");
}

void UnitContainer::Init(UnitType type, int grade, const engine::Camera* camera, TargetFinder* targetFinder,
                         ICoroutineSystem* coroutineSystem, ProjectilesFactory* projectilesFactory,
                         BattleControllerSystem* battleController, IBattleUI* uiRoot,
                         VibrationSystem* vibrationSystem) {
    _starsCanvas = object().getComponentInChildren<GradesStarsCanvas>(true);
    Type = type;
    Grade = grade;
    // Emptied first, so that a second Init does not list bodies twice.
    _unitsInContainer.clear();
    // Only active bodies fight; the list keeps the children's order.
    std::vector<UnitController*> bodies;
    // The search starts at the children, so a body component on the squad's own root is not
    // collected.
    for (const auto& child : object().children())
        for (UnitController* body : child->getComponentsInChildren<UnitController>()) bodies.push_back(body);
    const int bodyCount = static_cast<int>(bodies.size());
    // A separate loop, because each body needs the final count: in a squad of three, all three
    // receive 3.
    for (UnitController* body : bodies) {
        body->Init(targetFinder, coroutineSystem, projectilesFactory, battleController, uiRoot, vibrationSystem, false,
                   type, grade, nullptr, bodyCount);
        _unitsInContainer.emplace_back(body);
    }
    if (GradesStarsCanvas* stars = _starsCanvas.get(); stars && camera)
        stars->SetLayoutForward(camera->transform().forward());
}

void UnitContainer::SetActiveGradesCanvas(bool value) {
    if (GradesStarsCanvas* stars = _starsCanvas.get()) stars->object().setActive(value);
}

std::vector<UnitController*> UnitContainer::GetAllUnits() const {
    std::vector<UnitController*> out;
    for (const auto& body : _unitsInContainer)
        if (UnitController* alive = body.get()) out.push_back(alive);
    return out;
}

ENGINE_REGISTER(UnitContainer)

}  // namespace game
