/*
 * Reads a text script of timed commands and plays it into Input as if a player were there.
 * loadInputScript checks and reads the file, parseInputScript splits it into lines in time order,
 * validate rejects bad lines up front, and beginFrame runs those that have come due. A command
 * either acts at once or returns a ScriptAction, which is ticked each frame until it reports that
 * it is done. Problems surface as ScriptError, with file and line number where a line is at fault.
 */
#include "engine/platform/input/input_script.h"

#include <sys/stat.h>

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/platform/input/input.h"

namespace engine {

namespace {

std::string where(const std::string& fileName, int line) { return fileName + ":" + std::to_string(line); }

// A plain decimal number ("12", "-0.5", "1e3") that a float can hold;
// nothing for hexadecimal, NaN, infinities, trailing characters or values
// beyond a float, which every number of a script becomes.
std::optional<double> decimal(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars reads "nan" and "inf" too; the negated comparison refuses both, since NaN fails
    // every comparison. "0x1F" stops after the 0 and "12px" after the 12, so neither reaches the
    // end.
    if (error != std::errc() || stop != end || !(std::abs(value) <= std::numeric_limits<float>::max()))
        return std::nullopt;
    return value;
}

double parseTime(const std::string& text, const std::string& at) {
    const std::optional<double> value = decimal(text);
    if (!value || *value < 0 || *value > kMaxScriptSeconds)
        throw ScriptError(at + ": bad time \"" + text + "\" (seconds, a decimal number from 0 to " +
                          std::to_string(static_cast<int>(kMaxScriptSeconds)) + ")");
    return *value;
}

bool isKeyName(const std::string& name) { return SDL_GetKeyFromName(name.c_str()) != SDLK_UNKNOWN; }

// Holds a key down for a while, then lets go.
class HoldKey final : public ScriptAction {
public:
    // Creating the action is the key press itself; tick only has to wait and let go.
    HoldKey(Input& input, std::string key, double until) : input_(input), key_(std::move(key)), until_(until) {
        input_.keyDown(key_);
    }
    bool tick(double now) override {
        // The tolerance absorbs rounding in summed frame times: ten additions of 0.1 in doubles
        // give 0.9999999999999999, which would otherwise hold a one-second key for an extra frame.
        if (now < until_ - 1e-9) return false;
        input_.keyUp(key_);
        return true;
    }

private:
    Input& input_;
    std::string key_;
    double until_;
};

// A key press lasts exactly one frame.
class TapKey final : public ScriptAction {
public:
    TapKey(Input& input, std::string key) : input_(input), key_(std::move(key)) { input_.keyDown(key_); }
    bool tick(double) override {
        input_.keyUp(key_);
        return true;
    }

private:
    Input& input_;
    std::string key_;
};

}  // namespace

// A line without "at" takes the time of the line before, or 0 at the start. Blank and comment
// lines are skipped but still counted, so line numbers match the file.
std::vector<ScriptLine> parseInputScript(const std::string& text, const std::string& fileName) {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    double time = 0;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        if (tokens.empty()) continue;
        std::size_t first = 0;
        if (tokens[0] == "at") {
            if (tokens.size() < 3) throw ScriptError(where(fileName, number) + ": expected \"at SECONDS COMMAND ...\"");
            const double t = parseTime(tokens[1], where(fileName, number));
            // Equal times are allowed, going back is not: beginFrame walks the lines with a single
            // cursor and relies on this order.
            if (t < time)
                throw ScriptError(where(fileName, number) + ": time " + tokens[1] + " is earlier than the line before");
            time = t;
            first = 2;
        }
        ScriptLine line;
        line.time = time;
        line.command = tokens[first];
        // For "at 2 hold B 1.5", first is 2, the command is "hold" and the arguments are "B" and
        // "1.5".
        line.args.assign(tokens.begin() + static_cast<std::ptrdiff_t>(first) + 1, tokens.end());
        line.lineNumber = number;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<ScriptLine> loadInputScript(const std::string& path) {
    struct stat info {};
    // The file type is checked before opening, because opening a pipe can block until something
    // writes to it.
    if (::stat(path.c_str(), &info) != 0) throw ScriptError(path + ": cannot open the input script");
    if (!S_ISREG(info.st_mode))
        throw ScriptError(path + ": the input script must be a regular file (this is a device, pipe or directory)");
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ScriptError(path + ": cannot open the input script");
    // Read one byte past the limit, so a file that grew since stat() is caught too.
    std::string text(kMaxScriptBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A file shorter than the buffer ends the read early and sets the stream's fail bit, which is
    // expected here; gcount tells how much arrived.
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > kMaxScriptBytes)
        throw ScriptError(path + ": the input script is larger than " + std::to_string(kMaxScriptBytes / 1024) +
                          " KiB; a script of timed lines never needs that much");
    return parseInputScript(text, path);
}

// The handlers capture this, so the object must stay at one address once built. A handler
// returning null has finished at once; a returned action goes on in later frames.
InputScript::InputScript(Input& input, std::vector<ScriptLine> lines, std::string fileName)
    : input_(input), lines_(std::move(lines)), fileName_(std::move(fileName)) {
    for (const ScriptLine& line : lines_) hasQuitLine_ = hasQuitLine_ || line.command == "quit";
    addCommand("press", {"X", "Y"}, "pointer down at pixel (X, Y) from the bottom-left", [this](const ScriptLine& l) {
        input_.pointerDown({number(l, 0), number(l, 1)});
        return nullptr;
    });
    addCommand("move", {"X", "Y"}, "pointer moves to pixel (X, Y), held or not", [this](const ScriptLine& l) {
        input_.pointerMove({number(l, 0), number(l, 1)});
        return nullptr;
    });
    addCommand("release", {}, "pointer up where it is", [this](const ScriptLine&) {
        input_.pointerUp(input_.pointerPosition());
        return nullptr;
    });
    addCommand("key", {"KEY"}, "KEY pressed for one frame",
               [this](const ScriptLine& l) { return std::make_unique<TapKey>(input_, l.args[0]); });
    // The time runs from the frame that executes the line, not from the time written on it: a line
    // for 1.0 that runs at 1.01 with 0.5 seconds ends at 1.51.
    addCommand("hold", {"KEY", "SECONDS"}, "KEY held for SECONDS", [this](const ScriptLine& l) {
        return std::make_unique<HoldKey>(input_, l.args[0], elapsed_ + number(l, 1));
    });
    addCommand("quit", {}, "the run ends, exit code 0", [this](const ScriptLine&) {
        quit_ = true;
        return nullptr;
    });
}

// A second command of the same name replaces the first. Additional commands have to be registered
// before validate, which would call them unknown.
void InputScript::addCommand(const std::string& name, std::vector<std::string> args, std::string summary,
                             Handler handler) {
    commands_[name] = {{name, std::move(args), std::move(summary)}, std::move(handler)};
}

std::vector<InputScript::CommandInfo> InputScript::commands() const {
    std::vector<CommandInfo> out;
    for (const auto& [name, command] : commands_) out.push_back(command.info);
    std::sort(out.begin(), out.end(), [](const CommandInfo& a, const CommandInfo& b) { return a.name < b.name; });
    return out;
}

// Stops at the first bad line. The argument count is checked before anything else about the
// arguments, so the later checks can index them freely.
void InputScript::validate() const {
    for (const ScriptLine& line : lines_) {
        auto it = commands_.find(line.command);
        const std::string at = where(fileName_, line.lineNumber);
        if (it == commands_.end()) {
            std::string known;
            for (const CommandInfo& command : commands()) known += (known.empty() ? "" : ", ") + command.name;
            throw ScriptError(at + ": unknown command \"" + line.command + "\" (known: " + known + ")");
        }
        if (line.args.size() != it->second.info.args.size())
            throw ScriptError(at + ": \"" + line.command + "\" takes " + std::to_string(it->second.info.args.size()) +
                              " argument(s), got " + std::to_string(line.args.size()));
        // The built-in commands' arguments are checked here, so a typo stops
        // the run before its first frame; the program's and the game's
        // commands check theirs when they run.
        if (line.command == "press" || line.command == "move" || line.command == "hold") {
            // The first argument of "hold" is a key name, so its numbers start at index 1.
            // Messages count from 1: "hold B x" complains about argument 2.
            for (std::size_t i = line.command == "hold" ? 1 : 0; i < line.args.size(); ++i) {
                const std::optional<double> value = decimal(line.args[i]);
                if (!value)
                    throw ScriptError(at + ": argument " + std::to_string(i + 1) + " of \"" + line.command +
                                      "\" must be a decimal number, got \"" + line.args[i] + "\"");
                if (line.command == "hold" && (*value < 0 || *value > kMaxScriptSeconds))
                    throw ScriptError(at + ": \"hold\" lasts 0 to " +
                                      std::to_string(static_cast<int>(kMaxScriptSeconds)) + " seconds, got " +
                                      line.args[i]);
            }
        }
        if ((line.command == "key" || line.command == "hold") && !isKeyName(line.args[0]))
            throw ScriptError(at + ": \"" + line.args[0] +
                              "\" is no key name (examples: 1, B, Escape, Space, Return, Left, F12)");
    }
}

// Throws without a position, because it knows no file name; atLine adds that for handlers run from
// beginFrame.
float InputScript::number(const ScriptLine& line, std::size_t index) {
    const std::optional<double> value = index < line.args.size() ? decimal(line.args[index]) : std::nullopt;
    if (!value)
        throw ScriptError("argument " + std::to_string(index + 1) + " of \"" + line.command +
                          "\" must be a decimal number");
    return static_cast<float>(*value);
}

// Runs step and puts the file and line in front of a ScriptError's text. Other exceptions pass
// through unchanged.
template <class Step>
auto InputScript::atLine(int lineNumber, Step&& step) const {
    try {
        return step();
    } catch (const ScriptError& e) {
        throw ScriptError(where(fileName_, lineNumber) + ": " + e.what());
    }
}

// Called each frame once the script has finished. The first call only sets the deadline, a
// negative endsAt_ meaning none yet; a later call past it ends the run.
void InputScript::endWithoutQuitLine() {
    if (endsAt_ < 0) {
        endsAt_ = elapsed_ + kEndGraceSeconds;
        return;
    }
    if (elapsed_ < endsAt_ - 1e-9) return;
    quit_ = true;
    std::fprintf(stderr, "%s: the script has no quit line; the run ends %g s after its last line\n", fileName_.c_str(),
                 kEndGraceSeconds);
}

void InputScript::beginFrame() {
    // Runs before Input::beginFrame (this module is added first), so what a
    // line feeds is seen by the game in the same frame.
    elapsed_ += Engine::current().time().unscaledDeltaTime();
    // Running actions are ticked before new lines start, so a TapKey made below is first ticked in
    // the next frame, and its key stays down for exactly one.
    for (auto it = actions_.begin(); it != actions_.end();)
        it = atLine(it->lineNumber, [&] { return it->action->tick(elapsed_); }) ? actions_.erase(it) : it + 1;
    // A long frame can run several lines: at 1.2 seconds, those for 1.0 and 1.1 both run, in file
    // order. The cursor moves on before the handler is called, so no line runs twice.
    while (next_ < lines_.size() && lines_[next_].time <= elapsed_ + 1e-9) {
        const ScriptLine& line = lines_[next_++];
        auto command = commands_.find(line.command);
        if (command == commands_.end()) throw ScriptError(where(fileName_, line.lineNumber) + ": unknown command");
        if (auto action = atLine(line.lineNumber, [&] { return command->second.handler(line); }))
            actions_.push_back({std::move(action), line.lineNumber});
    }
    if (!hasQuitLine_ && !quit_ && finished()) endWithoutQuitLine();
}

}  // namespace engine
