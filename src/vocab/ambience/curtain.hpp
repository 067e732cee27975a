// ambience::Curtain: the mark the map build puts on each glowing part of a map's own aurora
// model; the ambience hides those parts and hangs its own curtains when enhanced effects are
// on. Header-only.
#pragma once

namespace ambience {

struct Curtain {};

}  // namespace ambience
