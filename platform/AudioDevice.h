// The real audio output under the software mixer (SDL2). Used only inside platform/.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat::audio_device {

// Fills frames of interleaved stereo 16-bit output; called on the device's own thread. Returns whether anything
// sounded in them: after a pull of nothing the device stops pulling until Resume.
using MixFunction = bool (*)(std::int16_t* out, std::size_t frames);

// Opens the device at AUDIO_OUTPUT_RATE, stereo, 16 bits, and starts pulling from mix; false when there is none.
bool Open(MixFunction mix);
// Stops pulling and closes the device; when it returns, mix is no longer running. The backend calls it before
// shutting SDL down.
void Close();
bool IsOpen();
// Something was queued to sound: a device that stopped pulling pulls again, from the next frame the mix gives.
// Any thread; nothing happens while no device is open.
void Resume();
// Whether the device's thread sleeps until Resume. SDL wakes it for every buffer while it pulls, paused or not,
// so a silent mix would otherwise cost a wake-up 43 times a second.
bool IsWaiting();

} // namespace plat::audio_device
