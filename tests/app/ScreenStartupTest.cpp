// Where the program lands at start-up with the install values the installer writes: the first splash page with
// its voice, or the main menu with the language choice offered when the setting asks for it.
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "gui/GUI_Manager.h"
#include "screens/LanguageSelectInterface.h"
#include "screens/PhysicalMainInterface.h"
#include "screens/ScreenSwitch.h"
#include "tests/app/AppFixture.h"

#include <filesystem>

namespace {

// Records the screen state after a number of frames, then asks to quit.
class Observer final : public MainLoopDriver {
public:
    explicit Observer(int frames) : m_Frames(frames) {}
    void BeforePass(int) override {}
    void AfterTick(int frame) override
    {
        // Only the frame whose zero-based index is m_Frames - 1 is recorded; with 3 frames, that
        // is frame 2. Posting Quit afterwards lets RunApplication return to Run.
        if (frame + 1 != m_Frames)
            return;
        GameDisplay* const display = GetGameDisplay();
        screen = display->GetScreen();
        returnScreen = display->GetReturnScreen();
        // Every queued voice path is copied as UTF-8 in queue order; the test looks only at the
        // last one.
        for (std::size_t i = 0; i < VoiceQueueLength(); ++i)
            voices.push_back(plat::ToUtf8(GetQueuedVoicePath(i)));
        interfaces = static_cast<int>(GetGUIManager()->GetInterfaces().size());
        // overlay stays false unless the main menu is cached and its language choice exists and is
        // not hidden.
        if (auto* menu = static_cast<PhysicalMainInterface*>(GetCachedScreen(ScreenSlot::PhysicalMain)))
            overlay = menu->GetLanguageSelect() != nullptr && !menu->GetLanguageSelect()->IsHidden();
        plat::Event quit;
        quit.type = plat::EventType::Quit;
        plat::PostEvent(quit);
    }
    bool Wait() override { return false; }

    // Fields that the observed frame never reached keep these values.
    int screen = -1;
    int returnScreen = -1;
    std::vector<std::string> voices;
    int interfaces = 0;
    bool overlay = false;

private:
    int m_Frames;
};

class ScreenStartupTest : public test::AppFixture {
protected:
    // The offered flag is cleared on both sides of each test, so one test's language choice cannot
    // carry into the next.
    void SetUp() override
    {
        AppFixture::SetUp();
        SetLanguageSelectOffered(false);
    }
    void TearDown() override
    {
        SetLanguageSelectOffered(false);
        AppFixture::TearDown();
    }

    // The whole application runs with this observer as its driver and must exit with 0. The
    // observer is returned by value with what it recorded.
    Observer Run(int frames)
    {
        Observer observer(frames);
        ApplicationOptions options;
        options.driver = &observer;
        EXPECT_EQ(RunApplication(options), 0);
        return observer;
    }
};

TEST_F(ScreenStartupTest, TheInstallValuesDecideTheFirstScreen)
{
    struct Case {
        const char* name;
        int installType;  // -1: no value
        int showLanguageChoice;  // -1: left at its default
        int screen;
        int returnScreen;
        bool splashVoice;
        bool overlay;
    };
    const Case cases[] = {
        {"no install values", -1, -1, 11, 1, true, false},
        {"an install", 1, -1, 1, 1, false, true},
        {"an install, choice turned off", 1, 0, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own registry scope, and its settings are deleted before and after it
        // runs.
        const test::ScopedRegistry registry;
        DeleteRegistrySettings();
        if (c.installType >= 0)
            plat::RegSetDword(plat::Hive::LocalMachine, REGISTRY_PRODUCT_KEY, u"InstallType",
                              static_cast<std::uint32_t>(c.installType));
        if (c.showLanguageChoice >= 0) {
            GetRegistrySettings();
            SetSetting(u"showlangselect", c.showLanguageChoice);
        }
        SetLanguageSelectOffered(false);
        // The screen state is read after the third frame, and then the program quits.
        const Observer seen = Run(3);
        EXPECT_EQ(seen.screen, c.screen) << c.name;
        EXPECT_EQ(seen.returnScreen, c.returnScreen) << c.name;
        // The splash voice counts only when it is the last voice queued.
        const bool splashVoice = !seen.voices.empty() && seen.voices.back().ends_with("vo_phys\\basic_splash_1a.wav");
        EXPECT_EQ(splashVoice, c.splashVoice) << c.name;
        EXPECT_EQ(seen.overlay, c.overlay) << c.name;
        // The main menu (screen 1) has one interface, plus one more when the language choice
        // shows; any other screen has none. So "an install" expects 2.
        EXPECT_EQ(seen.interfaces, c.screen == 1 ? (c.overlay ? 2 : 1) : 0) << c.name;
        DeleteRegistrySettings();
    }
}

} // namespace
