// libFuzzer target for the hunting helper's settings block as the server sends it (the frame
// after its 4 header bytes, of any length): read into the settings, which must then save into
// a block that reads back the same. Built only with clang
// (target settings_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/base/text.hpp"
#include "vocab/helper/setup.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const helper::Config c = helper::Config::load(std::span(data, size));
    check(c.names.size() <= helper::MOST_NAMES);
    for (const auto& n : c.names) check(!n.empty() && text::is_utf8(n) && n.find('\0') == std::string::npos);
    // Saved, the settings read back the same from then on (the gather bit kept with an area
    // skill); only a name longer than the block keeps may be cut on the first save.
    const helper::Config once = helper::Config::load(c.save(true));
    check(helper::Config::load(once.save(true)) == once);
    for (const auto& n : once.names) check(n.size() <= helper::NAME_BYTES);
    (void)c.rate(size & 1);
    return 0;
}
