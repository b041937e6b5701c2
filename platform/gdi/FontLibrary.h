// Finds font faces by name through fontconfig and realizes them with FreeType. Each font
// file is opened once per library and each realized size is kept, so creating the same
// font again costs a lookup.
#pragma once

#include "platform/gdi/Font.h"
#include "platform/gdi/FontNotFoundError.h"
#include "platform/gdi/GdiTypes.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace velmora {

// Windows' conversion of a point size to a character height in pixels at 96 dpi (8
// points give -11, a character 11 pixels high).
constexpr int HeightFromPoints(int points)
{
    return points <= 0 ? 0 : -((points * 96 + 36) / 72);
}

class FontLibrary {
public:
    struct Options {
        // Whether the system's font configuration and folders are used.
        bool systemFonts = true;
        // Further folders, bitmap fonts in them included (the system configuration may
        // otherwise reject bitmap fonts).
        std::vector<std::filesystem::path> folders;
    };

    // The session's library: the system's fonts and Debian's folder of the fonts-wine
    // package, which fontconfig does not know by itself.
    static FontLibrary& Session();

    explicit FontLibrary(const Options& options);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // "MS Sans Serif" is the bitmap face of fonts-wine, "Arial" is Liberation Sans
    // (fonts-liberation2); other names get fontconfig's nearest face. Throws
    // FontNotFoundError naming the package when a face's package is missing. A height of
    // 0 means 8 points; heights are limited to 512 pixels.
    std::shared_ptr<const Font> Realize(const win::LOGFONT& request);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace velmora
