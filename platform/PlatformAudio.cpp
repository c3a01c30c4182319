/*
 * Runs a software mixer for PCM buffers and one clip player, shared between the caller's thread
 * and the SDL2 device thread. Each buffer handle maps to a Voice that holds shared sample bytes, a
 * 32.32 fixed-point read position and its gains. MixLocked adds every playing voice and the clip
 * into a float accumulator and converts the sum to 16-bit stereo. The device pulls that mix
 * through MixFromDevice, and headless tests pull it through headless::MixAudio. Buffers can only
 * be created after AudioOpen sets s_open. Everything except the main-thread device flags is
 * guarded by s_mutex.
 */
#include "platform/Platform.h"

#include "platform/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace plat {

namespace {

// Fractional bits of the fixed-point positions: ONE_FRAME is one whole frame, and the low 32 bits
// of a position are the fraction used for interpolation.
constexpr int FRACTION_BITS = 32;
constexpr std::uint64_t ONE_FRAME = std::uint64_t{1} << FRACTION_BITS;

// Decoded PCM bytes with their format; shared by the voices made with AudioDuplicateBuffer, so a
// write through any of them changes all of them.
struct Samples {
    AudioFormat format;
    std::vector<std::uint8_t> bytes;
};

// One playing or stopped buffer; several voices may share one sample block.
struct Voice {
    std::shared_ptr<Samples> samples;
    bool playing = false;
    bool loop = false;
    int volume = 0;
    int pan = 0;
    // Any nonzero rate replaces the recorded sample rate when MixVoice computes the step.
    int rate = 0;               // 0: the recorded rate
    // Linear gains derived from volume and pan by UpdateGains; the mixer reads only these, not
    // volume or pan.
    float leftGain = 1.0f;
    float rightGain = 1.0f;
    // Wraps modulo the sample length while looping and is reset to 0 when a non-looping voice runs
    // off its end.
    std::uint64_t position = 0; // frames, 32.32 fixed point
    // Unlike position, this never wraps, so it counts every pass of a loop; AudioPlay resets it.
    std::uint64_t played = 0;   // frames advanced since Play, 32.32 fixed point
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max();  // whole frames of played
    // At the limit the voice stays silent but keeps playing, unless this flag is set, in which
    // case it stops.
    bool stopAtLimit = false;
};

// The mixer state is shared with the device thread under SDL2.
std::mutex s_mutex;
// Set by AudioOpen and cleared by AudioClose; AudioCreateBuffer refuses to create buffers while it
// is false.
bool s_open = false;
bool s_available = true;
bool s_paused = false;
// While set, AudioPlayClip refuses new clips, exactly as if a clip were still sounding.
bool s_clipBusy = false;
// Handles are issued in increasing order starting at 1, so 0 never names a buffer.
AudioBuffer s_nextHandle = 1;
std::map<AudioBuffer, Voice> s_voices;
// The single clip voice; it is empty whenever no clip sounds, which is what AudioClipPlaying
// reports.
std::optional<Voice> s_clip;
bool s_recordClips = false;
std::vector<std::size_t> s_startedClips;
std::vector<std::uint64_t> s_startedClipDigests;
std::vector<std::uint64_t> s_startedBufferDigests;
// Main thread only: a device that failed to open is not tried again until AudioOpen, since every try of a
// missing device costs time and error lines.
bool s_outputFailed = false;
// Counts failed opens only, and the count is read back by headless::FailedOutputOpens.
int s_failedOutputOpens = 0;
// Main thread only: the SDL2 device is put off, and whether anything asked for it meanwhile.
bool s_devicePutOff = false;
// Set when OpenOutputDevice is called while the device is put off, so that AudioOpenPutOffDevice
// knows to open it.
bool s_deviceAsked = false;

// Converts hundredths of a decibel to a linear factor as 10^(dB/20). For example, -2000 gives
// 10^-1 = 0.1. Values at or below AUDIO_VOLUME_MIN give silence, and values of zero or above give
// full gain.
float DecibelGain(int hundredthsDb)
{
    if (hundredthsDb <= AUDIO_VOLUME_MIN)
        return 0.0f;
    if (hundredthsDb >= 0)
        return 1.0f;
    return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Pan attenuates only the opposite side. For example, pan +1000 leaves the right side at full
// volume and scales the left by 10^-0.5, about 0.316; pan 0 leaves both sides at the volume gain.
void UpdateGains(Voice& voice)
{
    const float volume = DecibelGain(voice.volume);
    voice.leftGain = volume * (voice.pan > 0 ? DecibelGain(-voice.pan) : 1.0f);
    voice.rightGain = volume * (voice.pan < 0 ? DecibelGain(voice.pan) : 1.0f);
}

// The blockAlign check only requires a frame to be at least as wide as its samples, so padded
// frames are accepted. For example, 2 channels at 16 bits need blockAlign 4 or more.
bool IsValidFormat(const AudioFormat& format)
{
    if (format.channels < 1 || format.channels > 2)
        return false;
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        return false;
    if (format.sampleRate < AUDIO_MIN_RATE || format.sampleRate > AUDIO_MAX_RATE)
        return false;
    return format.blockAlign >= format.channels * format.bitsPerSample / 8;
}

// Trailing bytes that do not fill a whole frame are never played. For example, 1002 bytes with
// blockAlign 4 give 250 frames.
std::size_t FrameCount(const Samples& samples)
{
    return samples.bytes.size() / static_cast<std::size_t>(samples.format.blockAlign);
}

// 8-bit samples are unsigned with 128 as silence, so 0 maps to -1.0 and 255 to about 0.992. 16-bit
// samples are signed little-endian, so the bytes 00 80 make -32768, which maps to -1.0.
float ReadSample(const Samples& samples, std::size_t offset)
{
    if (samples.format.bitsPerSample == 8)
        return (static_cast<float>(samples.bytes[offset]) - 128.0f) / 128.0f;
    const auto value = static_cast<std::int16_t>(samples.bytes[offset] | (samples.bytes[offset + 1] << 8));
    return static_cast<float>(value) / 32768.0f;
}

// The right sample sits one sample width past the left within the frame. Mono frames feed the same
// value to both sides.
void ReadFrame(const Samples& samples, std::size_t frame, float& left, float& right)
{
    const std::size_t offset = frame * static_cast<std::size_t>(samples.format.blockAlign);
    left = ReadSample(samples, offset);
    right = samples.format.channels == 2 ? ReadSample(samples, offset + samples.format.bitsPerSample / 8) : left;
}

// Adds the voice to out (interleaved stereo) for frames of output; stops it at its end unless it loops.
void MixVoice(Voice& voice, float* out, std::size_t frames)
{
    // The caller guarantees samples is set, because every Voice is created with a sample block.
    const Samples& samples = *voice.samples;
    const std::size_t count = FrameCount(samples);
    if (count == 0) {
        voice.playing = false;
        return;
    }
    const int rate = voice.rate != 0 ? voice.rate : samples.format.sampleRate;
    // The step is source frames per output frame in 32.32 fixed point. For example, a 22050 Hz
    // source advances 0.5 frame (2^31) per output frame at 44100 Hz.
    const std::uint64_t step = (static_cast<std::uint64_t>(rate) << FRACTION_BITS) / AUDIO_OUTPUT_RATE;
    const std::uint64_t end = static_cast<std::uint64_t>(count) << FRACTION_BITS;
    for (std::size_t i = 0; i < frames; ++i) {
        // Compares whole played frames against the limit before mixing each output frame, so the
        // voice falls silent exactly at the limit, even in the middle of a block.
        if ((voice.played >> FRACTION_BITS) >= voice.limit) {
            if (voice.stopAtLimit)
                voice.playing = false;
            return;
        }
        if (voice.position >= end) {
            if (!voice.loop) {
                voice.playing = false;
                voice.position = 0;
                return;
            }
            // Using modulo rather than subtracting end keeps the position inside the sample even
            // when the step is larger than the whole buffer.
            voice.position %= end;
        }
        const std::size_t index = static_cast<std::size_t>(voice.position >> FRACTION_BITS);
        // Interpolates toward the following frame. At the last frame, a looping voice blends
        // toward frame 0, while a non-looping one repeats its last frame.
        const std::size_t next = index + 1 < count ? index + 1 : (voice.loop ? 0 : index);
        // t is the fractional part of the position in [0,1). For example, a fraction of 2^31 gives
        // t = 0.5.
        const float t = static_cast<float>(voice.position & (ONE_FRAME - 1)) / static_cast<float>(ONE_FRAME);
        float l0 = 0, r0 = 0, l1 = 0, r1 = 0;
        ReadFrame(samples, index, l0, r0);
        ReadFrame(samples, next, l1, r1);
        out[2 * i] += (l0 + (l1 - l0) * t) * voice.leftGain;
        out[2 * i + 1] += (r0 + (r1 - r0) * t) * voice.rightGain;
        voice.position += step;
        voice.played += step;
    }
}

// Whether a mix would give anything: a voice or the clip plays and the output is not paused. The caller holds
// s_mutex.
bool SoundingLocked()
{
    if (s_paused)
        return false;
    return s_clip.has_value() ||
           std::any_of(s_voices.begin(), s_voices.end(), [](const auto& entry) { return entry.second.playing; });
}

// Mixes every playing voice and the clip; false when nothing sounded. The caller holds s_mutex.
bool MixLocked(std::int16_t* out, std::size_t frames)
{
    // Kept between calls so the device thread does not allocate on every pull.
    static std::vector<float> accumulator;
    // Nothing is mixed while paused or idle, so no position advances and no clip ends during a
    // pause.
    if (!SoundingLocked()) {
        std::fill(out, out + frames * 2, std::int16_t{0});
        return false;
    }
    // Sums are accumulated in floats so that several voices can exceed full scale before the
    // single clamp in the final conversion.
    accumulator.assign(frames * 2, 0.0f);
    for (auto& [handle, voice] : s_voices)
        if (voice.playing)
            MixVoice(voice, accumulator.data(), frames);
    if (s_clip) {
        MixVoice(*s_clip, accumulator.data(), frames);
        // Dropping the finished clip is what frees the clip player for the next AudioPlayClip and
        // turns AudioClipPlaying false.
        if (!s_clip->playing)
            s_clip.reset();
    }
    for (std::size_t i = 0; i < frames * 2; ++i) {
        // Scales back to 16 bits and saturates, so an overloaded mix clips at -32768 or 32767
        // instead of wrapping around.
        const float value = std::round(accumulator[i] * 32768.0f);
        out[i] = static_cast<std::int16_t>(std::clamp(value, -32768.0f, 32767.0f));
    }
    return true;
}

// Entry point for the device thread; it takes s_mutex for the whole mix, so API calls block for
// the length of one pull.
bool MixFromDevice(std::int16_t* out, std::size_t frames)
{
    const std::lock_guard lock(s_mutex);
    return MixLocked(out, frames);
}

// Returns a pointer into s_voices that stays valid until that entry is erased; callers use it only
// while holding s_mutex.
Voice* FindVoice(AudioBuffer buffer)
{
    const auto it = s_voices.find(buffer);
    return it == s_voices.end() ? nullptr : &it->second;
}

std::uint32_t ReadLe32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t ReadLe16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// A RIFF WAVE file in memory as samples; nullptr when it is not PCM the mixer plays. Every chunk is bounds-checked.
std::shared_ptr<Samples> DecodeWave(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t RIFF_HEADER = 12;
    constexpr std::size_t CHUNK_HEADER = 8;
    constexpr std::size_t PCM_FORMAT_BYTES = 16;
    if (data == nullptr || size < RIFF_HEADER || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0)
        return nullptr;
    std::optional<AudioFormat> format;
    std::size_t offset = RIFF_HEADER;
    // Walks the chunks in order. The fmt chunk must come before data, because a data chunk reached
    // with no format rejects the file.
    while (size - offset >= CHUNK_HEADER) {
        const std::uint8_t* chunk = data + offset;
        const std::size_t available = size - offset - CHUNK_HEADER;
        // The declared length is clamped to the bytes actually present, so a truncated file yields
        // the data it has instead of reading past size.
        const std::size_t length = std::min<std::size_t>(ReadLe32(chunk + 4), available);
        const std::uint8_t* body = chunk + CHUNK_HEADER;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < PCM_FORMAT_BYTES || ReadLe16(body) != 1)
                return nullptr;
            AudioFormat f;
            f.channels = ReadLe16(body + 2);
            // Clamping before the int cast makes oversized rates fail IsValidFormat instead of
            // overflowing.
            f.sampleRate = static_cast<int>(std::min<std::uint32_t>(ReadLe32(body + 4), AUDIO_MAX_RATE + 1));
            f.blockAlign = ReadLe16(body + 12);
            f.bitsPerSample = ReadLe16(body + 14);
            if (!IsValidFormat(f))
                return nullptr;
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format)
                return nullptr;
            auto samples = std::make_shared<Samples>();
            samples->format = *format;
            // Only the first data chunk is used, and it is copied, so the caller's memory need not
            // outlive the call.
            samples->bytes.assign(body, body + length);
            return samples;
        }
        // Chunks are padded to an even size.
        const std::size_t advance = CHUNK_HEADER + length + (length & 1);
        // Stops when padding or the declared length would step past the end of the input, rather
        // than wrapping offset.
        if (advance > size - offset)
            break;
        offset += advance;
    }
    return nullptr;
}

// Under SDL2 the device pulls the mix; headless mixes when a test asks. Called without s_mutex held.
bool OpenOutputDevice()
{
    if (CurrentBackend() == BackendKind::Sdl) {
        // While the device is put off, the request only records that output was wanted and reports
        // success, so playback queues up in the mixer.
        if (s_devicePutOff) {
            s_deviceAsked = true;
            return true;
        }
        return audio_device::Open(&MixFromDevice);
    }
    // The headless path takes s_mutex here, so callers must not hold it; this is why AudioPlayClip
    // calls EnsureOutput before it locks.
    const std::lock_guard lock(s_mutex);
    return s_available;
}

// retryFailed: try a device that failed before again (AudioOpen only).
bool EnsureOutput(bool retryFailed)
{
    // A failure is latched: only AudioOpen passes true to retry, so the clip player does not retry
    // a missing device on each clip.
    if (s_outputFailed && !retryFailed)
        return false;
    s_outputFailed = !OpenOutputDevice();
    if (s_outputFailed)
        ++s_failedOutputOpens;
    return !s_outputFailed;
}

} // namespace

AudioResult AudioOpen()
{
    // A device that failed before is tried again here.
    if (!EnsureOutput(true))
        return AudioResult::NoDriver;
    const std::lock_guard lock(s_mutex);
    s_open = true;
    return AudioResult::Ok;
}

void AudioPutOffDevice()
{
    // Main-thread flag only. It must be set before AudioOpen or a clip asks for output to have any
    // effect.
    s_devicePutOff = true;
}

bool AudioOpenPutOffDevice()
{
    // Reads the request before clearing the flags, so EnsureOutput below actually opens the device
    // rather than putting it off again.
    const bool asked = s_deviceAsked;
    s_devicePutOff = false;
    s_deviceAsked = false;
    if (!asked || EnsureOutput(true))
        return true;
    const std::lock_guard lock(s_mutex);
    // Drops the waiting clip, since with no device nothing would ever play it to its end. Buffers
    // are kept.
    s_clip.reset();
    return false;
}

void AudioClose()
{
    // The clip player is independent of the buffers and keeps the output.
    const std::lock_guard lock(s_mutex);
    // Erasing a voice only drops its reference to the samples, so blocks still shared with other
    // voices survive until their last voice is erased.
    s_voices.clear();
    s_open = false;
}

bool AudioIsOpen()
{
    const std::lock_guard lock(s_mutex);
    return s_open;
}

AudioResult AudioCreateBuffer(const AudioFormat& format, std::size_t bytes, AudioBuffer& out)
{
    out = 0;
    const std::lock_guard lock(s_mutex);
    if (!s_open)
        return AudioResult::Uninitialized;
    if (!IsValidFormat(format))
        return AudioResult::BadFormat;
    if (bytes == 0)
        return AudioResult::InvalidParam;
    if (bytes > AUDIO_MAX_BUFFER_BYTES)
        return AudioResult::OutOfMemory;
    auto samples = std::make_shared<Samples>();
    samples->format = format;
    // Fills the buffer with silence: 128 is the midpoint of unsigned 8-bit samples, and 0 is the
    // midpoint of 16-bit samples.
    samples->bytes.assign(bytes, format.bitsPerSample == 8 ? 128 : 0);
    Voice voice;
    voice.samples = std::move(samples);
    out = s_nextHandle++;
    s_voices.emplace(out, std::move(voice));
    return AudioResult::Ok;
}

AudioResult AudioDuplicateBuffer(AudioBuffer source, AudioBuffer& out)
{
    out = 0;
    const std::lock_guard lock(s_mutex);
    const Voice* original = FindVoice(source);
    if (original == nullptr)
        return AudioResult::InvalidParam;
    Voice voice;
    // Shares the sample block, but the new voice starts stopped with default gains, rate and
    // limit.
    voice.samples = original->samples;
    out = s_nextHandle++;
    s_voices.emplace(out, std::move(voice));
    return AudioResult::Ok;
}

void AudioReleaseBuffer(AudioBuffer buffer)
{
    const std::lock_guard lock(s_mutex);
    s_voices.erase(buffer);
}

AudioResult AudioWriteBuffer(AudioBuffer buffer, std::size_t offset, const void* data, std::size_t size)
{
    const std::lock_guard lock(s_mutex);
    Voice* voice = FindVoice(buffer);
    if (voice == nullptr || (data == nullptr && size != 0))
        return AudioResult::InvalidParam;
    std::vector<std::uint8_t>& bytes = voice->samples->bytes;
    // The check is written as size > bytes.size() - offset so that offset + size cannot overflow.
    if (offset > bytes.size() || size > bytes.size() - offset)
        return AudioResult::InvalidParam;
    if (size != 0)
        std::memcpy(bytes.data() + offset, data, size);
    return AudioResult::Ok;
}

AudioResult AudioPlay(AudioBuffer buffer, bool loop)
{
    const std::lock_guard lock(s_mutex);
    Voice* voice = FindVoice(buffer);
    if (voice == nullptr)
        return AudioResult::InvalidParam;
    // Neither the position nor the limit is touched, so play resumes where the voice stopped, and
    // a limit set earlier still applies against the freshly reset played count.
    voice->playing = true;
    voice->loop = loop;
    voice->played = 0;
    if (s_recordClips)
        s_startedBufferDigests.push_back(
            headless::SoundDigest(voice->samples->bytes.data(), voice->samples->bytes.size()));
    // Called on every play, so a device that was idle starts pulling again.
    audio_device::Resume();
    return AudioResult::Ok;
}

AudioResult AudioStop(AudioBuffer buffer)
{
    const std::lock_guard lock(s_mutex);
    Voice* voice = FindVoice(buffer);
    if (voice == nullptr)
        return AudioResult::InvalidParam;
    voice->playing = false;
    return AudioResult::Ok;
}

AudioResult AudioGetStatus(AudioBuffer buffer, bool& playing)
{
    playing = false;
    const std::lock_guard lock(s_mutex);
    const Voice* voice = FindVoice(buffer);
    if (voice == nullptr)
        return AudioResult::InvalidParam;
    playing = voice->playing;
    return AudioResult::Ok;
}

AudioResult AudioSetVolume(AudioBuffer buffer, int hundredthsDb)
{
    const std::lock_guard lock(s_mutex);
    Voice* voice = FindVoice(buffer);
    // Only attenuation is accepted: positive values and values below AUDIO_VOLUME_MIN are rejected
    // rather than clamped.
    if (voice == nullptr || hundredthsDb > 0 || hundredthsDb < AUDIO_VOLUME_MIN)
        return AudioResult::InvalidParam;
    voice->volume = hundredthsDb;
    UpdateGains(*voice);
    return AudioResult::Ok;
}

AudioResult AudioSetPan(AudioBuffer buffer, int pan)
{
    const std::lock_guard lock(s_mutex);
    Voice* voice = FindVoice(buffer);
    if (voice == nullptr || pan < AUDIO_PAN_LEFT || pan > AUDIO_PAN_RIGHT)
        return AudioResult::InvalidParam;
    voice->pan = pan;
    UpdateGains(*voice);
    return AudioResult::Ok;
}

AudioResult AudioSetFrequency(AudioBuffer buffer, int hz)
{
    const std::lock_guard lock(s_mutex);
    Voice* voice = FindVoice(buffer);
    if (voice == nullptr || (hz != 0 && (hz < AUDIO_MIN_RATE || hz > AUDIO_MAX_RATE)))
        return AudioResult::InvalidParam;
    // Takes effect on the next mix, because MixVoice recomputes the step on every call.
    voice->rate = hz;
    return AudioResult::Ok;
}

AudioResult AudioGetPlayedBytes(AudioBuffer buffer, std::uint64_t& out)
{
    out = 0;
    const std::lock_guard lock(s_mutex);
    const Voice* voice = FindVoice(buffer);
    if (voice == nullptr)
        return AudioResult::InvalidParam;
    // Counts whole frames only. For example, 2.5 frames played at blockAlign 4 report 8 bytes.
    out = (voice->played >> FRACTION_BITS) * static_cast<std::uint64_t>(voice->samples->format.blockAlign);
    return AudioResult::Ok;
}

AudioResult AudioSetPlayLimit(AudioBuffer buffer, std::uint64_t playedBytes, bool stopThere)
{
    const std::lock_guard lock(s_mutex);
    Voice* voice = FindVoice(buffer);
    if (voice == nullptr)
        return AudioResult::InvalidParam;
    // Whole frames, rounded up: a limit inside a frame lets that frame play.
    const auto blockAlign = static_cast<std::uint64_t>(voice->samples->format.blockAlign);
    // For example, 10 bytes at blockAlign 4 give a limit of 3 frames.
    voice->limit = playedBytes / blockAlign + (playedBytes % blockAlign != 0 ? 1 : 0);
    voice->stopAtLimit = stopThere;
    return AudioResult::Ok;
}

void AudioPauseOutput(bool paused)
{
    const std::lock_guard lock(s_mutex);
    s_paused = paused;
    if (!paused)
        audio_device::Resume();
}

bool AudioPlayClip(const void* waveFile, std::size_t size)
{
    // Runs before the lock because OpenOutputDevice may take s_mutex itself. It does not retry a
    // device that failed.
    const bool output = EnsureOutput(false);
    const std::lock_guard lock(s_mutex);
    // A busy player rejects the clip before decoding, so rejected clips are never recorded.
    if (s_clip || s_clipBusy)
        return false;
    std::shared_ptr<Samples> samples = DecodeWave(static_cast<const std::uint8_t*>(waveFile), size);
    if (s_recordClips) {
        // An undecodable clip is still recorded, with 0 as both its size and its digest.
        s_startedClips.push_back(samples ? size : 0);
        s_startedClipDigests.push_back(samples ? headless::SoundDigest(waveFile, size) : 0);
    }
    // Without an output nothing would ever finish the clip, so it is not kept.
    if (!samples || !output)
        return true;
    Voice clip;
    clip.samples = std::move(samples);
    clip.playing = true;
    s_clip = std::move(clip);
    // Resumes only once a clip is actually kept; the early returns above start no output.
    audio_device::Resume();
    return true;
}

bool AudioCanPlayClip(const void* waveFile, std::size_t size)
{
    // Uses the same decoder as AudioPlayClip and discards the result, so the two calls agree on
    // what can play.
    return DecodeWave(static_cast<const std::uint8_t*>(waveFile), size) != nullptr;
}

void AudioStopClip()
{
    const std::lock_guard lock(s_mutex);
    s_clip.reset();
}

bool AudioClipPlaying()
{
    const std::lock_guard lock(s_mutex);
    return s_clip.has_value();
}

namespace headless {

void ResetAudio()
{
    // Called before taking s_mutex because AudioClose locks it itself, and std::mutex is not
    // recursive.
    AudioClose();
    const std::lock_guard lock(s_mutex);
    s_clip.reset();
    s_available = true;
    s_paused = false;
    s_clipBusy = false;
    s_recordClips = false;
    s_startedClips.clear();
    s_startedClipDigests.clear();
    s_startedBufferDigests.clear();
    s_outputFailed = false;
    s_failedOutputOpens = 0;
    s_devicePutOff = false;
    s_deviceAsked = false;
}

void SetAudioAvailable(bool available)
{
    // Releasing the buffers first matches what a missing device means to callers: nothing remains
    // open.
    if (!available)
        AudioClose();
    const std::lock_guard lock(s_mutex);
    s_available = available;
}

void SetClipPlayerBusy(bool busy)
{
    const std::lock_guard lock(s_mutex);
    s_clipBusy = busy;
}

std::vector<std::int16_t> MixAudio(std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2, 0);
    const std::lock_guard lock(s_mutex);
    // The true or false result is ignored, because the buffer is already zeroed and MixLocked
    // writes silence when nothing sounds.
    MixLocked(out.data(), frames);
    return out;
}

int PlayingAudioBuffers()
{
    const std::lock_guard lock(s_mutex);
    return static_cast<int>(std::count_if(s_voices.begin(), s_voices.end(),
                                          [](const auto& entry) { return entry.second.playing; }));
}

int FailedOutputOpens()
{
    // Read without s_mutex, because this counter is only touched on the main thread.
    return s_failedOutputOpens;
}

void RecordStartedClips()
{
    const std::lock_guard lock(s_mutex);
    // Clears all three records so that the indices in each list refer to starts after this call.
    s_recordClips = true;
    s_startedClips.clear();
    s_startedClipDigests.clear();
    s_startedBufferDigests.clear();
}

// Returns a reference into the live record; it changes with later clip starts.
const std::vector<std::size_t>& StartedClips()
{
    return s_startedClips;
}

const std::vector<std::uint64_t>& StartedClipDigests()
{
    return s_startedClipDigests;
}

const std::vector<std::uint64_t>& StartedBufferDigests()
{
    return s_startedBufferDigests;
}

// Hashes each byte in order; a zero-length input returns the starting constant.
std::uint64_t SoundDigest(const void* data, std::size_t size)
{
    // 64-bit FNV-1a.
    std::uint64_t digest = 14695981039346656037ull;
    const auto* const bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        digest ^= bytes[i];
        digest *= 1099511628211ull;
    }
    return digest;
}

} // namespace headless

} // namespace plat
