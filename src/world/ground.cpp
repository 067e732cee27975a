// Ground meshes and tile textures: the tile textures of a world folder, the terrain grid cut
// into one batch per (tile texture, layer), their meshes and materials, and spawn_ground.
#include "world/ground.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "vorn/files.hpp"
#include "world/light.hpp"
#include "world/systems.hpp"
#include "vocab/world/world.hpp"
#include "world/water.hpp"

namespace world {

namespace {

// Cuts the terrain into meshes by tile texture and layer and keeps them in step with the map.
// spawn_ground loads the textures, build turns the batches from cut into meshes and materials, and
// each piece becomes an entity; the Water and Caustics resources are filled along the way.
// redraw_ground throws those entities away and runs spawn_ground again when the terrain is marked
// changed. hide_ground and bare_ground only switch how existing entities are shown.
constexpr std::size_t CELLS = vorn::CELLS;
// Stopping here also keeps the far corner in range: 251 * 256 + 251 + 257 = 64764, below 65536.
constexpr std::size_t LAST_TILE = 251;    // rows and columns 252 to 255 are never drawn
constexpr std::uint8_t NO_GROUND = 0x08;  // attribute bit: no ground at this cell
constexpr std::uint8_t NO_OVERLAY = 255;  // layer-2 index: the cell has no overlay
constexpr std::uint8_t WATER = 5;
constexpr float OUT_OF_SIGHT = -1'000'000.0f;

// Whether `file` is in `folder`, in the data folder or at the same place under the overlay.
bool in_folder(const std::filesystem::path& folder, const std::string& file) {
    const auto path = folder / file;
    if (vorn::exists(path)) return true;
    // A path outside the data folder has no matching place under the overlay, so the answer is
    // then false.
    auto rel = vorn::internal::below(path, vorn::data_dir());
    return rel && vorn::exists(vorn::originals_dir() / *rel);
}

// The one test for this special case. cut uses it for texture scale and colours, build for the
// blend mode and spawn_ground for the caustics, so the three must agree.
bool revavo_overlay(const worlds::WorldInfo& info, std::uint8_t tile, bool layer2) {
    return info.map == worlds::MAP_REVAVO && layer2 && tile == WATER;
}

// Even slots are the base layer and odd ones the overlay: tile 5 gets 10 and 11. cut relies on
// this when it tests s & 1 and turns a slot back into a Key.
std::size_t slot(std::uint8_t tile, bool layer2) { return std::size_t(tile) * 2 + (layer2 ? 1 : 0); }

// The tiles of rows r0 to r1 and columns c0 to c1 of the grid (each past its last), in rows
// then columns, each with the layers it adds to; f(k, column, row, tile, layer2).
template <class F>
void each_tile(const vorn::Terrain& t, const terrain_meshes::Widths& widths, std::size_t r0, std::size_t r1,
               std::size_t c0, std::size_t c1, F&& f) {
    const std::size_t attrs = t.attr.size();
    for (std::size_t r = r0; r < r1; ++r) {
        for (std::size_t c = c0; c < c1; ++c) {
            const std::size_t k = r * 256 + c;
            if (k < attrs && (t.attr[k] & NO_GROUND)) continue;
            const std::uint8_t a0 = t.alpha[k], a1 = t.alpha[k + 1], a2 = t.alpha[k + 257], a3 = t.alpha[k + 256];
            // The AND is 255 only if all four corners are 255, and the OR is 0 only if all four
            // are 0. Corners of 255, 255, 255 and 128 are neither, so such a cell can be drawn in
            // both layers.
            const bool covered = (a0 & a1 & a2 & a3) == 255;
            const bool bare = (a0 | a1 | a2 | a3) == 0;
            const std::uint8_t l1 = t.layer1[k], l2 = t.layer2[k];
            // The base is left out where the overlay hides it fully. A width of 0 marks a texture
            // that did not load; skipping it also keeps cut from dividing by zero.
            if (!covered && widths[l1]) f(k, c, r, l1, false);
            if (!bare && l2 != NO_OVERLAY && widths[l2]) f(k, c, r, l2, true);
        }
    }
}

}  // namespace

// [SECTION] Tile textures

TileTextures tile_textures(std::span<const std::string_view> names, const std::filesystem::path& map_folder,
                           const std::filesystem::path& world_folder, assets::Loader& loader) {
    TileTextures out;
    const bool own_folder = map_folder != world_folder;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i < names.size()) {
            if (names[i].empty()) {
                // An unnamed tile gets a blank 64 x 64 entry instead of none, so its width is not
                // zero and its cells are still drawn.
                out[i] = assets::Tex{assets::ImageHandle{}, 64, 64, false};
                continue;
            }
            const std::string file = fmt::format("{}.OZJ", names[i]);
            // The map's own folder wins if it has the file; otherwise the shared world folder is
            // used.
            const bool mine = own_folder && in_folder(map_folder, file);
            out[i] = loader.load((mine ? map_folder : world_folder) / file, true);
        } else if (i >= 14 && i <= 29) {
            // Reached only for indices the name list does not cover: 14 loads ExtTile01 and 29
            // loads ExtTile16.
            out[i] = loader.load(map_folder / fmt::format("ExtTile{:02}.OZJ", i - 13), true);
        }
    }
    return out;
}

// [SECTION] Cutting the grid

namespace terrain_meshes {

std::vector<Cut> cut(const vorn::Terrain& t, const worlds::WorldInfo& info, const Widths& widths) {
    if (!info.ground) return {};
    // These planes are read without bounds checks further on. The attribute plane is not tested,
    // as each_tile copes with a short one.
    if (t.height.size() < CELLS || t.light.size() < CELLS || t.layer1.size() < CELLS || t.layer2.size() < CELLS ||
        t.alpha.size() < CELLS) {
        engine::log::warn("world: {}'s terrain planes are short of 65536 cells; no ground drawn", info.name);
        return {};
    }

    // Square by square in map order, so each batch's pieces come in that order and each
    // piece's vertices are written in one run: the square's tiles are counted per batch first,
    // so every piece is allocated once.
    constexpr std::size_t SIDE = (LAST_TILE + PIECE_TILES) / PIECE_TILES;  // squares per row
    // Two triangles that share the diagonal from corner 0 to corner 2.
    constexpr std::size_t ORDER[6] = {0, 1, 2, 0, 2, 3};
    std::array<Cut, 512> by_slot;
    // Counts must be back at zero before each square, because a slot joins `touched` only when its
    // count leaves zero; the loop over `touched` resets them.
    std::array<std::uint32_t, 512> count{};
    std::array<Batch*, 512> piece{};
    std::vector<std::size_t> touched;
    for (std::size_t q = 0; q < SIDE * SIDE; ++q) {
        const std::size_t r0 = (q / SIDE) * PIECE_TILES, c0 = (q % SIDE) * PIECE_TILES;
        const std::size_t r1 = std::min(r0 + PIECE_TILES, LAST_TILE + 1), c1 = std::min(c0 + PIECE_TILES, LAST_TILE + 1);
        touched.clear();
        each_tile(t, widths, r0, r1, c0, c1, [&](std::size_t, std::size_t, std::size_t, std::uint8_t tile, bool layer2) {
            const std::size_t s = slot(tile, layer2);
            if (count[s]++ == 0) touched.push_back(s);
        });
        for (std::size_t s : touched) {
            Batch& b = by_slot[s].pieces.emplace_back();
            // A blended layer's last piece takes the far-off triangle: room for it in each.
            const std::size_t room = count[s] * 6 + ((s & 1) ? 3 : 0);
            b.positions.reserve(room);
            b.uvs.reserve(room);
            b.colors.reserve(room);
            // Adding a piece can move the slot's earlier ones in memory, so this pointer is good
            // for the current square only and is set anew for each.
            piece[s] = &b;
            count[s] = 0;
        }
        // Visits the same tiles as the counting pass, so every slot met here already has its piece
        // and the reserved room is enough.
        each_tile(t, widths, r0, r1, c0, c1, [&](std::size_t k, std::size_t c, std::size_t r, std::uint8_t tile, bool layer2) {
            Batch& b = *piece[slot(tile, layer2)];
            const bool overlay = revavo_overlay(info, tile, layer2);
            // Texture pixels per cell over texture width. At 256 pixels wide a cell covers 0.25,
            // so the picture repeats every 4 cells; the overlay covers 0.0625 and repeats every
            // 16.
            const float s = (overlay ? 16.0f : 64.0f) / float(widths[tile]);
            const std::size_t cx[4] = {c, c + 1, c + 1, c};
            const std::size_t cy[4] = {r, r, r + 1, r + 1};
            const std::size_t m[4] = {k, k + 1, k + 257, k + 256};
            for (std::size_t i : ORDER) {
                const float x = float(cx[i]), y = float(cy[i]);
                const float a = t.alpha[m[i]] / 255.0f;
                b.positions.emplace_back(100.0f * x, 100.0f * y, t.height[m[i]]);
                b.uvs.emplace_back(s * x, s * y);
                if (overlay) {
                    // This layer is drawn additively, so its strength goes into the colour itself
                    // and the ground light is left out.
                    b.colors.emplace_back(a, a, a, 1.0f);
                } else {
                    // Light is capped at 1. The base layer is opaque; the overlay carries its
                    // alpha per vertex and so blends smoothly across a cell.
                    const glm::vec3 l = glm::min(t.light[m[i]], glm::vec3(1.0f));
                    b.colors.emplace_back(l, layer2 ? a : 1.0f);
                }
            }
        });
    }

    // Slot order puts the result in order of tile, with a tile's base layer before its overlay.
    std::vector<Cut> out;
    for (std::size_t s = 0; s < by_slot.size(); ++s) {
        if (by_slot[s].pieces.empty()) continue;
        by_slot[s].key = Key{std::uint8_t(s / 2), (s & 1) != 0};
        out.push_back(std::move(by_slot[s]));
    }
    for (Cut& batch : out) {
        if (!batch.key.layer2) continue;
        // A far-off empty triangle, as every blended ground layer carries.
        Batch& b = batch.pieces.back();
        for (int i = 0; i < 3; ++i) {
            b.positions.emplace_back(0.0f, 0.0f, OUT_OF_SIGHT);
            b.uvs.emplace_back(0.0f, 0.0f);
            b.colors.emplace_back(0.0f);
        }
    }
    return out;
}

std::vector<Drawn> build(const vorn::Terrain& terrain, const worlds::WorldInfo& info, const TileTextures& tiles,
                         assets::Loader& loader) {
    Widths widths{};
    // A missing texture becomes width 0, cut then makes no batch for it, and so the tile's texture
    // can be read below without a check.
    for (std::size_t i = 0; i < tiles.size(); ++i) widths[i] = tiles[i] ? tiles[i]->width : 0;
    std::vector<Drawn> out;
    for (auto& [key, batch] : cut(terrain, info, widths)) {
        const bool overlay = revavo_overlay(info, key.tile, key.layer2);
        engine::render::StandardMaterial mat;
        mat.base_color = engine::render::WHITE;
        mat.base_color_texture = tiles[key.tile]->image;
        mat.unlit = true;
        mat.alpha_mode = overlay       ? engine::render::AlphaMode::Add
                         : key.layer2 ? engine::render::AlphaMode::Blend
                                      : engine::render::AlphaMode::Opaque;
        // Both layers lie at the same heights, so the overlay needs a bias to win the depth test
        // against the base.
        mat.depth_bias = key.layer2 ? 1.0f : 0.0f;
        // One material serves all pieces of a batch; spawn_ground counts on that when it compares
        // handles.
        const auto material = loader.materials.add(std::move(mat));
        for (Batch& piece : batch) {
            engine::render::Mesh mesh;
            mesh.positions = std::move(piece.positions);
            mesh.uv0 = std::move(piece.uvs);
            mesh.colors = std::move(piece.colors);
            out.push_back({key, loader.meshes.add(std::move(mesh)), material, overlay});
        }
    }
    return out;
}

}  // namespace terrain_meshes

// [SECTION] Spawning

void spawn_ground(engine::ecs::Commands& commands, assets::Loader& loader, const vorn::Terrain& terrain,
                  const worlds::WorldInfo& info, engine::ecs::Entity root) {
    using namespace engine::render;
    const auto tiles = tile_textures(info.tiles, vorn::data_dir() / fmt::format("World{}", worlds::folder_of(info)),
                                     vorn::data_dir() / fmt::format("World{}", info.world), loader);
    Water water;
    Caustics caustics;
    const auto spawn = [&](const terrain_meshes::Drawn& d, assets::MaterialHandle m) {
        return commands.spawn(Mesh3d{d.mesh}, MeshMaterial3d{m}, Ground{}, MapPart{}, Transform{},
                              Visibility::Inherited, engine::ecs::ChildOf{root});
    };
    std::size_t rippled = 0;
    for (const terrain_meshes::Drawn& d : terrain_meshes::build(terrain, info, tiles, loader)) {
        auto e = spawn(d, d.material);
        if (d.revavo_overlay) {
            // The overlay's pieces share one material, so the twin is made at the first piece and
            // reused for the rest.
            if (caustics.base != d.material) {
                caustics.twin = loader.materials.add(loader.materials.get(d.material));
                engine::log::info("world: caustics crossfade on a twin overlay (enhanced; vanilla steps 25 frames a second)");
                caustics.base = d.material;
            }
            // The same mesh is spawned a second time with the twin material, so the two can be
            // faded against each other.
            spawn(d, *caustics.twin);
        } else if (d.key.tile == 5) {
            // Several pieces share a material, which should be listed once. Base and overlay water
            // have different materials and are both listed.
            if (std::find(water.materials.begin(), water.materials.end(), d.material) == water.materials.end())
                water.materials.push_back(d.material);
            const Mesh* mesh = loader.meshes.try_get(d.mesh);
            if (mesh && !mesh->uv0.empty() && !mesh->positions.empty()) {
                rippled += mesh->uv0.size();
                // Keeps a copy of the texture coordinates as built, plus one phase per vertex,
                // which is its grid column: x = 300 gives 3.
                Ripple ripple{mesh->uv0, std::vector<float>(mesh->positions.size())};
                for (std::size_t i = 0; i < mesh->positions.size(); ++i) ripple.phases[i] = mesh->positions[i].x / 100.0f;
                e.insert(std::move(ripple));
            }
        }
    }
    if (rippled) engine::log::info("world: water ripples over {} vertices", rippled);
    // Pictures that fail to load are skipped, so the list can be shorter than 32 and a position in
    // it need not match the file number.
    for (int i = 0; i < 32; ++i)
        if (auto tex = loader.load(vorn::data_dir() / fmt::format("Object8/wt{:02}.OZJ", i), false))
            caustics.frames.push_back(tex->image);
    // Both resources are inserted even when empty, so a map without water does not keep the
    // handles of the one before.
    commands.insert_resource(std::move(water));
    commands.insert_resource(std::move(caustics));
}

}  // namespace world

// [SECTION] Systems

namespace world {

void redraw_ground(Commands commands, assets::Loader loader, ResMut<Map> map,
                   Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>> ground,
                   Query<Entity, With<Ground>> grounds) {
    if (!map.read().terrain.changed) return;
    // Cleared before the rebuild, so one change leads to one redraw.
    map->terrain.changed = false;
    // Assets go first, while the entities still hold the handles. Pieces share materials, so a
    // later removal may find its material already gone; the results are ignored for that reason.
    for (auto [mesh, material] : ground) {
        (void)loader.meshes.remove(mesh.mesh);
        (void)loader.materials.remove(material.material);
    }
    for (Entity e : grounds) commands.entity(e).despawn();
    const Map& m = map.read();
    spawn_ground(commands, loader, m.terrain, m.info, m.root);
}

void hide_ground(Res<GroundHidden> hidden,
                 Query<Mut<engine::render::Visibility>, engine::ecs::Or<With<Ground>, With<LitPass>>> ground,
                 Query<Mut<engine::render::Visibility>, With<Sway>, Without<Ground>, Without<LitPass>> grass,
                 Local<bool> told) {
    const bool hide = hidden->hidden;
    // Inherited, not a forced visible state, so the ground still follows its root when shown
    // again.
    const auto wanted = hide ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
    std::size_t n = 0;
    // Counts only the meshes whose state really changed, which is what the log test below needs.
    for (auto v : ground) n += v.set_if_neq(wanted);
    // The grass query shuts out Ground and LitPass, so no entity can be written through both
    // queries.
    for (auto v : grass) n += v.set_if_neq(wanted);
    // Logs on a switch, and again when newly spawned meshes had to be hidden while the ground was
    // already off.
    if (hide != *told || (hide && n > 0)) {
        engine::log::info("world: ground {} ({} meshes)", hide ? "hidden" : "drawn", n);
        *told = hide;
    }
}

void bare_ground(Commands commands, std::optional<Res<showcase::Showcase>> showcase,
                 Query<Entity, With<MapPart>, Without<Ground>, Without<LitPass>, Without<Sway>> parts, Local<bool> bare) {
    const bool wanted = showcase && (*showcase)->running;
    // Works only when the wish flips, so the parts are not touched on every run.
    if (wanted == *bare) return;
    std::size_t n = 0;
    for (Entity e : parts) {
        // Uses render layers and not Visibility, so hide_ground and others can keep using that
        // without the two overwriting each other.
        if (wanted) commands.entity(e).insert(engine::render::RenderLayers::layer(9));
        else commands.entity(e).remove<engine::render::RenderLayers>();
        ++n;
    }
    if (n == 0) return;  // applied once the map's parts exist
    *bare = wanted;
    engine::log::info("world: the map's {} objects {} the loading screen", n, wanted ? "hidden for" : "back after");
}

}  // namespace world
