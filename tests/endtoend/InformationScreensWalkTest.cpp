// A learner who stays away from the games and reads: from the home screen into the learn-more menu, through a
// slide show to its end and back, the web links, the advanced concepts with a topic's slides and its link, the
// online menu's more-about page and the deck editor's page, and the online client's confirmation box answered No,
// back home each time. A second learner ends a basic game at once and reads the explanation pages.
#include "tests/endtoend/EndToEndFixture.h"
#include "tests/endtoend/PhysicalDrive.h"

#include "engine/scene/GameDisplay.h"
#include "gamestate/AdviceState.h"
#include "gamestate/Intro.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_ScrollBar.h"
#include "gui/GUI_Window.h"
#include "gui/Messagebox.h"
#include "lessons/PhysicalTurnAdvice.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "rules/Decks.h"
#include "screens/ColorSelect.h"
#include "screens/ExplainInterface.h"
#include "screens/ScreenSwitch.h"
#include "screens/WebPages.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using test::EndToEndTest;

std::u16string LabelText(std::u16string_view name)
{
    const auto* const label = dynamic_cast<const GUI_Label*>(EndToEndTest::FindShownWindow(name));
    return label != nullptr ? label->GetResolvedText() : u"(not shown)";
}

std::u16string LabelKey(std::u16string_view name)
{
    const auto* const label = dynamic_cast<const GUI_Label*>(EndToEndTest::FindShownWindow(name));
    return label != nullptr ? label->GetTextID() : u"(not shown)";
}

bool Disabled(std::u16string_view name)
{
    const GUI_Window* const window = EndToEndTest::FindShownWindow(name);
    return window != nullptr && window->IsDisabled();
}

// Clicks the named button and waits for the screen it leads to.
bool ClickTo(std::u16string_view button, int screen)
{
    if (!EndToEndTest::ClickWindow(button))
        return false;
    return EndToEndTest::RunUntil("screen " + std::to_string(screen) + " after " + plat::ToUtf8(std::u16string(button)),
                                  [screen] { return EndToEndTest::Screen() == screen; }, 30);
}

// Text-white pixels of the last frame in the slide's side margins, within the band between its heading and its
// caption: a line of text too long for the slide runs into them.
int WhiteInSlideMargins()
{
    const GUI_Window* const slide = EndToEndTest::FindShownWindow(u"picSlide");
    const plat::headless::Frame& frame = plat::headless::LastFrame();
    if (slide == nullptr || frame.width == 0)
        return -1;
    constexpr int MARGIN = 14;
    const auto white = [&frame](int x, int y) {
        const std::uint16_t p = frame.pixels[static_cast<std::size_t>(y) * frame.width + x];
        return (p >> 11) > 25 && ((p >> 5) & 0x3f) > 51 && (p & 0x1f) > 25;
    };
    int count = 0;
    for (int y = slide->GetTop() + 40; y < slide->GetBottom() - 60 && y < frame.height; ++y) {
        for (int i = 2; i < MARGIN; ++i)
            count += (white(slide->GetLeft() + i, y) ? 1 : 0) + (white(slide->GetRight() - 1 - i, y) ? 1 : 0);
    }
    return count;
}

// Clicks a button of the overlay that holds the input. The manager's hit test takes the interfaces in the order
// they were added, so it finds the menu beneath; the overlay, holding the input, finds its own window.
bool ClickOverlayButton(std::u16string_view name)
{
    const GUI_Window* const button = EndToEndTest::FindShownWindow(name);
    if (button == nullptr)
        return false;
    EndToEndTest::Click((button->GetLeft() + button->GetRight()) / 2, (button->GetTop() + button->GetBottom()) / 2);
    return true;
}

// The last page the desktop was asked to open, empty when none.
std::u16string LastOpened()
{
    const auto& spawns = plat::headless::Spawns();
    return spawns.empty() ? u"" : spawns.back().program;
}

// Pages a slide show or topic forward to its last slide and back to its first, the page label following.
void PageToTheEndAndBack(int slides, std::u16string_view pageLabel, const std::string& shot)
{
    const auto page = [slides](int n) { return plat::FromUtf8(std::to_string(n) + "/" + std::to_string(slides)); };
    EXPECT_EQ(LabelText(pageLabel), page(1));
    EXPECT_TRUE(Disabled(u"btnPrevLabel"));
    for (int n = 2; n <= slides; ++n) {
        ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnNextLabel"));
        ASSERT_EQ(LabelText(pageLabel), page(n)) << "a click on next turns one page";
    }
    EXPECT_TRUE(Disabled(u"btnNextLabel"));
    EXPECT_FALSE(Disabled(u"btnPrevLabel"));
    test::SaveFrame(shot);
    for (int n = slides - 1; n >= 1; --n) {
        ASSERT_TRUE(EndToEndTest::ClickWindow(u"btnPrevLabel"));
        ASSERT_EQ(LabelText(pageLabel), page(n)) << "a click on previous turns one page back";
    }
    EXPECT_TRUE(Disabled(u"btnPrevLabel"));
}

class InformationScreensWalkTest : public EndToEndTest {};

TEST_F(InformationScreensWalkTest, TheLearnerReadsEveryInformationScreenAndComesHome)
{
    const std::filesystem::path web = std::filesystem::path(Install().Path()) / "data" / "web";
    for (const char* page : {"game.html", "stores.html", "tournaments.html"})
        EXPECT_TRUE(std::filesystem::exists(web / page)) << page << " ships with the program";
    // The online client is installed, so the home screen offers to start it.
    plat::RegSetString(plat::Hive::CurrentUser, u"Software\\Varrow Online", u"InstallationDirectory",
                       plat::FromUtf8(Install().Path()));
    const int code = RunProgram(5, [] {
        ASSERT_TRUE(RunUntil("the home screen", [] { return Screen() == 1; }, 120));
        const std::vector<std::string> homeVoices = QueuedVoices();

        // The learn-more menu and the first slide show, about the game.
        ASSERT_TRUE(ClickTo(u"btnLearnMore", 4));
        test::SaveFrame("info-04-learn-more");
        ASSERT_TRUE(ClickTo(u"btnAbout", 22));
        EXPECT_EQ(LabelKey(u"lblHeading"), u"FMT_MENU_AboutTheVarrowGame");
        EXPECT_EQ(FindShownWindow(u"btnLink"), nullptr);
        test::SaveFrame("info-22-about-first");
        PageToTheEndAndBack(7, u"lblPage", "info-22-about-last");
        ASSERT_TRUE(ClickTo(u"btnBack", 4));

        // Building a first deck: its last slide links to the game's page.
        ASSERT_TRUE(ClickTo(u"btnBuilding", 23));
        EXPECT_EQ(LabelKey(u"lblHeading"), u"STR_MENU_BuildingYourFirstDeck");
        for (int n = 2; n <= 7; ++n)
            ASSERT_TRUE(ClickWindow(u"btnNextLabel"));
        EXPECT_EQ(LabelText(u"lblPage"), u"7/7");
        ASSERT_TRUE(ClickWindow(u"btnLink"));
        EXPECT_EQ(LastOpened(), GetWebPageAddress(WebPage::Game));
        EXPECT_EQ(Screen(), 23) << "the program keeps running on its page";
        ASSERT_TRUE(ClickTo(u"btnBack", 4));

        ASSERT_TRUE(ClickTo(u"btnCredits", 24));
        EXPECT_EQ(LabelKey(u"lblHeading"), u"STR_MENU_Credits");
        test::SaveFrame("info-24-credits");
        for (int n = 1; n <= 6; ++n) {
            EXPECT_EQ(LabelText(u"lblPage"), plat::FromUtf8(std::to_string(n) + "/6"));
            EXPECT_EQ(WhiteInSlideMargins(), 0) << "the text of credits slide " << n << " fits its slide";
            if (n < 6) {
                ASSERT_TRUE(ClickWindow(u"btnNextLabel"));
            }
        }
        ASSERT_TRUE(ClickTo(u"btnBack", 4));

        // The web links, each opened on the desktop.
        ASSERT_TRUE(ClickTo(u"btnLinks", 17));
        test::SaveFrame("info-17-links");
        const struct {
            const char16_t* button;
            WebPage page;
        } links[] = {{u"btnVarrow", WebPage::Game}, {u"btnStores", WebPage::Stores},
                     {u"btnTournament", WebPage::Tournament}};
        for (const auto& link : links) {
            ASSERT_TRUE(ClickWindow(link.button));
            EXPECT_EQ(LastOpened(), GetWebPageAddress(link.page)) << plat::ToUtf8(link.button);
            EXPECT_EQ(Screen(), 17);
        }
        ASSERT_TRUE(ClickTo(u"btnBack", 4));

        // The advanced concepts: a topic chosen, its slides paged, the chosen topic's button marked.
        ASSERT_TRUE(ClickTo(u"btnAdvanced", 19));
        EXPECT_EQ(FindShownWindow(u"btnLink1"), nullptr);
        ASSERT_TRUE(ClickWindow(u"btnMana"));
        EXPECT_TRUE(Disabled(u"btnMana"));
        PageToTheEndAndBack(3, u"lblSlideNum", "info-19-mana-last");
        ASSERT_TRUE(ClickWindow(u"btnSacrifice"));
        EXPECT_FALSE(Disabled(u"btnMana"));
        EXPECT_EQ(LabelText(u"lblSlideNum"), u"1/1");
        EXPECT_TRUE(Disabled(u"btnPrevLabel"));
        EXPECT_TRUE(Disabled(u"btnNextLabel"));
        ASSERT_TRUE(ClickWindow(u"btnPartsOfATurn"));
        for (int n = 2; n <= 6; ++n)
            ASSERT_TRUE(ClickWindow(u"btnNextLabel"));
        test::SaveFrame("info-19-parts-of-a-turn-last");
        ASSERT_TRUE(ClickWindow(u"btnLink1"));
        EXPECT_EQ(LastOpened(), GetWebPageAddress(WebPage::Game));
        ASSERT_TRUE(ClickTo(u"btnBack", 4));
        ASSERT_TRUE(ClickTo(u"btnBack", 1));
        // The reading screens queue no voice: what is queued was already there at home (the launch voice).
        for (const std::string& voice : QueuedVoices())
            EXPECT_NE(std::find(homeVoices.begin(), homeVoices.end(), voice), homeVoices.end()) << voice;

        // The online menu's page about the online game, and back through the online menu.
        ASSERT_TRUE(ClickTo(u"btnOnline", 2));
        ASSERT_TRUE(ClickTo(u"btnMoreAboutVarrowOnline", 18));
        test::SaveFrame("info-18-more-about-online");
        ASSERT_TRUE(ClickTo(u"btnBack", 2));
        ASSERT_TRUE(ClickTo(u"btnMoreAboutVarrowOnline", 18));
        // The deck editor is the online game's: a page says so, and its corner Back returns.
        ASSERT_TRUE(ClickTo(u"btnDeckEditor", 3));
        test::SaveFrame("info-03-deck-editor");
        test::ClickRect(GetGameDisplay()->m_CornerButtonRects[0]);
        ASSERT_TRUE(RunUntil("the more-about page again", [] { return Screen() == 18; }, 10));
        // That return set the way back to the home screen.
        ASSERT_TRUE(ClickTo(u"btnBack", 1));

        // The online client's confirmation: Yes and No, the menu held while it shows, No keeps the menu.
        const std::size_t opened = plat::headless::Spawns().size();
        ASSERT_TRUE(ClickWindow(u"btnLaunchVarrowOnline"));
        ASSERT_TRUE(RunUntil("the confirmation box", [] { return FindShownWindow(u"lblText") != nullptr; }, 10));
        EXPECT_EQ(LabelKey(u"lblText"), u"FMT_ConfirmLaunchVarrowOnline");
        EXPECT_EQ(LabelKey(u"btnButton1"), u"STR_Yes");
        EXPECT_EQ(LabelKey(u"btnButton2"), u"STR_No");
        EXPECT_EQ(FindShownWindow(u"btnButton3"), nullptr);
        test::SaveFrame("info-01-confirm-online");
        ASSERT_TRUE(ClickTo(u"btnBasic", 1)) << "the menu beneath takes no click while the box shows";
        EXPECT_NE(FindShownWindow(u"lblText"), nullptr);
        ASSERT_TRUE(ClickOverlayButton(u"btnButton2"));
        ASSERT_TRUE(RunUntil("the box closed", [] { return FindShownWindow(u"lblText") == nullptr; }, 10));
        EXPECT_EQ(Screen(), 1);
        EXPECT_EQ(plat::headless::Spawns().size(), opened) << "No starts nothing";
        ASSERT_TRUE(ClickTo(u"btnLearnMore", 4)) << "the menu answers again after the box";
    });
    EXPECT_EQ(code, 0);
}

// The English data with the costs' second page made longer than its label, so that its text scrolls: every
// shipped page fits. The table is UTF-16LE; the added text is plain ASCII.
void WriteLongCostPage(const test::TempDir& install)
{
    namespace fs = std::filesystem;
    const fs::path english = fs::path(TESSEL_GAME_DIR) / "data_en";
    const fs::path ours = fs::path(install.Path()) / "data_en";
    fs::remove(ours);
    fs::create_directories(ours);
    for (const char* name : {"cards", "vo_phys", "cards_phys_u.cfg"})
        fs::create_symlink(english / name, ours / name);
    const auto wide = [](std::string_view ascii) {
        std::string bytes;
        for (const char c : ascii) {
            bytes.push_back(c);
            bytes.push_back('\0');
        }
        return bytes;
    };
    std::ifstream in(english / "res_str_phys_u.txt", std::ios::binary);
    std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t key = table.find(wide("FMT_PHYS_ENDGAME_ExplainCost2\r\n"));
    ASSERT_NE(key, std::string::npos);
    const std::size_t end = table.find(wide("\r\nzzzz"), key);
    ASSERT_NE(end, std::string::npos);
    std::string more;
    for (int paragraph = 1; paragraph <= 12; ++paragraph)
        more += "\r\n\r\nA further paragraph of the long page, number " + std::to_string(paragraph) + ".";
    table.insert(end, wide(more));
    install.Write("data_en/res_str_phys_u.txt", table);
}

// The explanation pages are reached from the basic game's end: the learner takes the shortest way there (the
// intro skipped, the CPU's life set to nothing at the console) and asks the end box to explain combat.
class ExplainScreenTest : public EndToEndTest {
protected:
    void SetUp() override
    {
        EndToEndTest::SetUp();
        test::WriteSettingBeforeStart(u"consoleenabled", 1);
        WriteLongCostPage(Install());
    }
};

TEST_F(ExplainScreenTest, TheCombatPagesScrollAndTurnAndExitHome)
{
    const int code = RunProgram(7, [] {
        ASSERT_TRUE(RunUntil("the home screen", [] { return Screen() == 1; }, 120));
        ASSERT_TRUE(ClickTo(u"btnBasic", 11));
        test::ClickRect(ComputeSplashRects().next);
        ASSERT_TRUE(RunUntil("the second splash page", [] { return Screen() == 12; }, 30));
        test::ClickRect(ComputeSplashRects().next);
        ASSERT_TRUE(RunUntil("the colour page", [] { return Screen() == 13; }, 30));
        test::ClickRect(GetGameDisplay()->m_ColorSelectSquares[COLOUR_RED]);
        test::ClickRect(GetGameDisplay()->m_ColorSelectSquares[COLOUR_GREEN]);
        ASSERT_TRUE(RunUntil("the basic game", [] { return s_pCurrentIntro != nullptr; }, 120));
        test::TypeConsoleCommand(u"skipintro");
        ASSERT_TRUE(RunUntil("the intro's end", [] { return s_pCurrentIntro == nullptr; }, 200));
        test::TypeConsoleCommand(u"skipintro");
        test::TypeConsoleCommand(u"setcpulife 0");
        ASSERT_TRUE(RunUntil("the end box", [] { return test::LessonBoxKind() == KIND_GAME_OVER; }, 600));
        ASSERT_TRUE(test::PressBoxButton(GetLessonBox(), u"PHYSDLG_BASIC_ENDGAME_ExplainCombat"));
        ASSERT_TRUE(RunUntil("the combat explanation", [] { return Screen() == 21; }, 60));
        EXPECT_TRUE(Disabled(u"btnExplainCombat"));
        test::SaveFrame("info-21-combat-1");
        // Five pages of combat, each with its text; none of them needs the scroll bar.
        for (int page = 1; page <= 5; ++page) {
            EXPECT_EQ(LabelKey(u"lblExplain"), plat::FromUtf8("FMT_PHYS_ENDGAME_Combat" + std::to_string(page)));
            EXPECT_EQ(LabelText(u"lblSlideNum"), plat::FromUtf8(std::to_string(page) + "/5"));
            EXPECT_EQ(FindShownWindow(u"btnScrollThumb"), nullptr);
            if (page < 5) {
                ASSERT_TRUE(ClickWindow(u"btnNext"));
            }
        }
        EXPECT_TRUE(Disabled(u"btnNext"));

        // The costs' second page is long here: its text scrolls by the arrows, the thumb and the track.
        ASSERT_TRUE(ClickWindow(u"btnExplainCost"));
        EXPECT_EQ(LabelText(u"lblSlideNum"), u"1/2");
        EXPECT_FALSE(Disabled(u"btnExplainCombat"));
        ASSERT_TRUE(ClickWindow(u"btnNext"));
        EXPECT_EQ(LabelKey(u"lblExplain"), u"FMT_PHYS_ENDGAME_ExplainCost2");
        const auto position = [] { return GetExplainScreen()->GetScrollBar()->GetPosition(); };
        const auto maximum = [] { return GetExplainScreen()->GetScrollBar()->GetMaximum(); };
        const auto offset = [] {
            return dynamic_cast<const GUI_Label&>(*FindShownWindow(u"lblExplain")).GetTextOffset();
        };
        ASSERT_GT(maximum(), 0);
        ASSERT_NE(FindShownWindow(u"btnScrollThumb"), nullptr);
        ASSERT_TRUE(ClickWindow(u"btnScrollDown"));
        const int line = position();
        EXPECT_GT(line, 0) << "the down arrow scrolls";
        EXPECT_EQ(offset(), -line);
        // The thumb dragged to the track's foot shows the text's end.
        const GUI_Window* const thumb = FindShownWindow(u"btnScrollThumb");
        const GUI_Window* const track = FindShownWindow(u"btnScrollBG");
        const int thumbX = (thumb->GetLeft() + thumb->GetRight()) / 2;
        test::Drag(thumbX, (thumb->GetTop() + thumb->GetBottom()) / 2, thumbX, track->GetBottom() + 40);
        for (int frame = 0; frame < 3; ++frame)
            Frame();
        EXPECT_EQ(position(), maximum()) << "the thumb dragged down shows the end";
        EXPECT_EQ(offset(), -maximum());
        test::SaveFrame("info-20-cost-2-end");
        // A click on the track above the thumb goes a page up, the up arrow a line.
        const int atEnd = position();
        test::ClickAt(thumbX, track->GetTop() + 22);
        for (int frame = 0; frame < 2; ++frame)
            Frame();
        const int afterTrack = position();
        EXPECT_LT(afterTrack, atEnd) << "the track scrolls up";
        ASSERT_TRUE(ClickWindow(u"btnScrollUp"));
        EXPECT_EQ(position(), std::max(0, afterTrack - line));
        // The first page again starts at the top, with nothing to scroll.
        ASSERT_TRUE(ClickWindow(u"btnPrev"));
        EXPECT_EQ(position(), 0);
        EXPECT_EQ(offset(), 0);
        EXPECT_EQ(FindShownWindow(u"btnScrollThumb"), nullptr);
        ASSERT_TRUE(ClickTo(u"btnExit", 1));
    });
    EXPECT_EQ(code, 0);
}

} // namespace
