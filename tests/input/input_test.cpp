// Input state per frame and input scripts.
#include <gtest/gtest.h>

#include "engine/platform/input/input.h"
#include "engine/platform/input/input_script.h"

namespace engine {
namespace {

// The script module must come before the input module: what a line feeds
// is then seen in the same frame.
struct ScriptedRun {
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
    ScriptedRun run("at 0 key B\nat 0 hold 1 0.1\n");
    run.frame();
    EXPECT_TRUE(run.input->keyPressed("b"));
    EXPECT_TRUE(run.input->keyHeld("1"));
    run.frame();
    EXPECT_FALSE(run.input->keyPressed("B"));
    EXPECT_FALSE(run.input->keyHeld("B"));
    int heldFrames = 2;  // frames 1 and 2
    while (run.input->keyHeld("1") && heldFrames < 100) {
        run.frame();
        heldFrames += run.input->keyHeld("1");
    }
    EXPECT_EQ(heldFrames, 6);  // 0.1 s at 60 frames per second
}

TEST(InputScriptTest, PointerLinesRunAtTheirTimeAndQuitStops) {
    ScriptedRun run("at 0.05 press 100 200\nmove 110 210\nat 0.1 release\nat 0.2 quit\n");
    run.frame();
    EXPECT_FALSE(run.input->pointerHeld());
    int frames = 1;
    while (!run.input->pointerHeld()) {
        run.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(run.input->pointerPosition(), glm::vec2(110, 210));
    while (!run.script->quitRequested()) run.frame();
    EXPECT_FALSE(run.input->pointerHeld());
    EXPECT_TRUE(run.script->finished());
}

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
        {"at 1 press 1 y\n", "test.script:1: argument 2 of \"press\" must be a number"},
        {"at 1\n", "test.script:1: expected \"at SECONDS COMMAND ...\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            Engine engine;
            Input input;
            InputScript script(input, parseInputScript(c.text, "test.script"), "test.script");
            script.validate();
            ADD_FAILURE() << "no error";
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
