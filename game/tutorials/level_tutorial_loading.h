#pragma once
// Choosing and starting the tutorial of a level as it is set up.
#include "game/tutorials/tutorial_base.h"

namespace game {

// Loads the tutorial placed in the active level scene when its scene name
// is the scene's and it has not been passed; returns it, or null when none
// was loaded. A level holds at most one: of several, the first is taken and
// the others are named in a warning.
TutorialBase* LoadLevelTutorial(const TutorialBase::Collaborators& collaborators);

}  // namespace game
