#pragma once
// The developers' screenshot key: V writes the screen to
// "Ironmarch_<index>_<date>-<time>.png" in the given folder, the index
// counting up from `_index` so shots of one second stay apart. Keeps itself
// across scene loads. The program hands in how a frame is captured (after
// it is drawn); without that, V says once that there is no screen to take.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/object.h"

namespace game {

class Screenshoter : public engine::Component {
    ENGINE_REFLECTED(Screenshoter)
public:
    // Queues the capture of the frame being made into the PNG file `path`.
    using Capture = std::function<void(const std::string& path)>;

    static void describe(engine::Fields<Screenshoter>& f);

    void Init(std::filesystem::path folder, Capture capture);
    // The file the next shot goes to.
    std::filesystem::path NextPath() const;

protected:
    void awake() override;
    void update() override;

private:
    void TakeScreenshot();

    int _index = 1;
    std::filesystem::path _folder;
    Capture _capture;
    bool _isNoCaptureReported = false;
};

}  // namespace game
