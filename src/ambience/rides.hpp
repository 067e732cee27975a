// ambience::Rides: the worn slots of a figure, from which the ambient pets and mounts show the
// creature it rides or leads. The ambient scenery is not built yet; figures carry it already.
// Header-only; the plug-in is a stand-in (main_plugins.hpp).
#pragma once

#include "net/event.hpp"

namespace ambience {

struct Rides {
    net::WornSet worn{};  // right hand, left hand, helm, armor, pants, gloves, boots, wings, pet
};

}  // namespace ambience
