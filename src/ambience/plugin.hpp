// ambience::AmbiencePlugin: the scenery that makes a map look alive around the hero. Each map
// gets its flocks, leaves, snow, embers, rain and sand layers on arrival (cleared on a map
// switch and when the player leaves the game); per frame the flocks fly, the leaves blow, the
// rain falls with its splashes and the fortress weather, the sandstorm scrolls, mist puffs
// drift and thunder flashes light the ground; Guardian Angels and Dark Ravens fly around their
// owners, mounts stand under their riders (also on the select screen) and Bahamuts swim under
// the Dizizi sea.
#pragma once

#include "engine/app/fwd.hpp"

namespace ambience {

struct AmbiencePlugin {
    void build(engine::app::App& app) const;
};

}  // namespace ambience
