// Fake and raw server packets: VORN_FAKE plays frames into the client as if the server had
// sent them (decoded by the line's own decoder), VORN_SEND puts client packets on the line
// through its own framing and cipher. Both act only in developer runs: a packet the player
// never asked for must not reach the game or the server from a stray variable.
#include <algorithm>

#include "dev/script.hpp"
#include "dev/systems.hpp"
#include "engine/log/log.hpp"
#include "net/parse.hpp"

namespace dev {

using namespace engine::ecs;
using engine::time::now_of;

namespace {

bool in_world(const std::optional<Res<hud::Stats>>& stats) { return stats && !(*stats)->name.empty(); }

// "px+2" or "py-1": the signed offset after the two letters.
std::optional<std::int64_t> offset(std::string_view word, std::string_view prefix) {
    if (!word.starts_with(prefix)) return std::nullopt;
    std::string_view rest = word.substr(prefix.size());
    bool negative = false;
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    auto n = whole(rest, 1u << 30);
    if (!n) return std::nullopt;
    return negative ? -std::int64_t(*n) : std::int64_t(*n);
}

// Reads the script of `name` once; outside a developer run it is dropped with a warning, in
// one it is said once that the packets are staged.
bool developer_script(Script& script, const char* name, std::string_view what) {
    if (script.read) return script.steps.has_value();
    if (!script.load(name)) return false;
    if (!developer_run()) {
        engine::log::warn("dev: {} is ignored outside developer runs (VORN_OFFSCREEN, VORN_USER)", name);
        script.steps.reset();
        return false;
    }
    engine::log::info("dev: {} {} (a developer run)", name, what);
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> framed(std::vector<std::uint8_t> bytes) {
    if (bytes.size() < 3) return std::nullopt;
    const std::uint8_t kind = bytes[0];
    if (kind == 0xC1 || kind == 0xC3) {
        if (bytes.size() > 0xFF) return std::nullopt;
        bytes[1] = std::uint8_t(bytes.size());
    } else if (kind == 0xC2 || kind == 0xC4) {
        if (bytes.size() < 4 || bytes.size() > 0xFFFF) return std::nullopt;
        bytes[1] = std::uint8_t(bytes.size() >> 8);
        bytes[2] = std::uint8_t(bytes.size());
    } else {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> fake_bytes(const std::vector<std::string_view>& words, const FakeContext& c) {
    std::vector<std::uint8_t> out;
    for (std::string_view w : words) {
        if (auto dx = offset(w, "px")) {
            out.push_back(std::uint8_t((c.hero ? c.hero->first : 0) + *dx));
        } else if (auto dy = offset(w, "py")) {
            out.push_back(std::uint8_t((c.hero ? c.hero->second : 0) + *dy));
        } else if (w.starts_with("id:")) {
            auto kind = whole(w.substr(3), 0xFFFF);
            if (!kind) continue;
            auto it = std::find_if(c.monsters.begin(), c.monsters.end(), [&](auto& m) { return m.first == *kind; });
            if (it == c.monsters.end()) return std::nullopt;
            out.push_back(std::uint8_t(it->second >> 8));
            out.push_back(std::uint8_t(it->second));
        } else if (auto b = hex_byte(w)) {
            out.push_back(*b);
        }
    }
    return out;
}

void fake(MessageWriter<online::NetEvent> events, std::optional<Res<engine::time::Time<>>> time,
          std::optional<Res<hud::Stats>> stats, Query<const player::Player> hero, Query<const actors::Actor> actors,
          Local<Fake> state) {
    if (!developer_script(state->script, "VORN_FAKE", "plays its frames as the server's")) return;
    const float now = now_of(time);
    const std::vector<std::string>& steps = *state->script.steps;
    if (!state->shift) {
        if (!in_world(stats) && !var("VORN_MAP")) return;
        float first = 0;
        for (const std::string& s : steps) {
            auto w = words(s);
            if (auto t = w.empty() ? std::nullopt : decimal(w[0])) {
                first = float(*t);
                break;
            }
        }
        state->shift = std::max(now + 1 - first, 0.0f);
        if (*state->shift > 0) engine::log::info("fake packets: world reached late, script moved {:.1f} s later", *state->shift);
    }
    FakeContext context;
    for (const player::Player& p : hero) context.hero = std::pair(p.tile.x, p.tile.y);
    for (const actors::Actor& a : actors)
        if (a.kind && !a.dead) context.monsters.emplace_back(*a.kind, a.id);

    while (state->script.next < steps.size()) {
        const std::string& step = steps[state->script.next];
        std::vector<std::string_view> w = words(step);
        auto t = w.empty() ? std::nullopt : decimal(w[0]);
        if (!t) {
            ++state->script.next;
            continue;
        }
        if (now < *state->shift + float(*t)) break;
        ++state->script.next;
        w.erase(w.begin());
        auto bytes = fake_bytes(w, context);
        if (!bytes) {
            engine::log::info("fake packet skipped (no such monster in view): {}", step);
            continue;
        }
        if (bytes->size() < 3) continue;
        engine::log::info("fake packet: {}", step);
        std::vector<net::Event> decoded = net::parse(*bytes);
        events.write(online::NetEvent{net::Event{net::Event::Raw{*bytes}}});
        for (net::Event& e : decoded) events.write(online::NetEvent{std::move(e)});
    }
}

void send(std::optional<Res<engine::time::Time<>>> time, std::optional<Res<hud::Stats>> stats,
          std::optional<ResMut<online::Server>> server, Local<Script> script) {
    if (!developer_script(*script, "VORN_SEND", "puts its packets on the game server's line") || !in_world(stats)) return;
    const float now = now_of(time);
    const std::vector<std::string>& steps = *script->steps;
    while (script->next < steps.size()) {
        const std::string& step = steps[script->next];
        const std::vector<std::string_view> w = words(step);
        const double at = w.empty() ? 0 : decimal(w[0]).value_or(0);
        if (at > now) break;
        ++script->next;
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 1; i < w.size(); ++i)
            if (auto b = hex_byte(w[i])) bytes.push_back(*b);
        if (bytes.size() < 3) continue;
        // The line takes whole frames only: the header byte must name a frame kind, and the
        // length field is written from the bytes, so a typo cannot desynchronise the line.
        std::optional<std::vector<std::uint8_t>> packet = framed(std::move(bytes));
        if (!packet) {
            engine::log::warn("dev: VORN_SEND {}: not a frame (C1 to C4 and its length), not sent", step);
            continue;
        }
        engine::log::info("dev: VORN_SEND {}", step);
        if (server && (*server)->line) (*server)->line->send(std::move(*packet));
    }
}

}  // namespace dev
