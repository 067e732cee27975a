// combat::CombatPlugin: the fighting. Its resources (Hovered, Tokens, Stuck, Quiver, Landed,
// PkStates), the actor under the pointer, the server's combat events and PK levels, the
// arrows' release and flight, the fight loop, the walk to an NPC, the stuck action watch and
// the Arena log (plugin.cpp lists them in their schedules).
#pragma once

#include "engine/app/fwd.hpp"

namespace combat {

struct CombatPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace combat
