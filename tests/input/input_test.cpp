// Input state per frame and input scripts: timing, keys, refused lines and
// files, errors while running, and the end of a script without quit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"

namespace engine {
namespace {

// The script module must come before the input module: what a line feeds
// is then seen in the same frame.
struct ScriptedRun {
    // The input is made first because the script holds a reference to it, yet it is handed to the
    // engine last. Moving the unique_ptr passes on ownership without moving the object, so that
    // reference stays good. Both raw pointers borrow from the engine and last as long as it does.
    explicit ScriptedRun(const std::string& text) {
        auto ownedInput = std::make_unique<Input>();
        script = engine.addModule(
            std::make_unique<InputScript>(*ownedInput, parseInputScript(text, "test.script"), "test.script"));
        input = engine.addModule(std::move(ownedInput));
    }
    void frame() { engine.runFrame(1.f / 60.f); }
    Engine engine;
    InputScript* script = nullptr;
    Input* input = nullptr;
};

// Both calls come before the first frame, so the press is already over when that frame runs. The
// frame must still report both edges, with held false and the later position (12, 22). The second
// frame gets no new events and must drop both edges, or one click would count twice.
TEST(InputTest, PressAndReleaseInOneFrameAreBothSeen) {
    Engine engine;
    Input& input = *engine.addModule(std::make_unique<Input>());
    input.pointerDown({10, 20});
    input.pointerUp({12, 22});
    engine.runFrame(0.016f);
    EXPECT_TRUE(input.pointerPressed());
    EXPECT_TRUE(input.pointerReleased());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(12, 22));
    engine.runFrame(0.016f);
    EXPECT_FALSE(input.pointerPressed());
    EXPECT_FALSE(input.pointerReleased());
}

TEST(InputScriptTest, KeysArePressedForOneFrameAndHeldForTheirDuration) {
    // Key names match in either case: the script says B and the test asks for "b". `key` is a tap
    // that is gone by the second frame, while `hold 1 0.1` stays down for 0.1 seconds.
    ScriptedRun run("at 0 key B\nat 0 hold 1 0.1\n");
    run.frame();
    EXPECT_TRUE(run.input->keyPressed("b"));
    EXPECT_TRUE(run.input->keyHeld("1"));
    run.frame();
    EXPECT_FALSE(run.input->keyPressed("B"));
    EXPECT_FALSE(run.input->keyHeld("B"));
    int heldFrames = 2;  // frames 1 and 2
    // The count starts at 2 for the frames already run. Frames 3 to 6 each add one, and frame 7
    // adds 0 and ends the loop, giving 6. The limit of 100 ends the loop if the key is never let
    // go.
    while (run.input->keyHeld("1") && heldFrames < 100) {
        run.frame();
        heldFrames += run.input->keyHeld("1");
    }
    EXPECT_EQ(heldFrames, 6);  // 0.1 s at 60 frames per second
}

TEST(InputScriptTest, PointerLinesRunAtTheirTimeAndQuitStops) {
    // The `move` line has no time of its own and runs at the time of the line before it, 0.05.
    // That is why the first frame with the pointer held already shows (110, 210) and not the press
    // position.
    ScriptedRun run("at 0.05 press 100 200\nmove 110 210\nat 0.1 release\nat 0.2 quit\n");
    run.frame();
    EXPECT_FALSE(run.input->pointerHeld());
    int frames = 1;
    while (!run.input->pointerHeld()) {
        run.frame();
        ++frames;
    }
    // Frames are 1/60 s long, so three of them reach 0.05 s, the time of the press.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(run.input->pointerPosition(), glm::vec2(110, 210));
    while (!run.script->quitRequested()) run.frame();
    EXPECT_FALSE(run.input->pointerHeld());
    EXPECT_TRUE(run.script->finished());
}

// Parsing, construction and `validate` share one try block, so a case passes whichever of them
// throws. The expected text is searched for within the message, so a case may give just its
// beginning.
TEST(InputScriptTest, BadScriptsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"at x press 1 2\n", "test.script:1: bad time \"x\""},
        {"at 1 quit\nat 0.5 quit\n", "test.script:2: time 0.5 is earlier"},
        {"\n\nat 1 jump\n", "test.script:3: unknown command \"jump\""},
        {"at 1 press 1\n", "test.script:1: \"press\" takes 2 argument(s), got 1"},
        {"at 1 press 1 y\n", "test.script:1: argument 2 of \"press\" must be a decimal number"},
        {"at 1\n", "test.script:1: expected \"at SECONDS COMMAND ...\""},
        {"at nan quit\n", "test.script:1: bad time \"nan\""},
        {"at inf quit\n", "test.script:1: bad time \"inf\""},
        {"at 1e400 quit\n", "test.script:1: bad time \"1e400\""},
        {"at 0x10 quit\n", "test.script:1: bad time \"0x10\""},
        {"at -1 quit\n", "test.script:1: bad time \"-1\""},
        {"at 1 hold 1 nan\n", "test.script:1: argument 2 of \"hold\" must be a decimal number, got \"nan\""},
        {"at 1 hold 1 inf\n", "test.script:1: argument 2 of \"hold\" must be a decimal number"},
        {"at 1 hold 1 -0.5\n", "test.script:1: \"hold\" lasts 0 to 86400 seconds"},
        {"at 1 hold 1 1e6\n", "test.script:1: \"hold\" lasts 0 to 86400 seconds"},
        {"at 86401 quit\n", "test.script:1: bad time \"86401\" (seconds, a decimal number from 0 to 86400)"},
        {"press 0x10 5\n", "test.script:1: argument 1 of \"press\" must be a decimal number"},
        {"move 1 -infinity\n", "test.script:1: argument 2 of \"move\" must be a decimal number"},
        {"move 1e60 210\n", "test.script:1: argument 1 of \"move\" must be a decimal number, got \"1e60\""},
        {"key B\nkey NoSuchKey\n", "test.script:2: \"NoSuchKey\" is no key name"},
        {"hold Esc 1\n", "test.script:1: \"Esc\" is no key name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Engine engine;
            Input input;
            InputScript script(input, parseInputScript(c.text, "test.script"), "test.script");
            script.validate();
            // This records a failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, ErrorsWhileRunningNameTheFileAndLine) {
    // `fail` is not registered until after the script has been parsed and its module made. Neither
    // step may therefore refuse an unknown command; that is left to `validate`.
    ScriptedRun run("at 0 key B\nat 0.05 fail\n");
    // The command throws a message without any place in it. The file and line must be put in front
    // by the script module that runs the line.
    run.script->addCommand("fail", {}, "always fails", [](const ScriptLine&) -> std::unique_ptr<ScriptAction> {
        throw ScriptError("no merge field in the loaded scenes");
    });
    try {
        // Ten frames cover about 0.17 s, well past the failing line at 0.05.
        for (int frame = 0; frame < 10; ++frame) run.frame();
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        // The whole text is compared, so a prefix added twice would fail too.
        EXPECT_STREQ(e.what(), "test.script:2: no merge field in the loaded scenes");
    }
    // The index passed to `number` starts at 0: index 1 is "nan" and is refused, index 0 reads as
    // 1.
    ScriptLine line{0, "drag", {"1", "nan"}, 4};
    EXPECT_THROW(InputScript::number(line, 1), ScriptError);
    EXPECT_FLOAT_EQ(InputScript::number(line, 0), 1.f);
}

TEST(InputScriptTest, AScriptWithoutQuitEndsTheRunAGraceAfterItsLastLine) {
    struct Case {
        const char* text;
        double endsAt;  // seconds
    };
    const Case cases[] = {
        {"at 0.5 key B\n", 0.5 + kEndGraceSeconds},
        {"at 0.5 hold B 1\n", 1.5 + kEndGraceSeconds},  // after the hold is over
        {"# nothing to play\n", kEndGraceSeconds},
        {"at 0.5 key B\nat 3 quit\n", 3.0},
    };
    // The limit of 1000 frames, about 16.7 s of script time, stops a run that never asks to quit.
    // Standard error is captured anew for each case, so a note from one script cannot count for
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScriptedRun run(c.text);
        ::testing::internal::CaptureStderr();
        int frames = 0;
        while (!run.script->quitRequested() && frames < 1000) {
            run.frame();
            ++frames;
        }
        const std::string note = ::testing::internal::GetCapturedStderr();
        // A run can end only on a frame, so the time may be off by one and a half frames, 0.025 s.
        EXPECT_NEAR(run.script->elapsed(), c.endsAt, 1.5 / 60);
        // The end time 3.0 marks the one case with a quit line, where the note must be missing.
        // The others must print it.
        EXPECT_EQ(note.find("test.script: the script has no quit line") != std::string::npos, c.endsAt != 3.0) << note;
    }
}

TEST(InputScriptTest, ScriptFilesMustBeSmallRegularFiles) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("input_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // they are loaded. The large one is a single comment, one byte over the limit, leaving its
    // size as the reason to refuse it.
    std::ofstream(dir / "large.script") << std::string(kMaxScriptBytes + 1, '#');
    std::ofstream(dir / "ok.script") << "at 1 quit\n";
    struct Case {
        std::string path;
        const char* message;
    };
    // `/dev/zero` never ends, so it has to be refused for its kind before anything tries to read
    // it whole.
    const Case cases[] = {
        {"/dev/zero", "/dev/zero: the input script must be a regular file"},
        {dir.string(), "the input script must be a regular file"},
        {(dir / "missing.script").string(), "missing.script: cannot open the input script"},
        {(dir / "large.script").string(), "large.script: the input script is larger than 1024 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            loadInputScript(c.path);
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(loadInputScript((dir / "ok.script").string()).size(), 1u);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
