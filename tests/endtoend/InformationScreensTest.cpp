// A learner who stays away from the games and reads: from the home screen into the learn-more menu, through a
// slide show to its end and back, the web links, the advanced concepts with a topic's slides and its link, the
// online menu's more-about page, and the online client's confirmation box answered No, back home each time.
#include "tests/endtoend/EndToEndFixture.h"
#include "tests/endtoend/PhysicalDrive.h"

#include "engine/scene/GameDisplay.h"
#include "gui/GUI_Label.h"
#include "gui/GUI_Window.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "screens/WebPages.h"

#include <filesystem>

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

class InformationScreensTest : public EndToEndTest {};

TEST_F(InformationScreensTest, TheLearnerReadsEveryInformationScreenAndComesHome)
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
        EXPECT_EQ(LabelText(u"lblPage"), u"1/6");
        test::SaveFrame("info-24-credits");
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
        EXPECT_EQ(QueuedVoices(), homeVoices) << "the reading screens queue no voice";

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

} // namespace
