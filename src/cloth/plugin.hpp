// cloth::ClothPlugin: capes, streamers and robes hung on skinned models as simulated cloth,
// stepped after the models are posed and before transforms are propagated.
#pragma once

#include "engine/app/fwd.hpp"

namespace cloth {

struct ClothPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace cloth
