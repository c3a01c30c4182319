/*
 * Turns a font description into an open platform font and wraps the handle. Create asks the font
 * catalogue for a file, opens it, and falls back to DejaVuSans.ttf when that file cannot be
 * opened. Each RasterFont owns its handle and closes it when destroyed, takes a serial from a
 * process-wide counter, and reads its metrics once when built. GlyphOf fills a per-font glyph
 * cache for code points below 256 on first use and asks the platform every time for any other code
 * point.
 */
#include "engine/raster/RasterFont.h"

#include "engine/raster/FontCatalogue.h"

#include <set>

std::unique_ptr<RasterFont> RasterFont::Create(const FontDescription& description)
{
    // A weight of 600 or more counts as bold, so 700 is bold and 400 is not; the catalogue uses
    // this to choose a bold file.
    const bool bold = description.weight >= FONT_WEIGHT_BOLD_FROM;
    const ResolvedFace resolved =
        GetFontCatalogue().Resolve(description.face, description.pitchAndFamily, bold, description.italic);
    plat::FontRequest request;
    request.file = resolved.path;
    request.cellHeight = description.height;
    request.averageWidth = description.width;
    request.embolden = resolved.embolden;
    request.slant = resolved.slant;
    plat::FontHandle handle = plat::OpenFont(request);
    if (handle == 0) {
        // The table named a file that is not there: the system's sans face still gives text.
        request.file = FontFilePath(u"DejaVuSans.ttf");
        // The resolved embolden and slant flags belonged to the file that failed, so bold and
        // italic are asked for again straight from the description.
        request.embolden = bold;
        request.slant = description.italic;
        handle = plat::OpenFont(request);
        if (handle == 0) {
            plat::OutputDebugString(u"No font file for face \"" + description.face + u"\"\n");
            return nullptr;
        }
        // Every size and style of the face asks for the file again: it is named once (a file of another install
        // is another file).
        static std::set<std::u16string, std::less<>> s_Unopened;
        const std::u16string where = resolved.path.starts_with(u'/')
                                         ? resolved.path
                                         : plat::FromUtf8(plat::GetCurrentFolder()) + u"/" + resolved.path;
        if (s_Unopened.insert(where).second)
            plat::OutputDebugString(u"Tessel: " + resolved.path +
                                    u": this font file cannot be opened; DejaVuSans.ttf stands in for it\n");
    }
    return std::unique_ptr<RasterFont>(new RasterFont(description, handle));
}

RasterFont::RasterFont(const FontDescription& description, plat::FontHandle handle)
    : m_Description(description), m_Handle(handle)
{
    // The counter is raised before it is read, so the first font gets 1 and no font's serial is 0.
    static std::uint64_t s_fonts = 0;
    m_Serial = ++s_fonts;
    plat::GetFontMetrics(handle, m_Metrics);
}

RasterFont::~RasterFont()
{
    plat::CloseFont(m_Handle);
}

plat::Glyph RasterFont::GlyphOf(char32_t codePoint) const
{
    // The flag array marks which cache entries have been filled, because a default-built glyph
    // cannot mark that an entry is missing.
    if (codePoint < CACHED_GLYPHS) {
        if (!m_GlyphCached[codePoint]) {
            plat::GetGlyph(m_Handle, codePoint, m_Glyphs[codePoint]);
            m_GlyphCached[codePoint] = true;
        }
        return m_Glyphs[codePoint];
    }
    plat::Glyph glyph;
    plat::GetGlyph(m_Handle, codePoint, glyph);
    return glyph;
}
