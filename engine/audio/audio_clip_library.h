#pragma once
// Sound clips by name from a folder of WAV files ("<folder>/<name>.wav"),
// each loaded once and cached. See audio.h.
#include <map>
#include <mutex>
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioClipLibrary {
public:
    explicit AudioClipLibrary(std::string folder) : folder_(std::move(folder)) {}

    // The library content files name clips in; it starts on the folder the
    // build writes our synthesised sounds to.
    static AudioClipLibrary& shared();
    // Where the build writes the synthesised sounds.
    static std::string generatedFolder();

    const std::string& folder() const { return folder_; }
    // Changes the folder and forgets the cache (clips already handed out live on).
    void setFolder(std::string folder);
    // The clip, or nullptr (warned about once) when the file is missing or broken.
    // Safe from any thread: scene loading may read clip fields off the main thread.
    AudioClipPtr get(const std::string& name);
    // Loads every clip of the folder, for a worker while the program starts,
    // so that content naming them finds them read.
    void loadAll();

private:
    std::mutex mutex_;
    std::string folder_;
    std::map<std::string, AudioClipPtr> cache_;  // failed names cache nullptr
};

}  // namespace engine
