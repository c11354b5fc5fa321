#pragma once
// The developers' screen behind the pause screen's hidden button: the speed
// the game resumes at (normal or triple), money, and the way back to the
// screen shown before the pause. Its buttons play no sound.
#include "engine/core/handle.h"
#include "game/ui/ui_panel.h"

namespace engine {
class Button;
}

namespace game {

class CheatsPanel final : public UIPanel {
    ENGINE_REFLECTED(CheatsPanel)
public:
    static constexpr float NORMAL_TIME_SCALE = 1.f;
    static constexpr float FAST_TIME_SCALE = 3.f;

    static void describe(engine::Fields<CheatsPanel>& f);

    // Turns the cheats on for every cheats screen of this run (the program's
    // --cheats flag); off unless the screen itself is authored with them on.
    static void SetCheatsEnabledForRun(bool enabled);

    // Whether the pause screen's hidden button opens this screen.
    bool IsCheatsEnabled = false;

protected:
    void LocalInit() override;

private:
    void Close();

    engine::Handle<engine::Button> _timeScale0;
    engine::Handle<engine::Button> _timeScale1;
    engine::Handle<engine::Button> _give1000Money;
    engine::Handle<engine::Button> _give10000Money;
    engine::Handle<engine::Button> _close;
};

}  // namespace game
