/*
 * Polls the keyboard once per update and flips the engine clock between two speeds, keeping no
 * state of its own.
 */
#include "game/ui/keyboard_cheats.h"

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"

namespace game {
namespace {
constexpr float NORMAL_TIME_SCALE = 1.f;
}  // namespace

ENGINE_REGISTER(KeyboardCheats)

void KeyboardCheats::describe(engine::Fields<KeyboardCheats>& f) {
    f.base<engine::Component>();
    f.add("_gameTimeScale", &KeyboardCheats::_gameTimeScale, "the fast time scale Space switches to");
}

void KeyboardCheats::update() {
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    if (!input || !input->keyPressed("Space")) return;
    engine::Time& time = engine::engineTime();
    // Any scale other than the fast one counts as normal: with 5 set, 1 becomes 5, 5 becomes 1,
    // and 0 also becomes 5.
    time.setTimeScale(time.timeScale() == _gameTimeScale ? NORMAL_TIME_SCALE : _gameTimeScale);
}

}  // namespace game
