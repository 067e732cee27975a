// audio::VornAudioPlugin: the sound cache, the sound messages and the chain of music, the
// playing screen's sound systems and audio::play. The requests other modules write are
// vocab/audio/sfx.hpp.
#pragma once

#include "engine/app/fwd.hpp"

namespace audio {

struct VornAudioPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace audio
