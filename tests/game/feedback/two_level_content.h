#pragma once
// A content folder for runs through the real flow: the shipped content with
// the build list and the two level scenes of fixtures/two_levels (level 1 an
// army of two soldiers wins against one rifleman, level 2 it loses against
// eight heavies).
#include <cstdlib>
#include <filesystem>
#include <string>

namespace game::testing {

inline void MakeTwoLevelContent(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    const char* sourceDir = std::getenv("IRONMARCH_SOURCE_DIR");
    const fs::path source = sourceDir ? sourceDir : ".";
    const fs::path shipped = source / "content";
    const fs::path fixture = source / "tests/game/feedback/fixtures/two_levels";
    fs::create_directories(dir / "scenes");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped)) {
        const std::string name = entry.path().filename().string();
        if (name == "scenes.json" || name == "scenes") continue;
        // Folders are linked; files at the top are copied, as the content
        // check places a linked file by where it really lives.
        if (entry.is_directory()) fs::create_directory_symlink(entry.path(), dir / name);
        else fs::copy_file(entry.path(), dir / name);
    }
    fs::copy_file(fixture / "scenes.json", dir / "scenes.json");
    fs::copy_file(shipped / "scenes/preloader.json", dir / "scenes/preloader.json");
    for (const fs::directory_entry& scene : fs::directory_iterator(fixture / "scenes"))
        fs::copy_file(scene.path(), dir / "scenes" / scene.path().filename());
}

}  // namespace game::testing
