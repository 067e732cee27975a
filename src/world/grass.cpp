// Grass: the blades of the map build (grass_blocks, grow_grass) and the per-frame sway
// (sway_grass), which rewrites the near blocks' meshes in place: their vertex streams keep
// their length, so neither the meshes nor the renderer's buffers reallocate.
#include "world/grass.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "vocab/world/world.hpp"
#include "worlds/worlds.hpp"

namespace world {

namespace {

// Turns grassy cells into upright quads, then bends and relights those near the hero. grow_grass
// loads the textures, grass_blocks builds the vertex streams, and each block becomes a mesh entity
// whose Sway keeps the unbent positions. sway_grass hands the near blocks to pose_block, which
// starts from those positions each time, so the bending never adds up over frames. When Sway is
// removed, free_grass_mesh frees the mesh.
constexpr std::uint8_t NO_GROUND = 0x08;  // attribute bit: no ground at this cell
constexpr std::size_t BLOCK = 16;         // cells a side
constexpr std::size_t LAST = 252;         // cells from here on never carry grass
// The texture strip starts a quarter further left on each row, repeating every four rows.
constexpr std::array<float, 4> ROW_SHIFT{0.0f, 0.75f, 0.5f, 0.25f};
// A blade's quad as two triangles.
constexpr std::array<std::size_t, 6> CORNERS{0, 1, 2, 0, 2, 3};

// VORN_RAW_LIGHT: frame light is added at its full sum (read once).
bool raw_light() {
    static const bool raw = env::present("VORN_RAW_LIGHT");
    return raw;
}

bool is_world38(const std::filesystem::path& folder) {
    std::string name = folder.filename().string();
    // The cast matters because tolower is undefined for negative char values.
    for (char& ch : name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return name == "world38";
}

}  // namespace

bool grows_grass(const worlds::WorldInfo& info) {
    const std::uint16_t m = info.map;
    return info.ground && m != worlds::MAP_REVAVO && !worlds::is_arena_record_map(m) && m != worlds::MAP_VALLEY_OF_LOREN;
}

std::vector<GrassBlock> grass_blocks(const vorn::Terrain& t, std::uint8_t tile, float height) {
    std::vector<GrassBlock> out;
    // The loops read up to k + 257 without further checks, so these four planes must be full size.
    if (t.height.size() < vorn::CELLS || t.layer1.size() < vorn::CELLS || t.alpha.size() < vorn::CELLS ||
        t.light.size() < vorn::CELLS)
        return out;
    const std::size_t attrs = t.attr.size();
    for (std::size_t b = 0; b < 16; ++b) {
        for (std::size_t c = 0; c < 16; ++c) {
            GrassBlock block;
            // The last block in each direction is cut short: it starts at 240 and ends at 251, 12
            // cells instead of 16.
            for (std::size_t r = BLOCK * b; r < std::min(BLOCK * b + BLOCK, LAST); ++r) {
                for (std::size_t q = BLOCK * c; q < std::min(BLOCK * c + BLOCK, LAST); ++q) {
                    const std::size_t k = 256 * r + q;
                    if (t.layer1[k] != tile) continue;
                    // One corner with any overlay alpha is enough to keep the cell bare, so grass
                    // stops where the second ground layer begins to show.
                    if (t.alpha[k] || t.alpha[k + 1] || t.alpha[k + 256] || t.alpha[k + 257]) continue;
                    if (k < attrs && (t.attr[k] & NO_GROUND)) continue;
                    // Picks one quarter of the texture's width. Row 1, column 3 gives 0.75 + 0.75
                    // = 1.5, and dropping the whole part leaves 0.5, so the blade shows 0.5 to
                    // 0.75.
                    const float u0 = [&] {
                        const float u = ROW_SHIFT[r % 4] + 0.25f * float(q);
                        return u - std::floor(u);
                    }();
                    const float u1 = u0 + 0.25f;
                    // The blade stands on the cell's edge with the higher y, which is why its feet
                    // take the heights at k + 256 and k + 257.
                    const float x = 100.0f * float(q), y = 100.0f * float(r + 1);
                    const float h0 = t.height[k + 256], h1 = t.height[k + 257];
                    // The upper edge sits 50 units towards lower x, so the quad leans: feet at x
                    // to x + 100, tops at x - 50 to x + 50.
                    const std::array<glm::vec3, 4> pos{glm::vec3(x, y, h0), glm::vec3(x + 100, y, h1),
                                                       glm::vec3(x + 50, y, h1 + height),
                                                       glm::vec3(x - 50, y, h0 + height)};
                    const std::array<glm::vec2, 4> uv{glm::vec2(u0, 1), glm::vec2(u1, 1), glm::vec2(u1, 0),
                                                      glm::vec2(u0, 0)};
                    // The feet are lit from the edge they stand on and the tops from the cell's
                    // other edge. The order must match `pos`, since both are indexed by the same
                    // corner.
                    const std::array<std::size_t, 4> cell{k + 256, k + 257, k + 1, k};
                    // Vertices are not shared, so a blade is six entries in each stream;
                    // grow_grass divides by 6 to count blades.
                    for (std::size_t n : CORNERS) {
                        block.sway.base.push_back(pos[n]);
                        block.uvs.push_back(uv[n]);
                        block.colors.push_back(glm::vec4(glm::min(t.light[cell[n]], glm::vec3(1.0f)), 1.0f));
                        block.sway.sway.push_back({std::uint16_t(n >= 2 ? 1 : 0), float(q)});
                        block.sway.cells.push_back(cell[n]);
                    }
                }
            }
            if (block.sway.base.empty()) continue;
            // A block spans 16 cells of 100 units, so block 0 is centred at 800 and block 1 at
            // 2400. The shortened last blocks use the same formula.
            block.sway.centre = {1600.0f * (float(c) + 0.5f), 1600.0f * (float(b) + 0.5f)};
            out.push_back(std::move(block));
        }
    }
    return out;
}

std::size_t grow_grass(engine::ecs::Commands& commands, assets::Loader& loader, const vorn::Terrain& terrain,
                       const worlds::WorldInfo& info, const std::filesystem::path& folder, engine::ecs::Entity root) {
    using namespace engine::render;
    if (!grows_grass(info)) return 0;
    std::size_t total = 0;
    for (std::uint8_t i = 1; i <= 2; ++i) {
        if (i == 2 && is_world38(folder)) continue;
        // A missing grass texture only means no grass of that kind.
        const auto tex = loader.alpha_tested(folder / fmt::format("TileGrass{:02}.OZT", i));
        if (!tex) continue;
        StandardMaterial m;
        m.base_color = WHITE;
        m.base_color_texture = tex->image;
        m.alpha_mode = AlphaMode::Blend;
        m.unlit = true;
        m.double_sided = true;
        m.cull_mode = std::nullopt;
        m.fog_enabled = true;
        const assets::MaterialHandle material = loader.materials.add(std::move(m));
        // Texture 1 goes with tile 0 and texture 2 with tile 1. A texture 64 pixels high gives
        // blades 128 units tall.
        std::vector<GrassBlock> blocks = grass_blocks(terrain, std::uint8_t(i - 1), 2.0f * float(tex->height));
        std::size_t vertices = 0;
        for (GrassBlock& b : blocks) {
            vertices += b.sway.base.size();
            Mesh mesh;
            // Copied, not moved: the Sway spawned below still needs these positions as the rest
            // pose.
            mesh.positions = b.sway.base;
            mesh.uv0 = std::move(b.uvs);
            mesh.colors = std::move(b.colors);
            commands.spawn(Mesh3d{loader.meshes.add(std::move(mesh))}, MeshMaterial3d{material}, std::move(b.sway),
                           Transform{}, Visibility::Inherited, engine::ecs::ChildOf{root}, MapPart{});
        }
        engine::log::info("world: {} grass blades in {} blocks", vertices / 6, blocks.size());
        total += vertices / 6;
    }
    return total;
}

// [SECTION] The sway

float ease_light(float a) {
    // The curve joins the straight part at 0.3 with the same slope, so no step shows. An addition
    // of 0.6 becomes 0.3 + 0.3 * (1 - 1/e), about 0.49.
    return a > 0.3f ? 0.3f + 0.3f * (1.0f - std::exp(-(a - 0.3f) / 0.3f)) : a;
}

void pose_block(const Sway& sway, float phase, const Map& map, bool raw, std::vector<glm::vec3>& positions,
                std::vector<glm::vec4>& colors) {
    const std::size_t n = std::min(sway.base.size(), sway.sway.size());
    positions.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 p = sway.base[i];
        // The tops swing up to 10 units either way along y while the feet stay put. Neighbouring
        // columns are 5 radians apart, so they do not move as one.
        if (sway.sway[i].top) p.y += 10.0f * std::sin(phase + 5.0f * sway.sway[i].column);
        positions[i] = p;
    }
    const auto& light = map.terrain.light;
    const bool adds = !map.light_adds.empty();
    colors.resize(sway.cells.size());
    for (std::size_t i = 0; i < sway.cells.size(); ++i) {
        const std::size_t c = sway.cells[i];
        // An index past the light plane counts as fully lit.
        glm::vec3 l = c < light.size() ? light[c] : glm::vec3(1.0f);
        if (adds) {
            // Undoes the row * 256 + column index: vertex 300 is column 44, row 1.
            if (auto it = map.light_adds.find(Cell{std::int32_t(c % 256), std::int32_t(c / 256)});
                it != map.light_adds.end()) {
                glm::vec3 a = it->second;
                if (!raw) a = {ease_light(a.x), ease_light(a.y), ease_light(a.z)};
                l += a;
            }
        }
        // Light plus additions can pass 1, so the sum is clamped after adding, not before.
        colors[i] = glm::vec4(glm::clamp(l, glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f);
    }
}

void sway_grass(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
                engine::ecs::ResMut<assets::Meshes> meshes,
                engine::ecs::Query<const engine::render::Mesh3d, const Sway> blocks,
                engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> hero,
                engine::ecs::Local<bool> lit) {
    const engine::render::Transform* h = hero.try_single();
    if (!h) return;
    const float phase = 2.0f * time->elapsed_secs();
    const glm::vec2 at(h->translation.x, h->translation.y);
    const Map& m = *map;
    const bool raw = raw_light();
    for (auto [mesh3d, sway] : blocks) {
        const glm::vec2 d = sway.centre - at;
        // Squared lengths are compared, which saves a root per block. Blocks out of reach keep the
        // pose and light they last had.
        if (!(d.x * d.x + d.y * d.y < SWAY_REACH * SWAY_REACH)) continue;
        engine::render::Mesh* mesh = meshes->try_get_mut(mesh3d.mesh);
        if (!mesh) continue;
        pose_block(sway, phase, m, raw, mesh->positions, mesh->colors);
    }
    const bool now = !m.light_adds.empty();
    if (now != *lit) {
        *lit = now;
        engine::log::debug("world: grass takes the ground's frame light ({} lit vertices)", m.light_adds.size());
    }
}

void free_grass_mesh(engine::ecs::Trigger<engine::ecs::OnRemove<Sway>> removed,
                     engine::ecs::Query<const engine::render::Mesh3d> meshes,
                     engine::ecs::ResMut<assets::Meshes> store) {
    // The material is left alone, because the blocks of one texture share it.
    if (const auto* mesh = meshes.try_get(removed->entity)) (void)store->remove(mesh->mesh);
}

}  // namespace world
