// The raster's 20 fonts per language, and its text submitters, immediate text and measuring.
#include "engine/raster/RasterFonts.h"

#include "engine/raster/FontCatalogue.h"
#include "engine/raster/Raster.h"
#include "engine/raster/RasterFont.h"
#include "engine/raster/RasterText.h"
#include "platform/Platform.h"

#include <algorithm>

namespace {

// Slot 2 is used for any font number out of range; CreateFonts makes slot 2 the same font as slot
// 11.
constexpr int FONT_FALLBACK = 2;
constexpr int LANG_ENGLISH_ID = 1;
constexpr int LANG_KOREAN_ID = 11;
constexpr int FAMILY_ROMAN_VARIABLE = 0x12;
constexpr int FAMILY_SWISS_VARIABLE = 0x22;
constexpr int DEFAULT_SCREEN_WIDTH = 1024;

constexpr std::u16string_view FACE_ARIAL = u"Arial";
constexpr std::u16string_view FACE_TIMES = u"Times New Roman";
constexpr std::u16string_view FACE_SMALL = u"Small Fonts";
constexpr std::u16string_view FACE_HEADING = u"Lymphatic";
constexpr std::u16string_view FACE_HEADING_ITALIC = u"Lymphatic-Italic";
constexpr std::u16string_view FACE_TITLE = u"MansonRegular";

} // namespace

void SetupRasterFonts(int languageId, int charset, int flags)
{
    // The two flag bits become the newer-system and XP booleans.
    GetRaster()->SetFontLanguage(languageId, charset, (flags & RASTER_FONTS_NEWER_SYSTEM) != 0,
                                 (flags & RASTER_FONTS_SYSTEM_XP) != 0);
}

void Raster::SetFontLanguage(int languageId, int charset, bool newerSystem, bool systemXP)
{
    // The language is saved first because CreateFonts reads it from m_FontLanguage, not from these
    // arguments.
    m_FontLanguage = SavedFontLanguage{languageId, charset, newerSystem, systemXP};
    DeleteFonts();
    CreateFonts();
}

void Raster::DeleteFonts()
{
    // The generation rises on every rebuild, so it changes whenever the font set is replaced. The
    // slots are nulled before the owning list is cleared, so no slot points at a destroyed font.
    ++m_FontGeneration;
    m_Fonts.fill(nullptr);
    m_OwnedFonts.clear();
}

void Raster::CreateFonts()
{
    const int L = m_FontLanguage.languageId;
    const bool newer = m_FontLanguage.newerSystem;
    const bool xp = m_FontLanguage.systemXP;
    // A screen width that is zero or less is read as 1024.
    const int screenWidth = plat::GetScreenMetrics().width > 0 ? plat::GetScreenMetrics().width : DEFAULT_SCREEN_WIDTH;
    // This only ever shrinks a size, on screens under about 1000 pixels wide. At 800 wide,
    // scaled(18) = min(800*18/1000, 18) = 14. At 1024 wide, 1024*18/1000 = 18, so the size stays
    // 18.
    const auto scaled = [screenWidth](int n) { return std::min(screenWidth * n / 1000, n); };

    FontDescription base;
    base.charset = m_FontLanguage.charset;
    // The font search runs only on systems that lack the language's faces.
    std::u16string found;
    // For example, L = 9 without XP searches, and L = 7 on an older system searches. L = 7 on a
    // newer XP system does not.
    if ((!xp && L > 8) || (!newer && L > 6)) {
        found = GetFontCatalogue().FoundFace(base.charset);
        base.face = found;
    }
    // When this holds, Arial replaces any face the search found for the body slots. The found face
    // can still reach the headings below.
    const bool westernFaces = xp || L < 7 || (newer && L < 8);
    if (westernFaces) {
        base.face = FACE_ARIAL;
    }
    const int s = (L < 8 || L == LANG_KOREAN_ID) ? 14 : 15;
    // Slot 7's height is always scaled, unlike s, and is never above 18.
    const int t = std::min(screenWidth * 18 / 1000, 18);
    const int h1 = L == LANG_ENGLISH_ID ? 18 : 17;
    const int h2 = L == LANG_ENGLISH_ID ? 20 : 18;
    const int h3 = L == LANG_ENGLISH_ID ? 23 : (L < 8 ? 21 : 20);
    // Only non-English languages get a fixed width of 6, and only when the scaled heading is 17 or
    // smaller. At 800 wide, h2 = 18 scales to 14, giving 6. At 1024 wide it stays 18, giving 0,
    // the face's own proportions.
    const int w2 = L == LANG_ENGLISH_ID ? 0 : (scaled(h2) <= 17 ? 6 : 0);

    std::u16string headingRegular;
    std::u16string headingItalic;
    // The heading faces are chosen in this order: the Lymphatic pair on newer systems for
    // languages up to 6, then Times New Roman for the western cases, then the searched face if one
    // was found, and otherwise the body face.
    if (newer && L <= 6) {
        headingRegular = FACE_HEADING;
        headingItalic = FACE_HEADING_ITALIC;
    } else if (L < 7 || (newer && L < 8)) {
        headingRegular = headingItalic = FACE_TIMES;
    } else if (!found.empty()) {
        headingRegular = headingItalic = found;
    } else {
        headingRegular = headingItalic = base.face;
    }
    // Only the Lymphatic italic file is already slanted. Slots 10 and 13 then ask for no slant,
    // and with any other face they ask for italic.
    const bool italicFaceIsItalic = headingItalic == FACE_HEADING_ITALIC;

    // One row per distinct font; the slot numbers that share it follow.
    struct Row {
        int slot;
        int height;
        int width;
        int weight;
        bool italic;
        bool underline;
        std::u16string face;
        int pitchAndFamily;
        int charset;
    };
    std::vector<Row> rows;
    const auto add = [&](int slot, int height, int width, int weight, bool italic, bool underline,
                         std::u16string face, int family = 0, int charset = -1) {
        rows.push_back(Row{slot, height, width, weight, italic, underline, std::move(face), family,
                           charset < 0 ? base.charset : charset});
    };
    const bool korean = L == LANG_KOREAN_ID;
    add(1, 20, 6, FONT_WEIGHT_NORMAL, false, false, base.face);
    add(4, s, 0, FONT_WEIGHT_NORMAL, false, false, base.face);
    add(5, s, 0, FONT_WEIGHT_BOLD, false, false, base.face);
    if (korean) {
        // In Korean, slot 6 names no face and gives only a roman family, and slot 7 uses the
        // searched face with a swiss family. These fonts are not italic, unlike the other
        // languages' slot 6.
        add(6, s - 1, 0, FONT_WEIGHT_NORMAL, false, false, u"", FAMILY_ROMAN_VARIABLE);
        add(7, t, 0, FONT_WEIGHT_NORMAL, false, true, found, FAMILY_SWISS_VARIABLE);
    } else {
        add(6, s - 1, 0, FONT_WEIGHT_NORMAL, true, false, base.face);
        add(7, t, 0, FONT_WEIGHT_NORMAL, false, true, base.face);
    }
    add(8, scaled(h1), 0, FONT_WEIGHT_BOLD, false, false, headingRegular);
    add(9, scaled(h1), scaled(h1) / 2, FONT_WEIGHT_BOLD, true, false, headingRegular);
    add(10, scaled(h1) - 1, 0, FONT_WEIGHT_BOLD, !italicFaceIsItalic, false, headingItalic);
    add(11, scaled(h2), w2, FONT_WEIGHT_NORMAL, false, false, headingRegular);
    add(12, scaled(h2), w2, FONT_WEIGHT_BOLD, false, false, headingRegular);
    add(13, scaled(h2), w2, FONT_WEIGHT_NORMAL, !italicFaceIsItalic, false, headingItalic);
    // For Korean, slots 14 to 16 name no face and give only the roman family. Western systems get
    // Times New Roman, and the rest get the body face.
    const std::u16string face14 = korean ? u"" : (westernFaces ? std::u16string(FACE_TIMES) : base.face);
    const int family14 = korean ? FAMILY_ROMAN_VARIABLE : 0;
    add(14, h3, 0, FONT_WEIGHT_NORMAL, false, false, face14, family14);
    add(15, h3, 0, FONT_WEIGHT_BOLD, false, false, face14, family14);
    add(16, h3, 0, FONT_WEIGHT_BOLD, true, false, face14, family14);
    // Slots 17 to 19 are only created with the title face; otherwise they are filled in after the
    // loop.
    const bool titleFaces = newer && L <= 6;
    if (titleFaces) {
        const int title = L == LANG_ENGLISH_ID ? 26 : 24;
        add(17, title, 0, FONT_WEIGHT_NORMAL, false, false, std::u16string(FACE_TITLE));
        add(18, title, 0, FONT_WEIGHT_BOLD, false, false, std::u16string(FACE_TITLE));
        add(19, title, 0, FONT_WEIGHT_NORMAL, true, false, std::u16string(FACE_TITLE));
    }
    // Slot 3 is added last and is the only row with a fixed charset of 0.
    add(3, L < 7 ? 9 : 14, 0, FONT_WEIGHT_NORMAL, false, false,
        std::u16string(L < 7 ? FACE_SMALL : FACE_ARIAL), 0, 0);

    // A font that Create cannot open leaves its slot null, so callers of GetFont must handle null.
    // Slot numbers not added here (0, 2 and, without title faces, 17 to 19) are filled by aliasing
    // below.
    for (const Row& row : rows) {
        FontDescription description;
        description.height = row.height;
        description.width = row.width;
        description.weight = row.weight;
        description.italic = row.italic;
        description.underline = row.underline;
        description.face = row.face;
        description.pitchAndFamily = row.pitchAndFamily;
        description.charset = row.charset;
        std::unique_ptr<RasterFont> font = RasterFont::Create(description);
        if (font) {
            m_Fonts[static_cast<std::size_t>(row.slot)] = font.get();
            m_OwnedFonts.push_back(std::move(font));
        }
    }
    // These slots only point at fonts owned by other slots, so m_OwnedFonts holds each font once.
    // If the slot they copy failed, the alias is null too.
    m_Fonts[0] = m_Fonts[4];
    m_Fonts[2] = m_Fonts[11];
    if (!titleFaces) {
        m_Fonts[17] = m_Fonts[14];
        m_Fonts[18] = m_Fonts[15];
        m_Fonts[19] = m_Fonts[16];
    }
}

const RasterFont* Raster::GetFont(int font) const
{
    // Out-of-range numbers fall back to slot 2, which can itself be null.
    if (font < 0 || font >= RASTER_FONT_COUNT) {
        font = FONT_FALLBACK;
    }
    return m_Fonts[static_cast<std::size_t>(font)];
}

bool Raster::MeasureText(std::u16string_view text, int font, int& width, int& height, int& ascent) const
{
    const RasterFont* f = GetFont(font);
    // On false, width, height and ascent are left untouched.
    if (f == nullptr) {
        return false;
    }
    width = TextLineWidth(*f, text);
    // Unlike GetFontHeight, the line height here adds the font's external leading.
    height = f->Height() + f->Metrics().externalLeading;
    ascent = f->Ascent();
    return true;
}

int Raster::GetFontHeight(int font) const
{
    const RasterFont* f = GetFont(font);
    return f == nullptr ? 0 : f->Height();
}

// ---- Text submitters -----------------------------------------------------------------------------------------

bool Raster::DrawText(const char16_t* text, const RasterRect& rect, int alignment, int font, std::uint32_t colour,
                      bool allowOverhang)
{
    if (text == nullptr) {
        return false;
    }
    return DrawText(std::u16string_view(text), rect, alignment, font, colour, allowOverhang);
}

bool Raster::DrawText(std::u16string_view text, const RasterRect& rect, int alignment, int font, std::uint32_t colour,
                      bool allowOverhang)
{
    // Only a missing back buffer or a full queue reports failure. A null from QueuePrimitive below
    // still returns true with nothing recorded.
    if (!m_BackBuffer || m_QueuedCount >= MAX_QUEUED_PRIMITIVES) {
        return false;
    }
    DrawPrimitive* const queued = QueuePrimitive(static_cast<float>(m_TextDepth));
    if (queued == nullptr) {
        return true;
    }
    DrawPrimitive& record = *queued;
    record.flags = PRIM_TEXT | (allowOverhang ? PRIM_TEXT_OVERHANG : 0U);
    // The text goes into the shared store and the record keeps its offset and length. For example,
    // with 12 characters already stored, "Hi" gets item 12 and length 2, because it is appended
    // after the offset is taken.
    record.item = static_cast<std::int32_t>(m_TextStore.size());
    record.textLength = static_cast<std::int32_t>(text.size());
    record.x0 = static_cast<float>(rect.left);
    record.y0 = static_cast<float>(rect.top);
    record.x1 = static_cast<float>(rect.right);
    record.y1 = static_cast<float>(rect.bottom);
    record.w0 = static_cast<float>(font);
    // Masking to 24 bits keeps the colour exact as a float, which holds every integer up to 2^24;
    // for example, 0xFFFFFF is 16777215 exactly.
    record.w1 = static_cast<float>(colour & 0xFFFFFF);
    record.w2 = static_cast<float>(alignment);
    m_TextStore.append(text);
    return true;
}

bool Raster::DrawTextAt(std::u16string_view text, int x, int y, int font, std::uint32_t colour)
{
    // A right and bottom of -1, alignment 0 and overhang allowed make a text that is placed at a
    // point rather than in a box.
    return DrawText(text, RasterRect{x, y, -1, -1}, 0, font, colour, true);
}

bool Raster::DrawTextNow(std::u16string_view text, const RasterRect& rect, RasterRect* outRect, int alignment,
                         int font)
{
    DrawPrimitive record;
    record.flags = PRIM_TEXT;
    record.x0 = static_cast<float>(rect.left);
    record.y0 = static_cast<float>(rect.top);
    record.x1 = static_cast<float>(rect.right);
    record.y1 = static_cast<float>(rect.bottom);
    record.w0 = static_cast<float>(font);
    record.w1 = 0.0f;
    record.w2 = static_cast<float>(alignment);
    // With outRect the call only measures, so it can run without a back buffer. Drawing at once
    // first settles the pending clear, marks everything written and drops the kept frame, because
    // the target is changed outside the queue.
    if (outRect == nullptr && !m_BackBuffer) {
        return false;
    }
    if (outRect == nullptr) {
        ResolvePendingClear(nullptr);
        m_ClearPlan.MarkAllWritten();
        ForgetKeptFrame();
    }
    DrawTextPrimitive(text, record, outRect, DrawTarget());
    return true;
}

void Raster::DrawTextPrimitive(std::u16string_view text, const DrawPrimitive& record, RasterRect* outRect,
                               const PixelTarget& target, RasterRect* written, int originX, int originY) const
{
    const float fontNumber = record.w0;
    // The float is range-checked before conversion because converting an out-of-range float to int
    // is undefined. A NaN fails both tests and also falls back.
    const int font =
        fontNumber >= 0.0f && fontNumber < RASTER_FONT_COUNT ? static_cast<int>(fontNumber) : FONT_FALLBACK;
    const RasterFont* f = GetFont(font);
    RasterRect rect{TruncCoordinate(record.x0), TruncCoordinate(record.y0), TruncCoordinate(record.x1),
                    TruncCoordinate(record.y1)};
    const int alignment = TruncCoordinate(record.w2);
    // The format depends on the rectangle's original right edge, so it is worked out before the
    // origin moves the rectangle.
    std::uint32_t format = TextFormatForAlignment(alignment, rect.right);
    if (outRect != nullptr) {
        format |= TEXT_CALCRECT;
    }
    // A first glyph that reaches left of its pen is moved right so that it is not cut off.
    if ((record.flags & PRIM_TEXT_OVERHANG) != 0 && !text.empty() && f != nullptr) {
        const int overhang = FirstGlyphOverhang(*f, text);
        if (overhang < 0) {
            format |= TEXT_NOCLIP;
            // A negative overhang moves the box right by its size. For example, -2 moves both
            // edges 2 pixels right, and clipping is switched off for the draw.
            rect.left -= overhang;
            rect.right -= overhang;
        }
    }
    // Moved by the target's corner once its format is known: a right edge of -1 chooses the format.
    rect.left -= originX;
    rect.right -= originX;
    rect.top -= originY;
    rect.bottom -= originY;
    const std::uint32_t colour = static_cast<std::uint32_t>(record.w1);
    RenderText(f, text, rect, format, colour, &target, outRect, written);
}
