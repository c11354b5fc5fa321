#include "apps/ironmarch/game_app.h"
#include "apps/ironmarch/startup_timing.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/animator_system.h"
#include "engine/assets/assets.h"
#include "engine/assets/content_check.h"
#include "engine/audio/audio_clip_library.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_mesh_cache.h"
#include "engine/nav/navigation.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"
#include "engine/platform/prefs/prefs_store.h"
#include "engine/platform/window/gl_program.h"
#include "engine/platform/window/window.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_renderer.h"
#include "game/autoplay/autoplayer.h"
#include "game/autoplay/level_record.h"
#include "game/battle/battle_script_commands.h"
#include "game/merge/board_script_commands.h"
#include "game/ui/cheats_panel.h"
#include "game/ui/keyboard_cheats.h"
#include "game/ui/screenshoter.h"

namespace ironmarch {

namespace {

constexpr float kFixedStep = 1.f / 60.f;
constexpr const char* kDemoScene = "demo/demo.json";

constexpr const char* kContentCheckCache = "content-check.json";

// Names this build of the program for the content check's kept verdict
// (another build may check by other rules); empty when the executable
// cannot be found.
std::string programBuild() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::uintmax_t size = std::filesystem::file_size(program, error);
    if (error) return {};
    const auto written = std::filesystem::last_write_time(program, error);
    if (error) return {};
    return program.string() + " " + std::to_string(size) + " " + std::to_string(written.time_since_epoch().count());
}

// The sound clips content names, as their names and sizes: the content
// check looks them up, so its kept verdict holds only for the same clips.
std::string clipFolderState() {
    std::vector<std::string> clips;
    std::error_code error;
    for (std::filesystem::directory_iterator it(engine::AudioClipLibrary::shared().folder(), error), end;
         !error && it != end; it.increment(error))
        clips.push_back(it->path().filename().string() + " " + std::to_string(it->file_size(error)));
    std::sort(clips.begin(), clips.end());
    std::string state;
    for (const std::string& clip : clips) state += "; " + clip;
    return state;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "ironmarch: %s\n", message.c_str());
    return 1;
}

// What the window mode adds: the window, the renderers, and the frame capture
// that scripts ask for (taken after the frame is drawn, before it is shown).
struct Presentation {
    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
    std::vector<std::string> pendingCaptures;

    void present() {
        for (const auto& path : pendingCaptures) renderer->captureFrame(path);
        pendingCaptures.clear();
        window->swap();
    }
};

void addDumpCommand(engine::InputScript& script) {
    script.addCommand("dump", {"FILE"}, "write the live scene tree to FILE as JSON",
                      [](const engine::ScriptLine& line) {
        std::ofstream out(line.args[0]);
        if (!out) throw engine::ScriptError("cannot write \"" + line.args[0] + "\"");
        out << engine::dumpLoadedScenes().dump(2) << '\n';
        return std::unique_ptr<engine::ScriptAction>();
    });
}

void addScreenshotCommand(engine::InputScript& script, Presentation* presentation) {
    script.addCommand("screenshot", {"FILE"}, "save the frame as drawn to FILE (PNG; window mode only)",
                      [presentation](const engine::ScriptLine& line) {
        if (!presentation)
            throw engine::ScriptError(
                "screenshot needs a window; run without --headless "
                "(SDL_VIDEODRIVER=offscreen works without a display)");
        presentation->pendingCaptures.push_back(line.args[0]);
        return std::unique_ptr<engine::ScriptAction>();
    });
}

// The program's and the game's commands, beyond the script reader's own.
void addScriptCommands(engine::InputScript& script, engine::Input& input, Presentation* presentation) {
    addDumpCommand(script);
    addScreenshotCommand(script, presentation);
    game::AddBoardScriptCommands(script, input);
    game::AddBattleScriptCommands(script);
}

// With --cheats: the cheats screen opens from the pause screen, and a kept
// object carries the speed key and the screenshot key, whose pictures go to
// the data folder (taken after the frame is drawn; none without a window).
void addDeveloperTools(engine::Engine& engine, const std::filesystem::path& dataDir, Presentation* presentation) {
    game::CheatsPanel::SetCheatsEnabledForRun(true);
    engine::Object* tools = engine.scenes().activeScene().createObject("DeveloperTools");
    tools->addComponent<game::KeyboardCheats>();
    game::Screenshoter::Capture capture;
    if (presentation)
        capture = [presentation](const std::string& path) { presentation->pendingCaptures.push_back(path); };
    tools->addComponent<game::Screenshoter>()->Init(dataDir, std::move(capture));
}

// The first scene: the style demo, the level asked for, or scene 0 of the
// build list, whose start-up object builds the game. A level opened on its
// own stores itself as the current level and restarts through scene 0.
bool loadFirstScene(engine::Engine& engine, engine::ContentLibrary& content, const Options& options) {
    if (options.demo) {
        auto file = engine::readJsonFile(content.root(), kDemoScene);
        if (!file) return false;
        content.buildScene(engine.scenes().activeScene(), *file);
        return true;
    }
    if (engine.scenes().sceneCountInBuild() == 0) {
        std::fprintf(stderr, "ironmarch: %s: the build list names no scenes\n",
                     (content.root() / "scenes.json").string().c_str());
        return false;
    }
    engine.scenes().loadScene(options.level.value_or(0));
    return true;
}

}  // namespace

std::string scriptCommandsHelp() {
    engine::Input input;
    engine::InputScript script(input, {}, "");
    addScriptCommands(script, input, nullptr);
    std::string help = "Input-script commands (lines of --input-script FILE, each \"at SECONDS COMMAND ARGS\"):\n";
    for (const engine::InputScript::CommandInfo& command : script.commands()) {
        std::string usage = command.name;
        for (const std::string& arg : command.args) usage += " " + arg;
        help += "  " + usage + std::string(usage.size() < 40 ? 40 - usage.size() : 1, ' ') + command.summary + "\n";
    }
    return help;
}

int runGame(const Options& options) {
    std::optional<StartupTiming> timing;
    if (options.startupTiming) timing.emplace();
    // Declared before the engine, so they outlive it: components may still
    // save on destruction, and the renderer needs the window's GL context.
    std::filesystem::path dataDir;
    try {
        dataDir = engine::resolveDataDir(options.dataDir);
        engine::openPrefs(dataDir);
    } catch (const engine::PrefsError& e) {
        return fail(e.what());
    }
    struct PrefsCloser {
        ~PrefsCloser() { engine::closePrefs(); }
    } prefsCloser;

    // The content check reads every file of the content: it runs while the
    // window opens and the engine is made, and its verdict is awaited before
    // any content is loaded. The verdict is kept in the data folder, so a
    // start with the same content and program only reads the files.
    const std::filesystem::path root = engine::contentRoot(options.contentDir);
    const std::string build = programBuild();
    auto contentIssues = std::async(std::launch::async, [root, cache = dataDir / kContentCheckCache, build] {
        return build.empty() ? engine::checkContent(root)
                             : engine::checkContentCached(root, cache, build + clipFolderState());
    });
    // Each level's walkable ground is kept as well, so a level played before skips building it.
    if (!build.empty()) engine::setNavMeshCache(dataDir / "nav-cache", build);
    // Meanwhile other workers read what the first scenes will: the content's
    // templates and records, parsed, and the sound clips.
    auto prefetched = std::async(std::launch::async, [root] { return engine::ContentLibrary::parseFolder(root); });
    auto clipsRead = std::async(std::launch::async, [] { engine::AudioClipLibrary::shared().loadAll(); });

    Presentation presentation;
    if (!options.headless) {
        engine::WindowConfig config;
        config.size = options.windowSize;
        config.fullscreen = options.fullscreen;
        std::string error;
        presentation.window = engine::Window::open(config, error);
        if (!presentation.window) return fail(error);
        // Linked shaders are kept with the saved progress, so later starts skip compiling them.
        engine::setShaderCacheDir(dataDir / "shader-cache");
        if (timing) timing->mark("window");
    }

    engine::Engine engine;
    if (options.seed != 0) engine.random().seed(options.seed);
    // Content the checker faults is refused with its messages before any of it is loaded.
    // Warnings are shown and played through.
    bool refused = false;
    for (const auto& issue : contentIssues.get()) {
        std::fprintf(stderr, "content: %s\n", issue.text().c_str());
        refused = refused || issue.isError();
    }
    if (refused) return fail("cannot start: the content has problems (ironmarch-content check lists them)");
    engine::ContentLibrary& content = engine::installContent(engine, root);
    content.usePrefetched(prefetched.get());
    if (timing) timing->mark("content");

    // Module order is tick order: the script feeds the input, the interface
    // reads the input, the renderers come last.
    auto input = std::make_unique<engine::Input>();
    engine::InputScript* script = nullptr;
    if (options.inputScript) {
        try {
            script = engine.addModule(std::make_unique<engine::InputScript>(
                *input, engine::loadInputScript(*options.inputScript), *options.inputScript));
        } catch (const engine::ScriptError& e) {
            return fail(e.what());
        }
        addScriptCommands(*script, *input, presentation.window ? &presentation : nullptr);
    }
    game::Autoplayer* autoplayer = nullptr;
    if (options.autoplay)
        autoplayer = engine.addModule(std::make_unique<game::Autoplayer>(
            *input, game::Autoplayer::Settings{.recordFile = dataDir / game::LevelRecord::FILE_NAME,
                                               .lastLevel = options.autoplayLevels}));
    engine::Input& inputRef = *engine.addModule(std::move(input));
    engine.addModule(std::make_unique<engine::UiInput>());
    engine.addModule(std::make_unique<engine::PhysicsWorld>());
    engine.addModule(std::make_unique<engine::Navigation>());
    engine.addModule(std::make_unique<engine::AnimatorSystem>());
    engine.addModule(std::make_unique<engine::AudioSystem>(engine::AudioSystemDef{.headless = options.headless}));
    if (presentation.window) {
        engine::Window* window = presentation.window.get();
        presentation.renderer =
            engine.addModule(std::make_unique<engine::Renderer>([window] { return window->drawableSize(); }));
        engine.addModule(std::make_unique<engine::UiRenderer>());
    }

    if (script) {
        try {
            script->validate();
        } catch (const engine::ScriptError& e) {
            return fail(e.what());
        }
    }
    // Scripted, autoplayed and headless runs step a fixed 1/60 s so they
    // replay exactly; a played window follows the real clock.
    const bool fixedStep = options.headless || script || autoplayer;
    engine.scenes().setDeterministicLoads(fixedStep);
    const int sceneCount = engine.scenes().sceneCountInBuild();
    if (options.level && (*options.level < 1 || *options.level >= sceneCount))
        return fail("--level " + std::to_string(*options.level) + ": the build list has levels 1 to " +
                    std::to_string(sceneCount - 1));
    if (options.cheats) addDeveloperTools(engine, dataDir, presentation.window ? &presentation : nullptr);
    if (timing) timing->mark("modules");
    if (!loadFirstScene(engine, content, options)) return fail("cannot start: the content is incomplete");
    if (timing) timing->mark("first scene");
    Uint64 last = SDL_GetPerformanceCounter();
    try {
        for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            float delta = kFixedStep;
            if (presentation.window) {
                presentation.window->pollEvents([&](const SDL_Event& e) { inputRef.handleSdlEvent(e); });
                if (presentation.window->quitRequested()) break;
                inputRef.setScreenSize(presentation.window->drawableSize(), presentation.window->size());
                const Uint64 now = SDL_GetPerformanceCounter();
                if (!fixedStep)
                    delta = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
                last = now;
            }
            engine.runFrame(delta);
            if (presentation.window) presentation.present();
            if (timing && timing->frameShown(engine)) break;
            if (script && script->quitRequested()) break;
            if (autoplayer && autoplayer->IsFinished()) break;
            if (options.headless && options.frames < 0 && !script && !autoplayer) break;  // nothing else could end it
        }
    } catch (const engine::ScriptError& e) {
        return fail(e.what());
    }
    return 0;
}

}  // namespace ironmarch
