// The rain: drops falling around the hero, shown in a share that gusts with the UTC wind,
// splashes where they land, and the Voveved fortress weather rolled every 30 seconds.
#include <cmath>
#include <cstdlib>

#include "ambience/systems.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace ambience {

namespace {

// Recycles a fixed set of drops around the hero and lays splashes where visible ones land. rain
// rolls the weather, sets which drops show, moves them and sends landed ones back up; splash then
// ages the splashes. The two share the Splash components: rain marks an ended one as laid, and
// splash must run after it to place and show it in the same frame. Ended splashes are hidden and
// kept for reuse.
constexpr const char* SPLASH_TEXTURES[] = {"World1/rain02.OZT", "World10/rain03.OZT"};

void build_kit(SplashKit& kit, assets::Loader& loader) {
    // Set before loading, so a missing texture is not tried again every frame.
    kit.built = true;
    for (const char* path : SPLASH_TEXTURES) {
        const auto tex = loader.load(vorn::data_dir() / path, true);
        // A failed texture leaves no gap: materials may hold none, one or two entries, and rain
        // has to check.
        if (!tex) continue;
        engine::render::StandardMaterial m;
        m.unlit = true;
        m.double_sided = true;
        m.cull_mode = std::nullopt;
        m.base_color_texture = tex->image;
        m.alpha_mode = engine::render::AlphaMode::Mask;
        m.alpha_cutoff = 0.5f;
        kit.materials.emplace_back(loader.materials.add(m), float(tex->width));
    }
    kit.mesh = loader.meshes.add(engine::render::rectangle(1, 1));
}

void roll_weather(CryWeather& w, float now, std::uint32_t& rng) {
    if (now < w.next_roll) return;
    const char* env = std::getenv("VORN_WEATHER");
    const auto forced = forced_weather(env);
    // Drawn even when the weather is forced, so the random sequence advances the same either way.
    const float u = draw(rng, RAIN_SEED);
    w.weather = forced ? *forced : std::uint8_t(std::floor(u * 3));
    w.next_roll = now + 30;
    engine::log::info("ambience: Voveved weather {}", w.weather);
}

// Whether the cell under (x, y) is a missing floor (kept attribute bit 8).
bool no_ground(const vorn::Terrain& t, float x, float y) {
    const float cx = std::floor(x / 100), cy = std::floor(y / 100);
    if (!(cx >= 0 && cx < 256 && cy >= 0 && cy < 256)) return false;
    const std::size_t i = std::size_t(cx) + 256 * std::size_t(cy);
    return i < t.attr_kept.size() && (t.attr_kept[i] & 0x08);
}

}  // namespace

// Only 0, 1 and 2 force a weather. Null, text that is no number and larger values give none, and
// the roll decides.
std::optional<std::uint8_t> forced_weather(const char* value) {
    if (!value) return std::nullopt;
    const auto n = text::parse_uint<std::uint32_t>(value);
    if (!n || *n >= 3) return std::nullopt;
    return std::uint8_t(*n);
}

void rain(Commands commands, Res<Clock> time, std::optional<Res<world::Map>> map, assets::Loader loader, Hero hero,
          Showers showers, std::optional<Res<menu::Menu>> menu, Local<SplashKit> kit, Local<std::uint32_t> rng,
          ResMut<CryWeather> weather) {
    auto& [drops, splashes] = showers;
    // These are raw pointers to last frame's components, so they are dropped before any early
    // return.
    for (auto& idle : kit->idle) idle.clear();
    if (drops.empty()) return;
    const Transform* h = hero.try_single();
    if (!map || !h) return;
    const world::Map& m = **map;
    const glm::vec3 at = h->translation;
    if (!kit->built) build_kit(*kit, loader);
    const float now = time->elapsed_secs(), dt = time->delta_secs();
    roll_weather(weather.bypass_change_detection(), now, *rng);
    const bool enhanced = menu && (**menu).enhanced_effects;
    const float share = enhanced ? shower_share(utc_day_seconds()) : 0.5f;
    const std::uint8_t cry = weather->weather;
    for (auto s : splashes) {
        Splash& v = s.bypass_change_detection();
        // Ended and not yet laid again, so free to be reused for the same look.
        if (v.life <= 0 && !v.laid && v.look < kit->idle.size()) kit->idle[v.look].push_back(&v);
    }

    for (auto [e, drop_mut, transform, visibility] : drops) {
        const Drop& d = drop_mut.read();
        const bool fortress = d.world == 35;
        // Fixed per entity, so the same drops stay visible while the share holds: index 1245 gives
        // 0.45 and shows at a share of 0.5 but not at 0.4.
        const float k = float(e.index % 100) / 100.0f;
        const bool active = fortress ? cry == 1 : k < share;
        (void)visibility.set_if_neq(active ? Visibility::Inherited : Visibility::Hidden);
        Transform& tr = *transform;
        // Hidden drops keep falling too, so they are already spread out when the share rises.
        tr.translation += dt * d.velocity;
        const glm::vec3 p = tr.translation;
        const float ground = m.terrain.height_at(p.x, p.y);
        const bool through = d.world == 19 && no_ground(m.terrain, p.x, p.y);
        // Over a missing floor the drop falls 1000 units further before it is recycled, and leaves
        // no splash.
        const float landing = through ? ground - 1000 : ground;
        if (!(p.z < landing)) continue;
        if (active && d.world != 11 && !through && !kit->materials.empty() && kit->mesh) {
            // With both textures loaded, a quarter of the splashes take the first; with one, index
            // 1 would be out of range.
            const bool first = kit->materials.size() == 1 || draw(*rng, RAIN_SEED) < 0.25f;
            const std::uint8_t look = first ? 0 : 1;
            const auto& [material, width] = kit->materials[look];
            const float grow = 0.8f + draw(*rng, RAIN_SEED) * 0.5f;
            const glm::vec3 spot{p.x, p.y, ground + 2};
            if (auto& idle = kit->idle[look]; !idle.empty()) {
                *idle.back() = Splash{20, grow, width, look, spot, true};
                // Taken off the list so that a second drop landing this frame cannot overwrite it.
                idle.pop_back();
            } else {
                Transform st = Transform::from_translation(spot);
                // The size splash computes at a full life of 20, where its shrink factor is 20 /
                // 40 + 0.5 = 1.
                const float s = grow * width;
                st.scale = {s, s, 1.0f};
                commands.spawn(engine::render::Mesh3d{*kit->mesh}, engine::render::MeshMaterial3d{material}, st,
                               Visibility::Inherited, Splash{20, grow, width, look}, engine::ecs::ChildOf{m.root});
            }
        }
        const DropStart fresh = new_drop(*rng, d.world);
        // Measured from where the hero is now, which is how the shower follows him.
        tr.translation = at + glm::vec3(fresh.offset, fresh.lift);
        tr.rotation = fresh.rotation;
        drop_mut.bypass_change_detection().velocity = fresh.velocity;
    }
}

void splash(Res<Clock> time, Query<Mut<Splash>, Mut<Transform>, Opt<Mut<Visibility>>> splashes) {
    const float t = 25 * time->delta_secs();
    for (auto [splash_mut, transform, visibility] : splashes) {
        Splash& s = splash_mut.bypass_change_detection();
        if (s.laid) {
            s.laid = false;
            transform->translation = s.at;
            if (visibility) (void)visibility.set_if_neq(Visibility::Inherited);
        } else if (s.life <= 0) {
            continue;  // ended: hidden until laid again
        }
        s.life -= t;
        s.grow += 0.03f * t;
        if (s.life <= 0) {
            if (visibility) (void)visibility.set_if_neq(Visibility::Hidden);
            continue;
        }
        // Falls from 1 to 0.5 over the 20 ticks while grow rises by 0.6. A splash starting at grow
        // 0.8 is 0.75 * 1.1 = 0.825 widths across at half its life.
        const float l = s.life / 40 + 0.5f;
        const float side = l * s.grow * s.width;
        transform->scale = {side, side, l};
    }
}

}  // namespace ambience
