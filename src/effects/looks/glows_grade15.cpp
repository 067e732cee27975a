// effects::grade15: characters wearing +15 gear carry extra lights every effect tick: orange
// flares and red lightning on their +15 hand items, blue glows on the bones of their +15
// armour pieces. Only one-tick sprites (and six-tick flashes) in the scene; nothing to clean.
#include <algorithm>
#include <cmath>

#include "effects/looks/glows.hpp"
#include "effects/engine/poses.hpp"
#include "engine/log/log.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr std::string_view LIGHTNING[] = {"Effect/lighting_mega01.OZJ", "Effect/lighting_mega02.OZJ",
                                          "Effect/lighting_mega03.OZJ"};

bool high(const std::optional<net::Worn>& w) { return w && w->level >= 15; }

struct Bearer {
    Scene& scene;
    Roll& roll;
    Entity e;
    const Transform& t;
    const assets::Animated& animated;
    std::size_t bones;
    float f;
    float a, b;  // the two pulses

    // Drops the sprite when the skeleton lacks the bone, so the fixed bone numbers can be used on
    // any model; a missing model counts as 0 bones.
    void on(std::size_t bone, glm::vec3 offset, std::string_view texture, float scale, glm::vec3 colour,
            float angle = 0) {
        if (bone < bones) (void)scene.push(on_bone(e, bone, offset, texture, scale, colour, angle));
    }
};

void weapon_tick(Bearer& w, std::size_t a, std::size_t b) {
    const float f = w.f;
    for (float x : {0.0f, 10.0f, 20.0f}) w.on(a, {x, 0, 0}, "Effect/flare01.OZJ", 0.6f, {f, 0.6f * f, 0});
    // The pulse a runs from 0 to 1, so red goes from 0.3 to 1 and green from 0.1 to 0.2, each
    // scaled by the fade.
    w.on(b, {10, 0, 0}, "Effect/Magic_Ground1.OZJ", 0.35f, {(0.3f + 0.7f * w.a) * f, (0.1f + 0.1f * w.a) * f, 0});
    const float r1 = w.roll.draw();
    w.on(b, {10, 0, 0}, "Effect/flareRed.OZJ", 0.4f + 0.36f * r1, glm::vec3(f));
    // The remainder keeps the index in range: a draw of exactly 1 gives floor(3) = 3, which
    // becomes 0.
    const std::size_t pick = std::size_t(std::floor(3 * w.roll.draw())) % 3;
    // The flash gets a world point instead of a bone anchor. The test on b also guards the model
    // pointer: bones is 0 without a model, so the character's translation is used then.
    const glm::vec3 at = b < w.bones ? through(w.t, w.animated.base * chain_matrix(*w.animated.model, b, w.animated.action,
                                                                                  w.animated.frame),
                                               {10, 0, 0})
                                     : w.t.translation;
    Particle p;
    p.texture = LIGHTNING[pick];
    p.pos = at;
    p.life = 6;
    p.fade_out = 6;
    p.size = 0.1f + 0.79999995f * w.roll.draw();
    p.angle = 360 * w.roll.draw();
    p.colour = {f, 0.2f * f, 0};
    (void)w.scene.push(p);
}

void blade_tick(Bearer& w, std::size_t bone, glm::vec3 o) {
    const float f = w.f, b = w.b;
    w.on(bone, o, "Effect/Magic_Ground1.OZJ", 0.12f, {0.2f * b * f, 0.4f * b * f, b * f});
    w.on(bone, o, "Effect/shiny05.OZJ", 0.4f, {0.4f * f, 0.7f * f, f});
    w.on(bone, o, "Effect/pin_lights.OZJ", 0.6f, {0.1f * f, 0.3f * f, f}, 90);
}

// A part with no mesh entries counts as shown; one with entries needs at least one that is set.
bool shown(const assets::PartMeshes& pm) {
    return pm.meshes.empty() || std::ranges::any_of(pm.meshes, [](const auto& m) { return m.has_value(); });
}

}  // namespace

// Tests the level alone, not the item group, so it can be true while grade15_pairs finds nothing:
// a hand item of group 7 or above is enough.
bool has_grade15(const net::WornSet& look) { return std::any_of(look.begin(), look.begin() + 7, high); }

void grade15_pairs(const net::WornSet& look, std::vector<std::pair<std::size_t, std::size_t>>& out) {
    out.clear();
    if (high(look[0]) && look[0]->group < 7) out.emplace_back(27, 28);
    if (high(look[1]) && look[1]->group < 7) out.push_back(look[1]->group == 4 ? std::pair<std::size_t, std::size_t>{27, 28}
                                                                                : std::pair<std::size_t, std::size_t>{36, 37});
}

glm::vec3 blade_point(const assets::Animated& animated, std::size_t bone, std::vector<glm::mat4>& scratch) {
    for (const assets::PartMeshes& pm : animated.parts) {
        const assets::Part& part = pm.part;
        if (part.bone != bone || !shown(pm) || part.shine.kind) continue;
        // The first match decides: if it has no model or an empty pose the answer is zero, and
        // later parts are not tried.
        if (!part.model) return glm::vec3(0.0f);
        part.model->pose_into(scratch, std::nullopt, 0, std::nullopt, {}, 0.0f);
        if (scratch.empty()) return glm::vec3(0.0f);
        // Column 3 of bone 0's matrix is its origin; the product carries it through the part's
        // placement.
        return glm::vec3(part.offset * scratch[0][3]);
    }
    return glm::vec3(0.0f);
}

void grade15(Res<Clock> clock, ResMut<Scene> scene, GradeBodies bodies, ResMut<Roll> roll, Local<GradeLocals> locals) {
    const std::uint32_t n = clock->ticks;
    if (n == 0) return;
    GradeLocals& l = *locals;
    // A tick counts as 40 ms. The product is taken in 64 bits because 32 would overflow past
    // 107,374,182 ticks. At total 25, ms is 1000, so a = |sin 2| = 0.91 and b = |sin 10| = 0.54.
    const float ms = float(std::uint64_t(clock->total) * 40u);
    const float a = std::fabs(std::sin(ms * 0.002f)), b = std::fabs(std::sin(ms * 0.01f));
    l.fresh.clear();
    for (auto [e, t, animated, fade, player, actor] : bodies) {
        const net::WornSet* look = player ? &player->look : actor && actor->look ? &*actor->look : nullptr;
        if (!look || (fade && fade->alpha < 0.01f) || !has_grade15(*look)) continue;
        grade15_pairs(*look, l.pairs);
        l.blades.clear();
        for (const GradeSlot& s : GRADE15_SLOTS)
            if (high((*look)[s.slot]))
                for (std::size_t k = 0; k < s.count; ++k)
                    l.blades.emplace_back(s.bones[k], blade_point(animated, s.bones[k], l.scratch));
        const std::pair counts{l.pairs.size(), l.blades.size()};
        l.fresh[e] = counts;
        const auto* prev = l.counts.find(e);
        if (!prev || *prev != counts)
            log::debug("effects: +15 extras on {}: {} weapons, {} blades", e, counts.first, counts.second);
        Bearer w{*scene, *roll, e, t, animated, animated.model ? animated.model->bones.size() : 0,
                 fade ? fade->alpha : 1.0f, a, b};
        // Pulses, pose and offsets are fixed for the whole run; over its ticks only the rolls of
        // weapon_tick differ.
        for (std::uint32_t k = 0; k < n; ++k) {
            for (const auto& [pa, pb] : l.pairs) weapon_tick(w, pa, pb);
            for (const auto& [bone, o] : l.blades) blade_tick(w, bone, o);
        }
    }
    // The fresh map holds just the bearers handled in this run, so one that was skipped is logged
    // again when it comes back.
    std::swap(l.counts, l.fresh);
}

}  // namespace effects
