// The twins' standing decoration, redrawn every effect tick: rings on the ground, sparkles,
// mist and smoke from their bodies, glows on hands and chest, Frenzy flames, the Bulwark halo,
// swing ribbons; and the glows of their buffs on any object (curse marks, Undying).
#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/engine/poses.hpp"
#include "effects/events/twins.hpp"

namespace effects::twins {

namespace {

constexpr float TAU = 2 * std::numbers::pi_v<float>;
// Sizes written without K may already include it: 0.38571429 is 0.45 * K, and 102.85714 is 120 *
// K. Multiplying such a literal by K again would shrink it twice.
constexpr float K = 0.85714287f;  // the scale the twins' offsets and sizes are given in

// The life of one tick means the sprite vanishes unless it is pushed again on the next tick, so
// its size and colour can change freely from tick to tick. Its position is zero, meaning the bone
// itself; a caller may set `pos` afterwards to offset it.
Particle on_bone(const AuraOf& a, std::uint64_t bone, std::string_view texture, float size, glm::vec3 colour) {
    Particle p = part(texture, {0, 0, 0}, 1, size);
    p.anchor = Anchor::bone(a.e, bone, {});
    p.colour = colour;
    return p;
}

// Gives the world position of a bone at this tick, so whatever is spawned there stays behind when
// the bone moves on. A bone index outside the pose falls back to the twin's own position, and the
// check comes before the index is used.
glm::vec3 bone_point(const AuraOf& a, std::uint64_t bone) {
    if (bone >= a.pose->size()) return a.t->translation;
    return through(*a.t, (*a.pose)[std::size_t(bone)], {});
}

float darkness(const world::Map& map, float x, float y) {
    const glm::vec3 l = map.light_at(x, y);
    const float mean = (std::max(l.r, 0.0f) + std::max(l.g, 0.0f) + std::max(l.b, 0.0f)) / 3;
    return std::clamp(1.25f - 0.75f * mean, 0.45f, 1.0f);
}

// The angles come straight from the scene tick, so the rings turn steadily with no state kept per
// twin. The first two turn in opposite directions.
void ground_rings(Scene& scene, std::uint8_t mode, glm::vec3 at, glm::vec3 a_col, float p, float d, bool swinging) {
    const float st = float(scene.tick);
    // This is the one place where the aura depends on the mode. Here the rings ignore the darkness
    // factor `d` and a terrain light is added.
    if (mode == 2) {
        scene.mark({"Effect/ring_of_gradation.OZJ", scene.tick, at, 860, a_col * 0.32f * p, 0.2f * st});
        scene.mark({"Effect/enemy_ring02.OZJ", scene.tick, at, 620, a_col * 0.22f * p, -0.6f * st});
        scene.mark({"Effect/Magic_Ground2.OZJ", scene.tick, at, 260, a_col * (swinging ? 0.7f : 0.35f), 1.5f * st});
        scene.light(TerrainLight{at.x, at.y, scene.tick, a_col * 0.35f, 3.5f});
        return;
    }
    // With p = 1 and a mean light of 1, `d` is 0.5 and the first ring gets 0.1 of the colour,
    // against 0.32 in mode 2.
    scene.mark({"Effect/ring_of_gradation.OZJ", scene.tick, at, 860, a_col * 0.2f * p * d, 0.2f * st});
    scene.mark({"Effect/enemy_ring02.OZJ", scene.tick, at, 620, a_col * 0.14f * p * d, -0.6f * st});
    scene.mark({"Effect/Magic_Ground2.OZJ", scene.tick, at, 200, a_col * d * (swinging ? 0.4f : 0.18f), 1.5f * st});
}

void body_smoke(Scene& scene, Roll& roll, const AuraOf& a, const Profile& pr, glm::vec3 at, float d, bool swinging) {
    if (roll.draw() < 0.3f) {
        const float ang = TAU * roll.draw();
        // The same direction sets both the starting offset and the velocity, so the sparkle always
        // glides away from the twin.
        const glm::vec3 dir{std::cos(ang), std::sin(ang), 0};
        Particle s = part("Effect/Shiny01.OZJ", at + 40.0f * dir + glm::vec3(0, 0, 12), 40, 0);
        s.vel = 9.0f * dir;
        s.size = 0.25f + 0.2f * roll.draw();
        s.colour = pr.colour_a * d;
        s.fade_out = 12;
        (void)scene.push(s);
    }
    for (int i = 0, n = swinging ? 3 : 2; i < n; ++i) {
        // The modulo keeps the index within the three bones even for a draw of 1, where the floor
        // would give 3.
        const std::uint64_t bone = pr.bones_e[std::size_t(std::floor(3 * roll.draw())) % 3];
        const glm::vec3 from = bone_point(a, bone);
        // Separate locals fix the order of the draws. Inside `glm::vec3(...)` the order of
        // evaluation is unspecified, so the same rolls could land on different axes.
        const float x = 36 * roll.draw() - 18, y = 36 * roll.draw() - 18, z = 20 * roll.draw() - 10;
        Particle c = part("Effect/clud64.OZJ", from + glm::vec3(x, y, z) * K, 45, 0);
        // The vertical speed lies between -1.0 and -0.3, so this mist always sinks.
        const float vx = 1.6f * roll.draw() - 0.8f, vy = 1.6f * roll.draw() - 0.8f, vz = -(0.3f + 0.7f * roll.draw());
        c.vel = {vx, vy, vz};
        c.size = (0.7f + 0.4f * roll.draw()) * K;
        c.size_step = 0.015f;
        c.angle = 360 * roll.draw();
        c.spin = 4 * roll.draw() - 2;
        c.colour = glm::vec3(0.5f);
        c.fade_out = 20;
        c.blend = Blend::Dark;
        (void)scene.push(c);
    }
    const glm::vec3 chest = bone_point(a, pr.bone_c);
    if (roll.draw() < (swinging ? 0.8f : 0.35f)) {
        const float x = 70 * roll.draw() - 35, y = 70 * roll.draw() - 35, z = 40 * roll.draw() - 20;
        Particle s = part("Effect/smoke01.OZJ", chest + glm::vec3(x, y, z) * K, 35, 0);
        s.rise = 0.8f + 0.8f * roll.draw();
        s.size = (0.35f + 0.25f * roll.draw()) * K;
        s.size_step = 0.012f;
        s.angle = 360 * roll.draw();
        s.spin = 6 * roll.draw() - 3;
        s.colour = pr.colour_b;
        s.fade_out = 18;
        (void)scene.push(s);
    }
    if (roll.draw() < 0.06f) {
        static constexpr std::string_view LINES[] = {"Effect/smokelines01.OZJ", "Effect/smokelines02.OZJ",
                                                     "Effect/smokelines03.OZJ"};
        const std::string_view tex = LINES[std::size_t(std::floor(3 * roll.draw())) % 3];
        // The z offset runs from -60 to 0 before scaling, so these wisps start at or below the
        // chest bone, while the smoke above is centred on it.
        const float x = 60 * roll.draw() - 30, y = 60 * roll.draw() - 30, z = 60 * roll.draw() - 60;
        Particle w = part(tex, chest + glm::vec3(x, y, z) * K, 30, 0);
        w.rise = 1.2f;
        w.size = (0.9f + 0.5f * roll.draw()) * K;
        w.angle = 360 * roll.draw();
        w.spin = 12 * roll.draw() - 6;
        w.colour = pr.colour_a * 0.7f;
        w.fade_out = 15;
        w.fade_in = 6;
        (void)scene.push(w);
    }
    // At this chance a ghost appears about once in 67 ticks on average.
    if (roll.draw() < 0.015f) {
        const std::string_view tex = roll.draw() < 0.5f ? "Effect/ghosteffect01.OZJ" : "Effect/Ghosteffect02.OZJ";
        const float x = (50 * roll.draw() - 25) * K, y = (50 * roll.draw() - 25) * K;
        // The height is already scaled (20 * K) and x and y were scaled when drawn, so the sum is
        // not multiplied by K as in the blocks above.
        Particle g = part(tex, chest + glm::vec3(x, y, 17.142857f), 40, 0);
        const float vx = 1.2f * roll.draw() - 0.6f, vy = 1.2f * roll.draw() - 0.6f;
        g.vel = {vx, vy, 0};
        g.rise = 1.4f;
        g.size = (0.9f + 0.4f * roll.draw()) * K;
        g.size_step = 0.01f;
        g.colour = pr.colour_a * 0.6f;
        g.fade_out = 20;
        g.fade_in = 10;
        (void)scene.push(g);
    }
}

void glows(Scene& scene, Roll& roll, const AuraOf& a, const Profile& pr, bool swinging) {
    const float st = float(scene.tick);
    // At rest the brightness swings between 0.7 and 1.1 about every 31 ticks; during an attack it
    // holds at 1.6.
    const float k = swinging ? 1.6f : 0.9f + 0.2f * std::sin(0.2f * st);
    (void)scene.push(on_bone(a, pr.bone_d, FLARE01, 0.38571429f, pr.colour_a * k));
    Particle shine = on_bone(a, pr.bone_d, "Effect/Shiny01.OZJ", 0.21428572f, {0.5f * k, 0.45f * k, 0.45f * k});
    shine.angle = 4 * st;
    (void)scene.push(shine);
    for (std::uint64_t bone : {pr.bone_a, pr.bone_b}) {
        (void)scene.push(on_bone(a, bone, FLARE01, swinging ? 0.5142857f : 0.2571429f, pr.colour_a * 0.8f));
        // Skips only this hand's puff and spark. Its flare has already been pushed and shows on
        // every tick.
        if (roll.draw() >= (swinging ? 0.6f : 0.12f)) continue;
        const glm::vec3 at = bone_point(a, bone);
        Particle c = part("Effect/clud64.OZJ", at, 25, 0.35f);
        c.rise = 0.6f;
        c.size_step = 0.01f;
        c.angle = 360 * roll.draw();
        c.colour = glm::vec3(0.7f);
        c.fade_out = 12;
        c.blend = Blend::Dark;
        (void)scene.push(c);
        Particle s = part("Effect/Spark03.OZJ", at, 14, 0.4f);
        const float x = 3 * roll.draw() - 1.5f, y = 3 * roll.draw() - 1.5f, z = 2 * roll.draw() + 0.5f;
        s.vel = {x, y, z};
        s.colour = pr.colour_a;
        s.fade_out = 7;
        (void)scene.push(s);
    }
}

void frenzy(Scene& scene, Roll& roll, const AuraOf& a, const Profile& pr) {
    const std::size_t count = a.pose->size();
    for (int i = 0; i < 2; ++i) {
        // `max(count, 1)` prevents a modulo by zero when the pose is empty; bone 0 is then out of
        // range and `bone_point` returns the twin's position. With 40 bones, a draw of 0.5 picks
        // bone 20.
        const std::size_t bone = std::size_t(std::floor(roll.draw() * float(count))) % std::max<std::size_t>(count, 1);
        Particle f = part("Effect/Fire01.OZJ", bone_point(a, bone), 24, 0);
        f.sheet = std::pair<std::uint32_t, std::uint32_t>{4, 1};
        f.sheet_start = 23;
        // Four cells of 6 ticks span the 24 ticks of life, so the life and the sheet values belong
        // together.
        f.sheet_ticks = 6;
        const float x = 0.8f * roll.draw() - 0.4f, y = 0.8f * roll.draw() - 0.4f, z = 0.5f + 0.7f * roll.draw();
        f.vel = {x, y, z};
        f.rise_accel = 0.04f;
        f.size = (0.7f + 0.4f * roll.draw()) * K;
        f.size_step = -0.04f;
        f.angle = 360 * roll.draw();
        f.spin = 5;
        f.colour = {1.0f, 0.32f, 0.12f};
        (void)scene.push(f);
    }
    for (std::uint64_t bone : {pr.bone_a, pr.bone_b})
        (void)scene.push(on_bone(a, bone, "Effect/flareRed.OZJ", 0.7714f, glm::vec3(1.0f)));
}

void bulwark(Scene& scene, Roll& roll, const AuraOf& a, const Profile& pr) {
    const float st = float(scene.tick);
    Particle ring = on_bone(a, pr.bone_c, "Effect/ring_of_gradation.OZJ", (1.7f + 0.08f * std::sin(0.5f * st)) * K,
                            pr.colour_a * (0.45f + 0.1f * std::sin(0.7f * st)));
    ring.angle = 1.5f * st;
    (void)scene.push(ring);
    (void)scene.push(on_bone(a, pr.bone_c, FLARE01, 1.7142857f, pr.colour_a * 0.12f));
    for (int i = 0; i < 2; ++i) {
        const float x = 2 * roll.draw() - 1, y = 2 * roll.draw() - 1, z = 1.8f * roll.draw() - 0.8f;
        const glm::vec3 v = glm::vec3(x, y, z);
        // Normalising puts every mote at the same distance from the chest bone. A zero vector has
        // no direction and would give NaN, so it becomes a point straight above.
        const glm::vec3 off = glm::length(v) > 0 ? glm::normalize(v) * 102.85714f : glm::vec3(0, 0, 102.85715f);
        Particle m = on_bone(a, pr.bone_c, "Effect/Shiny01.OZJ", 0.3f + 0.2f * roll.draw(), {0.72f, 0.36f, 1.0f});
        // Replaces the single tick set by `on_bone`. The mote stays anchored, so it follows the
        // chest for its 10 ticks.
        m.life = 10;
        m.pos = off;
        m.angle = 360 * roll.draw();
        m.fade_out = 6;
        (void)scene.push(m);
    }
}

// Ribbons are joints that outlive a tick, so their ids are kept in the twin's memory: the first
// tick inside the swing window creates them and later ticks move them.
void ribbons(Scene& scene, const AuraOf& a, const Profile& pr) {
    if (!a.twin) return;
    const auto [n, bones] = hands(pr, a.anim->action);
    if (n == 0) return;
    const float hit = hit_frame(a.kind, a.anim->action);
    // For a hit at frame 10 the ribbons are fed from frame 7.4 to 11.4, both included.
    if (a.anim->frame < hit - 2.6f || a.anim->frame > hit + 1.4f) return;
    auto& list = a.twin->ribbons;
    if (list.empty()) {
        for (std::size_t i = 0; i < n; ++i) {
            J j = make_joint(jk::Driven{}, "Effect/Flare02.OZJ", bone_point(a, bones[i]), {0, 0, 1}, 2,
                             pr.ornate ? 37.714287f : 53.142857f, 9);
            j.colour = pr.colour_a * 1.4f;
            j.taper = true;
            // A joint the scene does not grant is left out. If none was granted the list stays
            // empty and the next tick in the window tries again; if one was, the other hand goes
            // without.
            if (const auto id = scene.add_joint(j)) list.emplace_back(*id, bones[i]);
        }
        return;
    }
    // Uses the bone stored with each joint, not the current action's hands, so a ribbon never
    // jumps to another hand.
    for (const auto& [id, bone] : list) scene.drive(id, bone_point(a, bone));
}

}  // namespace

// `a.t`, `a.anim` and `a.pose` must be set, as they are read without a check; only `a.twin` may be
// null.
void aura(Scene& scene, Roll& roll, const world::Map& map, const Buffs& buffs, std::uint8_t mode, const AuraOf& a) {
    const Profile& pr = profile_of(a.kind);
    const glm::vec3 pos = a.t->translation;
    const float g = map.terrain.height_at(pos.x, pos.y);
    const float d = darkness(map, pos.x, pos.y);
    // A slow pulse between 0.7 and 1.0, used for the two larger ground rings.
    const float p = 0.85f + 0.15f * std::sin(0.08f * float(scene.tick));
    const bool swinging = attacking(a.anim->action);
    ground_rings(scene, mode, {pos.x, pos.y, g}, pr.colour_a, p, d, swinging);
    body_smoke(scene, roll, a, pr, {pos.x, pos.y, g}, d, swinging);
    glows(scene, roll, a, pr, swinging);
    // The profile decides which buff can show: Frenzy only on the ornate twin, Bulwark only on the
    // other.
    if (pr.ornate && buffs.has(a.id, FRENZY)) frenzy(scene, roll, a, pr);
    if (!pr.ornate && buffs.has(a.id, BULWARK)) bulwark(scene, roll, a, pr);
    ribbons(scene, a, pr);
}

void buff_glows(Scene& scene, Roll& roll, const world::Map& map, std::span<const std::uint8_t> list,
                engine::ecs::Entity e, glm::vec3 at) {
    const auto holds = [&](std::uint8_t b) { return std::ranges::find(list, b) != list.end(); };
    for (const Profile& pr : PROFILES) {
        // The roll is made only when the mark is held, so unmarked objects use up no draws. An
        // object with both marks rolls for each separately.
        if (!holds(pr.mark) || roll.draw() >= 0.08f) continue;
        const float x = 60 * roll.draw() - 30, y = 60 * roll.draw() - 30;
        Particle s = part("Effect/smoke01.OZJ", {x, y, 5}, 30, 0.35f);
        // With the entity as anchor, x, y and z are offsets from it, and the smoke moves along
        // with it.
        s.anchor = Anchor::entity(e);
        s.rise = 1.1f;
        s.size_step = 0.01f;
        s.angle = 360 * roll.draw();
        s.spin = 4;
        s.colour = pr.colour_a * 0.6f;
        s.fade_out = 15;
        (void)scene.push(s);
    }
    if (!holds(UNDYING)) return;
    const float st = float(scene.tick);
    const float f = 0.55f + 0.12f * std::sin(0.5f * st);
    // The two rings and the flare live one tick and are renewed while the buff lasts, so they end
    // with it. The rings share a centre and turn in opposite directions.
    Particle r1 = part("Effect/ring_of_gradation.OZJ", {0, 0, 110}, 1, 1.15f + 0.06f * std::sin(0.4f * st));
    r1.anchor = Anchor::entity(e);
    r1.angle = 2 * st;
    r1.colour = f * glm::vec3(1.0f, 0.78f, 0.32f);
    (void)scene.push(r1);
    Particle r2 = part("Effect/ring_of_gradation.OZJ", {0, 0, 110}, 1, 0.95f);
    r2.anchor = Anchor::entity(e);
    r2.angle = -3 * st;
    r2.colour = {0.36f, 0.18f, 0.5f};
    (void)scene.push(r2);
    Particle fl = part(FLARE01, {0, 0, 110}, 1, 1.4f);
    fl.anchor = Anchor::entity(e);
    // This is the first ring's gold (1, 0.78, 0.32) at 0.2 strength; the ground mark below uses it
    // at 0.3. A change of hue has to be made in all of them.
    fl.colour = {0.2f, 0.156f, 0.064f};
    (void)scene.push(fl);
    // Ground marks take a world position rather than an anchor, which is why `at` is needed. Its z
    // is ignored in favour of the terrain height.
    scene.mark({"Effect/Magic_Ground2.OZJ", scene.tick, {at.x, at.y, map.terrain.height_at(at.x, at.y)}, 180,
                {0.3f, 0.234f, 0.096f}, 3 * st});
    if (roll.draw() >= 0.7f) return;
    const float x = 110 * roll.draw() - 55, y = 110 * roll.draw() - 55, z = 60 * roll.draw();
    Particle m = part("Effect/Shiny01.OZJ", {x, y, z}, 28, 0);
    m.anchor = Anchor::entity(e);
    m.rise = 1.5f + 1.5f * roll.draw();
    m.size = 0.3f + 0.25f * roll.draw();
    m.colour = roll.draw() >= 0.5f ? glm::vec3(0.72f, 0.36f, 1.0f) : glm::vec3(1.0f, 0.78f, 0.32f);
    m.fade_out = 12;
    (void)scene.push(m);
}

}  // namespace effects::twins
