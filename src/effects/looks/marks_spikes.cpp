// effects::spike_marks: the staged spike actions. The caster's animation frame alone decides
// what each tick adds: laser streaks from the party members in view while the frame is below
// 2, lightning around bone 33 from frame 1.2 to 1.6, and two growing spike models at frame 7.
// Nothing is kept between runs but the scratch of the party list.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "effects/engine/fx.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/shapes.hpp"
#include "effects/looks/marks.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// A half turn about an axis in the x-z plane, 22.5 degrees below the x axis: (x, y, z, w).
const glm::quat SPIKE_TURN(0.0f, 0.9238795f, 0.0f, -0.3826835f);
constexpr std::string_view SPIKE_MODEL = "Skill/DarkLordSkill.bmd";

Transform at_scale(glm::vec3 at, glm::quat rotation, float scale) {
    Transform t = Transform::from_translation(at);
    t.rotation = rotation;
    t.scale = glm::vec3(scale);
    return t;
}

bool in_party(std::string_view name, const party::Party* p) { return p && p->find(name) != nullptr; }

// Two streaks from `from` (a member's translation) that home in on the caster.
void streaks(Fxs& fxs, Roll& roll, Entity caster, glm::vec3 from) {
    for (int k = 0; k < 2; ++k) {
        const float side = roll.draw() < 0.5f ? 1.0f : -1.0f;
        const float theta = glm::radians(90 * roll.draw() - 45);
        J j = make_joint(jk::Rise{glm::vec3(0.0f), side, caster}, "Effect/JointLaser01.OZJ", from + glm::vec3(0, 0, 150),
                         {0, -std::sin(theta), std::cos(theta)}, 120, 20, 8);
        j.head_texture = "Effect/flare01.OZJ";
        j.speed = 10;
        (void)fxs.scene.add_joint(j);
    }
}

void spikes(Fxs& fxs, const Transform& t, const assets::Animated& a) {
    const glm::vec3 p = bone(a, t, SPIKE_BONE, glm::vec3(0.0f));
    const glm::vec3 d = spike_facing(t.rotation);
    StillLook look;
    look.blend_mesh = 254;
    look.light_add = {0.8f, 0.5f, 1.0f};
    for (const glm::quat& r : {SPIKE_TURN, arc(d)}) {
        const auto model = fxs.still_with(SPIKE_MODEL, at_scale(p, r, 0.2f), look);
        (void)spawn_fx(fxs, kinds::OverheadModel{0.0f, 0.4f}, 12, p, d, std::nullopt, model);
    }
}

}  // namespace

bool spike_caster(std::size_t action, const player::Player* hero, const actors::Actor* actor) {
    if (std::ranges::find(SPIKE_ACTIONS, action) != std::end(SPIKE_ACTIONS)) return true;
    if (action != SPIKE_ACTION_CLASS5) return false;
    if (hero) return hero->class_ == 5;
    return actor && actor->look && actor->class_ == 5;
}

glm::vec3 spike_facing(const glm::quat& rotation) {
    const glm::vec3 f = rotation * glm::vec3(0, -1, 0);
    return normalize_or({f.x, f.y, 0.0f}, {0, -1, 0});
}

void spike_marks(Res<Clock> clock, Fxs fxs, SpikeBodies bodies, std::optional<Res<party::Party>> party, ResMut<Roll> roll,
                 Local<SpikeLocals> locals) {
    auto& list = locals->party;
    list.clear();
    const party::Party* members = party ? &party->get() : nullptr;
    if (members && !members->members.empty())
        for (auto [e, t, a, hero, actor] : bodies)
            if (hero || (actor && actor->look && in_party(actor->name, members))) list.emplace_back(e, t.translation);
    const std::uint32_t n = clock->ticks;
    for (std::uint32_t k = 0; k < n; ++k)
        for (auto [e, t, a, hero, actor] : bodies) {
            if (!spike_caster(a.action, hero, actor)) continue;
            const float f = a.frame;
            if (f < 2 && std::ranges::any_of(list, [&](const auto& m) { return m.first == e; }))
                for (const auto& [member, at] : list)
                    if (member != e) streaks(fxs, *roll, e, at);
            if (f >= 1.2f && f < 1.6f) {
                Fx fx{kinds::LightningCage{}, e, std::nullopt, 20, 0, t.translation, spike_facing(t.rotation)};
                fxs.commands.spawn(std::move(fx), Transform::from_translation(t.translation),
                                   engine::render::Visibility::Inherited, ChildOf{fxs.map.root});
            }
            if (f >= 7 && f < 8) spikes(fxs, t, a);
        }
}

}  // namespace effects
