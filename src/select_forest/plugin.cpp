// select_forest::SelectForestPlugin: the soft ray picture made at start-up, and the shimmer
// that gives rays and motes their vanilla or enhanced look each frame on the select screen.
#include "select_forest/plugin.hpp"

#include <cmath>

#include "assets/loader.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "menu/menu.hpp"
#include "select_forest/select_forest.hpp"
#include "vocab/login/screen.hpp"

namespace select_forest {

using namespace engine::ecs;
using engine::render::Color;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

// None matches neither wanted style, so storing it makes the next shimmer apply the look afresh.
enum class Style : std::uint8_t { None, Vanilla, Enhanced };

// What shimmer remembers between its runs.
struct Remembered {
    Style style = Style::None;
    bool dim = false;
};

// Declared ahead because build names both systems before their definitions.
void soft_ray(Commands commands, ResMut<assets::Images> images);
void shimmer(std::optional<Res<menu::Menu>> options, Res<engine::time::Time<>> time, Res<Dim> dim,
             Query<Entity, const Ray, Mut<Transform>, Mut<Visibility>> rays,
             Query<const Mote, Mut<Transform>, Mut<Visibility>, Without<Ray>> motes, Query<Entity, Added<Ray>> fresh,
             ResMut<assets::Materials> materials, std::optional<Res<SoftRay>> soft, Local<Remembered> kept);

}  // namespace

void SelectForestPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // Keeps a Dim that was put in place earlier instead of resetting it.
    if (!app.world().has_resource<Dim>()) app.insert_resource(Dim{});
    app.add_systems(Startup, soft_ray);
    app.add_systems(Update, systems(shimmer).run_if(in_state(login::Screen::Select)));
}

namespace {

void soft_ray(Commands commands, ResMut<assets::Images> images) {
    commands.insert_resource(SoftRay{images->add(soft_ray_picture())});
}

// Compares through read() and writes only on a difference, so steady frames leave the component
// untouched.
void set_visibility(Mut<Visibility>& v, Visibility want) {
    if (v.read() != want) *v = want;
}

using Rays = Query<Entity, const Ray, Mut<Transform>, Mut<Visibility>>;
using Motes = Query<const Mote, Mut<Transform>, Mut<Visibility>, Without<Ray>>;

// Works in three steps: visibility on every run, the look of the rays only when the style changes,
// then the pulse and the drift in the enhanced style alone. Rays and motes both write Transform
// and Visibility; Without<Ray> keeps the two queries on separate entities.
void shimmer(std::optional<Res<menu::Menu>> options, Res<engine::time::Time<>> time, Res<Dim> dim, Rays rays,
             Motes motes, Query<Entity, Added<Ray>> fresh, ResMut<assets::Materials> materials,
             std::optional<Res<SoftRay>> soft, Local<Remembered> kept) {
    // Without a Menu resource the style is vanilla.
    const bool e = options && (*options)->enhanced_effects;
    const float t = time->elapsed_secs();
    const bool d = dim->on;

    // Motes need the enhanced style and an undimmed scene; the rays below depend on the dimming
    // alone.
    for (auto [mote, tf, vis] : motes) set_visibility(vis, e && !d ? Visibility::Inherited : Visibility::Hidden);
    for (auto [id, ray, tf, vis] : rays) set_visibility(vis, d ? Visibility::Hidden : Visibility::Inherited);

    // New rays arrive with the look spawn gave them. Forgetting the style sends them through the
    // block below even when the option has not changed, as when the clearing is spawned again.
    if (!fresh.empty()) kept->style = Style::None;
    if (d != kept->dim) {
        kept->dim = d;
        engine::log::debug("select_forest: shaft {}", d ? "out behind the create window" : "back");
    }
    const Style want = e ? Style::Enhanced : Style::Vanilla;
    if (kept->style != want) {
        kept->style = want;
        engine::log::debug("select_forest: shaft {}",
                          e ? "shimmers, motes drift, rays soft (enhanced)" : "steady (vanilla)");
        for (auto [id, ray, tf, vis] : rays) {
            // The enhanced ray is 2.4 times as wide, because the soft picture fades out well
            // before its edges.
            if (tf.read().scale.x != (e ? 2.4f : 1.0f)) tf->scale.x = e ? 2.4f : 1.0f;
            auto* m = materials->try_get_mut(ray.material);
            if (!m) continue;
            if (e) m->base_color_texture = soft ? std::optional((*soft)->image) : std::nullopt;
            else m->base_color_texture = ray.texture;
            const float s = ray.strength;
            m->base_color = Color::linear(s, s, 0.95f * s, 1.0f);
        }
    }
    // The vanilla look holds still, so the style change above has already done all its work.
    if (!e) return;
    for (auto [id, ray, tf, vis] : rays) {
        auto* m = materials->try_get_mut(ray.material);
        if (!m) continue;
        // Swings between 0.8 and 1.2 about every 7 seconds, each ray at its own phase.
        const float k = 1.0f + 0.2f * std::sin(0.9f * t + ray.phase);
        const float s = ray.strength;
        // Replaces the colour set by the style change, even in the same run. The enhanced rays are
        // dimmer: strength 1 pulses between 0.24 and 0.36, with blue at 0.285 = 0.3 x 0.95 to keep
        // the tint.
        m->base_color = Color::linear(0.3f * s * k, 0.3f * s * k, 0.285f * s * k, 1.0f);
    }
    // Runs while dimmed too, so the hidden motes are in their right places when they come back.
    for (auto [mote, tf, vis] : motes) {
        const MotePlace p = mote_at(mote, t);
        const Transform& now = tf.read();
        if (now.translation != p.at || now.scale != glm::vec3(p.scale)) {
            tf->translation = p.at;
            tf->scale = glm::vec3(p.scale);
        }
    }
}

}  // namespace

}  // namespace select_forest
