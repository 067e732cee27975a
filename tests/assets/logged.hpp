// The log lines of assets that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::assets {

// The alpha rule in use, said once.
inline constexpr support::Logged COVERAGE{"assets: alpha-tested textures as coverage"};
// The enhanced gold shown or held back, one line per change.
inline constexpr support::Logged ENHANCED_GOLD{"assets: enhanced gold over the Golden Titan {}"};
// A shadow through a cut texture, once per caster.
inline constexpr support::Logged FEATHERED{"assets: {} casts a feathered shadow through a cut texture ({} so far)"};
// The hero's light, said as his tile changes.
inline constexpr support::Logged HERO_LIGHT{"assets: hero light {} at ({}, {}), ground {}"};
// A texture file that is missing, warned once per path.
inline constexpr support::Logged MISSING_TEXTURE{"missing texture"};
// The alpha rule in use, said once.
inline constexpr support::Logged OBJECT_ALPHA{"assets: map objects' alpha textures tested at 0.25"};

}  // namespace logged::assets
