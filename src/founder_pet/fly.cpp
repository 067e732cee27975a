// founder_pet::fly and clear: pandas follow their owners, and the hero's fetches drops.
//
// Per frame: the owners (the hero and players in view wearing the Vazav), pandas put away and
// spawned, the clocks, then per panda its height, far jump, choice, steering, giving up, phase
// changes, asking, forgetting and its sprites; last the rings.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "founder_pet/systems.hpp"
#include "items/names.hpp"
#include "vocab/world/rotation.hpp"
#include "vorn/files.hpp"

namespace founder_pet {

using namespace engine::ecs;
using engine::render::Visibility;
namespace log = engine::log;

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr std::string_view MODEL = "Item/VazavPet.bmd";
constexpr std::string_view FLARE = "Effect/flare01.OZJ";
constexpr float SCALE = 0.8f;
// Height above the owner's z. fly_one sets it anew each frame, so a panda keeps its owner's level
// even while it is away at a drop.
constexpr float LIFT = 20.0f;
constexpr glm::vec3 RING_AT{0, -30, 68};
// The torus mesh lies in the xz plane with its axis along y. A quarter turn about x brings that
// axis upright and the extra 0.2 radians lean it a little.
constexpr float RING_TILT = PI / 2 + 0.2f;

// One carrier of a panda, gathered anew each frame by owners_of. `who` ties it to the Vazav that
// stores the same entity as its owner.
struct Owner {
    Entity who;
    bool hero = false;
    glm::vec3 at{0};
    float yaw = 0;
};

// Heading about z, where 0 looks along -y. A quarter turn gives ahead = (1, 0), so atan2(1, 0) =
// PI/2. fly_one moves along (sin, -cos) of the heading, so the two must keep the same convention.
float yaw_of(const glm::quat& q) {
    const glm::vec3 ahead = q * glm::vec3(0, -1, 0);
    return std::atan2(ahead.x, -ahead.y);
}

std::string_view look_name(Look l) { return l == Look::Gold ? "gold" : l == Look::Halo ? "halo" : "vanilla"; }
std::string_view kind_word(bool money) { return money ? "zen" : "item"; }
std::string tile_text(glm::ivec2 t) { return fmt::format("({}, {})", t.x, t.y); }
// Distance in the plane only. Height is left out, so LIFT does not count towards the far jump or
// the distance from the owner.
float ground(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a) - glm::vec2(b)); }
glm::ivec2 tile_of(const player::Tile& t) { return {t.x, t.y}; }

// Both the id and the label entity must match. An id that comes back on another label counts as a
// different drop, and whatever was remembered of the old one lapses.
bool lying(const std::vector<std::pair<std::uint16_t, Entity>>& now, std::uint16_t id, Entity label) {
    return std::ranges::find(now, std::pair{id, label}) != now.end();
}

// The meshes of the figure and the sprites' own materials go back to their stores.
void free_panda(Entity e, const Vazav& v, assets::Loader* loader, const Figures& figures, const MeshesOf& meshes,
                const Query<const engine::render::MeshMaterial3d>* mats) {
    if (!loader) return;
    if (const auto* a = figures.try_get(e))
        for (Entity part : a->entities)
            if (const auto* m = meshes.try_get(part)) (void)loader->meshes.remove(m->mesh);
    // keep_pandas passes no `mats` and removes the sprites' materials itself through its own
    // query; clear passes one and leaves it to this loop.
    if (mats)
        for (const Glow& g : v.sprites)
            if (const auto* m = mats->try_get(g.entity)) (void)loader->materials.remove(m->material);
}

// Makes a new material on each call, because glow recolours every sprite by its own flicker and a
// shared one would make them flicker alike. A texture that fails to load leaves the material
// plain.
assets::MaterialHandle additive(assets::Loader& loader, std::optional<std::string_view> texture) {
    engine::render::StandardMaterial m;
    m.unlit = true;
    m.double_sided = true;
    m.cull_mode = std::nullopt;
    m.alpha_mode = engine::render::AlphaMode::Add;
    if (texture)
        if (auto t = loader.load(vorn::data_dir() / *texture, false)) m.base_color_texture = t->image;
    return loader.materials.add(m);
}

// Builds the root, the skinned figure, one glow sprite per spot and, for the Halo look, a ring.
// The components go on the root at the end, once the sprite list in `v` is complete.
void spawn(Commands& commands, assets::Loader& loader, const world::Map& map, const Owner& o, float now,
           FlyLocal& local) {
    // Checked before anything is spawned, so a failed load leaves no half-built panda. The owner
    // stays unserved and keep_pandas tries again next frame.
    const auto model = loader.bmd(MODEL);
    if (!model) return;
    Transform at = Transform::from_translation(o.at + glm::vec3(0, 0, LIFT));
    at.rotation = glm::angleAxis(o.yaw, glm::vec3(0, 0, 1));
    at.scale = glm::vec3(SCALE);
    const Entity root = commands.spawn(at, Visibility::Inherited, ChildOf{map.root}).id();
    // Read once per panda, at its spawn. It decides the glow colours, the ring and the tint.
    const Look look = look_from(env::text("VORN_FOUNDER_LOOK"));

    assets::Part part;
    part.folder = (vorn::data_dir() / MODEL).parent_path();
    part.shine = assets::Shine::make(GROUP, INDEX, 0, false, false);
    part.model = *model;
    std::vector<assets::Part> parts;
    parts.push_back(std::move(part));
    assets::Animated figure = loader.skinned_parts(commands, root, *model, std::move(parts));
    // Must come before the two lines below, which overwrite the action and frame it records.
    figure.previous = assets::ActionFrame{figure.action, figure.frame};
    figure.action = 0;
    figure.frame = 0;
    figure.speed = 12.5f;
    figure.looping = true;

    Vazav v;
    v.owner = o.who;
    v.since = v.asked = now;
    v.heading = o.yaw;
    // Only a panda with this set chooses drops and asks for them; the others just follow their
    // owners.
    v.mine = o.hero;
    // One quad serves the sprites of all pandas. It is kept in the local and made again if the
    // store no longer holds it, so free_panda must not remove it.
    if (!local.quad || !loader.meshes.try_get(*local.quad)) local.quad = loader.meshes.add(engine::render::rectangle(1, 1));
    for (std::size_t i = 0; i < glow_spots().size(); ++i) {
        const GlowSpot& s = glow_spots()[i];
        const Entity e = commands
                             .spawn(engine::render::Mesh3d{*local.quad},
                                    engine::render::MeshMaterial3d{additive(loader, FLARE)}, Transform{},
                                    Visibility::Inherited, engine::render::NoFrustumCulling{}, Sprite{}, ChildOf{root})
                             .id();
        // The bone index is checked against the pose later, in glow, not here.
        v.sprites.push_back({e, s.bone, s.size, glow_colour(look, i)});
    }
    if (look == Look::Halo) {
        // Tube radius 1.5 round a ring of radius 12.5, so it reaches from 11 to 14 units before
        // the root's scale of 0.8. Kept and remade like the quad.
        if (!local.torus || !loader.meshes.try_get(*local.torus)) local.torus = loader.meshes.add(torus(1.5f, 12.5f));
        const auto gold = additive(loader, std::nullopt);
        if (auto* m = loader.materials.try_get_mut(gold)) m->base_color = engine::render::Color::linear(1.0f, 0.85f, 0.4f, 1);
        Transform t = Transform::from_translation(RING_AT);
        t.rotation = glm::angleAxis(RING_TILT, glm::vec3(1, 0, 0));
        commands.spawn(engine::render::Mesh3d{*local.torus}, engine::render::MeshMaterial3d{gold}, t, Visibility::Inherited,
                       Ring{}, ChildOf{root});
    }
    log::info("founder_pet: {} bones, {} panda at ({:.0f}, {:.0f}, {:.0f}), look {}", (*model)->bones.size(),
              o.hero ? "our" : "a player's", at.translation.x, at.translation.y, at.translation.z, look_name(look));
    auto ec = commands.entity(root);
    ec.insert(std::move(figure));
    ec.insert(assets::GroundLight{glm::vec3(3.0f)});
    if (look == Look::Gold) ec.insert(assets::Tint{glm::vec3(1.5f, 0.8f, 0.1f)});
    ec.insert(std::move(v));
}

// What the hero's panda needs of the frame to choose and keep its drop.
struct Frame {
    float now = 0;
    float ticks = 0;
    Clocks clocks;
    std::vector<std::pair<std::uint16_t, Entity>> lying;
    std::vector<Cand> cands;
    glm::ivec2 hero_tile{0};
    bool hero_alive = false;
    bool may_ask = true;
};

// Gives a panda without a target the best drop, after logging those in reach that the settings do
// not want. It does not look at the phase, so a drop can also be picked on the way back.
void choose_for(Vazav& v, const Frame& f, FlyLocal& local, const People& people) {
    if (!v.mine || v.target || !f.hero_alive) return;
    for (const Cand& c : f.cands) {
        if (c.wanted || c.ours || tiles_apart(c.tile, f.hero_tile) > REACH_TILES) continue;
        // Each unwanted drop is logged once. fly prunes this list when the drop no longer lies
        // there, so it does not grow without end.
        if (std::ranges::find(local.reported, std::pair{c.id, c.label}) != local.reported.end()) continue;
        local.reported.emplace_back(c.id, c.label);
        std::string name;
        if (const auto d = people.drops.try_get(c.label); d && std::get<1>(*d).item)
            name = items::name(*std::get<1>(*d).item);
        log::info("founder_pet: leaves item {} {} at {} (not on the pickup list)", c.id, text::debug(name),
                  tile_text(c.tile));
    }
    const auto best = choose(f.cands, f.hero_tile, v.tries, f.now);
    if (!best) return;
    const Cand& c = f.cands[*best];
    // Copied out of the candidates, since the Frame is rebuilt each frame while the target lives
    // on.
    v.target = Target{c.label, c.tile, c.centre, c.id, c.zen};
    log::info("founder_pet: sees {} {} at {} ({:.1f} tiles from us)", c.zen ? "zen" : "an item", c.id, tile_text(c.tile),
              tiles_apart(c.tile, f.hero_tile));
}

// Drops the target while flying to it (1) or waiting over it (2), either because it no longer lies
// there or because give_up names a reason. Both ways end in phase 3, heading back.
void give_up_if(Vazav& v, const Frame& f, float from_owner) {
    if ((v.phase != 1 && v.phase != 2) || !v.target) return;
    const Target& t = *v.target;
    // Known means there is already an entry for this id, from an ask or an earlier giving up. Here
    // it picks the log text and below it protects the entry's count.
    const bool known = v.tries.contains(t.id);
    if (!lying(f.lying, t.id, t.label)) {
        if (known) log::info("founder_pet: {} {} is gone, taken", kind_word(t.money), t.id);
        else log::info("founder_pet: {} {} was taken by someone", kind_word(t.money), t.id);
    } else {
        const Situation s{!f.hero_alive, tiles_apart(f.hero_tile, t.tile), from_owner, f.now - v.since, v.phase, v.mine};
        const auto why = give_up(s);
        if (!why) return;
        log::info("founder_pet: gives up on {} {} at {} ({})", kind_word(t.money), t.id, tile_text(t.tile), *why);
    }
    // A drop never asked for is entered as if asked once, for `choose` to weigh; one already known
    // keeps its own count. If the drop is gone, forget erases the entry later in the same frame.
    if (!known) v.tries.emplace(t.id, Try{1, f.now, t.label});
    v.phase = 3;
    // `t` refers into the target, so the reset must follow its last use above.
    v.target.reset();
    // Starts the three seconds after which next_phase ends the way back.
    v.since = f.now;
}

// Asks for the drop while waiting over it, at most once a second and only when may_try allows it.
void ask_if(Vazav& v, const Frame& f, const World& world, MessageWriter<hud::PickupAsked>& asked) {
    if (v.phase != 2 || !v.target || !f.may_ask || !v.mine || f.now - v.asked < 1.0f) return;
    const Target& t = *v.target;
    if (!may_try(v.tries, t.id, f.now)) return;
    v.asked = f.now;
    // try_emplace leaves an existing entry alone, so the count goes on; a new one starts at 0 and
    // becomes 1 on the next line. The sum is an int held at 255, so it cannot wrap to 0 in the
    // byte.
    Try& entry = v.tries.try_emplace(t.id, Try{0, f.now, t.label}).first->second;
    entry.asks = std::uint8_t(std::min(entry.asks + 1, 255));
    entry.time = f.now;
    entry.label = t.label;
    // The message goes out in any case; the server is told only when there is one with an open
    // line.
    asked.write(hud::PickupAsked{t.id});
    if (world.server && (*world.server)->line) (*world.server)->line->pickup(t.id);
    log::info("founder_pet: asks for {} {} (try {})", kind_word(t.money), t.id, entry.asks);
}

// Erases the tries of drops no longer lying, which keeps the map small and gives a reused id a
// fresh start.
void forget(Vazav& v, const Frame& f) {
    const std::size_t before = v.tries.size();
    std::erase_if(v.tries, [&](const auto& kv) { return !lying(f.lying, kv.first, kv.second.label); });
    if (v.tries.size() != before)
        log::info("founder_pet: forgets {} drop(s) no longer lying, {} remembered", before - v.tries.size(), v.tries.size());
}

// Places each sprite at its bone, turned to the camera, and flickers its colour. Without a loader
// the sprites still move but keep their colours.
void glow(const Vazav& v, Entity panda, const Transform& tr, const Frame& f, FlyLocal& local, Sprites& sprites,
          const Figures& figures, const glm::quat& view, const Query<const GlobalTransform>& globals,
          assets::Loader* loader) {
    // The pose buffer is shared by all pandas. Without the clear, one that has no figure would use
    // the bones of the panda before it.
    local.pose.clear();
    if (const auto* a = figures.try_get(panda)) a->pose_into(local.pose);
    glm::quat facing = view;
    // The sprites are children of the panda, so its world rotation is undone first; together the
    // two give the camera's rotation.
    if (const auto* g = globals.try_get(panda)) facing = glm::inverse(world::rotation_of(g->matrix)) * view;
    // Offsets and sizes below are divided by this to cancel the root's scale: at 0.8, 12 / 0.8 =
    // 15 local units, which is 12 in the world. The floor keeps a zero scale from dividing by
    // zero.
    const float scale = std::max(tr.scale.x, 0.01f);
    for (const Glow& s : v.sprites) {
        const float k = flicker(local.rng);
        auto sprite = sprites.try_get(s.entity);
        if (!sprite) continue;
        auto& [t, mat] = *sprite;
        // Column 3 of the bone's matrix is its position. A bone outside the pose falls back to the
        // panda's origin.
        const glm::vec3 bone = s.bone < local.pose.size() ? glm::vec3(local.pose[s.bone][3]) : glm::vec3(0);
        Transform want;
        want.rotation = facing;
        want.translation = bone + facing * glm::vec3(0, 0, 12.0f / scale);
        want.scale = glm::vec3(s.size * f.clocks.bob / scale);
        if (t.read() != want) *t = want;
        if (!loader) continue;
        const auto colour = engine::render::Color::linear(s.colour.r * k, s.colour.g * k, s.colour.b * k, 1);
        if (auto* m = loader->materials.try_get_mut(mat.material); m && m->base_color != colour) m->base_color = colour;
    }
}

// Those who carry a panda: the hero and the players in view wearing one, never in Zeruz Ozedar.
std::vector<Owner> owners_of(const world::Map& map, People& people) {
    std::vector<Owner> owners;
    // An empty list also makes keep_pandas put away the pandas already there.
    if (zeruz_map(map.number)) return owners;
    for (auto [e, p, t] : people.hero)
        if (hero_has(p.look)) owners.push_back({e, true, t.translation, yaw_of(t.rotation)});
    for (auto [e, a, t] : people.actors)
        if (!a.kind && a.look && wears(*a.look)) owners.push_back({e, false, t.translation, yaw_of(t.rotation)});
    return owners;
}

// The pointer leads into `owners` and holds only while that vector is unchanged.
const Owner* owner_in(const std::vector<Owner>& owners, Entity who) {
    const auto it = std::ranges::find(owners, who, &Owner::who);
    return it == owners.end() ? nullptr : &*it;
}

// A panda whose owner is gone is put away; an owner without one gets one.
void keep_pandas(Commands& commands, std::optional<assets::Loader>& loader, const world::Map& map,
                 const std::vector<Owner>& owners, Pandas& pandas, Looks& looks, float now, FlyLocal& local) {
    std::vector<Entity> served;
    for (auto [e, v, t] : pandas) {
        if (owner_in(owners, v.read().owner)) {
            served.push_back(v.read().owner);
            continue;
        }
        log::info("founder_pet: put away");
        free_panda(e, v.read(), loader ? &*loader : nullptr, looks.figures, looks.meshes, nullptr);
        for (const Glow& g : v.read().sprites)
            if (auto s = looks.sprites.try_get(g.entity); s && loader) (void)loader->materials.remove(std::get<1>(*s).material);
        commands.entity(e).despawn();
    }
    // Without a loader nothing new is spawned, though ownerless pandas are still put away above.
    if (loader)
        for (const Owner& o : owners)
            if (std::ranges::find(served, o.who) == served.end()) spawn(commands, *loader, map, o, now, local);
}

// The frame's clocks, the hero's state and the drops in view with what the settings want of them.
Frame frame_of(const engine::time::Time<>& time, const World& world, People& people) {
    Frame f;
    const float now = time.elapsed_secs();
    const auto angle = env::text("VORN_FOUNDER_ANGLE");
    f.now = now;
    // The frame's length in 25ths of a second. Speeds and turns are given per such tick, so a
    // frame of 0.04 s counts as 1.
    f.ticks = time.delta_secs() * 25.0f;
    f.clocks = clocks(now, angle ? parse_angle(*angle) : std::nullopt);
    // Only the exact text "0" turns asking off; unset or anything else leaves it on.
    f.may_ask = env::raw("VORN_FOUNDER_ASK").value_or("") != "0";
    // Without a single hero the Frame keeps hero_alive false, and no drop is chosen.
    if (auto h = people.hero.try_single()) {
        const player::Player& hero = std::get<1>(*h);
        f.hero_tile = tile_of(hero.tile);
        f.hero_alive = !hero.dead;
    }
    const helper::Config defaults;
    const helper::Config& settings = world.setup ? (*world.setup)->config : defaults;
    for (auto [e, d] : people.drops) {
        f.lying.emplace_back(d.id, e);
        // A drop without an item is money and needs no slot. With no bag to look into, items count
        // as fitting too.
        const bool fits = !d.item || !world.bag || (*world.bag)->free_slot(*d.item, std::nullopt).has_value();
        f.cands.push_back({d.tile, d.id, !d.item, fits, settings.vazav_wants(d.item), d.ours,
                           glm::vec2((d.tile.x + 0.5f) * 100.0f, (d.tile.y + 0.5f) * 100.0f), e});
    }
    return f;
}

// The phases after a step: to the drop, waiting over it, back, and resting again.
void next_phase(Vazav& v, std::uint8_t steered, float speed, float now) {
    if (v.phase == 1 && !v.target) {
        v.phase = 3;
    } else if (v.phase == 1 && steered == 1 && speed == 0) {
        v.phase = 2;
        v.since = now;
        // Sets the last ask a second back, so that ask_if, which runs right after, need not wait
        // out its interval.
        v.asked = now - 1;
    } else if (v.phase == 2 && !v.target) {
        v.phase = 3;
    } else if (v.phase == 3 && ((steered == 3 && speed == 0) || now - v.since >= 3)) {
        v.phase = 0;
    }
}

// One panda's frame: back beside its owner when left far behind, a target chosen, a step
// steered towards it and its phase moved on.
void fly_one(Vazav& v, Transform& tr, const Owner& o, const Frame& f, FlyLocal& local, People& people) {
    tr.translation.z = o.at.z + LIFT;
    if (ground(tr.translation, o.at) > FAR_JUMP) {
        // Set down 50 units from the owner at the current orbit angle.
        const glm::vec2 back = glm::vec2(o.at) + 50.0f * glm::vec2(std::sin(f.clocks.orbit), std::cos(f.clocks.orbit));
        tr.translation = glm::vec3(back, tr.translation.z);
        v.phase = 0;
        v.target.reset();
        v.since = f.now;
    }
    choose_for(v, f, local, people);
    // Only a resting panda sets out. A drop picked in phase 3 waits here until next_phase has
    // brought the panda back to 0.
    if (v.phase == 0 && v.target) {
        v.phase = 1;
        v.since = f.now;
    }
    // Taken before give_up_if and next_phase can change the phase.
    const std::uint8_t steered = v.phase;
    const auto target = v.target ? std::optional(v.target->pos) : std::nullopt;
    const Steer s = steer(v.phase, glm::vec2(tr.translation), glm::vec2(o.at), target, f.clocks);
    // The heading turns towards the goal by at most s.turn degrees per tick, and the step below
    // follows the heading, not the goal, so the panda flies in curves.
    v.heading = turned(v.heading, s.goal - glm::vec2(tr.translation), glm::radians(s.turn) * f.ticks);
    tr.translation += glm::vec3(f.ticks * s.speed * glm::vec2(std::sin(v.heading), -std::cos(v.heading)), 0);
    tr.rotation = glm::angleAxis(v.heading, glm::vec3(0, 0, 1));
    give_up_if(v, f, ground(tr.translation, o.at));
    next_phase(v, steered, s.speed, f.now);
}

void spin_rings(Rings& rings, float now) {
    const float ms = now * 1000.0f;
    // The right factor acts first: the ring turns about its own z, one turn in 3000 ms (a quarter
    // at 750), and is then tilted. Swapping the factors would turn the tilted ring about the
    // root's z instead.
    const glm::quat spin = glm::angleAxis(RING_TILT, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(2 * PI * ms / 3000.0f, glm::vec3(0, 0, 1));
    for (auto t : rings)
        if (t.read().rotation != spin) t->rotation = spin;
}

}  // namespace

// The order matters. Owners come first, as keep_pandas and the loop both rely on them; the Frame
// is built once before the loop. For each panda ask_if follows fly_one, so it sees this frame's
// phase, and forget follows both, so it clears entries they made for drops already gone.
void fly(Commands commands, std::optional<assets::Loader> loader, Res<engine::time::Time<>> time, World world,
         People people, Pandas pandas, Looks looks, MessageWriter<hud::PickupAsked> asked, Local<FlyLocal> local) {
    if (!world.map) return;
    const world::Map& map = **world.map;
    const float now = time->elapsed_secs();
    const std::vector<Owner> owners = owners_of(map, people);
    keep_pandas(commands, loader, map, owners, pandas, looks, now, *local);

    const Frame f = frame_of(*time, world, people);
    std::erase_if(local->reported, [&](const auto& r) { return !lying(f.lying, r.first, r.second); });
    const GlobalTransform* cam = looks.cams.try_single();
    const glm::quat view = cam ? world::rotation_of(cam->matrix) : glm::quat(1, 0, 0, 0);
    for (auto [e, v_mut, tr_mut] : pandas) {
        const Owner* o = owner_in(owners, v_mut.read().owner);
        // Pandas just put away can still turn up in this query; having no owner in the list, they
        // are skipped.
        if (!o) continue;
        Vazav& v = *v_mut;
        Transform& tr = *tr_mut;
        fly_one(v, tr, *o, f, *local, people);
        ask_if(v, f, world, asked);
        forget(v, f);
        glow(v, e, tr, f, *local, looks.sprites, looks.figures, view, looks.globals, loader ? &*loader : nullptr);
    }
    spin_rings(looks.rings, now);
}

// Puts away all pandas, whoever owns them. Meshes and materials are freed before the despawn,
// while they can still be looked up through the entities.
void clear(Commands commands, Query<Entity, const Vazav> pandas, std::optional<assets::Loader> loader, Figures figures,
           MeshesOf meshes, Query<const engine::render::MeshMaterial3d> materials) {
    for (auto [e, v] : pandas) {
        free_panda(e, v, loader ? &*loader : nullptr, figures, meshes, &materials);
        commands.entity(e).despawn();
    }
}

// Sweeps a circle of radius `tube` along a circle of radius `ring` in the xz plane. Fewer than 3
// steps either way would enclose nothing, and 0 would divide by zero, hence the clamps.
engine::render::Mesh torus(float tube, float ring, std::uint32_t around, std::uint32_t across) {
    around = std::max(around, 3u);
    across = std::max(across, 3u);
    engine::render::Mesh m;
    // Both loops include their end, so the seam has its vertices twice: same place, but uv 0 on
    // one and 1 on the other. At 3 by 3 that makes 16 vertices.
    for (std::uint32_t i = 0; i <= around; ++i) {
        const float a = 2 * PI * float(i) / float(around);
        const glm::vec3 centre{ring * std::cos(a), 0, ring * std::sin(a)};
        const glm::vec3 out{std::cos(a), 0, std::sin(a)};
        for (std::uint32_t j = 0; j <= across; ++j) {
            const float b = 2 * PI * float(j) / float(across);
            // Already unit length, as `out` is a unit vector at right angles to y, so it serves as
            // the normal as it is.
            const glm::vec3 n = out * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            m.positions.push_back(centre + n * tube);
            m.normals.push_back(n);
            m.uv0.push_back({float(i) / float(around), float(j) / float(across)});
        }
    }
    std::vector<std::uint32_t> idx;
    for (std::uint32_t i = 0; i < around; ++i)
        for (std::uint32_t j = 0; j < across; ++j) {
            // Each row holds across + 1 vertices, and b is a's neighbour in the next row. With
            // across = 3, i = 1, j = 2: a = 6, b = 10, giving triangles (6, 10, 7) and (7, 10,
            // 11).
            const std::uint32_t a = i * (across + 1) + j, b = a + across + 1;
            idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    m.indices = std::move(idx);
    return m;
}

}  // namespace founder_pet
