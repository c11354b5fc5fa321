#pragma once
// Input-script commands that act on the world and the board, so scripts and
// bug reports read like what a player did:
//     press-world X Y Z                       pointer down over a world point
//     drag-world X0 Y0 Z0 X1 Y1 Z1 SECONDS    press, move over SECONDS, release
//     drag-cell FROM TO SECONDS               from the squad point of cell FROM to that of cell TO
//     drag-cell-destroy FROM SECONDS          from cell FROM to the destroy place
// World points are projected through the main camera at every frame of the
// drag and fed to `input` as pointer events, so the game sees the real
// camera and input path. Cells are the merge field's, by index.
namespace engine {
class Input;
class InputScript;
}  // namespace engine

namespace game {

void AddBoardScriptCommands(engine::InputScript& script, engine::Input& input);

}  // namespace game
