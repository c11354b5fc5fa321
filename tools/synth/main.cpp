// Writes every sound of the game as a WAV file into the folder given as the
// only argument, and a manifest listing them (one name a line).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "sounds.h"
#include "wav_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    std::vector<synth::Sound> sounds = synth::soundEffects();
    for (synth::Sound& music : synth::musicLoops()) sounds.push_back(std::move(music));
    std::ofstream manifest(folder / "manifest.txt");
    for (const synth::Sound& s : sounds) {
        const std::string path = (folder / (s.name + ".wav")).string();
        if (!synth::writeWav(path, s.signal)) {
            std::fprintf(stderr, "error: %s: cannot write\n", path.c_str());
            return 1;
        }
        manifest << s.name << '\n';
    }
    return manifest ? 0 : 1;
}
