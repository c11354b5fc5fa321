#pragma once
// Start-up timing (--startup-timing): stamps the phases of a start, from the
// program's entry to the first board frame the player can touch, and prints
// them on one line on stderr. The level load is the stretch the curtain
// hides: from the flow asking for the level until the board takes over.
#include <chrono>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace ironmarch {

class StartupTiming {
public:
    StartupTiming();

    // Ends the phase that ran since the previous mark (mark at least once
    // before the first frame; the first frame is marked by frameShown).
    void mark(std::string phase);
    // Called after every shown frame; prints the line and returns true on the
    // first frame with the board interactive.
    bool frameShown(engine::Engine& engine);

private:
    using Clock = std::chrono::steady_clock;
    double sinceStart() const;

    Clock::time_point start_;
    std::vector<std::pair<std::string, double>> marks_;  // phase, milliseconds at its end
    double levelLoadStart_ = -1.0, previousFrameEnd_ = -1.0;
};

}  // namespace ironmarch
