// The samples of the falling projectiles and of the flights on their own course, made as their
// creators make them so that they fall, bounce, land and run where they can be looked at.
#include "effects/dev/fx_samples.hpp"
#include "effects/engine/shapes.hpp"

namespace effects {

using engine::ecs::Entity;
using engine::render::Transform;

namespace {

// Builds the samples of the kinds that fall, fly or run, each with the starting offset, model and
// life that let its movement be seen near the spot. fall_sample picks the builder by kind; most
// builders place a model through this helper, hand it to spawn_fx, and where the kind needs a
// Fall, add it to the new entity through with_fall. The entity goes back to the caller, which
// watches it to know when to lay the sample again.
Transform placed(glm::vec3 at, float scale) {
    Transform t = Transform::from_translation(at);
    t.scale = glm::vec3(scale);
    return t;
}

// Returns the entity it was given, so it can wrap a spawn_fx call.
Entity with_fall(Fxs& fxs, Entity e, glm::vec3 fall) {
    fxs.commands.entity(e).insert(Fall{fall, 0});
    return e;
}

Entity snowball(Fxs& fxs, glm::vec3 spot) {
    // Begins 150 short of the spot on x and heads along +x, so that the flight passes over the
    // spot instead of leaving it.
    const glm::vec3 at = spot + glm::vec3(-150, 0, 120);
    const auto model =
        fxs.model_playing("Skill/Snow01.bmd", placed(at, 0.55f), std::nullopt, {0.4f, 0.48f, 0.58f}, true, 1.0f, 0);
    return with_fall(fxs, spawn_fx(fxs, kinds::Snowball{}, 20, at, {1, 0, 0}, std::nullopt, model), {16, 0, 10});
}

Entity fireball(Fxs& fxs, glm::vec3 spot) {
    const glm::vec3 at = spot + glm::vec3(-150, 0, 150);
    const auto model = fxs.model_playing("Skill/Fire01.bmd", placed(at, 0.6f), std::nullopt, glm::vec3(0.0f), true, 1.0f, 0.3f);
    return with_fall(fxs, spawn_fx(fxs, kinds::BouncingFireball{}, 40, at, {1, 0, 0}, std::nullopt, model), {8, 0, 5});
}

Entity falling_ice(Fxs& fxs, Roll& roll, glm::vec3 spot) {
    const glm::vec3 at = spot + glm::vec3(100, 0, 400);
    StillLook look;
    look.blend_mesh = 254;
    const auto model = fxs.still_with("Skill/blizzard.bmd", placed(at, 0.5f), look);
    // Life and fall speed come from two separate draws, life first. A draw of 0.5 gives a life of
    // 22, cut from 22.5, and a fall of -45.
    const auto life = std::int32_t(15 * roll.draw() + 15);
    const Entity e = spawn_fx(fxs, kinds::FallingIce{0.0f}, life, at, {0, -1, 0}, std::nullopt, model);
    return with_fall(fxs, e, {0, 0, -(30 * roll.draw() + 30)});
}

Entity remnant(Fxs& fxs, glm::vec3 spot) {
    const glm::vec3 at = spot + glm::vec3(0, 0, 50);
    StillLook look;
    look.blend_mesh = 254;
    const auto model = fxs.still_with("Skill/blizzard.bmd", placed(at, 0.5f), look);
    return spawn_fx(fxs, kinds::IceRemnant{}, 20, at, {0, -1, 0}, std::nullopt, model);
}

Entity spear(Fxs& fxs, glm::vec3 spot) {
    const glm::vec3 at = spot + glm::vec3(-350, 0, 100);
    StillLook look;
    look.hide_first = true;
    const auto model = fxs.still_with("Skill/Piercing.bmd", placed(at, 1.0f), look);
    return spawn_fx(fxs, kinds::FlyingSpear{}, 10, at, {1, 0, 0}, std::nullopt, model);
}

Entity flame_run(Fxs& fxs, glm::vec3 spot, bool strong) {
    const glm::vec3 at = spot + glm::vec3(-300, strong ? 40.0f : -40.0f, strong ? 135.0f : 23.0f);
    // The scale goes to the model and into FlameRun alike; both must stay the same value.
    const float s = strong ? 2.3f : 0.9f;
    StillLook look;
    if (strong) look.blend_mesh = 254;
    look.light_add = glm::vec3(1.0f);
    const auto model =
        fxs.still_with(strong ? "Skill/darkfirescrem01.bmd" : "Skill/darkfirescrem02.bmd", placed(at, s), look);
    return spawn_fx(fxs, kinds::FlameRun{std::uint8_t(strong ? 1 : 0), s}, 19, at, {1, 0, 0}, std::nullopt, model);
}

}  // namespace

// An empty result tells sample_fx to go on with its general path, so a kind gets its own
// construction here just by having a case. hero matters to kind 45 alone.
std::optional<Entity> fall_sample(Fxs& fxs, Roll& roll, std::uint8_t kind, glm::vec3 spot, Entity hero) {
    switch (kind) {
    case 33: return snowball(fxs, spot);
    case 35: return staffs(fxs, spot + glm::vec3(0, 0, -200), {0, -1, 0});
    case 36: return spear(fxs, spot);
    case 37: return fireball(fxs, spot);
    case 38: return comet(fxs, roll, spot.x - 250, spot.y);
    case 39: return decay_star(fxs, roll, {0.1f, 1.0f, 0.0f}, spot.x - 250, spot.y);
    case 40: return falling_ice(fxs, roll, spot);
    case 41: return remnant(fxs, spot);
    case 45:
        return spawn_fx(fxs, kinds::FireBurst{10, 2, 80}, 20, spot + glm::vec3(0, 0, 100), {1, 0, 0}, hero);
    // Two runs are laid side by side, 80 apart on y, but one entity can be returned. Both have a
    // life of 19, so watching the weaker one stands for the pair.
    case 46:
        (void)flame_run(fxs, spot, true);
        return flame_run(fxs, spot, false);
    default: return std::nullopt;
    }
}

}  // namespace effects
