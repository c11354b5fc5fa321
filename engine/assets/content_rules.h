#pragma once
// Rules of content that reach past one record or component, registered by
// the program that knows them (the game) and run by the folder check:
// - scene rules look at the objects of one scene file once it is built (what
//   a level must contain);
// - folder rules look at every record of the folder once all files are read
//   (what one record names in another).
// The rules of a single record or component belong to its class instead
// (ENGINE_REGISTER_RULES in engine/core/reflect.h) and run wherever it is read.
// Rules are registered before main and only read afterwards.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/content_issue.h"
#include "engine/core/object.h"

namespace engine {

struct SceneUnderCheck {
    const std::string& file;
    std::optional<int> buildIndex;  // its place in scenes.json; none when not listed
    const std::vector<std::unique_ptr<Object>>& roots;
};

struct RecordUnderCheck {
    std::shared_ptr<const Reflected> record;
    std::string file;     // where it was written
    std::string pointer;  // its place there; empty for a record file's whole
};

using IssueSink = std::function<void(ContentIssue)>;
using SceneRule = std::function<void(const SceneUnderCheck&, const IssueSink&)>;
using FolderRule = std::function<void(const std::vector<RecordUnderCheck>&, const IssueSink&)>;

class ContentRules {
public:
    static ContentRules& instance();
    bool addSceneRule(SceneRule rule);
    bool addFolderRule(FolderRule rule);
    const std::vector<SceneRule>& sceneRules() const { return sceneRules_; }
    const std::vector<FolderRule>& folderRules() const { return folderRules_; }

private:
    std::vector<SceneRule> sceneRules_;
    std::vector<FolderRule> folderRules_;
};

}  // namespace engine

// In a .cpp of the program, at namespace scope; `name` is unique in its file.
#define ENGINE_SCENE_RULE(name, rule) \
    [[maybe_unused]] static const bool engineSceneRule_##name = ::engine::ContentRules::instance().addSceneRule(rule);
#define ENGINE_FOLDER_RULE(name, rule) \
    [[maybe_unused]] static const bool engineFolderRule_##name = ::engine::ContentRules::instance().addFolderRule(rule);
