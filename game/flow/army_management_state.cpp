/*
 * Runs the board phase between level loading and the battle. Enter looks up the scene's merge
 * field and keeps a handle to it, and Update drives that field and the vibration system once per
 * frame. The curtain and the field are checked at each use, so a level that lacks one skips that
 * step and the rest still runs.
 */
#include "game/flow/army_management_state.h"

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "game/feedback/analytics_system.h"
#include "game/feedback/audio_system.h"
#include "game/feedback/vibration_system.h"
#include "game/merge/merger.h"
#include "game/progress/money_system.h"
#include "game/ui/curtain.h"

namespace game {

ArmyManagementState::ArmyManagementState(engine::Handle<Curtain> curtain, VibrationSystem& vibrationSystem,
                                         MoneySystem& moneySystem, AnalyticsSystem& analyticsSystem,
                                         AudioSystem& audioSystem)
    : _curtain(curtain),
      _vibrationSystem(vibrationSystem),
      _moneySystem(moneySystem),
      _analyticsSystem(analyticsSystem),
      _audioSystem(audioSystem) {}

void ArmyManagementState::Enter() {
    engine::SceneManager& scenes = engine::Engine::current().scenes();
    _analyticsSystem.LevelEvent(scenes.activeScene().buildIndex(), LevelState::start);
    if (Curtain* curtain = _curtain.get()) curtain->SetActiveCurtain(false, {});
    // Searched on every entry because this state is built once and serves level after level, while
    // the Merger belongs to the loaded scene.
    _merger = scenes.findObjectOfType<Merger>();
    _audioSystem.PlayBackgroundMusic(MusicType::Merge);
}

void ArmyManagementState::Update() {
    if (Merger* merger = _merger.get()) merger->Tick();
    _vibrationSystem.Tick();
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    if (input && input->keyHeld("1")) _moneySystem.AddMoney(DEVELOPER_MONEY_PER_FRAME);
}

}  // namespace game
