/*
 * Turns argv into an Options value, or into an exit code when the run ends at the command line.
 * CLI11 writes flags and paths straight into the fields, while numbers and the window size arrive
 * as text and are converted after the parse. Conversions and the checks between options share its
 * try block, so their failures leave the same way as a flag CLI11 refuses.
 */
#include "apps/ironmarch/options.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <regex>

#include <CLI/CLI.hpp>

#include "apps/ironmarch/game_app.h"

namespace ironmarch {

namespace {

// A whole decimal number from 0 to the largest `N`. Read here rather than by
// CLI11, which lets numbers beyond the type's range saturate or wrap and
// takes hexadecimal.
template <class N>
N wholeNumber(const std::string& flag, const std::string& text) {
    N value{};
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that is no digit, so the end is compared too: "12x"
    // stops at the x, "0x10" after the 0, and both are refused. Empty text or a leading space or
    // plus is an error. The sign test serves int and long; an unsigned N already fails on "-1".
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < 0)
        throw CLI::ValidationError(flag, "expected a whole number from 0 to " +
                                             std::to_string(std::numeric_limits<N>::max()) + ", got \"" + text + "\"");
    return value;
}

}  // namespace

// The options are bound by reference to these locals and filled during app.parse. exitCode is
// written only on the paths that return nullopt.
std::optional<Options> parseOptions(int argc, char** argv, int& exitCode) {
    CLI::App app{"Ironmarch: merge squads on the board, then march them into battle."};
    app.set_version_flag("--version", std::string("ironmarch ") + IRONMARCH_VERSION);
    Options options;
    std::string window, frames, seed, level, autoplayLevels;
    app.add_flag("--headless", options.headless, "run without window or sound, on a fixed time step");
    app.add_option("--frames", frames, "stop after this many frames")->type_name("N");
    app.add_option("--seed", seed, "seed of the game's random numbers (0: the default seed)")->type_name("N");
    app.add_option("--data-dir", options.dataDir,
                   "where the saved progress lives (default: $XDG_DATA_HOME/ironmarch or ~/.local/share/ironmarch)");
    app.add_option("--content", options.contentDir, "the content folder (default: the one the game was built with)");
    app.add_option("--input-script", options.inputScript, "play the timed input lines of this file (fixed time step)")
        ->check(CLI::ExistingFile);
    app.add_flag("--demo", options.demo, "show the style demo scene instead of the game");
    app.add_option("--window", window, "window size in pixels, WxH (default 540x960)");
    app.add_flag("--fullscreen", options.fullscreen, "fill the screen");
    app.add_flag("--cheats", options.cheats,
                 "developer tools: the cheats screen behind the pause screen's top-right corner, Space for 5x speed, "
                 "V for a screenshot into the data folder");
    app.add_option("--level", level,
                   "open level N (scene N of the build list) on its own: it becomes the current level and the game "
                   "starts with it")
        ->type_name("N");
    app.add_flag("--startup-timing", options.startupTiming,
                 "print how long each phase of the start took once the board can be played, then quit");
    app.add_flag("--autoplay", options.autoplay,
                 "the game plays itself with the pointer as a player would: merges equal squads, buys a squad "
                 "whenever it can and a cell when the board is full, starts the battle, taps ready rockets onto the "
                 "densest enemy group, presses the result panel's button; each try is a line of autoplay.jsonl in "
                 "the data folder (fixed time step)");
    app.add_option("--autoplay-levels", autoplayLevels, "with --autoplay: quit once level N is won")->type_name("N");
    // Builds the whole command table on every start, not just for --help, since CLI11 needs the
    // footer before it parses.
    app.footer(scriptCommandsHelp());
    try {
        app.parse(argc, argv);
        // Text left empty keeps the default. For frames that is -1, no limit, which cannot be
        // typed because wholeNumber refuses negatives.
        if (!frames.empty()) options.frames = wholeNumber<long>("--frames", frames);
        if (!seed.empty()) options.seed = wholeNumber<unsigned long long>("--seed", seed);
        // The upper bound depends on the build list, so runGame checks it later and also refuses
        // the 0 accepted here.
        if (!level.empty()) options.level = wholeNumber<int>("--level", level);
        if (!autoplayLevels.empty()) options.autoplayLevels = wholeNumber<int>("--autoplay-levels", autoplayLevels);
        if (options.autoplayLevels && !options.autoplay)
            throw CLI::ValidationError("--autoplay-levels", "needs --autoplay");
        // Both would drive the one Input that runGame creates.
        if (options.autoplay && options.inputScript)
            throw CLI::ValidationError("--autoplay", "plays by itself; it cannot follow --input-script too");
        if (!window.empty()) {
            std::smatch m;
            if (!std::regex_match(window, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
                throw CLI::ValidationError("--window", "expected WxH, for example 540x960, got \"" + window + "\"");
            // The pattern allows two to five digits a side, so stoi cannot overflow. "1280x720"
            // gives 1280 and 720; m[0] would be the whole match.
            options.windowSize = {std::stoi(m[1]), std::stoi(m[2])};
        }
    } catch (const CLI::CallForHelp& e) {
        // Help and version requests derive from ParseError, so they must be caught before it or
        // they would be reported as errors.
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::CallForVersion& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        // Exit code 2 marks a bad command line, apart from the 1 that runGame returns.
        std::fprintf(stderr, "ironmarch: %s\nRun 'ironmarch --help' for the options.\n", e.what());
        exitCode = 2;
        return std::nullopt;
    }
    return options;
}

}  // namespace ironmarch
