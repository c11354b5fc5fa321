/*
 * Turns the squads handed over by the board into one flat list of fighters and runs the battle on
 * it. Enter must fill that list before StartBattle, and the per-frame and late ticks then go
 * straight to the battle controller. The state never ends the battle itself: the controller
 * receives the win and fail transitions when the level is wired.
 */
#include "game/flow/auto_battle_state.h"

#include "engine/core/engine.h"
#include "game/battle/battle_controller_system.h"
#include "game/feedback/analytics_system.h"
#include "game/feedback/audio_system.h"
#include "game/feedback/vibration_system.h"

namespace game {
namespace {
constexpr float BATTLE_START_VIBRATION = 100.f;
}  // namespace

AutoBattleState::AutoBattleState(IStateMachine& stateMachine, BattleControllerSystem& battleControllerSystem,
                                 VibrationSystem& vibrationSystem, AnalyticsSystem& analyticsSystem,
                                 AudioSystem& audioSystem)
    : _stateMachine(stateMachine),
      _battleControllerSystem(battleControllerSystem),
      _vibrationSystem(vibrationSystem),
      _analyticsSystem(analyticsSystem),
      _audioSystem(audioSystem) {}

void AutoBattleState::Enter(UnitContainerList playerUnits) {
    _playerUnits = std::move(playerUnits);
    // The battle knows bodies, not squads: squad by squad, in board order.
    std::vector<UnitController*> bodies;
    // A handle whose squad is gone is skipped. Squads of 3 and 2 bodies with an empty handle
    // between them give five pointers, the first squad's three in front.
    for (const auto& handle : _playerUnits)
        if (const UnitContainer* squad = handle.get())
            for (UnitController* body : squad->GetAllUnits()) bodies.push_back(body);
    _battleControllerSystem.StartBattle(bodies);
    _vibrationSystem.VibrateControl(BATTLE_START_VIBRATION, BATTLE_START_VIBRATION);
    _analyticsSystem.SendLevelStart(engine::Engine::current().scenes().activeScene().buildIndex(),
                                    LevelState::complete);
    // The battle track is started from the callback of the stop, not right after the call. The
    // lambda holds the audio system itself and not this state.
    _audioSystem.SmoothStopMusic(0.f, [&audio = _audioSystem] { audio.PlayBackgroundMusic(MusicType::Battle); });
}

void AutoBattleState::Update() {
    _battleControllerSystem.Update();
    _vibrationSystem.Tick();
}

void AutoBattleState::LateUpdate() { _battleControllerSystem.LateUpdate(); }

}  // namespace game
