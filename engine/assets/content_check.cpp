#include "engine/assets/content_check.h"

#include <algorithm>
#include <set>

#include "engine/assets/content_library.h"

namespace engine {

std::vector<ContentIssue> checkContent(const std::filesystem::path& root) {
    std::vector<ContentIssue> issues;
    std::set<std::string> seen;
    ContentLibrary library(root);
    library.setIssueHandler([&](const ContentIssue& issue) {
        if (seen.insert(issue.text()).second) issues.push_back(issue);
    });
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        library.report({root.string(), "", "no such content folder"});
        return issues;
    }
    library.loadBuildList();
    library.layers();

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    std::sort(files.begin(), files.end());

    for (const std::string& file : files) {
        if (file == "scenes.json" || file == "layers.json") continue;
        std::optional<ParsedJson> parsed = readJsonFile(root, file);
        if (!parsed) {
            library.report({file, "", "cannot be read"});
            continue;
        }
        const Json& j = parsed->value;
        if (!parsed->ok) library.buildObjects(*parsed);  // reports why it is no JSON
        else if (j.is_object() && j.contains("objects")) library.buildObjects(*parsed);
        else if (j.is_object() && j.contains("root")) library.loadTemplate(file);
        else if (j.is_object() && j.contains("type")) library.loadRecord(file, nullptr, file, "");
        else
            library.report({file, "",
                            "not a content file: a scene is {\"objects\": [...]}, a template "
                            "{\"root\": {...}}, a record {\"type\": \"Class\", ...}"});
    }
    return issues;
}

}  // namespace engine
