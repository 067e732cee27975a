// The Guardian Angel pets, the mounts under their riders and the Bahamuts under the Dizizi
// sea. Pets and mounts are rebuilt from the characters' look blocks every frame: a wearer
// that no longer qualifies loses its creature, a new one gets it.
#include "ambience/creatures.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "assets/shine.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "vocab/world/rotation.hpp"

namespace ambience {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr std::uint32_t PET_SEED = 0xA5A51234;
constexpr std::uint32_t BAHAMUT_SEED = 0xBA4A0001;
// Pets and mounts are both read from this one slot of the look block, so a character has one or
// the other, never both.
constexpr std::size_t PET_SLOT = 8;

bool wears(const std::optional<net::Worn>& w, std::uint16_t index) {
    return w && w->group == 13 && w->index == index;
}

// A character stands on a safe tile when its tile is on the grid and the walk attribute there has bit 0.
bool safe_at(const world::Map& m, std::int32_t x, std::int32_t y) {
    if (x < 0 || y < 0 || x > 255 || y > 255) return false;
    // The grid is stored row by row, 256 tiles to a row: tile (3, 2) is entry 515. The size test
    // makes an attribute table that is too short count as not safe.
    const std::size_t i = std::size_t(x) + 256 * std::size_t(y);
    return i < m.terrain.attr.size() && (m.terrain.attr[i] & 1);
}

// Brings an angle difference into -π to π, so that turning by it goes the short way round. fmod
// keeps the sign of its input, hence the correction: 3.5 becomes about -2.78.
float wrapped(float diff) {
    float d = std::fmod(diff + PI, 2 * PI);
    if (d < 0) d += 2 * PI;
    return d - PI;
}

std::filesystem::path folder_of(std::string_view model) { return (vorn::data_dir() / model).parent_path(); }

// Builds a figure with a single part, where the same model serves as skeleton and as skin, and
// part textures are looked up in the model's own folder.
assets::Animated figure_of(Commands& commands, assets::Loader& loader, Entity e,
                           const std::shared_ptr<const vorn::Bmd>& model, std::string_view path, assets::Shine shine) {
    assets::Part part;
    part.folder = folder_of(path);
    part.shine = shine;
    part.model = model;
    std::vector<assets::Part> parts;
    parts.push_back(std::move(part));
    return loader.skinned_parts(commands, e, model, std::move(parts));
}

// [SECTION] Pets

struct Owner {
    Entity who;
    glm::vec3 at;
};

void spawn_pet(Commands& commands, assets::Loader& loader, const world::Map& m, const Owner& o,
               std::optional<assets::MeshHandle>& quad) {
    constexpr std::string_view PATH = "Player/Helper01.bmd";
    const auto model = loader.bmd(PATH);
    // Leaving without a pet is harmless: the owner stays unserved, so the pets system tries again
    // next frame.
    if (!model) return;
    // The pet is a child of the map's root and not of its owner, so it drifts after the owner by
    // fly instead of being fixed to them, and both positions share one frame.
    const Entity e = commands
                         .spawn(Transform::from_translation(o.at + glm::vec3(0, 0, 150)), Visibility::Inherited,
                                engine::ecs::ChildOf{m.root})
                         .id();
    assets::Animated animated = figure_of(commands, loader, e, *model, PATH, assets::Shine::make(13, 0, 0, false, false));
    animated.change_action(0, 12.5f, true);
    engine::render::StandardMaterial halo_look;
    halo_look.unlit = true;
    halo_look.double_sided = true;
    halo_look.cull_mode = std::nullopt;
    halo_look.alpha_mode = engine::render::AlphaMode::Add;
    if (auto t = loader.load(vorn::data_dir() / "Effect/flare01.OZJ", false)) halo_look.base_color_texture = t->image;
    const auto material = loader.materials.add(halo_look);  // its own: each halo flickers by itself
    // The rectangle is shared by all halos and kept between calls; it is made anew only when its
    // handle no longer resolves.
    if (!quad || !loader.meshes.try_get(*quad)) quad = loader.meshes.add(engine::render::rectangle(35, 35));
    const Entity halo = commands
                            .spawn(engine::render::Mesh3d{*quad}, engine::render::MeshMaterial3d{material}, Transform{},
                                   Visibility::Inherited, Halo{}, engine::ecs::ChildOf{e})
                            .id();
    auto ec = commands.entity(e);
    ec.insert(std::move(animated));
    ec.insert(assets::GroundLight{glm::vec3(3.0f)});
    ec.insert(Pet{o.who, halo, 0, glm::vec3(0.0f), 0});
}

// Moves one pet by t ticks, 25 to the second. flight is in units per tick in the pet's own frame,
// where -y is forward; the yaw turns it into the map's frame.
void fly(Pet& p, Transform& tr, glm::vec3 owner, float t, const std::function<float()>& u) {
    const glm::vec2 off = glm::vec2(owner) - glm::vec2(tr.translation);
    const float d = glm::length(off);
    // A pet left too far behind, for instance after its owner jumps across the map, is put
    // straight back above them.
    if (d > 1000) tr.translation = owner + glm::vec3(0, 0, 150);
    if (d >= 150) {
        // Turning the forward axis (0, -1) by yaw gives (sin yaw, -cos yaw), which is why the
        // arguments are swapped and y negated. An owner straight along +x gives π/2.
        const float heading = std::atan2(off.x, -off.y);
        // Turns by at most 0.35 radians a tick. Closer than 150 units it does not steer at all and
        // keeps its random course.
        p.yaw += std::clamp(wrapped(heading - p.yaw), -0.35f * t, 0.35f * t);
    }
    // The chance grows with the frame's length, so a new flight comes about every 32 ticks, 1.28
    // s, at any usual frame rate.
    if (u() < 0.03125f * t) {
        float speed;
        // Near the owner it idles at 1.6 to 8 units a tick in a random direction; farther out it
        // keeps its course towards them at 12.8 to 19.2.
        if (d < 150) {
            speed = 1.6f + 6.4f * u();
            p.yaw = 2 * PI * u();
        } else {
            speed = 12.8f + 6.4f * u();
        }
        p.flight = {0, -speed, 6.4f * u() - 3.2f};
    }
    const float h = tr.translation.z - owner.z;
    // Height is nudged, not fixed: below 100 or above 200 units over the owner the climb changes
    // by 1.5 a tick, so the pet swings gently through that band. The clamp stops the climb from
    // building up.
    if (h < 100) p.flight.z += 1.5f * t;
    else if (h > 200) p.flight.z -= 1.5f * t;
    p.flight.z = std::clamp(p.flight.z, -6.0f, 6.0f);
    tr.rotation = glm::angleAxis(p.yaw, glm::vec3(0, 0, 1));
    tr.translation += tr.rotation * p.flight * t;
}

// [SECTION] Mounts

struct Rider {
    Entity who;
    // The item index from the look block, which mount_look and mount_action switch on.
    std::uint16_t kind;
    std::uint8_t option;
    Transform at;
    std::size_t action;
    // Set from the tile the rider stands on; the mount is hidden while it holds.
    bool safe;
    // The mount hangs under the same parent as its rider, so the rider's transform can be copied
    // over as it is.
    Entity parent;
};

// Masking out bit 1 folds 10 onto 8, so exactly maps 8 and 10 pass.
bool flying_map(std::uint16_t map) { return (map & ~2u) == 8; }

}  // namespace

// [SECTION] Mount tables

bool is_mount(const std::optional<net::Worn>& pet) {
    // These indices must match the cases of mount_look; one listed only here would make a rider
    // for whom no mount is ever spawned.
    return pet && pet->group == 13 && (pet->index == 2 || pet->index == 3 || pet->index == 4 || pet->index == 37);
}

std::optional<MountLook> mount_look(std::uint16_t kind, std::uint8_t option, std::uint16_t map) {
    switch (kind) {
        case 2: return MountLook{"Skill/Rider01.bmd", 0, std::nullopt, 3, 0, 1};
        // The offset sets the mount below its rider: 10 units on the flying maps, 30 elsewhere.
        case 3: return MountLook{"Skill/Rider02.bmd", 0, std::nullopt, 3, flying_map(map) ? -10.0f : -30.0f, 1};
        case 4: return MountLook{"Skill/DarkHorse.bmd", 12, std::array<float, 3>{1.0f, 0.8f, 0.3f}, 1, 0, 1};
        case 37: {
            constexpr std::string_view MODELS[] = {"Skill/fenril_red.bmd", "Skill/fenril_black.bmd",
                                                   "Skill/fenril_blue.bmd", "Skill/fenril_gold.bmd"};
            // Options above 3 fall back to the last model, so the index stays inside the table.
            // That model alone has shine level 0.
            const std::size_t i = std::min<std::size_t>(option, 3);
            return MountLook{MODELS[i], std::uint8_t(i == 3 ? 0 : 1), std::array<float, 3>{1, 1, 1}, 1, 0, 0.9f};
        }
        default: return std::nullopt;
    }
}

// Translates the rider's action number into the mount's action and its playing speed. An empty
// result tells the caller to leave the mount's present action running.
std::optional<std::pair<std::size_t, float>> mount_action(std::uint16_t kind, std::size_t a, std::uint16_t map) {
    const bool striding = (a >= 15 && a <= 37) || a == 74 || a == 75;
    const auto in = [a](std::size_t lo, std::size_t hi) { return a >= lo && a <= hi; };
    using R = std::pair<std::size_t, float>;
    switch (kind) {
        case 2: return R{striding ? 2 : in(38, 59) ? 3 : 0, 8.5f};
        case 3: {
            // Ground actions are even and each flying twin is one higher: striding is 2 on the
            // ground and 3 on map 8. The mounts system relies on this when it takes an odd action
            // for flight.
            const std::size_t base = striding ? 2 : in(68, 69) ? 6 : in(38, 59) ? 4 : 0;
            return R{base + (flying_map(map) ? 1 : 0), 8.5f};
        }
        case 4:
            // Single actions and ranges are tested first; every other rider action falls through
            // to action 0 at speed 7.5.
            if (a == 79) return R{1, 8.5f};
            if (a == 87) return R{3, 8.5f};
            if (in(82, 86)) return R{2, 8.5f};
            return R{0, 12.5f * 0.6f};
        case 37:
            if (in(90, 101)) return R{3, 10};
            if (in(102, 105)) return R{4, 10};
            if (in(106, 109)) return R{5, 10};
            if (in(110, 121)) return R{2, 25.0f * 0.6f};
            if (in(122, 125)) return R{0, 10};
            if (in(126, 129)) return R{1, 25};
            if (a == 231) return R{0, 10};
            // A rider action outside the listed ranges has no counterpart here, so the mount goes
            // on with what it was playing.
            return std::nullopt;
        default: return std::nullopt;
    }
}

// [SECTION] Systems

void pets(Commands commands, assets::Loader loader, Res<Clock> time, std::optional<Res<world::Map>> map,
          Wearers wearers, Angels angels, HaloView view, Local<std::uint32_t> rng,
          Local<std::optional<assets::MeshHandle>> halo_quad, FigureMeshes posed) {
    auto& [hero, actors] = wearers;
    auto& [pets, halos] = angels;
    const GlobalTransform* cam = view.cams.try_single();
    // Without a camera the halos cannot be turned, and without a map there is no root to hang pets
    // on, so the whole step waits.
    if (!map || !cam) return;
    const world::Map& m = **map;
    // The owners are gathered afresh each frame and the list is complete before owner_of hands out
    // pointers into it; adding to it later could leave those dangling.
    std::vector<Owner> owners;
    for (auto [e, player, tr, animated] : hero)
        if (wears(player.look[PET_SLOT], 0)) owners.push_back({e, tr.translation});
    for (auto [e, actor, tr] : actors)
        if (!actor.kind && actor.look && wears((*actor.look)[PET_SLOT], 0)) owners.push_back({e, tr.translation});
    const auto owner_of = [&](Entity who) -> const Owner* {
        for (const Owner& o : owners)
            if (o.who == who) return &o;
        return nullptr;
    };
    std::vector<Entity> served;
    for (auto [e, pet, tr] : pets) {
        // A pet stays while its owner still wears the item. Marking the owner as served is what
        // stops a second pet from being spawned below.
        if (owner_of(pet.read().owner) && pet.read().kind == 0) {
            served.push_back(pet.read().owner);
            continue;
        }
        // Each halo has a material of its own, so it is removed along with the pet. This and the
        // figure's meshes are looked up through the entities, so it comes before the despawn.
        if (auto halo = halos.try_get(pet.read().halo)) (void)loader.materials.remove(std::get<1>(*halo).material);
        if (const assets::Animated* a = posed.figures.try_get(e)) free_figure(loader.meshes, *a, posed.meshes);
        commands.entity(e).despawn();
    }
    for (const Owner& o : owners)
        if (std::find(served.begin(), served.end(), o.who) == served.end()) spawn_pet(commands, loader, m, o, *halo_quad);

    const float t = 25 * time->delta_secs();
    // All pets draw from one random state kept by the system, so their flights differ from each
    // other.
    const std::function<float()> u = [&] { return draw(*rng, PET_SEED); };
    glm::quat root(1, 0, 0, 0);
    if (const GlobalTransform* g = view.globals.try_get(m.root)) root = world::rotation_of(g->matrix);
    const glm::quat cam_rot = world::rotation_of(cam->matrix);
    for (auto [e, pet_mut, transform] : pets) {
        const Owner* o = owner_of(pet_mut.read().owner);
        // A pet given up above can still turn up in this loop, with no owner to follow.
        if (!o) continue;
        Pet& p = *pet_mut;
        Transform& tr = *transform;
        fly(p, tr, o->at, t, u);
        // A new factor between 0.7 and 1 is drawn each frame and dims all three channels alike, so
        // the halo flickers without changing hue.
        const float f = 0.7f + 0.3f * u();
        if (auto halo = halos.try_get(p.halo)) {
            auto& [halo_tr, halo_mat] = *halo;
            // The halo's world rotation is root times pet times its own, so undoing the first two
            // leaves the camera's rotation and the quad faces the viewer. It needs the pet's
            // rotation of this frame, hence after fly.
            halo_tr->rotation = glm::conjugate(root * tr.rotation) * cam_rot;
            if (auto* mat = loader.materials.try_get_mut(halo_mat.material))
                mat->base_color = engine::render::Color::linear(0.5f * f, 0.8f * f, 0.6f * f, 1);
        }
    }
}

void mounts(Commands commands, assets::Loader loader, std::optional<Res<world::Map>> map, HeroFigure hero,
            Riders actors, Figures figures,
            Query<Entity, const Mount, Mut<Transform>, Mut<assets::Animated>, Mut<Visibility>> mounts, MeshesOf meshes) {
    const world::Map* m = map ? &**map : nullptr;
    // With no map the number is 0; figures listed further down still get their mounts.
    const std::uint16_t number = m ? m->number : 0;
    std::vector<Rider> riders;
    const auto add = [&](Entity who, const std::optional<net::Worn>& pet, const Transform& at, std::size_t action,
                         bool safe, Entity parent) {
        if (is_mount(pet)) riders.push_back({who, pet->index, pet->extra, at, action, safe, parent});
    };
    if (m) {
        for (auto [e, player, tr, animated] : hero)
            add(e, player.look[PET_SLOT], tr, animated ? animated->action : 0, safe_at(*m, player.tile.x, player.tile.y),
                m->root);
        for (auto [e, tr, animated, actor] : actors)
            if (!actor.kind && actor.look)
                add(e, (*actor.look)[PET_SLOT], tr, animated.action, safe_at(*m, actor.tile.x, actor.tile.y), m->root);
    }
    // These figures carry their look in another component and are added whether or not a map is
    // loaded. They have no tile to test, so their mounts are never hidden as standing on a safe
    // one.
    for (auto [e, rides, tr, animated, parent] : figures)
        add(e, rides.worn[PET_SLOT], tr, animated.action, false, parent.parent);
    const auto rider_of = [&](Entity who) -> const Rider* {
        for (const Rider& r : riders)
            if (r.who == who) return &r;
        return nullptr;
    };

    std::vector<Entity> served;
    for (auto [e, mount, tr, animated, visibility] : mounts) {
        const Rider* r = rider_of(mount.rider);
        // A changed item or option also ends the mount, since its model and shine are fixed when
        // it is spawned.
        if (!r || r->kind != mount.kind || r->option != mount.option) {
            free_figure(loader.meshes, animated.read(), meshes);
            commands.entity(e).despawn();
            served.push_back(mount.rider);  // the new one comes next frame
            continue;
        }
        served.push_back(mount.rider);
        const auto look = mount_look(mount.kind, mount.option, number);
        if (!look) continue;
        Transform& t = *tr;
        // The mount takes over the rider's rotation and place each frame, but its scale comes from
        // the table and not from the rider.
        t.rotation = r->at.rotation;
        t.translation = r->at.translation + glm::vec3(0, 0, look->z_offset);
        t.scale = glm::vec3(look->scale);
        (void)visibility.set_if_neq(r->safe ? Visibility::Hidden : Visibility::Inherited);
        if (const auto act = mount_action(mount.kind, r->action, number)) {
            assets::Animated& a = animated.bypass_change_detection();
            // Has to be read before change_action overwrites it; it limits the log line below to
            // the frame in which the action switches.
            const bool changed = a.action != act->first;
            a.change_action(act->first, act->second, true);
            animated.set_changed();
            if (changed && mount.kind == 3 && flying_map(number) && act->first % 2 == 1)
                engine::log::info("ambience: the Vuzeroze flies ({}) on map {}, 10 under its rider", act->first, number);
        }
    }
    for (const Rider& r : riders) {
        // Riders that already have a mount, or whose old one has just been removed, are passed
        // over. One whose model fails to load is not recorded, so it is tried again next frame.
        if (std::find(served.begin(), served.end(), r.who) != served.end()) continue;
        const auto look = mount_look(r.kind, r.option, number);
        if (!look) continue;
        const auto model = loader.bmd(look->model);
        if (!model) continue;
        Transform t = r.at;
        t.translation += glm::vec3(0, 0, look->z_offset);
        t.scale = glm::vec3(look->scale);
        const Entity e = commands.spawn(t, Visibility::Inherited, engine::ecs::ChildOf{r.parent}).id();
        assets::Shine shine = assets::Shine::make(13, r.kind, look->shine_level, false, false);
        if (look->colour) shine.layer_tint = *look->colour;
        assets::Animated animated = figure_of(commands, loader, e, *model, look->model, shine);
        // Starts in the action that fits the rider, so the mount does not first show a different
        // pose.
        if (const auto act = mount_action(r.kind, r.action, number)) animated.change_action(act->first, act->second, true);
        auto ec = commands.entity(e);
        ec.insert(std::move(animated));
        ec.insert(Mount{r.who, r.kind, r.option});
        ec.insert(assets::GroundLight{glm::vec3(look->ground_light)});
    }
}

void bahamuts(Commands commands, assets::Loader loader, Res<Clock> time, std::optional<Res<world::Map>> map,
              Hero hero, Query<Entity, Mut<Bahamut>, Mut<Transform>, engine::ecs::Has<assets::Fade>> swimmers,
              Local<float> last_spawn, Local<std::uint32_t> rng, FigureMeshes posed) {
    const Transform* h = hero.try_single();
    if (!map || !h) return;
    const world::Map& m = **map;
    if (!((m.number >= 24 && m.number <= 29) || m.number == 36)) return;
    // Elapsed time in ticks of 1/25 s; the turn, speed and life below are all per tick.
    const float t = 25 * time->delta_secs();
    const auto u = [&] { return draw(*rng, BAHAMUT_SEED); };
    const glm::vec3 hero_at = h->translation;
    std::size_t alive = 0;
    for (auto [e, b_mut, transform, fading] : swimmers) {
        ++alive;
        Bahamut& b = *b_mut;
        b.heading += b.turn * t;
        // The turn changes sign about every 5 ticks, 0.2 s, so the swimmer weaves around its first
        // heading instead of circling.
        if (u() < t / 5) b.turn = -b.turn;
        // In its last 20 ticks it fades, speeds up and dives: at the end it is about 250 units a
        // tick faster and tilted by 40 degrees. The fade is added only if none is present, so it
        // is not restarted each frame.
        if (b.life < 20) {
            if (!fading) commands.entity(e).insert(assets::Fade{1.0f, 0.0f, 0.8f});
            b.speed += 12.5f * t;
            b.pitch += 2 * t;
        }
        b.life -= t;
        Transform& tr = *transform;
        const float rad = glm::radians(b.heading);
        tr.translation.x += std::cos(rad) * b.speed * t;
        tr.translation.y += std::sin(rad) * b.speed * t;
        // The pitch acts first, about the model's own x axis, then the heading. The extra 90
        // degrees turn a model that faces -y towards +x at heading 0.
        tr.rotation = glm::normalize(glm::angleAxis(glm::radians(b.heading + 90), glm::vec3(0, 0, 1)) *
                                     glm::angleAxis(glm::radians(b.pitch), glm::vec3(1, 0, 0)));
        // It ends when its life runs out or when it is 3000 units from the hero, measured flat
        // because it swims far below. The meshes are freed while its figure can still be looked
        // up.
        if (b.life <= 0 || glm::length(glm::vec2(tr.translation) - glm::vec2(hero_at)) >= 3000) {
            if (const assets::Animated* a = posed.figures.try_get(e)) free_figure(loader.meshes, *a, posed.meshes);
            commands.entity(e).despawn();
        }
    }
    const float now = time->elapsed_secs();
    // At most two swim at once, with 4 s or more between arrivals. One that ended in this frame is
    // still counted, so its place is filled in a later frame at the earliest.
    if (alive >= 2 || now - *last_spawn < 4.0f) return;
    // Once the wait is over a new one comes after about 10 ticks on average, so arrivals are not
    // evenly spaced.
    if (!(u() < t / 10)) return;
    constexpr std::string_view PATH = "Monster/Monster34.bmd";
    const auto model = loader.bmd(PATH);
    // The time of the last spawn is set only after this test, so a failed load does not restart
    // the 4 s wait.
    if (!model) return;
    *last_spawn = now;
    // The floor leaves three sizes: 2.8, 2.85 and 2.9.
    const float scale = 2.5f + 0.05f * (6 + std::floor(3 * u()));
    // Whole degrees from 46 to 75. Together with a start 1000 to 1199 units back in x and 301 to
    // 500 back in y, this sends it towards the hero's side of the map.
    const float heading = 75 - std::floor(30 * u());
    const float x = hero_at.x - 1000 - std::floor(200 * u());
    const float y = hero_at.y - 500 + std::floor(200 * u());
    const float z = hero_at.z - 800;
    // Gives -1.5, -0.5 or 0.5 degrees a tick and never 0, so the sign flip above always has
    // something to turn.
    const float turn = std::floor(3 * u()) - 1.5f;
    // The factors 0.04 and 25 cancel out, leaving 10 to 19 units a tick.
    const float speed = (10 + std::floor(10 * u())) * 0.04f * 25;
    Transform tr = Transform::from_translation({x, y, z});
    tr.scale = glm::vec3(scale);
    const Entity e = commands.spawn(tr, Visibility::Inherited, engine::ecs::ChildOf{m.root}).id();
    assets::Part part;
    part.folder = vorn::data_dir() / "Monster";
    part.model = *model;
    part.shine.glow_mesh = 5;
    std::vector<assets::Part> parts;
    parts.push_back(std::move(part));
    assets::Animated animated = loader.skinned_parts(commands, e, *model, std::move(parts));
    animated.change_action(2, 12.5f, true);
    commands.entity(e).insert(std::move(animated));
    // 200 ticks of life are 8 s; at 10 units a tick it covers about 1800 units before the final
    // dive.
    commands.entity(e).insert(Bahamut{heading, turn, speed, 200, 0});
    engine::log::info("ambience: Bahamut under Dizizi's sea at [{:.0f}, {:.0f}, {:.0f}] (hero z {:.0f}), scale {:.2f}, "
                      "heading {:.0f}°, {:.0f} a tick",
                      x, y, z, hero_at.z, scale, heading, speed);
}

}  // namespace ambience
