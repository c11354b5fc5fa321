#include "game/flow/army_management_state.h"

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"
#include "game/ui/curtain.h"
#include "game/feedback/vibration_system.h"
#include "game/merge/merger.h"
#include "game/progress/money_system.h"

namespace game {

ArmyManagementState::ArmyManagementState(engine::Handle<Curtain> curtain, VibrationSystem& vibrationSystem,
                                         MoneySystem& moneySystem)
    : _curtain(curtain), _vibrationSystem(vibrationSystem), _moneySystem(moneySystem) {}

void ArmyManagementState::Enter() {
    if (Curtain* curtain = _curtain.get()) curtain->SetActiveCurtain(false, {});
    _merger = engine::Engine::current().scenes().findObjectOfType<Merger>();
}

void ArmyManagementState::Update() {
    if (Merger* merger = _merger.get()) merger->Tick();
    _vibrationSystem.Tick();
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    if (input && input->keyHeld("1")) _moneySystem.AddMoney(DEVELOPER_MONEY_PER_FRAME);
}

}  // namespace game
