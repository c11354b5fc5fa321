// The loading curtain's fades under the engine clock, and the transparency helpers.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/content_library.h"
#include "engine/core/engine.h"
#include "engine/ui/ui.h"
#include "game/ui/curtain.h"
#include "game/ui/extensions.h"

namespace {

// The curtain as its template authors it: a full-screen black image on a canvas.
const char* kCurtain = R"({"objects": [{
  "name": "CurtainCanvas",
  "components": [{"type": "Canvas", "sortOrder": 100}],
  "children": [{"name": "Curtain", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
    {"type": "Image", "color": "#000000", "touchTarget": true},
    {"type": "Curtain", "_curtain": {"ref": "CurtainCanvas/Curtain"}, "_activationDuration": 0.5}]}]}]})";

// With the template's 0.5 s duration, one frame is a fifth of the fade, so transparency changes in
// steps of 0.2.
constexpr float kFrame = 0.1f;

class CurtainTest : public ::testing::Test {
protected:
    CurtainTest() {
        content = engine.addModule(std::make_unique<engine::ContentLibrary>(std::filesystem::temp_directory_path()));
        // Any complaint about the template fails the test, so a misspelt field cannot go by
        // unnoticed.
        content->setIssueHandler([](const engine::ContentIssue& issue) { ADD_FAILURE() << issue.message; });
        for (auto& root : content->buildObjects(engine::parseJson(kCurtain, "curtain.json")))
            engine.scenes().activeScene().addRoot(std::move(root));
        engine::Object* o = engine.scenes().find("CurtainCanvas/Curtain");
        curtain = o->getComponent<game::Curtain>();
        image = o->getComponent<engine::Image>();
        // One frame runs before each test body, so the components are past their first frame when
        // a fade is asked for.
        engine.runFrame(kFrame);
    }
    float alpha() const { return game::Extensions::GetTransparency(*image); }
    // The middle of a 540x960 screen. The curtain's image fills the screen, so one point is enough
    // to tell whether it takes touches.
    bool blocks() { return engine::UiRaycaster::isOverUi({270.f, 480.f}, {540, 960}); }
    // Runs frames until `done` or a cap, returning how many ran.
    int runUntil(const std::function<bool()>& done, int cap = 100) {
        int frames = 0;
        // The condition is tested before each frame, so 0 means that it already held. Reaching the
        // cap is not reported here; callers have to check the outcome themselves.
        while (!done() && frames < cap) {
            engine.runFrame(kFrame);
            ++frames;
        }
        return frames;
    }

    engine::Engine engine;
    engine::ContentLibrary* content = nullptr;
    game::Curtain* curtain = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(CurtainTest, ClosingFadesUpThenCallsBackOnce) {
    // Starts clear and letting touches through, the reverse of the authored curtain, so the
    // opacity and blocking seen next come from SetActiveCurtain.
    curtain->SetActiveCurtainInstantly(false);
    image->touchTarget = false;
    int calls = 0;
    curtain->SetActiveCurtain(true, [&] { ++calls; });
    EXPECT_TRUE(blocks()) << "blocks from the first frame";
    EXPECT_NEAR(alpha(), 0.2f, 1e-4f);  // the first step runs at once
    float previous = alpha();
    // From 0.2 the fade needs four more steps to reach 1. Rounding and the frame that makes the
    // callback can add to that, hence a range of 4 to 6.
    const int frames = runUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alpha(), 1.f);
    EXPECT_GE(frames, 4);  // half a second at 0.1 s a frame, plus the frame after passing the end
    EXPECT_LE(frames, 6);
    EXPECT_GE(alpha(), previous);
    // A further 0.5 s, in which a fade that was still running would call back again.
    for (int i = 0; i < 5; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(calls, 1);
}

TEST_F(CurtainTest, ClosingDuringAnOpeningStartsFromTransparent) {
    int opened = 0, closed = 0;
    curtain->SetActiveCurtain(false, [&] { ++opened; });
    EXPECT_FALSE(blocks()) << "touches pass at once when opening";
    engine.runFrame(kFrame);
    engine.runFrame(kFrame);
    // The authored curtain starts opaque: the call itself takes it to 0.8, and the two frames to
    // 0.6 and 0.4.
    EXPECT_NEAR(alpha(), 0.4f, 1e-4f);

    curtain->SetActiveCurtain(true, [&] { ++closed; });
    EXPECT_NEAR(alpha(), 0.2f, 1e-4f);  // jumped to 0 and took its first step, not from 0.4
    EXPECT_TRUE(blocks());
    const int frames = runUntil([&] { return closed > 0; });
    EXPECT_GE(frames, 4);
    // A full second, twice the fade's length, so the interrupted opening would have finished and
    // called back if it were still alive.
    for (int i = 0; i < 10; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(alpha(), 1.f);
}

TEST_F(CurtainTest, OpeningWithoutCallbackEndsTransparentAndPassingTouches) {
    curtain->SetActiveCurtain(false, nullptr);
    // With no callback to count, the end of the fade is recognised by its transparency, and the
    // cap in runUntil ends the wait if it never comes.
    runUntil([&] { return alpha() == 0.f; });
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_FALSE(blocks());
}

TEST_F(CurtainTest, NoProgressWhileTimeIsStopped) {
    int calls = 0;
    curtain->SetActiveCurtain(false, [&] { ++calls; });
    engine.runFrame(kFrame);
    const float held = alpha();
    engine.time().setTimeScale(0.f);
    // Two seconds of frames, four times the fade's length, must change nothing. Restoring the time
    // scale then lets the same fade finish, without a new call.
    for (int i = 0; i < 20; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(alpha(), held);
    EXPECT_EQ(calls, 0);
    engine.time().setTimeScale(1.f);
    runUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alpha(), 0.f);
}

TEST_F(CurtainTest, InstantSetLeavesTheFadeAndBlockingAlone) {
    int calls = 0;
    curtain->SetActiveCurtain(true, [&] { ++calls; });
    // Clears the image in the middle of a closing fade. The fade is not cancelled: it still ends
    // opaque and calls back once, and touches stay blocked throughout.
    curtain->SetActiveCurtainInstantly(false);
    EXPECT_EQ(alpha(), 0.f);
    EXPECT_TRUE(image->touchTarget);
    runUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alpha(), 1.f);
}

TEST_F(CurtainTest, DestroyedCurtainNeverCallsBack) {
    int calls = 0;
    curtain->SetActiveCurtain(true, [&] { ++calls; });
    // Destroys the canvas, the curtain's parent, while the fade is running. The frames that follow
    // last longer than the fade, so a callback that outlived the curtain would show.
    engine.destroy(engine.scenes().find("CurtainCanvas"));
    for (int i = 0; i < 10; ++i) engine.runFrame(kFrame);
    EXPECT_EQ(calls, 0);
}

TEST(ExtensionsTest, TransparencyKeepsTheColour) {
    engine::Image image;
    image.color = {1.f, 0.f, 0.f, 1.f};
    game::Extensions::SetTransparency(image, 0.5f);
    EXPECT_EQ(image.color, (engine::Color{1.f, 0.f, 0.f, 0.5f}));
    EXPECT_EQ(game::Extensions::GetTransparency(image), 0.5f);
    game::Extensions::SetTransparency(image, 1.5f);  // not clamped
    EXPECT_EQ(game::Extensions::GetTransparency(image), 1.5f);
}

}  // namespace
