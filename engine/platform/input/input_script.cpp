#include "engine/platform/input/input_script.h"

#include <fstream>
#include <sstream>

#include "engine/platform/input/input.h"

namespace engine {

namespace {

std::string where(const std::string& fileName, int line) { return fileName + ":" + std::to_string(line); }

double parseTime(const std::string& text, const std::string& at) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0) throw ScriptError(at + ": bad time \"" + text + "\" (seconds, >= 0)");
    return value;
}

// Holds a key down for a while, then lets go.
class HoldKey final : public ScriptAction {
public:
    HoldKey(Input& input, std::string key, double until) : input_(input), key_(std::move(key)), until_(until) {
        input_.keyDown(key_);
    }
    bool tick(double now) override {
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
            if (t < time)
                throw ScriptError(where(fileName, number) + ": time " + tokens[1] + " is earlier than the line before");
            time = t;
            first = 2;
        }
        ScriptLine line;
        line.time = time;
        line.command = tokens[first];
        line.args.assign(tokens.begin() + static_cast<std::ptrdiff_t>(first) + 1, tokens.end());
        line.lineNumber = number;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<ScriptLine> loadInputScript(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw ScriptError(path + ": cannot open the input script");
    std::stringstream text;
    text << file.rdbuf();
    return parseInputScript(text.str(), path);
}

InputScript::InputScript(Input& input, std::vector<ScriptLine> lines, std::string fileName)
    : input_(input), lines_(std::move(lines)), fileName_(std::move(fileName)) {
    addCommand("press", 2, [this](const ScriptLine& l) {
        input_.pointerDown({number(l, 0), number(l, 1)});
        return nullptr;
    });
    addCommand("move", 2, [this](const ScriptLine& l) {
        input_.pointerMove({number(l, 0), number(l, 1)});
        return nullptr;
    });
    addCommand("release", 0, [this](const ScriptLine&) {
        input_.pointerUp(input_.pointerPosition());
        return nullptr;
    });
    addCommand("key", 1, [this](const ScriptLine& l) { return std::make_unique<TapKey>(input_, l.args[0]); });
    addCommand("hold", 2, [this](const ScriptLine& l) {
        return std::make_unique<HoldKey>(input_, l.args[0], elapsed_ + number(l, 1));
    });
    addCommand("quit", 0, [this](const ScriptLine&) {
        quit_ = true;
        return nullptr;
    });
}

void InputScript::addCommand(const std::string& name, int argCount, Handler handler) {
    commands_[name] = {argCount, std::move(handler)};
}

void InputScript::validate() const {
    for (const ScriptLine& line : lines_) {
        auto it = commands_.find(line.command);
        const std::string at = where(fileName_, line.lineNumber);
        if (it == commands_.end()) {
            std::string known;
            for (const auto& [name, command] : commands_) known += (known.empty() ? "" : ", ") + name;
            throw ScriptError(at + ": unknown command \"" + line.command + "\" (known: " + known + ")");
        }
        if (static_cast<int>(line.args.size()) != it->second.argCount)
            throw ScriptError(at + ": \"" + line.command + "\" takes " + std::to_string(it->second.argCount) +
                              " argument(s), got " + std::to_string(line.args.size()));
        for (std::size_t i = 0; i < line.args.size(); ++i) {
            // Numeric arguments are checked when the command runs; catch typos early
            // for the built-in pointer commands.
            if (line.command == "press" || line.command == "move" || (line.command == "hold" && i == 1)) {
                try {
                    std::size_t used = 0;
                    std::stof(line.args[i], &used);
                    if (used != line.args[i].size()) throw std::invalid_argument("trailing");
                } catch (const std::exception&) {
                    throw ScriptError(at + ": argument " + std::to_string(i + 1) + " of \"" + line.command +
                                      "\" must be a number, got \"" + line.args[i] + "\"");
                }
            }
        }
    }
}

float InputScript::number(const ScriptLine& line, std::size_t index) {
    try {
        return std::stof(line.args.at(index));
    } catch (const std::exception&) {
        throw ScriptError("line " + std::to_string(line.lineNumber) + ": argument " + std::to_string(index + 1) +
                          " of \"" + line.command + "\" must be a number");
    }
}

void InputScript::beginFrame() {
    // Runs before Input::beginFrame (this module is added first), so what a
    // line feeds is seen by the game in the same frame.
    elapsed_ += Engine::current().time().unscaledDeltaTime();
    for (auto it = actions_.begin(); it != actions_.end();)
        it = (*it)->tick(elapsed_) ? actions_.erase(it) : it + 1;
    while (next_ < lines_.size() && lines_[next_].time <= elapsed_ + 1e-9) {
        const ScriptLine& line = lines_[next_++];
        auto command = commands_.find(line.command);
        if (command == commands_.end()) throw ScriptError(where(fileName_, line.lineNumber) + ": unknown command");
        if (auto action = command->second.handler(line)) actions_.push_back(std::move(action));
    }
}

}  // namespace engine
