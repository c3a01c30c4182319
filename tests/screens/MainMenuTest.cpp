// The main menus: buttons to screens and voices, the online client's launch hidden or disabled without the
// client and confirmed with it, the language checkbox and the language overlay offered once per run.
#include "engine/core/QuitRequest.h"
#include "gui/GUI_Button.h"
#include "screens/LanguageSelectInterface.h"
#include "screens/MessageBoxInterface.h"
#include "screens/OnlineMainInterface.h"
#include "screens/PhysicalMainInterface.h"
#include "tests/screens/ScreenFixture.h"

#include <algorithm>

namespace {

// Runs the menus through ScreenTest with the language-offer flag and quit request cleared on both
// sides of each test. The game mode globals are saved and restored because the language test
// overwrites them.
class MainMenuTest : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SetLanguageSelectOffered(false);
        ClearQuitRequest();
        m_savedMode = s_GameMode;
        m_savedRequested = s_RequestedGameMode;
        WriteLanguageData(1);
    }

    void TearDown() override
    {
        s_GameMode = m_savedMode;
        s_RequestedGameMode = m_savedRequested;
        ClearQuitRequest();
        SetLanguageSelectOffered(false);
        ScreenTest::TearDown();
    }

    void WriteLanguageData(int id)
    {
        // Backslashes are turned into slashes before the folder is joined with file names for
        // m_dir. The two files are UTF-16LE with CRLF line ends. After WriteLanguageData(2), the
        // language test expects btnLangFR enabled and btnLangDE disabled.
        std::string folder = plat::ToUtf8(LanguageDataFolder(id));
        std::replace(folder.begin(), folder.end(), '\\', '/');
        m_dir.Write(folder + "res_str_phys_u.txt", test::Utf16Le("KEY\r\ntext\r\nzzzz\r\n"));
        m_dir.Write(folder + "cards_phys_u.cfg", test::Utf16Le("definecard CD_X\r\n_end\r\n"));
    }

    static void SetInstallType(int type)
    {
        GetRegistrySettings()->SetInt(u"InstallType", type, REGISTRY_PRODUCT_KEY);
    }
    static int Setting(std::u16string_view name) { return GetRegistrySettings()->GetInt(name); }
    static void RegisterOnlineClient()
    {
        // The launch test expects the spawned program to be this directory followed by
        // "\varrow.exe".
        plat::RegSetString(plat::Hive::CurrentUser, u"Software\\Varrow Online", u"InstallationDirectory", u"/opt/client");
    }
    static PhysicalMainInterface* Physical()
    {
        return static_cast<PhysicalMainInterface*>(GetCachedScreen(ScreenSlot::PhysicalMain));
    }

    int m_savedMode = 0;
    int m_savedRequested = 0;
};

TEST_F(MainMenuTest, MenuButtonsLeadToTheirScreensWithTheirVoices)
{
    // For each case, the return screen is preset to 7 before the click. Some buttons set it and
    // others keep it: btnBasic on menu 1 sets it to 1, btnLearnMore leaves 7.
    struct Case {
        int menu;
        const char16_t* button;
        int screen;
        int returnScreen;
        std::vector<std::string> voices;
    };
    const Case cases[] = {
        {1, u"btnBasic", 11, 1, {"vo_phys\\basic_splash_1a.wav"}},
        {1, u"btnAdvanced", 14, 7, {"vo_phys\\adv_splash1.wav"}},
        {1, u"btnLearnMore", 4, 7, {}},
        {1, u"btnOnline", 2, 7, {}},
        {2, u"btnBasic", 5, 2, {"data\\wavsonl\\b001d.wav", "data\\wavsonl\\b002.wav"}},
        {2, u"btnAdvanced", 8, 2, {"data\\wavsonl\\a001.wav"}},
        {2, u"btnMoreAboutVarrowOnline", 18, 2, {}},
        {2, u"btnBack", 7, 1, {}},
    };
    GameDisplay& display = *GetGameDisplay();
    for (const Case& c : cases) {
        display.SetScreen(c.menu, false);
        display.SetReturnScreen(7);
        Frame();
        // Empties the voice queue first, so only the click's voices are counted.
        StopVoiceQueue();
        Click(c.button);
        EXPECT_EQ(display.GetScreen(), c.screen) << plat::ToUtf8(c.button);
        EXPECT_EQ(display.GetReturnScreen(), c.returnScreen) << plat::ToUtf8(c.button);
        const std::vector<std::string> queued = QueuedVoices();
        ASSERT_EQ(queued.size(), c.voices.size()) << plat::ToUtf8(c.button);
        for (std::size_t i = 0; i < queued.size(); ++i)
            EXPECT_TRUE(queued[i].ends_with(c.voices[i])) << queued[i];
        FlushDroppedScreens();
    }
    display.SetScreen(1, false);
    Frame();
    Click(u"btnQuit");
    EXPECT_TRUE(IsQuitRequested());
}

TEST_F(MainMenuTest, WithoutTheOnlineClientItsLaunchIsHiddenOrDisabled)
{
    GameDisplay& display = *GetGameDisplay();
    display.SetScreen(1, false);
    // The confirm box does not exist before any click.
    EXPECT_EQ(Physical()->GetConfirmBox(), nullptr);
    Frame();
    GUI_Window* const launch = Find(u"btnLaunchVarrowOnline");
    ASSERT_NE(launch, nullptr);
    EXPECT_TRUE(launch->IsHidden());
    // Clicking where it was does nothing.
    Click(u"btnLaunchVarrowOnline");
    EXPECT_EQ(display.GetScreen(), 1);
    // The click added no interface: only the menu is registered.
    EXPECT_EQ(GetGUIManager()->GetInterfaces().size(), 1u);

    display.SetScreen(2, false);
    Frame();
    const GUI_Window* const online = Find(u"btnLaunchVarrowOnline");
    ASSERT_NE(online, nullptr);
    EXPECT_FALSE(online->IsHidden());
    // On the online menu the launch stays visible but is disabled.
    EXPECT_TRUE(online->IsDisabled());
}

TEST_F(MainMenuTest, TheClientsLaunchIsConfirmedFirst)
{
    RegisterOnlineClient();
    GameDisplay& display = *GetGameDisplay();
    for (const int menu : {1, 2}) {
        display.SetScreen(menu, false);
        Frame();
        ASSERT_FALSE(Find(u"btnLaunchVarrowOnline")->IsHidden());
        Click(u"btnLaunchVarrowOnline");
        MessageBoxInterface* const box = menu == 1 ? Physical()->GetConfirmBox()
                                                   : static_cast<OnlineMainInterface*>(GetCachedScreen(ScreenSlot::OnlineMain))->GetConfirmBox();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->IsHidden());
        EXPECT_EQ(GetGUIManager()->GetActiveInterface(), box);
        Frame();
        // Button 3 is hidden and button 1 shown on this confirm box. Button 2 sets m_Result to 1,
        // and the box leaves the manager on the next frame.
        EXPECT_TRUE(Find(u"btnButton1")->IsHidden() == false);
        EXPECT_TRUE(Find(u"btnButton3")->IsHidden());
        // No: the box closes and the menu stays.
        Click(u"btnButton2");
        EXPECT_EQ(box->m_Result, 1);
        Frame();
        EXPECT_TRUE(box->IsHidden());
        EXPECT_FALSE(GetGUIManager()->HasInterface(box));
        EXPECT_EQ(display.GetScreen(), menu);
        EXPECT_FALSE(IsQuitRequested());
    }
    // Yes starts the client and ends the program.
    display.SetScreen(1, false);
    Frame();
    Click(u"btnLaunchVarrowOnline");
    // Queues 0 as the headless result of the next spawn, before the click that spawns the client.
    plat::headless::QueueSpawnResult(0);
    Click(u"btnButton1");
    Frame();
    EXPECT_TRUE(IsQuitRequested());
    ASSERT_FALSE(plat::headless::Spawns().empty());
    EXPECT_EQ(plat::ToUtf8(plat::headless::Spawns().back().program), "/opt/client\\varrow.exe");
}

TEST_F(MainMenuTest, TheLanguageChoiceIsOfferedOncePerRun)
{
    SetInstallType(1);
    WriteLanguageData(2);
    GetRegistrySettings()->SetInt(u"showlangselect", 1);
    GameDisplay& display = *GetGameDisplay();
    display.SetScreen(1, false);
    Frame();
    LanguageSelectInterface* const choice = Physical()->GetLanguageSelect();
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->IsHidden());
    EXPECT_EQ(GetGUIManager()->GetActiveInterface(), choice);
    EXPECT_TRUE(WasLanguageSelectOffered());
    // The installed languages are enabled, the others not.
    EXPECT_FALSE(Find(u"btnLangEN")->IsDisabled());
    EXPECT_FALSE(Find(u"btnLangFR")->IsDisabled());
    EXPECT_TRUE(Find(u"btnLangDE")->IsDisabled());
    // A click on a language closes the overlay and reloads the scene in it.
    s_GameMode = 0;
    s_RequestedGameMode = 0;
    Click(u"btnLangFR");
    EXPECT_EQ(choice->m_Result, 2);
    Frame();
    EXPECT_TRUE(choice->IsHidden());
    EXPECT_FALSE(GetGUIManager()->HasInterface(choice));
    EXPECT_EQ(s_RequestedGameMode, 0);
    EXPECT_EQ(s_GameMode, -1);
    EXPECT_EQ(GetLanguageManager()->GetLanguageId(), 2);
    // Restores language 1 so the remade menu, and later tests, use the default data.
    GetLanguageManager()->SetLanguage(1, false);
    // The menu made again after the reload does not offer it again.
    DeleteAllScreens();
    display.SetScreen(1, false);
    Frame();
    EXPECT_TRUE(Physical()->GetLanguageSelect()->IsHidden());
    EXPECT_EQ(GetGUIManager()->GetInterfaces().size(), 1u);
}

TEST_F(MainMenuTest, TheCheckboxWritesTheSettingAndOffersTheChoiceWhenChecked)
{
    SetInstallType(1);
    GetRegistrySettings()->SetInt(u"showlangselect", 1);
    // With the offer already made this run, the overlay starts hidden. Each checkbox click flips
    // the stored setting and the checkbox image. The click that checks it also shows the overlay
    // and makes it active.
    SetLanguageSelectOffered(true);
    GameDisplay& display = *GetGameDisplay();
    display.SetScreen(1, false);
    Frame();
    EXPECT_TRUE(Physical()->GetLanguageSelect()->IsHidden());
    Click(u"chkLanguageSelect");
    EXPECT_EQ(Setting(u"showlangselect"), 0);
    EXPECT_FALSE(Physical()->IsLanguageSelectChecked());
    EXPECT_TRUE(Physical()->GetLanguageSelect()->IsHidden());
    // Unchecked shows the unchecked image.
    auto* const box = WindowCast<GUI_Button>(Find(u"chkLanguageSelect"));
    EXPECT_EQ(plat::ToUtf8(box->GetLook(LOOK_UP).file), "buttons\\check_off.bmp");
    Click(u"chkLanguageSelect");
    EXPECT_EQ(Setting(u"showlangselect"), 1);
    EXPECT_EQ(plat::ToUtf8(box->GetLook(LOOK_UP).file), "buttons\\check_on.bmp");
    EXPECT_FALSE(Physical()->GetLanguageSelect()->IsHidden());
    EXPECT_EQ(GetGUIManager()->GetActiveInterface(), Physical()->GetLanguageSelect());
}

TEST_F(MainMenuTest, ALayoutWithoutTheCheckboxTurnsTheOfferOff)
{
    // Install type 0 uses a layout without the checkbox. The menu then creates no overlay and
    // writes 0 to the stored setting.
    SetInstallType(0);
    GetRegistrySettings()->SetInt(u"showlangselect", 1);
    GetGameDisplay()->SetScreen(1, false);
    Frame();
    EXPECT_EQ(Find(u"chkLanguageSelect"), nullptr);
    EXPECT_EQ(Physical()->GetLanguageSelect(), nullptr);
    EXPECT_EQ(Setting(u"showlangselect"), 0);
    EXPECT_EQ(GetGUIManager()->GetInterfaces().size(), 1u);
}

} // namespace

namespace {

TEST_F(MainMenuTest, AMenuLayoutThatCannotBeReadLeavesTheStoredChoiceAlone)
{
    SetInstallType(1);
    GetRegistrySettings()->SetInt(u"showlangselect", 1);
    // Unlike the missing checkbox above, a missing layout file leaves the menu unbuilt and screen
    // 1 unshown. No interface is registered and the stored setting keeps its 1.
    std::filesystem::remove(m_dir.File("data/GUI/Interfaces/PhysOnlyMain_LS.GUI"));
    GetGameDisplay()->SetScreen(1, false);
    Frame();
    // The menu is not shown (the frame loop says why); the learner's choice stays stored.
    EXPECT_EQ(Physical(), nullptr);
    EXPECT_EQ(GetUnshownScreen(), 1);
    EXPECT_EQ(Setting(u"showlangselect"), 1);
    EXPECT_TRUE(GetGUIManager()->GetInterfaces().empty());
}

} // namespace
