// The cast effects of skills 52 to 78: penetration, the knights' sweep and waves, the dark
// spear, fire burst, earthshake, the blue circles, the dark beams, infinity arrow and fire
// scream.
#include <cmath>
#include <numbers>

#include "combat/arrows.hpp"
#include "effects/engine/joints/joints.hpp"
#include "effects/engine/skills/skill_fx.hpp"
#include "engine/log/log.hpp"

namespace effects::internal {

namespace log = engine::log;

using engine::ecs::Entity;

namespace {

// Turns a cast of a skill numbered from 52 to 78 into what is seen and heard of it: ribbons,
// sprites, models, effect entities and sounds. skills_52_to_78 picks one builder by number, and
// that builder reads the caster's place, the target and the aim from the shared SkillCast. Models
// are made before the effect that carries them, because spawn_fx takes the model's entity; ribbons
// and sprites go straight to the scene. The builders share one Roll, so adding, removing or
// reordering a draw changes every random value drawn after it.
constexpr float PI = std::numbers::pi_v<float>;
// glm takes w first, and both values belong to half the angle: cos 22.5 = 0.92388 and sin 22.5 =
// 0.382683 make a turn of 45 degrees about x.
const glm::quat TURN_X_45{0.92388f, 0.382683f, 0, 0};
const glm::quat TURN_X_90{0.7071068f, 0.7071068f, 0, 0};

bool holds_bow(const std::optional<net::Worn>& item) { return item && item->group == 4; }

void penetration(SkillCast& s) {
    const glm::vec3 c = s.caster(), d = s.aim.dir;
    const glm::vec3 p = c + 60.0f * d + glm::vec3(0, 0, 135);
    const bool bow = s.cast.look && (holds_bow(right_hand(s.cast.look)) || holds_bow(left_hand(s.cast.look)));
    // bow can be true only when look holds a value, which is what permits dereferencing it in the
    // call. A cast without a caster entity passes the map root in its place.
    if (bow)
        (void)combat::fly(s.fxs.commands, s.fxs.map, *s.cast.look, c, s.cast.caster.value_or(s.fxs.map.root),
                          std::nullopt, combat::Through{}, {d.x, d.y}, 0);
    // The start angles are in radians, as is the spin: 0.5235988 is 30 degrees. The ribbons share
    // origin, axis and radius, so the angle alone keeps them apart.
    for (float angle : {0.0f, PI / 2, PI, 4.18879f}) {
        jk::Helix h{.hold = true, .origin = p, .axis = d, .radius = 18, .growth = 1.0f, .angle = angle,
                    .advance = 23.333334f, .steps = 3, .spin = 0.5235988f};
        J j = make_joint(h, "Effect/Flare02.OZJ", p, d, 30, 20, 50);
        j.fade = Fade{15, 1.5f};
        j.colour = glm::vec3(0.5f);
        (void)s.fxs.scene.add_joint(j);
    }
    const auto m = still(s.fxs, "Skill/Piercing.bmd", placed(p, arc(d), 1), 0, 1.0f);
    // Building the Fx by hand rather than through spawn_fx lets vel be filled before the entity is
    // spawned. The model may be empty; the bolt is spawned all the same.
    Fx bolt{kinds::PiercingBolt{}, std::nullopt, m, 30, 0, p, d};
    bolt.vel = c;  // where it flew from
    (void)s.fxs.commands.spawn(std::move(bolt), engine::render::Transform::from_translation(p),
                               engine::render::Visibility::Inherited, engine::ecs::ChildOf{s.fxs.map.root});
    s.sounds.write(audio::SfxAt{"Sound/eBow.wav", c});
    s.sounds.write(audio::SfxAt{"Sound/sAquaFlash.wav", c});
    log::info("effects: penetration flies from {:.0f} up, {} its bolt", p.z - c.z, bow ? "with" : "without");
}

void sweep(SkillCast& s) {
    // Leaving before the first write means such a caster gets neither the sound nor the arc, yet
    // skills_52_to_78 still answers true.
    if (dizizi_caster(s.cast)) return;
    const glm::vec3 c = s.caster(), d = s.aim.dir;
    s.sounds.write(audio::SfxAt{"Sound/sKnightSkill3.wav", c});
    const glm::vec3 centre{c.x, c.y, c.z + 100};
    // The heading is measured from (0, -1, 0), the front of an unturned model, then moved on by 75
    // degrees. Aiming along (0, -1, 0) gives 0 + 75 = 75; aiming along (1, 0, 0) gives 90 + 75 =
    // 165.
    const float angle = std::atan2(d.x, -d.y) * 57.29578f + 75;
    J j = make_joint(jk::Orbit{centre, angle, 145, -11}, "Effect/motion_blur_r2.OZJ", centre, {0, 0, 1}, 20, 150, 18);
    j.colour = glm::vec3(0.66f);
    j.flat = true;
    (void)s.fxs.scene.add_joint(j);
    (void)spawn_fx(s.fxs, kinds::SparkSphere{1}, 20, c, d, s.cast.caster);
}

void five_waves(SkillCast& s) {
    // The index gives turns of -40, -20, 0, 20 and 40 degrees, a fan centred on the aim. Turning
    // about the vertical axis leaves the slope of the aim as it was.
    for (int i = -2; i <= 2; ++i) {
        const glm::vec3 d = turned(s.aim.dir, 20.0f * float(i));
        // The look is filled here because still() has no parameter for hide_first.
        StillLook look;
        look.blend_mesh = 0;
        look.alpha = 2.0f;
        look.hide_first = true;
        const auto m = s.fxs.still_with("Skill/Magic02.bmd", placed(s.caster(), arc(d), 0.9f), look);
        (void)spawn_fx(s.fxs, kinds::BlueComet{}, 20, s.caster(), d, std::nullopt, m);
    }
}

void dark_spear(SkillCast& s) {
    const glm::vec3 p = s.caster() + glm::vec3(0, 0, 130), d = s.aim.dir;
    s.sounds.write(audio::SfxAt{"Sound/sDarkSpear.wav", p});
    const auto m = still(s.fxs, "Skill/m_Piercing.bmd", placed(p, s.aim.rotation, 2), 254, 1.0f);
    (void)spawn_fx(s.fxs, kinds::PiercingFlash{1.0f}, 10, p, d, std::nullopt, m);
    for (int round = 0; round < 2; ++round) {
        // Each declarator is evaluated in turn, so x is drawn before y. Written as two arguments
        // of one function call, the order of the draws would be unspecified. A draw of 0.25 gives
        // 100 * 0.25 - 50 = -25.
        const float x = 100 * s.roll.draw() - 50, y = 100 * s.roll.draw() - 50;
        const glm::vec3 q{p.x + x, p.y + y, p.z};
        const float size = 0.5f * s.roll.draw() + 0.1f;
        // The right-hand factor acts first: the model is tipped a quarter turn about its own x
        // axis, then turned to the aim. The same turn goes into the wave's base and the same size
        // into its scale, so model and effect start out agreeing.
        const glm::quat turn = s.aim.rotation * TURN_X_90;
        const auto wave = still(s.fxs, "Skill/m_waves.bmd", placed(q, turn, size), 254, 1.0f);
        (void)spawn_fx(s.fxs, kinds::SpreadingWave{.scale = size, .growth = 0.01f, .growth_gain = 0.07f, .largest = 2.0f, .brightness = 1.0f,
                                                        .divisor = 1.5f, .turn = 0.0f, .base = turn}, 15, q, {0, -1, 0},
                       std::nullopt, wave);
        for (int k = 0; k < 2; ++k) {
            const bool warm = s.roll.draw() < 0.5f;
            const float width = 39 * s.roll.draw() + 70;
            J j = make_joint(jk::Slide{20.0f}, "Effect/Piercing.OZJ", p, d, 10, width, 30);
            j.fade = Fade{99, 1.4f};
            j.colour = warm ? glm::vec3(1.0f, 0.8f, 0.6f) : glm::vec3(1);
            j.speed = 20;
            (void)s.fxs.scene.add_joint(j);
        }
    }
}

// The two dark-lord models turning over `at`, each carried by an effect on the caster.
void dark_lord_models(SkillCast& s, glm::vec3 at) {
    // The model stands at `at` while its effect sits at the caster, so callers choose the place
    // freely: fire_burst passes 40 ahead and 100 up, skill 64 passes 120 straight up. The sign of
    // side is the one difference between the two.
    for (float side : {35.0f, -35.0f}) {
        const auto m = still(s.fxs, "Skill/DarkLordSkill.bmd", placed(at, s.aim.rotation * TURN_X_45, 0.2f), 254, 1.0f,
                             {1.0f, 0.6f, 0.3f});
        (void)spawn_fx(s.fxs, kinds::OverheadModel{side, 0.1f}, 10, s.caster(), s.aim.dir, s.cast.caster, m);
    }
}

void fire_burst(SkillCast& s) {
    const glm::vec3 d = s.aim.dir, p = s.caster() + 40.0f * d + glm::vec3(0, 0, 100);
    (void)spawn_fx(s.fxs, kinds::FireBurst{10, 2, 160}, 20, p, turned(d, 90), s.cast.target_entity);
    (void)spawn_fx(s.fxs, kinds::FireBurst{10, 2, 80}, 20, p, d, s.cast.target_entity);
    (void)spawn_fx(s.fxs, kinds::FireBurst{10, 2, 80}, 20, p, turned(d, -90), s.cast.target_entity);
    dark_lord_models(s, p);
    s.sounds.write(audio::SfxAt{"Sound/eFirebustBoom.wav", s.caster()});
}

// A stone of the earthshake stands only on a tile of the map that is not blocked.
bool stone_ground(const Fxs& fxs, float x, float y) {
    // A tile is 100 units wide. floor matters for negative positions: -50 becomes tile -1 and is
    // refused below, where a plain integer cast would make it tile 0.
    const float tx = std::floor(x / 100), ty = std::floor(y / 100);
    // Written as a negated "inside" test so that a NaN position, which fails every comparison, is
    // refused too, before the casts to an unsigned type.
    if (!(tx >= 0 && tx <= 255 && ty >= 0 && ty <= 255)) return false;
    // Tiles lie row by row, 256 to a row: tile (3, 2) is entry 2 * 256 + 3 = 515.
    const std::size_t i = std::size_t(ty) * 256 + std::size_t(tx);
    const auto& attr = fxs.map.terrain.attr;
    // The size test must come first, since it guards the read. A tile beyond the end of the table
    // counts as free.
    return i >= attr.size() || attr[i] < 2;
}

void earthshake(SkillCast& s) {
    const bool yeti = s.cast.monster == 704;
    if (yeti) log::info("effects: the Yeti King's Earthshake, ice blue, no lava cracks");
    const glm::vec3 c = s.caster();
    for (int m = 0; m < 3; ++m) {
        // The rings lie at 150, 300 and 450 from the caster, with six places each, 60 degrees
        // apart from a random base. Stones of the outer rings live shorter: 40, 36 and 32 ticks.
        const float r = 150.0f * float(m + 1);
        const float base = 360 * s.roll.draw();
        for (int k = 0; k < 6; ++k) {
            const float a = (base + 60.0f * float(k)) * 0.017453292f;
            const float x = c.x + r * std::cos(a), y = c.y + r * std::sin(a);
            // A refused place skips its draws for file, turn and size as well, so the terrain
            // affects how many draws the cast uses. The ring's ShockRing is made even if no stone
            // stands.
            if (!stone_ground(s.fxs, x, y)) continue;
            const glm::vec3 at{x, y, ground(s.fxs, x, y)};
            const std::string_view file = s.roll.draw() < 0.5f ? "Skill/GroundStone.bmd" : "Skill/GroundStone2.bmd";
            const glm::quat turn = glm::angleAxis(2 * PI * s.roll.draw(), glm::vec3(0, 0, 1));
            const float size = 0.49f * s.roll.draw() + 1;
            const auto model = playing(s.fxs, file, placed(at, turn, size), std::nullopt, glm::vec3(0), 1.0f, 0.3f);
            // The light can only be put on a model that exists; the PuffLight below is spawned
            // with or without one.
            if (model && yeti) s.fxs.commands.entity(*model).insert(assets::GroundLight{{0.25f, 0.6f, 2.6f}});
            (void)spawn_fx(s.fxs, kinds::PuffLight{std::uint8_t(yeti)}, 40 - 4 * m, at, s.aim.dir, std::nullopt, model);
        }
        (void)spawn_fx(s.fxs, kinds::ShockRing{std::uint8_t(yeti), 20.0f - 10.0f * float(m)}, 30, c, s.aim.dir);
    }
    if (!yeti)
        (void)spawn_fx(s.fxs, kinds::FuryStrike{2}, 12, c + s.aim.rotation * glm::vec3(-25, -80, 0), s.aim.dir);
}

void blue_circles(SkillCast& s) {
    const glm::vec3 c = s.caster();
    // The height comes from the terrain, not from the caster, so the circles lie on the ground
    // even when the caster is above it.
    const glm::vec3 q{c.x, c.y, ground(s.fxs, c.x, c.y)};
    StillLook look;
    look.blend_mesh = 0;
    look.alpha = 0;
    look.texture = "Skill/magic_b.OZJ";
    look.tint = glm::vec3(0.5f, 0.5f, 1.0f);
    auto m = s.fxs.still_with("Skill/Circle01.bmd", placed(q, s.aim.rotation, 1), look);
    (void)spawn_fx(s.fxs, kinds::LastingGlow{0}, 250, q, s.aim.dir, std::nullopt, m);
    // The look is reused for the second circle. Without this reset it would wear the first one's
    // texture; blend_mesh and the alpha of 0 are meant to carry over unchanged.
    look.texture.reset();
    look.tint = glm::vec3(0.1f, 0.1f, 1.0f);
    m = s.fxs.still_with("Skill/Circle02.bmd", placed(q, s.aim.rotation, 1), look);
    (void)spawn_fx(s.fxs, kinds::BlueRain{0}, 250, q, s.aim.dir, std::nullopt, m);
}

void dark_beams(SkillCast& s) {
    const glm::vec3 h = s.caster() + glm::vec3(0, 0, 150), d = s.aim.dir;
    // Five beams come from this lambda: one wide and four narrow ones. They share origin,
    // direction, colour and speed, and differ in the Beam, texture, width, life and scrolling.
    const auto beam = [&](jk::Beam b, std::string_view texture, float width, std::int32_t life, bool scroll) {
        J j = make_joint(b, texture, h, d, life, width, 30);
        j.colour = {1.0f, 0.8f, 1.0f};
        j.speed = 3;
        j.scroll = scroll;
        (void)s.fxs.scene.add_joint(j);
    };
    beam(jk::Beam{.segments = 1}, "Effect/NSkill.OZJ", 250, 20, false);
    for (float angle : {180.0f, -180.0f}) {
        // The cast drops the fraction: a draw of 0.7 gives 2.1, so t is 2. It raises the Beam's
        // second value and the life together (4 and 24 here), keeping them 20 apart, as they are
        // for the last two beams with 0 and 20.
        const auto t = std::uint32_t(3 * s.roll.draw());
        beam(jk::Beam{1, t + 2, true, 80, angle, angle > 0 ? 20.0f : -20.0f}, "Effect/JointThunder01.OZJ", 100,
             std::int32_t(t) + 22, true);
    }
    for (float step : {20.0f, -20.0f})
        beam(jk::Beam{1, 0, true, 80, 0, step}, "Effect/JointThunder01.OZJ", 100, 20, true);
}

void infinity_arrow(SkillCast& s) {
    const glm::vec3 c = s.caster();
    for (const ArrowModel& a : INFINITY_ARROWS) {
        // The model takes the caster's own rotation, not the aim's, and its effect is tied to the
        // caster entity. A model that fails to load costs only itself and its light; the BoneGlow
        // still runs.
        const auto m = playing(s.fxs, a.file, placed(c, s.cast.caster_at.rotation, 1), 254, glm::vec3(0), 1.0f, 0.3f);
        if (m) s.fxs.commands.entity(*m).insert(assets::GroundLight{a.light});
        (void)spawn_fx(s.fxs, kinds::BoneGlow{a.byte}, a.life, c, s.aim.facing, s.cast.caster, m);
    }
    (void)spawn_fx(s.fxs, kinds::BoneGlow{2}, 40, c, s.aim.facing, s.cast.caster);
    log::info("effects: infinity arrow cast at ({}, {})", std::floor(c.x / 100), std::floor(c.y / 100));
}

void fire_scream(SkillCast& s) {
    // Each pair is a yaw in degrees and a sideways shift. The outer two mirror each other.
    constexpr std::pair<float, float> SCREAMS[] = {{0, 0}, {10, 80}, {-10, -80}};
    const glm::vec3 c = s.caster();
    for (auto [a, side] : SCREAMS) {
        const glm::quat q = s.aim.rotation * yaw(a);
        // Both offsets pass through q, so the shift follows each scream's own yaw. Only their x
        // and y are used: the heights below come from the ground or from the caster.
        const glm::vec3 off = q * glm::vec3(-10, -60, 135), aside = q * glm::vec3(side, 0, 0);
        const float px = c.x + off.x + aside.x, py = c.y + off.y + aside.y;
        const float g = ground(s.fxs, px, py);
        const glm::vec3 fwd = q * glm::vec3(0, -1, 0);
        J crawl = make_joint(jk::Crawl{4.5f}, "Effect/inferno.OZJ", {px, py, g + 3}, fwd, 20, 150, 13);
        crawl.fade = Fade{5, 1.3f};
        crawl.speed = 8;
        (void)s.fxs.scene.add_joint(crawl);
        Particle ball;
        ball.texture = "Effect/PoundingBall.OZJ";
        // For a level direction the last terms come to g + 23 - 45, so the ball starts 22 below
        // the ground, 20 ahead of the scream's start.
        ball.pos = {px + 20 * fwd.x, py + 20 * fwd.y, g + 23 + 20 * fwd.z - 45};
        ball.life = 30;
        ball.rise = 5;
        ball.size = 0.63f * s.roll.draw() + 0.64f;
        ball.size_step = 0.19f;
        ball.angle = 360 * s.roll.draw();
        ball.colour = glm::vec3(1.5f);
        ball.fade_out = 30;
        (void)s.fxs.scene.push(ball);
        const glm::vec3 low{px, py, g + 23};
        // The scale given here is repeated in the FlameRun below, 0.9 for the low model and 2.3
        // for the high one; change both together.
        auto m = still(s.fxs, "Skill/darkfirescrem02.bmd", placed(low, q, 0.9f), std::nullopt, 1.0f, glm::vec3(1));
        (void)spawn_fx(s.fxs, kinds::FlameRun{0, 0.9f}, 19, low, fwd, std::nullopt, m);
        const glm::vec3 high{px, py, c.z + 135};
        m = still(s.fxs, "Skill/darkfirescrem01.bmd", placed(high, q, 2.3f), 254, 1.0f, glm::vec3(1));
        if (!m) log::warn("effects: fire scream's darkfirescrem01.bmd missing");
        (void)spawn_fx(s.fxs, kinds::FlameRun{1, 2.3f}, 19, high, fwd, std::nullopt, m);
    }
    log::debug("effects: fire scream, three screams out");
}

}  // namespace

// True means that the number is known, not that anything was made: a sweep by a Dizizi caster
// still answers true. Numbers in the range without a case, such as 53 or 70, answer false.
bool skills_52_to_78(SkillCast& s) {
    switch (s.cast.skill) {
        case 52: penetration(s); return true;
        case 55: sweep(s); return true;
        case 56: five_waves(s); return true;
        case 60:
        case 66: dark_spear(s); return true;
        case 61: fire_burst(s); return true;
        case 62: earthshake(s); return true;
        case 63: blue_circles(s); return true;
        case 64: dark_lord_models(s, s.caster() + glm::vec3(0, 0, 120)); return true;
        case 65: dark_beams(s); return true;
        case 77: infinity_arrow(s); return true;
        case 78: fire_scream(s); return true;
        default: return false;
    }
}

}  // namespace effects::internal
