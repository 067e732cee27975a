// libFuzzer target for the siege battle's reader of server frames: a run of frames (each its
// length byte, then that many bytes) decoded and applied to one battle state. Built only with
// clang (target siege_war_fuzz); the game's text table stays out (its texts are fixed here).
// A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/text.hpp"
#include "siege_war/war.hpp"
#include "tests/support/fuzz/runs.hpp"
#include "tooltip/texts.hpp"

namespace tooltip {

std::string gt(std::uint32_t) { return "%s %d"; }
std::string fill(std::string_view templ, std::span<const Arg> args) {
    std::string out(templ);
    for (const Arg& a : args) out += a.text;
    return out;
}

}  // namespace tooltip

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    siege_war::War war;
    float now = 0;
    const siege_war::NameOf none = [](std::uint16_t) { return std::optional<std::string>{}; };
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> frame) {
        const auto w = siege_war::decode(frame);
        if (!w) return;
        check(frame.size() >= 5);
        check(text::is_utf8(siege_war::describe(*w)));
        (void)siege_war::apply(war, *w, now += 0.5f, none);
        // One order per group; the lists are never longer than a frame could carry.
        for (std::size_t i = 0; i < war.orders.size(); ++i)
            for (std::size_t j = i + 1; j < war.orders.size(); ++j) check(war.orders[i].group != war.orders[j].group);
        check(war.members.size() <= 65536 && war.npcs.size() <= 255);
    });
    return 0;
}
