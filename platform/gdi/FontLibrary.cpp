// Font lookup through fontconfig and rendering through FreeType.
#include "platform/gdi/FontLibrary.h"

#include "platform/kernel/AnsiCase.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_WINFONTS_H

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>

namespace velmora {

namespace {

constexpr const char* WineFontFolder = "/usr/share/wine/fonts";
constexpr int MaxPixelHeight = 512;
constexpr int DefaultHeight = HeightFromPoints(8);

// Faces the system asks for by name, the families that stand for them and the Debian
// package that brings them.
struct KnownFace {
    std::string_view name;
    std::vector<std::string_view> families;
    std::string_view package;
};

const std::vector<KnownFace>& KnownFaces()
{
    static const std::vector<KnownFace> faces{
        {"MS Sans Serif", {"MS Sans Serif"}, "fonts-wine"},
        {"Helv", {"MS Sans Serif"}, "fonts-wine"},
        {"System", {"System"}, "fonts-wine"},
        {"Arial", {"Arial", "Liberation Sans"}, "fonts-liberation2"},
        {"Times New Roman", {"Times New Roman", "Liberation Serif"}, "fonts-liberation2"},
        {"Courier New", {"Courier New", "Liberation Mono"}, "fonts-liberation2"},
    };
    return faces;
}

const KnownFace* FindKnownFace(std::string_view name)
{
    for (const KnownFace& face : KnownFaces()) {
        if (EqualsIgnoringAsciiCase(face.name, name))
            return &face;
    }
    return nullptr;
}

// Windows-1252 bytes 0x80-0x9F; the five unassigned ones map to themselves.
constexpr std::array<std::uint16_t, 32> Cp1252High{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

FT_ULong UnicodeOf(unsigned char code)
{
    return code >= 0x80 && code < 0xA0 ? Cp1252High[code - 0x80] : code;
}

int RoundedScale(long value, int pixels, int unitsPerEm)
{
    const long long scaled = static_cast<long long>(value) * pixels;
    return static_cast<int>((scaled + unitsPerEm / 2) / unitsPerEm);
}

// How glyphs are found in a face: by Unicode, or by the Windows-1252 byte itself in an
// old Windows bitmap font that has no Unicode table.
enum class CharMapping { Unicode, Byte };

struct Candidate {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
};

struct Realization {
    FT_Face face = nullptr;
    CharMapping mapping = CharMapping::Unicode;
    bool emboldened = false;
};

} // namespace

struct FontLibrary::Impl {
    FT_Library freeType = nullptr;
    FcConfig* folderConfig = nullptr;
    FcConfig* systemConfig = nullptr;
    std::map<std::pair<std::string, int>, FT_Face> faces;
    std::map<std::tuple<std::string, int, bool, bool, bool>, std::shared_ptr<const Font>> fonts;

    explicit Impl(const Options& options);
    ~Impl();
    void Release();

    std::vector<Candidate> Candidates(const std::string& name, int weight);
    FT_Face Open(const Candidate& candidate);
    std::optional<Realization> Choose(const std::vector<Candidate>& candidates, int weight);
    std::shared_ptr<const Font> Render(const Realization& chosen, const win::LOGFONT& request, int height);
};

FontLibrary::Impl::Impl(const Options& options)
{
    if (FT_Init_FreeType(&freeType) != 0)
        throw FontNotFoundError("the FreeType library cannot start");
    // The extra folders get a configuration of their own, without the system's rules,
    // which may reject bitmap fonts such as MS Sans Serif.
    folderConfig = FcConfigCreate();
    systemConfig = options.systemFonts ? FcInitLoadConfigAndFonts() : nullptr;
    if (!folderConfig || (options.systemFonts && !systemConfig)) {
        Release();
        throw FontNotFoundError("fontconfig cannot start");
    }
    // Where the scan of the folders is cached (the user's cache, else the system's, as
    // the system configuration has it), so that later starts need not read every font
    // file; without a cache folder fontconfig complains on standard error.
    const char* cacheSetup = "<fontconfig><cachedir prefix=\"xdg\">fontconfig</cachedir>"
                             "<cachedir>/var/cache/fontconfig</cachedir></fontconfig>";
    FcConfigParseAndLoadFromMemory(folderConfig, reinterpret_cast<const FcChar8*>(cacheSetup), FcFalse);
    for (const auto& folder : options.folders)
        FcConfigAppFontAddDir(folderConfig, reinterpret_cast<const FcChar8*>(folder.c_str()));
}

FontLibrary::Impl::~Impl()
{
    Release();
}

void FontLibrary::Impl::Release()
{
    fonts.clear();
    for (auto& [key, face] : faces)
        FT_Done_Face(face);
    faces.clear();
    if (freeType)
        FT_Done_FreeType(freeType);
    if (folderConfig)
        FcConfigDestroy(folderConfig);
    if (systemConfig)
        FcConfigDestroy(systemConfig);
}

namespace {

bool HasFamily(FcPattern* font, const std::vector<std::string_view>& families)
{
    FcChar8* family = nullptr;
    for (int f = 0; FcPatternGetString(font, FC_FAMILY, f, &family) == FcResultMatch; ++f) {
        for (std::string_view accepted : families) {
            if (EqualsIgnoringAsciiCase(accepted, reinterpret_cast<const char*>(family)))
                return true;
        }
    }
    return false;
}

// The fonts of one configuration in the order fontconfig ranks them for the request;
// with `families` given, only fonts of those families.
void AppendCandidates(FcConfig* config, const std::string& name, int weight,
                      const std::vector<std::string_view>* families, std::vector<Candidate>& candidates)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= win::FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted)
        return;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPattern* font = sorted->fonts[i];
        FcChar8* file = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || (families && !HasFamily(font, *families)))
            continue;
        Candidate candidate;
        candidate.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(font, FC_INDEX, 0, &candidate.index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &candidate.weight);
        candidates.push_back(std::move(candidate));
    }
    FcFontSetDestroy(sorted);
}

} // namespace

// Fonts of the extra folders come first, but only those of the families asked for; the
// system's follow, all of them for a name the system does not know, as fontconfig
// then offers its nearest faces.
std::vector<Candidate> FontLibrary::Impl::Candidates(const std::string& name, int weight)
{
    std::vector<Candidate> candidates;
    const KnownFace* known = FindKnownFace(name);
    const std::vector<std::string_view> ownName{name};
    const std::vector<std::string_view>& families = known ? known->families : ownName;
    AppendCandidates(folderConfig, name, weight, &families, candidates);
    if (systemConfig)
        AppendCandidates(systemConfig, name, weight, known ? &families : nullptr, candidates);
    return candidates;
}

FT_Face FontLibrary::Impl::Open(const Candidate& candidate)
{
    const auto key = std::make_pair(candidate.file, candidate.index);
    if (auto found = faces.find(key); found != faces.end())
        return found->second;
    FT_Face face = nullptr;
    if (FT_New_Face(freeType, candidate.file.c_str(), candidate.index, &face) != 0)
        return nullptr;
    faces.emplace(key, face);
    return face;
}

// The first candidate with a Unicode table; failing that the first old Windows bitmap
// font in the Windows-1252 character set.
std::optional<Realization> FontLibrary::Impl::Choose(const std::vector<Candidate>& candidates, int weight)
{
    for (CharMapping wanted : {CharMapping::Unicode, CharMapping::Byte}) {
        for (const Candidate& candidate : candidates) {
            FT_Face face = Open(candidate);
            if (!face)
                continue;
            const bool unicode = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
            FT_WinFNT_HeaderRec header;
            const bool ansiBitmap = !unicode && face->num_charmaps > 0 && FT_Get_WinFNT_Header(face, &header) == 0 &&
                                    header.charset == FT_WinFNT_ID_CP1252;
            if (wanted == CharMapping::Unicode ? !unicode : !ansiBitmap)
                continue;
            if (ansiBitmap)
                FT_Set_Charmap(face, face->charmaps[0]);
            const bool emboldened = weight >= win::FW_SEMIBOLD && candidate.weight < FC_WEIGHT_DEMIBOLD;
            return Realization{face, wanted, emboldened};
        }
    }
    return std::nullopt;
}

namespace {

// Picks the bitmap strike Windows' font mapper would: the tallest whose character
// height (for a negative request) or cell height (for a positive one) does not exceed
// the request, else the smallest. A strike that records no internal leading is taken to
// have its descent as leading, which is how Windows' bitmap faces are built.
int ChooseStrike(FT_Face face, int height)
{
    int chosen = -1;
    int chosenSize = 0;
    int smallest = 0;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        FT_Select_Size(face, i);
        const int cell = face->available_sizes[i].height;
        int character = static_cast<int>(face->size->metrics.ascender >> 6);
        FT_WinFNT_HeaderRec header;
        if (FT_Get_WinFNT_Header(face, &header) == 0)
            character = header.pixel_height - header.internal_leading;
        const int size = height < 0 ? character : cell;
        const int wanted = height < 0 ? -height : height;
        if (size <= wanted && (chosen < 0 || size > chosenSize)) {
            chosen = i;
            chosenSize = size;
        }
        if (cell < face->available_sizes[smallest].height)
            smallest = i;
    }
    return chosen >= 0 ? chosen : smallest;
}

struct OutlineSizes {
    int em = 0;
    int ascent = 0;
    int descent = 0;
    int externalLeading = 0;
    int averageWidth = 0;
};

OutlineSizes SizeOutline(FT_Face face, int height)
{
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const int unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    long ascender = face->ascender;
    long descender = -face->descender;
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    OutlineSizes sizes;
    sizes.em =
        height < 0 ? -height : RoundedScale(height, unitsPerEm, static_cast<int>(std::max(1L, ascender + descender)));
    sizes.em = std::clamp(sizes.em, 1, MaxPixelHeight);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(sizes.em));
    sizes.ascent = RoundedScale(ascender, sizes.em, unitsPerEm);
    sizes.descent = RoundedScale(descender, sizes.em, unitsPerEm);
    const long lineSpace = face->ascender - face->descender;
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const long gap = hhea ? hhea->Line_Gap : 0;
    sizes.externalLeading = std::max(0, RoundedScale(lineSpace + gap - ascender - descender, sizes.em, unitsPerEm));
    if (os2 && os2->xAvgCharWidth > 0)
        sizes.averageWidth = RoundedScale(os2->xAvgCharWidth, sizes.em, unitsPerEm);
    return sizes;
}

Glyph RenderGlyph(FT_Face face, FT_ULong charCode, bool emboldened)
{
    Glyph glyph;
    const FT_UInt index = FT_Get_Char_Index(face, charCode);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& image = slot->bitmap;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(image.width) + (emboldened ? 1 : 0);
    glyph.height = static_cast<int>(image.rows);
    glyph.ink.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = image.buffer + static_cast<std::ptrdiff_t>(y) * image.pitch;
        for (unsigned x = 0; x < image.width; ++x) {
            const bool ink =
                image.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] & (0x80 >> (x & 7))) != 0 : row[x] >= 128;
            if (!ink)
                continue;
            std::uint8_t* out = glyph.ink.data() + static_cast<std::size_t>(y) * glyph.width + x;
            out[0] = 1;
            // Windows makes a bold face it lacks by drawing each glyph twice, one
            // pixel apart, and widening every character by that pixel.
            if (emboldened)
                out[1] = 1;
        }
    }
    if (emboldened)
        ++glyph.advance;
    return glyph;
}

// The 256 characters of the face's code page at its current size.
std::array<Glyph, 256> RenderGlyphs(FT_Face face, const Realization& chosen)
{
    std::array<Glyph, 256> glyphs;
    for (int code = 0; code < 256; ++code) {
        const auto byte = static_cast<unsigned char>(code);
        const FT_ULong charCode = chosen.mapping == CharMapping::Unicode ? UnicodeOf(byte) : byte;
        glyphs[code] = RenderGlyph(face, charCode, chosen.emboldened);
    }
    return glyphs;
}

// How many rows the printable characters' ink reaches above and below the baseline.
struct GlyphReach {
    int above = 0;
    int below = 0;
};

GlyphReach ReachOf(const std::array<Glyph, 256>& glyphs)
{
    GlyphReach reach;
    for (int code = 0x20; code < 256; ++code) {
        const Glyph& glyph = glyphs[code];
        if (glyph.height == 0)
            continue;
        reach.above = std::max(reach.above, glyph.top);
        reach.below = std::max(reach.below, glyph.height - glyph.top);
    }
    return reach;
}

} // namespace

std::shared_ptr<const Font> FontLibrary::Impl::Render(const Realization& chosen, const win::LOGFONT& request,
                                                      int height)
{
    FT_Face face = chosen.face;
    win::TEXTMETRIC metrics;
    int averageWidth = 0;
    std::array<Glyph, 256> glyphs;
    if (FT_IS_SCALABLE(face)) {
        // Windows gives a TrueType face at each size the cell its hinted glyphs reach
        // (the extremes a face records for every size), which is a row or two more than
        // its scaled ascent and descent at small sizes: Arial at 13 pixels has a cell of
        // 16. A cell height asked for takes the largest size whose cell fits.
        OutlineSizes sizes = SizeOutline(face, height);
        for (;;) {
            glyphs = RenderGlyphs(face, chosen);
            const GlyphReach reach = ReachOf(glyphs);
            metrics.tmAscent = std::max(sizes.ascent, reach.above);
            metrics.tmDescent = std::max(sizes.descent, reach.below);
            metrics.tmHeight = metrics.tmAscent + metrics.tmDescent;
            if (height <= 0 || metrics.tmHeight <= height || sizes.em == 1)
                break;
            sizes = SizeOutline(face, -(sizes.em - 1));
        }
        metrics.tmInternalLeading = metrics.tmHeight - sizes.em;
        metrics.tmExternalLeading = sizes.externalLeading;
        averageWidth = sizes.averageWidth;
    } else {
        const int strike = ChooseStrike(face, height);
        FT_Select_Size(face, strike);
        metrics.tmHeight = face->available_sizes[strike].height;
        metrics.tmAscent = static_cast<int>(face->size->metrics.ascender >> 6);
        int character = metrics.tmAscent;
        FT_WinFNT_HeaderRec header;
        if (FT_Get_WinFNT_Header(face, &header) == 0) {
            metrics.tmAscent = header.ascent;
            character = header.pixel_height - header.internal_leading;
            metrics.tmExternalLeading = header.external_leading;
            averageWidth = header.avg_width;
        }
        metrics.tmDescent = metrics.tmHeight - metrics.tmAscent;
        metrics.tmInternalLeading = metrics.tmHeight - character;
        glyphs = RenderGlyphs(face, chosen);
    }
    for (int code = 0x20; code < 256; ++code)
        metrics.tmMaxCharWidth = std::max(metrics.tmMaxCharWidth, glyphs[code].advance);
    if (averageWidth <= 0)
        averageWidth = glyphs['x'].advance;
    const int boldExtra = chosen.emboldened ? 1 : 0;
    metrics.tmAveCharWidth = averageWidth + (FT_IS_SCALABLE(face) ? 0 : boldExtra);
    metrics.tmOverhang = boldExtra;
    metrics.tmWeight = request.lfWeight >= win::FW_SEMIBOLD ? win::FW_BOLD : win::FW_NORMAL;
    metrics.tmUnderlined = request.lfUnderline ? 1 : 0;
    metrics.tmStruckOut = request.lfStrikeOut ? 1 : 0;
    metrics.tmPitchAndFamily = FT_IS_FIXED_WIDTH(face) ? 0 : 1;
    return std::make_shared<const Font>(face->family_name ? face->family_name : "", metrics, std::move(glyphs),
                                        request.lfUnderline != 0, request.lfStrikeOut != 0);
}

FontLibrary& FontLibrary::Session()
{
    static FontLibrary library(Options{true, {WineFontFolder}});
    return library;
}

FontLibrary::FontLibrary(const Options& options) : impl_(std::make_unique<Impl>(options)) {}

FontLibrary::~FontLibrary() = default;

std::shared_ptr<const Font> FontLibrary::Realize(const win::LOGFONT& request)
{
    std::string name(request.lfFaceName, strnlen(request.lfFaceName, win::LF_FACESIZE));
    if (name.empty())
        name = "MS Sans Serif";
    int height = request.lfHeight == 0 ? DefaultHeight : request.lfHeight;
    height = std::clamp(height, -MaxPixelHeight, MaxPixelHeight);
    const bool bold = request.lfWeight >= win::FW_SEMIBOLD;
    const std::string key = [&] {
        std::string lowered = name;
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return lowered;
    }();
    const auto cacheKey = std::make_tuple(key, height, bold, request.lfUnderline != 0, request.lfStrikeOut != 0);
    if (auto found = impl_->fonts.find(cacheKey); found != impl_->fonts.end())
        return found->second;

    const KnownFace* known = FindKnownFace(name);
    const std::optional<Realization> chosen =
        impl_->Choose(impl_->Candidates(name, request.lfWeight), request.lfWeight);
    if (!chosen) {
        if (known) {
            throw FontNotFoundError("The font \"" + name + "\" is not installed: install the Debian package " +
                                    std::string(known->package) + ".");
        }
        throw FontNotFoundError("No font is installed that can stand for \"" + name + "\".");
    }
    auto font = impl_->Render(*chosen, request, height);
    impl_->fonts.emplace(cacheKey, font);
    return font;
}

} // namespace velmora
