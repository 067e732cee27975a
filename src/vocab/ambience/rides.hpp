// ambience::Rides: the worn slots of a figure, from which the ambient pets and mounts show the
// creature it rides or leads. The select screen's figures and the ambience read it, so it
// lives in the vocabulary. Header-only.
#pragma once

#include "net/event.hpp"

namespace ambience {

struct Rides {
    net::WornSet worn{};  // right hand, left hand, helm, armor, pants, gloves, boots, wings, pet
};

}  // namespace ambience
