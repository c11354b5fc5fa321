/*
 * Resolves font names to files, opens each face on first use and remembers the outcome, success or
 * failure, by name. A lookup tries the open fonts, then the recorded errors, then the directories,
 * so a name that failed keeps its error and is not searched for again. Every font rasterises into
 * the one atlas held here, which is why clearing it must drop their glyphs in the same step.
 */
#include "engine/ui/font_library.h"

#include <filesystem>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace engine {

FontLibrary::FontLibrary() : atlas_(2048) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) == 0) library_ = library;
}

FontLibrary::~FontLibrary() {
    // The fonts hold faces opened from library_, so they go before it is shut down.
    fonts_.clear();
    if (library_) FT_Done_FreeType(library_);
}

Font* FontLibrary::font(const std::string& name) {
    if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
    if (errors_.count(name)) return nullptr;

    std::string tried;
    for (const std::string& dir : {directory_, std::string(kSystemDirectory)}) {
        if (dir.empty()) continue;
        const std::filesystem::path path = std::filesystem::path(dir) / (name + ".ttf");
        tried += (tried.empty() ? "" : ", ") + path.string();
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (!library_) break;
        auto font = std::make_unique<Font>(library_, atlas_, path.string());
        // A file that exists but cannot be opened ends the search; later directories are not
        // tried.
        if (!font->ok()) {
            errors_[name] = "font \"" + name + "\": " + font->error();
            return nullptr;
        }
        return fonts_.emplace(name, std::move(font)).first->second.get();
    }
    errors_[name] = library_ ? "font \"" + name + "\" not found: looked for " + tried +
                                   " (the DejaVu fonts come with the fonts-dejavu-core package)"
                             : "font \"" + name + "\": FreeType failed to start";
    return nullptr;
}

std::string FontLibrary::error(const std::string& name) const {
    auto it = errors_.find(name);
    return it == errors_.end() ? std::string() : it->second;
}

void FontLibrary::resetAtlas() {
    atlas_.clear();
    for (auto& [name, font] : fonts_) font->forgetGlyphs();
}

}  // namespace engine
