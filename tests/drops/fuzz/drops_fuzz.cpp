// libFuzzer target for the ground drops' readers: a run of frames (each its length byte, then
// that many bytes), each read for the fresh marks of its item and money records and decoded
// into the drops it lists, whose coin copies and offsets are laid out. Built only with clang
// (target drops_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "drops/drops.hpp"
#include "net/parse.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> frame) {
        const std::vector<std::uint16_t> fresh = drops::fresh_items(frame);
        check(fresh.size() <= frame.size() / 9 + 1);  // each record is an id, a tile and an item of 5 bytes or more
        for (std::uint16_t id : fresh) check(id <= 0x7FFF);
        if (const auto money = drops::fresh_money(frame)) check(*money <= 0x7FFF);
        for (const net::Event& e : net::parse(frame)) {
            const auto* g = std::get_if<net::Event::OnGround>(&e);
            if (!g) continue;
            const std::size_t n = drops::copies(g->money);
            check(n >= 1 && n <= 12);
            for (const auto& at : drops::coin_offsets(g->id, n)) check(std::isfinite(at.x) && std::hypot(at.x, at.y) <= 40);
            if (g->item)
                if (const auto it = items::decode(*g->item)) (void)drops::bold_kind(it->group, it->number);
        }
    });
    return 0;
}
