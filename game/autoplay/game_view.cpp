/*
 * Reads the live scene into the plain values the autoplaying player decides on. Nothing is cached:
 * each call searches the scene or the passed object again, and a missing object gives an empty or
 * zero result. Buttons and enemy points are also checked against the interface, so that something
 * covered on screen is not taken for a target.
 */
#include "game/autoplay/game_view.h"

#include <cstddef>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_input.h"
#include "game/abilities/ability_ui_data.h"
#include "game/battle/battle_controller_system.h"
#include "game/battle/unit_config.h"
#include "game/battle/unit_controller.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"
#include "game/merge/pointer_gestures.h"
#include "game/merge/unit_container.h"
#include "game/ui/tutorial_finger_movement_panel.h"

namespace game {

namespace {

// The first body present stands for the whole squad; null when there is none.
const UnitConfig* SquadConfig(const UnitContainer& squad) {
    for (const UnitController* body : squad.GetAllUnits())
        if (body) return &body->Config();
    return nullptr;
}

}  // namespace

std::optional<glm::vec2> UsableButtonCentre(const std::string& name) {
    const std::optional<glm::vec2> centre = ShownButtonCentre(name);
    const engine::UiInput* ui = engine::Engine::current().module<engine::UiInput>();
    if (!centre || !ui) return std::nullopt;
    // Asks which button would take a press at that point. A different button on top, or one that
    // is not interactable, makes this one unusable.
    const engine::Button* button = ui->interactableButtonAt(*centre);
    if (!button || button->object().name() != name) return std::nullopt;
    return centre;
}

BoardView ReadBoard(const Merger& merger) {
    BoardView board;
    for (const Cell* cell : merger.GetCellsArray()) {
        // A null cell keeps the default view, locked and empty, so that positions in the list
        // still match the merger's array.
        BoardCellView view;
        if (cell) {
            view.isLocked = cell->IsLocked();
            // A squad the merger would not join with its own equal counts as top grade.
            if (const UnitContainer* squad = cell->UnitContainer.get())
                view.squad = BoardSquad{squad->Type, squad->Grade, !merger.IsCanMerge(*squad, *squad)};
        }
        board.cells.push_back(view);
    }
    board.canBuyUnit = UsableButtonCentre("BuyUnitButton").has_value();
    board.canBuyCell = UsableButtonCentre("BuyCellButton").has_value();
    board.canStartBattle = merger.IsCanStartGame() && UsableButtonCentre("BattleButton").has_value();
    return board;
}

std::optional<glm::vec2> RestingTutorialFinger() {
    const auto* finger = engine::Engine::current().scenes().findObjectOfType<TutorialFingerMovementPanel>();
    // While the finger is acting out a gesture there is no single spot to touch.
    if (!finger || finger->IsGestureRunning()) return std::nullopt;
    return finger->ShownScreenPoint();
}

// Reads the count the panel last showed rather than the timer's stock; without a panel it is 0.
int ShownRockets() {
    const AbilityUIData* view = engine::Engine::current().scenes().findObjectOfType<AbilityUIData>();
    return view ? view->AbilitiesAmount() : 0;
}

std::vector<glm::vec3> EnemyPointsInView(const BattleControllerSystem& battle) {
    std::vector<glm::vec3> points;
    const engine::Camera* camera = engine::Camera::main();
    const engine::UiInput* ui = engine::Engine::current().module<engine::UiInput>();
    if (!camera) return points;
    const glm::vec2 size(camera->pixelSize());
    for (const engine::Handle<ITargettable>& handle : battle.EnemyUnits()) {
        ITargettable* enemy = handle.get();
        if (!enemy || enemy->IsDead()) continue;
        const glm::vec3 position = enemy->GetTransform().position();
        // Aims at the ground under the enemy: a position of (3, 2, 5) becomes (3, 0, 5).
        const glm::vec3 ground(position.x, 0.f, position.z);
        const glm::vec3 screen = camera->worldToScreenPoint(ground);
        // The depth test drops points behind the camera, which could otherwise project inside the
        // screen.
        const bool onScreen =
            screen.z > 0.f && screen.x >= 0.f && screen.y >= 0.f && screen.x < size.x && screen.y < size.y;
        // A tap over an interface element would not reach the field, so enemies behind one are
        // left out.
        if (onScreen && !(ui && ui->isOverUi({screen.x, screen.y}))) points.push_back(ground);
    }
    return points;
}

ArmyStrength ReadArmy(const Merger& merger) {
    ArmyStrength army;
    for (const Cell* cell : merger.GetCellsArray()) {
        const UnitContainer* squad = cell ? cell->UnitContainer.get() : nullptr;
        if (!squad) continue;
        ++army.squads;
        // Strength adds Damage times HP once per squad, not per body: 10 damage and 50 HP add 500.
        // A squad without bodies is counted but adds nothing.
        if (const UnitConfig* config = SquadConfig(*squad))
            army.strength += static_cast<double>(config->Damage) * static_cast<double>(config->HP);
    }
    return army;
}

}  // namespace game
