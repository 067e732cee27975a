// The echo of the hero's cast, the scan of his spirits and the hit frame.
#include "evil_spirit/evil_spirit.hpp"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <glm/geometric.hpp>

#include "combat/rules.hpp"
#include "engine/log/log.hpp"
#include "net/net.hpp"

namespace evil_spirit {

using namespace engine::ecs;

namespace {

// Without a clock the time reads as 0.
float now(const Clock& time) { return time ? (*time)->elapsed_secs() : 0.0f; }

// Drops the height, so distances are measured flat on the ground.
glm::vec2 ground(const engine::render::Transform& t) { return {t.translation.x, t.translation.y}; }

// The frame's tile byte: truncated toward zero, negatives as 0, at most 255.
std::uint8_t tile_byte(float v) {
    // Written as a negated comparison so that NaN also ends up as 0.
    if (!(v > 0.0f)) return 0;
    // A tile is 100 units: 1234 gives 12. The limit is applied before the cast, because casting a
    // float beyond the byte's range is undefined.
    return static_cast<std::uint8_t>(std::min(v / 100.0f, 255.0f));
}

// An actor without the component counts as visible.
bool hidden(const engine::render::Visibility* v) { return v && *v == engine::render::Visibility::Hidden; }

}  // namespace

// Does not look at a.hidden: cast_echo logs hidden monsters too, while hit filters them out
// itself.
bool monster(const actors::Actor& a) { return a.fighter && !a.look && !a.dead && !combat::name_of(a); }

// With more than five in range the order of the span decides, not the distance, so the caller has
// to sort by id first. A candidate at exactly 150 units still counts.
std::vector<std::uint16_t> pick(std::span<const Candidate> sorted, glm::vec2 point) {
    std::vector<std::uint16_t> ids;
    for (const auto& [id, at] : sorted) {
        if (ids.size() == MAX_TARGETS) break;
        if (glm::distance(at, point) <= SCAN_RADIUS) ids.push_back(id);
    }
    return ids;
}

std::vector<std::uint8_t> hit_frame(glm::vec2 point, std::span<const std::uint16_t> ids) {
    const std::size_t n = std::min(ids.size(), MAX_TARGETS);
    // The second byte is the length of the whole frame: nine fixed bytes plus three per target, so
    // two targets give 15. It and the count byte use the capped n, in step with the loop below.
    std::vector<std::uint8_t> f{0xC3, static_cast<std::uint8_t>(9 + 3 * n), 0xDB, 0x00, SKILL,
                                tile_byte(point.x), tile_byte(point.y), 0x00, static_cast<std::uint8_t>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        // The id goes out high byte first, followed by a zero byte: 0x0123 becomes 01 23 00.
        f.push_back(static_cast<std::uint8_t>(ids[i] >> 8));
        f.push_back(static_cast<std::uint8_t>(ids[i] & 0xFF));
        f.push_back(0x00);
    }
    return f;
}

std::optional<std::uint8_t> parse_uncapped(const char* text) {
    if (!text) return std::nullopt;
    std::string_view s(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // Three digits at most keep the sum below 1000, so it cannot overflow. "+12" gives 12, while a
    // lone "+" and "0012" give nullopt.
    if (s.empty() || s.size() > 3) return std::nullopt;
    unsigned v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 255) return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

void cast_echo(MessageReader<online::NetEvent> events, Clock time, ResMut<Budget> budget, Hero hero, Actors actors) {
    for (const online::NetEvent& m : events.read()) {
        const auto* s = std::get_if<net::Event::AreaSkill>(&m.event);
        if (!s || s->skill != SKILL || s->caster != HERO_ID) continue;
        // The budget is opened before the hero is looked up, so without a single hero only the log
        // line is lost.
        budget->cast_at = now(time);
        budget->packets = 0;
        ++budget->casts;
        if (hero.count() != 1) continue;
        const glm::vec2 us = ground(std::get<1>(*hero.begin()));
        std::vector<std::string> round;
        for (auto [e, a, t, vis] : actors) {
            if (!monster(a)) continue;
            const float tiles = glm::distance(ground(t), us) / 100.0f;
            if (tiles <= LOG_RADIUS_TILES) round.push_back(fmt::format("{}@{:.1f}", a.id, tiles));
        }
        engine::log::info("evil spirit: cast {} round us: {}", budget->casts, fmt::join(round, " "));
    }
}

void hit(MessageReader<SpiritScan> scans, Clock time, ResMut<Budget> budget, Hero hero, Actors actors,
         std::optional<Res<online::Server>> server) {
    if (hero.count() != 1) {
        // Reads the scans without using them, so that they are not taken up later once a hero
        // exists.
        for (const SpiritScan& s : scans.read()) (void)s;
        return;
    }
    const auto [us, at] = *hero.begin();
    const float t = now(time);
    for (const SpiritScan& s : scans.read()) {
        if (s.caster != us) continue;
        std::vector<Candidate> cands;
        for (auto [e, a, tr, vis] : actors)
            if (monster(a) && !a.hidden && !hidden(vis)) cands.emplace_back(a.id, ground(tr));
        // pick relies on this order; only the ids are compared.
        std::ranges::stable_sort(cands, {}, &Candidate::first);
        const glm::vec2 point{s.point.x, s.point.y};
        const std::vector<std::uint16_t> ids = pick(cands, point);
        // A scan that touches nobody costs no packet.
        if (ids.empty()) continue;
        const float d = glm::distance(ground(at), point) / 100.0f;
        const bool active = budget->cast_at && t - *budget->cast_at <= WINDOW_SECS;
        const std::optional<std::uint8_t> count = parse_uncapped(std::getenv("VORN_EVIL_UNCAPPED"));
        // A developer count above 0 overrides both the window and the budget. Unset, invalid or 0,
        // it leaves the normal rule: one frame per scan while the window is open and fewer than
        // five have been counted.
        const unsigned frames = count && *count > 0 ? *count : (active && budget->packets < FRAMES_PER_CAST ? 1 : 0);
        if (frames == 0) {
            engine::log::info("evil spirit: scan {:.1f} tiles out finds {}, not sent (cast {}, {} packets this cast)", d,
                              ids, budget->casts, budget->packets);
            continue;
        }
        for (unsigned i = 0; i < frames; ++i) {
            // Counted even when the line is down and the frame is dropped.
            if (budget->packets < 255) ++budget->packets;
            if (server && (*server)->line) (*server)->get().send(hit_frame(point, ids));
            engine::log::info("evil spirit: hit {} from {:.1f} tiles out (cast {}, packet {} of {})", ids, d,
                              budget->casts, budget->packets, FRAMES_PER_CAST);
        }
    }
}

// Clearing cast_at also closes the window, so scans need a new echo before they send under the
// normal rule.
void reset(ResMut<Budget> budget) { *budget = Budget{}; }

}  // namespace evil_spirit
