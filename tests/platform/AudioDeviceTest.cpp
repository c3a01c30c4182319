// The SDL2 audio device sleeps while the mixer is silent and wakes for each sound. SDL's disk driver writes what
// the device pulled to a file, so the test hears what a learner would: every sound whole, and nothing pulled
// between sounds.
#include "platform/AudioDevice.h"
#include "platform/Platform.h"
#include "tests/TestSupport.h"
#include "tests/engine/sound/WaveFixtures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

namespace device = plat::audio_device;

constexpr int SOUND_FRAMES = 3000;
// SDL's pull at the device's size (1024 frames), in output frames.
constexpr std::size_t PULL_FRAMES = 1024;

// SOUND_FRAMES samples of a ramp from first, one step a frame: any frame lost or repeated shows.
std::vector<int> Ramp(int first)
{
    std::vector<int> samples;
    for (int i = 0; i < SOUND_FRAMES; ++i)
        samples.push_back(first + i);
    return samples;
}

plat::AudioBuffer MonoBuffer(const std::vector<int>& samples)
{
    const test::WaveSpec format;
    const std::vector<std::uint8_t> bytes = test::SampleBytes(format, samples);
    plat::AudioBuffer buffer = 0;
    EXPECT_EQ(plat::AudioCreateBuffer({1, format.rate, format.bits, 2}, bytes.size(), buffer), plat::AudioResult::Ok);
    EXPECT_EQ(plat::AudioWriteBuffer(buffer, 0, bytes.data(), bytes.size()), plat::AudioResult::Ok);
    return buffer;
}

bool BufferPlaying(plat::AudioBuffer buffer)
{
    bool playing = false;
    plat::AudioGetStatus(buffer, playing);
    return playing;
}

bool DeviceSleepsSoon()
{
    return test::WaitUntil([] { return device::IsWaiting(); }, 10, 5);
}

void StayIdle()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

} // namespace

TEST(SdlAudioDevice, SleepsWhileNothingSoundsAndWakesForEachSoundFromItsFirstSample)
{
    const test::TempDir dir;
    const std::string output = dir.File("device.raw");
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    ASSERT_TRUE(plat::Init(plat::BackendKind::Sdl));
    ASSERT_EQ(plat::AudioOpen(), plat::AudioResult::Ok);
    EXPECT_TRUE(DeviceSleepsSoon()) << "the device pulls on with nothing to play";
    StayIdle();

    // A clip, a buffer, and a buffer started while the output is paused, which sounds once it is not.
    const std::vector<std::vector<int>> sounds = {Ramp(1), Ramp(-SOUND_FRAMES - 1), Ramp(5000)};
    const std::vector<std::uint8_t> clip = test::MakeWave({}, sounds[0]);
    ASSERT_TRUE(plat::AudioPlayClip(clip.data(), clip.size()));
    EXPECT_TRUE(test::WaitUntil([] { return !plat::AudioClipPlaying(); }, 10, 5));
    EXPECT_TRUE(DeviceSleepsSoon());
    StayIdle();

    const plat::AudioBuffer buffer = MonoBuffer(sounds[1]);
    ASSERT_EQ(plat::AudioPlay(buffer, false), plat::AudioResult::Ok);
    EXPECT_TRUE(test::WaitUntil([&] { return !BufferPlaying(buffer); }, 10, 5));
    EXPECT_TRUE(DeviceSleepsSoon());
    StayIdle();

    const plat::AudioBuffer paused = MonoBuffer(sounds[2]);
    plat::AudioPauseOutput(true);
    ASSERT_EQ(plat::AudioPlay(paused, false), plat::AudioResult::Ok);
    EXPECT_TRUE(DeviceSleepsSoon()) << "a paused output pulls on";
    StayIdle();
    EXPECT_TRUE(BufferPlaying(paused));
    plat::AudioPauseOutput(false);
    EXPECT_TRUE(test::WaitUntil([&] { return !BufferPlaying(paused); }, 10, 5)) << "unpausing left the device asleep";
    EXPECT_TRUE(DeviceSleepsSoon());
    StayIdle();

    plat::AudioReleaseBuffer(buffer);
    plat::AudioReleaseBuffer(paused);
    // Closing the device releases its sleeping thread (else this would hang) and flushes the file.
    ASSERT_TRUE(plat::Init(plat::BackendKind::Headless));
    ::unsetenv("SDL_DISKAUDIOFILE");
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(output, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> pulled(bytes.size() / 2);
    for (std::size_t i = 0; i < pulled.size(); ++i)
        pulled[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                              (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    // The frames that sounded, in order: each sound whole on both sides, its first sample first.
    std::vector<int> heard;
    for (std::size_t i = 0; i + 1 < pulled.size(); i += 2) {
        if (pulled[i] != 0 || pulled[i + 1] != 0) {
            EXPECT_EQ(pulled[i], pulled[i + 1]) << "frame " << i / 2;
            heard.push_back(pulled[i]);
        }
    }
    std::vector<int> played;
    for (const std::vector<int>& sound : sounds)
        played.insert(played.end(), sound.begin(), sound.end());
    EXPECT_EQ(heard, played);
    // Over 1.2 s idle a running device pulls some 50 times; a sleeping one pulls only the sounds, a silent pull
    // after each, and what it pulled before it first slept.
    const std::size_t pulls = pulled.size() / 2 / PULL_FRAMES;
    EXPECT_LE(pulls, 3 * (SOUND_FRAMES / PULL_FRAMES + 3) + 3) << pulls << " pulls";
}

namespace {

std::atomic<bool> s_mixing{false};

// A mix that takes long enough for the main thread to fork in the middle of it.
bool SlowMix(std::int16_t* out, std::size_t frames)
{
    s_mixing = true;
    std::fill(out, out + 2 * frames, std::int16_t{0});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s_mixing = false;
    return true;
}

} // namespace

// SDL2 shows a message box in a forked process. A fork in the middle of a mix would give that process a lock the
// mix held (the allocator's among them) with no thread left to release it: the box never comes.
TEST(SdlAudioDevice, AForkWaitsForTheMixUnderWayToEnd)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(device::Open(&SlowMix));
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(test::WaitUntil([] { return s_mixing.load(); }, 10, 1));
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(s_mixing ? 1 : 0);
        ASSERT_GT(child, 0);
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the process forked in the middle of a mix";
    }
    device::Close();
}
