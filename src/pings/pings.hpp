// The pings so far: the ping chime, a sound made in memory rather than read from the data
// folder (the audio cache serves it as "Synth/ping.wav").
#pragma once

#include <cstdint>
#include <vector>

namespace pings {

// The chime as a whole RIFF/WAVE file of 6,658 bytes: 22,050 Hz mono 16-bit PCM, 3,307
// samples (0.15 s): one 1,400 Hz pulse, then two at 2,100 Hz, each restarting every 50 ms
// under a 12-per-second decay. The same bytes on every call.
std::vector<std::uint8_t> ping_wav();

}  // namespace pings
