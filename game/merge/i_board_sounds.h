#pragma once
// The sounds the board plays. The game's audio system implements this; a
// level without one plays nothing.
namespace game {

enum class BoardSound { UI_DefaultButton, UI_NewCell, UI_NewUnitPanel, Other_Merge, Destroying_Unit };

class IBoardSounds {
public:
    virtual ~IBoardSounds() = default;
    // `layered`: played on top of whatever plays, instead of replacing it.
    virtual void PlayBoardSound(BoardSound sound, bool layered) = 0;
};

}  // namespace game
