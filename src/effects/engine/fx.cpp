// The effect tick driver: per frame the bodies carrying buff 57, per tick every effect's age,
// life, draw, target and ground, its kind's behaviour, the common model stage and its end; then
// the explosion sounds. And spawn_fx, the one way an effect entity is made.
#include "effects/engine/fx.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "effects/engine/flight.hpp"
#include "effects/engine/kinds/ground.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "engine/ecs/hierarchy.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr std::uint8_t ICED_BUFF = 57;
// Horizontal distance in world units; context() compares squares, so the value is squared there
// and height plays no part.
constexpr float NEAR = 100.0f;
constexpr std::string_view EXPLOSION = "Sound/eExplosion.wav";

// The fixed turns of the model stage, written (w, x, y, z).
const glm::quat TURN_X{0.96242517f, -0.27154693f, 0.0f, 0.0f};  // -31.51 degrees about the model's X
// A quaternion holds the cosine and sine of half the angle: cos 15 and -sin 15 give the turn of
// -30 degrees.
const glm::quat TURN_Z{0.96592583f, 0.0f, 0.0f, -0.25881904f};  // -30 degrees about the world Z

// The default step. run_one lowers life before calling it, so an effect spawned with life 3 sees
// 2, 1, 0 and ends in its third tick.
bool ends_with_life(FxRun&, Entity, Fx& fx, Fall*, const Trail*, const FxTick&) { return fx.life < 1; }

// Indexed by FxKind's alternative number, so reordering the variant means renumbering the pairs
// below. Being built at compile time, an index past the last kind fails the build instead of
// writing out of bounds.
constexpr std::array<KindStep, std::variant_size_v<FxKind>> STEPS = [] {
    std::array<KindStep, std::variant_size_v<FxKind>> a{};
    // Fill first: a kind added to the variant but not listed below then simply lives out its life,
    // where a null pointer would be called otherwise.
    a.fill(&ends_with_life);
    a[44] = &internal::spreading_wave;
    a[47] = &internal::fading_model;
    using namespace internal;
    // Kinds may share a step: 2 and 4 both run debris, and 38, 39 and 40 all run falling_star,
    // which receives the Fx and can tell them apart by its number.
    for (auto [n, step] : {std::pair<int, KindStep>{0, &energy_bolt}, {1, &fire_ball}, {2, &debris}, {4, &debris},
                           {13, &meteor}, {14, &falling_rock}, {17, &tanker_shot}, {51, &firework_burst},
                           {52, &firecracker_pop}, {53, &overhead_model}, {55, &barrier_capsule}, {56, &cast_circle},
                           {57, &fire_runner}, {58, &combo_flash}, {59, &death_blasts}, {60, &steered_model},
                           {61, &swelling_model}, {62, &drifting_cloud}, {63, &plunging_model}, {67, &ice_casing},
                           {70, &bone_glow}, {73, &burst_part}, {74, &lasting_glow}, {79, &rising_spinner},
                           {80, &raven_swell}, {82, &flying_saw}, {83, &flame_jet}, {84, &cannon_ball},
                           {33, &snowball}, {35, &staff_bolt}, {36, &flying_spear}, {37, &bouncing_fireball},
                           {38, &falling_star}, {39, &falling_star}, {40, &falling_star}, {41, &ice_remnant},
                           {45, &fire_burst}, {46, &flame_run}, {34, &monster_attack_look}, {85, &rirevo_effect}})
        a[std::size_t(n)] = step;
    for (auto [n, step] : {std::pair<int, KindStep>{28, &sinking_crack}, {29, &converging_lances}, {30, &target_lightning},
                           {31, &ground_glyph}, {32, &light_lane}, {42, &spirit_burst}, {43, &piercing_flash},
                           {48, &lightning_decal}, {49, &firework_launcher}, {50, &firework_rocket},
                           {54, &lightning_cage}, {64, &spear_volley}, {65, &volley_spear}, {66, &blue_comet},
                           {68, &spark_sphere}, {69, &piercing_bolt}, {71, &puff_light}, {72, &shock_ring},
                           {75, &glow_butterfly}, {76, &blue_rain}, {77, &sky_bolt}, {78, &water_surge},
                           {81, &fire_ring}})
        a[std::size_t(n)] = step;
    for (auto [n, step] : {std::pair<int, KindStep>{3, &ice_burst}, {5, &storm}, {6, &flame_circle}, {7, &fire_circle},
                           {8, &flare}, {10, &flame}, {11, &poison_cloud}, {12, &power_wave}, {15, &zodo_tornado},
                           {16, &zodo_spinner}, {9, &summon_circle}, {18, &shockwave_ring}, {19, &scorch_mark},
                           {20, &spark_pillar}, {21, &magic_circle}, {22, &move_marker}, {23, &marker_pin},
                           {24, &bobbing_pin}, {25, &impact_rings}, {26, &twisting_slash}, {27, &fury_swing}})
        a[std::size_t(n)] = step;
    return a;
}();

// Despawns an entity unless it is gone already (an effect's model may go before it).
void despawn_quietly(Commands& commands, Entity e) {
    // The check runs when the queued command does, not now, because another command may remove the
    // entity in between. The handle is captured by value since this call has returned by then.
    commands.queue([e](World& w) {
        if (w.alive(e)) w.despawn(e);
    });
}

// The model follows its effect, with the kind's fixed turn.
void place_model(const Fx& fx, Models& models) {
    const ModelStage stage = MODEL_STAGES[fx.number()];
    if (!fx.model || stage == ModelStage::Own) return;
    auto m = models.try_get(*fx.model);
    if (!m) return;
    auto& [transform, animated, still] = *m;
    (void)animated, (void)still;
    Transform t = transform.read();
    t.translation = fx.pos;
    // These two turns build on the rotation read back from the model, so they add up: after three
    // ticks TurnX has turned it by -94.53 degrees. Multiplying on the right turns about the
    // model's own axis, on the left about the world's. Yaw instead starts from the stored base
    // each tick and does not accumulate.
    if (stage == ModelStage::TurnX) t.rotation = t.rotation * TURN_X;
    else if (stage == ModelStage::TurnZ) t.rotation = TURN_Z * t.rotation;
    else if (stage == ModelStage::Yaw)
        if (const auto* b = std::get_if<kinds::GlowButterfly>(&fx.kind))
            t.rotation = glm::angleAxis(glm::radians(b->yaw), glm::vec3(0, 0, 1)) * b->base;
    transform.set_if_neq(t);
}

// One effect for one tick.
void run_one(FxRun& run, Entity e, Fx& fx, Fall* fall, const Trail* trail, FxScratch& scratch) {
    // Ended in an earlier tick of this frame: it waits for its despawn instead of stepping on
    // (and lighting a model that is going too).
    if (std::ranges::find(scratch.ended, e) != scratch.ended.end()) return;
    // Both counters move before the step, so a kind sees age 1 in its first tick and a life that
    // already excludes the current tick.
    fx.age += 1;
    fx.life -= 1;
    // Taken before the step moves the effect: ground and near describe the position at the start
    // of the tick.
    const FxTick t = context(fx, run.bodies, run.fxs.map, run.roll);
    // With delay 3 the slash first steps at age 4. The waiting ticks still use up life and still
    // take a random draw.
    if (const auto* slash = std::get_if<kinds::TwistingSlash>(&fx.kind); slash && fx.age <= slash->delay) return;
    // The model is placed after the step so that it shows this tick's new position, even in the
    // tick that ends the effect.
    const bool ended = kind_step(fx.number())(run, e, fx, fall, trail, t);
    place_model(fx, run.models);
    if (!ended) return;
    // The despawn is only queued, so the query can yield this entity again in the frame's later
    // ticks; the list is what stops it from stepping twice past its end.
    scratch.ended.push_back(e);
    if (fx.model) despawn_quietly(run.fxs.commands, *fx.model);
    despawn_quietly(run.fxs.commands, e);
}

}  // namespace

FxTick context(const Fx& fx, const Bodies& bodies, const world::Map& map, Roll& roll) {
    FxTick t;
    (void)roll.draw();
    // The tick's value is the state left after the draw, not the draw's return value. The state is
    // shared, so the order in which effects run decides which value each gets.
    t.roll = roll.seed;
    if (fx.target)
        if (const Transform* b = bodies.try_get(*fx.target)) {
            t.has_target = true;
            t.tpos = b->translation;
            const glm::vec2 d{t.tpos.x - fx.pos.x, t.tpos.y - fx.pos.y};
            // Strictly less: an offset of (60, 80) gives 10000 and is not near.
            t.near = d.x * d.x + d.y * d.y < NEAR * NEAR;
        }
    t.ground = ground_at(map, fx.pos);
    return t;
}

KindStep kind_step(std::uint8_t number) { return number < STEPS.size() ? STEPS[number] : &ends_with_life; }

float ground_at(const world::Map& map, glm::vec3 pos) { return map.terrain.height_at(pos.x, pos.y); }

Entity spawn_fx(Fxs& fxs, FxKind kind, std::int32_t life, glm::vec3 pos, glm::vec3 aim, std::optional<Entity> target,
                std::optional<Entity> model) {
    // Positional: target and model have the same type, so swapping them would still compile. The 0
    // is the age, and aim becomes dir.
    Fx fx{std::move(kind), target, model, life, 0, pos, aim};
    // Read before fx is moved into the spawn below.
    const bool flight = fx.number() <= 1;
    EntityCommands e = fxs.commands.spawn(std::move(fx), Transform::from_translation(pos),
                                          engine::render::Visibility::Inherited, ChildOf{fxs.map.root});
    if (flight) e.insert(Flight{});
    return e.id();
}

void iced_bodies(const Buffs& buffs, const actors::Actors* actors, std::optional<Entity> hero, std::vector<Entity>& out) {
    // Clearing keeps the capacity, so the caller's vector can be reused every frame.
    out.clear();
    for (const auto& [id, list] : buffs.lists) {
        // A list naming the buff twice still adds its body once.
        if (std::ranges::find(list, ICED_BUFF) == list.end()) continue;
        if (id == HERO) {
            if (hero) out.push_back(*hero);
        } else if (auto e = actors ? actors->try_get(id) : std::nullopt) {
            out.push_back(*e);
        }
    }
}

void fx_ticks(Res<Clock> clock, Fxs fxs, Effects effects, Followed followed, Models models,
              MessageWriter<audio::SfxAt> sounds, BuffHolders holders, ResMut<Quake> quake, ResMut<Roll> roll,
              Local<FxScratch> scratch) {
    FxScratch& s = *scratch;
    const Buffs& buffs = *holders.buffs;
    const Entity hero = *holders.hero;
    // Worked out once per frame, so every tick of the frame sees the same iced bodies.
    iced_bodies(buffs, holders.actors ? &holders.actors->get() : nullptr, hero, s.iced);
    s.ended.clear();
    const std::uint32_t n = clock->ticks, total = clock->total;
    FxRun run{fxs, followed.bodies, followed.poses, models, sounds, buffs, s.iced, hero, *quake, *roll};
    // Ticks are the outer loop: all effects finish one tick before any starts the next. With no
    // tick due, nothing steps, but waiting sounds still go out below.
    for (std::uint32_t i = 1; i <= n; ++i) {
        // With total 100 and n 3 the ticks are numbered 98, 99 and 100, so the last always equals
        // the clock's total.
        fxs.scene.tick = total - n + i;
        for (auto [e, fx, fall, trail] : effects) run_one(run, e, *fx, fall ? &*fall : nullptr, trail, s);
    }
    for (const glm::vec3& at : fxs.scene.booms) sounds.write(audio::SfxAt{EXPLOSION, at});
    // Emptied once sent, or the same explosions would sound again next frame.
    fxs.scene.booms.clear();
}

}  // namespace effects
