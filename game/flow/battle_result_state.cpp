/*
 * Reports the outcome and then asks for the music to stop; one Enter serves both results, told
 * apart by the flag set at construction.
 */
#include "game/flow/battle_result_state.h"

#include "engine/core/engine.h"
#include "game/feedback/analytics_system.h"
#include "game/feedback/audio_system.h"

namespace game {
namespace {
constexpr float MUSIC_FADE_DELAY = 1.f;
}  // namespace

void BattleResultState::Enter() {
    _analyticsSystem.SendLevelFinish(engine::Engine::current().scenes().activeScene().buildIndex(), _isWin,
                                     LevelState::complete);
    _audioSystem.SmoothStopMusic(MUSIC_FADE_DELAY);
}

}  // namespace game
