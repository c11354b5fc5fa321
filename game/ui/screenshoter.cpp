/*
 * On a press of V, builds a file name from the running index and the local time, hands it to the
 * capture function given to Init, and logs it. Init must come first: until then the capture is
 * empty and a press yields only a warning.
 */
#include "game/ui/screenshoter.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/engine.h"
#include "engine/platform/input/input.h"

namespace game {
namespace {

std::string LocalTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    // The format gives 15 characters for a four-digit year, plus the terminator, so 32 bytes leave
    // room.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

ENGINE_REGISTER(Screenshoter)

void Screenshoter::describe(engine::Fields<Screenshoter>& f) {
    f.base<engine::Component>();
    f.add("_index", &Screenshoter::_index, "number of the next screenshot");
}

void Screenshoter::Init(std::filesystem::path folder, Capture capture) {
    _folder = std::move(folder);
    _capture = std::move(capture);
}

void Screenshoter::awake() {
    // Only a parentless object is marked as persistent; a child lives as long as its parent.
    if (!object().parent()) engine::Engine::current().scenes().dontDestroyOnLoad(object());
}

void Screenshoter::update() {
    const engine::Input* input = engine::Engine::current().module<engine::Input>();
    if (input && input->keyPressed("V")) TakeScreenshot();
}

std::filesystem::path Screenshoter::NextPath() const {
    return _folder / ("Ironmarch_" + std::to_string(_index) + "_" + LocalTimestamp() + ".png");
}

void Screenshoter::TakeScreenshot() {
    if (!_capture) {
        if (!_isNoCaptureReported)
            std::fprintf(stderr, "warning: screenshot key: this run draws no screen (headless); nothing is taken\n");
        _isNoCaptureReported = true;
        return;
    }
    // The path is built once, as a second NextPath call could fall in the next second and log
    // another name.
    const std::filesystem::path path = NextPath();
    _capture(path.string());
    std::fprintf(stderr, "screenshot: %s\n", path.string().c_str());
    ++_index;
}

}  // namespace game
