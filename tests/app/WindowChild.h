// A game in the SDL2 window under an Xvfb server of the test's own: a child run of the test program plays in real
// time and writes what it sees to files in a folder; the test reads them and works the window with xdotool as a
// person would. The helpers both sides share.
#pragma once

#include "tests/TestSupport.h"

#include "engine/scene/FrameState.h"
#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace test {

// Replaces the file whole, so that the other side never reads half of it.
inline void WriteAtomically(const std::string& path, const std::string& text)
{
    {
        std::ofstream out(path + ".tmp");
        out << text;
    }
    std::filesystem::rename(path + ".tmp", path);
}

// Back-buffer pixels to the window's client pixels, as the program scales the mouse the other way.
inline void BackBufferToClient(int& x, int& y)
{
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    x = x * width / std::max(s_ScreenRect.Width(), 1);
    y = y * height / std::max(s_ScreenRect.Height(), 1);
}

// The test's side: the child started on its server, the program's window found, the child ended and its log read.
class WindowChildTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (m_Child > 0 && waitpid(m_Child, nullptr, WNOHANG) == 0) {
            kill(m_Child, SIGKILL);
            waitpid(m_Child, nullptr, 0);
        }
    }

    // Runs the disabled child test of this program on the server, its files in the folder the variable names.
    // The program is started through its link in /proc, which holds even when a build has since replaced the
    // file under its name.
    void StartChild(const std::string& display, const std::string& childTest, const std::string& folderVariable,
                    const TempDir& folder, const TempDir& config)
    {
        m_Display = display;
        m_Child = SpawnProgram("/proc/self/exe",
                               {"--gtest_also_run_disabled_tests", "--gtest_filter=" + childTest},
                               {"DISPLAY=" + display, folderVariable + "=" + folder.Path(),
                                "TESSEL_CONFIG_HOME=" + config.Path(), "SDL_AUDIODRIVER=dummy",
                                // The system's display libraries keep allocations to the end; not ours to check.
                                "ASAN_OPTIONS=detect_leaks=0"},
                               {}, folder.File("child.log"));
    }

    // The program's window once it shows; empty when the child ended first or none came within the bound, which
    // is twice the shared one: a sanitized child loads the whole data set before its window opens. A failure
    // then shows what the child wrote.
    std::string FindWindow(const TempDir& folder) const
    {
        std::string window;
        WaitUntil(
            [&] {
                window = CaptureLine({"xdotool", "search", "--onlyvisible", "--name", "Varrow"},
                                     {"DISPLAY=" + m_Display}, folder);
                return !window.empty() || !ProcessAlive(m_Child);
            },
            2 * PROGRAM_WAIT_SECONDS);
        if (window.empty()) {
            std::ifstream in(folder.File("child.log"));
            ADD_FAILURE() << "the child " << (ProcessAlive(m_Child) ? "runs" : "ended") << ", having written:\n"
                          << std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return window;
    }

    int Xdo(const std::vector<std::string>& args) const
    {
        return WaitProgramExit(SpawnProgram("xdotool", args, {"DISPLAY=" + m_Display}), PROGRAM_WAIT_SECONDS);
    }

    // A close request, as the window's close box sends; the child's exit code and its log.
    int CloseChild(const TempDir& folder, std::string& log)
    {
        kill(m_Child, SIGTERM);
        const int exitCode = WaitProgramExit(m_Child, PROGRAM_WAIT_SECONDS);
        m_Child = -1;
        std::ifstream in(folder.File("child.log"));
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return exitCode;
    }

    pid_t m_Child = -1;
    std::string m_Display;
};

} // namespace test
