/*
 * Test helpers: temporary folders and files, scoped swaps of the current folder, config folder and
 * log sink, and tools that run a headless X server with a window manager and inspect its windows.
 * Programs start through posix_spawn and are polled with waitpid. Helpers that read a tool's
 * output send it to a file in a scratch TempDir and parse it, giving empty values when the tool
 * fails or times out. ScopedXvfb sets its display string only when a server came up;
 * ScopedWindowManager and the window queries take that string as their DISPLAY.
 */
#include "tests/TestSupport.h"

#include "platform/Platform.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

// Declared here for posix_spawn, which takes the environment as an argument.
extern char** environ;

namespace fs = std::filesystem;

namespace test {

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "tessel-test-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable, zero-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    if (made == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = made;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // Errors are ignored so that the destructor never throws.
    fs::remove_all(m_path, ignored);
}

std::string TempDir::File(std::string_view relative) const
{
    return m_path + "/" + std::string(relative);
}

void TempDir::Write(std::string_view relative, const std::vector<std::uint8_t>& bytes) const
{
    Write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void TempDir::Write(std::string_view relative, std::string_view bytes) const
{
    const fs::path path = File(relative);
    fs::create_directories(path.parent_path());
    // Truncates an existing file; missing parent folders were made just above.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "A" with a BOM gives FF FE 41 00: each UTF-16 unit is written low byte first.
std::vector<std::uint8_t> Utf16Le(std::string_view utf8, bool withBom)
{
    std::vector<std::uint8_t> out;
    if (withBom) {
        out.push_back(0xFF);
        out.push_back(0xFE);
    }
    for (const char16_t unit : plat::FromUtf8(utf8)) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return out;
}

// The previous folder is saved before the change and restored on destruction; a failed change is a
// test failure, not an exception.
ScopedCurrentFolder::ScopedCurrentFolder(const std::string& path) : m_previous(plat::GetCurrentFolder())
{
    EXPECT_TRUE(plat::SetCurrentFolder(path)) << path;
}

ScopedCurrentFolder::~ScopedCurrentFolder()
{
    plat::SetCurrentFolder(m_previous);
}

ScopedRegistry::ScopedRegistry() : m_previous(plat::ConfigFolder())
{
    plat::SetConfigFolder(m_dir.Path());
}

ScopedRegistry::~ScopedRegistry()
{
    plat::SetConfigFolder(m_previous);
}

namespace {

// Shared by all ScopedLog objects, so a nested one clears and reads the same text.
std::string s_log;
plat::LogSink s_previousSink = nullptr;

void CollectLog(std::string_view text)
{
    s_log += text;
}

} // namespace

ScopedLog::ScopedLog()
{
    s_log.clear();
    // The previous sink is kept so the destructor can put it back.
    s_previousSink = plat::SetLogSink(&CollectLog);
}

ScopedLog::~ScopedLog()
{
    plat::SetLogSink(s_previousSink);
}

const std::string& ScopedLog::Text() const
{
    return s_log;
}

int ScopedLog::Count(std::string_view text) const
{
    int count = 0;
    // Each search resumes after the previous match, so matches never overlap: "aa" counts 2 in
    // "aaaa" and 1 in "aaa".
    for (std::size_t at = s_log.find(text); at != std::string::npos; at = s_log.find(text, at + text.size()))
        ++count;
    return count;
}

namespace {

const char* const XVFB = "/usr/bin/Xvfb";

// The process id an X server's lock file names, or -1.
int LockHolder(const std::string& lockFile)
{
    // The lock file holds the server's pid as text; a file that is missing or unreadable gives -1.
    std::ifstream file(lockFile);
    int pid = -1;
    if (!(file >> pid))
        return -1;
    return pid;
}

} // namespace

bool ScopedXvfb::Installed()
{
    return ::access(XVFB, X_OK) == 0;
}

// The condition is checked before any sleep and again after each one, so one that already holds
// returns true even with 0 seconds.
bool WaitUntil(const std::function<bool()>& condition, int seconds, int everyMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(everyMs));
    }
    return true;
}

// Each round runs action, then waits up to retrySeconds or the time left of seconds, whichever is
// less. With seconds 10 and retrySeconds 2 the action runs about five times. Once time is up the
// wait is 0, but the condition is still checked once before false is returned.
bool RetryUntil(const std::function<void()>& action, const std::function<bool()>& condition, int retrySeconds,
                int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (true) {
        action();
        const auto left = std::chrono::duration_cast<std::chrono::seconds>(deadline - std::chrono::steady_clock::now());
        if (WaitUntil(condition, std::clamp(static_cast<int>(left.count()), 0, retrySeconds)))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

ScopedXvfb::ScopedXvfb(int width, int height, int depth, const std::string& screenFolder)
{
    const char* xvfb = XVFB;
    if (!Installed())
        return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth);
    // Up to 20 display numbers are tried, each 100 plus a value below 800 drawn from the pid and
    // the attempt: pid 1000 tries 700 first, then 713. A number with a socket or lock file is
    // skipped.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int number = 100 + static_cast<int>((::getpid() * 7 + attempt * 13) % 800);
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
        if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(number) + "-lock"))
            continue;
        const std::string display = ":" + std::to_string(number);
        // Without -noreset the server resets whenever its last client leaves, and drops a client connecting then:
        // a program started at once beside a short-lived query (xprop, xdotool) can lose its display.
        std::vector<std::string> args = {xvfb, display, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
        if (!screenFolder.empty()) {
            args.push_back("-fbdir");
            args.push_back(screenFolder);
        }
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The server's output goes to /dev/null.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, xvfb, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // A failed spawn gives up at once and leaves no display.
        if (failed != 0)
            return;
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        bool up = false;
        bool died = false;
        // Waits up to PROGRAM_WAIT_SECONDS, polling every 50 ms, until the server holds this
        // number or has exited.
        WaitUntil(
            [&] {
                // The socket may be another test's server that took the number a moment earlier: the lock file
                // names the server that holds it.
                up = fs::exists(socket) && LockHolder(lock) == pid;
                died = !up && ::waitpid(pid, nullptr, WNOHANG) == pid;  // the number was taken after all
                return up || died;
            },
            PROGRAM_WAIT_SECONDS, 50);
        if (up) {
            m_pid = pid;
            m_display = display;
            return;
        }
        // A server that is neither up nor exited is killed and reaped before the next number is
        // tried.
        if (!died) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
}

ScopedXvfb::~ScopedXvfb()
{
    // Nothing to stop when no server came up.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    ::waitpid(m_pid, nullptr, 0);
}

int SpawnProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::vector<std::string>& extraEnv, const std::string& workingFolder,
                 const std::string& outputFile)
{
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // Extra entries come first. An inherited entry is dropped when an extra entry has the same
    // name before '=', so DISPLAY=:5 replaces any DISPLAY. An inherited DISPLAY is always dropped,
    // so the program sees a display only if extraEnv names one.
    std::vector<std::string> env = extraEnv;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        bool replaced = false;
        for (const std::string& extra : extraEnv)
            replaced = replaced || text.rfind(extra.substr(0, extra.find('=') + 1), 0) == 0;
        if (!replaced && text.rfind("DISPLAY=", 0) != 0)
            env.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only stdout is redirected, to a file created with mode 0600 and truncated; stderr is
    // inherited.
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    // posix_spawnp searches PATH for the program; the result is the child's pid, or -1.
    const int result = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return result == 0 ? pid : -1;
}

int WaitProgramExit(int pid, int seconds)
{
    // A failed spawn's -1 would wait for any child and, at the bound, signal every process.
    if (pid <= 0)
        return -1;
    // Polls 20 times a second; a child ended by signal 9 returns 137. On timeout the child is
    // killed and reaped and -1 is returned, the same value as a failed spawn.
    for (int i = 0; i < seconds * 20; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

bool ReadXScreen(const std::string& path, int width, int height, XScreen& screen)
{
    std::ifstream in(path, std::ios::binary);
    // The file is read whole and its header taken as big-endian 32-bit words; the pixels start
    // after word 0's byte count plus word 19 entries of 12 bytes each.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 100)
        return false;
    const auto be32 = [&](std::size_t field) {
        const std::size_t at = field * 4;
        return static_cast<std::uint32_t>((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
                                          bytes[at + 3]);
    };
    const std::uint32_t w = be32(4);
    const std::uint32_t h = be32(5);
    const std::uint32_t byteOrder = be32(7);
    const std::uint32_t bytesPerLine = be32(12);
    const std::size_t offset = be32(0) + static_cast<std::size_t>(be32(19)) * 12;
    // The size must match the caller's, word 11 must be 32, and every row must fit inside the
    // file.
    if (w != static_cast<std::uint32_t>(width) || h != static_cast<std::uint32_t>(height) || be32(11) != 32 ||
        offset + static_cast<std::size_t>(bytesPerLine) * h > bytes.size())
        return false;
    screen.width = width;
    screen.height = height;
    screen.pixels.assign(static_cast<std::size_t>(w) * h, 0);
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint8_t* p = &bytes[offset + static_cast<std::size_t>(y) * bytesPerLine + x * 4];
            // Each pixel becomes 0xRRGGBB: with byte order 0 the bytes run blue, green, red;
            // otherwise the first byte is skipped and red, green, blue follow.
            screen.pixels[y * w + x] = byteOrder == 0 ? (p[2] << 16) | (p[1] << 8) | p[0]
                                                      : (p[1] << 16) | (p[2] << 8) | p[3];
        }
    }
    return true;
}

bool ProcessAlive(int pid)
{
    // kill with signal 0 only probes whether the pid exists.
    if (pid <= 0 || ::kill(pid, 0) != 0)
        return false;
    // A process that ended but was not reaped yet (its parent is gone and nobody reaps) has stopped running.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The state letter follows ") " after the command name; rfind copes with a name that holds
    // ')'. A stat file that cannot be read counts as alive.
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() || line[close + 2] != 'Z';
}

std::string CaptureLine(const std::vector<std::string>& command, const std::vector<std::string>& env,
                        const TempDir& scratch)
{
    const std::string out = scratch.File("capture.txt");
    // command must hold at least the program name. The output goes to capture.txt in scratch,
    // which every capture overwrites.
    const int pid = SpawnProgram(command[0], {command.begin() + 1, command.end()}, env, {}, out);
    // A failed spawn, a timeout or a nonzero exit gives an empty string.
    if (pid <= 0 || WaitProgramExit(pid, PROGRAM_WAIT_SECONDS) != 0)
        return {};
    std::ifstream file(out);
    std::string text;
    std::getline(file, text);
    return text;
}

std::string CaptureText(const std::vector<std::string>& command, const std::vector<std::string>& env,
                        const TempDir& scratch)
{
    const std::string out = scratch.File("capture.txt");
    const int pid = SpawnProgram(command[0], {command.begin() + 1, command.end()}, env, {}, out);
    if (pid <= 0 || WaitProgramExit(pid, PROGRAM_WAIT_SECONDS) != 0)
        return {};
    std::ifstream file(out);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void SaveXScreenBmp(const XScreen& screen, const std::string& path)
{
    // Rows of 24-bit pixels are padded to four bytes: width 5 needs 15 bytes and takes 16.
    const std::size_t stride = (static_cast<std::size_t>(screen.width) * 3 + 3) & ~std::size_t{3};
    const std::size_t size = 54 + stride * static_cast<std::size_t>(screen.height);
    std::vector<std::uint8_t> file(size, 0);
    const auto put32 = [&file](std::size_t at, std::size_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            file[at + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
    };
    // A 14-byte file header and a 40-byte info header come before the pixels, hence the offset 54;
    // one plane at 24 bits per pixel.
    file[0] = 'B';
    file[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::size_t>(screen.width));
    put32(22, static_cast<std::size_t>(screen.height));
    file[26] = 1;
    file[28] = 24;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const std::uint32_t pixel =
                screen.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(screen.width) +
                              static_cast<std::size_t>(x)];
            // Rows are stored bottom-up, so row 0 comes last in the file.
            const std::size_t at = 54 + static_cast<std::size_t>(screen.height - 1 - y) * stride +
                                   static_cast<std::size_t>(x) * 3;
            // Each 0xRRGGBB pixel is written blue, green, red.
            file[at] = static_cast<std::uint8_t>(pixel & 0xFF);
            file[at + 1] = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
            file[at + 2] = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
        }
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                                static_cast<std::streamsize>(size));
}

namespace {

const char* const OPENBOX = "/usr/bin/openbox";

// The decimal form of a window id that xprop or xwininfo print in hex.
std::string DecimalId(const std::string& hex)
{
    try {
        // stoul in base 16 accepts the 0x prefix: 0x1a00003 gives 27262979. Text that does not
        // parse gives an empty string.
        return std::to_string(std::stoul(hex, nullptr, 16));
    } catch (const std::exception&) {
        return {};
    }
}

// The hex ids after "window id # " in an xprop line.
std::vector<std::string> WindowIdList(const std::string& line)
{
    std::vector<std::string> ids;
    const std::size_t hash = line.find('#');
    if (hash == std::string::npos)
        return ids;
    // Ids are split at the commas after the '#'; pieces without 0x and the id 0 are skipped, so a
    // property holding only 0x0 gives an empty list.
    std::istringstream list(line.substr(hash + 1));
    for (std::string id; std::getline(list, id, ',');) {
        const std::size_t at = id.find("0x");
        if (at != std::string::npos) {
            const std::string decimal = DecimalId(id.substr(at));
            if (!decimal.empty() && decimal != "0")
                ids.push_back(decimal);
        }
    }
    return ids;
}

// The number after the label on the output's line that holds it, or fallback.
int NumberAfter(const std::string& text, const std::string& label, int fallback)
{
    const std::size_t at = text.find(label);
    if (at == std::string::npos)
        return fallback;
    // atoi skips leading blanks and stops at the first non-digit; only the first occurrence of the
    // label counts.
    return std::atoi(text.c_str() + at + label.size());
}

} // namespace

bool ScopedWindowManager::Installed()
{
    return ::access(OPENBOX, X_OK) == 0;
}

ScopedWindowManager::ScopedWindowManager(const std::string& display)
{
    if (!Installed() || display.empty())
        return;
    // A local scratch folder holds openbox's output and the xprop captures.
    const TempDir scratch;
    const std::vector<std::string> env = {"DISPLAY=" + display};
    const int pid = SpawnProgram(OPENBOX, {}, env, {}, scratch.File("openbox.txt"));
    if (pid <= 0)
        return;
    // First wait: openbox has set the supporting-window property on the root.
    const bool announced = WaitUntil([&] {
        return CaptureLine({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, env, scratch).find("window id") !=
               std::string::npos;
    });
    // openbox announces itself early in its start, and can enter its event loop with events it read meanwhile
    // still queued: it then sleeps until the next event reaches it, and a window mapped in that moment stays
    // unshown for good. Emptied desktop names wake it, and it writes them back only from its loop, having handled
    // everything queued before.
    const auto answered = [&] {
        return CaptureLine({"xprop", "-root", "_NET_DESKTOP_NAMES"}, env, scratch).find('"') != std::string::npos;
    };
    // Each round empties the names, then waits up to 2 seconds for them to come back, until the
    // overall wait runs out.
    const bool running =
        announced && RetryUntil(
                         [&] {
                             WaitProgramExit(SpawnProgram("xprop",
                                                          {"-root", "-f", "_NET_DESKTOP_NAMES", "8u", "-set",
                                                           "_NET_DESKTOP_NAMES", ""},
                                                          env),
                                             PROGRAM_WAIT_SECONDS);
                         },
                         answered, 2);
    // Otherwise openbox is killed and reaped and m_pid stays unset, so the destructor does
    // nothing.
    if (running) {
        m_pid = pid;
        return;
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

ScopedWindowManager::~ScopedWindowManager()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGTERM);
    // Waits up to 5 seconds after SIGTERM; WaitProgramExit kills and reaps a process that is still
    // running by then.
    if (WaitProgramExit(m_pid, 5) == -1)
        ::waitpid(m_pid, nullptr, WNOHANG);
}

XWindowState ReadXWindow(const std::string& display, const std::string& window, const TempDir& scratch)
{
    const std::vector<std::string> env = {"DISPLAY=" + display};
    XWindowState state;
    const std::string info = CaptureText({"xwininfo", "-id", window}, env, scratch);
    // Without "Map State:" the window counts as missing and every other field keeps its default.
    if (info.find("Map State:") == std::string::npos)
        return state;
    state.exists = true;
    state.viewable = info.find("IsViewable") != std::string::npos;
    state.x = NumberAfter(info, "Absolute upper-left X:", 0);
    state.y = NumberAfter(info, "Absolute upper-left Y:", 0);
    state.width = NumberAfter(info, "Width:", 0);
    state.height = NumberAfter(info, "Height:", 0);
    const std::string properties = CaptureText({"xprop", "-id", window, "WM_STATE", "_NET_FRAME_EXTENTS"}, env, scratch);
    state.iconic = properties.find("window state: Iconic") != std::string::npos;
    const std::size_t extents = properties.find("_NET_FRAME_EXTENTS(CARDINAL) =");
    if (extents != std::string::npos) {
        std::istringstream values(properties.substr(properties.find('=', extents) + 1));
        char comma = 0;
        // The extents are read as left, right, top, bottom, separated by commas; when the property
        // is missing they keep their defaults.
        values >> state.frameLeft >> comma >> state.frameRight >> comma >> state.frameTop >> comma >> state.frameBottom;
    }
    return state;
}

std::vector<std::string> StackingOrder(const std::string& display, const TempDir& scratch)
{
    // Ids come back in decimal, in the order the property lists them.
    return WindowIdList(CaptureLine({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}, {"DISPLAY=" + display}, scratch));
}

std::string ActiveWindow(const std::string& display, const TempDir& scratch)
{
    const std::vector<std::string> ids =
        WindowIdList(CaptureLine({"xprop", "-root", "_NET_ACTIVE_WINDOW"}, {"DISPLAY=" + display}, scratch));
    // Empty when the property is missing or holds only 0.
    return ids.empty() ? std::string() : ids.front();
}

std::vector<std::string> WindowsNamed(const std::string& display, const std::string& name, const TempDir& scratch)
{
    std::vector<std::string> ids;
    const std::string tree = CaptureText({"xwininfo", "-root", "-tree"}, {"DISPLAY=" + display}, scratch);
    std::istringstream lines(tree);
    // The name must match whole, quoted and followed by a colon, as the tree listing prints it.
    const std::string quoted = " \"" + name + "\":";
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find("0x");
        if (at == std::string::npos || line.find(quoted) == std::string::npos)
            continue;
        // The id runs from 0x to the next space.
        const std::string id = DecimalId(line.substr(at, line.find(' ', at) - at));
        if (!id.empty())
            ids.push_back(id);
    }
    return ids;
}

std::string WaitForWindow(const std::string& display, const std::string& pattern, const TempDir& scratch, int seconds)
{
    std::string window;
    WaitUntil(
        [&] {
            // Only the first line of xdotool's output is kept, so with several visible matches one
            // id is returned; the result is empty when none appears in time.
            window = CaptureLine({"xdotool", "search", "--onlyvisible", "--name", pattern}, {"DISPLAY=" + display},
                                 scratch);
            return !window.empty();
        },
        seconds);
    return window;
}

} // namespace test
