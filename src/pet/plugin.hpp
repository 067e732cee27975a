// pet::PetPlugin: Pets and RavenAttack; while playing, the raven's command keys and clicks,
// then the pet frames, info requests and the pet window in Update; the dev opening on entering
// play and the reset on leaving it.
#pragma once

#include "engine/app/fwd.hpp"

namespace pet {

struct PetPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace pet
