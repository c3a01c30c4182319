// The whole program in a real window under an Xvfb server of the test's own, driven with xdotool as a person
// would: Dorvane from the disc folder installs and starts Tessel, which is taken through the language choice, the
// basic lesson's pages and colours into a game, the CPU's first turn, the quit warning and back to the menu. Every
// wait is on what the server's screen shows (its frame-buffer file), bounded in seconds.
#include "engine/core/RegistrySettings.h"
#include "platform/Platform.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
// How long a send may go without effect before it is sent again: a frame on a machine busy on every core comes
// well within it.
constexpr int RETRY_SECONDS = 10;
// More than the window's double-click time (half a second): two presses on one button closer than that, as the
// program took them in, make a double click, which it counts as one click. The machine's load can bunch presses
// sent far apart, so the time runs from the moment the screen showed the first one taken.
constexpr int DOUBLE_CLICK_GAP_MS = 1000;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// The server's screen, read from its frame-buffer file (xwd format, 32 bits a pixel).
struct Screen : test::XScreen {

    Rgb At(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return {};
        const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)];
        return {static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
    }

    // Pixels of the rectangle brighter than 200 in every channel: text drawn in white on the dark pages.
    int WhiteCount(int left, int top, int right, int bottom) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const Rgb c = At(x, y);
                count += c.r > 200 && c.g > 200 && c.b > 200 ? 1 : 0;
            }
        }
        return count;
    }
};

std::optional<Screen> ReadScreen(const std::string& path)
{
    Screen screen;
    if (!test::ReadXScreen(path, SCREEN_W, SCREEN_H, screen))
        return std::nullopt;
    return screen;
}

// A 24-bit .bmp of the screen, to be looked at.
void SaveBmp(const Screen& screen, const std::string& path)
{
    const int stride = (screen.width * 3 + 3) & ~3;
    const int size = 54 + stride * screen.height;
    std::vector<std::uint8_t> file(static_cast<std::size_t>(size), 0);
    const auto put32 = [&file](std::size_t at, int value) {
        for (int i = 0; i < 4; ++i)
            file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, screen.width);
    put32(22, screen.height);
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const Rgb c = screen.At(x, y);
            const std::size_t at = 54 + static_cast<std::size_t>(screen.height - 1 - y) * static_cast<std::size_t>(stride) +
                                   static_cast<std::size_t>(x) * 3;
            file[at] = static_cast<std::uint8_t>(c.b);
            file[at + 1] = static_cast<std::uint8_t>(c.g);
            file[at + 2] = static_cast<std::uint8_t>(c.r);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), size);
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class WholeProgramWindowTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const int pid : m_Others) {
            if (test::ProcessAlive(pid))
                ::kill(pid, SIGKILL);
        }
        if (m_Dorvane > 0 && ::waitpid(m_Dorvane, nullptr, WNOHANG) == 0) {
            ::kill(m_Dorvane, SIGKILL);
            ::waitpid(m_Dorvane, nullptr, 0);
        }
        m_Xvfb.reset();
    }

    std::vector<std::string> XEnv() const { return {"DISPLAY=" + m_Display}; }

    int Xdo(const std::vector<std::string>& args) const
    {
        const int pid = test::SpawnProgram("xdotool", args, XEnv());
        return pid > 0 ? test::WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS) : -1;
    }

    std::string XdoLine(const std::vector<std::string>& args) const
    {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), args.begin(), args.end());
        return test::CaptureLine(command, XEnv(), m_Work);
    }


    std::optional<Screen> Shot() const { return ReadScreen(m_Screens.File("Xvfb_screen0")); }

    // Waits until the screen shows what done() looks for; the last screen is kept under the name for a person to
    // look at (TESSEL_SAVE_FRAMES). False after the bound.
    bool WaitForScreen(const std::string& name, const std::function<bool(const Screen&)>& done,
                       int seconds = test::PROGRAM_WAIT_SECONDS)
    {
        std::optional<Screen> screen;
        const bool seen = test::WaitUntil(
            [&] {
                screen = Shot();
                return screen.has_value() && done(*screen);
            },
            seconds, 200);
        if (screen.has_value()) {
            if (const char* keep = std::getenv("TESSEL_SAVE_FRAMES"))
                SaveBmp(*screen, std::string(keep) + "/window-" + name + ".bmp");
        }
        return seen;
    }

    // A click at client coordinates of Tessel's window, the pointer moved there a moment before the press.
    void Click(int x, int y)
    {
        Xdo({"mousemove", "--window", m_Window, std::to_string(x), std::to_string(y)});
        Pause(150);
        Xdo({"click", "1"});
    }

    // Sends a click or key and waits until the screen shows the program took it. A send can come to nothing (a
    // press the window took for the second of a double click), but sent twice it may count twice: it is sent
    // again, each RETRY_SECONDS without effect, only when `before` is given and the screen still shows the page
    // it was meant for, and only for sends whose second copy, arriving on the next page, meets nothing there. A
    // click on a button that stays where it was is never repeated.
    bool SendUntil(const std::string& name, const std::function<void()>& send,
                   const std::function<bool(const Screen&)>& done,
                   const std::function<bool(const Screen&)>& before = nullptr)
    {
        send();
        if (!before)
            return WaitForScreen(name, done);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(test::PROGRAM_WAIT_SECONDS);
        while (!WaitForScreen(name, done, RETRY_SECONDS)) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            const std::optional<Screen> now = Shot();
            if (now.has_value() && before(*now) && !done(*now))
                send();
        }
        return true;
    }
    bool ClickUntil(const std::string& name, int x, int y, const std::function<bool(const Screen&)>& done,
                    const std::function<bool(const Screen&)>& before = nullptr)
    {
        return SendUntil(name, [this, x, y] { Click(x, y); }, done, before);
    }

    // A drag as a hand makes it: press, a few steps on the way with the button held, release.
    void Drag(int fromX, int fromY, int toX, int toY)
    {
        Xdo({"mousemove", "--window", m_Window, std::to_string(fromX), std::to_string(fromY)});
        Pause(200);
        Xdo({"mousedown", "1"});
        Pause(200);
        for (int step = 1; step <= 10; ++step) {
            const int x = fromX + (toX - fromX) * step / 10;
            const int y = fromY + (toY - fromY) * step / 10;
            Xdo({"mousemove", "--window", m_Window, std::to_string(x), std::to_string(y)});
            Pause(40);
        }
        Pause(200);
        Xdo({"mouseup", "1"});
    }

    // The screen pixel of a client point of Tessel's window.
    Rgb At(const Screen& screen, int x, int y) const { return screen.At(m_OriginX + x, m_OriginY + y); }
    int WhiteCount(const Screen& screen, int left, int top, int right, int bottom) const
    {
        return screen.WhiteCount(m_OriginX + left, m_OriginY + top, m_OriginX + right, m_OriginY + bottom);
    }

    // Pixels of the rectangle of the colour is() tells.
    int CountOf(const Screen& screen, int left, int top, int right, int bottom,
                const std::function<bool(const Rgb&)>& is) const
    {
        int count = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x)
                count += is(At(screen, x, y)) ? 1 : 0;
        }
        return count;
    }
    // Pixels of the rectangle in the phase list's colour for the step under way.
    int CyanCount(const Screen& screen, int left, int top, int right, int bottom) const
    {
        return CountOf(screen, left, top, right, bottom,
                       [](const Rgb& c) { return c.g > 180 && c.b > 180 && c.r < 120; });
    }

    // The CPU's end-of-turn balloon as a whole, where it stands over the CPU's hand: its violet frame above and
    // below a line of white words, its red OK button, and the phase list at the end of the turn. The CPU's hand of
    // card backs, which moves there through its turn, shows none of these whole.
    bool BalloonShows(const Screen& screen) const
    {
        const auto violet = [](const Rgb& c) { return c.b > 80 && c.b > c.r + 20; };
        const auto red = [](const Rgb& c) { return c.r > 100 && c.r > c.g + 50 && c.r > c.b + 50; };
        const int words = WhiteCount(screen, 15, 28, 190, 48);
        return CountOf(screen, 30, 16, 190, 22, violet) > 400 && CountOf(screen, 30, 85, 190, 91, violet) > 400 &&
               words > 150 && words < 600 && CountOf(screen, 135, 60, 195, 76, red) > 600 &&
               CyanCount(screen, 10, 631, 100, 647) > 60;
    }

    // The main menu, without the language choice over it: its second button is blue.
    bool MenuShows(const Screen& screen) const
    {
        const Rgb c = At(screen, 501, 293);
        return c.b > 110 && c.b > c.r + 40;
    }
    // The language choice: the disabled language buttons are grey where the menu's buttons are blue.
    bool LanguageChoiceShows(const Screen& screen) const
    {
        const Rgb c = At(screen, 501, 293);
        return c.r > 40 && std::abs(c.r - c.b) < 20 && std::abs(c.g - c.b) < 20;
    }

    // The colour page, on its light backdrop.
    bool ColourPageShows(const Screen& screen) const
    {
        const Rgb c = At(screen, 690, 390);
        return c.r > 180 && c.g > 180 && c.b > 180;
    }
    // A colour of the colour page is chosen: a golden ring stands around its button.
    bool ColourChosen(const Screen& screen, int x, int y) const
    {
        int gold = 0;
        for (int v = y - 70; v < y + 70; ++v) {
            for (int u = x - 70; u < x + 70; ++u) {
                const Rgb c = At(screen, u, v);
                gold += c.r > 230 && c.g > 180 && c.b < 110 ? 1 : 0;
            }
        }
        return gold > 300;
    }

    // The screen pixel of a point of the program's 1024 by 768 picture, which the window's client, a little
    // smaller on this screen, shows scaled. The console's lines lie a few pixels apart: the scale matters there.
    Rgb PictureAt(const Screen& screen, int x, int y) const
    {
        return At(screen, x * m_ClientW / SCREEN_W, y * m_ClientH / SCREEN_H);
    }
    // The console's strip along the bottom of the right half, on its dark grey fill.
    bool ConsoleShows(const Screen& screen) const
    {
        const Rgb c = PictureAt(screen, 1000, 720);
        return c.r > 16 && c.r < 48 && std::abs(c.g - c.r) < 10 && std::abs(c.b - c.r) < 10;
    }
    // The console's first output line, just above its input line: the echo of a command it has run.
    bool ConsoleEchoShows(const Screen& screen) const
    {
        int lit = 0;
        for (int y = 752; y < 758; ++y) {
            for (int x = 520; x < 600; ++x) {
                const Rgb c = PictureAt(screen, x, y);
                lit += std::max({c.r, c.g, c.b}) > 100 ? 1 : 0;
            }
        }
        return ConsoleShows(screen) && lit > 40;
    }

    std::string RegistryText() const
    {
        std::ifstream in(m_Config.File("local-machine.reg"));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Settings a person sets before starting the tutorial: the debug console, whose "skipintro" skips the intro.
    void EnableConsole() const
    {
        const std::string previous = plat::ConfigFolder();
        plat::SetConfigFolder(m_Config.Path());
        GetRegistrySettings()->SetInt(u"consoleenabled", 1);
        DeleteRegistrySettings();
        plat::SetConfigFolder(previous);
    }

    // The launcher's question box (named "Dorvane" like its main window), as a decimal id.
    std::string LauncherBox(const std::string& main) const
    {
        const std::string out = m_Work.File("tree.txt");
        const int pid = test::SpawnProgram("xwininfo", {"-root", "-children"}, XEnv(), {}, out);
        if (pid <= 0 || test::WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS) != 0)
            return {};
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) {
            const std::size_t at = line.find("0x");
            if (at == std::string::npos || line.find("\"Dorvane\"") == std::string::npos)
                continue;
            const std::string id = std::to_string(std::stoul(line.substr(at), nullptr, 16));
            if (id != main)
                return id;
        }
        return {};
    }

    std::unique_ptr<test::ScopedXvfb> m_Xvfb;
    std::string m_Display;
    std::string m_Window;
    int m_OriginX = 0;
    int m_OriginY = 0;
    int m_ClientW = SCREEN_W;
    int m_ClientH = SCREEN_H;
    int m_Dorvane = -1;
    std::vector<int> m_Others;
    test::TempDir m_Screens;
    test::TempDir m_Config;
    test::TempDir m_Runtime;
    test::TempDir m_Work;
};

TEST_F(WholeProgramWindowTest, ALearnerInstallsPlaysTheBasicLessonAndQuitsThroughTheMenus)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (::access("/usr/bin/xdotool", X_OK) != 0 || ::access("/usr/bin/xwininfo", X_OK) != 0)
        GTEST_SKIP() << "xdotool or xwininfo is not installed";
    m_Xvfb = std::make_unique<test::ScopedXvfb>(SCREEN_W, SCREEN_H, 24, m_Screens.Path());
    ASSERT_TRUE(m_Xvfb->Available()) << "Xvfb did not start";
    m_Display = m_Xvfb->Display();

    // The launcher, from the disc folder, with a fresh configuration.
    m_Dorvane = test::SpawnProgram(std::string(TESSEL_DISC_DIR) + "/Dorvane", {},
                                   {"TESSEL_CONFIG_HOME=" + m_Config.Path(), "XDG_RUNTIME_DIR=" + m_Runtime.Path(),
                                    "DISPLAY=" + m_Display, "SDL_AUDIODRIVER=dummy",
                                    // X's libraries keep allocations to the end; the headless tests check leaks.
                                    "ASAN_OPTIONS=detect_leaks=0"},
                                   TESSEL_DISC_DIR);
    ASSERT_GT(m_Dorvane, 0);
    const std::string launcher = test::WaitForWindow(m_Display, "^Dorvane$", m_Work);
    ASSERT_FALSE(launcher.empty()) << "the launcher's window did not appear";
    ASSERT_TRUE(WaitForScreen("01-launcher", [](const Screen& s) { return s.At(600, 300).b > 50; }));

    // Install, answered OK; the installer records the installation.
    std::string box;
    test::RetryUntil(
        [&] {
            Xdo({"mousemove", "--window", launcher, "601", "206"});
            Pause(200);
            Xdo({"click", "1"});
        },
        [&] {
            box = LauncherBox(launcher);
            return !box.empty();
        });
    ASSERT_FALSE(box.empty()) << "the install question did not appear";
    WaitForScreen("02-install-question", [](const Screen&) { return true; }, 1);
    // The installer writes its values one by one, the install type last: the console setting is added after it.
    const auto installed = [this] {
        const std::string text = RegistryText();
        return text.find("InstallLang") != std::string::npos && text.find("InstallType") != std::string::npos;
    };
    test::RetryUntil(
        [&] {
            // Once the box is gone, a key would go to the launcher itself.
            if (LauncherBox(launcher) != box)
                return;
            Xdo({"windowfocus", "--sync", box});
            Xdo({"key", "Return"});
        },
        installed);
    ASSERT_TRUE(installed()) << "the installer did not record the installation";
    EnableConsole();

    // Play stands where Install stood: Tessel starts and the launcher ends.
    int launcherExit = -1;
    test::RetryUntil(
        [&] {
            Pause(300);
            Xdo({"mousemove", "--window", launcher, "600", "200"});
            Xdo({"mousemove", "--window", launcher, "601", "206"});
            Pause(200);
            Xdo({"click", "1"});
        },
        [&] {
            int status = 0;
            if (::waitpid(m_Dorvane, &status, WNOHANG) == m_Dorvane)
                launcherExit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return launcherExit != -1;
        });
    EXPECT_EQ(launcherExit, 0);
    m_Dorvane = -1;
    m_Window = test::WaitForWindow(m_Display, "Varrow", m_Work);
    ASSERT_FALSE(m_Window.empty()) << "Tessel's window did not appear";
    const std::string pidText = XdoLine({"getwindowpid", m_Window});
    const int tessel = pidText.empty() ? -1 : std::stoi(pidText);
    ASSERT_GT(tessel, 0);
    m_Others.push_back(tessel);
    // Without a window manager the window stands where the program put it; its client origin and size are read
    // once.
    const std::string shell = m_Work.File("geometry.txt");
    const int geometry = test::SpawnProgram("xdotool", {"getwindowgeometry", "--shell", m_Window}, XEnv(), {}, shell);
    ASSERT_EQ(test::WaitProgramExit(geometry, test::PROGRAM_WAIT_SECONDS), 0);
    std::ifstream values(shell);
    for (std::string line; std::getline(values, line);) {
        if (line.rfind("X=", 0) == 0)
            m_OriginX = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0)
            m_OriginY = std::stoi(line.substr(2));
        if (line.rfind("WIDTH=", 0) == 0)
            m_ClientW = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0)
            m_ClientH = std::stoi(line.substr(7));
    }

    // The first start offers the language choice over the menu; English reloads the scene without it. Where a
    // click is sent again (see SendUntil), its second copy lands on the next page where nothing stands: below the
    // menu's first button, on the first splash page's heading, below the colour page's buttons.
    ASSERT_TRUE(WaitForScreen("03-language-choice", [this](const Screen& s) { return LanguageChoiceShows(s); }));
    ASSERT_TRUE(ClickUntil(
        "04-menu", 501, 253, [this](const Screen& s) { return MenuShows(s); },
        [this](const Screen& s) { return LanguageChoiceShows(s); }));

    // The basic lesson: two splash pages with their text, the colour page on its light backdrop. The second page's
    // Next stands where the first page's did: a repeated click on the first could skip the second. Each page is
    // told from the one before it, which also bears some white where its text stands: a wait that the page before
    // passed would send the next click to it.
    const auto welcome = [this](const Screen& s) {
        return !MenuShows(s) && !ColourPageShows(s) && WhiteCount(s, 250, 370, 770, 440) > 2000;
    };
    const auto colours = [this](const Screen& s) {
        return !ColourPageShows(s) && WhiteCount(s, 250, 370, 770, 440) < 100 &&
               WhiteCount(s, 250, 220, 770, 340) > 2000;
    };
    ASSERT_TRUE(ClickUntil("05-splash-welcome", 500, 228, welcome, [this](const Screen& s) { return MenuShows(s); }))
        << "the first splash page shows no text under the logo";
    ASSERT_TRUE(ClickUntil("06-splash-colours", 501, 564, colours)) << "the second splash page shows no text";
    ASSERT_TRUE(ClickUntil("07-colour-page", 501, 564, [this](const Screen& s) { return ColourPageShows(s); }, colours))
        << "the colour page is not on its light backdrop";
    // Green, un-chosen by a second click, then green and red. Each click on a colour is seen taken before the
    // next, and the clicks on green lie further apart than a double click: a double click counts once.
    const auto choose = [&](const std::string& name, int x, int y, bool chosen) {
        const bool seen = ClickUntil(name, x, y, [&](const Screen& s) { return ColourChosen(s, x, y) == chosen; });
        Pause(DOUBLE_CLICK_GAP_MS);
        return seen;
    };
    ASSERT_TRUE(choose("07-green", 351, 275, true)) << "green was not chosen";
    ASSERT_TRUE(choose("07-green-again", 351, 275, false)) << "green was not un-chosen";
    ASSERT_TRUE(choose("07-green-chosen", 351, 275, true)) << "green was not chosen again";
    Click(383, 475);

    // The intro's first box over the dealt deck: green and red cards. The colour page's white buttons stand where
    // the box will: the page must be gone.
    ASSERT_TRUE(WaitForScreen("08-intro-deck", [this](const Screen& s) {
        return !ColourPageShows(s) && WhiteCount(s, 400, 290, 610, 430) > 400;
    })) << "the intro's first box did not appear";
    // Skipped through the console, as the program offers. The console takes what was typed in its own frame, and
    // a frame on a busy machine can come after all the keys: closing it before its frame had echoed the command
    // would leave the command unrun. The toggle and the command both undo themselves when repeated, so each is
    // typed again only while the screen shows it has not taken effect: the toggle after RETRY_SECONDS, the command
    // (the line emptied first of what may have reached it) after twice that, as the intro's frames keep coming.
    Xdo({"windowfocus", "--sync", m_Window});
    const auto toggleConsoleUntil = [&](bool open) {
        return test::RetryUntil(
            [&] {
                const std::optional<Screen> now = Shot();
                if (now.has_value() && ConsoleShows(*now) != open)
                    Xdo({"type", "`"});
            },
            [&] {
                const std::optional<Screen> now = Shot();
                return now.has_value() && ConsoleShows(*now) == open;
            },
            RETRY_SECONDS);
    };
    bool typed = false;
    const bool echoed = test::RetryUntil(
        [&] {
            const std::optional<Screen> now = Shot();
            if (now.has_value() && ConsoleEchoShows(*now))
                return;
            if (!toggleConsoleUntil(true))
                return;
            if (typed) {
                std::vector<std::string> erase = {"key", "--delay", "60"};
                erase.insert(erase.end(), 12, "BackSpace");
                Xdo(erase);
            }
            Xdo({"type", "--delay", "60", "skipintro"});
            Xdo({"key", "Return"});
            typed = true;
        },
        [&] {
            const std::optional<Screen> now = Shot();
            return now.has_value() && ConsoleEchoShows(*now);
        },
        2 * RETRY_SECONDS);
    WaitForScreen("08-console-echo", [this](const Screen& s) { return ConsoleEchoShows(s); }, 1);
    ASSERT_TRUE(echoed) << "the console did not take the command";
    ASSERT_TRUE(toggleConsoleUntil(false)) << "the console did not close";
    // The table: the learner's life track stands at the bottom right, golden.
    ASSERT_TRUE(WaitForScreen("09-table", [this](const Screen& s) {
        return CountOf(s, 718, 575, 850, 680, [](const Rgb& c) {
                   return c.r > 150 && c.g > 110 && c.b < 120 && c.r > c.b + 60;
               }) > 6000;
    })) << "the table did not come after the intro";

    // The CPU begins; its turn ends with its balloon, answered by its OK (sent again while the balloon stays).
    const auto balloon = [this](const Screen& s) { return BalloonShows(s); };
    constexpr int BALLOON_OK_X = 165;
    constexpr int BALLOON_OK_Y = 67;
    ASSERT_TRUE(WaitForScreen("10-cpu-done", balloon)) << "the CPU's turn did not end with its balloon";
    // The learner's draw step: the phase list lights the draw, and the box asking for it stands right of the
    // table. The list tells it from the balloon's moment, when a white card of the CPU's may stand there.
    const auto drawStep = [this](const Screen& s, int left) {
        return CyanCount(s, 20, 563, 100, 579) > 40 && WhiteCount(s, left, 140, 990, 210) > 300;
    };
    ASSERT_TRUE(ClickUntil(
        "11-draw-prompt", BALLOON_OK_X, BALLOON_OK_Y, [&](const Screen& s) { return drawStep(s, 760); }, balloon))
        << "the draw step's box did not appear";

    // The learner's first turn: the card waiting on the library pile dragged down into the hand; the phase list
    // then lights a main phase instead of the draw.
    const auto mainPhase = [this](const Screen& s) {
        return CyanCount(s, 20, 563, 100, 579) == 0 && CyanCount(s, 20, 580, 100, 630) > 40;
    };
    // A box's button right of the table, found by its blue (the box's height follows its text), with its width
    // along its top edge: End Turn is half as wide again as OK.
    const auto boxButton = [this](const Screen& s, int& x, int& y, int& width) {
        for (y = 140; y < 340; y += 2) {
            int run = 0;
            for (int u = 600; u <= 1000; ++u) {
                const Rgb c = At(s, u, y);
                if (u < 1000 && c.b > 130 && c.g > 90 && c.b > c.r + 50) {
                    ++run;
                    continue;
                }
                if (run >= 30) {
                    x = u - run / 2;
                    width = run;
                    return true;
                }
                run = 0;
            }
        }
        return false;
    };
    const auto okButton = [&](const Screen& s, int& x, int& y) {
        int width = 0;
        return boxButton(s, x, y, width);
    };
    const auto endTurnBox = [&](const Screen& s) {
        int x = 0;
        int y = 0;
        int width = 0;
        return boxButton(s, x, y, width) && width > 90;
    };
    const auto drawCard = [&](const std::string& name) {
        Drag(884, 625, 484, 725);
        Xdo({"mousemove", "--window", m_Window, "600", "400"});
        return WaitForScreen(name, mainPhase);
    };
    ASSERT_TRUE(drawCard("12-drawn")) << "the drawn card did not reach the hand";
    // A Forest of the opening hand, third in it, dropped on the table: the main-phase box offers End Turn where
    // the advice on lands offered OK. The pointer rests on the hand first, which raises it whole, as a person
    // looks before taking a card: the card is taken once its green stands where the table was.
    Xdo({"mousemove", "--window", m_Window, "388", "725"});
    ASSERT_TRUE(WaitForScreen("13-hand-raised", [this](const Screen& s) {
        return CountOf(s, 365, 620, 410, 650, [](const Rgb& c) { return c.g > c.r + 20 && c.g > c.b + 20; }) > 400;
    })) << "the hand did not rise under the pointer";
    Drag(388, 640, 500, 430);
    ASSERT_TRUE(WaitForScreen("13-land-played", endTurnBox)) << "no End Turn after the land was played";
    {
        int x = 0;
        int y = 0;
        const std::optional<Screen> now = Shot();
        ASSERT_TRUE(now.has_value() && okButton(*now, x, y));
        ASSERT_TRUE(ClickUntil("13-turn-ended", x, y, [&](const Screen& s) { return !endTurnBox(s); }))
            << "End Turn did not close its box";
    }

    // The CPU's turn: each advice on its spells ("Your opponent is casting ...") answered OK, until its balloon.
    // The advice stands right of the opponent's cards; its OK button is found by its blue. An answer is taken
    // when the box's words above its button change (it went, or the next advice came where it stood); the click
    // is sent again while the same words stay.
    const auto boxWords = [this](const Screen& s, int buttonY) {
        std::vector<std::uint32_t> words;
        for (int y = 140; y < buttonY - 4; ++y) {
            for (int x = 600; x < 1000; ++x) {
                const Rgb c = At(s, x, y);
                words.push_back(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
            }
        }
        return words;
    };
    constexpr int MOST_ADVICE = 8;
    for (int answers = 0;; ++answers) {
        ASSERT_LT(answers, MOST_ADVICE) << "the CPU's turn brought advice over and over";
        const std::string name = "14-cpu-turn-" + std::to_string(answers);
        int x = 0;
        int y = 0;
        ASSERT_TRUE(WaitForScreen(name, [&](const Screen& s) { return balloon(s) || okButton(s, x, y); }))
            << "the CPU's second turn did not end";
        const std::optional<Screen> now = Shot();
        ASSERT_TRUE(now.has_value());
        if (balloon(*now))
            break;
        // The box went between the two looks: the next one is waited for.
        if (!okButton(*now, x, y))
            continue;
        const std::vector<std::uint32_t> asked = boxWords(*now, y);
        ASSERT_TRUE(ClickUntil(
            name + "-answered", x, y, [&](const Screen& s) { return boxWords(s, y) != asked; },
            [&](const Screen& s) { return boxWords(s, y) == asked; }))
            << "the advice did not take its OK";
    }

    // The learner's second turn: the draw box (placed where it covers no card) and the draw.
    ASSERT_TRUE(ClickUntil(
        "15-second-draw", BALLOON_OK_X, BALLOON_OK_Y, [&](const Screen& s) { return drawStep(s, 170); }, balloon))
        << "the second turn's draw box did not appear";
    ASSERT_TRUE(drawCard("16-second-drawn")) << "the second draw did not reach the hand";

    // The quit warning, Yes: back at the menu, without the language choice.
    Click(40, 717);
    ASSERT_TRUE(WaitForScreen("17-quit-warning",
                              [this](const Screen& s) { return WhiteCount(s, 360, 330, 650, 390) > 400; }))
        << "the quit warning did not appear";
    Click(525, 407);
    ASSERT_TRUE(WaitForScreen("18-menu-again", [this](const Screen& s) { return MenuShows(s); }))
        << "the menu did not come back";
    Pause(1000);
    ASSERT_TRUE(WaitForScreen("18-menu-again", [this](const Screen& s) { return MenuShows(s); }, 2))
        << "the language choice came back";

    // Quit ends the program cleanly; clicked again while the menu stays, as nothing comes after it.
    test::RetryUntil(
        [&] {
            const std::optional<Screen> now = Shot();
            if (now.has_value() && MenuShows(*now) && test::ProcessAlive(tessel))
                Click(500, 507);
        },
        [&] { return !test::ProcessAlive(tessel); }, RETRY_SECONDS);
    EXPECT_FALSE(test::ProcessAlive(tessel)) << "Quit did not end the program";
}

} // namespace
