#pragma once
// Pictures the board draws that the engine's generated set lacks, painted
// once into the picture registry (white, so a renderer's tint colours them):
//     "locked_tile"  a cell not bought yet: a dim tile with a padlock
//     "coin"         a coin with a rim and a star, beside prices
namespace game {

// Paints them on the first call; later calls do nothing.
void AddBoardPictures();

}  // namespace game
