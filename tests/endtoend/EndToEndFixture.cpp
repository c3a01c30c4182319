/*
 * Runs the whole program inside a test with a throwaway install and runtime folder. SetUp links
 * the shipped data into the temporary install folder, enters it and points XDG_RUNTIME_DIR at a
 * private folder; TearDown puts the variable back. RunProgram writes the install and settings
 * values and starts the application with a BodyRun driver. The driver runs the test body once at
 * the first loop pass and then posts Quit. Inside the body, the static helpers drive the loop
 * themselves: each Frame steps the headless clock and passes the loop until a tick, and clicks are
 * queued as input events between frames.
 */
#include "tests/endtoend/EndToEndFixture.h"

#include "app/Application.h"
#include "app/MainLoop.h"
#include "engine/core/RegistrySettings.h"
#include "engine/scene/GameDisplay.h"
#include "engine/sound/VoiceQueue.h"
#include "gui/GUI_Interface.h"
#include "gui/GUI_Manager.h"
#include "gui/GUI_Window.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "screens/PhysicalMainInterface.h"
#include "tests/app/AppFixture.h"

#include <cstdlib>
#include <filesystem>

namespace test {

namespace {

namespace fs = std::filesystem;

// Each Frame advances the headless clock by this many milliseconds before passing the loop.
constexpr std::uint32_t FRAME_MS = 17;

// Runs the body at the first pass, before any scene is loaded, then asks to quit.
class BodyRun final : public MainLoopDriver {
public:
    // Only a reference is kept: RunProgram's body outlives the driver, because RunApplication
    // returns before RunProgram does.
    explicit BodyRun(const std::function<void()>& body) : m_Body(body) {}
    void BeforePass(int) override
    {
        // The flag is set before m_Body runs, so a pass reached from inside the body does not
        // start the body again.
        if (m_Done)
            return;
        m_Done = true;
        m_Body();
        // The quit is posted only after the body returns, so the loop ends and RunApplication
        // returns its exit code.
        plat::Event quit;
        quit.type = plat::EventType::Quit;
        plat::PostEvent(quit);
    }
    void AfterTick(int) override {}
    bool Wait() override { return false; }

private:
    const std::function<void()>& m_Body;
    bool m_Done = false;
};

// A window counts as shown only when neither it nor any of its parents is hidden.
bool IsShown(const GUI_Window* window)
{
    for (const GUI_Window* w = window; w != nullptr; w = w->GetParent())
        if (w->IsHidden())
            return false;
    return true;
}

} // namespace

void EndToEndTest::SetUp()
{
    // The shipped files are only read: link them rather than copy a data set of some hundred megabytes.
    const fs::path game = TESSEL_GAME_DIR;
    for (const fs::directory_entry& entry : fs::directory_iterator(game))
        fs::create_symlink(entry.path(), fs::path(m_Install.Path()) / entry.path().filename());
    // The current folder scope begins only after every link exists, and ends with the fixture.
    m_Folder.emplace(m_Install.Path());
    // The language choice is offered once in a process: each test meets the program as a first start does.
    SetLanguageSelectOffered(false);
    // The earlier value is kept so TearDown can restore it; m_Runtime gives each test its own
    // runtime folder.
    if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
        m_PreviousRuntime = previous;
    ::setenv("XDG_RUNTIME_DIR", m_Runtime.Path().c_str(), 1);
}

void EndToEndTest::TearDown()
{
    if (m_PreviousRuntime)
        ::setenv("XDG_RUNTIME_DIR", m_PreviousRuntime->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

int EndToEndTest::RunProgram(std::uint32_t seed, const std::function<void()>& body)
{
    // What the installer writes, and the settings a first run would write with the language choice as asked.
    if (m_InstallValues) {
        plat::RegSetString(plat::Hive::LocalMachine, REGISTRY_PRODUCT_KEY, u"InstallPath",
                           plat::FromUtf8(m_Install.Path()));
        plat::RegSetString(plat::Hive::LocalMachine, REGISTRY_PRODUCT_KEY, u"InstallLang", u"English");
        plat::RegSetDword(plat::Hive::LocalMachine, REGISTRY_PRODUCT_KEY, u"InstallType", 1);
    }
    WriteSettingBeforeStart(u"showlangselect", m_ShowLanguageSelect);
    BodyRun run(body);
    ApplicationOptions options;
    options.driver = &run;
    options.seed = seed;
    return RunApplication(options);
}

void EndToEndTest::Frame()
{
    // The time is stepped once, then passes run until one ticks. For example, if the third pass
    // ticks, Frame returns after three passes. After 100 passes without a tick, a failure is
    // recorded but the test goes on.
    plat::headless::AdvanceTime(FRAME_MS);
    for (int i = 0; i < 100; ++i) {
        if (MainLoopPass() == LoopPass::Ticked)
            return;
    }
    ADD_FAILURE() << "no frame was ticked";
}

bool EndToEndTest::RunUntil(std::string_view what, const std::function<bool()>& done, int bound)
{
    // done is checked before each frame and once more after the last one. With bound 30, at most
    // 30 frames run and done is checked 31 times; if it already holds, no frame runs.
    for (int frame = 0; frame < bound; ++frame) {
        if (done())
            return true;
        Frame();
    }
    if (done())
        return true;
    ADD_FAILURE() << "not within " << bound << " frames: " << what;
    return false;
}

GUI_Window* EndToEndTest::FindShownWindow(std::u16string_view name)
{
    GUI_Manager* const manager = GetGUIManager();
    if (manager == nullptr)
        return nullptr;
    // Hidden interfaces are skipped, and the first shown match in the manager's order wins.
    for (GUI_Interface* const screen : manager->GetInterfaces()) {
        if (screen->IsHidden())
            continue;
        GUI_Window* const window = screen->FindWindow(name, GUI_KIND_ANY);
        if (window != nullptr && IsShown(window))
            return window;
    }
    return nullptr;
}

void EndToEndTest::Click(int x, int y)
{
    // Each event gets its own frame, so the move, press and release reach the program on separate
    // ticks.
    for (const plat::EventType type :
         {plat::EventType::MouseMove, plat::EventType::ButtonDown, plat::EventType::ButtonUp}) {
        QueueLeftMouse(type, x, y);
        Frame();
    }
}

bool EndToEndTest::ClickWindow(const GUI_Window* window)
{
    if (window == nullptr)
        return false;
    GUI_Manager* const manager = GetGUIManager();
    // A point counts only if the hit test there returns this very window, not a window covering
    // it.
    const auto shows = [manager, window](int x, int y) { return manager->GetWindowAt(x, y) == window; };
    const int midX = (window->GetLeft() + window->GetRight()) / 2;
    const int midY = (window->GetTop() + window->GetBottom()) / 2;
    // The centre is tried first. Otherwise points are scanned row by row in steps of 4, starting 2
    // inside the corner: for left 10 and top 20, the first points are (12,22), then (16,22).
    if (shows(midX, midY)) {
        Click(midX, midY);
        return true;
    }
    constexpr int GRID = 4;
    for (int y = window->GetTop() + GRID / 2; y < window->GetBottom(); y += GRID) {
        for (int x = window->GetLeft() + GRID / 2; x < window->GetRight(); x += GRID) {
            if (shows(x, y)) {
                Click(x, y);
                return true;
            }
        }
    }
    return false;
}

bool EndToEndTest::ClickWindow(std::u16string_view name)
{
    // The failure is only recorded; the caller still gets false and decides whether to stop.
    const bool clicked = ClickWindow(FindShownWindow(name));
    if (!clicked)
        ADD_FAILURE() << "no shown window " << plat::ToUtf8(std::u16string(name)) << " to click";
    return clicked;
}

int EndToEndTest::Screen()
{
    GameDisplay* const display = GetGameDisplay();
    // Returns -1 while no display exists.
    return display != nullptr ? display->GetScreen() : -1;
}

std::vector<std::string> EndToEndTest::QueuedVoices()
{
    std::vector<std::string> voices;
    // Paths are read from index 0 upward and converted to UTF-8.
    for (std::size_t i = 0; i < VoiceQueueLength(); ++i)
        voices.push_back(plat::ToUtf8(GetQueuedVoicePath(i)));
    return voices;
}

} // namespace test
