// effects::Flight: the marker of a spell in flight (energy bolts and fire balls); the
// developer's flight screenshots watch for it.
#pragma once

namespace effects {

struct Flight {};

}  // namespace effects
