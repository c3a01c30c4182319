// A start on the splash page loads no colour squares; the colour page loads them when it is first drawn and
// shows them in that very frame.
#include "tests/endtoend/EndToEndFixture.h"

#include "engine/raster/Raster.h"
#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Window.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "screens/ColorSelect.h"

#include <array>
#include <string>
#include <string_view>

namespace {

using test::EndToEndTest;

// The texture loaded from a file of that name (any folder), -1 when none is.
int LoadedTexture(std::u16string_view file)
{
    const GameDisplay& display = *GetGameDisplay();
    for (int id = 0; id < display.GetTextureCount(); ++id) {
        const TextureRecord& record = display.GetTextureRecord(id);
        if (record.references > 0 && record.name && record.name->ends_with(file))
            return id;
    }
    return -1;
}

// The shown frame at the centre of rect holds the texture's centre pixel: the image was drawn there.
void ExpectImageShownIn(int texture, const RasterRect& rect, const std::string& what)
{
    const RasterSurface& surface = *GetRaster()->GetTextureEntry(texture).handle;
    const plat::headless::Frame& frame = plat::headless::LastFrame();
    const int x = (rect.left + rect.right) / 2;
    const int y = (rect.top + rect.bottom) / 2;
    ASSERT_LT(x, frame.width);
    ASSERT_LT(y, frame.height);
    const std::uint16_t image =
        surface.pixels[static_cast<std::size_t>(surface.height / 2) * surface.width + surface.width / 2];
    EXPECT_EQ(frame.pixels[static_cast<std::size_t>(y) * frame.width + x], image) << what;
}

void ClickNextTo(int screen)
{
    const RasterRect next = ComputeSplashRects().next;
    EndToEndTest::Click((next.left + next.right) / 2, (next.top + next.bottom) / 2);
    ASSERT_TRUE(EndToEndTest::RunUntil("screen " + std::to_string(screen),
                                       [screen] { return EndToEndTest::Screen() == screen; }, 30));
}

class ColdStartTest : public EndToEndTest {};

TEST_F(ColdStartTest, TheSplashPageLoadsNoLaterPageImagesAndEachPageShowsItsOwnWhenReached)
{
    LeaveOutInstallValues();
    const int code = RunProgram(3, [] {
        ASSERT_TRUE(RunUntil("the first splash page", [] { return Screen() == 11; }, 60));
        for (const char16_t* later : {u"ChooseColor_auto.bmp", u"ChooseColor_white.bmp", u"ChooseColor_green_sel.bmp"})
            EXPECT_LT(LoadedTexture(later), 0) << plat::ToUtf8(later);
        const int frameImage = LoadedTexture(u"splash_frame.bmp");
        ASSERT_GE(frameImage, 0);
        ExpectImageShownIn(frameImage, ComputeSplashRects().frame, "the splash frame");

        // On to the colour page: its first shown frame already holds every square.
        ASSERT_NO_FATAL_FAILURE(ClickNextTo(12));
        ASSERT_NO_FATAL_FAILURE(ClickNextTo(13));
        const GameDisplay& display = *GetGameDisplay();
        constexpr std::array<const char16_t*, 6> SQUARES = {u"ChooseColor_white.bmp", u"ChooseColor_blue.bmp",
                                                            u"ChooseColor_black.bmp", u"ChooseColor_red.bmp",
                                                            u"ChooseColor_green.bmp", u"ChooseColor_auto.bmp"};
        for (std::size_t i = 0; i < SQUARES.size(); ++i) {
            const int texture = LoadedTexture(SQUARES[i]);
            ASSERT_GE(texture, 0) << plat::ToUtf8(SQUARES[i]);
            ExpectImageShownIn(texture, display.m_ColorSelectSquares[i], plat::ToUtf8(SQUARES[i]));
        }
    });
    EXPECT_EQ(code, 0);
}

} // namespace
