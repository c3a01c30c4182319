// The whole program in-process on the headless backend: a fresh registry store, an install folder of its own
// with a small language data set, and a runtime folder of its own for the single-instance lock.
#pragma once

#include "app/Application.h"
#include "app/MainLoop.h"
#include "app/ScriptedRun.h"
#include "engine/core/RegistrySettings.h"
#include "engine/raster/Raster.h"
#include "gamestate/PlayerActors.h"
#include "gamestate/TableFlowState.h"
#include "gui/GUI_Window.h"
#include "platform/Headless.h"
#include "platform/Platform.h"
#include "screens/IntroChoice.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

constexpr std::u16string_view SETTINGS_KEY = u"SOFTWARE\\Quendral\\Varrow Tessel Edition Intl\\Config";

inline std::string StringTableText()
{
    std::string text;
    const auto add = [&text](const std::string& key, const std::string& value) {
        text += key + "\r\n" + value + "\r\nzzzz\r\n";
    };
    add("PRE_APP_MESSAGE_0", "Tessel Title");
    for (int n = 1; n <= 9; ++n) {
        add("PRE_APP_MESSAGE_" + std::to_string(n), "Message " + std::to_string(n));
    }
    add("PHYS_PHASE_Untap", "Untap");
    add("PHYS_PHASE_Draw", "Draw");
    add("PHYS_PHASE_Main", "Main");
    add("PHYS_PHASE_Combat", "A combat phase name that is far longer than thirty-seven units");
    add("ONL_PHASE_Untap", "Untap step");
    return text;
}

// One card: start-up refuses a card file that defines none.
inline std::string CardFileText()
{
    return "definecard CD_WENORTH\r\nName = Wenorth\r\n_end\r\n";
}

// Runs loop passes until one ticks a frame.
inline void TickOnce()
{
    for (int i = 0; i < 100; ++i) {
        if (MainLoopPass() == LoopPass::Ticked)
            return;
    }
    ADD_FAILURE() << "no frame was ticked";
}

// One frame 17 ms after the last, as at 60 frames a second; with draw, the whole frame is drawn anew rather than only what changed.
inline void Tick(bool draw = false)
{
    if (draw)
        GetRaster()->Invalidate();
    plat::headless::AdvanceTime(17);
    TickOnce();
}

// Ticks until the condition holds; false when it never did within the frames.
inline bool TickUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Tick();
    }
    return done();
}

using Frame = plat::headless::Frame;

// Saves the frame as <name>.bmp in the folder TESSEL_SAVE_FRAMES names; nothing when it names none.
inline void SaveFrame(const Frame& frame, const std::string& name)
{
    if (const char* const folder = std::getenv("TESSEL_SAVE_FRAMES"))
        plat::headless::SaveFrameBmp(frame, std::string(folder) + "/" + name + ".bmp");
}

// The next frame drawn whole after the frames to settle (cards easing in, labels appearing), saved under the name.
inline Frame DrawFrame(const std::string& name, int settleFrames = 0)
{
    for (int i = 0; i < settleFrames; ++i)
        Tick();
    Tick(true);
    Frame frame = plat::headless::LastFrame();
    SaveFrame(frame, name);
    return frame;
}

// A pixel of the 5-6-5 frame; 0 outside it.
inline std::uint16_t PixelAt(const Frame& frame, int x, int y)
{
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
        return 0;
    return frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) + static_cast<std::size_t>(x)];
}

// How many pixels of the rectangle differ between two frames of one size.
inline int ChangedPixels(const Frame& a, const Frame& b, const RasterRect& rect)
{
    int changed = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, a.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, a.width); ++x)
            changed += PixelAt(a, x, y) != PixelAt(b, x, y) ? 1 : 0;
    }
    return changed;
}

// Pixels of the 5-6-5 frame whose three channels are all near full.
inline int WhitePixels(const Frame& frame, const RasterRect& rect)
{
    int count = 0;
    for (int y = std::max(rect.top, 0); y < std::min(rect.bottom, frame.height); ++y) {
        for (int x = std::max(rect.left, 0); x < std::min(rect.right, frame.width); ++x) {
            const std::uint16_t p = PixelAt(frame, x, y);
            count += ((p >> 11) & 31) >= 28 && ((p >> 5) & 63) >= 56 && (p & 31) >= 28 ? 1 : 0;
        }
    }
    return count;
}

inline RasterRect WindowRect(const GUI_Window& window)
{
    return RasterRect{window.GetLeft(), window.GetTop(), window.GetRight(), window.GetBottom()};
}

inline bool Overlap(const RasterRect& a, const RasterRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A mouse event of a button for the next frame, at client pixels.
inline void QueueMouseButton(plat::EventType type, int x, int y, int button)
{
    plat::Event event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.button = button;
    plat::headless::QueueEvent(event);
}

// A left-button mouse event for the next frame, at client pixels.
inline void QueueLeftMouse(plat::EventType type, int x, int y)
{
    QueueMouseButton(type, x, y, plat::BUTTON_LEFT);
}

// The window's client takes the size (a Size event as the window reports it) for the next frame.
inline void QueueSize(int width, int height, int sizeType)
{
    plat::Event size;
    size.type = plat::EventType::Size;
    size.width = width;
    size.height = height;
    size.sizeType = sizeType;
    plat::headless::QueueEvent(size);
}

// Writes a setting before the program starts. The first run writes the defaults only into a store without the
// settings key: they are written first.
inline void WriteSettingBeforeStart(std::u16string_view name, int value)
{
    if (!plat::RegKeyExists(plat::Hive::LocalMachine, SETTINGS_KEY)) {
        GetRegistrySettings();
        DeleteRegistrySettings();
    }
    plat::RegSetDword(plat::Hive::LocalMachine, SETTINGS_KEY, name, static_cast<std::uint32_t>(value));
}

// Runs a function inside the real loop: at the first pass, before any scene is loaded; then asks to quit.
class InsideRun final : public MainLoopDriver {
public:
    explicit InsideRun(std::function<void()> body) : m_Body(std::move(body)) {}
    void BeforePass(int) override
    {
        if (!m_Done) {
            m_Done = true;
            m_Body();
            plat::Event quit;
            quit.type = plat::EventType::Quit;
            plat::PostEvent(quit);
        }
    }
    void AfterTick(int) override {}
    bool Wait() override { return false; }

private:
    std::function<void()> m_Body;
    bool m_Done = false;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Game.Write("data_en/res_str_phys_u.txt", Utf16Le(StringTableText()));
        m_Game.Write("data_en/cards_phys_u.cfg", Utf16Le(CardFileText()));
        // The menus' layouts, the skins with their pieces' pictures and the splash pages' frame and Next button:
        // without them the program would say that its screens cannot be shown.
        const std::filesystem::path game = TESSEL_GAME_DIR;
        const std::filesystem::path here = m_Game.Path();
        std::filesystem::create_directories(here / "data/GUI");
        std::filesystem::copy(game / "data/GUI", here / "data/GUI", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(here / "data/borders");
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(game / "data/borders")) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("Phys_") || name.starts_with("Onl_") || name.starts_with("Balloon_"))
                std::filesystem::copy_file(entry.path(), here / "data/borders" / name);
        }
        for (const char* picture : {"data/backgrounds/splash_frame.bmp", "data/buttons/PSok.chp"}) {
            std::filesystem::create_directories((here / picture).parent_path());
            std::filesystem::copy_file(game / picture, here / picture);
        }
        m_Folder.emplace(m_Game.Path());
        SetIntroChoice(IntroChoice::EndAtOnce);
        if (const char* previous = std::getenv("XDG_RUNTIME_DIR"))
            m_PreviousRuntime = previous;
        ::setenv("XDG_RUNTIME_DIR", m_Runtime.Path().c_str(), 1);
    }

    void TearDown() override
    {
        SetIntroChoice(IntroChoice::LessonIntros);
        if (m_PreviousRuntime)
            ::setenv("XDG_RUNTIME_DIR", m_PreviousRuntime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    // The shipped data set and the given level scripts in the test's own install folder: loading cards writes
    // beside them.
    void UseShippedData(std::initializer_list<const char*> levels)
    {
        const std::filesystem::path game = TESSEL_GAME_DIR;
        const std::filesystem::path here = m_Game.Path();
        std::filesystem::copy(game / "data", here / "data",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        std::vector<std::string> files = {"data_en/res_str_phys_u.txt", "data_en/cards_phys_u.cfg"};
        files.insert(files.end(), levels.begin(), levels.end());
        for (const std::string& file : files)
            std::filesystem::copy_file(game / file, here / file, std::filesystem::copy_options::overwrite_existing);
    }

    // Level scripts that load the shipped table's images and set up the table's camera, and the players and the
    // intro in name only (actors that do nothing): a game's scene without cards, turns or a hand dealt.
    void UseCameraOnlyLevels()
    {
        const std::filesystem::path game = TESSEL_GAME_DIR;
        std::filesystem::copy(game / "data", std::filesystem::path(m_Game.Path()) / "data",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
        for (const char* level : {"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"}) {
            std::vector<std::uint8_t> bytes;
            plat::ReadFileBytes(plat::FromUtf8((game / level).string()), bytes);
            std::string images;
            std::string line;
            for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
                line.push_back(static_cast<char>(bytes[i]));
                if (bytes[i] != '\n')
                    continue;
                if (line.starts_with("loadbmp "))
                    images += line;
                line.clear();
            }
            m_Game.Write(level, Utf16Le(images + "[DATA]\r\nspawn camera 0 camera 0 0 0 0 0 0\r\n"
                                                 "spawn player 0 slideshow 0 0 0 0 0 0\r\n"
                                                 "spawn cpuplayer 1 slideshow 0 0 0 0 0 0\r\n"
                                                 "spawn intro 0 slideshow 0 0 0 0 0 0\r\n"));
        }
    }

    // The shipped data set with the level scripts, on a screen of that size with the window maximised.
    void UseShippedTable(std::initializer_list<const char*> levels, int width = 800, int height = 600)
    {
        UseShippedData(levels);
        plat::headless::SetScreenMetrics({width, height, width, height});
        SetSetting(u"winmax", 1);
    }

    // One process runs several programs: the flows the last one left point at its removed actors.
    static void ForgetLastGame()
    {
        SetPlayerActors(nullptr, nullptr);
        GetTableFlow() = TableFlowState();
    }

    // Start-up, frames ticks and shutdown.
    int RunFrames(long frames, bool drawEveryFrame = false)
    {
        ScriptedRun run({}, frames, DEFAULT_SCRIPT_FRAME_MS, drawEveryFrame);
        ApplicationOptions options;
        options.driver = &run;
        return RunApplication(options);
    }

    int RunInside(std::function<void()> body)
    {
        InsideRun run(std::move(body));
        ApplicationOptions options;
        options.driver = &run;
        return RunApplication(options);
    }

    int Setting(std::u16string_view name) const
    {
        std::uint32_t value = 0;
        plat::RegGetDword(plat::Hive::LocalMachine, SETTINGS_KEY, name, value);
        return static_cast<int>(value);
    }

    void SetSetting(std::u16string_view name, int value) const { WriteSettingBeforeStart(name, value); }

    ScopedRegistry m_Registry;
    TempDir m_Game;
    TempDir m_Runtime;
    std::optional<ScopedCurrentFolder> m_Folder;
    std::optional<std::string> m_PreviousRuntime;
};

// The physical lessons' shipped data on an 800x600 screen with the window maximised: the table at the size the
// lessons' frame-loop tests click at.
class PhysicalTableFixture : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        UseShippedData({"level01_u.cfg", "level02_u.cfg"});
        plat::headless::SetScreenMetrics({800, 600, 800, 600});
        SetSetting(u"winmax", 1);
    }
};

} // namespace test
