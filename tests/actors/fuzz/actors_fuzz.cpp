// libFuzzer target for the raw frames the actors read themselves (actors/frames.hpp): every
// input is one frame, handed to the map-move test, the fresh marks of the viewport frames, the
// action frame and the event maps' pose call, and to the event decoder they stand beside.
// Built only with clang (target actors_fuzz). A crash, a sanitizer report or a broken promise
// (a trap) is a finding:
//   - ids have 15 bits; a target is never 0; a frame too short for its kind reads as none;
//   - a viewport frame marks no more actors fresh than it lists, and every actor it marks is
//     one the event decoder puts in view from the same frame (when that decoder takes it);
//   - an attack's actor and target are the ones the event decoder reads from the frame;
//   - the names the actors take from the events (players, summons' owners) are valid UTF-8
//     and keep the text helpers' promises, which their name tags are cut and drawn with.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "actors/frames.hpp"
#include "net/parse.hpp"
#include "tests/support/fuzz/text_checks.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

std::vector<std::uint16_t> in_view(const std::vector<net::Event>& events) {
    std::vector<std::uint16_t> ids;
    for (const net::Event& e : events)
        if (const auto* v = std::get_if<net::Event::InView>(&e)) ids.push_back(v->id & 0x7FFF);
    return ids;
}

void viewport(std::span<const std::uint8_t> f, const std::vector<net::Event>& events) {
    const std::vector<std::uint16_t> fresh = actors::fresh_ids(f);
    if (fresh.empty()) return;
    check(f.size() >= 7 && f[0] == 0xC2);
    const std::size_t listed = f[3] == 0x13 ? f[4] : 1;
    check(fresh.size() <= listed);
    const std::vector<std::uint16_t> seen = in_view(events);
    for (std::uint16_t id : fresh) {
        check(id <= 0x7FFF);
        // The event decoder drops a listing it cannot read whole, and the hero's own record.
        if (!seen.empty() && id != 0x0200) check(std::find(seen.begin(), seen.end(), id) != seen.end());
    }
}

void names(const std::vector<net::Event>& events) {
    for (const net::Event& e : events) {
        const std::string* name = nullptr;
        if (const auto* v = std::get_if<net::Event::InView>(&e); v && v->name) name = &*v->name;
        if (const auto* o = std::get_if<net::Event::ObjectName>(&e)) name = &o->name;
        if (!name) continue;
        check(text::is_utf8(*name));
        fuzz_text::check_text(*name);
    }
}

void action(std::span<const std::uint8_t> f, const std::vector<net::Event>& events) {
    const auto a = actors::action_frame(f);
    if (!a) return;
    check(f.size() >= 7 && f[0] == 0xC1 && f[2] == 0x18);
    check(a->id <= 0x7FFF && (!a->target || (*a->target != 0 && *a->target <= 0x7FFF)));
    check(a->target.has_value() <= (f.size() >= 9));
    for (const net::Event& e : events)
        if (const auto* attack = std::get_if<net::Event::Action>(&e))
            check(attack->actor == a->id && attack->target == a->target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> f(data, size);
    const std::vector<net::Event> events = net::parse(f);
    if (actors::map_move(f)) check(size >= 7 && f[0] == 0xC3);
    viewport(f, events);
    action(f, events);
    names(events);
    if (const auto call = actors::event_pose_frame(f)) check(size >= 4 && *call == f[3]);
    return 0;
}
