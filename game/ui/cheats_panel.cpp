/*
 * Wires the cheat screen's buttons to the time scale system, the money system and the interface
 * root. A flag shared by the whole run is copied into the panel during LocalInit. The speed
 * buttons merely record a choice, which takes effect when Close lets time run again, while the
 * money buttons act at once. A button whose system is missing does nothing.
 */
#include "game/ui/cheats_panel.h"

#include "engine/core/reflect_codecs.h"
#include "engine/ui/button.h"
#include "game/core/time_scale_system.h"
#include "game/progress/money_system.h"
#include "game/ui/panel_clicks.h"
#include "game/ui/ui_root.h"

namespace game {
namespace {
constexpr int SMALL_MONEY_GIFT = 1000;
constexpr int LARGE_MONEY_GIFT = 10000;

// Kept outside the class instances so that it can be set before a panel exists.
bool g_cheatsEnabledForRun = false;
}  // namespace

void CheatsPanel::describe(engine::Fields<CheatsPanel>& f) {
    f.base<UIPanel>();
    f.add("IsCheatsEnabled", &CheatsPanel::IsCheatsEnabled,
          "whether the pause screen's hidden button opens this screen (the --cheats flag turns it on)")
        .add("_timeScale0", &CheatsPanel::_timeScale0, "resume at normal speed")
        .add("_timeScale1", &CheatsPanel::_timeScale1, "resume at triple speed")
        .add("_give1000Money", &CheatsPanel::_give1000Money, "adds 1000 money")
        .add("_give10000Money", &CheatsPanel::_give10000Money, "adds 10000 money")
        .add("_close", &CheatsPanel::_close, "back to the screen before the pause, at the chosen speed");
}

// Must be called before a panel's LocalInit to have an effect on it; panels already set up keep
// their value.
void CheatsPanel::SetCheatsEnabledForRun(bool enabled) { g_cheatsEnabledForRun = enabled; }

void CheatsPanel::LocalInit() {
    // The flag can only turn the cheats on: a panel authored with them enabled stays enabled when
    // the flag is false.
    if (g_cheatsEnabledForRun) IsCheatsEnabled = true;
    // The panel opens while time is stopped: these choose the speed the game resumes at.
    OnPanelClick(_timeScale0, *this, [](CheatsPanel& p) {
        if (p._timeScaleSystem) p._timeScaleSystem->SetPreviousTimeScaleManually(NORMAL_TIME_SCALE);
    });
    OnPanelClick(_timeScale1, *this, [](CheatsPanel& p) {
        if (p._timeScaleSystem) p._timeScaleSystem->SetPreviousTimeScaleManually(FAST_TIME_SCALE);
    });
    OnPanelClick(_give1000Money, *this, [](CheatsPanel& p) {
        // Each click adds the gift again, so three clicks give 3000.
        if (p._moneySystem) p._moneySystem->AddMoney(SMALL_MONEY_GIFT);
    });
    OnPanelClick(_give10000Money, *this, [](CheatsPanel& p) {
        if (p._moneySystem) p._moneySystem->AddMoney(LARGE_MONEY_GIFT);
    });
    OnPanelClick(_close, *this, [](CheatsPanel& p) { p.Close(); });
}

// Brings back the earlier screen, then starts time. Either step is skipped if its partner is
// missing, without holding up the other.
void CheatsPanel::Close() {
    if (UIRoot* root = Root()) root->EnableBeforePausePanel();
    if (_timeScaleSystem) _timeScaleSystem->Play();
}

ENGINE_REGISTER(CheatsPanel)

}  // namespace game
