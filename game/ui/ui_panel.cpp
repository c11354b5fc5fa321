/*
 * Copies the shared systems into the panel's own fields and then hands over to the subclass
 * through LocalInit. Showing and hiding only switch the object's active flag, which leaves those
 * fields untouched.
 */
#include "game/ui/ui_panel.h"

#include "game/ui/ui_root.h"

namespace game {

ENGINE_REGISTER(UIPanel)

void UIPanel::describe(engine::Fields<UIPanel>& f) { f.base<engine::Component>(); }

void UIPanel::Init(UIRoot& ui, const UISystems& systems) {
    _ui = &ui;
    _timeScaleSystem = systems.timeScaleSystem;
    _unitsContainer = systems.unitsContainer;
    _moneySystem = systems.moneySystem;
    _cameraMovement = systems.camera;
    _gameStateMachine = systems.gameStateMachine;
    _costGradesCalculationSystem = systems.costGradesCalculationSystem;
    _curtain = systems.curtain;
    _levelsLoadingSystem = systems.levelsLoadingSystem;
    _vibrationSystem = systems.vibrationSystem;
    _globalStateMachine = systems.globalStateMachine;
    _uiCellsMediatorSystem = systems.uiCellsMediatorSystem;
    _sounds = systems.sounds;
    _audioSystem = systems.audioSystem;
    _loadLevel = systems.loadLevel;
    // Has to stay last, so that a subclass can use the root and the systems in its set-up; any new
    // system must be stored above this call.
    LocalInit();
}

void UIPanel::Enable() { object().setActive(true); }

void UIPanel::Enable(const std::any&) { object().setActive(true); }

void UIPanel::Disable() { object().setActive(false); }

UIRoot* UIPanel::Root() const { return _ui.get(); }

}  // namespace game
