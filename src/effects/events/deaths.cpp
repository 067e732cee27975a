// The ends of fallen actors: castle bursts, bones, boulders and ice.
#include "effects/events/deaths.hpp"

#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"
#include "monsters/look.hpp"
#include "worlds/worlds.hpp"

namespace effects {

using engine::ecs::MessageReader;
using engine::ecs::MessageWriter;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;

namespace {

// Red sits a little below 1 and blue a little above, which makes the pieces look cold. It is used
// only when an ice skin was found.
constexpr glm::vec3 ICE_TINT{0.95f, 1.0f, 1.1f};

// The row is matched by kind, not by index, so the table may be reordered, except that its first
// row doubles as the answer for a kind without a row.
const BreakUp& break_up(monsters::Debris kind) {
    for (const BreakUp& b : BREAK_UPS)
        if (b.kind == kind) return b;
    return BREAK_UPS[0];
}

// A scattered point within 64 s sideways and `up` s above the body: three draws, x, y, then z.
glm::vec3 scattered(Roll& roll, glm::vec3 at, float s, float up) {
    // Each draw is its own declarator, which fixes their order. At rx = 0.75 and s = 2 the x
    // offset is (96 - 64) * 2 = 64 units.
    const float rx = roll.draw(), ry = roll.draw(), rz = roll.draw();
    return {at.x + (128 * rx - 64) * s, at.y + (128 * ry - 64) * s, at.z + up * rz * s};
}

// A skin decides both the tint and the texture, so the two go together: without one, the models
// keep their own look.
void pieces(Fxs& fxs, Roll& roll, const BreakUp& b, glm::vec3 at, float s, const std::optional<std::string>& skin) {
    const std::optional<glm::vec3> tint = skin ? std::optional(ICE_TINT) : std::nullopt;
    // This only borrows the characters of `skin`, a string owned by breaks that lives until that
    // call ends.
    const std::optional<std::string_view> texture = skin ? std::optional<std::string_view>(*skin) : std::nullopt;
    const auto one = [&](std::string_view model, glm::vec3 point) { debris_as(fxs, roll, model, point, 0, tint, s, texture); };
    // Bones start at fixed heights over the body, 150 for the first model and 100 for the rest;
    // these heights do not grow with s.
    if (b.kind == monsters::Debris::Bones) {
        one(b.first, at + glm::vec3(0, 0, 150));
        for (int i = 0; i < b.second_count; ++i) one(b.second, at + glm::vec3(0, 0, 100));
        return;
    }
    // The position is worked out before `one` runs, so its three draws come ahead of any that
    // debris_as makes.
    for (int i = 0; i < b.first_count; ++i) one(b.first, scattered(roll, at, s, 180));
    for (int i = 0; i < b.second_count; ++i) one(b.second, scattered(roll, at, s, 180));
}

void frost(Fxs& fxs, Roll& roll, glm::vec3 at, float s) {
    for (int i = 0; i < 10; ++i) (void)ice_shard_as(fxs, roll, scattered(roll, at, s, 120), {0, -1, 0}, 0.7f * s);
    for (int i = 0; i < 14; ++i) {
        // All six draws are taken first, in index order: x, y, z, size, rise, angle. Rearranging
        // the assignments below therefore leaves the random sequence alone.
        float r[6];
        for (float& v : r) v = roll.draw();
        Particle p;
        p.texture = "Effect/smoke01.OZJ";
        p.life = 40;
        p.pos = {at.x + (140 * r[0] - 70) * s, at.y + (140 * r[1] - 70) * s, at.z + (130 * r[2] + 20) * s};
        p.size = (0.5f * r[3] + 0.9f) * s;
        p.rise = (r[4] + 0.5f) * s;
        p.size_step = 0.03f * s;
        p.angle = 360 * r[5];
        p.colour = {0.55f, 0.7f, 0.9f};
        p.fade_out = 25;
        (void)fxs.scene.push(p);
    }
}

void breaks(Fxs& fxs, Roll& roll, const actors::Actor& a, glm::vec3 at, MessageWriter<audio::SfxAt>& sounds) {
    const std::uint8_t k = a.breaks();
    // The raw byte is checked before it is cast, and the kind before it is dereferenced. Values
    // above Ice are dropped, so a debris kind numbered after it would need this bound raised.
    if (k == monsters::NO_DEBRIS || k > std::uint8_t(monsters::Debris::Ice) || !a.kind) return;
    const auto kind = monsters::Debris(k);
    const std::uint16_t m = *a.kind;
    const float s = monsters::debris_size(m);
    // This stays empty when the monster has no look or the look has no model path. Ice stones are
    // then thrown untinted, but the frost and the ice sound still follow, since they test the
    // kind.
    std::optional<std::string> skin;
    if (kind == monsters::Debris::Ice)
        if (const auto look = monsters::look(m); look && !look->model.empty()) skin = ice_skin(look->model);
    const BreakUp& b = break_up(kind);
    pieces(fxs, roll, b, at, s, skin);
    if (kind == monsters::Debris::Ice) frost(fxs, roll, at, s);
    sounds.write(audio::SfxAt{kind == monsters::Debris::Ice ? "Sound/eSuddenIce_2.wav" : "Sound/mBone2.wav", at});
    engine::log::debug("effects: {} (monster {}) breaks into {} pieces ({}, {:.1f}x)", a.id, m,
                      b.first_count + b.second_count, monsters::name(kind), s);
}

}  // namespace

std::string ice_skin(std::string_view model) {
    std::string out(model);
    // Both endings have four characters, so the length never changes and the search resumes just
    // past each replacement. The match is case-sensitive: "a/b.bmd" becomes "a/b.OZJ", while
    // "a/b.BMD" stays.
    for (std::size_t at = out.find(".bmd"); at != std::string::npos; at = out.find(".bmd", at + 4)) out.replace(at, 4, ".OZJ");
    return out;
}

void castle_deaths(Fxs fxs, ResMut<Roll> roll, MessageReader<actors::Fell> fell, std::optional<Res<actors::Actors>> actors,
                   Bodies bodies, Query<const actors::Actor> records, MessageWriter<audio::SfxAt> sounds) {
    for (const actors::Fell& f : fell.read()) {
        const auto e = actors ? (*actors)->try_get(f.id) : std::nullopt;
        // A fall is skipped when there is no actor table, when its id is no longer listed, or
        // below when the body has no transform to place the effect at.
        if (!e) continue;
        const engine::render::Transform* t = bodies.try_get(*e);
        if (!t) continue;
        const glm::vec3 at = t->translation;
        if (worlds::is_event_map(fxs.map.number)) {  // on Zeruz Ozedar every death bursts
            (void)spawn_fx(fxs, kinds::DeathBlasts{}, 26, at, {0, -1, 0}, *e);
            engine::log::info("effects: zeruz ozedar death burst on {} as it falls", f.id);
            continue;
        }
        // The actor record is needed only here; the event map burst above works without one.
        if (const actors::Actor* a = records.try_get(*e)) breaks(fxs, *roll, *a, at, sounds);
    }
}

}  // namespace effects
