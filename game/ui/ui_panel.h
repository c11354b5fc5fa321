#pragma once
// Base of every screen under the interface root. A panel is set up once per
// level by the root (Init stores the game's systems, then runs the panel's
// own LocalInit) and from then on shown and hidden by the root only.
#include <any>
#include <functional>
#include <memory>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/types/level_load_type.h"

namespace game {

class AudioSystem;
class CameraMovement;
class CostGradesCalculationSystem;
class Curtain;
class ISoundEffects;
class IStateMachine;
class LevelsLoadingSystem;
class MoneySystem;
class TimeScaleSystem;
class UICellsMediatorSystem;
class UIRoot;
class UnitsContainer;
class VibrationSystem;

// The collaborators every panel shares. The systems live for the whole run;
// the camera rig and the curtain are scene objects and are held by handle.
// The flow passes its game state machine as both state machines.
struct UISystems {
    MoneySystem* moneySystem = nullptr;
    std::shared_ptr<const UnitsContainer> unitsContainer;
    TimeScaleSystem* timeScaleSystem = nullptr;
    IStateMachine* gameStateMachine = nullptr;
    VibrationSystem* vibrationSystem = nullptr;
    engine::Handle<CameraMovement> camera;
    LevelsLoadingSystem* levelsLoadingSystem = nullptr;
    engine::Handle<Curtain> curtain;
    CostGradesCalculationSystem* costGradesCalculationSystem = nullptr;
    IStateMachine* globalStateMachine = nullptr;
    UICellsMediatorSystem* uiCellsMediatorSystem = nullptr;
    ISoundEffects* sounds = nullptr;     // none: a silent run
    AudioSystem* audioSystem = nullptr;  // the music and the sound switch; none: a silent run
    // Enters the level loading with this load type (the flow's states are
    // above the interface, so the flow hands this in).
    std::function<void(LevelLoadType)> loadLevel;
};

class UIPanel : public engine::Component {
    ENGINE_REFLECTED(UIPanel)
public:
    static void describe(engine::Fields<UIPanel>& f);

    // Stores the root and the systems, then runs LocalInit.
    void Init(UIRoot& ui, const UISystems& systems);

    // Shows the panel. Panels that override it call the base first, so they
    // are visible before their own work starts.
    virtual void Enable();
    // Shows the panel with a payload; the base ignores the payload. Panels
    // that take one cast it to their own payload type.
    virtual void Enable(const std::any& payload);
    virtual void Disable();

protected:
    // The panel's one-time set-up: button handlers, subscriptions, authored
    // poses to return to.
    virtual void LocalInit() = 0;

    // Null when the root is gone (the level is being torn down).
    UIRoot* Root() const;

    engine::Handle<UIRoot> _ui;
    TimeScaleSystem* _timeScaleSystem = nullptr;
    std::shared_ptr<const UnitsContainer> _unitsContainer;
    MoneySystem* _moneySystem = nullptr;
    engine::Handle<CameraMovement> _cameraMovement;
    IStateMachine* _gameStateMachine = nullptr;
    CostGradesCalculationSystem* _costGradesCalculationSystem = nullptr;
    engine::Handle<Curtain> _curtain;
    LevelsLoadingSystem* _levelsLoadingSystem = nullptr;
    VibrationSystem* _vibrationSystem = nullptr;
    IStateMachine* _globalStateMachine = nullptr;
    UICellsMediatorSystem* _uiCellsMediatorSystem = nullptr;
    ISoundEffects* _sounds = nullptr;
    AudioSystem* _audioSystem = nullptr;
    std::function<void(LevelLoadType)> _loadLevel;
};

// Reads a panel's payload, naming the panel and the payload type it expected
// when the caller sent something else.
template <class TPayload>
const TPayload& PayloadAs(const std::any& payload, const char* panel);

}  // namespace game

#include "game/ui/ui_panel.inl"
