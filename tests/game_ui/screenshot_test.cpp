// Offscreen pictures of the merge panel and the new-unit panel at 540x960,
// written to <build>/screenshots/game_ui for looking at, with a few pixels
// checked so a panel that draws nothing fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <epoxy/gl.h>

// File-local copy of the writer, so it cannot clash with the engine's own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "engine/platform/prefs/prefs_store.h"
#include "game/progress/prefs_container.h"
#include "ui_fixture.h"

namespace game::testing {
namespace {

constexpr glm::ivec2 kSize{540, 960};

// A hidden window for the GL context and a framebuffer of the picture's size.
class OffscreenFrame {
public:
    OffscreenFrame() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            error_ = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window_ = SDL_CreateWindow("game_ui", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            error_ = SDL_GetError();
            return;
        }
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize.x, kSize.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glViewport(0, 0, kSize.x, kSize.y);
    }
    ~OffscreenFrame() {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    const std::string& error() const { return error_; }
    // A board-coloured backdrop standing in for the 3D view.
    void clear() const {
        glClearColor(0.42f, 0.62f, 0.36f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<std::uint8_t> read() const {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSize.x) * kSize.y * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kSize.x, kSize.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
    GLuint fbo_ = 0, colour_ = 0;
};

// Screen pixels from the bottom-left.
glm::ivec3 PixelAt(const std::vector<std::uint8_t>& pixels, glm::ivec2 p) {
    const std::uint8_t* px = &pixels[(static_cast<std::size_t>(p.y) * kSize.x + p.x) * 4];
    return {px[0], px[1], px[2]};
}

void WritePng(const std::string& name, const std::vector<std::uint8_t>& pixels) {
    const char* build = std::getenv("IRONMARCH_BUILD_DIR");
    const auto dir = (build ? std::filesystem::path(build) : std::filesystem::temp_directory_path()) / "screenshots" /
                     "game_ui";
    std::filesystem::create_directories(dir);
    // GL rows run bottom-up, picture rows top-down.
    std::vector<std::uint8_t> flipped(pixels.size());
    const std::size_t row = static_cast<std::size_t>(kSize.x) * 4;
    for (int y = 0; y < kSize.y; ++y)
        std::copy_n(&pixels[static_cast<std::size_t>(kSize.y - 1 - y) * row], row, &flipped[static_cast<std::size_t>(y) * row]);
    ASSERT_NE(stbi_write_png((dir / name).string().c_str(), kSize.x, kSize.y, 4, flipped.data(), static_cast<int>(row)), 0);
}

// One context for the whole run, kept until exit: the engine's interface
// renderer releases its GL objects when the fixture's engine goes, which
// needs the context still current.
OffscreenFrame& Frame() {
    static OffscreenFrame* frame = new OffscreenFrame();
    return *frame;
}

class ScreenshotTest : public UiTest {
protected:
    void SetUp() override {
        if (!Frame().error().empty()) GTEST_SKIP() << "no OpenGL context: " << Frame().error();
        UiTest::SetUp();
        renderer = engine_.addModule(std::make_unique<engine::UiRenderer>());
        input = engine_.addModule(std::make_unique<engine::UiInput>());
        input->setSource([] {
            engine::PointerState pointer;
            pointer.screenSize = kSize;
            return pointer;
        });
    }
    std::vector<std::uint8_t> Shoot(const std::string& name) {
        Frame().clear();
        engine_.runFrame(0.02f);
        auto pixels = Frame().read();
        WritePng(name, pixels);
        EXPECT_TRUE(renderer->problems().empty()) << *renderer->problems().begin();
        return pixels;
    }
    // The centre of an element in screen pixels, at the last layout.
    glm::ivec2 CentreOf(const std::string& path) {
        glm::vec2 c[4];
        Get<engine::RectTransform>(path).screenCorners(c);
        return glm::ivec2((c[0] + c[2]) * 0.5f);
    }

    engine::UiRenderer* renderer = nullptr;
    engine::UiInput* input = nullptr;
};

TEST_F(ScreenshotTest, MergePanel) {
    engine::prefs().setInt(PrefsContainer::LEVELS_PASSED_AMOUNT, 7);
    engine::prefs().setInt(PrefsContainer::UNITS_BOUGHT_AMOUNT, 2);
    BuildBoard(6, 3, 1);
    money->AddMoney(1250);
    BuildRoot();
    root->UpdateMoneyTextValues(money->CurrentMoney());  // as the level wiring does
    RunFrames(70);
    auto pixels = Shoot("merge_panel_540x960.png");
    // The battle button's orange, the squad button's green, the pause blue.
    const glm::ivec3 battle = PixelAt(pixels, CentreOf("MergePanel/BattleButton") + glm::ivec2(120, 0));
    EXPECT_GT(battle.x, 180);
    EXPECT_LT(battle.z, 120);
    EXPECT_GT(PixelAt(pixels, CentreOf("MergePanel/BuyUnitButton") + glm::ivec2(-80, 0)).y, 120);

    // Greyed: no room for a squad and too little money for a cell.
    engine_.destroy(&board->object());
    engine_.flushDestroyed();
    BuildBoard(6, 3, 3);
    money->TryRemoveMoney(1000);
    Shoot("merge_panel_greyed_540x960.png");
}

TEST_F(ScreenshotTest, NewUnitPanel) {
    BuildBoard(4, 2, 0);
    BuildRoot();
    RunFrames(60);
    root->ShowNewUnitPanel(UnitType::Tank, 4);
    RunFrames(80);
    auto pixels = Shoot("new_unit_panel_540x960.png");
    // The dim covers the board backdrop at the corners.
    const glm::ivec3 corner = PixelAt(pixels, {4, 4});
    EXPECT_LT(corner.y, 60);
}

}  // namespace
}  // namespace game::testing
