#pragma once
// Scenes from content files: prepare() reads and parses the scene file (on
// the loader thread for asynchronous loads), build() makes the objects on the
// main thread through the library.
#include <filesystem>
#include <memory>

#include "engine/core/scene.h"

namespace engine {

class ContentLibrary;

class ContentSceneSource final : public SceneSource {
public:
    // `library` must outlive every build(); prepare() never touches it.
    ContentSceneSource(std::filesystem::path root, ContentLibrary& library)
        : root_(std::move(root)), library_(library) {}

    std::shared_ptr<void> prepare(const SceneInfo& info) override;
    void build(Scene& scene, std::shared_ptr<void> prepared) override;

private:
    const std::filesystem::path root_;
    ContentLibrary& library_;
};

// Adds a ContentLibrary for `root` to the engine, reads the build list into
// its scene manager and makes scenes load from their files.
ContentLibrary& installContent(Engine& engine, const std::filesystem::path& root);

}  // namespace engine
