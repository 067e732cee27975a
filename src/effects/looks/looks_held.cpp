// effects::held_sprites: the glowing tips of held weapons. Every effect tick each held weapon
// lights the ground under a few divine and heliacal blades, then draws its tip light, tip table
// or point list as one-tick sprites bound to its bearer's carrying bone, or hands bows, running
// blades and the Voveved weapons to their own code (weapon_lights_bows.cpp, weapon_lights_voveved.cpp); free
// still sprites written for a weapon are bound to that bone at the end of the tick.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "effects/looks/looks.hpp"
#include "effects/engine/poses.hpp"
#include "effects/looks/weapon_lights.hpp"
#include "engine/log/log.hpp"
#include "engine/render/product.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr std::string_view SHINY02 = "Effect/Shiny02.OZJ";
constexpr std::size_t BACK_BONE = 47;   // tip looks skip weapons carried there
constexpr std::size_t HAND_BONE = 33;   // hidden weapons hang there
using Kind = std::pair<std::uint8_t, std::uint16_t>;

// Weapons, as group and index, that light the ground at their bearer's feet in ground_lights.
constexpr Kind DIVINE[] = {{0, 19}, {2, 13}, {4, 18}, {5, 10}};

bool is(const Held& h, std::uint8_t group, std::uint16_t index) { return h.group == group && h.index == index; }

// The sword tip offset of an index, none for indices without a tip light.
std::optional<glm::vec3> sword_tip(std::uint16_t index) {
    // Indices not listed here, such as 18 and 19, go on to the tip tables and point lists in
    // held_tick.
    switch (index) {
    case 4: case 5: case 13: return glm::vec3(0, -110, 5);
    case 7: case 10: return glm::vec3(0, -110, 0);
    case 8: case 9: return glm::vec3(0, -110, -5);
    case 11: case 14: return glm::vec3(0, -150, 0);
    case 12: return glm::vec3(0, -160, 0);
    default: return std::nullopt;
    }
}

// The table points at a constant of staff_tips and is not owned. any_bone lets the look be drawn
// on a weapon carried at BACK_BONE too.
struct TipPick {
    const TipTable* table;
    Lum lum;
    bool any_bone;
};

std::optional<TipPick> tip_table(const Held& h) {
    using namespace staff_tips;
    if (is(h, 0, 18)) return TipPick{&THUNDER_BLADE, Lum::Thunder, false};
    if (is(h, 2, 5)) return TipPick{&CRYSTAL, Lum::Hand, false};
    if (is(h, 2, 6)) return TipPick{&CHAOS_AXE, Lum::Axe, false};
    if (h.group != 5) return std::nullopt;
    switch (h.index) {
    case 4: return TipPick{&GORGON, Lum::Hand, false};
    case 5: return TipPick{&LEGENDARY, Lum::Hand, false};
    case 6: return TipPick{&RESURRECTION, Lum::Hand, false};
    case 7: return TipPick{&CLS, Lum::Hand, false};
    case 9: return TipPick{&DRAGON_SOUL, Lum::Hand, false};
    // The one pick that is also drawn on the back.
    case 11: return TipPick{&RIREVO, Lum::Sin, true};
    default: return std::nullopt;
    }
}

glm::vec3 mul(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }

// One held weapon during one tick. It only borrows the tick and the weapon, so it must stay within
// held_tick.
struct Weapon {
    HeldTick& t;
    Entity parent;
    const Held& held;
    float fade;
    // The point is in the space of the carrying bone. Because the sprite gets its anchor here,
    // rebind later leaves it alone.
    void bound(std::string_view texture, glm::vec3 point, float size, float angle, glm::vec3 colour) {
        Particle p = sprite(texture, glm::vec3(0.0f), size, colour);
        p.anchor = Anchor::bone(parent, held.bone, point);
        p.angle = angle;
        (void)t.scene.push(p);
    }
    // Asking marks the weapon as logged, so call it only when the message really follows.
    // ground_lights shares the same set.
    bool first_log() { return t.locals.logged.insert({held.group, held.index}).second; }
};

void sword(Weapon& w, glm::vec3 offset) {
    const bool heliacal = w.held.index == 12;
    const glm::vec3 c = heliacal ? glm::vec3(1.0f) : sword_tip_colour(w.held.level);
    // A draw of 0.5 gives 0.845, the share of the colour shown this tick.
    const float f = 0.7f + 0.29f * w.t.roll.draw();
    w.bound(FLARE01, mul(w.held.attach, offset), 1.4f, 0, c * f * w.fade);
    if (!heliacal && w.first_log())
        log::debug("item_glow: sword {} +{} tip light ({}, {}, {})", w.held.index, w.held.level, c.r, c.g, c.b);
}

void tips(Weapon& w, const TipPick& pick) {
    // Pulse and angle are taken once per weapon, so all rows of its table pulse together.
    const float p = lum_pulse(pick.lum, w.t.t_ms, w.t.roll);
    const float a = 360 * w.t.roll.draw();
    for (const TipSprite& row : pick.table->rows) {
        // Rows with a chance of 1 take no draw. A row of 0.75 is shown only when its own draw is
        // below 0.75.
        if (row.chance < 1 && !(w.t.roll.draw() < row.chance)) continue;
        glm::vec3 o = row.offset;
        if (row.anchor == 1) {
            if (row.held_bone >= w.held.rest.size()) continue;
            // The row's offset is in the space of one of the weapon's own bones; the rest pose
            // brings it into the weapon's space, and `attach` then into that of the carrying bone.
            o = mul(w.held.rest[row.held_bone], o);
        }
        // Spins 1 and 2 mirror each other: with a = 90 they stand at 90 and 270 degrees.
        const float angle = row.spin == 1 ? a : row.spin == 2 ? 360 - a : 0;
        const glm::vec3 c = row.colour * (row.pulse_colour ? p : 1.0f) * w.fade;
        // The pulse is added to the size but multiplied into the colour: size 1.5 with a pulse of
        // 0.845 gives 2.345.
        w.bound(row.texture, mul(w.held.attach, o), row.size + (row.pulse_size ? p : 0.0f), angle, c);
    }
    if (w.first_log())
        log::info("item_glow: staff ({}, {}) tip lights ({} sprites, {})", w.held.group, w.held.index,
                  pick.table->rows.size(), lum_name(pick.lum));
}

struct PointEntry {
    std::size_t bone;
    glm::vec3 offset;
};

// Draws a flare at each point and, by chance, a turned shine over it. `s` acts on the colour
// directly and on the size by its root: 1.6 makes the flare 2 * 1.265 = 2.53 wide. `fl` is shared,
// so the points of one weapon flicker together.
void points(Weapon& w, std::span<const PointEntry> list, float s, float chance, bool offsets_as_given, float fl) {
    for (const PointEntry& e : list) {
        // Tested even when offsets are taken as given, so a weapon without that bone draws
        // nothing.
        if (e.bone >= w.held.rest.size()) continue;
        const glm::vec3 q = offsets_as_given ? e.offset : mul(w.held.rest[e.bone], e.offset);
        const glm::vec3 at = mul(w.held.attach, q);
        if (w.t.roll.draw() < chance) {
            const float angle = 360 * w.t.roll.draw();
            w.bound(SHINY02, at, 0.6f * std::sqrt(s), angle, glm::vec3(0.4f * s * w.fade));
        }
        w.bound(FLARE01, at, 2 * std::sqrt(s), 0, glm::vec3(1.0f, 0.3f, 0.1f) * fl * s * w.fade);
    }
}

constexpr PointEntry DIVINE_SWORD[] = {{2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {}}, {8, {}}};
// Ten points 30 apart along bone 0.
constexpr PointEntry DIVINE_STAFF[] = {{0, {-180, -40, 0}}, {0, {-150, -40, 0}}, {0, {-120, -40, 0}},
                                       {0, {-90, -40, 0}},  {0, {-60, -40, 0}},  {0, {-30, -40, 0}},
                                       {0, {0, -40, 0}},    {0, {30, -40, 0}},   {0, {60, -40, 0}},
                                       {0, {90, -40, 0}}};
// Drawn with offsets_as_given: these are already in the weapon's space, and bone 0 only has to
// exist.
constexpr PointEntry DIVINE_CROSSBOW[] = {{0, {0, 0, -20}}, {0, {0, 0, -50}}, {0, {0, 0, -80}}, {0, {0, 0, -110}}};

// The light goes to the bearer's position, not to the weapon's tip.
void ground_lights(HeldTick& t, const Held& h, glm::vec3 at) {
    if (is(h, 0, 12)) {
        t.scene.light({at.x, at.y, t.scene.tick, {0.8f, 0.64f, 0.4f}, 3.0f});
        if (t.locals.logged.insert({h.group, h.index}).second)
            log::info("item_glow: heliacal tip light on bone {} (ground (0.8, 0.64, 0.4) over 3 tiles)", h.bone);
    }
    if (std::ranges::find(DIVINE, Kind{h.group, h.index}) == std::end(DIVINE)) return;
    t.scene.light({at.x, at.y, t.scene.tick, {0.64f, 0.4f, 0.24f}, 2.0f});
    // One flag for all divine weapons: only the first one seen is logged.
    if (t.locals.divine_logged) return;
    t.locals.divine_logged = true;
    log::info("effects: divine weapon ({}, {}) lights the ground (0.64, 0.4, 0.24) over 2 tiles{}", h.group, h.index,
              t.enhanced && is(h, 4, 18) ? ", crossbow sparkles (enhanced)" : "");
}

}  // namespace

std::string_view lum_name(Lum l) {
    switch (l) {
    case Lum::Hand: return "Hand";
    case Lum::Sin: return "Sin";
    case Lum::Axe: return "Axe";
    case Lum::Thunder: return "Thunder";
    }
    return "Hand";
}

// Gives the pulse used by tips. Hand takes a new draw at each call; the others follow the clock
// and take none. Sin and Axe run from 0.4 to 1.0, Thunder from 0 to 0.6, and Axe and Thunder swing
// twice as fast as Sin, in about 1.6 s.
float lum_pulse(Lum l, float t_ms, Roll& roll) {
    switch (l) {
    case Lum::Hand: return 0.7f + 0.29f * roll.draw();
    case Lum::Sin: return 0.7f + 0.3f * std::sin(0.002f * t_ms);
    case Lum::Axe: return 0.7f + 0.3f * std::sin(0.004f * t_ms);
    case Lum::Thunder: return 0.3f + 0.3f * std::sin(0.004f * t_ms);
    }
    return 1;
}

// Lights one weapon for one tick. The kinds are tested in order and most branches return, so a
// weapon gets one tip look; the running sparks come on top of it.
void held_tick(HeldTick& t, Entity parent, const Held& held, const Transform& transform,
               const assets::Animated& animated, float fade, bool hidden) {
    // Stands before the hidden test, so a hidden weapon in the hand still lights the ground.
    if (fade >= 0.01f) ground_lights(t, held, transform.translation);
    if (fade < 0.01f || (hidden && held.bone == HAND_BONE) || !animated.model) return;
    // Only the carrying bone of the pose is used: it is worked out along its chain.
    if (held.bone >= animated.model->bones.size()) return;
    const glm::mat4 carrier =
        engine::render::product(transform.matrix(), chain_matrix(*animated.model, held.bone, animated.action, animated.frame));
    // Notes where this weapon's particles begin, so it must come before anything that pushes one.
    // The inverse takes world points back into the carrying bone's space.
    t.locals.rebind.push_back({parent, t.scene.particles.size(), held.bone, glm::inverse(carrier)});
    const float fl = 0.35f + 0.145f * t.roll.draw();
    Weapon w{t, parent, held, fade};
    WeaponTick lit{t.scene, t.roll, held, engine::render::product(carrier, held.attach), transform.rotation, fade, fl, t.t_ms};
    // running_sparks stands before the insert so that it runs every tick, while the insert only
    // decides on the log line.
    if (held.group == 0 && (held.index == 21 || held.index == 25 || held.index == 31) &&
        running_sparks(lit, animated.action) && t.locals.logged_runs.insert({held.group, held.index}).second)
        log::info("effects: blade ({}, {}) throws sparks behind its runner", held.group, held.index);
    if (is_voveved(held.group, held.index)) {
        voveved_lights(lit, t.locals.drop);
        if (w.first_log())
            log::debug("effects: Voveved weapon ({}, {}) lit on bone {}", held.group, held.index, held.bone);
        return;
    }
    if (held.group == 4 && !is(held, 4, 18)) {
        if (bow_lights(lit) && w.first_log())
            log::debug("effects: bow ({}, {}) lights on its bones", held.group, held.index);
        return;
    }
    const bool on_back = held.bone == BACK_BONE;
    if (held.group == 0)
        if (const auto tip = sword_tip(held.index)) {
            // Returns even on the back, where no tip is drawn, so the sword does not fall through
            // to the looks below.
            if (!on_back) sword(w, *tip);
            return;
        }
    if (const auto pick = tip_table(held)) {
        if (pick->any_bone || !on_back) tips(w, *pick);
        return;
    }
    if (is(held, 0, 19)) points(w, DIVINE_SWORD, 1.0f, 1.0f / 3.0f, false, fl);
    else if (is(held, 5, 10)) points(w, DIVINE_STAFF, 1.0f, 1.0f / 3.0f, false, fl);
    else if (is(held, 4, 18) && t.enhanced) points(w, DIVINE_CROSSBOW, 1.6f, 0.5f, true, fl);
}

// Each entry owns the particles from its own start up to the next entry's start, the last one up
// to the end. With starts 10 and 14 and 20 particles, the first owns 10 to 13 and the second 14 to
// 19.
void rebind(Scene& scene, std::span<const HeldLocals::Rebind> list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t end = i + 1 < list.size() ? list[i + 1].from : scene.particles.size();
        for (std::size_t k = list[i].from; k < std::min(end, scene.particles.size()); ++k) {
            Particle& p = scene.particles[k];
            // Only free particles that stand still and live one tick are bound; anchored, moving
            // or longer-lived ones stay as they are.
            if (p.anchor || p.life != 1 || p.vel != glm::vec3(0.0f) || p.accel != glm::vec3(0.0f) || p.rise != 0 ||
                p.rise_accel != 0)
                continue;
            // Has to read the world position before it is cleared on the next line; from then on
            // the anchor carries the point.
            p.anchor = Anchor::bone(list[i].parent, list[i].bone, mul(list[i].inverse, p.pos));
            p.pos = glm::vec3(0.0f);
        }
    }
}

void held_sprites(Res<Clock> clock, ResMut<Scene> scene, std::optional<Res<menu::Menu>> menu, HeldWeapons held,
                  Bearers bearers, ResMut<Roll> roll, Local<HeldLocals> locals) {
    // The time is worked out once, so all ticks of a run share the same phase of the sine pulses.
    HeldTick t{*scene, *roll, *locals, float(clock->total) * 40.0f, enhanced(menu ? &menu->get() : nullptr)};
    for (std::uint32_t tick = 0; tick < clock->ticks; ++tick) {
        // The noted starts index this tick's particles only.
        locals->rebind.clear();
        for (auto [h, child] : held) {
            auto bearer = bearers.try_get(child.parent);
            if (!bearer) continue;
            const auto& [transform, animated, fade, hide] = *bearer;
            // A bearer without a fade counts as fully shown, one without a hide mark as not
            // hidden.
            held_tick(t, child.parent, h, transform, animated, fade ? fade->alpha : 1.0f, hide && hide->hidden);
        }
        // Runs after all weapons, since a weapon's range ends where the next one's begins.
        rebind(*scene, locals->rebind);
    }
}

}  // namespace effects
