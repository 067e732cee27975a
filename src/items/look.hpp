// The cell and ground poses of a concrete item: its kind's poses, replaced for the few kinds
// whose level selects another model.
#pragma once

#include "items/item_display/poses.hpp"
#include "items/item.hpp"

namespace items {

item_display::Pose look(const Item& item);
item_display::GroundPose ground_look(const Item& item);

}  // namespace items
