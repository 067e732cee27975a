// The rest of the weather: the Derori sand layers held over the view and anchored to the
// world, the mist puffs of the Vido ve Zuzeze and of the misty fortress, and the thunder and
// sky flashes that light the ground.
#include <cmath>
#include <limits>
#include <variant>

#include "ambience/systems.hpp"
#include "engine/log/log.hpp"

namespace ambience {

namespace {

// Each frame three systems move the weather round the hero. The sand scrolls its texture against
// the hero's steps, the mist writes puff messages, and the flashes push lights into the frame's
// list and ask for thunder. Mist and flashes run on a 25-per-second tick built from frame time, so
// their rates don't depend on the frame rate, and each passes draw its own state and seed. What
// must outlive a frame, such as the hero's last position, sits in each system's Local.
constexpr std::uint32_t MIST_SEED = 0x5EED0031;
constexpr std::uint32_t FLASH_SEED = 0x2468ACE1;

float wrap(float x) {
    float f = x - std::trunc(x);
    if (f < 0) f += 1;
    return std::isfinite(f) ? f : 0.0f;
}

struct MistKind {
    // Turned into a chance per tick by mist: 80 / 30 / 20.3 is about 0.13, so roughly 3.3 puffs a
    // second while the hero moves and half that at a standstill.
    float rate;
    glm::vec3 colour;
    // Taken off the puff's distance, so a larger shift brings the mist nearer the hero.
    float shift;
    const char* name;
    bool fortress;
};

std::optional<MistKind> mist_here(const world::Map& m, std::uint8_t weather, glm::vec3 hero) {
    // The mist covers one rectangle of this map; its lower edges belong to it and its upper edges
    // don't.
    if (m.number == 31 && hero.x >= 5449 && hero.x < 17822 && hero.y >= 6784 && hero.y < 22419)
        return MistKind{80, {0.05f, 0.05f, 0.1f}, 0, "Vido ve Zuzeze section 2", false};
    if (m.number == 34 && weather == 2) return MistKind{50, {0.07f, 0.07f, 0.07f}, 200, "Voveved weather 2", true};
    return std::nullopt;
}

// Eight directions, the diagonals first. A distance is applied to both axes, so a diagonal puff at
// 300 lies about 424 away.
constexpr float DX[8] = {1, 1, -1, -1, 1, -1, 0, 0};
constexpr float DY[8] = {1, -1, 1, -1, 0, 0, 1, -1};
constexpr float BASE[8] = {300, 250, 200, 300, 400, 400, 400, 400};

}  // namespace

float grains(float w, float h, const hud::Display* display) {
    // An upright display counts only the height of a landscape picture of the same width: 1080 x
    // 1920 gives 608, so grains of 1.27 instead of 4.
    if (display && display->upright) h = std::min(h, std::round(w * (display->upright_tablet ? 0.75f : 0.5625f)));
    return std::max(h / 480.0f, 1.0f);
}

void sandstorm(Res<Clock> time, std::optional<Res<menu::Menu>> menu, std::optional<Res<world::Map>> map,
               SandView eye, Hero hero, Query<const GlobalTransform> globals,
               Query<Mut<Sand>, Mut<Transform>, const engine::render::MeshMaterial3d> layers,
               ResMut<assets::Materials> materials, Local<SandLocals> locals) {
    auto& [cams, windows, display] = eye;
    const auto cam = cams.try_single();
    if (!cam) return;
    const auto& [projection, cam_global] = *cam;
    const auto* lens = std::get_if<engine::render::Perspective>(&projection.kind);
    if (!lens) return;
    SandLocals& s = *locals;
    if (layers.empty()) {
        // Forgotten while there is no sand, so that the first frame of a new storm doesn't take
        // the way walked meanwhile for one step.
        s.last.reset();
        return;
    }
    const bool enhanced = menu && (**menu).enhanced_effects;
    float wind = 1, strength = 1;
    if (enhanced) {
        const float g = gust(utc_day_seconds(), 150);
        wind = 1 + 0.8f * g;
        strength = 1 + 0.2f * g;
    }
    float g_factor = 1;
    if (const auto* win = windows.try_single())
        g_factor = grains(win->width(), win->height(), display ? &**display : nullptr);
    const float now = time->elapsed_secs();
    if (s.told == 0 || now - s.told >= 10) {
        // Zero means nothing was logged yet, so a log at time 0 stores the smallest positive float
        // instead; otherwise the next frame would log again.
        s.told = std::max(now, std::numeric_limits<float>::min());
        engine::log::info(
            "ambience: sandstorm {} strength {:.2f} wind {:.2f}, anchored to the world (the hero's steps carried it "
            "{:.2f} views), grains x{:.2f}",
            enhanced ? "cycling on the UTC clock" : "steady (vanilla)", strength, wind, s.carried, g_factor);
    }
    glm::vec3 d(0.0f);
    const Transform* h = hero.try_single();
    if (h) {
        if (s.last) d = h->translation - *s.last;
        s.last = h->translation;
        // A step over 300 in one frame is a jump, not a walk, and doesn't drag the sand. The new
        // position is already stored, so the next step is measured from there.
        if (glm::length(d) > 300) d = glm::vec3(0.0f);
    }
    glm::mat4 root(1.0f);
    if (map)
        if (const GlobalTransform* g = globals.try_get((**map).root)) root = g->matrix;
    // The camera in the map root's space, where the hero's own translation can be compared with
    // it.
    const glm::mat4 local = glm::inverse(root) * cam_global.matrix;
    const glm::vec3 cam_at(local[3]);
    const glm::vec3 x_axis = glm::normalize(glm::vec3(local[0])), y_axis = glm::normalize(glm::vec3(local[1]));
    const float distance = std::max(h ? glm::length(cam_at - h->translation) : 1.0f, 1.0f);
    const float half = std::tan(lens->fov_y / 2);
    // Height of the view at the hero's distance, which turns a step into a share of the screen.
    // With a 90 degree lens 1000 away it is 2000, so a step of 20 up the screen is 0.01 of a view.
    const float view = 2 * half * distance;
    const float a = lens->aspect_ratio;
    const float du = glm::dot(d, x_axis) / (a * view), dv = -glm::dot(d, y_axis) / view;
    if (std::isfinite(du) && std::isfinite(dv)) s.carried += std::sqrt(du * du + dv * dv);
    const float dt_ms = time->delta_secs() * 1000;
    // The layer lies two near distances before the camera, where the view is 2 * half * 2 * near
    // high; this scale makes a unit quad fill it exactly.
    const float side = 4 * lens->near * half;
    for (auto [sand_mut, transform, mesh_material] : layers) {
        Sand& sand = sand_mut.bypass_change_detection();
        Transform& tr = *transform;
        tr.rotation = glm::quat(1, 0, 0, 0);
        tr.translation = {0, 0, -2 * lens->near};
        tr.scale = {side * a, side, 1};
        glm::vec2 tiling = sand.tiling;
        float rate = sand.rate;
        // Tiling and rate grow together: more, smaller grains still cross the screen at the same
        // speed.
        if (sand.layer == 1) {
            tiling *= g_factor;
            rate *= g_factor;
        }
        // A step of du views moves the texture du * tiling repeats, which holds the grains still
        // against the ground at the hero's distance. Wind adds to this sideways only.
        sand.offset.x = wrap(sand.offset.x + du * tiling.x + dt_ms * rate * wind);
        sand.offset.y = wrap(sand.offset.y + dv * tiling.y);
        if (auto* mat = materials->try_get_mut(mesh_material.material)) {
            glm::mat3 uv(1.0f);
            uv[0][0] = tiling.x;
            uv[1][1] = tiling.y;
            uv[2] = glm::vec3(sand.offset, 1.0f);
            mat->uv_transform = uv;
            mat->base_color = engine::render::Color::linear(strength, strength, strength, 1);
        }
    }
}

void mist(Res<Clock> time, std::optional<Res<world::Map>> map, Res<CryWeather> weather, Hero hero,
          MessageWriter<effects::Mist> puffs, Local<MistLocals> locals) {
    const Transform* h = hero.try_single();
    if (!map || !h) return;
    MistLocals& s = *locals;
    const world::Map& m = **map;
    const glm::vec3 at = h->translation;
    const float dt = time->delta_secs();
    const glm::vec3 d = s.last ? at - *s.last : glm::vec3(0.0f);
    // Stored before the test for mist, so walking into a misty place starts from a fresh position.
    s.last = at;
    const float moved = glm::length(d);
    const bool moving = moved > 0.5f && moved < 300;
    glm::vec2 lead(0.0f);
    // Puffs are laid where the hero will be in 1.8 seconds at this speed: at 300 units a second,
    // 540 ahead. The test of dt keeps a frame without time from dividing by zero.
    if (moving && dt > 0) lead = glm::vec2(d) / dt * 1.8f;
    const auto kind = mist_here(m, weather->weather, at);
    if (!kind) {
        // Drops the part of a tick left over, so a misty place starts its count afresh.
        s.ticks = 0;
        return;
    }
    const auto u = [&] { return draw(s.rng, MIST_SEED); };
    s.ticks += 25 * dt;
    // A long frame runs several ticks and the remainder waits for the next: 0.1 seconds is 2.5
    // ticks, so two run and 0.5 stays.
    while (s.ticks >= 1) {
        s.ticks -= 1;
        if (!(u() < kind->rate / 30 / 20.3f)) continue;
        if (!moving && !(u() < 0.5f)) continue;
        // The min keeps a draw of exactly 1 from reading past the tables.
        const auto k = std::min<std::size_t>(std::size_t(std::floor(u() * 8)), 7);
        const float dist = std::floor(u() * 250) + BASE[k] - kind->shift;
        const float x = at.x + lead.x + DX[k] * dist, y = at.y + lead.y + DY[k] * dist;
        const float z = kind->fortress ? 400.0f : m.terrain.height_at(x, y) + std::floor(u() * 20);
        puffs.write(effects::Mist{{x, y, z}, kind->colour});
        ++s.puffs;
        if (s.puffs % 25 == 1) engine::log::info("ambience: mist puff {} at [{:.0f}, {:.0f}] ({})", s.puffs, x, y, kind->name);
    }
}

void flashes(Res<Clock> time, std::optional<Res<world::Map>> map, std::optional<Res<menu::Menu>> menu, Hero hero,
             ResMut<world::TerrainLights> lights, MessageWriter<audio::SfxAt> sounds, Local<FlashLocals> locals) {
    const Transform* h = hero.try_single();
    if (!map || !h) return;
    const std::uint32_t w = (**map).info.world;
    FlashLocals& s = *locals;
    if (w != 10 && w != 11) {
        s.ticks = 0;
        // A flash left over from before would otherwise light the ground on return.
        s.flash.reset();
        return;
    }
    const glm::vec3 at = h->translation;
    const float ms = time->elapsed_secs() * 1000;
    const bool enhanced = menu && (**menu).enhanced_effects;
    const auto u = [&] { return draw(s.rng, FLASH_SEED); };
    s.ticks += 25 * time->delta_secs();
    while (s.ticks >= 1) {
        s.ticks -= 1;
        // Storms come in the first second of every four, with about 0.4 * 25 = 10 flashes in it.
        if (w == 10 && std::fmod(ms, 4000.0f) < 1000 && u() < 0.4f) {
            const float k = 0.4f + 1.1f * u();
            const float x = at.x + u() * 1200 - 600, y = at.y + u() * 1200 - 600;
            // A flash lasts 40 ms, one tick, and a new one replaces the last. Ticks caught up in
            // one frame share the same time, so only the final flash is seen.
            s.flash = Flash{{x, y, at.z}, {0.2f * k, 0.3f * k, 0.5f * k}, 12, ms + 40};
            // Flashes of one storm second are less than 3000 ms apart, so at most one of them
            // thunders.
            if (enhanced && ms - s.thunder > 3000) {
                s.thunder = ms;
                engine::log::info("ambience: Vadur Uvuror thunder (enhanced)");
                sounds.write(audio::SfxAt{"Sound/eThunder.wav", s.flash->at});
            }
        } else if (w == 11 && u() < 0.02f) {
            const float k = 0.2f + 0.15f * u();
            s.flash = Flash{{at.x + u() * 300 - 150, at.y, at.z}, {0.3f * k, 0.3f * k, 0.081f * k}, 2, ms + 40};
        }
    }
    // Pushed again each frame until the flash ends.
    if (s.flash && ms < s.flash->end)
        lights->lights.push_back(world::FrameLight{s.flash->at.x, s.flash->at.y, s.flash->colour, s.flash->reach});
}

}  // namespace ambience
