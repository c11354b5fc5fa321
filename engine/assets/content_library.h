#pragma once
// The content of one content folder: templates and configuration records
// loaded once per path and shared, the build list, the layer table, and the
// building of scene objects from scene files.
//
// Bad content never throws out of here: every problem goes to the issue
// handler (by default printed to stderr as "file:pointer: message") and the
// load goes on with a safe fallback (the field keeps its default, an unknown
// component or a missing template is left out, a broken file builds nothing).
// Every record and component read is also held to its class's content rules
// (engine/core/reflect.h), and what they find is reported the same way.
// Objects and records nest at most kMaxNesting levels deep, counting
// children, the templates they include and records within records together:
// reading recurses, so deeper content is reported and left out.
// Main thread only: building makes scene objects.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/content_issue.h"
#include "engine/assets/json_reader.h"
#include "engine/assets/layer_table.h"
#include "engine/core/engine.h"
#include "engine/core/prefab.h"
#include "engine/core/scene.h"

namespace engine {

class ContentLibrary final : public Module {
public:
    using IssueHandler = std::function<void(const ContentIssue&)>;
    // Told of every record read, from a file or inline: the record, the file
    // it was written in and its place there.
    using RecordWatcher =
        std::function<void(const std::shared_ptr<Reflected>&, const std::string& file, const std::string& pointer)>;

    static constexpr int kMaxNesting = 256;

    explicit ContentLibrary(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    void setIssueHandler(IssueHandler handler) { onIssue_ = std::move(handler); }
    void setRecordWatcher(RecordWatcher watcher) { recordWatcher_ = std::move(watcher); }
    std::size_t issueCount() const { return issueCount_; }
    void report(ContentIssue issue);

    // By content path; null (after reporting why) when it cannot be loaded.
    std::shared_ptr<const Prefab> loadTemplate(const std::string& path) { return loadTemplate(path, path, ""); }
    template <class R>
    std::shared_ptr<R> loadRecord(const std::string& path) {
        return std::dynamic_pointer_cast<R>(loadRecord(path, &R::staticType(), path, ""));
    }

    // The same, as referenced from `pointer` of content file `from`.
    std::shared_ptr<const Prefab> loadTemplate(const std::string& path, const std::string& from,
                                               const std::string& pointer);
    // `expected` null accepts any record class.
    std::shared_ptr<Reflected> loadRecord(const std::string& path, const TypeInfo* expected, const std::string& from,
                                          const std::string& pointer);

    // Every .json file below `root` but scenes (whose loader reads them),
    // read and parsed, by content path: for a worker while the program
    // starts. Safe on any thread.
    using ParsedFiles = std::map<std::string, ParsedJson>;
    static ParsedFiles parseFolder(const std::filesystem::path& root);
    // Files parsed ahead: each is taken instead of reading its path the first
    // time it is read (later reads hit the template and record caches).
    void usePrefetched(ParsedFiles files) { prefetched_ = std::move(files); }

    // scenes.json: {"scenes": [{"index": 0, "name": "Preloader", "file": "scenes/preloader.json"}, ...]}.
    std::vector<SceneInfo> loadBuildList();
    // layers.json, read on first use.
    const LayerTable& layers();

    // The root objects of a parsed scene file, detached, references resolved.
    std::vector<std::unique_ptr<Object>> buildObjects(const ParsedJson& file);
    // Adds them to `scene`; their components wake as they enter it.
    void buildScene(Scene& scene, const ParsedJson& file);

private:
    friend class FileLoader;  // counts the nesting across the files it reads

    std::optional<ParsedJson> readFile(const std::string& path, const std::string& missingMessage,
                                       const std::string& from, const std::string& pointer);

    std::filesystem::path root_;
    IssueHandler onIssue_;
    RecordWatcher recordWatcher_;
    std::size_t issueCount_ = 0;
    std::map<std::string, std::shared_ptr<const Prefab>> templates_;  // null: failed to load
    std::map<std::string, std::shared_ptr<Reflected>> records_;       // null: failed to load
    std::set<std::string> loading_;  // paths being loaded: a path met again includes itself
    std::optional<LayerTable> layers_;
    ParsedFiles prefetched_;
    int nesting_ = 0;  // objects and records being read, one inside the other
};

// The library of the running engine (a module added by installContent).
ContentLibrary& content();

}  // namespace engine
