#pragma once
// Scripted input for headless and reproducible runs.
//
// A script is a text file of timed lines:
//     # comment
//     at 1.0 press 270 480      pointer down at pixel (270, 480), from the bottom-left
//     at 1.2 move 300 600
//     at 1.4 release
//     at 2 key B                press B for one frame
//     at 2 hold 1 0.5           hold the digit-1 key for half a second
//     at 3 dump state.json      write the live scene tree
//     at 3 screenshot shot.png
//     at 4 quit
// `at SECONDS` may be left out: the line then runs at the time of the line
// before it. Times are seconds of real time since the start of the run, on
// the fixed step that scripted runs always use. Commands beyond the built-in
// ones (press, move, release, key, hold, quit) are registered by the program
// and the game (dump, screenshot, press-world, drag-cell, ...). A command may
// take several frames (a drag, a hold); it is then an Action ticked every
// frame until it reports completion. Lines run in file order.
//
// Numbers are plain decimals a float can hold ("12", "-0.5", "1e3"):
// hexadecimal, NaN, infinities and larger values are refused, as is a key
// name the keyboard does not have; times and hold durations are at most
// kMaxScriptSeconds. A script without a quit line ends the run
// kEndGraceSeconds after its last line has run and its actions have
// finished, saying so on stderr: a run driven by a script always ends.
// Script files must be regular files of at most kMaxScriptBytes.
//
// Errors: parsing and validate() name the file and the line; a command that
// fails while the script runs throws ScriptError with what went wrong, and
// the script adds the file and the line ("play.script:7: ...").
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class Input;

// A command spread over frames: tick() returns true once it is finished.
class ScriptAction {
public:
    virtual ~ScriptAction() = default;
    virtual bool tick(double secondsSinceStart) = 0;
};

struct ScriptLine {
    double time = 0;
    std::string command;
    std::vector<std::string> args;
    int lineNumber = 0;
};

struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr double kEndGraceSeconds = 1.0;
inline constexpr double kMaxScriptSeconds = 24 * 60 * 60;
inline constexpr std::size_t kMaxScriptBytes = 1024 * 1024;

// Parses script text; errors name the file and the line.
std::vector<ScriptLine> parseInputScript(const std::string& text, const std::string& fileName);
// Reads and parses a script file; refuses what is no regular file or is
// larger than kMaxScriptBytes.
std::vector<ScriptLine> loadInputScript(const std::string& path);

class InputScript final : public Module {
public:
    // Runs a command at its time; may return an action that goes on over frames.
    using Handler = std::function<std::unique_ptr<ScriptAction>(const ScriptLine&)>;

    InputScript(Input& input, std::vector<ScriptLine> lines, std::string fileName);

    // One command as a script line writes it: its name, the names of its
    // arguments in order, and what it does in a few words.
    struct CommandInfo {
        std::string name;
        std::vector<std::string> args;
        std::string summary;
    };

    // Adds a command; the number of `args` is checked when the script is
    // validated, and the names and summary are what commands() reports.
    void addCommand(const std::string& name, std::vector<std::string> args, std::string summary, Handler handler);
    // Every known command, by name: the table the reader checks lines
    // against, for help texts.
    std::vector<CommandInfo> commands() const;
    // Checks every line names a known command with the right number of
    // arguments; throws ScriptError naming the file and line.
    void validate() const;

    // A quit line ran, or the script without one is over (see above).
    bool quitRequested() const { return quit_; }
    // Every line has run and every action has finished.
    bool finished() const { return next_ >= lines_.size() && actions_.empty(); }
    double elapsed() const { return elapsed_; }

    void beginFrame() override;

    // Helpers for command handlers: argument `index` as a finite decimal
    // number; ScriptError saying which argument is wrong.
    static float number(const ScriptLine& line, std::size_t index);

private:
    struct Command {
        CommandInfo info;
        Handler handler;
    };
    struct RunningAction {
        std::unique_ptr<ScriptAction> action;
        int lineNumber;
    };
    // Runs `step`, adding the file and `lineNumber` to a ScriptError it throws.
    template <class Step>
    auto atLine(int lineNumber, Step&& step) const;
    void endWithoutQuitLine();

    Input& input_;
    std::vector<ScriptLine> lines_;
    std::string fileName_;
    std::unordered_map<std::string, Command> commands_;
    std::vector<RunningAction> actions_;
    std::size_t next_ = 0;
    double elapsed_ = 0;
    bool quit_ = false;
    bool hasQuitLine_ = false;
    double endsAt_ = -1;  // once the script without a quit line is over
};

}  // namespace engine
