// The fortress's effects: the altars' ground circles every frame with effect ticks, and the
// ground strikes of Vidazoz and the Darez at their blows, with the dark elves' flash at the
// battle's start. Every random value is one draw of the shared effect roll, in the order named.
#include "effects/events/voveved_fx.hpp"

#include <cmath>

#include "effects/engine/fx.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/scene.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Computes the altar circles purely from buffs and effect time, and fires monster strikes on
// changes that must be remembered between runs. voveved_skills compares each monster's action and
// frame with those kept in SkillWatch, lets swing_fires decide, and hands the matching STRIKES row
// to strike, which spawns the scorch, a blast or a glow, and the stones. The circles keep no
// state, so voveved_fx lays them afresh on each run that has a tick.
constexpr std::string_view CIRCLE = "Effect/mhoujin_R.OZJ";
constexpr std::uint16_t FIRST_ALTAR = 205, LAST_ALTAR = 209;
constexpr std::uint8_t FIRST_BUFF = 21;

// [SECTION] Monster strikes

struct Strike {
    std::uint16_t kind;
    std::optional<std::pair<std::size_t, float>> swing;  // action and frame; none: the battle's start
    std::size_t bone;
    bool blast;
    int stone_pairs;
    // Read only when blast is false, since strike chooses one or the other.
    glm::vec3 glow;
};
constexpr Strike STRIKES[] = {
    {349, std::pair{std::size_t(4), 7.5f}, 33, true, 6, {0, 0, 0}},  // Vidazoz
    {341, std::pair{std::size_t(3), 6.5f}, 27, false, 4, {1.0f, 0.6f, 0.4f}},  // Darez
    {340, std::nullopt, 27, false, 0, {1.0f, 0.2f, 0.2f}},  // Dark Elf
};
static_assert(std::size(STRIKES) == 3, "Vidazoz, Darez and the dark elves");

const Strike* strike_of(const actors::Actor& a) {
    if (!a.kind) return nullptr;
    for (const Strike& s : STRIKES)
        if (s.kind == *a.kind) return &s;
    return nullptr;
}

void blast(Fxs& fxs, glm::vec3 p) {
    fxs.scene.boom(p);
    Particle x;
    x.texture = "Effect/Explotion01.OZJ";
    x.sheet = std::pair{4u, 4u};
    x.sheet_start = 20;
    x.sheet_ticks = 2;
    x.life = 20;
    x.pos = p;
    x.size = 1;  // left unnamed: a sheet cell at its own size
    (void)fxs.scene.push(x);  // a full scene skips it
}

void glow(Fxs& fxs, Roll& roll, glm::vec3 g, glm::vec3 colour) {
    for (int i = 0; i < 5; ++i) (void)spawn_fx(fxs, kinds::ShockwaveRing{2 + 1.8f * roll.draw(), colour}, 10, g, {0, -1, 0});
    fxs.scene.light(TerrainLight{g.x, g.y, fxs.scene.tick, colour, 3.0f});
}

void stones(Fxs& fxs, Roll& roll, glm::vec3 g, int pairs) {
    for (int i = 0; i < pairs; ++i) {
        // The model pick is drawn before debris_as runs, so it precedes any draw made inside. Six
        // pairs give twelve stones.
        debris_as(fxs, roll, roll.draw() < 0.5f ? "Skill/BigStone01.bmd" : "Skill/BigStone02.bmd", g, 0, std::nullopt, 1.0f);
        debris_as(fxs, roll, roll.draw() < 0.5f ? "Skill/Stone01.bmd" : "Skill/Stone02.bmd", g, 0, std::nullopt, 1.0f);
    }
}

void strike(Fxs& fxs, Roll& roll, const Strike& s, const actors::Actor& a, const Transform& t, const assets::Animated& anim) {
    const glm::vec3 p = bone(anim, t, s.bone, glm::vec3(0.0f));
    engine::log::info("effects: voveved monster {} ({}) skill effect at ({}, {}, {})", s.kind, a.id, p.x, p.y, p.z);
    // The blast stays at the bone's own height, while the scorch, glow and stones take the ground
    // point under it.
    const glm::vec3 g{p.x, p.y, ground_at(fxs.map, p)};
    (void)spawn_fx(fxs, kinds::ScorchMark{}, 40, g, {0, -1, 0});
    if (s.blast) blast(fxs, p);
    else glow(fxs, roll, g, s.glow);
    stones(fxs, roll, g, s.stone_pairs);
}

}  // namespace

// [SECTION] Altar circles

std::optional<std::pair<Circle, Circle>> altar_circles(const AltarBuffs& b, float ms) {
    const float e = std::sin(0.002f * ms);
    // At 0.01 degrees per millisecond a full turn takes 36 s; glow swings between 0.18 and 0.38.
    const float turn = 0.01f * ms, glow = 0.28f + 0.1f * e;
    const bool b21 = b[0], b22 = b[1], b23 = b[2], b24 = b[3], b25 = b[4];
    float a = b23 ? turn : 0;
    glm::vec2 t;
    float u = 0;
    // Buffs 22 and 25 change the tint only while neither 21 nor 24 is up; with one of those, the
    // result equals the next branch.
    if (b25 || b22) {
        if (b21 || b24) a = turn, t = {0.15f, 0.15f}, u = glow;
        else t = {glow, 0.1f}, u = 0.1f;
    } else if (b21 || b24) {
        a = turn, t = {0.15f, 0.15f}, u = glow;
    } else if (b23) {
        const float f = 0.2f + 0.04f * e;
        t = {f, f}, u = 0.05f;
    } else {
        return std::nullopt;
    }
    const glm::vec3 colour{2 * t.x, 2 * t.y, 2 * u};
    // Only buff 23 turns the larger circle, against the smaller one. fmod keeps the sign: at 40000
    // ms turn is 400, giving 40 and -40.
    return std::pair{Circle{280, colour, std::fmod(a, 360.0f)}, Circle{360, colour, std::fmod(b23 ? -turn : 0.0f, 360.0f)}};
}

void voveved_fx(Fxs fxs, Res<Clock> clock, std::optional<Res<Buffs>> buffs, Altars altars) {
    if (clock->ticks == 0 || fxs.map.number != voveved::MAP) return;
    const float ms = float(clock->total) * 0.04f * 1000.0f;
    for (auto [a, t] : altars) {
        if (!a.kind || *a.kind < FIRST_ALTAR || *a.kind > LAST_ALTAR) continue;
        AltarBuffs b{};
        // Without the buff resource every flag is false and the altar gets no circles.
        for (std::size_t i = 0; i < b.size(); ++i) b[i] = buffs && (*buffs)->has(a.id, std::uint8_t(FIRST_BUFF + i));
        const auto circles = altar_circles(b, ms);
        if (!circles) continue;
        for (const Circle& c : {circles->first, circles->second})
            fxs.scene.mark(GroundMark{CIRCLE, fxs.scene.tick, t.translation, c.size, c.colour, c.angle});
    }
}

// [SECTION] Monster skill effects

bool swing_fires(std::size_t action, float frame, Seen now, const Seen* before) {
    if (now.action != action || now.frame < frame) return false;
    // Fires once per crossing: for a trigger at 7.5, going from 7.2 to 7.6 fires and from 7.6 to
    // 7.9 does not. A monster first seen already past the frame fires at once.
    return !before || before->action != action || before->frame < frame;
}

void voveved_skills(Fxs fxs, Res<Clock> clock, ResMut<Roll> roll, std::optional<Res<voveved::Voveved>> fortress, Striking monsters,
                    Local<SkillWatch> watch) {
    if (fxs.map.number != voveved::MAP) return;
    bool first = false;
    if (fortress && (*fortress)->state == 4) {
        first = !watch->battle;
        watch->battle = true;
    } else {
        watch->battle = false;
    }
    // The battle's first run goes on even without a tick, because watch->battle is already set and
    // the start would not be noticed again.
    if (clock->ticks == 0 && !first) return;
    for (auto [e, a, t, anim] : monsters) {
        const Strike* s = strike_of(a);
        if (!s) continue;
        const Seen now{anim.action, anim.frame};
        Seen& kept = watch->seen.try_emplace(e, Seen{std::size_t(-1), 0}).first->second;
        // Copied before the overwrite, because kept is a reference into the map.
        const Seen before = kept;
        kept = now;
        const bool fires = s->swing ? swing_fires(s->swing->first, s->swing->second, now, &before) : first && !a.dead;
        // Bone 33 needs a model of at least 34 bones. The pose is already recorded by now, so a
        // blow skipped here is not retried.
        if (!fires || !anim.model || anim.model->bones.size() <= s->bone) continue;
        strike(fxs, *roll, *s, a, t, anim);
    }
    // Forgets monsters that left the query, so the map does not grow with each one met.
    std::erase_if(watch->seen, [&](const auto& kv) { return !monsters.try_get(kv.first); });
}

}  // namespace effects
