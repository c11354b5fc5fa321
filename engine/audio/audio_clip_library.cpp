#include "engine/audio/audio_clip_library.h"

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
    if (it == cache_.end()) it = cache_.emplace(name, AudioClip::load(folder_ + "/" + name + ".wav", name)).first;
    return it->second;
}

}  // namespace engine
