// events::sky: while the server reports an invasion, the ground round the hero darkens, a fire
// meteor falls near him every 1.6 s and up to five dragons fly over the map (golden ones for
// the golden invasion). Meteors and dragons are flyers (events::Flyer) under the map's root.
#include <cmath>

#include "assets/monster_shine.hpp"
#include "engine/log/log.hpp"
#include "events/systems.hpp"
#include "vorn/files.hpp"

namespace events {

using namespace engine::ecs;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

constexpr std::string_view METEOR_MODEL = "Skill/Fire01.bmd", DRAGON_MODEL = "Monster/Monster32.bmd";
constexpr std::string_view METEOR_SOUND = "Sound/eMeteorite.wav";
constexpr std::uint16_t GOLDEN_LOOK = 79;
constexpr float METEOR_SECS = 1.6f;

// What launch needs for one flyer. The callers fill it by position, so the order of the fields
// matters.
struct Launch {
    std::string_view model;
    glm::vec3 at{0.0f};
    float scale = 1;
    std::size_t action = 0;
    float fps = 0;
    assets::Shine shine{};
    Flyer flyer{};
};

// A flyer under the map's root; nothing when its model cannot be read.
bool launch(Commands& commands, assets::Loader& loader, const world::Map& map, Launch l) {
    // The model is read before the spawn, so a failure leaves no empty entity under the root.
    const auto bmd = loader.bmd(l.model);
    if (!bmd || !*bmd) return false;
    Transform t = Transform::from_translation(l.at);
    t.scale = glm::vec3(l.scale);
    const Entity e = commands.spawn(t, Visibility::Inherited, l.flyer, ChildOf{map.root}).id();
    assets::Part part;
    part.folder = (vorn::data_dir() / l.model).parent_path();
    part.shine = l.shine;
    part.model = *bmd;
    assets::Animated a = loader.skinned_parts(commands, e, *bmd, {std::move(part)});
    // A model with too few actions falls back to action 0: the dragon's 7 needs at least eight.
    a.change_action(l.action < (*bmd)->actions.size() ? l.action : 0, l.fps, true);
    // Starts at the first frame with no earlier pose to blend from.
    a.frame = 0;
    a.previous.reset();
    commands.entity(e).insert(std::move(a));
    return true;
}

}  // namespace

// Swings between 400 over the ground at phase 0 and 300 at a quarter turn; the absolute value
// keeps it from rising above 400.
float dragon_height(float ground, float phase) { return ground + 400 - 100 * std::abs(std::sin(phase)); }

bool dragon_due(float u, float dt, std::uint32_t dragons) {
    // The count is tested first because the unsigned subtraction would wrap above five. At dt 0.04
    // an empty sky gives a chance of about 0.017, four dragons about 0.003.
    return dragons < MAX_DRAGONS && u < dt * float(MAX_DRAGONS - dragons) * 25 / 300;
}

void sky(Commands commands, assets::Loader loader, std::optional<Res<engine::time::Time<>>> clock, Res<Events> events,
         std::optional<Res<world::Map>> map, Query<const Transform, With<player::Player>> heroes,
         Query<Entity, Mut<Flyer>, Mut<Transform>, Without<player::Player>> flyers,
         SkyOut out, ResMut<effects::Roll> roll, Local<float> meteor_at) {
    auto& [lights, sfx] = out;
    const float dt = clock ? (*clock)->delta_secs() : 0.0f, now = clock ? (*clock)->elapsed_secs() : 0.0f;
    const std::uint8_t on = events->sky;
    std::uint32_t dragons = 0;
    for (auto [e, flyer, t] : flyers) {
        // Flyers are aged before the hero and map are tested, so they still expire while either is
        // missing. A sky of 0 removes them all at once.
        flyer->life -= dt;
        if (flyer->life <= 0 || on == 0) {
            commands.entity(e).despawn();
            continue;
        }
        t->translation += glm::vec3(flyer->velocity[0], flyer->velocity[1], flyer->velocity[2]) * dt;
        // Bit 0 marks a dragon; meteors just follow their velocity and don't count towards the
        // limit.
        if (flyer->dragon & 1) {
            ++dragons;
            // Larger dragons bob faster: scale 0.8 advances the phase by 1 radian a second.
            flyer->phase += dt * t->scale.x * 1.25f;
            const float ground = map ? (*map)->terrain.height_at(t->translation.x, t->translation.y) : 0.0f;
            // Replaces the height after the move, so the dragon follows the ground under its new
            // place.
            t->translation.z = dragon_height(ground, flyer->phase);
        }
    }
    const Transform* hero = heroes.try_single();
    if (on == 0 || !hero || !map) return;
    const glm::vec3 h = hero->translation;
    // Negative colour parts take light away, which darkens the ground.
    if (lights) (*lights)->lights.push_back({h.x, h.y, {-0.3f, -0.3f, -0.2f}, 16});
    // The local time starts at 0, so the first meteor falls without a wait once the clock is past
    // 0.
    if (*meteor_at < now) {
        *meteor_at = now + METEOR_SECS;
        sfx.write(audio::Sfx{std::string(METEOR_SOUND)});
        // Each meteor lives 3.2 s, twice the interval, so two can be in the air together; at 300 a
        // second it covers 960 units.
        const float u1 = roll->draw(), u2 = roll->draw();
        (void)launch(commands, loader, **map,
                     {METEOR_MODEL, {h.x + 600 * u1 - 200, h.y + 400 * u2 + 200, h.z + 300}, 0.3f, 0, 7.5f, {}, {0, 0, {0, -300, 0}, 3.2f}});
    }
    // A full sky returns before the draw and uses up no random number.
    if (dragons >= MAX_DRAGONS || !dragon_due(roll->draw(), dt, dragons)) return;
    // The scale also sets the speed below: 0.6 flies at 600 a second, 0.8 at 800.
    const float s = 0.6f + 0.2f * roll->draw();
    const float b = roll->draw(), c = roll->draw();
    // Bit 3 of the sky value chooses gold; any other nonzero value gives red dragons.
    const bool golden = on & 8;
    engine::log::info("events: sky dragon {}", golden ? "golden" : "red");
    const float d = roll->draw(), e = roll->draw();
    // The life runs from 5.12 s to 10.2 s; a draw of 0.5 gives 191.5 / 25 = 7.66 s.
    const Flyer flyer{1, e, {0, -1000 * s, 0}, (127 * d + 128) / 25};
    (void)launch(commands, loader, **map,
                 {DRAGON_MODEL, {h.x + 600 * b - 100, h.y + 400 * c + 200, h.z + 300}, s, 7, 12.5f,
                  golden ? assets::monster_shine(GOLDEN_LOOK) : assets::Shine{}, flyer});
}

}  // namespace events
