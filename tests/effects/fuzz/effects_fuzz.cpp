// libFuzzer target for the effects' raw readers: a run of server frames (each its length byte,
// then that many bytes), each read into one object's buff lists raw and as its decoded events,
// and read for the level-ups, quest rewards, teleport arrivals, hero moves and skill reports
// the effects show. Built only with clang (target effects_fuzz). A crash, a sanitizer report or
// a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "effects/engine/buffs.hpp"
#include "effects/engine/queue.hpp"
#include "effects/looks/bursts.hpp"
#include "net/parse.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    effects::Buffs buffs;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> f) {
        effects::read_buff_frame(buffs, f);
        for (const net::Event& e : net::parse(f)) effects::read_buffs(buffs, e);
        for (const auto& [id, list] : buffs.lists) {
            check(id <= 0x7FFF || id == effects::HERO);
            // A server's whole list is kept as it came, repeats and all; a byte counts it.
            check(list.size() <= 256);
        }
        if (const auto id = effects::levelled(f)) check(*id <= 0x7FFF);
        if (const auto r = effects::rewarded(f)) check(r->first <= 0x7FFF && r->second >= 200 && r->second <= 204);
        if (const auto a = effects::arrived(f)) check(a->id <= 0x7FFF);
        (void)effects::hero_moved(f);
        if (const auto echo = effects::skill_echo(f)) check(echo->caster <= 0x7FFF && echo->target <= 0x7FFF);
    });
    return 0;
}
