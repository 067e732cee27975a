// Spawning a map's ambience once on arrival (flocks, rain, embers, leaves and the Derori sand
// layers, all around the hero) and clearing it when the player leaves the game.
#include <cmath>
#include <functional>
#include <numbers>

#include <fmt/format.h>

#include "ambience/systems.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace ambience {

namespace {

using engine::render::AlphaMode;
using engine::render::Color;
using engine::render::StandardMaterial;

// On a map switch, or while nothing is spawned yet, spawn builds the map's ambience around the
// hero's position at that moment; clear removes it again. Spawned::done keeps spawn from repeating
// its work on later runs. Place hands the loader, the map and one random state to the helpers,
// which each check whether the map has their effect and return early if not. The helpers draw from
// that shared state in turn, so changing their order or number of draws changes the layout of what
// follows. Meshes and materials of the planes are kept in SpawnKit between runs, while the meshes
// of animated figures are freed with them.
constexpr std::uint32_t SPAWN_SEED = 0x9E3779B9;
constexpr float BOID_SCALE = 0.8f;
// Shared by the embers and the leaves, so a change here alters both.
constexpr std::uint32_t LEAF_COUNT = 80;

// Declared ahead of Place, whose material() calls it. The default for `fog` stands here alone, as
// C++ doesn't let the definition repeat it.
assets::MaterialHandle flat(assets::Loader& loader, assets::ImageHandle image, AlphaMode mode, Color colour,
                            bool fog = true);

// Holds references to the arguments and locals of one spawn call and must not outlive it.
struct Place {
    Commands& commands;
    assets::Loader& loader;
    const world::Map& map;
    glm::vec3 hero;
    std::uint32_t& rng;
    SpawnKit& kit;
    float u() { return draw(rng, SPAWN_SEED); }

    // The material of a texture in a look, made once per run.
    assets::MaterialHandle material(std::string_view path, assets::ImageHandle image, AlphaMode mode, Color colour,
                                    bool fog = true) {
        // The key decides what is shared: path, blend mode, red channel and fog flag. A look that
        // differs in something else needs that added here.
        const std::string key = fmt::format("{}|{}|{}|{}", path, int(mode), colour.r, fog);
        // The kit can hold a handle whose material has left the store; such an entry is made again
        // and overwritten.
        if (auto it = kit.materials.find(key); it != kit.materials.end() && loader.materials.try_get(it->second))
            return it->second;
        return kit.materials[key] = flat(loader, image, mode, colour, fog);
    }
    // `make` runs only when the key is new or its mesh has left the store, so one key must stand
    // for one shape.
    assets::MeshHandle mesh(const std::string& key, const std::function<engine::render::Mesh()>& make) {
        if (auto it = kit.meshes.find(key); it != kit.meshes.end() && loader.meshes.try_get(it->second)) return it->second;
        return kit.meshes[key] = loader.meshes.add(make());
    }
};

// No value when the image can't be loaded; callers then leave out that effect or layer.
std::optional<assets::ImageHandle> texture(assets::Loader& loader, std::string_view path) {
    if (auto t = loader.load(vorn::data_dir() / path, true)) return t->image;
    return std::nullopt;
}

assets::MaterialHandle flat(assets::Loader& loader, assets::ImageHandle image, AlphaMode mode, Color colour,
                            bool fog) {
    StandardMaterial m;
    m.unlit = true;
    // Drawn from both sides, because the falling and turning planes can show either face to the
    // camera.
    m.double_sided = true;
    m.cull_mode = std::nullopt;
    m.base_color = colour;
    m.base_color_texture = image;
    m.alpha_mode = mode;
    m.alpha_cutoff = 0.5f;
    m.fog_enabled = fog;
    return loader.materials.add(m);
}

assets::Fade fade_in() { return assets::Fade{0.0f, 1.0f, 0.8f}; }  // 1.25 s from nothing

void spawn_flock(Place& p) {
    const FlockRow* row = flock_of(p.map.number);
    if (!row) return;
    const bool fish = p.map.number == 7;
    for (std::uint32_t i = 0; i < row->members; ++i) {
        // The fish cycle through four models: member 0 is Fish04, member 3 is Fish07 and member 4
        // is Fish04 again.
        const std::string path = fish ? fmt::format("Object8/Fish{:02}.bmd", 4 + i % 4) : std::string(row->model);
        const auto model = p.loader.bmd(path);
        // A model that fails to load costs only this member, not the rest of the flock.
        if (!model) continue;
        const float h = row->height;
        Bird b;
        // Spreads the height by up to 30 percent either way: a row height of 100 with a draw of
        // 0.75 gives 115.
        b.height = h + h * (p.u() - 0.5f) * 0.6f;
        const float x = p.hero.x + p.u() * 1024 - 512, y = p.hero.y + p.u() * 1024 - 512;
        const bool flying = row->kind != BoidKind::Drifter;
        float z;
        // Flying kinds start 150 to 350 over the terrain at their own spot. A Drifter is placed
        // from the hero's height instead and gets no fade-in.
        if (flying) {
            z = p.map.terrain.height_at(x, y) + 150 + p.u() * 200;
            b.phase = p.u() * 3.14f;
            b.ahead = {x, y};
        } else {
            z = p.hero.z + b.height;
        }
        const float a = p.u() * 2 * std::numbers::pi_v<float>;
        // The heading is random but the speed is the row's, so the members differ only in
        // direction.
        b.velocity = {row->speed * std::cos(a), row->speed * std::sin(a), 0};
        b.speed = row->speed;
        b.kind = row->kind;
        Transform t = Transform::from_translation({x, y, z});
        t.scale = glm::vec3(BOID_SCALE);
        const Entity e = p.commands.spawn(t, Visibility::Inherited, engine::ecs::ChildOf{p.map.root}).id();
        const std::filesystem::path folder = (vorn::data_dir() / path).parent_path();
        const std::pair<std::shared_ptr<const vorn::Bmd>, std::filesystem::path> parts[] = {{*model, folder}};
        assets::Animated animated = p.loader.skinned(p.commands, e, *model, parts);
        animated.change_action(0, 25.0f, true);
        auto ec = p.commands.entity(e);
        ec.insert(std::move(animated));
        ec.insert(b);
        if (flying) ec.insert(fade_in());
        engine::log::debug("ambience: boid {} scale {} height {:.0f} heading {:.0f} deg", path, BOID_SCALE, b.height,
                          a * 180 / std::numbers::pi_v<float>);
    }
}

void spawn_rain(Place& p, assets::MeshHandle plane) {
    // Looked up by the world number in the map's info, unlike the flock and the leaves, which go
    // by the map's own number.
    const RainRow* row = rain_of(std::int32_t(p.map.info.world));
    if (!row) return;
    const auto image = texture(p.loader, row->texture);
    if (!image) return;
    const bool bright = row->look == RainLook::Bright;
    const auto material = p.material(row->texture, *image, bright ? AlphaMode::Add : AlphaMode::Blend,
                                     bright ? Color::linear(12, 12, 12, 1) : engine::render::WHITE);
    const std::int32_t n_world = row->world;
    // World 35 gets the row's count and the others double: a row of 100 drops spawns 200.
    const std::uint32_t n = n_world == 35 ? row->drops : 2 * row->drops;
    for (std::uint32_t i = 0; i < n; ++i) {
        const DropStart d = new_drop(p.rng, n_world);
        Transform t = Transform::from_translation(p.hero + glm::vec3(d.offset, d.lift));
        t.rotation = d.rotation;
        // Stretches the drop lengthwise by 1.5 to 1.95 in steps of 0.05; a draw of 0.5 gives 35 /
        // 20 = 1.75.
        if (n_world == 19) t.scale.z = (std::floor(p.u() * 10) + 30) / 20;
        p.commands.spawn(engine::render::Mesh3d{plane}, engine::render::MeshMaterial3d{material}, t,
                         Visibility::Inherited, Drop{d.velocity, n_world}, engine::ecs::ChildOf{p.map.root});
    }
    const char* kind = n_world == 11   ? "heaven rain"
                       : n_world == 19 ? "Zeruz Ozedar rain, 20 faster, falling on through no-ground"
                                       : "Vadur Uvuror rain";
    engine::log::info("ambience: {} raindrops on planes ({}), {}", row->drops, n_world == 19 ? "1, 30-39" : "1, 20",
                      kind);
    if (n > row->drops)
        engine::log::info("ambience: {} more drops for the enhanced showers (never fewer than vanilla's)",
                          n - row->drops);
}

void spawn_embers(Place& p, assets::MeshHandle plane) {
    if (p.map.number != 42) return;
    const auto image = texture(p.loader, "Effect/FireSnuff.OZJ");
    if (!image) return;
    const auto material = p.material("Effect/FireSnuff.OZJ", *image, AlphaMode::Add, engine::render::WHITE);
    for (std::uint32_t i = 0; i < LEAF_COUNT; ++i) {
        // Size factor in steps of 0.01 from 0.4 up: a draw of 0.5 gives 0.65, and with it a scale
        // of 1.3 by 1.3 by 0.13.
        const float k = std::floor(p.u() * 50) / 100 + 0.4f;
        Leaf leaf;
        leaf.velocity.x = -(160 + p.u() * 158);
        leaf.velocity.y = p.u() * 80 - 40;
        leaf.velocity.z = p.u() * 80 - 40;
        // The box around the hero reaches 800 to each side in X, from -500 to 900 in Y and from 50
        // to 350 above.
        const float dx = p.u() * 1600 - 800, dy = p.u() * 1400 - 500, dz = p.u() * 300 + 50;
        Transform t = Transform::from_translation(p.hero + glm::vec3(dx, dy, dz));
        t.scale = {2 * k, 2 * k, 0.2f * k};
        p.commands.spawn(engine::render::Mesh3d{plane}, engine::render::MeshMaterial3d{material}, t,
                         Visibility::Inherited, leaf, engine::ecs::ChildOf{p.map.root});
    }
    engine::log::info("ambience: {} Vidazoz Refuge embers, added on planes (2s, 4s)", LEAF_COUNT);
}

void spawn_leaves(Place& p) {
    const LeafRow* row = leaves_of(p.map.number);
    if (!row) return;
    const auto small = texture(p.loader, row->texture);
    // Without snow the small image stands in for the big one, so the single test below covers both
    // cases.
    const auto big = row->snow ? texture(p.loader, row->big) : small;
    if (!small || !big) return;
    const bool grey = row->look == LeafLook::GreyMask;
    const AlphaMode mode = grey ? AlphaMode::Mask : AlphaMode::Add;
    const Color colour = grey ? Color::linear(0.8f, 0.8f, 0.8f, 1) : engine::render::WHITE;
    const auto small_mesh = p.mesh(fmt::format("leaf {}", row->half.x), [&] { return leaf_quad(row->half); });
    const auto small_mat = p.material(row->texture, *small, mode, colour);
    // Start as the small look, so `large` has valid handles to choose from on every map.
    auto big_mesh = small_mesh;
    auto big_mat = small_mat;
    if (row->snow) {
        big_mesh = p.mesh(fmt::format("leaf {}", row->half_big.x), [&] { return leaf_quad(row->half_big); });
        big_mat = p.material(row->big, *big, mode, colour);
    }
    for (std::uint32_t i = 0; i < LEAF_COUNT; ++i) {
        // On snow maps every tenth flake is large: 0, 10 and so on to 70, which makes 8 of 80.
        const bool large = row->snow && i % 10 == 0;
        const float x = p.hero.x + p.u() * 1600 - 800, y = p.hero.y + p.u() * 1400 - 500;
        const float z = p.hero.z + p.u() * 300 + (row->snow ? 200 : 50);
        Leaf leaf;
        if (row->snow) {
            const float s = 200 + p.u() * 375;
            // The factors form a unit vector pointing 60 degrees below the horizontal, so s is the
            // true speed. A draw of 0.5 gives s 387.5 and a velocity of about (0, -194, -336).
            leaf.velocity = {0, -0.5f * s, -0.8660254f * s};
            leaf.facing = true;
        } else {
            // Leaves drift mainly towards -X, sink slowly and get a random spin about each axis.
            leaf.velocity.x = -(160 + p.u() * 160);
            leaf.velocity.y = p.u() * 40 - 20;
            leaf.velocity.z = -(20 + p.u() * 30);
            leaf.spin.x = 4 * p.u();
            leaf.spin.y = 4 * p.u();
            leaf.spin.z = 4 * p.u();
        }
        p.commands.spawn(engine::render::Mesh3d{large ? big_mesh : small_mesh},
                         engine::render::MeshMaterial3d{large ? big_mat : small_mat},
                         Transform::from_translation({x, y, z}), Visibility::Inherited, leaf,
                         engine::ecs::ChildOf{p.map.root});
    }
}

void spawn_sand(Place& p, std::optional<Entity> camera) {
    // The layers hang on the camera, so without one there is nothing to attach them to.
    if (p.map.number != 8 || !camera) return;
    const auto quad = p.mesh("sand", sand_quad);
    for (const SandRow& row : sand_rows()) {
        const auto image = texture(p.loader, row.texture);
        if (!image) continue;
        const auto material = p.material(row.texture, *image, AlphaMode::Add, engine::render::WHITE, false);
        // As children of the camera with an identity transform the quads move along with the view,
        // and they are exempt from frustum culling.
        p.commands.spawn(engine::render::Mesh3d{quad}, engine::render::MeshMaterial3d{material}, Transform{},
                         Visibility::Inherited, engine::render::NoFrustumCulling{},
                         Sand{row.tiling, row.rate, {0, 0}, row.layer}, engine::ecs::ChildOf{*camera});
    }
    engine::log::info("ambience: Derori sandstorm, 2 layers with a skewed V");
}

// Despawns all the scenery and returns how many entities that was. With a null store the entities
// still go, but their meshes aren't removed.
std::size_t despawn_all(Commands& commands, const Scenery& scenery, assets::Meshes* store,
                        const Query<const assets::Animated>& figures, const MeshesOf& meshes) {
    std::size_t n = 0;
    for (Entity e : scenery) {
        // Only animated figures have their meshes freed. Planes share theirs through SpawnKit, and
        // freeing them here would pull them from under the other users.
        if (const assets::Animated* a = figures.try_get(e); a && store) free_figure(*store, *a, meshes);
        commands.entity(e).despawn();
        ++n;
    }
    return n;
}

}  // namespace

// Removes the mesh of each part entity from the store, passing over parts without one. It needs
// the figure's entities to be still there, so callers run it before despawning.
void free_figure(assets::Meshes& store, const assets::Animated& figure, const MeshesOf& meshes) {
    for (Entity part : figure.entities)
        if (const auto* m = meshes.try_get(part)) (void)store.remove(m->mesh);
}

void spawn(Commands commands, assets::Loader loader, std::optional<Res<world::Map>> map,
           MessageReader<world::MapSwitched> switched, ResMut<Spawned> spawned, Scenery scenery,
           Query<Entity, With<player::OrbitCam>> cams, Hero hero, Local<SpawnKit> kit, FigureMeshes posed) {
    // A switch forces a rebuild whatever `done` says. The messages are used up here, so if the map
    // or the hero is missing further down, only the reset of `done` makes the next run try again.
    if (!switched.empty()) {
        switched.clear();
        despawn_all(commands, scenery, &loader.meshes, posed.figures, posed.meshes);
    } else if (spawned->done) {
        return;
    }
    const Transform* at = hero.try_single();
    if (!map || !at) {
        // Spawned again once the map and the hero are there.
        spawned->done = false;
        return;
    }
    spawned->done = true;
    const world::Map& m = **map;
    // One state for the flock, the drops and the leaves alike: seeded here, not by the first
    // draw, so that the drops of a map without a flock draw from it too.
    std::uint32_t rng = SPAWN_SEED;
    Place p{commands, loader, m, at->translation, rng, *kit};
    std::optional<Entity> camera;
    // With several orbit cameras the last one visited gets the sand.
    for (Entity e : cams) camera = e;
    spawn_sand(p, camera);
    spawn_flock(p);
    // The plane is made only for maps with rain or embers; both helpers test their own condition
    // again.
    if (rain_of(std::int32_t(m.info.world)) || m.number == 42) {
        const auto plane = p.mesh("drop", rain_plane);
        spawn_rain(p, plane);
        spawn_embers(p, plane);
    }
    spawn_leaves(p);
}

void clear(Commands commands, ResMut<Spawned> spawned, Scenery scenery, std::optional<ResMut<assets::Meshes>> store,
           FigureMeshes posed) {
    // Reaches the store without marking it as changed; null when there is no store.
    assets::Meshes* meshes = store ? &store->bypass_change_detection() : nullptr;
    const std::size_t n = despawn_all(commands, scenery, meshes, posed.figures, posed.meshes);
    // Lets spawn build the ambience again the next time it runs with a map and a hero.
    spawned->done = false;
    engine::log::info("ambience: cleared {} weather entities on leaving the game", n);
}

}  // namespace ambience
