// The synthesiser: the same bytes on every run, and every file a valid,
// playable WAV of sensible length within the size budget.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Runs the synthesiser program twice into two folders under one temporary root and compares the
// results byte for byte. The manifest of the first run supplies the names, and each name leads to
// a WAV file that must match its twin from the second run, load as an audio clip and have a length
// within its range. File sizes are summed along the way for one check of the total, and a list of
// required names is then looked up in the manifest.
std::vector<char> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> manifest(const fs::path& folder) {
    std::ifstream in(folder / "manifest.txt");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) names.push_back(line);
    return names;
}

TEST(Synth, RunsDeterministicallyAndWritesValidSmallClips) {
    // The process id in the folder name keeps test processes running at the same time apart.
    const fs::path root = fs::temp_directory_path() / ("synth_test_" + std::to_string(::getpid()));
    for (const char* run : {"a", "b"})
        ASSERT_EQ(std::system((std::string(SYNTH_PROGRAM) + " " + (root / run).string()).c_str()), 0);

    const std::vector<std::string> names = manifest(root / "a");
    ASSERT_GE(names.size(), 20u);
    std::uintmax_t total = 0;
    for (const std::string& name : names) {
        const fs::path file = root / "a" / (name + ".wav");
        EXPECT_EQ(bytesOf(file), bytesOf(root / "b" / (name + ".wav"))) << name;
        total += fs::file_size(file);
        AudioClipPtr clip = AudioClip::load(file.string(), name);
        // The clip is dereferenced below, so a failed load has to end the test here.
        ASSERT_NE(clip, nullptr) << name;
        if (name.starts_with("music_")) {
            EXPECT_GE(clip->length(), 8.f) << name;
            EXPECT_LE(clip->length(), 16.f) << name;
        } else {
            EXPECT_GT(clip->length(), 0.05f) << name;
            EXPECT_LT(clip->length(), 3.f) << name;
        }
    }
    EXPECT_LT(total, 3u * 1024 * 1024);
    for (const char* sound : {"music_merge", "music_battle", "shoot_soldier", "ability_rocket", "ui_win", "ui_fail",
                              "other_money", "other_merge", "ui_new_cell", "roar_1", "ice"})
        EXPECT_NE(std::find(names.begin(), names.end(), sound), names.end()) << sound;
    fs::remove_all(root);
}

}  // namespace
}  // namespace engine
