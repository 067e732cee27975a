// libFuzzer target for the guild's reader of server frames: a run of frames (each its length
// byte, then that many bytes) into one guild, with the info requests owed asked for between
// them and the mark pictures that go dropped. Built only with clang (target guild_fuzz). A
// crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "guild/guild.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    guild::Guild g;
    std::uint32_t pictures = 0;
    guild::Ctx ctx;
    ctx.name_of = [](std::uint16_t key) { return key % 3 ? std::string("Hero") : std::string(); };
    ctx.picture = [&](const guild::Cells&) { return guild::Picture{++pictures, 0}; };
    float now = 0;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> frame) {
        const guild::Guild before = g;
        guild::Out out;
        ctx.now = now += 2.5f;
        ctx.window_open = frame.size() % 2;
        ctx.hero_kind = frame.size() % 5;
        guild::read_frame(frame, g, ctx, out);
        guild::ask_again(g, now, out.send);
        (void)guild::dropped_pictures(before, g);
        // A server naming guild after guild, notice after notice, stops at the caps.
        check(g.known.size() <= 1024 && g.asked.size() <= 1024 && g.notices.size() <= 64);
        check(g.list.members.size() <= 255 && g.allies.size() <= 255);
        for (const auto& n : g.notices) check(n.size() <= 3 * 256);
        for (const auto& q : out.asks) check(!q.asker.empty());
        check(out.send.size() <= 1030);
    });
    return 0;
}
