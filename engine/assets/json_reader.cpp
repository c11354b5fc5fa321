#include "engine/assets/json_reader.h"

#include <fstream>
#include <list>
#include <set>
#include <sstream>

#include "engine/core/reflect_codecs.h"

namespace engine {

namespace {

// Builds the document from parser events, so each object's keys can be
// checked as they arrive and a duplicate named by its JSON pointer. The
// pointer of a place is worked out from the open containers only when a
// problem is reported, so deep documents cost memory in proportion to their
// depth, not its square.
class DomBuilder final : public nlohmann::json_sax<Json> {
public:
    explicit DomBuilder(ParsedJson& out) : out_(out) {}

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }

    bool key(string_t& k) override {
        Frame& top = stack_.back();
        top.key = k;
        top.duplicate = !top.keys.insert(k).second;
        if (top.duplicate) out_.issues.push_back({out_.file, pointerOfOpen(), "duplicate key \"" + k + "\""});
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const Json::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without the tag.
        std::string what = ex.what();
        if (const std::size_t tagEnd = what.find("] "); tagEnd != std::string::npos) what = what.substr(tagEnd + 2);
        out_.issues.push_back({out_.file, "", "broken JSON: " + what});
        return false;
    }

private:
    struct Frame {
        Json* container;
        std::set<std::string> keys;
        std::string key;
        bool duplicate = false;
    };

    // The pointer of the place the next value goes: the key being read in an
    // object, the next index in an array.
    std::string pointerOfOpen() const {
        std::string pointer;
        for (std::size_t i = 0; i < stack_.size(); ++i) {
            const Frame& frame = stack_[i];
            const bool last = i + 1 == stack_.size();
            if (frame.container->is_array())
                pointer = detail::joinPointer(pointer, frame.container->size() - (last ? 0 : 1));
            else pointer = detail::joinPointer(pointer, frame.key);
        }
        return pointer;
    }

    // Places a value in the open container; returns where it lives.
    Json* place(Json value) {
        if (stack_.empty()) {
            out_.value = std::move(value);
            return &out_.value;
        }
        Frame& top = stack_.back();
        if (top.container->is_array()) {
            top.container->push_back(std::move(value));
            return &top.container->back();
        }
        if (top.duplicate) return &discarded_.emplace_back(std::move(value));
        Json& slot = (*top.container)[top.key];
        slot = std::move(value);
        return &slot;
    }
    bool put(Json value) {
        place(std::move(value));
        return true;
    }
    bool open(Json container) {
        if (stack_.size() == kMaxJsonDepth) {
            out_.issues.push_back(
                {out_.file, pointerOfOpen(),
                 "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels; the file is refused"});
            return false;
        }
        Json* where = place(std::move(container));
        stack_.push_back({where, {}, {}, false});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    ParsedJson& out_;
    std::vector<Frame> stack_;
    std::list<Json> discarded_;  // values of duplicated keys, kept only while parsing
};

}  // namespace

ParsedJson parseJson(const std::string& text, const std::string& file) {
    ParsedJson out;
    out.file = file;
    DomBuilder builder(out);
    out.ok = Json::sax_parse(text, &builder);
    if (!out.ok) out.value = nullptr;
    return out;
}

std::optional<ParsedJson> readJsonFile(const std::filesystem::path& root, const std::string& file) {
    std::ifstream in(root / file, std::ios::binary);
    if (!in || std::filesystem::is_directory(root / file)) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return parseJson(text.str(), file);
}

}  // namespace engine
