// The real Dorvane on the disc folder of the build, under Xvfb, driven with xdotool: it opens showing Install,
// runs the real installer on OK, then shows Play, which starts the real Tessel and ends.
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
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string DISC = TESSEL_DISC_DIR;

bool HaveXdotool()
{
    return ::access("/usr/bin/xdotool", X_OK) == 0;
}

void Pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// Kills every process whose parent is pid. The launcher's message box runs in a process of its own, which would
// outlive a launcher killed at the end of a failed test and keep the test's output open.
void KillChildrenOf(int pid)
{
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // The fields after the command's closing parenthesis: state, then the parent's pid.
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        int parent = 0;
        rest >> state >> parent;
        if (parent == pid)
            ::kill(std::stoi(name), SIGKILL);
    }
}

class DorvaneProgramTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const int pid : m_Others) {
            if (test::ProcessAlive(pid))
                ::kill(pid, SIGKILL);
        }
        for (const int pid : m_Children) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                KillChildrenOf(pid);
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
        }
        // The server goes last: a program that loses its display ends without its own shutdown.
        m_Xvfb.reset();
    }

    std::vector<std::string> Env(const std::string& display) const { return EnvWith(display, m_Config.Path()); }

    std::vector<std::string> EnvWith(const std::string& display, const std::string& config) const
    {
        // X's extension libraries keep allocations LeakSanitizer cannot name; the headless tests check leaks.
        return {"TESSEL_CONFIG_HOME=" + config, "XDG_RUNTIME_DIR=" + m_Runtime.Path(), "DISPLAY=" + display,
                "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"};
    }

    int RunDorvane(const std::string& display)
    {
        const int pid = test::SpawnProgram(DISC + "/Dorvane", {}, Env(display), DISC);
        if (pid > 0)
            m_Children.push_back(pid);
        return pid;
    }

    // Every visible window whose name matches the pattern.
    std::vector<std::string> Windows(const std::string& display, const std::string& pattern) const
    {
        const std::string out = m_Work.File("windows.txt");
        const int pid = test::SpawnProgram("xdotool", {"search", "--onlyvisible", "--name", pattern},
                                           {"DISPLAY=" + display}, {}, out);
        std::vector<std::string> ids;
        if (pid <= 0 || test::WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS) != 0)
            return ids;
        std::vector<std::uint8_t> bytes;
        plat::ReadFileBytes(plat::FromUtf8(out), bytes);
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty())
                ids.push_back(line);
        }
        return ids;
    }

    // The windows once one shows; none when none did within the bound.
    std::vector<std::string> WaitForWindows(const std::string& display, const std::string& pattern)
    {
        std::vector<std::string> found;
        test::WaitUntil([&] {
            found = Windows(display, pattern);
            return !found.empty();
        });
        return found;
    }

    // The message box (a window named "Dorvane" other than the main one), as a decimal id; empty when none.
    // xdotool does not list the box, whose name is only a UTF-8 property: xwininfo does.
    std::string MessageBoxWindow(const std::string& display, const std::string& main) const
    {
        const std::string out = m_Work.File("tree.txt");
        const int pid = test::SpawnProgram("xwininfo", {"-root", "-children"}, {"DISPLAY=" + display}, {}, out);
        if (pid <= 0 || test::WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS) != 0)
            return {};
        std::vector<std::uint8_t> bytes;
        plat::ReadFileBytes(plat::FromUtf8(out), bytes);
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t at = line.find("0x");
            if (at == std::string::npos || line.find("\"Dorvane\"") == std::string::npos)
                continue;
            const std::string id = std::to_string(std::stoul(line.substr(at), nullptr, 16));
            if (id != main)
                return id;
        }
        return {};
    }

    int Xdotool(const std::string& display, const std::vector<std::string>& args) const
    {
        const int pid = test::SpawnProgram("xdotool", args, {"DISPLAY=" + display});
        return pid > 0 ? test::WaitProgramExit(pid, test::PROGRAM_WAIT_SECONDS) : -1;
    }

    std::u16string Setting(std::u16string_view name) const { return SettingIn(m_Config.Path(), name); }

    static std::u16string SettingIn(const std::string& folder, std::u16string_view name)
    {
        const std::string previous = plat::ConfigFolder();
        plat::SetConfigFolder(folder);
        std::u16string value;
        plat::RegGetString(plat::Hive::LocalMachine, REGISTRY_PRODUCT_KEY, name, value);
        plat::SetConfigFolder(previous);
        return value;
    }

    std::unique_ptr<test::ScopedXvfb> m_Xvfb;
    std::vector<int> m_Children;
    std::vector<int> m_Others;
    test::TempDir m_Config;
    test::TempDir m_Runtime;
    test::TempDir m_Work;
};

TEST_F(DorvaneProgramTest, InstallsThenPlaysTesselUnderXvfb)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    m_Xvfb = std::make_unique<test::ScopedXvfb>();
    ASSERT_TRUE(m_Xvfb->Available()) << "Xvfb did not start";
    const std::string display = m_Xvfb->Display();

    const int dorvane = RunDorvane(display);
    ASSERT_GT(dorvane, 0);
    const std::vector<std::string> windows = WaitForWindows(display, "^Dorvane$");
    ASSERT_EQ(windows.size(), 1u) << "no window appeared";
    const std::string main = windows[0];

    // A second launcher ends at once without a window.
    const int second = RunDorvane(display);
    EXPECT_EQ(test::WaitProgramExit(second, test::PROGRAM_WAIT_SECONDS), 0);
    EXPECT_EQ(Windows(display, "^Dorvane$").size(), 1u);

    // Install: the prompt appears; OK runs the disc's installer, which records the installation.
    std::string box;
    test::RetryUntil(
        [&] {
            Xdotool(display, {"mousemove", "--window", main, "601", "206"});
            Pause(200);
            Xdotool(display, {"click", "1"});
        },
        [&] {
            box = MessageBoxWindow(display, main);
            return !box.empty();
        });
    ASSERT_FALSE(box.empty()) << "the install prompt did not appear";
    // The installer writes the path before the language: wait for the later one.
    test::RetryUntil(
        [&] {
            // Once the box is gone, a key would go to the launcher itself.
            if (MessageBoxWindow(display, main) != box)
                return;
            Xdotool(display, {"windowfocus", "--sync", box});
            Xdotool(display, {"key", "Return"});
        },
        [&] { return !Setting(u"InstallLang").empty(); });
    EXPECT_EQ(Setting(u"InstallPath"), plat::FromUtf8(TESSEL_GAME_DIR));
    EXPECT_EQ(Setting(u"InstallLang"), u"English");
    int status = 0;
    ASSERT_EQ(::waitpid(dorvane, &status, WNOHANG), 0) << "Dorvane ended after installing";

    // Play stands where Install stood: it starts Tessel and Dorvane ends.
    int exitCode = -1;
    test::RetryUntil(
        [&] {
            Pause(300);
            Xdotool(display, {"mousemove", "--window", main, "600", "200"});
            Xdotool(display, {"mousemove", "--window", main, "601", "206"});
            Pause(200);
            Xdotool(display, {"click", "1"});
        },
        [&] {
            if (::waitpid(dorvane, &status, WNOHANG) == dorvane)
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode != -1;
        });
    EXPECT_EQ(exitCode, 0);
    const std::vector<std::string> tessel = WaitForWindows(display, "Varrow");
    ASSERT_FALSE(tessel.empty()) << "Tessel's window did not appear";
    const std::string pidText =
        test::CaptureLine({"xdotool", "getwindowpid", tessel[0]}, {"DISPLAY=" + display}, m_Work);
    const int tesselPid = pidText.empty() ? -1 : std::stoi(pidText);
    ASSERT_GT(tesselPid, 0);
    m_Others.push_back(tesselPid);

    // Tessel closes cleanly on a close request; nothing is left running.
    ::kill(tesselPid, SIGTERM);
    test::WaitUntil([&] { return !test::ProcessAlive(tesselPid); });
    EXPECT_FALSE(test::ProcessAlive(tesselPid));
    EXPECT_TRUE(Windows(display, "^Dorvane$").empty());
    // A clean close saves Tessel's window place.
    const std::string previous = plat::ConfigFolder();
    plat::SetConfigFolder(m_Config.Path());
    std::uint32_t right = 0;
    plat::RegGetDword(plat::Hive::LocalMachine, REGISTRY_SETTINGS_KEY, u"winx2", right);
    plat::SetConfigFolder(previous);
    EXPECT_GT(right, 0u);
}

// A disc folder like the build's, whose installer waits until the test lets it end and then installs (the real
// installer) or fails.
class StandInDisc {
public:
    explicit StandInDisc(bool installs)
    {
        namespace fs = std::filesystem;
        for (const fs::directory_entry& entry : fs::directory_iterator(DISC)) {
            if (entry.path().filename() != "English")
                fs::create_directory_symlink(entry.path(), fs::path(m_Folder.Path()) / entry.path().filename());
        }
        fs::create_directory(m_Folder.File("English"));
        fs::create_symlink(DISC + "/English/langpack", m_Folder.File("English/langpack"));
        const std::string ending = installs ? "exec '" + DISC + "/English/install' \"$@\"\n" : "exit 1\n";
        m_Folder.Write("English/install", "#!/bin/sh\nwhile [ ! -e '" + m_Folder.File("go") + "' ]; do sleep 0.1; done\n" +
                                              ending);
        fs::permissions(m_Folder.File("English/install"), fs::perms::owner_all, fs::perm_options::add);
    }

    const std::string& Path() const { return m_Folder.Path(); }
    // Lets the installer end.
    void Go() const { m_Folder.Write("go", ""); }

private:
    test::TempDir m_Folder;
};

// A close request (SDL turns SIGTERM into a quit event) ends the launcher cleanly under a window manager, and the
// sanitizer build's leak check finds nothing, also where SDL loads a library of its own (a graphics driver behind
// the window's framebuffer, an audio back end) and would unload it before the check could name it. The graphics
// driver draws without threads of its own: what it keeps to the end is then the same on every run.
TEST_F(DorvaneProgramTest, TheWindowClosesOnRequestUnderXvfbAndLeaksNothing)
{
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!test::ScopedWindowManager::Installed())
        GTEST_SKIP() << "no window manager (openbox) is installed";
    if (!HaveXdotool())
        GTEST_SKIP() << "xdotool is not installed";
    m_Xvfb = std::make_unique<test::ScopedXvfb>(1024, 768, 24);
    ASSERT_TRUE(m_Xvfb->Available()) << "Xvfb did not start";
    const std::string display = m_Xvfb->Display();
    const test::ScopedWindowManager manager(display);
    ASSERT_TRUE(manager.Available()) << "the window manager did not start";
    const std::string errors = m_Work.File("errors.txt");
    const int dorvane = test::SpawnProgram(
        "/bin/sh", {"-c", "exec \"$0\" 2>\"" + errors + "\"", DISC + "/Dorvane"},
        {"TESSEL_CONFIG_HOME=" + m_Config.Path(), "XDG_RUNTIME_DIR=" + m_Runtime.Path(), "DISPLAY=" + display,
         "ASAN_OPTIONS=detect_leaks=1", "SDL_FRAMEBUFFER_ACCELERATION=opengl", "LP_NUM_THREADS=0",
         "SDL_AUDIODRIVER=sndio"},
        DISC);
    ASSERT_GT(dorvane, 0);
    m_Children.push_back(dorvane);
    ASSERT_EQ(WaitForWindows(display, "^Dorvane$").size(), 1u) << "no window appeared";
    // Past the first frames, so that whatever the window and its sound load is loaded.
    Pause(2000);
    ::kill(dorvane, SIGTERM);
    EXPECT_EQ(test::WaitProgramExit(dorvane, test::PROGRAM_WAIT_SECONDS), 0);
    std::vector<std::uint8_t> text;
    plat::ReadFileBytes(plat::FromUtf8(errors), text);
    const std::string said(text.begin(), text.end());
    EXPECT_EQ(said.find("LeakSanitizer"), std::string::npos) << said;
}

// Under a window manager the launcher waits minimised while the installer runs. When the installer ends, whether
// it installed or failed, and even when the learner has worked in another window meanwhile, the launcher comes back
// to the front: shown, on top and with the focus, its "could not be installed" box on top of it.
TEST_F(DorvaneProgramTest, AfterTheInstallerTheLauncherComesBackToTheFrontUnderAWindowManager)
{
    if (!test::ScopedWindowManager::Installed())
        GTEST_SKIP() << "no window manager (openbox) is installed";
    if (!test::ScopedXvfb::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    if (!HaveXdotool() || ::access("/usr/bin/xev", X_OK) != 0)
        GTEST_SKIP() << "xdotool or xev is not installed";
    struct Case {
        const char* name;
        bool installs;
    };
    for (const Case c : {Case{"installed", true}, Case{"failed", false}}) {
        SCOPED_TRACE(c.name);
        const test::TempDir config;
        const test::TempDir screens;
        const StandInDisc disc(c.installs);
        m_Xvfb = std::make_unique<test::ScopedXvfb>(1024, 768, 24, screens.Path());
        ASSERT_TRUE(m_Xvfb->Available()) << "Xvfb did not start";
        const std::string display = m_Xvfb->Display();
        const test::ScopedWindowManager manager(display);
        ASSERT_TRUE(manager.Available()) << "the window manager did not start";

        // Another program's window, where the learner works while the installer runs.
        const int other = test::SpawnProgram("xev", {"-geometry", "700x500+0+0"}, {"DISPLAY=" + display}, {},
                                             m_Work.File("xev.txt"));
        ASSERT_GT(other, 0);
        m_Children.push_back(other);
        const std::vector<std::string> others = WaitForWindows(display, "^Event Tester$");
        ASSERT_EQ(others.size(), 1u) << "xev's window did not appear";

        const int dorvane = test::SpawnProgram(DISC + "/Dorvane", {}, EnvWith(display, config.Path()), disc.Path());
        ASSERT_GT(dorvane, 0);
        m_Children.push_back(dorvane);
        const std::vector<std::string> windows = WaitForWindows(display, "^Dorvane$");
        ASSERT_EQ(windows.size(), 1u) << "no window appeared";
        const std::string main = windows[0];
        const auto box = [&] {
            for (const std::string& id : test::WindowsNamed(display, "Dorvane", m_Work)) {
                if (id != main)
                    return id;
            }
            return std::string();
        };

        // Install, and OK to the prompt: the launcher waits minimised for the installer.
        std::string prompt;
        test::RetryUntil(
            [&] {
                Xdotool(display, {"mousemove", "--window", main, "601", "206"});
                Pause(200);
                Xdotool(display, {"click", "1"});
            },
            [&] {
                prompt = box();
                return !prompt.empty();
            });
        ASSERT_FALSE(prompt.empty()) << "the install prompt did not appear";
        const bool iconic = test::RetryUntil(
            [&] {
                if (box() != prompt)
                    return;
                Xdotool(display, {"windowfocus", "--sync", prompt});
                Xdotool(display, {"key", "Return"});
            },
            [&] { return test::ReadXWindow(display, main, m_Work).iconic; });
        ASSERT_TRUE(iconic) << "the launcher did not minimise while the installer ran";
        // The learner works in the other window: the manager has given it the focus before the installer ends.
        const bool working = test::RetryUntil(
            [&] {
                Xdotool(display, {"mousemove", "--window", others[0], "300", "200"});
                Xdotool(display, {"click", "1"});
            },
            [&] { return test::ActiveWindow(display, m_Work) == others[0]; });
        ASSERT_TRUE(working) << "the other window did not take the focus";
        disc.Go();

        // The launcher comes back, with the failure's box when the installer failed, on top and active.
        test::XWindowState launcher;
        std::string failure;
        test::WaitUntil([&] {
            launcher = test::ReadXWindow(display, main, m_Work);
            failure = box();
            if (!launcher.viewable || launcher.iconic || (!c.installs && failure.empty()))
                return false;
            const std::string front = c.installs ? main : failure;
            const std::vector<std::string> stack = test::StackingOrder(display, m_Work);
            return !stack.empty() && stack.back() == front && test::ActiveWindow(display, m_Work) == front;
        });
        // It stays so.
        Pause(500);
        if (const char* keep = std::getenv("TESSEL_SAVE_FRAMES")) {
            test::XScreen screen;
            if (test::ReadXScreen(screens.File("Xvfb_screen0"), 1024, 768, screen))
                test::SaveXScreenBmp(screen, std::string(keep) + "/launcher-after-install-" + c.name + ".bmp");
        }
        launcher = test::ReadXWindow(display, main, m_Work);
        EXPECT_TRUE(launcher.viewable);
        EXPECT_FALSE(launcher.iconic);
        const std::vector<std::string> stack = test::StackingOrder(display, m_Work);
        const auto height = [&stack](const std::string& id) {
            return static_cast<int>(std::find(stack.begin(), stack.end(), id) - stack.begin());
        };
        ASSERT_LT(height(others[0]), static_cast<int>(stack.size()));
        ASSERT_LT(height(main), static_cast<int>(stack.size()));
        EXPECT_GT(height(main), height(others[0])) << "the launcher stays behind the other window";
        if (c.installs) {
            EXPECT_EQ(SettingIn(config.Path(), u"InstallPath"), plat::FromUtf8(TESSEL_GAME_DIR));
            EXPECT_TRUE(failure.empty());
            EXPECT_EQ(stack.back(), main);
            EXPECT_EQ(test::ActiveWindow(display, m_Work), main);
        } else {
            ASSERT_FALSE(failure.empty()) << "no box says that the installation failed";
            EXPECT_EQ(stack.back(), failure) << "the box is not on top";
            EXPECT_EQ(test::ActiveWindow(display, m_Work), failure);
            test::XScreen behind;
            ASSERT_TRUE(test::ReadXScreen(screens.File("Xvfb_screen0"), 1024, 768, behind));
            const test::XWindowState shown = test::ReadXWindow(display, failure, m_Work);
            Xdotool(display, {"windowfocus", "--sync", failure});
            Xdotool(display, {"key", "Return"});
            // Behind the box the launcher showed its own picture, the one it shows once the box is answered.
            EXPECT_TRUE(test::WaitUntil([&] { return box().empty(); }));
            Pause(500);
            test::XScreen answered;
            ASSERT_TRUE(test::ReadXScreen(screens.File("Xvfb_screen0"), 1024, 768, answered));
            const int boxLeft = shown.x - shown.frameLeft;
            const int boxRight = shown.x + shown.width + shown.frameRight;
            const int boxTop = shown.y - shown.frameTop;
            const int boxBottom = shown.y + shown.height + shown.frameBottom;
            int differing = 0;
            for (int y = launcher.y; y < launcher.y + launcher.height; ++y) {
                for (int x = launcher.x; x < launcher.x + launcher.width; ++x) {
                    const bool underBox = x >= boxLeft && x < boxRight && y >= boxTop && y < boxBottom;
                    const std::size_t at = static_cast<std::size_t>(y) * 1024 + static_cast<std::size_t>(x);
                    differing += !underBox && behind.pixels[at] != answered.pixels[at] ? 1 : 0;
                }
            }
            EXPECT_LT(differing, launcher.width * launcher.height / 10) << "the client showed other windows' pictures";
        }

        ::kill(dorvane, SIGTERM);
        EXPECT_EQ(test::WaitProgramExit(dorvane, test::PROGRAM_WAIT_SECONDS), 0);
        ::kill(other, SIGTERM);
        test::WaitProgramExit(other, test::PROGRAM_WAIT_SECONDS);
        m_Xvfb.reset();
    }
}

} // namespace
