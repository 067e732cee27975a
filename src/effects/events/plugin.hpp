// effects::EffectEventsPlugin: the effects other modules, bosses, event maps and places ask
// for by message (tanker shots, persona spirits, map flames, medals, castle smoke, mists).
#pragma once

#include "engine/app/fwd.hpp"

namespace effects {

struct EffectEventsPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace effects
