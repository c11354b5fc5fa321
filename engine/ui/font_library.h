#pragma once
// Finds fonts by name ("DejaVuSans", "DejaVuSans-Bold") in a configured
// directory, then in the installed system path, and keeps them with the one
// glyph atlas they share.
#include <map>
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/glyph_atlas.h"

namespace engine {

class FontLibrary {
public:
    static constexpr const char* kSystemDirectory = "/usr/share/fonts/truetype/dejavu";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Searched before the system directory.
    void setDirectory(std::string directory) { directory_ = std::move(directory); }
    // Null when the font is missing or unreadable; error(name) then says
    // which file was looked for where.
    Font* font(const std::string& name);
    std::string error(const std::string& name) const;

    GlyphAtlas& atlas() { return atlas_; }
    // Empties the atlas and every font's glyphs (the atlas ran full).
    void resetAtlas();

private:
    FT_LibraryRec_* library_ = nullptr;
    GlyphAtlas atlas_;
    std::string directory_;
    std::map<std::string, std::unique_ptr<Font>> fonts_;
    std::map<std::string, std::string> errors_;
};

}  // namespace engine
