// libFuzzer target for what the HUD reads from the server: each input is a run of frames
// (a length byte, then that many bytes), each taken as the session hands it over: the raw
// frame to the shield rules (hud::note_frame), the damage numbers' hit reader and the target
// bar's life memory, then its events from the event decoder to the numbers the HUD keeps
// (hud::note); a character info frame enters the world first. Built only with clang (target hud_fuzz). A crash, a sanitizer report or a
// broken promise (a trap) is a finding:
//   - note_frame says it changed the shield exactly when it did, and a hit on the hero never
//     raises it;
//   - ids have 15 bits; a frame too short for its kind reads as none;
//   - the monsters a viewport frame lists are the ones the event decoder puts in view;
//   - a raise grows the one stat it names (never past 65535) and never the unspent points; a
//     level past 65535 stands at 65535.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "hud/frames.hpp"
#include "net/event.hpp"
#include "net/parse.hpp"
#include "net/session.hpp"
#include "vocab/hud/stats.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

void shield(hud::Stats& s, std::span<const std::uint8_t> f) {
    const std::uint32_t sd = s.sd, max_sd = s.max_sd;
    const bool changed = hud::note_frame(s, f);
    check(changed == (s.sd != sd || s.max_sd != max_sd));
    const auto hit = hud::HitFrame::read(f);
    check(hit.has_value() == (f.size() >= 16 && f[0] == 0xC1 && f[2] == 0x11));
    if (hit) {
        check(hit->target <= 0x7FFF && hit->kind() <= 15);
        if (hit->target == 0x0200) check(s.sd <= sd && s.max_sd == max_sd);
    }
}

void life_memory(std::span<const std::uint8_t> f, const std::vector<net::Event>& events) {
    if (const auto hit = hud::other_hit(f)) check(f.size() >= 7 && hit->id <= 0x7FFF);
    const std::vector<hud::Seen> seen = hud::creatures_seen(f);
    if (seen.empty()) return;
    check(f.size() >= 7 && f[0] == 0xC2 && seen.size() <= (f[3] == 0x13 ? f[4] : 1u));
    std::vector<std::uint16_t> in_view;
    for (const net::Event& e : events)
        if (const auto* v = std::get_if<net::Event::InView>(&e)) in_view.push_back(v->id);
    for (const hud::Seen& m : seen) {
        check(m.id <= 0x7FFF);
        // The event decoder drops a listing it cannot read whole, and the hero's own record.
        if (!in_view.empty() && m.id != 0x0200) check(std::find(in_view.begin(), in_view.end(), m.id) != in_view.end());
    }
}

void numbers(hud::Stats& s, const net::Event& e) {
    const hud::Stats before = s;
    hud::note(s, e);
    if (const auto* r = std::get_if<net::Event::StatRaised>(&e)) {
        check(s.points <= before.points);
        for (std::size_t i = 0; i < s.stats.size(); ++i)
            check(i == r->stat ? s.stats[i] >= before.stats[i] : s.stats[i] == before.stats[i]);
    }
    // A level-up's 32 bits carry the level below and the points left to spend above.
    if (const auto* l = std::get_if<net::Event::LevelUp>(&e))
        check(s.level == (l->level & 0xFFFF) && s.points == (l->level >> 16));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    hud::Stats s;
    net::CharInfo chosen;
    chosen.name = "Ayla";
    chosen.class_ = 3;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> f) {
        // The character info (F3 03) enters the world as the session reads it, in place of the
        // typed events; its raw frame comes last.
        if (f.size() >= 4 && f[2] == 0xF3 && f[3] == 0x03)
            if (const auto world = net::entered(f, chosen)) {
                for (const net::Event& e : *world) numbers(s, e);
                check(s.name == chosen.name);
            }
        const std::vector<net::Event> events = net::parse(f);
        shield(s, f);
        life_memory(f, events);
        for (const net::Event& e : events) numbers(s, e);
    });
    return 0;
}
