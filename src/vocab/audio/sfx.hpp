// The sound requests every part of the client writes: a sound file of the game-data folder,
// played as is or as heard from a world position. Header-only; the audio plug-in registers
// and plays them.
#pragma once

#include <glm/vec3.hpp>

#include <string>

namespace audio {

// Message: play the sound file at `path` (relative to the game-data folder) with no position.
struct Sfx {
    std::string path;  // for example "Sound/iButtonClick.wav"
};

// Message: play the sound file as heard from `pos` (world units).
struct SfxAt {
    std::string path;
    glm::vec3 pos{0};
};

}  // namespace audio
