// VORN_JOINTS: the sample joints around the hero; VORN_FX_MODEL: effect models beside him.
#include "dev/joints.hpp"

#include <algorithm>

#include "effects/dev/joint_samples.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace dev {

using namespace engine::ecs;

// The variable is read on the first run only, before the checks for scene and hero, so the log
// line appears even while there is nobody to stand around.
void sample_joints(std::optional<Res<engine::time::Time<>>> time, std::optional<ResMut<effects::Scene>> scene,
                   Query<Entity, const engine::render::Transform, With<player::Player>> hero,
                   Local<SampleJoints> state) {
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
    // The list of kinds is not empty here, so empty slots mean that none were placed yet. The
    // places come from where the hero stands at this moment and do not follow him afterwards.
    if (s.slots.empty())
        for (std::size_t i = 0; i < s.kinds->size(); ++i)
            s.slots.push_back({(*s.kinds)[i], effects::sample_spot(i, s.kinds->size(), transform.translation)});
    effects::keep_samples(**scene, s.slots, entity, (*time)->elapsed_secs());
}

// "7-12" gives group 7, index 12. A path with a dash in its name fails the number parsing and
// gives none, so the caller goes on to treat it as a file.
std::optional<std::pair<std::uint8_t, std::uint16_t>> held_kind(std::string_view value) {
    const std::size_t dash = value.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto group = text::parse_uint<std::uint8_t>(value.substr(0, dash));
    const auto index = text::parse_uint<std::uint16_t>(value.substr(dash + 1));
    if (!group || !index) return std::nullopt;
    return std::pair(*group, *index);
}

void effect_models(effects::Fxs fxs, Query<const engine::render::Transform, With<player::Player>> hero,
                   MessageReader<world::MapSwitched> switched, Local<EffectModels> state) {
    EffectModels& s = *state;
    // Read ahead of every early return, so a switch is noticed even on a run that shows nothing.
    for (const world::MapSwitched& m : switched.read()) {
        (void)m;
        s.shown = false;  // the switch wiped them
    }
    if (!s.read) {
        s.read = true;
        s.value = env::text("VORN_FX_MODEL");
    }
    if (!s.value || s.shown) return;
    auto h = hero.begin();
    if (h == hero.end()) return;
    // Set before anything is loaded, so a value that cannot be shown is tried and logged once per
    // map and not on every frame.
    s.shown = true;
    // A row across the default view, 260 apart, in front of the hero (toward the camera).
    const glm::vec3 across{0.70710677f, 0.70710677f, 0}, ahead{0.70710677f, -0.70710677f, 0};
    // The row starts 390 to one side, so the offsets 0, 260, 520 and 780 stand at -390, -130, 130
    // and 390, centred on the hero. A held item uses only the first two.
    const glm::vec3 at = (*h).translation + ahead * 300.0f - across * 390.0f;
    const auto place = [&](float dx) { return engine::render::Transform::from_translation(at + across * dx); };
    if (const auto kind = held_kind(*s.value)) {
        // Worn takes the index first and the group second, the reverse of the pair. If the solid
        // one fails, the translucent one is not tried.
        const bool shown = fxs.weapon(net::Worn{kind->second, kind->first}, place(0), 1).has_value() &&
                           fxs.weapon(net::Worn{kind->second, kind->first}, place(260), 0.5f).has_value();
        engine::log::info("dev: VORN_FX_MODEL shows item {}-{} held {}", kind->first, kind->second,
                          shown ? "solid and translucent" : "nowhere: the kind has no model");
        return;
    }
    const std::string_view path = *s.value;
    // Only this first, plain model decides what the log says; the results of the other three are
    // dropped.
    const bool shown = fxs.still_with(path, place(0)).has_value();
    (void)fxs.still_with(path, place(260), {.blend_mesh = 254});
    (void)fxs.still_with(path, place(520), {.dark = true});
    (void)fxs.model_playing(path, place(780), std::nullopt, {}, true, 1, 0.25f);
    engine::log::info("dev: VORN_FX_MODEL shows {} {}", text::debug(path),
                      shown ? "plain, glowing, darkening and playing" : "nowhere: the file cannot be read");
}

}  // namespace dev
