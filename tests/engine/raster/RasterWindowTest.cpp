// The SDL2 window shows what the raster presents: under an Xvfb server of the test's own, a child run of this
// test program draws a test frame (text, a keyed texture, a triangle) into a real window, and the server's
// screen, read from its frame-buffer file, matches the frame the headless backend keeps for the same drawing.
#include "tests/TestSupport.h"
#include "tests/engine/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

extern char** environ;

using namespace rastertest;
namespace fs = std::filesystem;

namespace {

constexpr const char* CHILD_DIR_VARIABLE = "TESSEL_RASTER_WINDOW_DIR";
constexpr int SCREEN_W = 1024;
constexpr int SCREEN_H = 768;
// The SDL2 window is never smaller than this.
constexpr int CLIENT_W = 800;
constexpr int CLIENT_H = 600;

// The frame both runs draw.
void DrawTestScene(Raster& raster, std::vector<std::uint16_t>& texels)
{
    raster.ClearBackBuffer(raster.MakeColor(20, 40, 90, 255));
    texels.assign(16 * 16, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool ring = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 49;
            texels[y * 16 + x] = ring ? static_cast<std::uint16_t>(0x7C00 | (x << 5) | y) : 0;
        }
    }
    const int tex = raster.CreateTexture(16, 16, texels.data(), 16, TEXTURE_KIND_SURFACE);
    raster.BeginFrame();
    raster.DrawTextureEx(tex, 40, 40, 200, 200, 500.0f, PRIM_COLOR_KEY);
    TriangleVertices t;
    t.x0 = 300.5f;
    t.y0 = 60.25f;
    t.x1 = 700.75f;
    t.y1 = 150.5f;
    t.x2 = 420.25f;
    t.y2 = 520.5f;
    t.z0 = t.z1 = t.z2 = 100.0f;
    t.r0 = t.r1 = t.r2 = 0.9f;
    t.g0 = t.g1 = t.g2 = 0.6f;
    t.b0 = t.b1 = t.b2 = 0.1f;
    raster.DrawTriangle(t);
    raster.DrawText(u"Frames match: the window shows the back buffer.", RasterRect{40, 240, 760, 400}, 1, 8,
                    0xFFFFFF, true);
    raster.DrawTextAt(u"Keyed texture, triangle and text", 40, 560, 4, 0x00FFFF);
    raster.Invalidate();
    raster.EndFrame();
}

// A child process, killed if it is still running when the object dies.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv, const std::string& log)
    {
        std::vector<std::string> all = args;
        std::vector<char*> argv;
        for (std::string& arg : all) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> env = extraEnv;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("DISPLAY=", 0) != 0 && text.rfind("TESSEL_CONFIG_HOME=", 0) != 0 &&
                text.rfind("ASAN_OPTIONS=", 0) != 0) {
                env.push_back(text);
            }
        }
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&m_pid, all[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Child()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }

    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_pid > 0; }

    // The exit code, -1 when it did not end in time (it is killed then).
    int Wait(int seconds)
    {
        for (int i = 0; i < seconds * 20 && m_pid > 0; ++i) {
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }

private:
    pid_t m_pid = -1;
};

// The server's screen from its XWD frame-buffer file, as 0x00RRGGBB pixels.
std::optional<std::vector<std::uint32_t>> ReadScreen(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto be32 = [&](std::size_t field) {
        const std::size_t at = field * 4;
        return static_cast<std::uint32_t>((bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) |
                                          bytes[at + 3]);
    };
    if (bytes.size() < 100) {
        return std::nullopt;
    }
    const std::uint32_t headerSize = be32(0);
    const std::uint32_t width = be32(4);
    const std::uint32_t height = be32(5);
    const std::uint32_t byteOrder = be32(7);
    const std::uint32_t bitsPerPixel = be32(11);
    const std::uint32_t bytesPerLine = be32(12);
    const std::uint32_t colours = be32(19);
    const std::size_t offset = headerSize + static_cast<std::size_t>(colours) * 12;
    if (width != SCREEN_W || height != SCREEN_H || bitsPerPixel != 32 ||
        offset + static_cast<std::size_t>(bytesPerLine) * height > bytes.size()) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* p = &bytes[offset + static_cast<std::size_t>(y) * bytesPerLine + x * 4];
            pixels[y * width + x] = byteOrder == 0 ? (p[2] << 16) | (p[1] << 8) | p[0]
                                                   : (p[1] << 16) | (p[2] << 8) | p[3];
        }
    }
    return pixels;
}

std::uint16_t To565(std::uint32_t rgb)
{
    return static_cast<std::uint16_t>((((rgb >> 19) & 31) << 11) | (((rgb >> 10) & 63) << 5) | ((rgb >> 3) & 31));
}

// Where the frame lies on the screen (its top-left corner), or nullopt.
std::optional<std::pair<int, int>> FindFrame(const std::vector<std::uint32_t>& screen,
                                             const plat::headless::Frame& frame)
{
    for (int oy = 0; oy + frame.height <= SCREEN_H; ++oy) {
        for (int ox = 0; ox + frame.width <= SCREEN_W; ++ox) {
            bool match = true;
            for (int x = 0; x < frame.width && match; x += 7) {
                match = To565(screen[oy * SCREEN_W + ox + x]) == frame.pixels[x];
            }
            if (match) {
                return std::make_pair(ox, oy);
            }
        }
    }
    return std::nullopt;
}

TEST(RasterWindow, SdlWindowShowsTheHeadlessFrameUnderXvfb)
{
    if (!test::ScopedXvfb::Installed()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const test::TempDir dir;
    const test::ScopedXvfb server(SCREEN_W, SCREEN_H, 24, dir.Path());
    ASSERT_TRUE(server.Available()) << "Xvfb did not start";

    // The headless frame.
    auto raster = StartRaster(Mode565(SCREEN_W, SCREEN_H));
    plat::WindowDesc desc;
    desc.width = CLIENT_W;
    desc.height = CLIENT_H;
    plat::CreateMainWindow(desc);
    std::vector<std::uint16_t> texels;
    DrawTestScene(*raster, texels);
    raster->Present(false);
    const plat::headless::Frame frame = plat::headless::LastFrame();
    ASSERT_EQ(frame.width, CLIENT_W);
    ASSERT_EQ(frame.height, CLIENT_H);
    // Background, texture, triangle and two text colours at least: a match says something.
    std::vector<std::uint16_t> colours = frame.pixels;
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 8);

    const test::TempDir config;
    // This program through its link in /proc, which holds even when a build has since replaced the file.
    Child child({"/proc/self/exe", "--gtest_also_run_disabled_tests",
                 "--gtest_filter=RasterWindowChild.DISABLED_ShowsTheTestFrame"},
                {"DISPLAY=" + server.Display(), std::string(CHILD_DIR_VARIABLE) + "=" + dir.Path(),
                 "TESSEL_CONFIG_HOME=" + config.Path(), "SDL_AUDIODRIVER=dummy",
                 // The system's display libraries keep allocations to the end; they are not ours to check.
                 "ASAN_OPTIONS=detect_leaks=0"},
                dir.File("child.log"));
    ASSERT_TRUE(child.Started());

    // Wait for the child to show its frame, then until the screen holds it.
    std::string failure = "the child never showed its frame";
    const auto showsFrame = [&] {
        if (!fs::exists(dir.File("ready")))
            return false;
        const auto screen = ReadScreen(dir.File("Xvfb_screen0"));
        if (!screen) {
            failure = "the screen file is not readable";
            return false;
        }
        const auto origin = FindFrame(*screen, frame);
        if (!origin) {
            failure = "the frame's first row is not on the screen";
            return false;
        }
        int mismatches = 0;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const std::uint32_t rgb = (*screen)[(origin->second + y) * SCREEN_W + origin->first + x];
                mismatches += To565(rgb) != frame.pixels[static_cast<std::size_t>(y) * frame.width + x] ? 1 : 0;
            }
        }
        failure = std::to_string(mismatches) + " pixels differ";
        return mismatches == 0;
    };
    const bool matched = test::WaitUntil(showsFrame);
    // The window taken off the screen and put back, as when it is uncovered: its contents are gone, and the child,
    // which draws no changed frame, shows its frame again.
    if (matched && ::access("/usr/bin/xdotool", X_OK) == 0) {
        const std::vector<std::string> xenv = {"DISPLAY=" + server.Display()};
        const std::string window = test::WaitForWindow(server.Display(), "Raster window test", config);
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(test::WaitProgramExit(test::SpawnProgram("xdotool", {"windowunmap", "--sync", window}, xenv),
                                        test::PROGRAM_WAIT_SECONDS),
                  0);
        EXPECT_TRUE(test::WaitUntil([&] { return !showsFrame(); })) << "the window never left the screen";
        EXPECT_EQ(test::WaitProgramExit(test::SpawnProgram("xdotool", {"windowmap", "--sync", window}, xenv),
                                        test::PROGRAM_WAIT_SECONDS),
                  0);
        EXPECT_TRUE(test::WaitUntil(showsFrame)) << "the uncovered window lost its frame: " << failure;
    }
    std::ofstream(dir.File("done")) << "done";
    EXPECT_TRUE(matched) << failure;
    const int exitCode = child.Wait(test::PROGRAM_WAIT_SECONDS);
    std::ifstream log(dir.File("child.log"));
    EXPECT_EQ(exitCode, 0) << std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

// Run only as the child of the test above: shows the test frame in an SDL2 window until told to stop.
TEST(RasterWindowChild, DISABLED_ShowsTheTestFrame)
{
    const char* folder = std::getenv(CHILD_DIR_VARIABLE);
    ASSERT_NE(folder, nullptr);
    const std::string dir = folder;
    ASSERT_TRUE(plat::Init(plat::BackendKind::Sdl));
    plat::WindowDesc desc;
    desc.title = u"Raster window test";
    desc.width = CLIENT_W;
    desc.height = CLIENT_H;
    desc.resizable = false;
    ASSERT_TRUE(plat::CreateMainWindow(desc));
    Raster raster;
    ASSERT_EQ(raster.Init(CLIENT_W, CLIENT_H, 1024.0f, 768.0f, u"", 20000.0f, 0, false), 1);
    raster.SetActive(true);
    std::vector<std::uint16_t> texels;
    DrawTestScene(raster, texels);
    int width = 0;
    int height = 0;
    plat::GetClientSize(width, height);
    EXPECT_EQ(width, CLIENT_W);
    EXPECT_EQ(height, CLIENT_H);
    // Shown until the test has seen it, as long as the test waits.
    int presents = 0;
    test::WaitUntil(
        [&] {
            plat::Event event;
            while (plat::PollEvent(event)) {
            }
            raster.Invalidate();
            raster.Present(false);
            if (++presents == 5)
                std::ofstream(dir + "/ready") << "ready";
            return fs::exists(dir + "/done");
        },
        test::PROGRAM_WAIT_SECONDS, 50);
    raster.Shutdown();
    plat::DestroyMainWindow();
    plat::Shutdown();
}

// A frame drawn from queued records, as the table draws each frame: a keyed texture, a triangle and a text whose
// left edge may move.
struct QueuedScene {
    std::vector<std::uint16_t> texels;
    int texture = -1;

    void Draw(Raster& raster, int textLeft)
    {
        if (texture < 0) {
            texels.assign(16 * 16, 0x7C1F);
            texture = raster.CreateTexture(16, 16, texels.data(), 16, TEXTURE_KIND_SURFACE);
        }
        raster.BeginFrame();
        raster.DrawTextureEx(texture, 40, 40, 200, 200, 500.0f, PRIM_COLOR_KEY);
        TriangleVertices t;
        t.x0 = 300.5f;
        t.y0 = 60.25f;
        t.x1 = 700.75f;
        t.y1 = 150.5f;
        t.x2 = 420.25f;
        t.y2 = 520.5f;
        t.z0 = t.z1 = t.z2 = 100.0f;
        t.r0 = t.r1 = t.r2 = 0.9f;
        raster.DrawTriangle(t);
        raster.DrawTextAt(u"Only what changed is shown", textLeft, 560, 4, 0x00FFFF);
        raster.Invalidate();
        raster.EndFrame();
        raster.Present(false);
    }
};

// The frames SDL2's dummy window saved in the working folder, one a frame shown.
int FramesShown()
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        count += entry.path().filename().string().rfind("SDL_window", 0) == 0 ? 1 : 0;
    return count;
}

// The newest frame SDL2's dummy window saved: the colour (0xRRGGBB) at a point of it, -1 when none was saved.
long ShownColourAt(int x, int y)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fs::current_path()))
        if (entry.path().filename().string().rfind("SDL_window", 0) == 0)
            names.push_back(entry.path().string());
    if (names.empty())
        return -1;
    // Numbered with leading zeros: the newest sorts last.
    SDL_Surface* const saved = SDL_LoadBMP(std::max_element(names.begin(), names.end())->c_str());
    SDL_Surface* const rgb = saved != nullptr ? SDL_ConvertSurfaceFormat(saved, SDL_PIXELFORMAT_RGB888, 0) : nullptr;
    long colour = -1;
    if (rgb != nullptr && x < rgb->w && y < rgb->h)
        colour = static_cast<long>(static_cast<const std::uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(saved);
    return colour;
}

// The window shows a frame again only when it changed, and then only what changed, or whole when the window was
// uncovered or resized since: a frame in which nothing changed costs the window nothing. A child run draws into
// SDL2's dummy window, which saves each frame it is given to show.
TEST(RasterWindow, AFrameShowsOnlyWhatChangedAndIsShownWholeOnlyAfterTheWindowWasUncoveredOrResized)
{
    const test::TempDir dir;
    const int child = test::SpawnProgram(
        "/proc/self/exe",
        {"--gtest_also_run_disabled_tests", "--gtest_filter=RasterWindowChild.DISABLED_ShowsWhatChanged"},
        {"SDL_VIDEODRIVER=dummy", "SDL_VIDEO_DUMMY_SAVE_FRAMES=1", "SDL_AUDIODRIVER=dummy",
         "TESSEL_CONFIG_HOME=" + dir.Path(), "ASAN_OPTIONS=detect_leaks=0"},
        dir.Path(), dir.File("child.log"));
    ASSERT_GT(child, 0);
    const int exitCode = test::WaitProgramExit(child, test::PROGRAM_WAIT_SECONDS);
    std::ifstream log(dir.File("child.log"));
    EXPECT_EQ(exitCode, 0) << std::string(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
}

// Run only as the child of the test above, in a folder of its own.
TEST(RasterWindowChild, DISABLED_ShowsWhatChanged)
{
    ASSERT_TRUE(plat::Init(plat::BackendKind::Sdl));
    plat::WindowDesc desc;
    desc.title = u"Present test";
    desc.width = CLIENT_W;
    desc.height = CLIENT_H;
    ASSERT_TRUE(plat::CreateMainWindow(desc));
    Raster raster;
    ASSERT_EQ(raster.Init(CLIENT_W, CLIENT_H, 1024.0f, 768.0f, u"", 20000.0f, 0, false), 1);
    raster.SetActive(true);
    // As in a game: the frame is cleared after each present and drawn again from the records queued.
    raster.SetClearAfterPresent(true);
    QueuedScene scene;
    const auto pump = [] {
        plat::Event event;
        while (plat::PollEvent(event)) {
        }
    };
    pump();
    scene.Draw(raster, 40);
    scene.Draw(raster, 40);
    const int shown = FramesShown();
    ASSERT_GT(shown, 0) << "no frame was shown";
    for (int i = 0; i < 5; ++i) {
        scene.Draw(raster, 40);
        pump();
    }
    EXPECT_EQ(FramesShown(), shown) << "frames that changed nothing were shown again";
    scene.Draw(raster, 60);
    EXPECT_EQ(FramesShown(), shown + 1) << "a frame that changed was not shown";
    scene.Draw(raster, 60);
    EXPECT_EQ(FramesShown(), shown + 1);

    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 16 && window == nullptr; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    // A mark in the window's own pixels, far from the text: a frame in which only the text moves copies only the
    // text's part, and the mark stays.
    constexpr int MARK_X = 730;
    constexpr int MARK_Y = 25;
    SDL_Surface* const surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr);
    const SDL_Rect mark{MARK_X - 5, MARK_Y - 5, 10, 10};
    SDL_FillRect(surface, &mark, SDL_MapRGB(surface->format, 255, 255, 255));
    const long background = ShownColourAt(MARK_X, MARK_Y);
    ASSERT_NE(background, 0xFFFFFF);
    scene.Draw(raster, 80);
    EXPECT_EQ(FramesShown(), shown + 2) << "a frame that changed was not shown";
    EXPECT_EQ(ShownColourAt(MARK_X, MARK_Y), 0xFFFFFF) << "the whole frame was copied for a change in one line";

    // The window uncovered: the window manager asks for its contents again, and the frame is shown whole.
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    exposed.window.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&exposed), 1);
    pump();
    scene.Draw(raster, 80);
    EXPECT_EQ(FramesShown(), shown + 3) << "the uncovered window was not shown its frame again";
    EXPECT_EQ(ShownColourAt(MARK_X, MARK_Y), background) << "the uncovered window was shown only what changed";

    // The window grows past the back buffer: the frame keeps its size, the window around it is new.
    plat::PlaceMainWindow(plat::Rect{0, 0, CLIENT_W + 100, CLIENT_H + 100});
    pump();
    scene.Draw(raster, 80);
    EXPECT_EQ(FramesShown(), shown + 4) << "the resized window was not shown its frame again";
    EXPECT_EQ(ShownColourAt(CLIENT_W + 50, CLIENT_H + 50), 0) << "the window beyond the frame is not black";
    scene.Draw(raster, 80);
    EXPECT_EQ(FramesShown(), shown + 4);
    raster.Shutdown();
    plat::DestroyMainWindow();
    plat::Shutdown();
}

} // namespace
