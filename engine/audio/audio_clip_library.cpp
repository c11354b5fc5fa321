/*
 * Resolves clip names to WAV files in one folder and caches the results under mutex_. Preloading
 * lists the names under the lock but must release it before calling get, which locks the same
 * non-recursive mutex again.
 */
#include "engine/audio/audio_clip_library.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace engine {

AudioClipLibrary& AudioClipLibrary::shared() {
    static AudioClipLibrary library(generatedFolder());
    return library;
}

std::string AudioClipLibrary::generatedFolder() { return IRONMARCH_GENERATED_AUDIO_DIR; }

void AudioClipLibrary::setFolder(std::string folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
    cache_.clear();
}

AudioClipPtr AudioClipLibrary::get(const std::string& name) {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(name);
    // A failed load is cached as null, so the file is not tried again until setFolder clears the
    // cache. Loading under the lock keeps two threads from reading the same clip twice.
    if (it == cache_.end()) it = cache_.emplace(name, AudioClip::load(folder_ + "/" + name + ".wav", name)).first;
    return it->second;
}

void AudioClipLibrary::loadAll() {
    std::vector<std::string> names;
    {
        std::lock_guard lock(mutex_);
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error))
            if (it->path().extension() == ".wav") names.push_back(it->path().stem().string());
    }
    // One at a time, so content read meanwhile on the main thread waits for one clip at most.
    for (const std::string& name : names) get(name);
}

}  // namespace engine
