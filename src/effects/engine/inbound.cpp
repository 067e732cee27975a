// Counting the spells on their way: queued casts with a target, spells in flight with a target,
// and the bodies a twisting slash's sweep has yet to reach.
#include "effects/engine/inbound.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

// Tallies, by object id, the queued and flying spells plus the slash sweeps still to land, and
// publishes the result only when it differs. Each run rebuilds the tally from nothing in the
// scratch table, so no count has to be taken back when a spell ends.
bool on_its_way(const Fx& fx) {
    const std::uint8_t k = fx.number();
    return k == 0 || k == 1 || k == 33 || (k == 45 && fx.speed == 0);
}

// The sweep covers 18 degrees per tick. With a start of 90 and age 5 it has swept 90: a body at
// bearing 120 gives 60 and is passed, one at 200 gives -20, wrapped to 340, and is still ahead.
// From tick 21 the sweep exceeds 360 and nothing is ahead.
bool slash_ahead(float radius, float angle, std::int32_t age, float dx, float dy) {
    if (!(std::sqrt(dx * dx + dy * dy) < radius + 150)) return false;
    const float swept = 18 * float(age);
    float a = std::fmod(angle + swept - std::atan2(dy, dx) * 57.29578f, 360.0f);
    if (a < 0) a += 360;
    return a >= swept;
}

std::string counts_text(const std::unordered_map<std::uint16_t, std::uint32_t>& counts) {
    std::vector<std::pair<std::uint16_t, std::uint32_t>> sorted(counts.begin(), counts.end());
    // Hash table order is unspecified, so sorting by id keeps equal counts reading the same.
    std::ranges::sort(sorted);
    std::string out = "{";
    for (std::size_t i = 0; i < sorted.size(); ++i)
        out += fmt::format("{}{}: {}", i ? ", " : "", sorted[i].first, sorted[i].second);
    return out + "}";
}

void inbound(Query<const Pending> pending, Query<const Fx> effects, Heroes heroes, Targets targets, ResMut<Inbound> out,
             Local<InboundScratch> scratch) {
    std::optional<Entity> hero;
    for (Entity e : heroes) {
        hero = e;
        break;
    }
    // The hero is tested first and gets HERO; another body without an Actor has no id and is not
    // counted.
    const auto id_of = [&](Entity e) -> std::optional<std::uint16_t> {
        if (e == hero) return HERO;
        if (auto t = targets.try_get(e))
            if (const actors::Actor* a = std::get<2>(*t)) return a->id;
        return std::nullopt;
    };
    auto& m = scratch->counts;
    m.clear();
    bool ours = false;
    for (const Pending& p : pending) {
        // A queued cast of the hero without a target also counts as ours.
        if (p.caster == hero && p.target != hero) ours = true;
        if (p.target)
            if (auto id = id_of(*p.target)) ++m[*id];
    }
    for (const Fx& fx : effects) {
        if (on_its_way(fx) && fx.target) {
            if (auto id = id_of(*fx.target)) ++m[*id];
            continue;
        }
        const auto* slash = std::get_if<kinds::TwistingSlash>(&fx.kind);
        if (!slash || slash->delay != 0 || !fx.target) continue;
        const auto centre = targets.try_get(*fx.target);
        if (!centre) continue;
        const glm::vec3 c = std::get<1>(*centre).translation;
        for (auto [e, at, actor] : targets) {
            // The body the slash circles is its centre and has no bearing from itself.
            if (e == *fx.target) continue;
            const glm::vec3 d = at.translation - c;
            if (!slash_ahead(slash->radius, slash->angle, fx.age, d.x, d.y)) continue;
            if (auto id = id_of(e)) ++m[*id];
        }
    }
    // Comparing through read() leaves the resource unmarked; the writes below mark it.
    const Inbound& now = out.read();
    if (m == now.counts && ours == now.ours) return;
    engine::log::debug("effects: spells on their way to {}, ours {}", counts_text(m), ours);
    // The swap hands the old table to the scratch, which clears it on the next run.
    out->counts.swap(m);
    out->ours = ours;
}

}  // namespace effects
