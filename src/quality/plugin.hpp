// quality::QualityPlugin: Fps and WorkMs, the render scale and frame count in Update, the
// gamma pass following the camera in PostUpdate, and frame pacing last of all.
#pragma once

#include "engine/app/fwd.hpp"

namespace quality {

struct QualityPlugin {
    void build(engine::app::App& app) const;
    // The pacing system is added here, after every plug-in's build, so it ends the frame.
    void finish(engine::app::App& app) const;
};

}  // namespace quality
