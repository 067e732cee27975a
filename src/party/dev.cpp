// Developer switches that drive the party without a second player: an automatic invitation
// (VORN_PARTY_INVITE), an automatic leave (VORN_PARTY_LEAVE) and a fake party played in as
// server frames (VORN_FAKE_PARTY). A value that does not parse switches its feature off.
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/net.hpp"
#include "party/systems.hpp"

namespace party {

using namespace engine::ecs;

namespace {

constexpr double FAKE_EVERY = 2.0;  // seconds between the fake party's life frames
constexpr std::uint8_t C1 = 0xC1;

void put_u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// One 24-byte member record: name, slot, map 0, tile (130, 125), two zero bytes, life, max.
void put_member(Bytes& b, std::string_view name, std::uint8_t slot, std::uint32_t life) {
    const Bytes field = net::padded(name, 10);
    b.insert(b.end(), field.begin(), field.end());
    b.insert(b.end(), {slot, 0, 130, 125, 0, 0});
    put_u32(b, life);
    put_u32(b, 100);
}

// Each partner's life step runs 10, 9, .., 0 and round again, from a phase of its own.
std::uint8_t fake_share(std::size_t i, std::uint8_t tick) {
    constexpr std::array<std::uint8_t, 5> PHASE = {0, 7, 4, 1, 9};
    return std::uint8_t((PHASE[i] + 11 - tick % 11) % 11);
}

double now_of(const Clock& clock) { return clock ? (*clock)->elapsed_secs_f64() : 0.0; }

// The switch's time has come (read on the first run).
bool due(Switch& s, std::string_view var, const Clock& clock) {
    if (!s.value) s.value = seconds(env::raw(var));
    return !s.done && *s.value && now_of(clock) >= **s.value;
}

// The player to invite: the one under the pointer, else the one nearest to the hero.
std::optional<std::uint16_t> target(const std::optional<Res<combat::Hovered>>& hovered, const Query<const actors::Actor>& in_view,
                                    const Query<const player::Player>& hero) {
    if (hovered && (*hovered)->actor)
        if (const actors::Actor* a = in_view.try_get(*(*hovered)->actor); a && !a->kind) return a->id;
    const player::Player* me = nullptr;
    for (const player::Player& p : hero) me = &p;
    if (!me) return std::nullopt;
    std::optional<std::pair<std::int64_t, std::uint16_t>> best;
    for (const actors::Actor& a : in_view) {
        if (a.kind || a.dead) continue;
        const std::int64_t d = std::max(std::abs(std::int64_t(a.tile.x) - me->tile.x), std::abs(std::int64_t(a.tile.y) - me->tile.y));
        if (!best || d < best->first) best = {d, a.id};
    }
    if (!best) return std::nullopt;
    return best->second;
}

}  // namespace

Fake fake_party(std::string_view hero, std::uint64_t count, std::uint8_t tick) {
    const std::size_t n = std::size_t(std::clamp<std::uint64_t>(count, 2, 5));
    Fake f;
    f.list = {C1, std::uint8_t(5 + 24 * n), 0x42, 0x01, std::uint8_t(n)};
    put_member(f.list, hero, 0, 100);
    for (std::size_t i = 1; i < n; ++i)
        put_member(f.list, fmt::format("Partner{}", i), std::uint8_t(i), 10u * fake_share(i, tick));
    f.life = {C1, std::uint8_t(4 + n), 0x44, std::uint8_t(n), 0x0A};
    for (std::size_t i = 1; i < n; ++i) f.life.push_back(std::uint8_t(i * 16 + fake_share(i, tick)));
    return f;
}

std::optional<double> seconds(std::optional<std::string_view> value) {
    if (!value || value->empty()) return std::nullopt;
    std::string_view t = *value;
    if (t.front() == '+') t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(v) || v < 0) return std::nullopt;
    return v;
}

void dev_invite(Clock clock, std::optional<Res<combat::Hovered>> hovered, Query<const actors::Actor> in_view,
                Query<const player::Player> hero, MessageWriter<social::Social> requests, Local<Switch> state) {
    if (!due(*state, "VORN_PARTY_INVITE", clock)) return;
    const std::optional<std::uint16_t> id = target(hovered, in_view, hero);
    if (!id) return;  // nobody in view yet: the next frame looks again
    state->done = true;
    engine::log::info("party: VORN_PARTY_INVITE: inviting {}", *id);
    requests.write(social::Social{social::Social::Party{*id}});
}

void dev_leave(Clock clock, Res<Party> party, std::optional<Res<hud::Stats>> stats, Line line, Local<Switch> state) {
    if (!due(*state, "VORN_PARTY_LEAVE", clock)) return;
    state->done = true;
    const Member* me = party->find(hero_name(stats));
    if (!me) return;
    engine::log::info("party: VORN_PARTY_LEAVE: leaving a party of {}", party->count());
    if (net::Net* net = line_of(line)) net->send(leave_frame(me->slot));
}

void dev_party(Clock clock, std::optional<Res<hud::Stats>> stats, MessageWriter<online::NetEvent> events, Local<Faking> state) {
    if (!state->count) {
        const auto v = env::raw("VORN_FAKE_PARTY");
        state->count = v ? text::parse_uint<std::uint64_t>(*v) : std::nullopt;
    }
    if (!*state->count) return;
    std::string name(hero_name(stats));
    if (name.empty() && env::present("VORN_MAP")) name = "Hero";
    if (name.empty()) return;
    const double now = now_of(clock);
    if (!state->at) {
        engine::log::info("party: fake party of {} (VORN_FAKE_PARTY)", std::clamp<std::uint64_t>(**state->count, 2, 5));
        events.write(online::NetEvent{net::Event{net::Event::Raw{fake_party(name, **state->count, 0).list}}});
        state->at = now;
        return;
    }
    if (now < *state->at + FAKE_EVERY) return;
    state->tick = std::uint8_t(state->tick + 1);
    events.write(online::NetEvent{net::Event{net::Event::Raw{fake_party(name, **state->count, state->tick).life}}});
    state->at = now;
}

}  // namespace party
