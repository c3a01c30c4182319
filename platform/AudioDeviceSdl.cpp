#include "platform/AudioDevice.h"
#include "platform/LoadedLibraries.h"

#include "platform/Platform.h"

#include <SDL.h>

#include <pthread.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace plat::audio_device {

namespace {

SDL_AudioDeviceID s_device = 0;
MixFunction s_mix = nullptr;
bool s_subsystemStarted = false;

// The device's thread sleeps in FillAudio while the mix is silent. SDL holds the device's lock around the
// callback, so Close releases the sleeper before SDL's close takes that lock.
std::mutex s_waitMutex;
std::condition_variable s_wake;
bool s_waiting = false;
bool s_closing = false;
// Counts Resume calls, so that one made while a pull mixed silence is not lost when that pull ends.
std::uint64_t s_resumes = 0;

// Held while the mix runs, and by a fork of any thread until it is done: SDL2 shows its message boxes from a
// forked process, which would otherwise inherit whatever lock the mix held at that moment (the allocator's
// among them) with no thread left to release it, and never show the box.
std::mutex s_mixing;
std::once_flag s_forkGuard;

void LockMixForFork()
{
    s_mixing.lock();
}

void UnlockMixAfterFork()
{
    s_mixing.unlock();
}

void SDLCALL FillAudio(void* /*userdata*/, Uint8* stream, int len)
{
    std::uint64_t resumesBefore = 0;
    {
        std::unique_lock lock(s_waitMutex);
        s_wake.wait(lock, [] { return !s_waiting || s_closing; });
        if (s_closing) {
            std::memset(stream, 0, static_cast<std::size_t>(len));
            return;
        }
        resumesBefore = s_resumes;
    }
    const std::size_t frames = static_cast<std::size_t>(len) / (2 * sizeof(std::int16_t));
    bool sounded = false;
    {
        const std::lock_guard mixing(s_mixing);
        sounded = s_mix(reinterpret_cast<std::int16_t*>(stream), frames);
    }
    if (sounded)
        return;
    const std::lock_guard lock(s_waitMutex);
    if (s_resumes == resumesBefore)
        s_waiting = true;
}

} // namespace

bool Open(MixFunction mix)
{
    if (s_device != 0)
        return true;
    if (mix == nullptr)
        return false;
    std::call_once(s_forkGuard, [] { ::pthread_atfork(&LockMixForFork, &UnlockMixAfterFork, &UnlockMixAfterFork); });
    if (!s_subsystemStarted) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
        s_subsystemStarted = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = AUDIO_OUTPUT_RATE;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &FillAudio;
    s_mix = mix;
    {
        const std::lock_guard lock(s_waitMutex);
        s_waiting = false;
        s_closing = false;
    }
    // No allowed changes: SDL converts to whatever the hardware takes.
    SDL_AudioSpec obtained{};
    s_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (s_device == 0) {
        // The back end SDL opened itself goes when the subsystem quits.
        KeepLoadedLibraries();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_subsystemStarted = false;
        return false;
    }
    SDL_PauseAudioDevice(s_device, 0);
    return true;
}

void Close()
{
    if (s_device != 0) {
        {
            const std::lock_guard lock(s_waitMutex);
            s_closing = true;
        }
        s_wake.notify_all();
        SDL_CloseAudioDevice(s_device);
        s_device = 0;
        const std::lock_guard lock(s_waitMutex);
        s_closing = false;
        s_waiting = false;
    }
    if (s_subsystemStarted) {
        KeepLoadedLibraries();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s_subsystemStarted = false;
    }
}

bool IsOpen()
{
    return s_device != 0;
}

void Resume()
{
    {
        const std::lock_guard lock(s_waitMutex);
        ++s_resumes;
        s_waiting = false;
    }
    s_wake.notify_all();
}

bool IsWaiting()
{
    const std::lock_guard lock(s_waitMutex);
    return s_waiting;
}

} // namespace plat::audio_device
