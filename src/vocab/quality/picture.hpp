// quality::WorldPicture: marker of the full-window UI node that shows the world's picture while
// the 3D resolution is lowered. It is a UI node but shows the world, not the interface, so
// whatever hides the interface leaves it alone. Header-only.
#pragma once

namespace quality {

struct WorldPicture {};

}  // namespace quality
