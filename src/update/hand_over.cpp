// Hand-over at start: a program outside an install, or an install without a release
// manifest, has no downloaded release to compare with and starts as it is.
#include "update/plugin.hpp"

#include "vorn/files.hpp"

namespace update {

void hand_over() {
    auto bundle = vorn::bundled();
    if (!bundle) return;
    if (!vorn::exists(*bundle / "manifest.txt")) return;
    // No downloaded release is installed beside the running copy until the updater
    // installs one; the running copy is the newest on disk.
}

}  // namespace update
