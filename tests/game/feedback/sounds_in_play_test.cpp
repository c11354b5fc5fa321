// What a player hears, through the real flow on the dummy audio driver: a
// scripted run of the two-level build (merge, purchases, a sale, a won
// battle, the win panel's button, a lost battle) and, at each step, the clip
// the action asked the sound container for and the music of the phase.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/anim/animator_system.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"
#include "engine/ui/ui_input.h"
#include "game/battle/battle_script_commands.h"
#include "game/feedback/audio_container.h"
#include "game/merge/board_script_commands.h"
#include "game/progress/prefs_container.h"
#include "tests/support/temp_prefs.h"
#include "two_level_content.h"

namespace game {
namespace {

namespace fs = std::filesystem;

class SoundsInPlayTest : public ::testing::Test {
protected:
    SoundsInPlayTest() {
        contentDir = fs::temp_directory_path() / ("sounds_in_play_" + std::to_string(::getpid()));
        fs::remove_all(contentDir);
        testing::MakeTwoLevelContent(contentDir);
        // Every grade was announced in an earlier run, so no new-unit panel
        // covers the board and takes the presses.
        for (const auto& [type, name] : enumNames(UnitType{}))
            for (int grade = 0; grade < 10; grade += 3)
                engine::prefs().setInt(PrefsContainer::UnitShowedAsNewKey(type, grade), 1);
    }
    ~SoundsInPlayTest() override { fs::remove_all(contentDir); }

    void Start(const std::string& script) {
        auto input = std::make_unique<engine::Input>();
        script_ = engine_.addModule(std::make_unique<engine::InputScript>(
            *input, engine::parseInputScript(script, "play.script"), "play.script"));
        AddBoardScriptCommands(*script_, *input);
        AddBattleScriptCommands(*script_);
        script_->validate();
        engine_.addModule(std::move(input));
        engine_.addModule(std::make_unique<engine::UiInput>());
        engine_.addModule(std::make_unique<engine::PhysicsWorld>());
        engine_.addModule(std::make_unique<engine::Navigation>());
        engine_.addModule(std::make_unique<engine::AnimatorSystem>());
        engine_.addModule(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.headless = true}));
        engine::installContent(engine_, contentDir);
        engine_.scenes().setDeterministicLoads(true);
        engine_.scenes().loadScene(0);
        container = engine_.scenes().findObjectOfType<AudioContainer>();
        ASSERT_NE(container, nullptr);
    }
    // Plays the script on up to `seconds` of its clock.
    void PlayUntil(double seconds) {
        while (script_->elapsed() < seconds) engine_.runFrame(1.f / 60.f);
    }
    std::string LastClip(AudioType type) const {
        const engine::AudioClipPtr clip = container->Played(type).LastClip;
        return clip ? clip->name() : "(none)";
    }
    std::string Music() const {
        const engine::AudioSource* music = container->MusicSource();
        return music->isPlaying() && music->clip() ? music->clip()->name() : "(silence)";
    }

    fs::path contentDir;
    testsupport::TempPrefs prefs_{"sounds_in_play"};
    engine::Engine engine_;
    engine::InputScript* script_ = nullptr;
    AudioContainer* container = nullptr;
};

TEST_F(SoundsInPlayTest, EachActionAsksForItsClipAndEachPhaseHasItsMusic) {
    Start(
        "at 1.5 drag-cell 0 3 0.4\n"  // the two first soldiers merge
        "at 3.5 key 1\n"              // money for the purchases
        "at 3.6 key B\n"
        "at 3.8 key B\n"
        "at 4.2 drag-cell-destroy 3 0.4\n"    // the merged squad is sold
        "at 5.5 press-button BattleButton\n"  // won at about 10 s, the win panel 3 s later
        "at 24 press-button Button\n"         // the next level
        "at 29 press-button BattleButton\n"   // lost at about 47 s, the lose panel 3 s later
        "at 53 quit\n");
    PlayUntil(3.4);
    EXPECT_EQ(Music(), "music_merge") << "the board phase";
    EXPECT_EQ(LastClip(AudioType::Other_Merge), "other_merge_1") << "the chime of the grade made";
    EXPECT_EQ(container->Played(AudioType::UI_DefaultButton).Plays, 0);

    PlayUntil(4.1);
    EXPECT_EQ(container->Played(AudioType::UI_DefaultButton).Plays, 2) << "one click per purchase";
    EXPECT_EQ(LastClip(AudioType::UI_DefaultButton), "ui_default_button");
    PlayUntil(5.4);
    EXPECT_EQ(LastClip(AudioType::Destroying_Unit), "destroying_unit") << "the sale";

    PlayUntil(7.5);
    EXPECT_EQ(Music(), "music_battle") << "the battle";
    PlayUntil(12.2);
    // The bought squads' shots, each type with its own clip.
    int shootingTypes = 0;
    for (AudioType shot : {AudioType::Shoot_Soldier, AudioType::Shoot_Sniper, AudioType::Shoot_Tank,
                           AudioType::Shoot_Artillery, AudioType::Shoot_Helicopter}) {
        if (container->Played(shot).Plays == 0) continue;
        ++shootingTypes;
        std::string expected;
        for (const auto& [type, name] : enumNames(AudioType{}))
            if (type == shot)
                for (const char* c = name; *c; ++c) expected += static_cast<char>(std::tolower(*c));
        EXPECT_EQ(LastClip(shot), expected);
    }
    EXPECT_GT(shootingTypes, 0) << "the squads' shots";
    EXPECT_EQ(LastClip(AudioType::Destroying_Projectile), "destroying_projectile") << "the shots' impacts";
    EXPECT_EQ(Music(), "(silence)") << "faded out a second after the win";
    EXPECT_EQ(container->Played(AudioType::UI_Win).Plays, 0) << "not before the win panel";
    PlayUntil(15);
    EXPECT_EQ(LastClip(AudioType::UI_Win), "ui_win");
    EXPECT_EQ(LastClip(AudioType::Other_Money), "other_money") << "the reward count";

    const int clicks = container->Played(AudioType::UI_DefaultButton).Plays;
    PlayUntil(28);
    EXPECT_EQ(container->Played(AudioType::UI_DefaultButton).Plays, clicks + 1) << "the win panel's button";
    EXPECT_EQ(Music(), "music_merge") << "the next level's board phase";
    PlayUntil(31);
    EXPECT_EQ(Music(), "music_battle");
    PlayUntil(52);
    EXPECT_EQ(Music(), "(silence)");
    EXPECT_EQ(LastClip(AudioType::UI_Fail), "ui_fail") << "the lose panel";
}

}  // namespace
}  // namespace game
