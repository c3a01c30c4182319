// FreeType behind the font services. One face per handle, sized once, with the rendered glyphs cached.
#include "platform/Platform.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace plat {
namespace {

// The coverage vector owns the bytes, and glyph.coverage points into them. Since glyphs live in an
// unordered_map, whose nodes do not move on insertion, that pointer stays valid until the face
// closes.
struct CachedGlyph {
    Glyph glyph;
    std::vector<std::uint8_t> coverage;
};

// Owns one FreeType face along with its metrics and glyph cache. The destructor frees the face, so
// the early returns in OpenFont release it simply by dropping the unique_ptr.
struct OpenFace {
    FT_Face face = nullptr;
    FontMetrics metrics;
    bool embolden = false;
    bool slant = false;
    std::unordered_map<char32_t, CachedGlyph> glyphs;

    ~OpenFace()
    {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

FT_Library s_library = nullptr;
std::map<FontHandle, std::unique_ptr<OpenFace>> s_faces;
FontHandle s_nextHandle = 1;

// If initialisation fails, the library stays null and a later call tries again.
bool EnsureLibrary()
{
    if (s_library == nullptr && FT_Init_FreeType(&s_library) != 0) {
        s_library = nullptr;
    }
    return s_library != nullptr;
}

// The face's ascent and descent in font units as the system's font mapper counts them (the OS/2 table's
// Windows metrics when present).
void DesignExtent(FT_Face face, double& ascent, double& descent)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
        return;
    }
    ascent = face->ascender;
    descent = -face->descender;
    // Falls back to splitting the em 80/20 when the face gives no usable vertical extent.
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM * 0.8;
        descent = face->units_per_EM * 0.2;
    }
}

// Chooses the em size so that ascent plus descent fills the requested cell. For example, with 2048
// units, ascent 1900, descent 500 and a cell of 24, the em is 24*2048/2400 = 20.48 px (1311 in
// 26.6 format at 72 dpi), and the metrics are ascent 19 and descent 5.
bool SizeFace(OpenFace& open, const FontRequest& request)
{
    FT_Face face = open.face;
    double ascent = 0;
    double descent = 0;
    DesignExtent(face, ascent, descent);
    const double units = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const int cell = std::max(request.cellHeight, 1);
    const double emPixels = cell * units / (ascent + descent);
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(emPixels * 64.0)), 72, 72) != 0) {
        return false;
    }
    FontMetrics& m = open.metrics;
    m.height = cell;
    m.ascent = static_cast<int>(std::lround(cell * ascent / (ascent + descent)));
    m.descent = cell - m.ascent;
    m.externalLeading = 0;

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double naturalAverage =
        (os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units / 2) * emPixels / units;
    m.averageWidth = static_cast<int>(std::lround(naturalAverage));
    if (request.averageWidth > 0 && naturalAverage > 0) {
        // Horizontal-only scale in 16.16 format. For example, a requested width of 10 against a
        // natural width of 8 gives 1.25, that is 81920; the transform then applies to every glyph
        // this face loads.
        FT_Matrix stretch{static_cast<FT_Fixed>(std::lround(request.averageWidth / naturalAverage * 65536.0)), 0, 0,
                          0x10000};
        FT_Set_Transform(face, &stretch, nullptr);
        m.averageWidth = request.averageWidth;
    }
    // FreeType stores the underline position as negative below the baseline, so it is negated to
    // give a downward offset. Missing values fall back to a tenth of the em for the position and a
    // twentieth for the thickness.
    const double underlinePos = face->underline_position != 0 ? -face->underline_position : units / 10;
    const double underlineThick = face->underline_thickness > 0 ? face->underline_thickness : units / 20;
    m.underlineOffset = std::max(1, static_cast<int>(std::lround(underlinePos * emPixels / units)));
    m.underlineThickness = std::max(1, static_cast<int>(std::lround(underlineThick * emPixels / units)));
    return true;
}

bool RenderGlyph(OpenFace& open, char32_t codePoint, CachedGlyph& out)
{
    FT_Face face = open.face;
    const FT_UInt index = FT_Get_Char_Index(face, codePoint);
    // Index 0 still loads and renders the face's missing-glyph shape; found only tells the caller
    // that the code point had no glyph of its own.
    out.glyph.found = index != 0;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    // Slanting comes before emboldening, so the bold outline follows the slanted shape.
    if (open.slant) {
        FT_GlyphSlot_Oblique(slot);
    }
    if (open.embolden) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    Glyph& g = out.glyph;
    // The advance is in 26.6 format and is rounded to whole pixels by adding half a pixel (32)
    // before shifting.
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bitmap.width);
    g.height = static_cast<int>(bitmap.rows);
    g.pitch = g.width;
    // A glyph that covers nothing (a space) has no coverage at all.
    const std::size_t size = static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height);
    // Extra zero bytes are allocated past the bitmap so readers may read GLYPH_READ_PAST bytes
    // beyond its end.
    out.coverage.assign(size == 0 ? 0 : size + GLYPH_READ_PAST, 0);
    // Only 8-bit gray bitmaps are copied; any other pixel mode leaves the coverage all zero.
    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer != nullptr) {
        for (int y = 0; y < g.height; ++y) {
            // The copy goes row by row because FreeType's pitch may differ from the width, whereas
            // the cached copy is tightly packed.
            const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
            std::copy(row, row + g.width, out.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
        }
    }
    g.coverage = out.coverage.empty() ? nullptr : out.coverage.data();
    return true;
}

} // namespace

FontHandle OpenFont(const FontRequest& request)
{
    if (!EnsureLibrary() || request.cellHeight <= 0) {
        return 0;
    }
    // NativePath converts the request's file name into the path string that FT_New_Face opens.
    const std::string path = NativePath(request.file);
    auto open = std::make_unique<OpenFace>();
    if (FT_New_Face(s_library, path.c_str(), 0, &open->face) != 0) {
        open->face = nullptr;
        return 0;
    }
    if (!FT_IS_SCALABLE(open->face)) {
        // Bitmap-only faces are rejected because SizeFace must scale to an arbitrary cell height.
        return 0;
    }
    // The result is ignored; a face with no Unicode map keeps whatever charmap FreeType selected.
    FT_Select_Charmap(open->face, FT_ENCODING_UNICODE);
    open->embolden = request.embolden;
    open->slant = request.slant;
    if (!SizeFace(*open, request)) {
        return 0;
    }
    const FontHandle handle = s_nextHandle++;
    s_faces.emplace(handle, std::move(open));
    return handle;
}

void CloseFont(FontHandle font)
{
    // Frees the face and its glyph cache, which invalidates every coverage pointer GetGlyph
    // returned for this handle; unknown handles are ignored.
    s_faces.erase(font);
}

bool GetFontMetrics(FontHandle font, FontMetrics& out)
{
    const auto it = s_faces.find(font);
    if (it == s_faces.end()) {
        return false;
    }
    out = it->second->metrics;
    return true;
}

bool GetGlyph(FontHandle font, char32_t codePoint, Glyph& out)
{
    const auto it = s_faces.find(font);
    if (it == s_faces.end()) {
        return false;
    }
    OpenFace& open = *it->second;
    auto cached = open.glyphs.find(codePoint);
    if (cached == open.glyphs.end()) {
        CachedGlyph glyph;
        // A glyph that fails to render is cached as an empty glyph, so it is not retried on every
        // call.
        if (!RenderGlyph(open, codePoint, glyph)) {
            glyph = CachedGlyph{};
        }
        cached = open.glyphs.emplace(codePoint, std::move(glyph)).first;
        Glyph& g = cached->second.glyph;
        // The pointer is re-aimed at the vector now inside the map, not the local one it was
        // rendered into.
        g.coverage = cached->second.coverage.empty() ? nullptr : cached->second.coverage.data();
    }
    out = cached->second.glyph;
    return true;
}

std::string SystemFontFolder()
{
    // A fixed system path, not read from any configuration.
    return "/usr/share/fonts/truetype/dejavu";
}

} // namespace plat
