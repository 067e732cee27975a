// libFuzzer target for the fight's reader of the player-killer frames (combat::pk_frame): a run
// of server frames (each its length byte, then that many bytes), each read for the murderer
// level of a player in view, whose levels are kept by id. Built only with clang (target
// combat_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "combat/server.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    combat::PkStates states;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> f) {
        const auto pk = combat::pk_frame(f);
        if (!pk) return;
        check(f.size() >= 7 && pk->id <= 0x7FFF && pk->id != 512);
        states.levels[pk->id] = pk->level;
        check(states.try_get(pk->id) == pk->level);
    });
    return 0;
}
