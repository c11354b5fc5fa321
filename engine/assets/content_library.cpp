/*
 * Turns content files into shared templates and records, scene objects, the build list and the
 * layer table. Each read goes through readFile, which takes a file parsed ahead or reads the disk
 * and reports what the parser found; a FileLoader then builds the objects or records and can come
 * back here for the files they refer to. Templates and records are cached by normalised path,
 * failures included, and the set of paths being loaded stops circular includes. Problems go
 * through report() and the caller gets null or a shorter result.
 */
#include "engine/assets/content_library.h"

#include <cassert>
#include <cstdio>
#include <system_error>

#include "engine/assets/content_paths.h"
#include "engine/assets/file_loader.h"

namespace engine {

namespace {

// Marks a path as being loaded for the duration of one load.
class LoadingGuard {
public:
    // Make one only after checking that the path is not in the set: a second guard for the same
    // path would erase the first one's mark when it ends.
    LoadingGuard(std::set<std::string>& loading, std::string path) : loading_(loading), path_(std::move(path)) {
        loading_.insert(path_);
    }
    ~LoadingGuard() { loading_.erase(path_); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    std::set<std::string>& loading_;
    std::string path_;
};

}  // namespace

ContentLibrary::ContentLibrary(std::filesystem::path root)
    : root_(std::move(root)),
      onIssue_([](const ContentIssue& issue) { std::fprintf(stderr, "content: %s\n", issue.text().c_str()); }) {}

// Counts every report, even one that the handler drops as a repeat or that has no handler to go
// to.
void ContentLibrary::report(ContentIssue issue) {
    ++issueCount_;
    if (onIssue_) onIssue_(issue);
}

// Uses no library state and reports nothing. An unreadable file is left out, so readFile tries it
// again later and reports it then; a file with syntax errors is kept together with its issues.
ContentLibrary::ParsedFiles ContentLibrary::parseFolder(const std::filesystem::path& root) {
    ParsedFiles files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".json") continue;
        const std::string path = std::filesystem::relative(it->path(), root).generic_string();
        std::optional<ParsedJson> parsed = readJsonFile(root, path);
        if (parsed && !(parsed->value.is_object() && parsed->value.contains("objects")))
            files.emplace(path, std::move(*parsed));
    }
    return files;
}

// `from` and `pointer` name the place that asked for the file, and a missing file is blamed on
// that place.
std::optional<ParsedJson> ContentLibrary::readFile(const std::string& path, const std::string& missingMessage,
                                                   const std::string& from, const std::string& pointer) {
    std::optional<ParsedJson> parsed;
    if (auto it = prefetched_.find(path); it != prefetched_.end()) {
        // Moved out and erased, so an entry serves one read; a second read of the path goes to
        // disk.
        parsed = std::move(it->second);
        prefetched_.erase(it);
    } else {
        parsed = readJsonFile(root_, path);
    }
    if (!parsed) {
        report({from, pointer, missingMessage + " \"" + path + "\" (no such file in " + root_.string() + ")"});
        return std::nullopt;
    }
    // Reported even when the parse succeeded, since a usable file can carry issues too.
    for (auto& issue : parsed->issues) report(issue);
    if (!parsed->ok) return std::nullopt;
    return parsed;
}

std::shared_ptr<const Prefab> ContentLibrary::loadTemplate(const std::string& rawPath, const std::string& from,
                                                           const std::string& pointer) {
    std::string path;
    try {
        path = normalizeContentPath(rawPath, pointer);
    } catch (const ContentError& e) {
        report({from, e.pointer, e.what()});
        return nullptr;
    }
    // Must come before the cache lookup. While a template loads, its cache slot already exists and
    // is null, so if A includes B and B includes A, the inner request for A would otherwise be
    // reported as a failed load and not as a cycle.
    if (loading_.count(path)) {
        report({from, pointer, "template \"" + path + "\" includes itself"});
        return nullptr;
    }
    if (auto it = templates_.find(path); it != templates_.end()) {
        if (!it->second) report({from, pointer, "template \"" + path + "\" could not be loaded"});
        return it->second;
    }
    LoadingGuard guard(loading_, path);
    // The null slot is made first, so every early return below leaves the failure remembered and
    // the file is not read again. The reference stays valid while nested loads add templates,
    // because std::map does not move its elements.
    std::shared_ptr<const Prefab>& slot = templates_[path];
    std::optional<ParsedJson> parsed = readFile(path, "missing template", from, pointer);
    if (!parsed) return nullptr;
    const Json& j = parsed->value;
    if (!j.is_object() || !j.contains("root")) {
        report({path, "", "a template file is {\"root\": {object}}"});
        return nullptr;
    }
    FileLoader loader(*this, path, true);
    for (const auto& [key, value] : j.items())
        if (key != "root") loader.fail(detail::joinPointer("", key), "unknown key \"" + key + "\" of a template file");
    std::unique_ptr<Object> root = loader.readObject(j["root"], "/root");
    if (!root) return nullptr;
    // References are resolved once the whole tree exists, and the component rules run after that,
    // so they see the finished template.
    loader.resolveReferences({}, root.get());
    loader.checkComponentRules();
    slot = std::make_shared<Prefab>(path, std::move(root));
    return slot;
}

// Unlike a template, a record enters the cache only when its load has ended, so a path in progress
// is never found there and the cycle test can come second.
std::shared_ptr<Reflected> ContentLibrary::loadRecord(const std::string& rawPath, const TypeInfo* expected,
                                                      const std::string& from, const std::string& pointer) {
    std::string path;
    try {
        path = normalizeContentPath(rawPath, pointer);
    } catch (const ContentError& e) {
        report({from, e.pointer, e.what()});
        return nullptr;
    }
    std::shared_ptr<Reflected> record;
    if (auto it = records_.find(path); it != records_.end()) {
        record = it->second;
        if (!record) report({from, pointer, "record \"" + path + "\" could not be loaded"});
    } else if (loading_.count(path)) {
        report({from, pointer, "record \"" + path + "\" includes itself"});
        return nullptr;
    } else {
        LoadingGuard guard(loading_, path);
        std::optional<ParsedJson> parsed = readFile(path, "missing record file", from, pointer);
        if (parsed) {
            FileLoader loader(*this, path, false);
            if (parsed->value.is_object() && !parsed->value.contains("type"))
                loader.fail("", "a record file is {\"type\": \"Class\", fields...}");
            else record = loader.readRecord(parsed->value, nullptr, "");
            // The cast relies on every class that readRecord returns for a record file deriving
            // from Record.
            if (record) static_cast<Record&>(*record).sourcePath = path;
        }
        // Stored even when null: later references get the short "could not be loaded" report
        // without another read.
        records_[path] = record;
    }
    // Tested on every call, not once per load, as the cached record may suit one reference and not
    // another. A mismatch leaves the cache as it is.
    if (record && expected && !expected->isInstance(record.get())) {
        report({from, pointer,
                "record \"" + path + "\" is a " + record->typeInfo().name + ", expected a " + expected->name});
        return nullptr;
    }
    return record;
}

// Not cached: each call reads the file and reports again. A malformed or misnumbered entry ends
// the list there, and the entries before it are returned.
std::vector<SceneInfo> ContentLibrary::loadBuildList() {
    const std::string file = "scenes.json";
    std::vector<SceneInfo> out;
    std::optional<ParsedJson> parsed = readFile(file, "missing build list", file, "");
    if (!parsed) return out;
    const Json& j = parsed->value;
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        report({file, "", "the build list is {\"scenes\": [{\"index\", \"name\", \"file\"}, ...]}"});
        return out;
    }
    const Json& scenes = j["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const std::string at = "/scenes/" + std::to_string(i);
        const Json& entry = scenes[i];
        // The contains() tests come first because operator[] on a const Json requires the key to
        // exist.
        if (!entry.is_object() || !entry.contains("index") || !entry.contains("name") || !entry.contains("file") ||
            !entry["index"].is_number_integer() || !entry["name"].is_string() || !entry["file"].is_string()) {
            report({file, at, "a scene entry is {\"index\": int, \"name\": string, \"file\": string}"});
            return out;
        }
        // Indices 0, 1, 3 stop at position 2 with "scene 3 listed at position 2". Compared as long
        // long, since 4294967296 cut to a 32-bit int would pass for 0.
        if (entry["index"].get<long long>() != static_cast<long long>(i)) {
            report({file, at + "/index",
                    "scene " + entry["index"].dump() + " listed at position " + std::to_string(i) +
                        "; indices run 0, 1, 2, ... in order"});
            return out;
        }
        SceneInfo info{static_cast<int>(i), entry["name"].get<std::string>(), ""};
        // A repeated name is reported but the entry stays, so later entries keep their positions.
        for (const auto& known : out)
            if (known.name == info.name) report({file, at + "/name", "scene name \"" + info.name + "\" is used twice"});
        // After a bad path the entry is still listed, with an empty `file`.
        try {
            info.file = normalizeContentPath(entry["file"].get<std::string>(), at + "/file");
            if (!std::filesystem::is_regular_file(root_ / info.file))
                report({file, at + "/file", "missing scene file \"" + info.file + "\""});
        } catch (const ContentError& e) {
            report({file, e.pointer, e.what()});
        }
        for (const auto& [key, value] : entry.items())
            if (key != "index" && key != "name" && key != "file")
                report({file, detail::joinPointer(at, key), "unknown key \"" + key + "\" of a scene entry"});
        out.push_back(std::move(info));
    }
    if (out.empty() || out.front().name != "Preloader")
        report({file, "/scenes", "scene 0 must be \"Preloader\", the start-up scene"});
    return out;
}

const LayerTable& ContentLibrary::layers() {
    if (layers_) return *layers_;
    // Set before reading, so a missing or broken file leaves an empty table that later calls
    // return without trying again. A missing file is no issue.
    layers_.emplace();
    const std::string file = "layers.json";
    if (!std::filesystem::exists(root_ / file)) return *layers_;
    std::optional<ParsedJson> parsed = readFile(file, "missing layer table", file, "");
    if (!parsed) return *layers_;
    const Json& j = parsed->value;
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object()) {
        report({file, "", "the layer table is {\"layers\": {\"Name\": number 0..31, ...}}"});
        return *layers_;
    }
    for (const auto& [name, number] : j["layers"].items()) {
        const std::string at = detail::joinPointer("/layers", name);
        // The range is tested in 64 bits before narrowing to int: 4294967301 would otherwise
        // become layer 5. add() runs only for a number in range, and its refusal is reported in
        // the same message.
        const bool inRange = number.is_number_integer() && number.get<std::int64_t>() >= 0 &&
                             number.get<std::int64_t>() < LayerTable::kLayerCount;
        if (!inRange || !layers_->add(name, number.get<int>()))
            report({file, at,
                    "layer \"" + name + "\" needs a number 0..31 that no other layer uses, got " + number.dump()});
    }
    return *layers_;
}

std::vector<std::unique_ptr<Object>> ContentLibrary::buildObjects(const ParsedJson& file) {
    std::vector<std::unique_ptr<Object>> roots;
    // Reported before the `ok` test, so passing in a file that failed to parse still tells why;
    // the folder check relies on this.
    for (const auto& issue : file.issues) report(issue);
    if (!file.ok) return roots;
    const Json& j = file.value;
    FileLoader loader(*this, file.file, true);
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        loader.fail("", "a scene file is {\"objects\": [object, ...]}");
        return roots;
    }
    for (const auto& [key, value] : j.items())
        if (key != "objects") loader.fail(detail::joinPointer("", key), "unknown key \"" + key + "\" of a scene file");
    const Json& objects = j["objects"];
    std::vector<Object*> raw;
    // The pointer uses the position in the file, not in `roots`: if object 1 is left out, the next
    // is still "/objects/2".
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (auto object = loader.readObject(objects[i], "/objects/" + std::to_string(i))) {
            // Stays valid after the move below, which hands over ownership without moving the
            // object.
            raw.push_back(object.get());
            roots.push_back(std::move(object));
        }
    // Waits until all roots are read, so that the whole scene is there to resolve against.
    loader.resolveReferences(raw, nullptr);
    loader.checkComponentRules();
    return roots;
}

void ContentLibrary::buildScene(Scene& scene, const ParsedJson& file) {
    for (auto& root : buildObjects(file)) scene.addRoot(std::move(root));
}

// Needs a current engine that already has the library as a module.
ContentLibrary& content() {
    auto* library = Engine::current().module<ContentLibrary>();
    assert(library && "no ContentLibrary in this engine; call installContent first");
    return *library;
}

}  // namespace engine
