/*
 * Runs a ContentLibrary made for this one call over a folder and gathers what it reports. Problems
 * found while loading and findings of the rules meet in the library's issue handler, which drops
 * repeats and appends to one list, while a record watcher collects the records read along the way.
 * The build list and layer table are loaded first, then the other .json files in sorted order.
 * Folder rules come last because they need the complete record list.
 */
#include "engine/assets/content_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/assets/content_library.h"
#include "engine/assets/content_rules.h"

namespace engine {

std::vector<ContentIssue> checkContent(const std::filesystem::path& root) {
    std::vector<ContentIssue> issues;
    // Keyed by the full text, so a warning and an error with the same message both stay.
    std::set<std::string> seen;
    ContentLibrary library(root);
    library.setIssueHandler([&](const ContentIssue& issue) {
        if (seen.insert(issue.text()).second) issues.push_back(issue);
    });
    const IssueSink sink = [&library](ContentIssue issue) { library.report(std::move(issue)); };
    std::vector<RecordUnderCheck> records;
    library.setRecordWatcher(
        [&records](const std::shared_ptr<Reflected>& record, const std::string& file, const std::string& pointer) {
        records.push_back({record, file, pointer});
    });
    // Must come before the walk below, whose iterator throws on a folder that does not exist.
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        library.report({root.string(), "", "no such content folder"});
        return issues;
    }
    // emplace keeps the first index of a file listed twice: at positions 1 and 4 it stays 1.
    std::map<std::string, int> buildIndex;
    for (const SceneInfo& scene : library.loadBuildList()) buildIndex.emplace(scene.file, scene.buildIndex);
    // Called for its reports; the table itself stays cached in the library.
    library.layers();

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());

    for (const std::string& file : files) {
        // Both were read above. Only the ones directly in the root are skipped; a
        // "levels/scenes.json" is checked like any other file.
        if (file == "scenes.json" || file == "layers.json") continue;
        std::optional<ParsedJson> parsed = readJsonFile(root, file);
        if (!parsed) {
            library.report({file, "", "cannot be read"});
            continue;
        }
        const Json& j = parsed->value;
        if (!parsed->ok) library.buildObjects(*parsed);  // reports why it is no JSON
        else if (j.is_object() && j.contains("objects")) {
            // The objects die at the end of this branch, so a scene rule must not keep pointers to
            // them.
            const std::vector<std::unique_ptr<Object>> roots = library.buildObjects(*parsed);
            std::optional<int> index;
            if (auto it = buildIndex.find(file); it != buildIndex.end()) index = it->second;
            for (const SceneRule& rule : ContentRules::instance().sceneRules()) rule({file, index, roots}, sink);
        } else if (j.is_object() && j.contains("root")) library.loadTemplate(file);
        else if (j.is_object() && j.contains("type")) library.loadRecord(file, nullptr, file, "");
        else
            library.report({file, "",
                            "not a content file: a scene is {\"objects\": [...]}, a template "
                            "{\"root\": {...}}, a record {\"type\": \"Class\", ...}"});
    }
    for (const FolderRule& rule : ContentRules::instance().folderRules()) rule(records, sink);
    return issues;
}

}  // namespace engine
