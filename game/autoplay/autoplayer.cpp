/*
 * Drives the game from beginFrame: the flow's current state is mapped to a phase, Enter reports
 * each change of phase to the recorder, and the phase's own method starts a gesture when one is
 * due. New gestures start only while the hand is idle, so each plays out before the next decision.
 * On the board, the cells before and after a move are compared, and moves without effect go into
 * the refused list that ChooseBoardMove passes over.
 */
#include "game/autoplay/autoplayer.h"

#include <utility>

#include "game/autoplay/game_view.h"
#include "game/autoplay/rocket_aim.h"
#include "game/battle/battle_controller_system.h"
#include "game/core/systems_container.h"
#include "game/flow/army_management_state.h"
#include "game/flow/auto_battle_state.h"
#include "game/flow/fail_state.h"
#include "game/flow/game_preloader.h"
#include "game/flow/win_state.h"
#include "game/merge/cell.h"
#include "game/merge/merger.h"
#include "game/progress/cost_grades_calculation_system.h"
#include "game/progress/money_system.h"
#include "game/progress/prefs_container.h"

namespace game {

namespace {

// Real seconds, as a quick player's hand takes them.
constexpr float DRAG_SECONDS = 0.4f;
constexpr double REST_AFTER_DRAG = 0.1;
constexpr double REST_AFTER_TAP = 0.25;
constexpr double REST_AFTER_ROCKET = 0.5;

int Money() { return SystemsContainer::Instance().Get<MoneySystem>().CurrentMoney(); }

const BattleControllerSystem& Battle() { return SystemsContainer::Instance().Get<BattleControllerSystem>(); }

// Levels are counted from 1 here: with 4 levels passed, the board belongs to level 5.
LevelRecorder::BoardStart BoardStart() {
    const CostGradesCalculationSystem& prices = SystemsContainer::Instance().Get<CostGradesCalculationSystem>();
    return {.level = PrefsContainer::GetInt(PrefsContainer::LEVELS_PASSED_AMOUNT) + 1,
            .scene = engine::Engine::current().scenes().activeScene().buildIndex(),
            .money = Money(),
            .unitPrice = prices.GetNextUnitCost(),
            .cellPrice = prices.GetNextCellCost()};
}

}  // namespace

// The recorder is declared before _settings and so is built first; recordFile is read before the
// settings are moved from.
Autoplayer::Autoplayer(engine::Input& input, Settings settings)
    : _hand(input), _recorder(settings.recordFile), _settings(std::move(settings)) {}

// Null until some preloader has its game system; beginFrame then leaves the phase as it is.
GameStateMachine* Autoplayer::Flow() const {
    for (GamePreloader* preloader : engine::Engine::current().scenes().findObjectsOfType<GamePreloader>())
        if (GameSystem* system = preloader->GetGameSystem()) return &system->StateMachine();
    return nullptr;
}

void Autoplayer::beginFrame() {
    engine::Engine& engine = engine::Engine::current();
    // The hand advances before any early return, so a gesture already begun is carried on even
    // when the flow is missing or the run has finished. It uses unscaled time, so slowed or
    // stopped game time does not hold it up.
    _hand.BeginFrame(engine.time().unscaledDeltaTime());
    if (_isFinished) return;
    const GameStateMachine* flow = Flow();
    if (!flow) return;
    const IExitableState* state = flow->CurrentState();
    Merger* merger = engine.scenes().findObjectOfType<Merger>();
    // A null state fails every cast, which leaves the phase at None.
    const bool isWin = dynamic_cast<const WinState*>(state);
    Phase phase = Phase::None;
    if (dynamic_cast<const ArmyManagementState*>(state)) phase = Phase::Board;
    else if (dynamic_cast<const AutoBattleState*>(state)) phase = Phase::Battle;
    else if (isWin || dynamic_cast<const FailState*>(state)) phase = Phase::Result;
    if (phase != _phase) Enter(phase, merger, isWin);
    // The pause screen, should it ever open, is left the way a player would.
    if (!_hand.IsBusy() && UsableButtonCentre("Continue")) {
        TapButton("Continue", REST_AFTER_TAP);
        return;
    }
    switch (_phase) {
        case Phase::Board:
            if (merger) PlayBoard(*merger);
            break;
        case Phase::Battle: PlayBattle(); break;
        case Phase::Result: PlayResult(); break;
        case Phase::None: break;
    }
}

// Closes the phase being left before opening the new one. The try is finished on leaving the
// result, not on reaching it, so the money recorded includes any change made while the result was
// up.
void Autoplayer::Enter(Phase phase, Merger* merger, bool isWin) {
    if (_phase == Phase::Result) {
        const std::optional<LevelRecord> record = _recorder.Finish(Money());
        // With lastLevel 3, a win on level 3 or later ends the run; a loss there plays on. Without
        // lastLevel the run never finishes by itself.
        if (record && record->isWin && _settings.lastLevel && record->level >= *_settings.lastLevel) _isFinished = true;
    }
    _phase = phase;
    switch (phase) {
        case Phase::Board:
            _recorder.BoardBegins(BoardStart());
            // Cell indexes and refusals from the previous board mean nothing on a new one.
            _lastMove.reset();
            _refused.clear();
            break;
        case Phase::Battle: {
            const ArmyStrength army = merger ? ReadArmy(*merger) : ArmyStrength{};
            _recorder.BattleBegins(army.squads, army.strength);
            break;
        }
        case Phase::Result: _recorder.BattleEnds(isWin); break;
        case Phase::None: break;
    }
}

void Autoplayer::PlayBoard(Merger& merger) {
    // A drag, merge or sale plays out before the board is read again.
    if (_hand.IsBusy() || !merger.IsCanStartGame()) return;
    // The new-unit announcement covers the board until it is closed.
    if (UsableButtonCentre("CloseButton")) {
        TapButton("CloseButton", REST_AFTER_TAP);
        return;
    }
    const BoardView board = ReadBoard(merger);
    // The previous move is judged only now that it has played out. If a unit purchase left the
    // cells equal, it joins the refused moves and the next choice falls through to a cell or the
    // battle; any change in the cells clears the whole list.
    if (_lastMove) {
        if (board.cells == _cellsBeforeLastMove) _refused.push_back(*_lastMove);
        else _refused.clear();
        _lastMove.reset();
    }
    const BoardMove move = ChooseBoardMove(board, _refused);
    // Starting the battle and waiting are not meant to change the cells, so comparing them would
    // wrongly list these moves as refused.
    if (move.kind != BoardMove::Kind::StartBattle && move.kind != BoardMove::Kind::Wait) {
        _lastMove = move;
        _cellsBeforeLastMove = board.cells;
    }
    PlayBoardMove(merger, move);
}

void Autoplayer::PlayBoardMove(Merger& merger, const BoardMove& move) {
    switch (move.kind) {
        case BoardMove::Kind::Merge: {
            // ReadBoard adds one view per entry of this same array, null cells included, so the
            // move's indexes fit it directly.
            const std::vector<Cell*> cells = merger.GetCellsArray();
            _hand.Drag(CellUnitPoint(*cells.at(static_cast<std::size_t>(move.from))),
                       CellUnitPoint(*cells.at(static_cast<std::size_t>(move.to))), DRAG_SECONDS, REST_AFTER_DRAG);
            break;
        }
        case BoardMove::Kind::BuyUnit: TapButton("BuyUnitButton", REST_AFTER_TAP); break;
        case BoardMove::Kind::BuyCell: TapButton("BuyCellButton", REST_AFTER_TAP); break;
        case BoardMove::Kind::StartBattle: TapButton("BattleButton", REST_AFTER_TAP); break;
        case BoardMove::Kind::Wait: break;
    }
}

// The button is looked up again at the moment of the tap; if it is not usable, nothing is pressed
// and the hand stays free to try on a later frame.
void Autoplayer::TapButton(const char* name, double rest) {
    if (const std::optional<glm::vec2> centre = UsableButtonCentre(name)) _hand.Tap(*centre, rest);
}

void Autoplayer::PlayBattle() {
    const BattleControllerSystem& battle = Battle();
    if (battle.CurrentBattleState() != BattleControllerSystem::BattleState::Battling) return;
    // Counted before the check for a busy hand, so frames spent on a gesture belong to the battle
    // time too. This is scaled game time, unlike the hand's.
    _recorder.AddBattleTime(engine::Engine::current().time().deltaTime());
    if (_hand.IsBusy()) return;
    // A finger resting on the field holds the game until its spot is touched.
    if (const std::optional<glm::vec2> finger = RestingTutorialFinger()) {
        _hand.Tap(*finger, REST_AFTER_TAP);
        return;
    }
    if (ShownRockets() <= 0) return;
    if (const std::optional<glm::vec3> target = DensestGroupCentre(EnemyPointsInView(battle), ROCKET_GROUP_RADIUS))
        _hand.Tap(WorldToScreen("autoplay", *target), REST_AFTER_ROCKET);
}

void Autoplayer::PlayResult() {
    if (!_hand.IsBusy()) TapButton("Button", REST_AFTER_TAP);
}

}  // namespace game
