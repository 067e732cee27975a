// VORN_JOINTS: the sample joints around the hero.
#include "dev/joints.hpp"

#include <algorithm>

#include "effects/samples.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"

namespace dev {

using namespace engine::ecs;

namespace {

bool any_alive(const effects::Scene& scene, const std::vector<std::uint32_t>& ids) {
    return std::ranges::any_of(scene.joints, [&](const effects::Joint& j) { return std::ranges::binary_search(ids, j.id); });
}

void lay(effects::Scene& scene, const std::vector<std::size_t>& kinds, Entity hero, glm::vec3 at, SampleJoints& s) {
    s.ids.clear();
    s.driven.clear();
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const glm::vec3 spot = effects::sample_spot(i, kinds.size(), at);
        const auto id = scene.add_joint(effects::sample_joint(kinds[i], spot, hero, std::int32_t(i) + 1));
        if (!id) continue;
        s.ids.push_back(*id);
        if (kinds[i] == 5) s.driven.emplace_back(*id, spot);
    }
}

}  // namespace

void sample_joints(std::optional<Res<engine::time::Time<>>> time, std::optional<ResMut<effects::Scene>> scene,
                   Query<Entity, const engine::render::Transform, With<player::Player>> hero, Local<SampleJoints> state) {
    SampleJoints& s = *state;
    if (!s.read) {
        s.read = true;
        if (const auto v = env::text("VORN_JOINTS")) {
            s.kinds = effects::sample_kinds(*v);
            engine::log::info("dev: VORN_JOINTS shows {} joint kinds around the hero", s.kinds->size());
        }
    }
    if (!s.kinds || s.kinds->empty() || !scene || !time) return;
    auto h = hero.begin();
    if (h == hero.end()) return;
    const auto [entity, transform] = *h;
    effects::Scene& sc = **scene;
    if (!any_alive(sc, s.ids)) lay(sc, *s.kinds, entity, transform.translation, s);
    for (const auto& [id, spot] : s.driven) sc.drive(id, effects::driven_point(spot, (*time)->elapsed_secs()));
}

}  // namespace dev
