#pragma once
// The sample board panel: a money label, a progress bar and two buttons, in
// the look of the game. Shared by the render test and the benchmarks.
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace uitest {

struct SamplePanel {
    engine::Object* canvas = nullptr;
    engine::Text* money = nullptr;
    engine::Image* fill = nullptr;
    engine::Button* buy = nullptr;
    engine::Button* battle = nullptr;
};

// Builds the panel as a root of the active scene, over a stand-in for the battlefield.
SamplePanel buildSamplePanel();

}  // namespace uitest
