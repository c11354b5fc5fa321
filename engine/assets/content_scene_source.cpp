/*
 * Loads scenes from content files in two steps and wires them into an engine. prepare() turns a
 * scene's file into a parsed document, and build() hands that to the library, which fills the
 * scene. A missing file or a bad path travels inside the document as an issue.
 */
#include "engine/assets/content_scene_source.h"

#include "engine/assets/content_library.h"
#include "engine/assets/content_paths.h"

namespace engine {

std::shared_ptr<void> ContentSceneSource::prepare(const SceneInfo& info) {
    // Null is how a scene without a file reaches build(), which then adds nothing.
    if (info.file.empty()) return nullptr;
    auto parsed = std::make_shared<ParsedJson>();
    try {
        const std::string file = normalizeContentPath(info.file, "");
        if (auto read = readJsonFile(root_, file)) *parsed = std::move(*read);
        else *parsed = {file, nullptr, {{file, "", "missing scene file for scene \"" + info.name + "\""}}, false};
    } catch (const ContentError& e) {
        *parsed = {info.file, nullptr, {{"scenes.json", "", e.what()}}, false};
    }
    return parsed;
}

void ContentSceneSource::build(Scene& scene, std::shared_ptr<void> prepared) {
    if (!prepared) return;
    // The cast relies on `prepared` coming from prepare(), since a void pointer carries no type.
    library_.buildScene(scene, *static_cast<const ParsedJson*>(prepared.get()));
}

ContentLibrary& installContent(Engine& engine, const std::filesystem::path& root) {
    assert(!engine.module<ContentLibrary>() && "installContent called twice on one engine");
    ContentLibrary* library = engine.addModule(std::make_unique<ContentLibrary>(root));
    engine.scenes().setBuildList(library->loadBuildList());
    engine.scenes().setSource(std::make_shared<ContentSceneSource>(root, *library));
    return *library;
}

}  // namespace engine
