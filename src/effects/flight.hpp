// effects::Flight: the marker of a spell in flight. Spell flights are not spawned by the
// client yet; the developer's flight screenshots already watch for it.
#pragma once

namespace effects {

struct Flight {};

}  // namespace effects
