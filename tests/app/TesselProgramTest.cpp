// The real program end to end: a scripted headless run, a second copy, and the SDL2 window under Xvfb driven
// with the mouse and the keyboard.
#include "engine/core/RegistrySettings.h"
#include "platform/Platform.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

const std::string TESSEL = std::string(TESSEL_GAME_DIR) + "/Tessel";

using test::SpawnProgram;
using test::WaitProgramExit;

bool HaveXdotool()
{
    return ::access("/usr/bin/xdotool", X_OK) == 0;
}

class TesselProgramTest : public ::testing::Test {
protected:
    // A failed assertion leaves no program behind: it would hold the test runner's output open.
    void TearDown() override
    {
        for (const pid_t pid : m_Children) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    }

    pid_t Run(const std::vector<std::string>& args, const std::vector<std::string>& env)
    {
        const pid_t pid = SpawnProgram(TESSEL, args, env);
        if (pid > 0)
            m_Children.push_back(pid);
        return pid;
    }

    // As Run, with the program's standard error kept in a file.
    pid_t RunKeepingErrors(const std::vector<std::string>& args, const std::vector<std::string>& env,
                           const std::string& errorFile)
    {
        std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" 2>\"" + errorFile + "\"", TESSEL};
        shell.insert(shell.end(), args.begin(), args.end());
        const pid_t pid = SpawnProgram("/bin/sh", shell, env);
        if (pid > 0)
            m_Children.push_back(pid);
        return pid;
    }

    std::vector<std::string> Env() const
    {
        return {"TESSEL_CONFIG_HOME=" + m_Config.Path(), "XDG_RUNTIME_DIR=" + m_Runtime.Path()};
    }

    // Writes the settings a first run would find, then changes some.
    void Settings(const std::vector<std::pair<std::u16string, int>>& values) const
    {
        SettingsIn(m_Config.Path(), values);
    }

    static void SettingsIn(const std::string& folder, const std::vector<std::pair<std::u16string, int>>& values)
    {
        const std::string previous = plat::ConfigFolder();
        plat::SetConfigFolder(folder);
        GetRegistrySettings();
        for (const auto& [name, value] : values) {
            GetRegistrySettings()->SetInt(name, value);
        }
        DeleteRegistrySettings();
        plat::SetConfigFolder(previous);
    }

    int Setting(std::u16string_view name) const { return SettingIn(m_Config.Path(), name); }

    static int SettingIn(const std::string& folder, std::u16string_view name)
    {
        const std::string previous = plat::ConfigFolder();
        plat::SetConfigFolder(folder);
        std::uint32_t value = 0;
        plat::RegGetDword(plat::Hive::LocalMachine, REGISTRY_SETTINGS_KEY, name, value);
        plat::SetConfigFolder(previous);
        return static_cast<int>(value);
    }

    std::vector<pid_t> m_Children;
    test::TempDir m_Config;
    test::TempDir m_Runtime;
    test::TempDir m_Work;
};

TEST_F(TesselProgramTest, HeadlessRunsTheFramesAskedAndSavesSettings)
{
    const pid_t pid = Run({"--headless", "--frames", "30"}, Env());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
    EXPECT_EQ(Setting(u"playmovies"), 0);
}

TEST_F(TesselProgramTest, BadOptionsAreRefusedWithUsage)
{
    const pid_t pid = Run({"--frames", "many"}, Env());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 2);
}

// A close request (SDL turns SIGTERM into a quit event) ends the windowed program cleanly, with the settings
// saved, and the sanitizer build's leak check finds nothing: on SDL's usual paths, and where SDL loads a library of
// its own (a graphics driver behind the window's framebuffer, an audio back end) and would unload it before the
// check could name it. The graphics driver draws without threads of its own: what it keeps to the end is then the
// same on every run.
TEST_F(TesselProgramTest, TheWindowClosesOnRequestUnderXvfbAndLeaksNothing)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!test::ScopedWindowManager::Installed())
        GTEST_SKIP() << "no window manager (openbox) is installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    const test::ScopedXvfb display(1024, 768, 24);
    ASSERT_TRUE(display.Available()) << "Xvfb did not start";
    const test::ScopedWindowManager manager(display.Display());
    ASSERT_TRUE(manager.Available()) << "the window manager did not start";
    struct Case {
        const char* name;
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {"SDL's usual paths", {"SDL_AUDIODRIVER=dummy"}},
        {"libraries SDL loads itself",
         {"SDL_FRAMEBUFFER_ACCELERATION=opengl", "LP_NUM_THREADS=0", "SDL_AUDIODRIVER=sndio"}},
    };
    for (const Case& c : cases) {
        // Each a first start, as when the leak was seen: the manager places the window.
        const test::TempDir config;
        std::vector<std::string> env = {"TESSEL_CONFIG_HOME=" + config.Path(), "XDG_RUNTIME_DIR=" + m_Runtime.Path(),
                                        "DISPLAY=" + display.Display(), "ASAN_OPTIONS=detect_leaks=1"};
        env.insert(env.end(), c.env.begin(), c.env.end());
        const std::string errors = m_Work.File("errors.txt");
        const pid_t pid = RunKeepingErrors({}, env, errors);
        ASSERT_GT(pid, 0);
        // The window appears and the program keeps running.
        const std::string window = test::WaitForWindow(display.Display(), "Varrow", m_Work);
        ASSERT_FALSE(window.empty()) << c.name << ": no window appeared";
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << c.name << ": Tessel ended early";
        // Past the first frames, so that whatever the window and its sound load is loaded.
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        kill(pid, SIGTERM);
        EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0) << c.name;
        EXPECT_GT(SettingIn(config.Path(), u"winx2"), 0) << c.name;
        std::vector<std::uint8_t> text;
        plat::ReadFileBytes(plat::FromUtf8(errors), text);
        const std::string said(text.begin(), text.end());
        EXPECT_EQ(said.find("LeakSanitizer"), std::string::npos) << c.name << ":\n" << said;
    }
}

// SDL2's disk driver writes what the device plays to a file: the device is opened only after the first frame
// is shown, so a run of one frame never opens it, and the splash page's greeting still sounds in a run that goes on.
TEST_F(TesselProgramTest, TheSoundDeviceOpensAfterTheFirstFrameAndTheGreetingStillSounds)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    const test::ScopedXvfb display;
    ASSERT_TRUE(display.Available()) << "Xvfb did not start";
    const auto run = [&](const std::vector<std::string>& args, const std::string& soundFile) {
        std::vector<std::string> env = Env();
        env.insert(env.end(), {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=disk",
                               "SDL_DISKAUDIOFILE=" + soundFile, "ASAN_OPTIONS=detect_leaks=0"});
        return Run(args, env);
    };
    const std::string firstFrameOnly = m_Work.File("first-frame.raw");
    const pid_t first = run({"--frames", "1"}, firstFrameOnly);
    ASSERT_GT(first, 0);
    ASSERT_EQ(WaitProgramExit(first, test::PROGRAM_WAIT_SECONDS), 0);
    EXPECT_FALSE(std::filesystem::exists(firstFrameOnly)) << "the sound device was opened before the first frame";

    const std::string played = m_Work.File("played.raw");
    const pid_t pid = run({}, played);
    ASSERT_GT(pid, 0);
    const auto soundingBytes = [&] {
        std::FILE* const file = std::fopen(played.c_str(), "rb");
        if (file == nullptr)
            return 0;
        int count = 0;
        for (int byte = std::fgetc(file); byte != EOF; byte = std::fgetc(file))
            count += byte != 0 ? 1 : 0;
        std::fclose(file);
        return count;
    };
    // A quarter of a second of the greeting, stereo 16 bits at 44.1 kHz, is some 40,000 bytes that are not silent.
    int sounding = 0;
    test::WaitUntil([&] {
        sounding = soundingBytes();
        return sounding >= 40000;
    });
    EXPECT_GE(sounding, 40000) << "the greeting did not sound";
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
}

// A sound device that fails when it is opened after the first frame (here SDL has no such audio driver) is told
// once on stderr, as a failed start tells it; the program runs on without sound and ends cleanly, leaving nothing
// of the failed device behind.
TEST_F(TesselProgramTest, ASoundDeviceThatFailsAfterTheFirstFrameIsToldOnceAndTheProgramRunsOn)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    const test::ScopedXvfb display;
    ASSERT_TRUE(display.Available()) << "Xvfb did not start";
    std::vector<std::string> env = Env();
    env.insert(env.end(),
               {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=nosuchdriver", "ASAN_OPTIONS=detect_leaks=1"});
    const std::string errors = m_Work.File("errors.txt");
    const pid_t pid = RunKeepingErrors({}, env, errors);
    ASSERT_GT(pid, 0);
    const auto said = [&errors] {
        std::vector<std::uint8_t> text;
        plat::ReadFileBytes(plat::FromUtf8(errors), text);
        return std::string(text.begin(), text.end());
    };
    const auto told = [](const std::string& text) {
        int count = 0;
        for (std::size_t at = text.find("DirectSound Error"); at != std::string::npos;
             at = text.find("DirectSound Error", at + 1))
            ++count;
        return count;
    };
    test::WaitUntil([&] { return told(said()) > 0; });
    // Frames go on after the failure; nothing tells it again.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "Tessel ended after its sound device failed:\n" << said();
    kill(pid, SIGTERM);
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
    const std::string text = said();
    EXPECT_EQ(told(text), 1) << text;
    EXPECT_NE(text.find("DSERR_NODRIVER"), std::string::npos) << text;
    EXPECT_EQ(text.find("LeakSanitizer"), std::string::npos) << text;
}

// The splash page stands still once its greeting has ended and the loop sleeps: the frames it sleeps through are
// shown all the same, so the window still closes itself after the frames asked.
TEST_F(TesselProgramTest, AWindowOnAStillScreenClosesItselfAfterTheFramesAsked)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    const test::ScopedXvfb display;
    ASSERT_TRUE(display.Available()) << "Xvfb did not start";
    std::vector<std::string> env = Env();
    env.insert(env.end(), {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    // Twelve seconds at 60 frames a second, more than half of them on the still page.
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = Run({"--frames", "720"}, env);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0) << "the window did not close itself";
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(11)) << "it closed before its frames";
}

TEST_F(TesselProgramTest, AScriptedHeadlessRunOf1000FramesExits0AndSavesItsFrames)
{
    const std::string script = "# a scripted run\n"
                               "0 move 100 200\n"
                               "10 down left\n"
                               "10 up left\n"
                               "20 move -40 300\n"
                               "30 wheel -1\n"
                               "40 key ESCAPE\n"
                               "50 text hello\n"
                               "60 activate 0\n"
                               "60 activate 1\n"
                               "70 size 900 700\n"
                               "500 save " + m_Work.File("middle.bmp") + "\n"
                               "999 save " + m_Work.File("last.bmp") + "\n";
    m_Work.Write("run.txt", script);
    const pid_t pid = Run({"--headless", "--script", m_Work.File("run.txt"), "--seed", "7", "--frames",
                                     "1000"},
                            Env());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitProgramExit(pid, 2 * test::PROGRAM_WAIT_SECONDS), 0);
    std::vector<std::uint8_t> bmp;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(m_Work.File("last.bmp")), bmp));
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_TRUE(plat::IsReadable(plat::FromUtf8(m_Work.File("middle.bmp"))));
    EXPECT_EQ(Setting(u"playmovies"), 0);
    EXPECT_EQ(Setting(u"winx2") - Setting(u"winx1"), 900);
}

// The pixel at (x, y) of a 24-bit bottom-up .bmp file as (blue, green, red).
std::array<int, 3> BmpPixel(const std::vector<std::uint8_t>& bmp, int x, int y)
{
    const auto u32 = [&bmp](std::size_t at) {
        return static_cast<int>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
    };
    const int width = u32(18);
    const int height = u32(22);
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    const std::size_t at = static_cast<std::size_t>(u32(10)) + stride * static_cast<std::size_t>(height - 1 - y) +
                           static_cast<std::size_t>(x) * 3;
    return {bmp[at], bmp[at + 1], bmp[at + 2]};
}

TEST_F(TesselProgramTest, ASavedFrameShowsWhatWasDrawnAtItsFrame)
{
    Settings({{u"consoleenabled", 1}, {u"winx1", 0}, {u"winy1", 0}, {u"winx2", 800}, {u"winy2", 600}});
    const std::string closed = m_Work.File("closed.bmp");
    const std::string open = m_Work.File("open.bmp");
    const std::string shut = m_Work.File("shut.bmp");
    m_Work.Write("console.txt",
                 "3 save " + closed + "\n4 char 96\n6 save " + open + "\n8 char 96\n10 save " + shut + "\n");
    const pid_t pid = Run({"--headless", "--script", m_Work.File("console.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(closed), before));
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(open), after));
    ASSERT_GT(before.size(), 54u);
    ASSERT_GT(after.size(), 54u);
    // The console's dark grey strip lies along the bottom of the right half once it is open.
    // Before, both halves show the same bottom strip of the menus.
    EXPECT_EQ(BmpPixel(before, 790, 590), BmpPixel(before, 10, 590));
    for (const int channel : BmpPixel(after, 790, 590)) {
        EXPECT_NEAR(channel, 32, 8);
    }
    EXPECT_EQ(BmpPixel(after, 10, 590), BmpPixel(before, 10, 590));
    // Closed again, the strip is gone, also where the menus draw nothing of their own (they keep their frame
    // between draws).
    std::vector<std::uint8_t> closedAgain;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(shut), closedAgain));
    ASSERT_GT(closedAgain.size(), 54u);
    for (const int channel : BmpPixel(after, 700, 560)) {
        EXPECT_NEAR(channel, 32, 8);
    }
    EXPECT_EQ(BmpPixel(closedAgain, 700, 560), BmpPixel(before, 700, 560));
    EXPECT_EQ(BmpPixel(closedAgain, 790, 590), BmpPixel(before, 790, 590));
}

TEST_F(TesselProgramTest, AScriptEndsWithItsQuitOrItsLastFrame)
{
    // A frame after the end is never saved, and a save asked for but not written fails the run.
    const std::string late = m_Work.File("late.bmp");
    m_Work.Write("quit.txt", "5 quit\n10 save " + late + "\n");
    pid_t pid = Run({"--headless", "--script", m_Work.File("quit.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 1);
    EXPECT_FALSE(plat::IsReadable(plat::FromUtf8(late)));
    m_Work.Write("quit.txt", "5 quit\n");
    pid = Run({"--headless", "--script", m_Work.File("quit.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
    // The console's quit command, typed: the run ends long before the late frame.
    m_Work.Write("console.txt", "0 char 96\n1 text quit\n1 char 13\n50000 save " + late + "\n");
    Settings({{u"consoleenabled", 1}});
    pid = Run({"--headless", "--script", m_Work.File("console.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 1);
    EXPECT_FALSE(plat::IsReadable(plat::FromUtf8(late)));
    // Without a quit the run ends after its last scripted frame.
    const std::string last = m_Work.File("last.bmp");
    m_Work.Write("last.txt", "3 save " + last + "\n");
    pid = Run({"--headless", "--script", m_Work.File("last.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
    EXPECT_TRUE(plat::IsReadable(plat::FromUtf8(last)));
}

TEST_F(TesselProgramTest, AUnitOutsideTheConsoleFontAndANarrowedWindowEndTheRunNormally)
{
    // U+0100 was kept as its low byte, 0, inside the line; the narrowed window then drew past the line's end.
    Settings({{u"consoleenabled", 1}});
    const std::string narrow = m_Work.File("narrow.bmp");
    m_Work.Write("narrow.txt", "0 move 10 10\n2 char 96\n3 char 256\n4 text ab\n6 size 16 16 restored\n8 save " +
                                   narrow + "\n10 quit\n");
    const pid_t pid = Run({"--headless", "--script", m_Work.File("narrow.txt")}, Env());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
    std::vector<std::uint8_t> frame;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(narrow), frame));
    EXPECT_GT(frame.size(), 54u);
    EXPECT_EQ(Setting(u"playmovies"), 0);
}

TEST_F(TesselProgramTest, BadScriptsAreRefusedWithTheirLine)
{
    const std::vector<std::string> scripts = {"5 jump\n", "x move 1 2\n", "1 move 1\n", "1 down sideways\n",
                                              "1 key NOSUCHKEY\n", "-1 quit\n", "1 size 10\n"};
    for (const std::string& script : scripts) {
        m_Work.Write("bad.txt", script);
        const pid_t pid = Run({"--headless", "--script", m_Work.File("bad.txt")}, Env());
        EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 2) << script;
    }
    pid_t pid = Run({"--headless", "--script", m_Work.File("missing.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 2);
    // A frame that cannot be saved fails the run.
    m_Work.Write("unsaved.txt", "2 save " + m_Work.File("no/such/folder/x.bmp") + "\n");
    pid = Run({"--headless", "--script", m_Work.File("unsaved.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 1);
}

// A running copy holds the lock; a headless run has no window to raise, so it runs all the same, and several
// run side by side.
TEST_F(TesselProgramTest, AHeadlessRunTakesNoLockAndRunsBesideARunningCopy)
{
    const std::string lock = m_Runtime.File("VarrowTutorTessel_Intl-" + std::to_string(::getuid()) + ".lock");
    const int held = ::open(lock.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const pid_t first = Run({"--headless", "--frames", "100000000"}, Env());
    ASSERT_GT(first, 0);
    const std::string saved = m_Work.File("second.bmp");
    m_Work.Write("save.txt", "3 save " + saved + "\n");
    const pid_t second = Run({"--headless", "--script", m_Work.File("save.txt")}, Env());
    EXPECT_EQ(WaitProgramExit(second, test::PROGRAM_WAIT_SECONDS), 0);
    EXPECT_TRUE(plat::IsReadable(plat::FromUtf8(saved)));
    EXPECT_FALSE(plat::IsReadable(plat::FromUtf8(lock + ".raise")));
    int status = 0;
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0) << "the first copy ended";
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    ::close(held);
}

// A start-up that ends at a fatal box is a failed run, and the box's words reach stderr.
TEST_F(TesselProgramTest, AHeadlessRunThatStopsAtAFatalBoxSaysWhyAndExits1)
{
    struct Case {
        const char* name;
        std::string cards;  // empty: no language data at all
        std::string strings;  // empty: the shipped string table
        const char* named;  // the file stderr names, or null
        bool noStrings = false;  // the string table is missing beside the card file
    };
    const std::vector<Case> cases = {
        {"no language data", "", "", nullptr},
        {"a card file without a card", "# no cards yet\r\n", "", "cards_phys_u.cfg"},
        {"a card file whose every block names an unknown card",
         "definecard CD_NO_SUCH_CARD\r\nName = Nobody\r\n_end\r\ndefinecard CD_NOR_THIS\r\n_end\r\n", "",
         "cards_phys_u.cfg"},
        {"a card file whose only card has no end", "definecard CD_WENORTH\r\nName = Wenorth\r\n", "",
         "cards_phys_u.cfg"},
        {"a damaged string table", "definecard CD_WENORTH\r\nName = Wenorth\r\n_end\r\n", "not a string table",
         "res_str_phys_u.txt"},
        {"a card file without its string table", "definecard CD_WENORTH\r\nName = Wenorth\r\n_end\r\n", "",
         "res_str_phys_u.txt", true},
    };
    for (const Case& c : cases) {
        const test::TempDir install;
        if (!c.cards.empty()) {
            std::vector<std::uint8_t> strings;
            ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(std::string(TESSEL_GAME_DIR) + "/data_en/res_str_phys_u.txt"),
                                            strings));
            if (!c.strings.empty())
                strings.assign(c.strings.begin(), c.strings.end());
            if (!c.noStrings)
                install.Write("data_en/res_str_phys_u.txt", strings);
            install.Write("data_en/cards_phys_u.cfg", test::Utf16Le(c.cards));
        }
        const std::string errors = m_Work.File("errors.txt");
        const pid_t pid = RunKeepingErrors({"--headless", "--install-dir", install.Path()}, Env(), errors);
        EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 1) << c.name;
        std::vector<std::uint8_t> text;
        ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(errors), text)) << c.name;
        const std::string said(text.begin(), text.end());
        const std::size_t box = said.find("(data_en\\): ");
        EXPECT_NE(box, std::string::npos) << c.name;
        if (c.named != nullptr) {
            // stderr names the file, and the box's text names it too.
            const std::string file = std::string("data_en\\") + c.named + ": ";
            EXPECT_NE(said.find(file), std::string::npos) << c.name << ": " << said;
            EXPECT_NE(said.find(file, box), std::string::npos) << c.name << ": the box does not name it: " << said;
        }
    }
}

// A copy of the build's install (its data folders and level scripts) in a folder of its own, to be damaged.
void CopyInstall(const test::TempDir& install)
{
    const std::filesystem::path game = TESSEL_GAME_DIR;
    const std::filesystem::path here = install.Path();
    for (const char* folder : {"data", "data_en"})
        std::filesystem::copy(game / folder, here / folder, std::filesystem::copy_options::recursive);
    for (const char* level : {"level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"})
        std::filesystem::copy_file(game / level, here / level);
}

// The share of a 24-bit .bmp's pixels that are not black.
double LitShare(const std::vector<std::uint8_t>& bmp)
{
    const int width = static_cast<int>(bmp[18] | bmp[19] << 8);
    const int height = static_cast<int>(bmp[22] | bmp[23] << 8);
    int lit = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::array<int, 3> pixel = BmpPixel(bmp, x, y);
            lit += pixel[0] + pixel[1] + pixel[2] > 24 ? 1 : 0;
        }
    }
    return static_cast<double>(lit) / (static_cast<double>(width) * height);
}

// The clicks of a learner in an 800x600 window from the main menu into the basic lesson, through its splash pages,
// to "Surprise me", which deals the game.
std::string ClicksToTheDeal()
{
    std::string clicks = "31 move 400 184\n33 down left\n34 up left\n";  // the basic lesson
    for (int frame = 61; frame < 241; frame += 30) {                       // its splash pages' Next
        clicks += std::to_string(frame) + " move 400 490\n" + std::to_string(frame + 2) + " down left\n" +
                  std::to_string(frame + 3) + " up left\n";
    }
    return clicks + "241 move 440 338\n243 down left\n244 up left\n";
}

// A menu layout, level script or skin that cannot be used is named on stderr and told in a box whose OK leaves
// for the main menu (the next frame shows it, not a black window), or ends the run when the main menu itself is
// what cannot be shown. The learner reaches each file by the mouse, in an 800x600 window.
TEST_F(TesselProgramTest, ADamagedMenuLayoutLevelScriptOrSkinIsToldInABoxWhoseOkLeavesTheBlackWindow)
{
    // Only a screen record: a layout that parses and holds no window.
    const std::string noWindows("GINTV1.1\x04\0\0\0\0\0\0\0", 16);
    const std::string toLesson = ClicksToTheDeal();
    const std::string toLearnMore = "31 move 400 296\n33 down left\n34 up left\n";
    // The first page of the basic lesson, and of the online one through the online lessons' menu.
    const std::string toBasicPage = "31 move 400 184\n33 down left\n34 up left\n";
    const std::string toOnlinePage =
        "31 move 400 352\n33 down left\n34 up left\n61 move 400 192\n63 down left\n64 up left\n";
    struct Case {
        const char* name;
        const char* file;  // in the install folder; the damage replaces it
        std::string damage;  // empty: the file is removed
        std::string clicks;
        const char* named;  // what the box and stderr say after the file's name
        bool quits;
        const char* alsoFile = nullptr;  // a second file damaged with it
        std::string alsoDamage = {};
        const char* said = nullptr;  // stderr's line after "Tessel: ", when it is not "<file>: <named>"
    };
    // The shipped level script and card file, as UTF-16LE bytes, with damage done to them.
    const auto shipped = [](const char* file) {
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(plat::ReadFileBytes(plat::FromUtf8(std::string(TESSEL_GAME_DIR) + "/" + file), bytes));
        return std::string(bytes.begin(), bytes.end());
    };
    const auto units = [](const std::string& ascii) {
        const std::vector<std::uint8_t> bytes = test::Utf16Le(ascii, false);
        return std::string(bytes.begin(), bytes.end());
    };
    const auto replaced = [&units](std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(units(from));
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, units(from).size(), units(to));
    };
    const std::string level = shipped("level01_u.cfg");
    const std::string cards = shipped("data_en/cards_phys_u.cfg");
    // The level script's [DATA] alone: it spawns the table's actors and loads nothing.
    const std::string spawnsOnly =
        std::string("\xFF\xFE", 2) + level.substr(level.find(units("[DATA]\r\n")));
    // The text without its lines that begin with start.
    const auto withoutLines = [&units](std::string text, const std::string& start) {
        for (std::size_t at = text.find(units(start)); at != std::string::npos; at = text.find(units(start)))
            text.erase(at, text.find(units("\r\n"), at) + units("\r\n").size() - at);
        return text;
    };
    // The level script without its loadcard lines: the images are there, the cards of the decks are not.
    const std::string cardlessLevel = withoutLines(level, "loadcard ");
    // Without the basic lands: the level script loads none, the card file defines none, every deck holds some.
    std::string landlessLevel = level;
    std::string landlessCards = cards;
    for (const char* land : {"PLAINS", "ISLAND", "SWAMP", "MOUNTAIN", "FOREST"}) {
        for (int n = 1; n <= 4; ++n) {
            const std::string id = std::string("CD_") + land + std::to_string(n);
            landlessLevel = replaced(landlessLevel, "loadcard " + id + "\r\n", "");
            const std::size_t block = landlessCards.find(units("definecard " + id + "\r\n"));
            const std::size_t end = landlessCards.find(units("_end\r\n"), block);
            if (block != std::string::npos && end != std::string::npos)
                landlessCards.erase(block, end + units("_end\r\n").size() - block);
        }
    }
    const std::vector<Case> cases = {
        {"a main menu without windows", "data/GUI/Interfaces/PhysicalOnlyMain.GUI", noWindows, "",
         "the screen's layout lacks the windows btnBasic, btnAdvanced, btnLearnMore, btnOnline, btnQuit", true},
        {"no main menu", "data/GUI/Interfaces/PhysicalOnlyMain.GUI", "", "", "the screen's layout is missing", true},
        {"a learn-more screen without windows", "data/GUI/Interfaces/LearnMore.GUI", noWindows, toLearnMore,
         "the screen's layout lacks the windows btnAbout", false},
        {"a cut learn-more screen", "data/GUI/Interfaces/LearnMore.GUI", "GINTV1.1\x40\0\0\0", toLearnMore,
         "the screen's layout is missing or damaged", false},
        {"no level script", "level01_u.cfg", "", toLesson, "this level script is missing", false},
        {"a level script that loads nothing", "level01_u.cfg",
         std::string("\xFF\xFE;\0 \0n\0o\0t\0h\0i\0n\0g\0\r\0\n\0", 24), toLesson,
         "this level script sets up no table", false},
        {"a lesson skin that is no skin", "data/GUI/Skins/Physical.skn", std::string("\xFF\xFEX\0Y\0", 6),
         toLesson, "this file is no skin", false},
        {"no lesson skin", "data/GUI/Skins/Physical.skn", "", toLesson, "this skin is missing", false},
        {"a level script of a camera alone", "level01_u.cfg",
         std::string("\xFF\xFE", 2) + units("[DATA]\r\nspawn camera 0 camera 0 0 0 0 0 0\r\n"), toLesson,
         "this level script sets up no table, players or hand (it spawns no player, cpuplayer, intro)", false},
        {"a level script whose spawns are no command", "level01_u.cfg",
         replaced(replaced(level, "spawn player", "Spawn player"), "spawn cpuplayer", "spawn_cpuplayer"), toLesson,
         "this level script sets up no table, players or hand (it spawns no player, cpuplayer)", false},
        {"a level script with a long token", "level01_u.cfg",
         replaced(level, "spawn intro 0", "spawn intro" + std::string(300, 'o') + " 0"), toLesson,
         "this level script sets up no table, players or hand (it spawns no intro)", false},
        {"a level script without its [INIT]", "level01_u.cfg", spawnsOnly, toLesson,
         "this level script leaves out images the table draws: psok, psokmo, psyesno and 44 more", false},
        {"a level script without its boxes' button faces", "level01_u.cfg", withoutLines(level, "loadbmp physdlgbtn"),
         toLesson, "this level script leaves out images the table draws: physdlgbtn-l, physdlgbtn-c, physdlgbtn-r",
         false},
        {"a level script that loads no card", "level01_u.cfg", cardlessLevel, toLesson,
         "this level script loads no card CD_", false},
        {"a card file cut in the middle", "data_en/cards_phys_u.cfg", cards.substr(0, cards.size() / 4 * 2),
         toLesson, "this card file defines no card", false},
        {"a card file without the cards the decks hold", "data_en/cards_phys_u.cfg", landlessCards, toLesson,
         "this card file defines no card CD_", false, "level01_u.cfg", landlessLevel},
        // A picture a screen cannot work without: the splash pages' Next button and frame, the lesson boxes' panel.
        {"no Next button on the basic lesson's first page", "data/buttons/PSok.chp", "", toBasicPage,
         "this picture is missing or cannot be read", false},
        {"a Next button that is no picture on the online lesson's first page", "data/buttons/PSok.chp",
         "not a picture\n", toOnlinePage, "this file cannot be decoded as a .chp image", false, nullptr, {},
         "data\\buttons\\PSok.chp cannot be decoded as a .chp image"},
        {"no frame on the splash pages", "data/backgrounds/splash_frame.bmp", "", toBasicPage,
         "this picture is missing or cannot be read", false},
        {"no panel of the lesson boxes' skin", "data/borders/Phys_C.bmp", "", toLesson,
         "this picture is missing or cannot be read", false},
    };
    Settings({{u"launchmode", 1}, {u"winx1", 0}, {u"winy1", 0}, {u"winx2", 800}, {u"winy2", 600}});
    for (const Case& c : cases) {
        const test::TempDir install;
        CopyInstall(install);
        std::filesystem::remove(install.File(c.file));
        if (!c.damage.empty())
            install.Write(c.file, c.damage);
        if (c.alsoFile != nullptr)
            install.Write(c.alsoFile, c.alsoDamage);
        const std::string menu = m_Work.File("menu.bmp");
        const std::string after = m_Work.File("after.bmp");
        std::filesystem::remove(menu);
        std::filesystem::remove(after);
        m_Work.Write("run.txt", "10 move 5 590\n30 save " + menu + "\n" + c.clicks +
                                    "300 move 5 590\n330 save " + after + "\n331 quit\n");
        const std::string errors = m_Work.File("errors.txt");
        const pid_t pid = RunKeepingErrors(
            {"--headless", "--install-dir", install.Path(), "--script", m_Work.File("run.txt")}, Env(), errors);
        EXPECT_EQ(WaitProgramExit(pid, 2 * test::PROGRAM_WAIT_SECONDS), c.quits ? 1 : 0) << c.name;
        std::vector<std::uint8_t> text;
        ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(errors), text)) << c.name;
        const std::string said(text.begin(), text.end());
        std::string file = c.file;
        std::replace(file.begin(), file.end(), '/', '\\');
        // stderr names the file once, and so does the box (a headless box writes "caption: text" there); a file
        // of the data folder is named by its whole path from the install folder.
        const std::string line = "Tessel: " + (c.said != nullptr ? std::string(c.said) : file + ": " + c.named);
        std::size_t lines = 0;
        for (std::size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << c.name << ": " << said;
        if (c.alsoFile != nullptr) {
            EXPECT_NE(said.find("which the lesson's decks hold"), std::string::npos) << c.name << ": " << said;
        }
        const std::size_t box = said.find(file + ":\n" + c.named);
        EXPECT_NE(box, std::string::npos) << c.name << ": " << said;
        if (box == std::string::npos)
            continue;
        EXPECT_EQ(said.rfind("Learn to Play the Varrow Game: ", box), said.rfind('\n', box - 1) + 1)
            << c.name << ": " << said;
        // The system's box does not wrap its lines: none is wider than the box can show on an 800-pixel screen.
        const std::size_t boxEnd = said.find("re-install the program.", box);
        for (std::size_t at = box; at < boxEnd;) {
            const std::size_t end = std::min(said.find('\n', at), boxEnd);
            EXPECT_LE(end - at, 96u) << c.name << ": " << said.substr(at, end - at);
            at = end + 1;
        }
        EXPECT_NE(said.find(c.quits ? "OK ends the program" : "OK goes back to the main menu", box),
                  std::string::npos)
            << c.name << ": " << said;
        if (c.quits)
            continue;
        std::vector<std::uint8_t> before;
        std::vector<std::uint8_t> shown;
        ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(menu), before)) << c.name;
        ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(after), shown)) << c.name;
        EXPECT_GT(LitShare(shown), 0.9) << c.name;
        EXPECT_TRUE(shown == before) << c.name << ": the frame after the box is not the main menu";
    }
}

// A string table that parses but lacks texts the program shows (one is enough), or that is cut in half, leaves the
// program running; stderr names the file once, with its path in the install, however many times start-up and the
// scenes on the way into a lesson read it.
TEST_F(TesselProgramTest, AStringTableWithoutTheTextsOfTheScreensOrTheLessonOrCutInHalfIsNamedOnceWithItsFile)
{
    const std::string table = "data_en/res_str_phys_u.txt";
    std::vector<std::uint8_t> shipped;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(std::string(TESSEL_GAME_DIR) + "/" + table), shipped));
    const std::vector<std::uint8_t> strangers = test::Utf16Le("PRE_APP_MESSAGE_0\r\nTessel\r\nzzzz\r\n"
                                                             "SOME_OTHER_TEXT\r\nOf another program\r\nzzzz\r\n");
    // The shipped table without the entries whose keys the test names. Its bytes are UTF-16LE with a byte-order
    // mark, its texts' keys ASCII; an entry is its key's line, its text's lines and "zzzz".
    const auto without = [&shipped](const std::function<bool(const std::string&)>& dropped) {
        std::string kept(shipped.begin(), shipped.begin() + 2);
        bool atKey = true;
        bool skipping = false;
        for (std::size_t at = 2; at + 1 < shipped.size();) {
            std::size_t end = at;
            while (end + 1 < shipped.size() && !(shipped[end] == '\n' && shipped[end + 1] == 0))
                end += 2;
            end = std::min(end + 2, shipped.size());
            std::string line;
            for (std::size_t unit = at; unit < end; unit += 2)
                line.push_back(static_cast<char>(shipped[unit]));
            const bool blank = line.find_first_not_of(" \t\r\n") == std::string::npos;
            if (atKey && !blank) {
                skipping = dropped(line.substr(0, line.find_last_not_of("\r\n") + 1));
                atKey = false;
            }
            if (!skipping)
                kept.append(shipped.begin() + static_cast<std::ptrdiff_t>(at),
                            shipped.begin() + static_cast<std::ptrdiff_t>(end));
            if (!atKey && line.starts_with("zzzz")) {
                atKey = true;
                skipping = false;
            }
            at = end;
        }
        return kept;
    };
    // Without the physical lesson's and its intro's entries; without the one text of the intro's second box.
    const std::string lessonless = without([](const std::string& key) {
        return key.starts_with("PHYS") || key.starts_with("INTRO_") || key.starts_with("FMT_INTRO_");
    });
    const std::string oneTextShort = without([](const std::string& key) { return key == "INTRO_ShowCPUDeck"; });
    // Half way may fall just after an entry's end line, which reads as a whole, shorter table: the cut goes back to
    // the end line of the entry it falls in or after, so that entry holds no end.
    const std::vector<std::uint8_t> endLine = test::Utf16Le("\r\nzzzz", false);
    const auto half = shipped.begin() + static_cast<std::ptrdiff_t>(shipped.size() / 4 * 2);
    const auto cut = std::find_end(shipped.begin(), half, endLine.begin(), endLine.end());
    ASSERT_NE(cut, half);
    struct Case {
        const char* name;
        std::string bytes;
        const char* said;  // after "data_en\\res_str_phys_u.txt: "
    };
    const std::vector<Case> cases = {
        {"a table of other texts", std::string(strangers.begin(), strangers.end()),
         "this string table holds no text Belunvin_PumpAll_O, "},
        {"a table cut in half", std::string(shipped.begin(), cut), "lines "},
        {"a table without the lesson's texts", lessonless,
         "this string table holds no text FMT_INTRO_CloseUpWindow, FMT_INTRO_DragLifeToken, FMT_INTRO_DrawCards and "},
        // A text only the intro's second box shows, named at start-up before any box would show it blank.
        {"a table without one text of the intro", oneTextShort,
         "this string table holds no text INTRO_ShowCPUDeck, which the program shows; they are left blank"},
    };
    Settings({{u"launchmode", 1}, {u"winx1", 0}, {u"winy1", 0}, {u"winx2", 800}, {u"winy2", 600}});
    // Into the basic lesson's game, whose scene reads the table again.
    m_Work.Write("run.txt", ClicksToTheDeal() + "300 quit\n");
    for (const Case& c : cases) {
        const test::TempDir install;
        CopyInstall(install);
        install.Write(table, c.bytes);
        const std::string errors = m_Work.File("errors.txt");
        const pid_t pid = RunKeepingErrors(
            {"--headless", "--install-dir", install.Path(), "--script", m_Work.File("run.txt")}, Env(), errors);
        EXPECT_EQ(WaitProgramExit(pid, 2 * test::PROGRAM_WAIT_SECONDS), 0) << c.name;
        std::vector<std::uint8_t> text;
        ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(errors), text)) << c.name;
        const std::string said(text.begin(), text.end());
        const std::string line = std::string("Tessel: data_en\\res_str_phys_u.txt: ") + c.said;
        std::size_t lines = 0;
        for (std::size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << c.name << ": " << said;
        EXPECT_EQ(said.find("String table:"), std::string::npos) << c.name << ": a line without the file: " << said;
    }
}

// Pictures the lesson can do without (the table's side tile and halves, the Next button's hover face) are each
// named once on stderr with their file when the screen that draws them loads, and the lesson goes on without a box:
// the learner reaches the deal (a run that does not save its frame there exits 1).
TEST_F(TesselProgramTest, PicturesALessonCanDoWithoutAreNamedOnceWithTheirFilesAndTheLessonGoesOn)
{
    const std::vector<std::string> removed = {"data/table/gbottile.bmp", "data/table/bg_gold.bmp",
                                              "data/table/bg_silver.bmp", "data/buttons/PSokMO.chp"};
    const test::TempDir install;
    CopyInstall(install);
    for (const std::string& file : removed)
        std::filesystem::remove(install.File(file));
    Settings({{u"launchmode", 1}, {u"winx1", 0}, {u"winy1", 0}, {u"winx2", 800}, {u"winy2", 600}});
    const std::string dealt = m_Work.File("dealt.bmp");
    // At frame 62 the pointer rests on the first page's Next, which it clicks at 63.
    const std::string over = m_Work.File("over.bmp");
    m_Work.Write("run.txt", ClicksToTheDeal() + "62 save " + over + "\n700 save " + dealt + "\n701 quit\n");
    const std::string errors = m_Work.File("errors.txt");
    const pid_t pid = RunKeepingErrors(
        {"--headless", "--install-dir", install.Path(), "--script", m_Work.File("run.txt")}, Env(), errors);
    EXPECT_EQ(WaitProgramExit(pid, 2 * test::PROGRAM_WAIT_SECONDS), 0);
    std::vector<std::uint8_t> text;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(errors), text));
    const std::string said(text.begin(), text.end());
    for (std::string file : removed) {
        std::replace(file.begin(), file.end(), '/', '\\');
        const std::string line = "Tessel: " + file + ": this picture is missing or cannot be read";
        std::size_t lines = 0;
        for (std::size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1))
            ++lines;
        EXPECT_EQ(lines, 1u) << file << ": " << said;
    }
    EXPECT_EQ(said.find("You may need to re-install"), std::string::npos) << "a box came: " << said;
    EXPECT_TRUE(plat::IsReadable(plat::FromUtf8(dealt)));
    // Without its hover face the Next button keeps its own under the pointer: its white label shows.
    std::vector<std::uint8_t> frame;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(over), frame));
    int label = 0;
    for (int y = 476; y < 506; ++y) {
        for (int x = 342; x < 458; ++x) {
            const std::array<int, 3> pixel = BmpPixel(frame, x, y);
            label += pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200 ? 1 : 0;
        }
    }
    EXPECT_GT(label, 50) << "no Next button under the pointer";
}

// Paths on the command line are the system's own, not data paths: a backslash in a folder's name is part of the
// name, for the install folder, the script and the frames it saves.
TEST_F(TesselProgramTest, CommandLinePathsWhoseFoldersHoldABackslashAreTakenAsTheyAre)
{
    const std::filesystem::path folder = std::filesystem::path(m_Work.Path()) / "a\\b";
    const std::filesystem::path install = folder / "in\\stall";
    std::filesystem::create_directories(install);
    const std::filesystem::path game = TESSEL_GAME_DIR;
    for (const char* entry : {"data", "data_en", "level01_u.cfg", "level02_u.cfg", "level03_u.cfg", "level04_u.cfg"})
        std::filesystem::create_symlink(game / entry, install / entry);
    const std::string menu = (folder / "menu.bmp").string();
    m_Work.Write("a\\b/run.txt", "10 move 5 590\n30 save " + menu + "\n31 quit\n");
    Settings({{u"launchmode", 1}, {u"winx1", 0}, {u"winy1", 0}, {u"winx2", 800}, {u"winy2", 600}});
    const pid_t pid = Run({"--headless", "--install-dir", install.string(), "--script", (folder / "run.txt").string()},
                          Env());
    EXPECT_EQ(WaitProgramExit(pid, 2 * test::PROGRAM_WAIT_SECONDS), 0);
    std::vector<std::uint8_t> frame;
    ASSERT_TRUE(plat::ReadNativeFileBytes(menu, frame));
    // The main menu shows: its layout was read from the install.
    EXPECT_GT(LitShare(frame), 0.9);
}

// A font file that cannot be opened is named once, from the install folder, however many sizes and styles of its
// face the screens ask for; a face that can be read stands in for it.
TEST_F(TesselProgramTest, AFontFileThatCannotBeOpenedIsNamedOnce)
{
    const test::TempDir install;
    CopyInstall(install);
    install.Write("data/fonts/Broken.ttf", std::string("not a font\n"));
    install.Write("data/fonts/fonts.cfg", std::string("Arial = Broken.ttf\n"));
    const std::string errors = m_Work.File("errors.txt");
    const pid_t pid = RunKeepingErrors({"--headless", "--install-dir", install.Path(), "--frames", "60"}, Env(), errors);
    EXPECT_EQ(WaitProgramExit(pid, 2 * test::PROGRAM_WAIT_SECONDS), 0);
    std::vector<std::uint8_t> text;
    ASSERT_TRUE(plat::ReadFileBytes(plat::FromUtf8(errors), text));
    const std::string said(text.begin(), text.end());
    const std::string line = "Tessel: data\\fonts\\Broken.ttf: this font file cannot be opened";
    std::size_t lines = 0;
    for (std::size_t at = said.find(line); at != std::string::npos; at = said.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
}

// The SDL2 backend in this process for one test; the headless one is back after it, also when an assertion ends
// the test early.
class ScopedSdlBackend {
public:
    ScopedSdlBackend() : m_Started(plat::Init(plat::BackendKind::Sdl)) {}
    ~ScopedSdlBackend() { plat::Init(plat::BackendKind::Headless); }
    ScopedSdlBackend(const ScopedSdlBackend&) = delete;
    ScopedSdlBackend& operator=(const ScopedSdlBackend&) = delete;
    bool Started() const { return m_Started; }

private:
    bool m_Started;
};

// The program's window, in this process, under Xvfb: what xdotool does with the mouse arrives as the window
// procedure's events, in client coordinates, with the buttons and the wheel told apart and a captured drag
// reported beyond the window's edge.
TEST(SdlWindow, TheMouseArrivesInClientCoordinatesUnderXvfb)
{
    const test::ScopedXvfb display;
    if (!display.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    const test::TempDir work;
    ::setenv("DISPLAY", display.Display().c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const ScopedSdlBackend sdl;
    ASSERT_TRUE(sdl.Started());
    plat::WindowDesc desc;
    desc.title = u"Mouse test";
    desc.x = 50;
    desc.y = 40;
    desc.width = 640;
    desc.height = 480;
    ASSERT_TRUE(plat::CreateMainWindow(desc));

    std::vector<plat::Event> events;
    const auto pump = [&events](int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            plat::Event event;
            while (plat::PollEvent(event))
                events.push_back(event);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    const std::vector<std::string> xenv = {"DISPLAY=" + display.Display()};
    std::string window;
    test::WaitUntil([&] {
        pump(100);
        window = test::CaptureLine({"xdotool", "search", "--onlyvisible", "--name", "Mouse test"}, xenv, work);
        return !window.empty();
    });
    ASSERT_FALSE(window.empty()) << "no window appeared";
    // Each action is made, then the window's events pumped until the event it brings has arrived (None: a moment).
    const auto xdo = [&](const std::vector<std::string>& args, plat::EventType brings) {
        const std::size_t before = events.size();
        const pid_t tool = SpawnProgram("xdotool", args, xenv);
        EXPECT_EQ(WaitProgramExit(tool, test::PROGRAM_WAIT_SECONDS), 0) << args[0];
        if (brings == plat::EventType::None) {
            pump(300);
            return;
        }
        const bool arrived = test::WaitUntil(
            [&] {
                pump(10);
                return std::any_of(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                                   [brings](const plat::Event& e) { return e.type == brings; });
            },
            test::PROGRAM_WAIT_SECONDS, 0);
        EXPECT_TRUE(arrived) << args[0] << " " << args.back() << " brought no event";
    };
    const auto find = [&events](plat::EventType type, int button) {
        return std::find_if(events.begin(), events.end(), [type, button](const plat::Event& e) {
            return e.type == type && (type != plat::EventType::ButtonDown || e.button == button);
        });
    };

    events.clear();
    xdo({"mousemove", "--window", window, "200", "150"}, plat::EventType::MouseMove);
    const auto moved = std::find_if(events.rbegin(), events.rend(),
                                    [](const plat::Event& e) { return e.type == plat::EventType::MouseMove; });
    ASSERT_NE(moved, events.rend());
    EXPECT_EQ(moved->x, 200);
    EXPECT_EQ(moved->y, 150);
    for (const auto& [click, button] : std::vector<std::pair<std::string, int>>{
             {"1", plat::BUTTON_LEFT}, {"3", plat::BUTTON_RIGHT}, {"2", plat::BUTTON_MIDDLE}}) {
        events.clear();
        xdo({"click", click}, plat::EventType::ButtonUp);
        const auto down = find(plat::EventType::ButtonDown, button);
        ASSERT_NE(down, events.end()) << "button " << click;
        EXPECT_EQ(down->x, 200) << "button " << click;
        EXPECT_EQ(down->y, 150) << "button " << click;
        EXPECT_NE(find(plat::EventType::ButtonUp, 0), events.end()) << "button " << click;
    }
    events.clear();
    xdo({"click", "4"}, plat::EventType::Wheel);
    xdo({"click", "5"}, plat::EventType::Wheel);
    std::vector<int> notches;
    for (const plat::Event& e : events) {
        if (e.type == plat::EventType::Wheel)
            notches.push_back(e.wheel);
    }
    EXPECT_EQ(notches, (std::vector<int>{1, -1}));

    // The frame reads the pointer once a frame: during a drag it is where the mouse went, not where it pressed.
    xdo({"mousemove", "--window", window, "100", "100"}, plat::EventType::MouseMove);
    xdo({"mousedown", "1"}, plat::EventType::ButtonDown);
    plat::SetMouseCapture(true);
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{140, 120}, {260, 200}, {400, 330}}) {
        xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y)}, plat::EventType::MouseMove);
        int cursorX = -1;
        int cursorY = -1;
        plat::GetCursorPos(cursorX, cursorY);
        EXPECT_EQ(cursorX, x);
        EXPECT_EQ(cursorY, y);
    }
    plat::SetMouseCapture(false);
    xdo({"mouseup", "1"}, plat::EventType::ButtonUp);

    // A drag that leaves the window while the window holds the mouse, as the window procedure asks on a press.
    events.clear();
    xdo({"mousedown", "1"}, plat::EventType::ButtonDown);
    plat::SetMouseCapture(true);
    xdo({"mousemove", "5", "5"}, plat::EventType::MouseMove);
    plat::SetMouseCapture(false);
    xdo({"mouseup", "1"}, plat::EventType::None);
    const bool outside = std::any_of(events.begin(), events.end(), [](const plat::Event& e) {
        return e.type == plat::EventType::MouseMove && e.x < 0 && e.y < 0;
    });
    EXPECT_TRUE(outside);
    int cursorX = 0;
    int cursorY = 0;
    plat::GetCursorPos(cursorX, cursorY);
    EXPECT_LT(cursorX, 0);
    EXPECT_LT(cursorY, 0);
}

// Under a window manager another program's window takes the keyboard and gives it back at will: the game's window
// stays active while it can be seen, and only a minimised window stops the game until it is brought back.
TEST(SdlWindow, OnlyAWindowOutOfSightCountsInactiveUnderAWindowManager)
{
    const char* const windowManager = "/usr/bin/openbox";
    const char* const otherProgram = "/usr/bin/xmessage";
    if (::access(windowManager, X_OK) != 0 || ::access(otherProgram, X_OK) != 0)
        GTEST_SKIP() << "no window manager (openbox) or xmessage is installed";
    const test::ScopedXvfb display;
    if (!display.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    const test::TempDir work;
    const std::vector<std::string> xenv = {"DISPLAY=" + display.Display()};
    const test::ScopedWindowManager manager(display.Display());
    ASSERT_TRUE(manager.Available()) << "the window manager did not start";
    ::setenv("DISPLAY", display.Display().c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<int> activity;
    {
        const ScopedSdlBackend sdl;
        ASSERT_TRUE(sdl.Started());
        plat::WindowDesc desc;
        desc.title = u"Activity test";
        desc.width = 640;
        desc.height = 480;
        ASSERT_TRUE(plat::CreateMainWindow(desc));
        const auto pump = [&activity](int ms) {
            for (int i = 0; i < ms / 10; ++i) {
                plat::Event event;
                while (plat::PollEvent(event)) {
                    if (event.type == plat::EventType::Activate)
                        activity.push_back(event.active);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        };
        const bool shown = test::WaitUntil([&] {
            pump(100);
            return !test::CaptureLine({"xdotool", "search", "--onlyvisible", "--name", "Activity test"}, xenv, work)
                        .empty();
        });
        ASSERT_TRUE(shown) << "no window appeared";
        pump(500);
        activity.clear();

        // Another program's window comes up over it, takes the keyboard, and goes.
        const pid_t other = SpawnProgram(otherProgram, {"-timeout", "2", "Another program"}, xenv);
        ASSERT_GT(other, 0);
        EXPECT_EQ(WaitProgramExit(other, test::PROGRAM_WAIT_SECONDS), 0);
        pump(1000);
        EXPECT_EQ(activity, std::vector<int>{}) << "a window behind another counted inactive";

        activity.clear();
        plat::MinimizeMainWindow();
        test::WaitUntil([&] {
            pump(10);
            return !activity.empty();
        }, test::PROGRAM_WAIT_SECONDS, 0);
        plat::RestoreMainWindow();
        test::WaitUntil([&] {
            pump(10);
            return activity.size() >= 2;
        }, test::PROGRAM_WAIT_SECONDS, 0);
        pump(500);
        EXPECT_EQ(activity, (std::vector<int>{0, 1}));
        plat::DestroyMainWindow();
    }
}

// Under a window manager, while another program's window has the focus, the first click into the window both brings
// it to the front and reaches it as a click: a learner's first click is not lost.
TEST(SdlWindow, TheClickThatBringsTheWindowToTheFrontCountsUnderAWindowManager)
{
    const char* const otherProgram = "/usr/bin/xmessage";
    if (!test::ScopedWindowManager::Installed() || ::access(otherProgram, X_OK) != 0)
        GTEST_SKIP() << "no window manager (openbox) or xmessage is installed";
    const test::ScopedXvfb display;
    if (!display.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    const test::TempDir work;
    const std::vector<std::string> xenv = {"DISPLAY=" + display.Display()};
    const test::ScopedWindowManager manager(display.Display());
    ASSERT_TRUE(manager.Available()) << "the window manager did not start";
    ::setenv("DISPLAY", display.Display().c_str(), 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    const ScopedSdlBackend sdl;
    ASSERT_TRUE(sdl.Started());
    plat::WindowDesc desc;
    desc.title = u"Focus click test";
    desc.x = 20;
    desc.y = 20;
    desc.width = 480;
    desc.height = 360;
    ASSERT_TRUE(plat::CreateMainWindow(desc));
    bool clicked = false;
    const auto pump = [&clicked] {
        for (int i = 0; i < 10; ++i) {
            plat::Event event;
            while (plat::PollEvent(event))
                clicked = clicked || event.type == plat::EventType::ButtonDown;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    std::string window;
    ASSERT_TRUE(test::WaitUntil([&] {
        pump();
        window = test::CaptureLine({"xdotool", "search", "--onlyvisible", "--name", "Focus click test"}, xenv, work);
        return !window.empty();
    })) << "no window appeared";
    // Another program's window, clear of ours, takes the focus.
    const pid_t other = SpawnProgram(otherProgram, {"-geometry", "+600+500", "Another program"}, xenv);
    ASSERT_GT(other, 0);
    std::string otherWindow;
    ASSERT_TRUE(test::WaitUntil([&] {
        pump();
        otherWindow = test::CaptureLine({"xdotool", "search", "--onlyvisible", "--class", "Xmessage"}, xenv, work);
        return !otherWindow.empty();
    })) << "the other program's window did not appear";
    EXPECT_TRUE(test::RetryUntil(
        [&] { WaitProgramExit(SpawnProgram("xdotool", {"windowactivate", otherWindow}, xenv), test::PROGRAM_WAIT_SECONDS); },
        [&] {
            pump();
            return test::ActiveWindow(display.Display(), work) == otherWindow;
        }))
        << "the other program's window never took the focus";
    clicked = false;
    const pid_t click = SpawnProgram("xdotool", {"mousemove", "--window", window, "200", "150", "click", "1"}, xenv);
    EXPECT_EQ(WaitProgramExit(click, test::PROGRAM_WAIT_SECONDS), 0);
    EXPECT_TRUE(test::WaitUntil(
        [&] {
            pump();
            return clicked;
        }))
        << "the click that brought the window to the front was lost";
    kill(other, SIGTERM);
    WaitProgramExit(other, test::PROGRAM_WAIT_SECONDS);
    plat::DestroyMainWindow();
}

TEST_F(TesselProgramTest, TheWindowTakesClicksAndKeysUnderXvfbAndClosesCleanly)
{
    const test::ScopedXvfb display;
    if (!display.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    Settings({{u"consoleenabled", 1}});
    std::vector<std::string> env = Env();
    env.push_back("DISPLAY=" + display.Display());
    env.push_back("SDL_AUDIODRIVER=dummy");
    // X's extension libraries keep allocations LeakSanitizer cannot name; the headless runs check for leaks.
    env.push_back("ASAN_OPTIONS=detect_leaks=0");
    const pid_t pid = Run({}, env);
    ASSERT_GT(pid, 0);

    const std::vector<std::string> xenv = {"DISPLAY=" + display.Display()};
    const std::string window = test::WaitForWindow(display.Display(), "Varrow", m_Work);
    ASSERT_FALSE(window.empty()) << "no window appeared";
    const auto run = [&](const std::vector<std::string>& args) {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), args.begin(), args.end());
        const pid_t tool = SpawnProgram(command[0], {command.begin() + 1, command.end()}, xenv);
        return WaitProgramExit(tool, test::PROGRAM_WAIT_SECONDS);
    };
    const auto xdo = [&](const std::vector<std::string>& args) { EXPECT_EQ(run(args), 0) << args[0]; };
    // A click, a drag that leaves the window while captured, the other buttons and the wheel.
    xdo({"mousemove", "--window", window, "200", "150"});
    xdo({"click", "1"});
    xdo({"mousedown", "1"});
    xdo({"mousemove", "5", "5"});
    xdo({"mouseup", "1"});
    xdo({"mousemove", "--window", window, "300", "300"});
    xdo({"click", "3"});
    xdo({"click", "2"});
    xdo({"click", "4"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "Tessel ended early";

    // The console opens with '`' and its quit command ends the program. Without a window manager a loaded
    // machine can drop a typed key; the line is typed again then (a lost '`' leaves the console shut).
    int exitCode = -1;
    test::RetryUntil(
        [&] {
            // Without a window manager focusing can fail while the server is busy; the retry covers it.
            run({"windowfocus", "--sync", window});
            xdo({"type", "--delay", "50", "`quit"});
            xdo({"key", "Return"});
        },
        [&] {
            if (waitpid(pid, &status, WNOHANG) == pid)
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode != -1;
        },
        20);
    if (exitCode == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_GT(Setting(u"winx2"), 0);
    EXPECT_EQ(Setting(u"playmovies"), 0);
}

// Under a window manager, which frames the window and places the frame where the program asks, a window left
// alone comes back at the same place on every start: the stored rectangle is the place asked for.
TEST_F(TesselProgramTest, TheWindowStaysWhereItWasAcrossStartsUnderAWindowManager)
{
    const char* const windowManager = "/usr/bin/openbox";
    if (::access(windowManager, X_OK) != 0)
        GTEST_SKIP() << "no window manager (openbox) is installed";
    const test::ScopedXvfb display;
    if (!display.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    const test::ScopedWindowManager manager(display.Display());
    ASSERT_TRUE(manager.Available()) << "the window manager did not start";

    Settings({{u"winx1", 100}, {u"winy1", 80}, {u"winx2", 900}, {u"winy2", 680}});
    std::vector<std::string> env = Env();
    env.insert(env.end(), {"DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
    for (int start = 1; start <= 2; ++start) {
        const pid_t pid = Run({}, env);
        ASSERT_GT(pid, 0);
        const std::string window = test::WaitForWindow(display.Display(), "Varrow", m_Work);
        ASSERT_FALSE(window.empty()) << "no window appeared at start " << start;
        // The manager frames the window a moment after it appears.
        EXPECT_TRUE(test::WaitUntil([&] { return test::ReadXWindow(display.Display(), window, m_Work).frameTop > 0; }))
            << "the manager announced no frame at start " << start;
        kill(pid, SIGTERM);
        ASSERT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
        EXPECT_EQ(Setting(u"winx1"), 100) << "start " << start;
        EXPECT_EQ(Setting(u"winy1"), 80) << "start " << start;
        EXPECT_EQ(Setting(u"winx2"), 900) << "start " << start;
        EXPECT_EQ(Setting(u"winy2"), 680) << "start " << start;
    }
}

// Under a window manager the whole window, its frame included, lies on the screen it starts on, on the smallest
// desktop too; and the manager lets nobody make it smaller than 800 by 600, frame included.
TEST_F(TesselProgramTest, TheFramedWindowFitsTheScreenAndKeepsItsSmallestSizeUnderAWindowManager)
{
    if (!test::ScopedWindowManager::Installed())
        GTEST_SKIP() << "no window manager (openbox) is installed";
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    struct Case {
        const char* name;
        int screenWidth;
        int screenHeight;
        // Settings changed from those of a first run; none is a first run.
        std::vector<std::pair<std::u16string, int>> settings;
    };
    const std::vector<Case> cases = {
        {"first-run-800x600", 800, 600, {}},
        {"first-run-1024x768", 1024, 768, {}},
        // Left maximised: the next start takes the whole screen's rectangle, not maximised.
        {"was-maximised-800x600", 800, 600, {{u"winmax", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir config;
        if (!c.settings.empty())
            SettingsIn(config.Path(), c.settings);
        const test::TempDir screens;
        const test::ScopedXvfb display(c.screenWidth, c.screenHeight, 24, screens.Path());
        ASSERT_TRUE(display.Available()) << "Xvfb did not start";
        const test::ScopedWindowManager manager(display.Display());
        ASSERT_TRUE(manager.Available()) << "the window manager did not start";
        const std::vector<std::string> xenv = {"DISPLAY=" + display.Display()};
        const pid_t pid = Run({}, {"TESSEL_CONFIG_HOME=" + config.Path(), "XDG_RUNTIME_DIR=" + m_Runtime.Path(),
                                   "DISPLAY=" + display.Display(), "SDL_AUDIODRIVER=dummy",
                                   "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_GT(pid, 0);
        const std::string window = test::WaitForWindow(display.Display(), "Varrow", m_Work);
        ASSERT_FALSE(window.empty()) << "no window appeared";
        // The manager frames the window a moment after it appears: wait until the frame is known and still.
        const auto settled = [&] {
            test::XWindowState last = test::ReadXWindow(display.Display(), window, m_Work);
            test::WaitUntil(
                [&] {
                    const test::XWindowState now = test::ReadXWindow(display.Display(), window, m_Work);
                    const bool still = now.x == last.x && now.y == last.y && now.width == last.width &&
                                       now.height == last.height && now.frameTop == last.frameTop;
                    last = now;
                    return still && now.frameTop > 0;
                },
                test::PROGRAM_WAIT_SECONDS, 200);
            return last;
        };
        const auto frameOf = [](const test::XWindowState& w) {
            return std::array<int, 4>{w.x - w.frameLeft, w.y - w.frameTop, w.x + w.width + w.frameRight,
                                      w.y + w.height + w.frameBottom};
        };
        const test::XWindowState shown = settled();
        ASSERT_TRUE(shown.viewable);
        ASSERT_GT(shown.frameTop, 0) << "the manager announced no frame";
        const auto [left, top, right, bottom] = frameOf(shown);
        EXPECT_GE(left, 0);
        EXPECT_GE(top, 0);
        EXPECT_LE(right, c.screenWidth);
        EXPECT_LE(bottom, c.screenHeight);

        // Made smaller by hand, the manager holds it at the smallest size.
        const pid_t resize = SpawnProgram("xdotool", {"windowsize", window, "400", "300"}, xenv);
        EXPECT_EQ(WaitProgramExit(resize, test::PROGRAM_WAIT_SECONDS), 0);
        const auto [smallLeft, smallTop, smallRight, smallBottom] = frameOf(settled());
        EXPECT_GE(smallRight - smallLeft, 800);
        EXPECT_GE(smallBottom - smallTop, 600);
        if (const char* keep = std::getenv("TESSEL_SAVE_FRAMES")) {
            test::XScreen screen;
            if (test::ReadXScreen(screens.File("Xvfb_screen0"), c.screenWidth, c.screenHeight, screen))
                test::SaveXScreenBmp(screen, std::string(keep) + "/framed-window-" + c.name + ".bmp");
        }

        kill(pid, SIGTERM);
        EXPECT_EQ(WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS), 0);
    }
}

} // namespace
