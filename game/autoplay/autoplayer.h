#pragma once
// A player inside the game for unattended runs (--autoplay): it watches
// the game flow and plays every level with the pointer alone, through the
// same gestures the input scripts make, so the game cannot tell it from a
// person. On the board it follows the policy of board_policy.h and closes
// the new-squad announcement; in the battle it touches the spot a
// tutorial's resting finger points at and taps a ready rocket onto the
// densest enemy group in view; on the result panel it presses the button as
// soon as it shows, which loads the next level or the same one again. The
// pause screen, should a tap ever open it, is closed with its continue
// button. Every try is written as one line
// of the record file (level_record.h).
//
// An engine module: add it before the Input module, so what it presses in
// a frame is read in that frame. It moves only on the frame clock, so a
// run on the fixed time step with a given seed plays the same every time.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "game/autoplay/board_policy.h"
#include "game/autoplay/gesture_player.h"
#include "game/autoplay/level_recorder.h"

namespace engine {
class Input;
}  // namespace engine

namespace game {

class GameStateMachine;
class Merger;

class Autoplayer final : public engine::Module {
public:
    // Nearer than this to the group's centre an enemy counts as in it:
    // about the reach of a rocket's blast.
    static constexpr float ROCKET_GROUP_RADIUS = 4.f;

    struct Settings {
        std::filesystem::path recordFile;
        // Stops once this level (counted from 1 along the campaign) is won.
        std::optional<int> lastLevel;
    };

    Autoplayer(engine::Input& input, Settings settings);

    void beginFrame() override;
    // The last level asked for has been won and recorded.
    bool IsFinished() const { return _isFinished; }

private:
    enum class Phase { None, Board, Battle, Result };

    GameStateMachine* Flow() const;
    // `isWin`: the result entered is a victory.
    void Enter(Phase phase, Merger* merger, bool isWin);
    void PlayBoard(Merger& merger);
    void PlayBoardMove(Merger& merger, const BoardMove& move);
    void TapButton(const char* name, double rest);
    void PlayBattle();
    void PlayResult();

    GesturePlayer _hand;
    LevelRecorder _recorder;
    Settings _settings;
    Phase _phase = Phase::None;
    // The last merge or purchase with the cells before it; merges and
    // purchases that left the cells as they were, until they change.
    std::optional<BoardMove> _lastMove;
    std::vector<BoardCellView> _cellsBeforeLastMove;
    std::vector<BoardMove> _refused;
    bool _isFinished = false;
};

}  // namespace game
