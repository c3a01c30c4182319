// The SDL2 backend keeps every library SDL loaded until the process exits, so the sanitizer build's leak check
// can still name the library that kept memory to the end.
#include "platform/LoadedLibraries.h"
#include "platform/Platform.h"
#include "tests/TestSupport.h"

#include <gtest/gtest.h>

#include <link.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

// How many objects the loader has added and removed since the process started.
struct LoaderCounts {
    unsigned long long adds = 0;
    unsigned long long subs = 0;
};

LoaderCounts CountLoads()
{
    LoaderCounts counts;
    ::dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            auto* counts = static_cast<LoaderCounts*>(out);
            counts->adds = info->dlpi_adds;
            counts->subs = info->dlpi_subs;
            return 1;
        },
        &counts);
    return counts;
}

// Sets environment entries for one scope; an empty value removes the entry.
class ScopedEnv {
public:
    ScopedEnv(std::vector<std::pair<std::string, std::string>> entries) : m_Entries(std::move(entries))
    {
        for (auto& [name, value] : m_Entries) {
            const char* previous = std::getenv(name.c_str());
            m_Previous.emplace_back(previous != nullptr, previous != nullptr ? previous : "");
            if (value.empty())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedEnv()
    {
        for (std::size_t i = 0; i < m_Entries.size(); ++i) {
            if (m_Previous[i].first)
                ::setenv(m_Entries[i].first.c_str(), m_Previous[i].second.c_str(), 1);
            else
                ::unsetenv(m_Entries[i].first.c_str());
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_Entries;
    std::vector<std::pair<bool, std::string>> m_Previous;
};

void PumpEvents(int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        plat::Event event;
        while (plat::PollEvent(event)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

// The window is opened, sound started, the window closed and the backend shut down as the programs do; no
// library is unloaded on the way, and each one loaded while the window was open is still loaded after. Here SDL
// links its usual X11 and audio back ends; a graphics driver behind the window's framebuffer and an audio back
// end SDL opens itself are what it loads and unloads at run time, so those paths are chosen through SDL's own
// environment settings.
TEST(SdlBackend, EveryLibraryLoadedWhileTheWindowWasOpenStaysLoadedAfterShutdown)
{
    const test::ScopedXvfb display(1024, 768, 24);
    if (!display.Available())
        GTEST_SKIP() << "Xvfb is not installed";
    struct Case {
        const char* name;
        const char* framebuffer;  // SDL_FRAMEBUFFER_ACCELERATION; empty: the backend's own choice
        const char* audio;        // SDL_AUDIODRIVER; empty: SDL's first that opens
        bool loadsAtRunTime;      // SDL loads a library of its own on this path
    };
    const Case cases[] = {
        {"the window's own framebuffer, no sound device", "", "dummy", false},
        {"the window's own framebuffer, the first sound device", "", "", false},
        {"a graphics driver behind the framebuffer", "opengl", "dummy", true},
        {"an audio back end SDL loads itself", "", "sndio", true},
    };
    const ScopedEnv displayEnv({{"DISPLAY", display.Display()}});
    int pathsThatLoaded = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv env({{"SDL_FRAMEBUFFER_ACCELERATION", c.framebuffer}, {"SDL_AUDIODRIVER", c.audio}});
        const std::vector<std::string> atStart = plat::LoadedLibraries();
        const LoaderCounts before = CountLoads();

        ASSERT_TRUE(plat::Init(plat::BackendKind::Sdl));
        plat::WindowDesc desc;
        desc.title = u"Libraries test";
        desc.width = 640;
        desc.height = 480;
        ASSERT_TRUE(plat::CreateMainWindow(desc));
        PumpEvents(300);
        plat::AudioOpen();
        PumpEvents(200);
        std::vector<std::string> loadedWhileOpen;
        for (const std::string& name : plat::LoadedLibraries()) {
            if (std::find(atStart.begin(), atStart.end(), name) == atStart.end())
                loadedWhileOpen.push_back(name);
        }
        const LoaderCounts open = CountLoads();
        plat::AudioClose();
        plat::DestroyMainWindow();
        plat::Init(plat::BackendKind::Headless);

        const std::vector<std::string> atEnd = plat::LoadedLibraries();
        for (const std::string& name : loadedWhileOpen)
            EXPECT_TRUE(std::find(atEnd.begin(), atEnd.end(), name) != atEnd.end()) << name << " was unloaded";
        // A library loaded and unloaded again while the window was open shows only in the loader's count.
        EXPECT_EQ(CountLoads().subs, before.subs) << "libraries were unloaded";
        if (c.loadsAtRunTime && open.adds > before.adds)
            ++pathsThatLoaded;
        else if (c.loadsAtRunTime)
            std::cout << c.name << ": SDL loaded no library here\n";
    }
    if (pathsThatLoaded == 0)
        GTEST_SKIP() << "SDL loaded no library of its own on any path here";
}
