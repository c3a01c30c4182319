// Text of the raster: the fonts of each language, wrapped and aligned text measured equal to what is drawn, the
// end ellipsis, the unclipped single line, clipping, the overhang rule and glyphs the face lacks.
#include "tests/TestSupport.h"
#include "tests/engine/raster/RasterTestSupport.h"

#include "engine/raster/FontCatalogue.h"
#include "engine/raster/RasterFont.h"
#include "engine/raster/RasterFonts.h"
#include "engine/raster/RasterText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using namespace rastertest;

namespace {

// Drives the raster's text path on a headless screen and checks it against its own measurements.
// Each fixture test gets a fresh 565 raster of W by H with language 1, charset 0 fonts. DrawAndInk
// draws a text through the frame queue and returns the box of its non-black pixels. Measure lays
// the text out at once and returns the rectangle it reports. Those boxes are compared with font
// metrics and alignment arithmetic. Other tests start their own rasters, load and resolve the font
// table, and compare wide against one-by-one blending and kept-coverage texts against
// glyph-by-glyph drawing, pixel for pixel.
constexpr int W = 320;
constexpr int H = 120;
// Both flag bits together, passed to SetupRasterFonts in FontsFollowTheLanguage.
constexpr int FLAGS_XP = RASTER_FONTS_NEWER_SYSTEM | RASTER_FONTS_SYSTEM_XP;

// The smallest rectangle holding every pixel that is not black; empty when there is none.
RasterRect InkBox(Raster& raster)
{
    // Reads the back buffer directly, so the queue must be rendered first. Rows are stepped by
    // pitch, not width.
    const PixelTarget target = raster.BackBuffer();
    // Starts inverted so that the first ink pixel sets all four sides. With no ink it stays
    // inverted (right <= left), which callers test with ink.right > ink.left.
    RasterRect box{target.width, target.height, 0, 0};
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            if (target.pixels[y * target.pitch + x] != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive: a single lit pixel at (5, 3) gives {5, 3, 6, 4}.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
    }
    return box;
}

// Edges count as inside. An inverted empty box from InkBox also passes when outer's right and
// bottom are non-negative, so callers check for ink separately.
bool Inside(const RasterRect& inner, const RasterRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class RasterTextTest : public ::testing::Test {
protected:
    // Each test starts from this state: screen metrics set, a new raster, language 1 fonts and a
    // black buffer.
    void SetUp() override
    {
        // Set before StartRaster, so the raster is created against these headless metrics.
        plat::headless::SetScreenMetrics(plat::ScreenMetrics{1024, 768, 1024, 740});
        m_raster = StartRaster(Mode565(W, H));
        m_raster->SetFontLanguage(1, 0, true, true);
        // Black everywhere, so InkBox sees only what a test draws.
        m_raster->ClearBackBuffer(0);
    }

    // Draws text white on black through the queue and gives the ink's box.
    RasterRect DrawAndInk(std::u16string_view text, const RasterRect& rect, int alignment, int font,
                          bool overhang = false)
    {
        // Cleared on every call, so one test can draw several times and get each drawing's own
        // box.
        m_raster->ClearBackBuffer(0);
        // BeginFrame opens the queue and DrawText only queues. Render draws it, and the box is
        // read only after that.
        m_raster->BeginFrame();
        m_raster->DrawText(text, rect, alignment, font, 0xFFFFFF, overhang);
        Render(*m_raster);
        return InkBox(*m_raster);
    }

    RasterRect Measure(std::u16string_view text, const RasterRect& rect, int alignment, int font)
    {
        RasterRect out;
        // A failed layout counts as a non-fatal failure. The rectangle is then returned as
        // DrawTextNow left it.
        EXPECT_TRUE(m_raster->DrawTextNow(text, rect, &out, alignment, font));
        return out;
    }

    std::unique_ptr<Raster> m_raster;
};

TEST_F(RasterTextTest, EnglishFontsHaveTheirCellHeightsAndFaces)
{
    struct Case {
        int font;
        int height;
        const char16_t* face;
        int weight;
        bool italic;
    };
    // Each row gives a font index, the cell height from GetFontHeight, the face, the weight (400
    // regular, 700 bold) and italic. Indices 12, 15 and 18 are not listed.
    const Case cases[] = {
        {0, 14, u"Arial", 400, false},          {1, 20, u"Arial", 400, false},
        {2, 20, u"Lymphatic", 400, false},      {3, 9, u"Small Fonts", 400, false},
        {4, 14, u"Arial", 400, false},          {5, 14, u"Arial", 700, false},
        {6, 13, u"Arial", 400, true},           {7, 18, u"Arial", 400, false},
        {8, 18, u"Lymphatic", 700, false},      {9, 18, u"Lymphatic", 700, true},
        {10, 17, u"Lymphatic-Italic", 700, false}, {11, 20, u"Lymphatic", 400, false},
        {13, 20, u"Lymphatic-Italic", 400, false}, {14, 23, u"Times New Roman", 400, false},
        {16, 23, u"Times New Roman", 700, true}, {17, 26, u"MansonRegular", 400, false},
        {19, 26, u"MansonRegular", 400, true},
    };
    for (const Case& c : cases) {
        const RasterFont* font = m_raster->GetFont(c.font);
        ASSERT_NE(font, nullptr) << c.font;
        EXPECT_EQ(m_raster->GetFontHeight(c.font), c.height) << c.font;
        EXPECT_EQ(font->Description().face, c.face) << c.font;
        EXPECT_EQ(font->Description().weight, c.weight) << c.font;
        EXPECT_EQ(font->Description().italic, c.italic) << c.font;
    }
    // Font 7 is the underlined font that UnderlinedFontDrawsABarUnderTheLine draws.
    EXPECT_TRUE(m_raster->GetFont(7)->Underline());
    // Indices with equal descriptions share one font object; this compares pointers, not just
    // fields. Fonts 0 and 4 are both Arial 14 regular, and 2 and 11 are both Lymphatic 20 regular.
    EXPECT_EQ(m_raster->GetFont(0), m_raster->GetFont(4));
    EXPECT_EQ(m_raster->GetFont(2), m_raster->GetFont(11));
    // Index 25 and the negative index -1 both return font 2's object.
    EXPECT_EQ(m_raster->GetFont(25), m_raster->GetFont(2));
    EXPECT_EQ(m_raster->GetFont(-1), m_raster->GetFont(2));
}

TEST_F(RasterTextTest, FontsFollowTheLanguage)
{
    struct Case {
        int language;
        int charset;
        int font;
        int height;
        const char16_t* face;
    };
    // The same index changes with the language. For example, font 8 is Lymphatic 18 for language
    // 1, Lymphatic 17 for language 3, and Times New Roman 17 for language 7 with charset 204.
    const Case cases[] = {
        {3, 0, 8, 17, u"Lymphatic"},       {3, 0, 11, 18, u"Lymphatic"},     {3, 0, 17, 24, u"MansonRegular"},
        {3, 0, 14, 21, u"Times New Roman"}, {7, 204, 8, 17, u"Times New Roman"}, {7, 204, 4, 14, u"Arial"},
        {7, 204, 17, 21, u"Times New Roman"}, {7, 204, 3, 14, u"Arial"},     {8, 128, 4, 15, u"Arial"},
        {8, 128, 14, 20, u"Times New Roman"}, {11, 129, 6, 13, u""},          {11, 129, 4, 14, u"Arial"},
    };
    for (const Case& c : cases) {
        m_raster->SetFontLanguage(c.language, c.charset, true, true);
        const RasterFont* font = m_raster->GetFont(c.font);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Height(), c.height) << c.language << " font " << c.font;
        EXPECT_EQ(font->Description().face, c.face) << c.language << " font " << c.font;
        // Font 3 is expected to keep charset 0 whatever the language; every other font takes the
        // row's charset.
        EXPECT_EQ(font->Description().charset, c.font == 3 ? 0 : c.charset);
    }
    // The language manager's entry point sets up the program's raster.
    SetupRasterFonts(8, 128, FLAGS_XP);
    // SetupRasterFonts acts on the global raster from GetRaster, not on m_raster. Font 4 is 15
    // high for language 8 with charset 128, as in the table above.
    ASSERT_NE(GetRaster()->GetFont(4), nullptr);
    EXPECT_EQ(GetRaster()->GetFont(4)->Height(), 15);
    // Switching back to language 1 gives font 4 its 14-pixel height again.
    SetupRasterFonts(1, 0, FLAGS_XP);
    EXPECT_EQ(GetRaster()->GetFont(4)->Height(), 14);
}

TEST_F(RasterTextTest, MeasuredRectangleHoldsWhatIsDrawn)
{
    // Wrapped codes get a text of several lines, single-line codes one that fits, the ellipsis one that does not.
    const std::u16string longText = u"The quick brown fox jumps over the lazy dog and keeps on running";
    const std::u16string shortText = u"Quick brown fox";
    for (int alignment = 0; alignment <= 9; ++alignment) {
        const std::u16string& text = alignment < 3 || alignment == 9 ? longText : shortText;
        for (const int font : {4, 5, 8, 11, 14}) {
            SCOPED_TRACE(testing::Message() << "alignment " << alignment << " font " << font);
            // A 180 by 110 rectangle away from the buffer's corner, so placement is checked
            // against a non-zero origin.
            const RasterRect rect{10, 5, 190, 115};
            const RasterRect measured = Measure(text, rect, alignment, font);
            const RasterRect ink = DrawAndInk(text, rect, alignment, font);
            ASSERT_GT(ink.right, ink.left);
            const int width = measured.Width();
            const int height = measured.Height();
            // Drawing places the measured box by the alignment; the ink lies inside it.
            RasterRect placed = measured;
            // Placement is recomputed from the same format bits that drawing uses, then compared
            // with the ink.
            const std::uint32_t format = TextFormatForAlignment(alignment, rect.right);
            if ((format & TEXT_CENTER) != 0) {
                // Integer halving of the spare width: a 101-wide measure in 180 gives left = 10 +
                // 79 / 2 = 49.
                placed.left = rect.left + (rect.Width() - width) / 2;
            } else if ((format & TEXT_RIGHT) != 0) {
                placed.left = rect.right - width;
            }
            if ((format & TEXT_VCENTER) != 0) {
                // Same for height: two 14-pixel lines in 110 give top = 5 + 82 / 2 = 46.
                placed.top = rect.top + (rect.Height() - height) / 2;
            } else if ((format & TEXT_BOTTOM) != 0) {
                placed.top = rect.bottom - height;
            }
            // Right and bottom follow from the measured size, wherever the alignment moved the
            // box.
            placed.right = placed.left + width;
            placed.bottom = placed.top + height;
            // Glyphs may reach a pixel or two past their advance, as the system's own text does.
            const RasterRect slack{placed.left - 2, placed.top, placed.right + 2, placed.bottom};
            EXPECT_TRUE(Inside(ink, slack)) << "ink " << ink.left << "," << ink.top << "," << ink.right << ","
                                             << ink.bottom << " placed " << placed.left << "," << placed.top << ","
                                             << placed.right << "," << placed.bottom;
            // The ink reaches the measured box's sides (within a glyph's side bearing).
            EXPECT_LE(ink.left - placed.left, 3);
            EXPECT_LE(placed.right - ink.right, 3);
            // The ink must reach into the last line's cell, so the measured height has no spare
            // blank line below the text.
            EXPECT_GT(ink.bottom, placed.bottom - m_raster->GetFontHeight(font));
        }
    }
}

TEST_F(RasterTextTest, WordWrapBreaksAtBlanksAndKeepsLongWordsWhole)
{
    const int font = 4;
    const int lineHeight = m_raster->GetFontHeight(font);
    int wordWidth = 0;
    int h = 0;
    int ascent = 0;
    // Measures the two-word line in one go, so wordWidth is the width a line of aaaa bbbb takes.
    ASSERT_TRUE(m_raster->MeasureText(u"aaaa bbbb", font, wordWidth, h, ascent));
    EXPECT_EQ(h, lineHeight);
    // An ascent above half the line height puts the baseline in the lower half of the cell.
    EXPECT_GT(ascent, lineHeight / 2);

    // Two words fit a line, the third wraps.
    const RasterRect rect{0, 0, wordWidth + 2, 100};
    RasterRect out = Measure(u"aaaa bbbb cccc", rect, 0, font);
    EXPECT_EQ(out.Height(), 2 * lineHeight);
    // The widest line is measured without the blank it broke at, so it equals wordWidth exactly.
    EXPECT_EQ(out.Width(), wordWidth);
    // Line breaks in the text break lines; single-line codes ignore them.
    out = Measure(u"aaaa\nbbbb\r\ncccc", RasterRect{0, 0, 300, 100}, 0, font);
    // A lone \n and a \r\n each make one break, giving three lines, not four.
    EXPECT_EQ(out.Height(), 3 * lineHeight);
    out = Measure(u"aaaa\nbbbb", RasterRect{0, 0, 300, 100}, 4, font);
    EXPECT_EQ(out.Height(), lineHeight);
    // A word wider than the rectangle stays on one line.
    out = Measure(u"aaaaaaaaaaaaaaaaaaaa", RasterRect{0, 0, 20, 100}, 0, font);
    EXPECT_EQ(out.Height(), lineHeight);
    // Wider than the 20-pixel rectangle: the word is measured whole rather than split.
    EXPECT_GT(out.Width(), 20);
}

TEST_F(RasterTextTest, CentredTextSitsInTheMiddle)
{
    const RasterRect rect{20, 10, 220, 90};
    // Alignment 4 centres both ways. Centre has no descenders, so its ink's vertical middle is off
    // the cell's, hence the looser vertical tolerance.
    const RasterRect ink = DrawAndInk(u"Centre", rect, 4, 4);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, (rect.left + rect.right) / 2.0, 2.5);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, (rect.top + rect.bottom) / 2.0, 4.0);
}

TEST_F(RasterTextTest, EndEllipsisCutsTheLineToFit)
{
    const std::u16string text = u"A rather long line of text";
    const int font = 4;
    const RasterRect rect{0, 0, 80, 20};
    // Alignment 9 cuts the text with an ellipsis; the result must fit the 80-pixel width.
    const RasterRect out = Measure(text, rect, 9, font);
    EXPECT_LE(out.Width(), rect.Width());
    // The longest prefix that fits with three dots.
    std::u16string expected;
    // Walks down from the whole text to the longest prefix whose width with three dots fits. n
    // counts UTF-16 units, one character each here.
    for (std::size_t n = text.size(); n > 0; --n) {
        int w = 0;
        int h = 0;
        int a = 0;
        m_raster->MeasureText(text.substr(0, n) + u"...", font, w, h, a);
        if (w <= rect.Width()) {
            expected = text.substr(0, n) + u"...";
            break;
        }
    }
    // Fails if not even one character with its dots fits in 80 pixels.
    ASSERT_FALSE(expected.empty());
    int w = 0;
    int h = 0;
    int a = 0;
    m_raster->MeasureText(expected, font, w, h, a);
    // Compares widths only, not the characters that were kept.
    EXPECT_EQ(out.Width(), w);
    // A text that fits is left alone.
    int full = 0;
    m_raster->MeasureText(u"Short", font, full, h, a);
    // The measured width is Short's own width, so no dots were appended.
    EXPECT_EQ(Measure(u"Short", rect, 9, font).Width(), full);
}

TEST_F(RasterTextTest, RightEdgeMinusOneDrawsOneUnclippedLine)
{
    m_raster->ClearBackBuffer(0);
    m_raster->BeginFrame();
    // Drawn at the point (5, 7) rather than in a rectangle. The text contains a line break, yet
    // the ink must stay within one font height below the top.
    m_raster->DrawTextAt(u"Unclipped line\nstill one line", 5, 7, 4, 0xFFFFFF);
    Render(*m_raster);
    const RasterRect ink = InkBox(*m_raster);
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 7);
    // Ink beyond x = 100 while no deeper than one line: the break did not start a second line.
    EXPECT_GT(ink.right, 100);
    EXPECT_LE(ink.bottom, 7 + m_raster->GetFontHeight(4));
}

TEST_F(RasterTextTest, TextIsClippedToItsRectangle)
{
    const RasterRect rect{10, 10, 40, 20};
    // A 30 by 10 box, far smaller than this text in the 23-high font 14. The ink must stay inside
    // it, yet some must show.
    const RasterRect ink = DrawAndInk(u"Clipped on every side of the box", RasterRect{10, 10, 40, 20}, 0, 14);
    EXPECT_TRUE(Inside(ink, rect));
    EXPECT_GT(ink.right, ink.left);
}

TEST_F(RasterTextTest, OverhangMovesAFirstGlyphThatReachesLeft)
{
    const RasterFont* font = m_raster->GetFont(6);
    ASSERT_NE(font, nullptr);
    std::u16string sample;
    // Takes the first candidate whose first glyph in the italic font 6 reaches left of the pen,
    // which FirstGlyphOverhang marks with a negative value.
    for (const char16_t* candidate : {u"j", u"J", u"f", u"y", u"p", u"/", u"_"}) {
        if (FirstGlyphOverhang(*font, candidate) < 0) {
            sample = candidate;
            break;
        }
    }
    ASSERT_FALSE(sample.empty()) << "the italic face has a glyph reaching left of its pen";
    const int overhang = FirstGlyphOverhang(*font, sample);
    const RasterRect rect{30, 10, 100, 40};
    const RasterRect moved = DrawAndInk(sample, rect, 0, 6, true);
    const RasterRect cut = DrawAndInk(sample, rect, 0, 6, false);
    EXPECT_GE(moved.left, rect.left);
    // The rule moves the pen right by the overhang. An overhang of -3 and a glyph left of -2 give
    // 30 + 3 - 2 = 31.
    EXPECT_EQ(moved.left, rect.left - overhang + font->GlyphOf(sample[0]).left);
    EXPECT_EQ(cut.left, rect.left) << "without the rule the glyph is cut at the rectangle";
}

TEST_F(RasterTextTest, GlyphsMissingFromTheFaceDrawItsFallback)
{
    const RasterFont* font = m_raster->GetFont(4);
    EXPECT_FALSE(font->GlyphOf(0x4E00).found);
    EXPECT_TRUE(font->GlyphOf(u'A').found);
    // A character the face lacks, lone high and low surrogates around x, and a valid surrogate
    // pair outside the BMP. Drawing must still leave ink and measuring must still give a width.
    const std::u16string text = {0x4E00, 0xD800, u'x', 0xDC00, 0xD83D, 0xDE00};
    const RasterRect ink = DrawAndInk(text, RasterRect{0, 0, 200, 40}, 0, 4);
    EXPECT_GT(ink.right, ink.left);
    int w = 0;
    int h = 0;
    int a = 0;
    EXPECT_TRUE(m_raster->MeasureText(text, 4, w, h, a));
    EXPECT_GT(w, 0);
}

TEST_F(RasterTextTest, UnderlinedFontDrawsABarUnderTheLine)
{
    const RasterRect rect{10, 10, 300, 60};
    const RasterRect plain = DrawAndInk(u"ace", rect, 0, 4);
    const RasterRect underlined = DrawAndInk(u"ace", rect, 0, 7);
    // Letters without descenders: only the bar reaches below the baseline.
    EXPECT_GT(underlined.bottom - underlined.top, plain.bottom - plain.top);
    int w = 0;
    int h = 0;
    int a = 0;
    ASSERT_TRUE(m_raster->MeasureText(u"ace", 7, w, h, a));
    // The bottom row of the ink, addressed with W as the row stride.
    const std::uint16_t* row = m_raster->BackBuffer().pixels + (underlined.bottom - 1) * W;
    // Starting at x = 10, the rectangle's left edge, every one of the w pixels must be 0xFFFF
    // (white in 565), so the bar runs the measured width of the text.
    EXPECT_EQ(std::count(row + 10, row + 10 + w, 0xFFFF), w) << "the bar spans the text's width";
}

TEST(RasterText555, FullyCoveredPixelsTakeTheExactColour)
{
    // Its own 555 raster, outside the fixture.
    auto raster = StartRaster(Mode555(120, 40));
    raster->ClearBackBuffer(0);
    // The colour has red in its low byte, as the expected 0x7C00 shows.
    raster->DrawText(u"Il", RasterRect{0, 0, 120, 40}, 0, 14, 0x0000FF, false);
    Render(*raster);
    const std::vector<std::uint16_t> pixels = Pixels(*raster);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0x7C00), 10) << "pure red in 5-5-5";
    for (const std::uint16_t p : pixels) {
        // 0x83FF covers bit 15 and the green and blue bits 0 to 9. Only the red bits 10 to 14 may
        // be set, at partly covered edges too.
        EXPECT_EQ(p & 0x83FF, 0) << "only red, never past the format's bits";
    }
}

TEST_F(RasterTextTest, NothingIsQueuedForMissingText)
{
    // A null text is refused with false and leaves the queue empty.
    EXPECT_FALSE(m_raster->DrawText(static_cast<const char16_t*>(nullptr), RasterRect{0, 0, 10, 10}, 0, 4, 0, false));
    EXPECT_EQ(m_raster->GetQueuedCount(), 0);
    // Queued text is the raster's own copy: the caller's string may go before the frame is drawn.
    {
        std::u16string temporary = u"Temporary";
        m_raster->DrawText(temporary, RasterRect{0, 0, 200, 40}, 0, 4, 0xFFFFFF, false);
        // Overwritten with blanks, then destroyed, all before Render; the ink that follows shows
        // the queue did not read this buffer.
        temporary.assign(temporary.size(), u' ');
    }
    Render(*m_raster);
    EXPECT_GT(InkBox(*m_raster).right, 0);
}

TEST(RasterFontTable, ShippedTableNamesEveryFaceAndItsFilesExist)
{
    std::vector<std::uint8_t> bytes;
    // TESSEL_SOURCE_DIR is a string macro joined to the relative path, so the table in the source
    // tree is read.
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(TESSEL_SOURCE_DIR "/data/fonts/fonts.cfg"), bytes));
    FontCatalogue shipped;
    ASSERT_TRUE(shipped.Parse(bytes));
    FontCatalogue builtIn;
    builtIn.UseBuiltIn();
    // The lower-case arial checks that face lookup ignores case.
    for (const char16_t* face : {u"Arial", u"Times New Roman", u"Small Fonts", u"Lymphatic", u"Lymphatic-Italic",
                                 u"MansonRegular", u"arial"}) {
        EXPECT_TRUE(shipped.HasFace(face)) << plat::ToUtf8(face);
        for (const bool bold : {false, true}) {
            for (const bool italic : {false, true}) {
                const ResolvedFace a = shipped.Resolve(face, 0, bold, italic);
                const ResolvedFace b = builtIn.Resolve(face, 0, bold, italic);
                // For every face and style, the shipped table must name the same file as the
                // built-in table, the file must be readable, and nothing is synthesised.
                EXPECT_EQ(a.path, b.path);
                EXPECT_TRUE(plat::IsReadable(a.path)) << plat::ToUtf8(a.path);
                EXPECT_FALSE(a.embolden || a.slant);
            }
        }
    }
    // Charset 204 is expected to give DejaVu Sans, and 128 an empty name.
    EXPECT_EQ(shipped.FoundFace(204), u"DejaVu Sans");
    EXPECT_EQ(shipped.FoundFace(128), u"");
    // Unknown and empty faces take their family's face.
    EXPECT_EQ(shipped.Resolve(u"", 0x12, false, false).path, shipped.Resolve(u"Times New Roman", 0, false, false).path);
    EXPECT_EQ(shipped.Resolve(u"Nope", 0x22, false, false).path, shipped.Resolve(u"Arial", 0, false, false).path);
}

// Collects everything the capture sink receives, with no separators between messages.
std::string s_log;

void CaptureLog(std::string_view text)
{
    s_log += text;
}

TEST(RasterFontTable, TableAndFacesComeFromTheInstallFolderElseTheSystem)
{
    const test::TempDir install;
    // An empty temporary folder becomes the current folder for this scope and serves as the
    // install folder.
    const test::ScopedCurrentFolder inInstall(install.Path());
    // No table in the install folder: the built-in one, with the fallback logged.
    s_log.clear();
    // The capture sink is swapped in only around the reload, and the previous sink is put back
    // straight after.
    const plat::LogSink previous = plat::SetLogSink(&CaptureLog);
    ReloadFontCatalogue(u"data\\fonts\\fonts.cfg");
    plat::SetLogSink(previous);
    EXPECT_NE(s_log.find("not readable"), std::string::npos);
    // With no table in the folder, the built-in table maps Arial to the system folder's
    // DejaVuSans.ttf.
    EXPECT_EQ(GetFontCatalogue().Resolve(u"Arial", 0, false, false).path,
              plat::FromUtf8(plat::SystemFontFolder()) + u"/DejaVuSans.ttf");

    // A table and a face file of the install folder are taken from there.
    std::vector<std::uint8_t> face;
    // A real font file copied under a new name, so resolving Arial can only find it in the install
    // folder.
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(plat::SystemFontFolder() + "/DejaVuSerif.ttf"), face));
    install.Write("data/fonts/Shipped.ttf", face);
    install.Write("data/fonts/fonts.cfg", "Arial = Shipped.ttf\n");
    ReloadFontCatalogue(u"data\\fonts\\fonts.cfg");
    const ResolvedFace resolved = GetFontCatalogue().Resolve(u"Arial", 0, false, false);
    // The path is relative and in the table path's backslash form, joined to the table's folder.
    EXPECT_EQ(resolved.path, u"data\\fonts\\Shipped.ttf");
    FontDescription description;
    description.height = 16;
    description.face = u"Arial";
    EXPECT_NE(RasterFont::Create(description), nullptr);
    // Puts the source tree's table back into the global catalogue before the temporary folder is
    // removed.
    ReloadFontCatalogue(plat::FromUtf8(TESSEL_SOURCE_DIR "/data/fonts/fonts.cfg"));
}

TEST(RasterFontTable, StylesMissingFromAFaceAreSynthesised)
{
    FontCatalogue catalogue;
    // Comment, blank and malformed lines are passed over, and the one valid entry makes Parse
    // succeed.
    const std::string text = "# comment\nPlain = DejaVuSans.ttf\n\nbroken line\ncharset x = y\n";
    ASSERT_TRUE(catalogue.Parse(std::vector<std::uint8_t>(text.begin(), text.end())));
    // Plain is found through a lower-case name. Asking for bold italic from a regular-only entry
    // sets both synthesis flags.
    const ResolvedFace face = catalogue.Resolve(u"plain", 0, true, true);
    EXPECT_TRUE(face.embolden);
    EXPECT_TRUE(face.slant);
    const std::string empty = "# nothing\n";
    // A table with no entries fails to parse.
    EXPECT_FALSE(catalogue.Parse(std::vector<std::uint8_t>(empty.begin(), empty.end())));
}

} // namespace

// Glyphs blended eight pixels at a time give the pixels blending them one by one gives, in both formats, over a
// background whose every pixel differs (555 pixels with their unused top bit set included: where a glyph has no
// coverage they keep it), in faces large and small, clipped at odd columns, in several colours.
TEST(RasterTextBlend, WideBlendsDrawWhatOneByOneBlendsDraw)
{
    // Restores wide blends when the scope ends, even after a failed assertion, because the switch
    // is global.
    struct Restore {
        ~Restore() { UseWideGlyphBlends(true); }
    } restore;
    plat::headless::SetScreenMetrics(plat::ScreenMetrics{1024, 768, 1024, 740});
    // For each format the same scene is drawn with wide blends and one by one, and the two pixel
    // vectors must match exactly.
    for (const bool is565 : {true, false}) {
        SCOPED_TRACE(is565 ? "565" : "555");
        std::vector<std::uint16_t> drawn[2];
        for (const bool wide : {true, false}) {
            UseWideGlyphBlends(wide);
            // A new raster for each run, so both runs start from the same state.
            auto raster = StartRaster(is565 ? Mode565(W, H) : Mode555(W, H));
            raster->SetFontLanguage(1, 0, true, true);
            {
                const PixelTarget target = raster->BackBuffer();
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        target.pixels[y * target.pitch + x] = static_cast<std::uint16_t>(x * 977 + y * 40503 + 1);
            }
            raster->BeginFrame();
            const std::uint32_t colours[] = {0xFFFFFF, 0x000000, 0x3080F0, 0x0F7F11};
            const int fonts[] = {3, 4, 5, 14, 17};
            for (int i = 0; i < 5; ++i) {
                // Left edges 3, 10, 17, 24 and 31: four of the five are not multiples of eight.
                // The bottoms reach 120, the buffer's height.
                const RasterRect rect{3 + i * 7, 2 + i * 22, W - 5 - i * 3, 2 + i * 22 + 30};
                raster->DrawText(u"Wagon glyphs: Qj 0123 & mmm WWW", rect, 0, fonts[i], colours[i % 4], false);
            }
            Render(*raster);
            drawn[wide ? 0 : 1] = Pixels(*raster);
        }
        EXPECT_EQ(drawn[0], drawn[1]);
    }
}

// Texts drawn again from their kept coverage give the pixels, and the written rectangle, that laying them out and
// blending them glyph by glyph gives: in both formats, over a background whose every pixel differs, in every font
// (the slanted headings' glyphs overlap their neighbours), wrapped, cut with an ellipsis, centred, right and
// bottom aligned, clipped by their rectangle and by the buffer's edges, unclipped, and moved by the overhang rule;
// each text is drawn at three places, as a text is kept from its second drawing on. Blended several pixels at a
// time and one by one.
TEST(RasterTextSprites, KeptTextsDrawWhatGlyphByGlyphDraws)
{
    // Restores both global switches at scope end, whatever the test's outcome.
    struct Restore {
        ~Restore()
        {
            UseTextSprites(true);
            UseWideGlyphBlends(true);
        }
    } restore;
    plat::headless::SetScreenMetrics(plat::ScreenMetrics{1024, 768, 1024, 740});
    const std::u16string texts[] = {u"fjord Wave ffi ij AVA To. 0123", u"Yj", u"A long line wraps at its blanks here",
                                    u"\u00c5ngstr\u00f6m \u00e9t\u00e9 \u00fcber", u"x"};
    // Four runs, each format with each blend mode. Within a run, kept texts are compared with
    // glyph-by-glyph drawing.
    for (const auto& [is565, wide] : {std::pair{true, true}, {false, true}, {true, false}, {false, false}}) {
        SCOPED_TRACE(std::string(is565 ? "565" : "555") + (wide ? " wide" : " one by one"));
        UseWideGlyphBlends(wide);
        std::vector<std::uint16_t> drawn[2];
        std::vector<RasterRect> written[2];
        for (const bool kept : {true, false}) {
            UseTextSprites(kept);
            auto raster = StartRaster(is565 ? Mode565(W, H) : Mode555(W, H));
            raster->SetFontLanguage(1, 0, true, true);
            const PixelTarget target = raster->BackBuffer();
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    target.pixels[y * target.pitch + x] = static_cast<std::uint16_t>(x * 977 + y * 40503 + 1);
            int n = 0;
            // Every font index with each of ten alignment codes. The running count n gives each
            // case its own text, place, size and colour.
            for (int font = 0; font < RASTER_FONT_COUNT; ++font) {
                for (int alignment = 0; alignment <= 9; ++alignment) {
                    const std::u16string& text = texts[static_cast<std::size_t>(n % 5)];
                    // Places wrap around and start up to 30 left of and 15 above the buffer. n = 0
                    // gives (-30, -15), wholly above the top; n = 1 gives (7, 8), 53 wide and 15
                    // high.
                    const int left = (n * 37) % (W + 40) - 30;
                    const int top = (n * 23) % (H + 20) - 15;
                    const RasterRect rect{left, top, left + 40 + (n * 13) % 140, top + 8 + (n * 7) % 40};
                    // Nine colours repeat with n; n % 9 = 2 gives 0x2F4F6F.
                    const std::uint32_t colour = 0x102030u * static_cast<std::uint32_t>(n % 9) + 0x0F0F0Fu;
                    // Every seventeenth case passes -1 instead of rect.right as the right edge.
                    const std::uint32_t format = TextFormatForAlignment(alignment, n % 17 == 0 ? -1 : rect.right);
                    // Offsets of 0, 3 and 6 keep the text, font and format but move the place, so
                    // kept coverage meets new positions and new clips.
                    for (const int shift : {0, 3, 6}) {
                        const RasterRect at{rect.left + shift, rect.top + shift, rect.right + shift,
                                            rect.bottom + shift};
                        RasterRect box;
                        // Draws straight into the back buffer's target, bypassing the queue, and
                        // reports the written rectangle through box.
                        RenderText(raster->GetFont(font), text, at, format, colour, &target, nullptr, &box);
                        written[kept ? 0 : 1].push_back(box);
                    }
                    ++n;
                }
            }
            // Through the queue too, with the overhang rule.
            raster->BeginFrame();
            // Font 13 with the overhang rule, three identical texts through the queue.
            raster->DrawText(u"jolly fjords", RasterRect{2, 2, 90, 30}, 0, 13, 0xFFFFFF, true);
            raster->DrawText(u"jolly fjords", RasterRect{2, 40, 90, 70}, 0, 13, 0xFFFFFF, true);
            raster->DrawText(u"jolly fjords", RasterRect{2, 80, 90, 110}, 0, 13, 0xFFFFFF, true);
            Render(*raster);
            drawn[kept ? 0 : 1] = Pixels(*raster);
        }
        ASSERT_EQ(drawn[0].size(), drawn[1].size());
        // std::mismatch finds the first differing pixel, whose index goes into the failure
        // message.
        const auto differ = std::mismatch(drawn[0].begin(), drawn[0].end(), drawn[1].begin());
        EXPECT_EQ(differ.first, drawn[0].end()) << "first differs at pixel " << (differ.first - drawn[0].begin());
        ASSERT_EQ(written[0].size(), written[1].size());
        for (std::size_t i = 0; i < written[0].size(); ++i) {
            const RasterRect& a = written[0][i];
            const RasterRect& b = written[1][i];
            // Each case adds three boxes, so i / 3 names the case.
            EXPECT_TRUE(a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
                << "text " << i / 3;
        }
    }
}
