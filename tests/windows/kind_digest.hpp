// The digest of a list of item-kind runs, for the tests that pin the windows' kind lists.
#pragma once

#include <span>

#include "support/digest/digest.hpp"
#include "windows/kinds.hpp"

namespace windows_test {

inline support::TableDigest digest(std::span<const windows::internal::KindRun> runs) {
    support::TableDigest d;
    for (const auto& r : runs) d.row(r.group, r.lo, r.hi, r.min_level, r.max_level);
    return d;
}

}  // namespace windows_test
