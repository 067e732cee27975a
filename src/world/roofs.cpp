// Fading roofs, opening doors and hovering stones: three small per-frame systems over the
// placed map objects, each returning at once on the worlds it does not concern.
#include "world/roofs.hpp"

#include <algorithm>
#include <cmath>

namespace world {

namespace {

constexpr std::uint32_t DODIDUZE = 1;
constexpr std::uint32_t CASTLE_WORLD = 3;
constexpr std::uint32_t STONE_WORLD = 32;
constexpr std::int16_t CASTLE_DOOR = 86;
constexpr std::int16_t STONE = 27;
// World units in x and y, measured from the door's home place; doors turns it into an opening of
// 200 minus the distance.
constexpr float DOOR_REACH = 200;
constexpr float DEG = 0.017453292f;

}  // namespace

// [SECTION] Roofs

float roof_target(const Map& map, std::uint32_t column, std::uint32_t row) {
    // The column needs its own check: column 256 of row 0 would otherwise read the first cell of
    // row 1.
    if (column >= 256 || row >= 256) return 1;
    const std::size_t k = std::size_t(row) * 256 + column;
    // A ground layer that is empty or too short counts as outdoors instead of being read past its
    // end.
    if (k >= map.terrain.layer1.size()) return 1;
    const std::uint8_t n = map.terrain.layer1[k];
    const std::uint32_t w = map.info.world;
    // Tile 4 is indoors only in world 1; in world 3 it is tile 3 and everything from 10 up, so 4
    // to 9 stay outdoors there.
    const bool indoors = (w == DODIDUZE && n == 4) || (w == CASTLE_WORLD && (n == 3 || n >= 10));
    return indoors ? 0.0f : 1.0f;
}

float fade_step(float opacity, float target, float delta) {
    const float s = delta * 1.25f;
    // Stopping on the target itself matters, as fade_roofs tests for equality: from 0.05 toward 0
    // with a step of 0.125 the result is 0, not -0.075.
    return target <= opacity ? std::max(opacity - s, target) : std::min(opacity + s, target);
}

void fade_roofs(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
                engine::ecs::Query<const player::Player> hero,
                engine::ecs::Query<engine::ecs::Mut<Roof>, const engine::render::MeshMaterial3d,
                                   engine::ecs::Mut<engine::render::Visibility>>
                    roofs,
                engine::ecs::ResMut<assets::Materials> materials) {
    const player::Player* p = hero.try_single();
    if (!p) return;
    // A tile left of or above the map wraps to a large column: outdoors.
    const float target = roof_target(*map, std::uint32_t(p->tile.x), std::uint32_t(p->tile.y));
    // The system runs every frame, so the store is reached without marking the whole resource as
    // changed each time.
    assets::Materials& store = materials.bypass_change_detection();
    for (auto [roof, material, visibility] : roofs) {
        if (roof.read().opacity == target) continue;
        const float o = fade_step(roof.read().opacity, target, time->delta_secs());
        roof->opacity = o;
        if (auto* m = store.try_get_mut(material.material)) {
            m->base_color.a = o;
            // Blending is needed only while the roof is partly clear; once it is opaque again it
            // gets back the alpha mode and cutoff kept in its Roof.
            if (o >= 1) {
                m->alpha_mode = roof.read().kind;
                m->alpha_cutoff = roof.read().cutoff;
            } else {
                m->alpha_mode = engine::render::AlphaMode::Blend;
            }
        }
        const auto wanted = o < 0.01f ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
        if (visibility.read() != wanted) *visibility = wanted;
    }
}

// [SECTION] Doors

bool is_door(std::int16_t t) { return t == 20 || t == 65 || t == 86 || t == 88; }

// Undoing the x and y turns leaves a pure turn about Z, whose w is the cosine of half the angle: w
// = 0.7071 gives 90 degrees, and a negative z makes it -90.
float swing_of(glm::quat rotation, glm::vec3 angles) {
    const glm::quat z = rotation * glm::conjugate(object_rotation({angles.x, angles.y, 0.0f}));
    // Rounding can push w slightly past 1, where acos would return NaN.
    const float half = std::acos(std::clamp(z.w, -1.0f, 1.0f));
    const float angle = 2.0f * half / DEG;
    return z.z < 0 ? -angle : angle;
}

// The angle follows the distance directly, without easing: home 0 with the hero 80 away has
// opening 120 and stands at 300 - 60 = 240.
float open_swing(int home, float opening, float current) {
    switch (home) {
    case 0: return 300.0f - opening / 2;
    case 90: return 30.0f - opening / 2;
    case 180: return 240.0f + opening / 2;
    case 270: return 330.0f + opening / 2;
    default: return current;
    }
}

glm::vec2 slide_direction(int home) {
    switch (home) {
    case 0: return {1, 0};
    case 90: return {0, 1};
    case 180: return {-1, 0};
    case 270: return {0, -1};
    default: return {0, 0};
    }
}

float close_swing(int home, float current) {
    // Adding 540 and later taking 180 off gives the signed short way round: from 350 to home 0 it
    // is 190 - 180 = 10, so the door goes on to 360 instead of back through 180.
    float turn = std::fmod(float(home) - current + 540.0f, 360.0f);
    // fmod keeps the sign of its first argument, so a negative remainder is moved up into 0 to
    // 360.
    if (turn < 0) turn += 360.0f;
    return current + std::clamp(turn - 180.0f, -10.0f, 10.0f);
}

void doors(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, HeroQuery hero,
           ObjectTransforms objects, engine::ecs::Local<float> ticks, engine::ecs::MessageWriter<audio::SfxAt> sounds) {
    if (map->info.world != CASTLE_WORLD) return;
    const engine::render::Transform* h = hero.try_single();
    if (!h) return;
    *ticks += time->delta_secs() * 25.0f;
    // Only whole ticks are spent and the rest is carried over: a 0.05 s frame makes 1.25 ticks,
    // one now and 0.25 kept.
    const float whole = std::trunc(*ticks);
    *ticks -= whole;
    // The cap bounds the closing loop after a long stall; ticks above it are dropped, since they
    // were already taken off the counter.
    const int n = int(std::min(whole, 1000.0f));
    const glm::vec2 at{h->translation.x, h->translation.y};
    for (auto [object, transform] : objects) {
        if (!is_door(object.type)) continue;
        const glm::vec3 home = object.home.translation;
        const int a = int(std::fmod(std::trunc(object.angles.z), 360.0f));
        // The swing is stored nowhere else; each frame reads it back from the transform written by
        // the frame before.
        float c = swing_of(transform.read().rotation, object.angles);
        // Measured from the home place, so a door that has slid away does not change its own
        // distance.
        const float d = glm::length(at - glm::vec2(home));
        glm::vec3 pos = transform.read().translation;
        if (!(d < DOOR_REACH)) {
            for (int i = 0; i < n; ++i) {
                c = close_swing(a, c);
                // Each tick covers a fifth of the way left: 100 units off becomes 80, then 64.
                pos += (home - pos) * 0.2f;
            }
        } else {
            if (n >= 1)
                sounds.write(audio::SfxAt{object.type == CASTLE_DOOR ? "Sound/aCastleDoor.wav" : "Sound/aDoor.wav", home});
            const float o = DOOR_REACH - d;
            if (object.type == CASTLE_DOOR) pos = home + glm::vec3(2.0f * o * slide_direction(a), 0.0f);
            else c = open_swing(a, o, c);
        }
        transform->translation = pos;
        // The rotation is read back next frame, so it is normalized to keep rounding errors from
        // building up.
        transform->rotation = glm::normalize(object_rotation({object.angles.x, object.angles.y, c}));
    }
}

// [SECTION] Hovering stones

float hover_lift(glm::vec3 home, float t) {
    // The phase comes from the home place, so stones in different places bob out of step.
    float phi = std::fmod(0.013f * home.x + 0.031f * home.y, 10.0f);
    if (phi < 0) phi += 10.0f;
    const float wave = t * 1000.0f * 0.0024f;
    // The lift is 0 at t = 0 whatever the phase, and it stays within 6.25 units either way.
    return 3.125f * (std::cos(phi) - std::cos(wave + phi));
}

void hover(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, ObjectTransforms objects) {
    if (map->info.world != STONE_WORLD) return;
    const float t = time->elapsed_secs();
    for (auto [object, transform] : objects) {
        if (object.type != STONE) continue;
        // Set from the home height rather than added to the current one, so the stone cannot
        // drift.
        transform->translation.z = object.home.translation.z + hover_lift(object.home.translation, t);
    }
}

}  // namespace world
