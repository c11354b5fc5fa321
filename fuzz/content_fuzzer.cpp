// The content loader on one file of any bytes, checked as the content tool
// checks a folder: as the build list, the layer table, a scene, template or
// record (the kind follows from its keys), and included from a scene. The
// folder also holds a sound template and record the file may name. Input:
// [which file the bytes become] then the file's bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/assets.h"

namespace {

namespace fs = std::filesystem;

struct File {
    const char* path;
    const char* soundText;  // what it holds when it is not the fuzzed one
};

// The folder: a build list, a layer table, a scene that includes the
// template and the record the input may become, and a sound template and
// record the input may name.
const File kFiles[] = {
    {"scenes.json", R"({"scenes": [{"index": 0, "name": "Preloader", "file": "scenes/s.json"}]})"},
    {"layers.json", R"({"layers": {"Default": 0, "Cells": 8}})"},
    {"fuzzed.json", R"({"objects": []})"},
    {"templates/fuzzed.json", R"({"root": {}})"},
    {"config/fuzzed.json", R"({"type": "TestConfig"})"},
    {"scenes/s.json", R"({"objects": [{"name": "A", "template": "templates/fuzzed.json"}, {"name": "B", "components": )"
                      R"([{"type": "AllTypes", "config": "config/fuzzed.json", "prefab": "templates/base.json"}]}]})"},
    {"templates/base.json", R"({"root": {"name": "Base", "children": [{"name": "Child"}]}})"},
    {"config/base.json", R"({"type": "TestConfig", "count": 2})"},
};
constexpr std::size_t kFuzzable = 5;  // the first five may become the input

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Made on first use, removed when the fuzzer exits.
struct Folder {
    fs::path root;
    Folder() {
        const fs::path base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        root = base / ("ironmarch-fuzz-content-" + std::to_string(::getpid()));
        for (const File& file : kFiles) {
            fs::create_directories((root / file.path).parent_path());
            write(root / file.path, file.soundText);
        }
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

const fs::path& folder() {
    static const Folder made;
    return made.root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Engine engine;  // some components reach for the engine while being made
    if (size == 0) return 0;
    const File& target = kFiles[data[0] % kFuzzable];
    write(folder() / target.path, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    engine::checkContent(folder());
    write(folder() / target.path, target.soundText);
    return 0;
}
