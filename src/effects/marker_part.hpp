// effects::MarkerPart: marks every entity of the click-to-move marker, so that the next marker
// can sweep the old one away at once; the move marker's effect puts it on the pins it leaves.
#pragma once

namespace effects {

// Component without fields.
struct MarkerPart {};

}  // namespace effects
