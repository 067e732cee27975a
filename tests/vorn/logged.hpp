// The log lines of vorn that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::vorn {

// Any line of the module.
inline constexpr support::Logged ANY{"vorn:"};
// A file that is no plain file of a sane size: a pipe, a device, a folder, one past its limit.
inline constexpr support::Logged READ_AS_MISSING{"vorn: {} is {}; read as missing"};
// The folder a map's 24-bit ground heights come from.
inline constexpr support::Logged HEIGHT_MAP_24{"vorn: 24-bit height map in {}"};

}  // namespace logged::vorn
