// The map objects of the map build: object list, lamps and their bake, seats, fire spots,
// mesh roles, object materials, and the walk that batches static objects per material.
#include "world/objects.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>

#include "assets/mesh.hpp"
#include "assets/shine.hpp"
#include "assets/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/sort.hpp"
#include "vorn/files.hpp"
#include "world/anim.hpp"
#include "world/fade.hpp"
#include "world/ground.hpp"
#include "world/light.hpp"
#include "vocab/world/world.hpp"
#include "worlds/worlds.hpp"

namespace world {

namespace {

using engine::render::Transform;
using engine::render::Visibility;

// The grid's 256 cells of 100 units each; a position must lie below this value.
constexpr float MAP_EDGE = 25600.0f;

// Every kind below 24000 passes, negative ones included, then 24000 to 24038 and 24100 to 24108.
// The gap from 24039 to 24099 and everything above 24108 is rejected.
bool known_kind(std::int16_t t) { return t < 24000 || t <= 24038 || (t >= 24100 && t <= 24108); }

// The mean and the peak of a flicker.
float mean_of(const std::uint32_t kind, float p1, float p2, float p3) {
    // Kind 1 swings around p3, kind 2 lies between p1 and p2, and kind 3 is lit for one tick in
    // p1, so its average is spread over p1 ticks: p1 = 3, p2 = 0.2 and p3 = 0.4 give 0.3 / 3 =
    // 0.1. A zero p1 gives 0 instead of dividing by it.
    switch (kind) {
    case 0: return p1;
    case 1: return p3;
    case 2: return (p1 + p2) / 2;
    case 3: return p1 != 0 ? (p2 + p3) / 2 / p1 : 0.0f;
    default: return 0;
    }
}
// The counterpart of mean_of: lamp_lit takes the difference of the two, so both need a case for
// each flicker kind. An unknown kind gives 0 in both and adds nothing.
float peak_of(const Lamp& l) {
    switch (l.kind) {
    case 0: return l.p1;
    case 1: return l.p3 + std::abs(l.p2);
    case 2: return l.p2;
    case 3: return l.p3;
    default: return 0;
    }
}

// The item drawn for an item-prop type: group, index, level.
struct ItemProp {
    std::int16_t type;
    std::uint8_t group;
    std::uint16_t index;
    std::uint8_t level;
};
// Types need not differ in group and index: 24036 and 24037 both show group 13, index 14, and
// differ in level, 0 against 1. The assertion below catches a row added or lost by mistake.
constexpr ItemProp ITEM_PROPS[] = {
    {24009, 14, 14, 0}, {24010, 12, 15, 0}, {24015, 3, 2, 7},   {24016, 3, 9, 9},   {24017, 0, 17, 9},
    {24018, 0, 16, 8},  {24019, 0, 20, 7},  {24020, 0, 14, 7},  {24021, 4, 17, 8},  {24022, 2, 12, 8},
    {24023, 5, 9, 8},   {24024, 13, 8, 0},  {24025, 13, 9, 0},  {24026, 13, 21, 0}, {24027, 13, 22, 0},
    {24028, 13, 23, 0}, {24029, 13, 24, 0}, {24030, 13, 12, 0}, {24031, 13, 13, 0}, {24032, 13, 25, 0},
    {24033, 13, 26, 0}, {24034, 13, 27, 0}, {24035, 13, 28, 0}, {24036, 13, 14, 0}, {24037, 13, 14, 1},
    {24038, 14, 11, 5},
};
static_assert(std::size(ITEM_PROPS) == 26);

// A row is found by world folder and object type together. The value and lift are used for pyres;
// a brazier takes its place and scale from the object alone.
struct FireRow {
    std::uint32_t world;
    std::int16_t type;
    bool brazier;
    float value;
    float lift;
};
constexpr FireRow FIRES[] = {
    {3, 30, false, 1.0f, 160},       {31, 0, false, 0.5f, 0}, {34, 67, false, 0.5f, 0}, {35, 57, false, 0.5f, 0},
    {35, 71, false, 0.5f, 0},        {38, 61, false, 0.33333334f, 0}, {42, 3, false, 0.5f, 0}, {43, 3, false, 0.5f, 0},
    {65, 36, false, 1.0f, 0},        {75, 79, true, 0, 0},
};
static_assert(std::size(FIRES) == 10);

// A roof gets its own batch and a private material with a Roof record, takes no lamp light and is
// never made into a fading screen.
bool roof(std::uint32_t w, std::int16_t t) {
    if (w == 1) return t == 125 || t == 126;
    if (w == 3) return t == 81 || t == 82 || t == 96 || t == 98 || t == 99;
    return false;
}

// A colour given here replaces terrain light, look brightness and type factor in tone_of, and
// record_static leaves such objects out of the later relighting.
std::optional<glm::vec3> fixed_colour(std::uint32_t w, std::int16_t t) {
    if (w == 40 && t == 0) return glm::vec3(1.0f);
    if (w == 35 && t == 36) return glm::vec3(0.4f);
    if (w == 31 && t == 12) return glm::vec3(1.0f);
    if (w == 32 && t == 10) return glm::vec3(0.56f, 0.8f, 0.81f);
    return std::nullopt;
}

// The texture folder of a type's meshes.
std::filesystem::path texture_folder(std::uint32_t world, std::int16_t t) {
    // Types from 8000 and from 16000 borrow the textures of another world folder, 200 types to
    // each: 8450 reads Object2 and 16600 reads Object3. The item range is tested first, and the
    // props from 24100 on fall through to the current world's folder.
    if (t >= 24000 && t <= 24038) return vorn::data_dir() / "Item";
    if (t >= 8000 && t < 16000) return vorn::data_dir() / fmt::format("Object{}", (t - 8000) / 200);
    if (t >= 16000 && t < 24000) return vorn::data_dir() / fmt::format("Object{}", (t - 16000) / 200);
    return vorn::data_dir() / fmt::format("Object{}", world);
}

// One posed model mesh of a type, in the model's frame.
struct CachedMesh {
    std::filesystem::path texture;
    std::string name;
    std::optional<std::uint16_t> number;  // none: hidden in the model file
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
};

// One entry is made for each mesh of the model, hidden ones too, because mesh_role, chrome_mesh
// and the relighting refer to meshes by their index. An empty list means that the type has no
// readable model.
std::vector<CachedMesh> type_meshes(assets::Loader& loader, std::uint32_t world, std::int16_t t) {
    std::vector<CachedMesh> out;
    const auto file = worlds::object_model(world, t);
    if (!file) return out;
    const auto bmd = loader.bmd(*file);
    if (!bmd) return out;
    const auto pose = (*bmd)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    const auto folder = texture_folder(world, t);
    for (std::size_t i = 0; i < (*bmd)->meshes.size(); ++i) {
        const vorn::BmdMesh& m = (*bmd)->meshes[i];
        auto s = vorn::skin(m, pose);
        const std::string name = world == 31 && t == 12 && i == 1 ? std::string("flag.tga") : m.texture;
        out.push_back({assets::texture_path(folder, name), name,
                       m.hidden ? std::nullopt : std::optional<std::uint16_t>(m.texture_id), std::move(s.positions),
                       std::move(s.normals), std::move(s.uvs)});
    }
    return out;
}

// Parallel lists with three consecutive corners per triangle and no index list; mesh_of merges
// equal corners at the end. The four lists must keep the same length, as mesh_of and squares index
// them together.
struct Batch {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
};

using BatchKey = std::tuple<std::string, bool, bool, std::optional<std::pair<std::int16_t, std::uint8_t>>>;

// A moving look on its material; variant `v` of type `kind` sets the phase and the seed.
LookMat look_mat(const worlds::Look& look, assets::MaterialHandle mat, bool lit, glm::vec3 colour, std::uint8_t v,
                 std::int16_t kind) {
    // A rule of -1 marks a look whose blend light is not driven. The phase is the middle of a
    // 45-degree step, so variant 3 starts at 157.5. The kind goes through uint16_t before it is
    // widened, so a negative kind does not fill the upper bits of the seed.
    return LookMat{look, mat, lit ? std::int32_t(look.rule) : -1, look.light, colour, (v + 0.5f) * 45.0f,
                   std::uint32_t(v) ^ (std::uint32_t(std::uint16_t(kind)) * 2654435761u), look.curtain};
}

// Only the upper end is cut, as vertex colours may not pass 1 here; alpha is 1 throughout.
glm::vec4 clamp1(glm::vec3 c) { return {std::min(c.r, 1.0f), std::min(c.g, 1.0f), std::min(c.b, 1.0f), 1.0f}; }

// One vertex of a batch, compared and hashed by its bytes.
struct Corner {
    glm::vec3 position, normal;
    glm::vec2 uv;
    glm::vec4 colour;
    // Comparing bytes agrees with a hash over bytes: 0.0 and -0.0 count as different, which at
    // worst stores a vertex twice, while a NaN equals itself and can be found again.
    bool operator==(const Corner& o) const { return std::memcmp(this, &o, sizeof(Corner)) == 0; }
};
// The 3 + 3 + 2 + 4 floats must lie without padding, since padding bytes would enter both the
// comparison and the hash with undefined contents.
static_assert(sizeof(Corner) == 12 * sizeof(float));
struct CornerHash {
    std::size_t operator()(const Corner& c) const noexcept {
        // Each of the twelve words is mixed in by xor and multiply, so their order matters. The
        // final shift folds high bits into the low ones.
        std::uint64_t h = 1469598103934665603ull;
        const auto* w = reinterpret_cast<const std::uint32_t*>(&c);
        for (std::size_t i = 0; i < 12; ++i) h = (h ^ w[i]) * 1099511628211ull;
        return std::size_t(h ^ (h >> 29));
    }
};

// A batch as an indexed triangle list: corners that are equal in every attribute are stored
// once. The software rasteriser shades each stored vertex once per draw, and a model's
// triangles share most of their corners, so this cuts the vertex work of every frame.
engine::render::Mesh mesh_of(Batch&& b) {
    engine::render::Mesh mesh;
    const std::size_t n = b.positions.size();
    std::unordered_map<Corner, std::uint32_t, CornerHash> seen;
    seen.reserve(n);
    std::vector<std::uint32_t> indices;
    indices.reserve(n);
    mesh.positions.reserve(n / 2);
    mesh.normals.reserve(n / 2);
    mesh.uv0.reserve(n / 2);
    mesh.colors.reserve(n / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const Corner c{b.positions[i], b.normals[i], b.uvs[i], b.colours[i]};
        // The candidate index is the number of vertices stored so far, which is where a fresh
        // corner lands; a corner seen before yields its earlier index. Two triangles forming a
        // quad turn six corners into four vertices and, for example, indices 0 1 2 0 2 3.
        auto [it, fresh] = seen.try_emplace(c, std::uint32_t(mesh.positions.size()));
        if (fresh) {
            mesh.positions.push_back(c.position);
            mesh.normals.push_back(c.normal);
            mesh.uv0.push_back(c.uv);
            mesh.colors.push_back(c.colour);
        }
        // One index per input corner, in input order, so the triangles keep their order; for
        // blended batches that order is visible.
        indices.push_back(it->second);
    }
    mesh.indices = std::move(indices);
    return mesh;
}

// The light of the terrain at a world point, corners blended, for the added market props.
glm::vec3 vertex_light(const Map& map, glm::vec3 p) {
    // NaN is caught first because std::clamp would pass it through. The upper limit is 254, not
    // 255, so that the blend's next column and row still lie inside the grid.
    const auto coord = [](float v) {
        const float f = v / 100.0f;
        return std::isnan(f) ? 0.0f : std::clamp(f, 0.0f, 254.0f);
    };
    return map.light_at(coord(p.x) * 100.0f, coord(p.y) * 100.0f);
}

}  // namespace

// [SECTION] Building blocks

std::optional<PropItem> prop_item(std::int16_t type) {
    for (const ItemProp& p : ITEM_PROPS)
        if (p.type == type) return PropItem{p.group, p.index, p.level};
    return std::nullopt;
}

std::optional<ObjFire> object_fire(std::uint32_t world, std::int16_t type) {
    for (const FireRow& f : FIRES)
        if (f.world == world && f.type == type) return ObjFire{f.brazier, f.value, f.lift};
    return std::nullopt;
}

// These types are asked about after the animated road has declined the object. They get an entity
// each so that they can move, while other static objects have their positions fixed in a shared
// batch.
bool own_entity(std::uint32_t w, std::int16_t t) {
    switch (w) {
    case 3: return t == 20 || t == 65 || t == 86 || t == 88;
    case 12: return t == 9 || t == 10 || t == 36;
    case 19: return (t >= 0 && t <= 5) || (t >= 13 && t <= 21) || (t >= 24 && t <= 35);
    case 32: return t == 27;
    case 40: return t == 0;
    default: return false;
    }
}

glm::quat object_rotation(glm::vec3 degrees) {
    // The factor turns degrees into radians and 0.5 gives the half angles. The product turns about
    // X first, then Y, then Z: (0, 0, 90) gives w = z = 0.707 and takes the x axis to y.
    const glm::vec3 h = degrees * 0.017453292f * 0.5f;
    const float sx = std::sin(h.x), cx = std::cos(h.x), sy = std::sin(h.y), cy = std::cos(h.y);
    const float sz = std::sin(h.z), cz = std::cos(h.z);
    const glm::quat q(cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz,
                      cx * cy * sz - sx * sy * cz);
    // Normalising removes the rounding error of the products, which would otherwise scale every
    // rotated position slightly.
    return glm::normalize(q);
}

// The folder and the extension are cut off, and what follows the first underscore must be one to
// four letters out of H, N, R and S, with at least one S. "wall_RS.jpg" shines, "wall_R.jpg" does
// not, and neither does "old_wall_S.jpg", whose tail "wall_S" is too long.
bool shine_name(std::string_view name) {
    if (const auto slash = name.find_last_of("/\\"); slash != std::string_view::npos) name = name.substr(slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    const auto us = name.find('_');
    if (us == std::string_view::npos) return false;
    const std::string_view tail = name.substr(us + 1);
    if (tail.empty() || tail.size() > 4) return false;
    bool s = false;
    for (char c : tail) {
        // The cast to unsigned char is needed because std::toupper is undefined for negative
        // values, which a plain char can hold in non-ASCII names.
        const char u = char(std::toupper(static_cast<unsigned char>(c)));
        if (u != 'H' && u != 'N' && u != 'R' && u != 'S') return false;
        s = s || u == 'S';
    }
    return s;
}

// Role 0 is a plain mesh, 1 a glowing one and 2 one that is not drawn; callers test for 2 first
// and then take odd as glowing. Visibility and the texture's script are settled before the look,
// so a look cannot bring back a hidden mesh.
MeshRole mesh_role(const std::optional<worlds::Look>& look, std::size_t index, bool visible,
                   std::optional<std::uint16_t> texture, std::string_view name) {
    if (!visible || !texture) return {2, false};
    const auto script = assets::TextureScript::of(name);
    if (script.hidden) return {2, false};
    const std::uint8_t script_role = script.glow ? 1 : 0;
    if (!look) return {script_role, shine_name(name)};
    if (look->only && index != look->only_mesh) return {2, false};
    // A special_texture of -2 or less makes every drawn mesh of the look glow; otherwise only
    // meshes with that texture number do. A mesh that is not special still glows when its texture
    // script says so.
    const bool special = look->special && (look->special_texture <= -2 || look->special_texture == *texture);
    const bool shine = (look->shine && index == look->shine_mesh) || shine_name(name);
    return {special ? std::uint8_t(1) : script_role, shine};
}

// The flag in the result tells whether the alpha-tested variant was taken. When testing is not
// allowed, or the loader offers no variant, the material comes back unchanged.
ObjMat ObjMat::make(assets::Loader& loader, assets::MaterialHandle material, bool allow_alpha_test) {
    if (allow_alpha_test)
        if (auto tested = loader.alpha_test(material)) return {*tested, true};
    return {material, false};
}

std::vector<vorn::MapObj> object_list(const worlds::WorldInfo& info, const vorn::Terrain& terrain,
                                      assets::Loader& loader) {
    const std::uint32_t n = worlds::folder_of(info);
    const auto file = vorn::data_dir() / fmt::format("World{}", n) / fmt::format("EncTerrain{}.obj", n);
    std::vector<vorn::MapObj> out;
    std::set<std::int16_t> unknown;
    std::size_t off_map = 0;
    // Without a readable object file the list still receives the extra objects and hall props
    // added below.
    if (auto objects = vorn::load_objects(file)) {
        out.reserve(objects->size());
        for (const vorn::MapObj& o : *objects) {
            if (!known_kind(o.kind)) {
                // The set limits the log to one line per unknown kind, however many objects have
                // it.
                if (unknown.insert(o.kind).second)
                    engine::log::warn("world: unknown object kind {} in {}; skipped", o.kind, file.string());
                continue;
            }
            // NaN fails the range comparisons on x and y, so those need no test of their own; z
            // and scale have no range and are checked for being finite. One NaN or infinite angle
            // makes the sum of the three non-finite, so a single test covers them.
            const bool inside = std::isfinite(o.position.z) && std::isfinite(o.scale) && o.position.x >= 0 &&
                                o.position.x < MAP_EDGE && o.position.y >= 0 && o.position.y < MAP_EDGE &&
                                std::isfinite(o.angles.x + o.angles.y + o.angles.z);
            if (!inside) {
                if (off_map++ == 0)
                    engine::log::warn("world: an object of kind {} lies off the map in {}; such objects skipped",
                                      o.kind, file.string());
                continue;
            }
            if (worlds::hidden(info.map, o)) continue;
            out.push_back(o);
        }
    }
    for (const vorn::MapObj& o : worlds::extra_objects(info.map, terrain)) out.push_back(o);
    if (info.map == worlds::MAP_DEVIAS) {
        // The hall props stand on something, so their height depends on the model's real shape.
        // The corners are turned and scaled but not moved, and the offset that settle returns is
        // added to the position. A prop without a readable model is added where it was placed.
        for (auto [o, rest] : worlds::hall_props(worlds::has_model(24105), 100.0f, terrain)) {
            const auto file = worlds::object_model(info.world, o.kind);
            const auto bmd = file ? loader.bmd(*file) : std::nullopt;
            if (bmd) {
                const auto pose = (*bmd)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
                const glm::quat r = object_rotation(o.angles);
                std::vector<glm::vec3> points;
                for (const vorn::BmdMesh& m : (*bmd)->meshes) {
                    // Meshes that are not drawn must not decide where the prop comes to rest.
                    if (m.hidden) continue;
                    for (const glm::vec3& p : vorn::skin(m, pose).positions) points.push_back(r * p * o.scale);
                }
                o.position += worlds::settle(points, rest, o.kind >= 24000 && o.kind <= 24038);
            }
            out.push_back(o);
        }
    }
    return out;
}

std::vector<Lamp> place_lamps(std::span<const vorn::MapObj> objects, std::uint32_t world, std::vector<glm::vec3>& light,
                              std::vector<FireSpot>& fires) {
    std::vector<Lamp> lamps;
    // With a light plane that is too short nothing is baked, but the lamps and fire spots are
    // still collected.
    const bool plane = light.size() >= vorn::CELLS;
    for (const vorn::MapObj& o : objects) {
        const auto rows = worlds::object_lights(world, o.kind);
        if (rows.empty()) continue;
        const glm::quat r = object_rotation(o.angles);
        for (const worlds::LightRow& row : rows) {
            // The lamp's offset is given in the model's frame, so it turns and grows with the
            // object.
            const glm::vec3 at = o.position + (r * glm::vec3(row.offset[0], row.offset[1], row.offset[2])) * o.scale;
            const float radius = row.radius + row.per_scale * o.scale;
            const glm::vec3 colour(row.colour[0], row.colour[1], row.colour[2]);
            // Live lamps are left out of the bake, since their whole light is added while the map
            // runs; baking them as well would count it twice. The radius test also protects the
            // division below.
            if (!row.live && plane && radius > 0) {
                const float f = mean_of(row.kind, row.p[0], row.p[1], row.p[2]);
                const float px = at.x / 100.0f, py = at.y / 100.0f;
                // Rounding the radius up makes the square large enough for every corner in reach,
                // and the clamps to 0 and 255 cut it at the map's edge. The exact circle is tested
                // inside the loop.
                const int reach = int(std::ceil(radius));
                const int r0 = std::max(0, int(std::trunc(py)) - reach), r1 = std::min(255, int(std::trunc(py)) + reach);
                const int c0 = std::max(0, int(std::trunc(px)) - reach), c1 = std::min(255, int(std::trunc(px)) + reach);
                for (int i = r0; i <= r1; ++i)
                    for (int j = c0; j <= c1; ++j) {
                        const float d = std::sqrt((i - py) * (i - py) + (j - px) * (j - px));
                        if (!(d < radius)) continue;
                        glm::vec3& c = light[std::size_t(i) * 256 + std::size_t(j)];
                        // The light falls off linearly to zero at the radius: with f = 1, colour
                        // 0.5 and radius 4, a corner one cell away gains 0.5 * 3 / 4 = 0.375. The
                        // lower bound matters for lamps with negative colours, which darken the
                        // ground.
                        c = glm::max(c + colour * f * (radius - d) / radius, glm::vec3(0.0f));
                    }
            }
            // A steady lamp that is not live is complete once baked and needs no entry. A
            // flickering one is kept although its mean is baked, so that its deviation from the
            // mean can be added later.
            if (row.live || row.kind != 0)
                lamps.push_back(Lamp{std::uint8_t(row.kind), row.p[0], row.p[1], row.p[2], row.p[3], at.x, at.y, colour,
                                     o.angles.z, radius, row.live});
            if (row.fire) fires.push_back({at, o.angles});
        }
    }
    const auto flashes = std::ranges::count_if(lamps, [](const Lamp& l) { return l.kind == 3; });
    if (flashes > 0) engine::log::info("world: {} ground lights flash a tick in 3", flashes);
    return lamps;
}

std::vector<Operate> place_seats(std::span<const vorn::MapObj> objects, const worlds::WorldInfo& info) {
    std::vector<Operate> out;
    for (const vorn::MapObj& o : objects) {
        // On this map an object tilted by 20 degrees or more about x or y is no seat. The
        // condition is written as a negated "less than", so a NaN angle is refused too.
        if (info.map == worlds::MAP_DEVIAS_WASTELAND && !(std::abs(o.angles.x) < 20 && std::abs(o.angles.y) < 20)) continue;
        if (auto s = worlds::operate(info.world, o.kind))
            out.push_back(Operate{s->directed, o.angles.z,
                                  Cell{std::int32_t(std::floor(o.position.x / 100)), std::int32_t(std::floor(o.position.y / 100))},
                                  o.position, s->height, s->pose});
    }
    engine::log::info("world: {} seats and lean spots", out.size());
    return out;
}

// [SECTION] Batches and layers

namespace {

using engine::ecs::ChildOf;
using engine::render::Mesh3d;
using engine::render::MeshMaterial3d;

// The materials made from the chrome texture before the walk: the fire layer on world folder 5,
// the chrome material and its copy where a chrome object stands.
LayerMats layer_materials(assets::Loader& loader, std::uint32_t w, std::span<const vorn::MapObj> objects) {
    // These pairs must cover those in chrome_mesh: without a material here, spawn_layers drops the
    // chrome corners gathered for the layer.
    const bool chrome = std::ranges::any_of(objects, [w](const vorn::MapObj& o) {
        return (w == 31 && o.kind == 19) || (w == 9 && o.kind == 81) || (w == 25 && o.kind == 34) ||
               (w == 39 && (o.kind == 8 || o.kind == 10));
    });
    LayerMats out;
    if (w != 5 && !chrome) return out;
    // The glow material is loaded for its texture; the layers are built on a fresh material, so
    // none of its other settings carry over. If it is not in the store, the layers are plain
    // white.
    const auto glow = loader.glow_material(vorn::data_dir() / "Effect/Chrome01.OZJ", assets::Sampling::Own);
    engine::render::StandardMaterial base;
    if (const auto* g = loader.materials.try_get(glow)) base.base_color_texture = g->base_color_texture;
    base.base_color = engine::render::WHITE;
    base.unlit = true;
    base.fog_enabled = true;
    if (w == 5) {
        auto m = base;
        m.alpha_mode = engine::render::AlphaMode::Opaque;
        m.double_sided = false;
        m.cull_mode = engine::render::Face::Back;
        m.depth_bias = -20;
        out.fire = loader.materials.add(std::move(m));
    }
    if (chrome) {
        auto m = base;
        m.alpha_mode = engine::render::AlphaMode::Add;
        m.double_sided = true;
        m.cull_mode = std::nullopt;
        m.depth_bias = 3;
        // Two store entries with equal contents, so that a change to one leaves the other as it
        // is.
        out.chrome = loader.materials.add(m);
        out.chrome_copy = loader.materials.add(std::move(m));
    }
    return out;
}

// A copy of a material in the store, or the handle itself when it is not there.
assets::MaterialHandle private_copy(assets::Loader& loader, assets::MaterialHandle mat) {
    // The copy lets one user change its material without touching others that share the handle. It
    // is built before add is called, so the source pointer is not needed once the store changes.
    if (const auto* src = loader.materials.try_get(mat)) return loader.materials.add(engine::render::StandardMaterial(*src));
    return mat;
}

// An opaque batch cut into the ground's squares, each triangle where its first corner lies,
// in the batch's order: the renderer leaves out the squares no camera sees. The pieces keep
// the batch's place in the draw order (all lie at the map's origin), so where surfaces
// coincide the same one wins. Blended batches stay whole: their triangles' order is their look.
std::vector<Batch> squares(Batch&& b) {
    constexpr std::size_t SIDE = 256 / terrain_meshes::PIECE_TILES;  // squares per row of the map
    constexpr float SQUARE = 100.0f * float(terrain_meshes::PIECE_TILES);
    const std::size_t n = b.positions.size();
    const std::size_t triangles = n / 3;
    // Lists of unequal length, or a corner count that is not a multiple of three, give an empty
    // result. Nothing is ever moved out of b, so the caller can still spawn the whole batch
    // afterwards.
    if (triangles * 3 != n || b.normals.size() != n || b.uvs.size() != n || b.colours.size() != n) return {};
    const auto square_of = [&](std::size_t t) {
        // The first corner alone decides, so a triangle that crosses a border stays whole in one
        // square.
        const glm::vec3 p = b.positions[t * 3];
        const auto at = [](float v) {
            // Positions outside the map go to the nearest border square and NaN goes to the first,
            // so no triangle is lost.
            return std::isnan(v) ? std::size_t(0) : std::min(std::size_t(std::max(v, 0.0f) / SQUARE), SIDE - 1);
        };
        return at(p.y) * SIDE + at(p.x);
    };
    // An ordered map makes the pieces come out by square number, row by row, in the same order on
    // every load.
    std::map<std::size_t, Batch> cut;
    for (std::size_t t = 0; t < triangles; ++t) {
        Batch& to = cut[square_of(t)];
        const auto from = std::ptrdiff_t(t * 3), end = from + 3;
        to.positions.insert(to.positions.end(), b.positions.begin() + from, b.positions.begin() + end);
        to.normals.insert(to.normals.end(), b.normals.begin() + from, b.normals.begin() + end);
        to.uvs.insert(to.uvs.end(), b.uvs.begin() + from, b.uvs.begin() + end);
        to.colours.insert(to.colours.end(), b.colours.begin() + from, b.colours.begin() + end);
    }
    std::vector<Batch> out;
    out.reserve(cut.size());
    for (auto& [square, piece] : cut) out.push_back(std::move(piece));
    return out;
}

// Everything outside the transparent phase counts, so batches that may be cut into squares are
// those whose look does not depend on triangle order. A handle that is not in the store counts as
// not opaque, and its batch stays whole.
bool drawn_opaque(const assets::Loader& loader, assets::MaterialHandle mat) {
    const auto* m = loader.materials.try_get(mat);
    return m && engine::render::phase_of(m->alpha_mode) != engine::render::Phase::Transparent;
}

// One mesh entity per keyed batch (per square of an opaque one); roofs and looks get private
// materials.
void spawn_batches(engine::ecs::Commands& commands, assets::Loader& loader, const Map& map,
                   std::map<BatchKey, Batch>& batches, Looks& looks, WalkCount& count) {
    // The key holds texture, roof, glow and, for a driven look, the kind and variant. Two variants
    // that share a texture are therefore separate batches and can each have a material with its
    // own phase.
    for (auto& [key, batch] : batches) {
        const auto& [texture, is_roof, glow, key_look] = key;
        const assets::MaterialHandle base =
            glow ? loader.glow_material(texture, assets::Sampling::Own) : loader.material(texture);
        // Roofs and looks have their materials changed later; on a shared handle that change would
        // show on every other batch with the same texture.
        const assets::MaterialHandle mat = is_roof || key_look ? private_copy(loader, base) : base;
        if (key_look)
            if (const auto look = worlds::object_look(map.info.world, key_look->first)) {
                const std::uint8_t v = key_look->second;
                const bool lit = glow && look->rule != 0;
                // The look's colour is white because the batch may hold many objects, each with
                // its own tone already in its vertex colours.
                looks.looks.push_back(look_mat(*look, mat, lit, glm::vec3(1.0f), v, key_look->first));
            }
        // Alpha testing is ruled out for roofs and looks because it can return a different handle,
        // and the Looks entry and the Roof record refer to `mat`, which must be the one drawn.
        const ObjMat made = ObjMat::make(loader, mat, !is_roof && !key_look);
        if (!is_roof && !key_look && drawn_opaque(loader, made.material)) {
            if (std::vector<Batch> cut = squares(std::move(batch)); !cut.empty()) {
                for (Batch& piece : cut)
                    commands.spawn(Mesh3d{loader.meshes.add(mesh_of(std::move(piece)))}, MeshMaterial3d{made.material},
                                   MapPart{}, engine::render::Transform{}, engine::render::Visibility::Inherited,
                                   ChildOf{map.root});
                // Counted once per keyed batch, however many squares it was cut into.
                ++count.batches;
                continue;
            }
        }
        auto e = commands.spawn(Mesh3d{loader.meshes.add(mesh_of(std::move(batch)))}, MeshMaterial3d{made.material},
                                MapPart{}, engine::render::Transform{}, engine::render::Visibility::Inherited,
                                ChildOf{map.root});
        if (is_roof) {
            Roof roof;
            // Blend mode and cutoff are recorded only when a private copy was made; otherwise the
            // Roof keeps its defaults.
            if (const auto* m = loader.materials.try_get(mat); m && mat != base) {
                roof.kind = m->alpha_mode;
                roof.cutoff = m->alpha_cutoff;
            }
            e.insert(roof);
        }
        ++count.batches;
    }
}

// The gathered layer batches of the walk.
struct Layers {
    Batch glaze, fire, chrome;
};

// A layer mesh entity under the root.
void spawn_layer(engine::ecs::Commands& commands, assets::Loader& loader, engine::ecs::Entity root, Batch&& batch,
                 assets::MaterialHandle mat) {
    commands.spawn(Mesh3d{loader.meshes.add(mesh_of(std::move(batch)))}, MeshMaterial3d{mat}, MapPart{},
                   engine::render::Transform{}, engine::render::Visibility::Inherited, ChildOf{root});
}

// The sea of world folder 25 (glaze and two sheets), the fire layer, the chrome pass, and the
// materials the per-frame systems animate.
void spawn_layers(engine::ecs::Commands& commands, assets::Loader& loader, const Map& map, const LayerMats& mats,
                  Layers layers, const AnimRoad& anim) {
    using engine::render::AlphaMode;
    Overlays overlays;
    if (map.info.world == 25) {
        // The count is taken before the batch is moved into spawn_layer, since the log line below
        // still needs it.
        const std::size_t glazed = layers.glaze.positions.size();
        if (glazed > 0) {
            engine::render::StandardMaterial m;
            m.base_color = engine::render::Color::linear(0.3f, 0.3f, 0.3f, 0.3f);
            m.alpha_mode = AlphaMode::Blend;
            m.unlit = true;
            m.depth_bias = 1.0f;
            overlays.glaze = loader.materials.add(std::move(m));
            spawn_layer(commands, loader, map.root, std::move(layers.glaze), *overlays.glaze);
        }
        const auto lower = loader.blend_tested(vorn::data_dir() / "Object25/water1.OZT");
        const auto upper = loader.load(vorn::data_dir() / "Object25/water2.OZJ", false);
        // The first pass makes the blended lower sheet with a blue tint, the second the additive
        // white upper one. Both start as one triangle with all corners at the origin, which covers
        // no pixels, and a texture that fails to load leaves the sheet's plain colour.
        for (const bool shaded : {false, true}) {
            engine::render::StandardMaterial m;
            const auto& tex = shaded ? upper : lower;
            if (tex) m.base_color_texture = tex->image;
            m.base_color = shaded ? engine::render::WHITE : engine::render::Color::linear(0.2f, 0.5f, 0.65f, 1.0f);
            m.alpha_mode = shaded ? AlphaMode::Add : AlphaMode::Blend;
            m.unlit = true;
            m.cull_mode = std::nullopt;
            const glm::vec3 corner(0.0f);
            const std::array<glm::vec3, 3> at{corner, corner, corner};
            const std::array<glm::vec3, 3> up{glm::vec3(0, 0, 1), glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)};
            const std::array<glm::vec2, 3> uv{};
            commands.spawn(Mesh3d{loader.meshes.add(assets::tri_mesh(at, up, uv))},
                           MeshMaterial3d{loader.materials.add(std::move(m))}, Sea{shaded},
                           engine::render::NoFrustumCulling{}, engine::render::Transform{},
                           engine::render::Visibility::Inherited, ChildOf{map.root}, MapPart{});
        }
        engine::log::info("world: Dizizi's sea, {} glazed vertices", glazed);
        engine::log::info("world: the sea's water1 alpha-tested at 0.25 and sorted after everything");
    }
    if (mats.fire) {
        if (!layers.fire.positions.empty()) spawn_layer(commands, loader, map.root, std::move(layers.fire), *mats.fire);
        engine::log::info("world: Lost Tower's fire layer ({} on animated blocks)", anim.fire);
        // The material is handed to the per-frame systems even when the static layer is empty,
        // since animated blocks can use it too.
        overlays.fire = mats.fire;
    }
    if (anim.chrome >= 1) engine::log::info("world: chrome pass over {} animated meshes", anim.chrome);
    if (mats.chrome && !layers.chrome.positions.empty()) {
        const std::size_t n = layers.chrome.positions.size();
        spawn_layer(commands, loader, map.root, std::move(layers.chrome), *mats.chrome);
        engine::log::info("world: chrome pass over {} vertices", n);
    }
    if (mats.chrome) overlays.chrome.push_back(*mats.chrome);
    // The static pass's material comes first, if there is one, followed by those of the animated
    // sets.
    overlays.chrome.insert(overlays.chrome.end(), anim.chrome_colours.begin(), anim.chrome_colours.end());
    // Inserted even when nothing was filled in, so that the handles of the previous map do not
    // stay behind.
    commands.insert_resource(std::move(overlays));
}

}  // namespace

// [SECTION] The walk

namespace {

using engine::ecs::ChildOf;
using engine::render::Mesh3d;
using engine::render::MeshMaterial3d;

// What the walk gathers over every object.
struct Walk {
    // The references and the lamp pointers below borrow from the caller, so a Walk is valid only
    // during walk_objects, and map.lamps must not change meanwhile.
    engine::ecs::Commands& commands;
    assets::Loader& loader;
    const Map& map;
    std::uint32_t w = 0;
    WalkCount count{};
    std::unordered_map<std::int16_t, std::vector<CachedMesh>> cache{};
    std::map<BatchKey, Batch> batches{};
    Layers layers{};
    ObjectLight statics{};
    Looks looks{};
    std::vector<const Lamp*> flickering{};  // the lamps that change, not baked in full
};

// The light of one object: its look, the factor of its glow meshes, its brightness and
// colour, and the type's factor.
struct Tone {
    std::optional<worlds::Look> look;
    float factor = 1.0f;
    float bright = 0.0f;
    std::optional<glm::vec3> fixed;
    glm::vec3 tf{1.0f};
    glm::vec3 colour{1.0f};
};

Tone tone_of(const Map& map, std::uint32_t w, const vorn::MapObj& o) {
    Tone t;
    t.look = worlds::object_look(w, o.kind);
    // Without a rule the look's light is constant and goes into the vertex colours. With a rule
    // the factor stays 1, because the light is then driven through the material and would
    // otherwise count twice.
    t.factor = t.look && t.look->rule == 0 ? t.look->light[0] : 1.0f;
    t.bright = t.look ? t.look->brightness : 0.0f;
    t.fixed = fixed_colour(w, o.kind);
    t.tf = t.fixed ? glm::vec3(1.0f) : type_factor_of(o.kind);
    // A fixed colour stands alone. Otherwise terrain light 0.5 with brightness 0.1 and type factor
    // 1 gives 0.6.
    t.colour = t.fixed ? *t.fixed : (map.light_at(o.position.x, o.position.y) + t.bright) * t.tf;
    // Seats are lifted by 0.2 on top of everything else, a fixed colour included: 0.6 becomes 0.8.
    if (worlds::operate(w, o.kind)) t.colour += 0.2f;
    return t;
}

// The mean light per object type, for the animated sets.
TypeLights type_lights(const Map& map, std::uint32_t w, std::span<const vorn::MapObj> objects) {
    // Each entry holds a sum and a count, not yet divided. The type factor and the extra light of
    // seats are left out. AnimRoad takes the result at its construction, so it is worked out
    // before the walk.
    TypeLights averages;
    for (const vorn::MapObj& o : objects) {
        auto& [sum, n] = averages[o.kind];
        if (const auto fixed = fixed_colour(w, o.kind))
            sum += *fixed;
        else {
            const auto look = worlds::object_look(w, o.kind);
            sum += map.light_at(o.position.x, o.position.y) + (look ? look->brightness : 0.0f);
        }
        ++n;
    }
    return averages;
}

// `c` plus what the flickering lamps in reach of `p` add over their mean (which is baked);
// `reached` is set when any lamp reaches.
glm::vec3 lamp_lit(std::span<const Lamp* const> lamps, glm::vec2 p, glm::vec3 c, bool* reached = nullptr) {
    for (const Lamp* l : lamps) {
        const float d = std::hypot(p.x - l->x, p.y - l->y) / 100.0f;
        if (!(d < l->radius)) continue;
        if (reached) *reached = true;
        // The mean is already in the terrain light, so only the rise above it is added. A kind 2
        // lamp from 0.2 to 0.6 has mean 0.4 and rise 0.2; with colour 1 and radius 4, a point 200
        // units away gains 0.2 * 2 / 4 = 0.1. Built at the peak, a batch can later be lit
        // correctly by darkening alone.
        const float h = std::max(peak_of(*l) - mean_of(l->kind, l->p1, l->p2, l->p3), 0.0f);
        c += h * l->colour * (l->radius - d) / l->radius;
    }
    return c;
}

// The slanted light on an object's normal, grown with its scale.
float shade(float scale, glm::vec3 n) { return std::max(0.8f * scale * (1.3f * n.x + 2.0f * n.z) + 0.4f, 0.2f); }

// Whether a mesh follows its look's blend light or texture slide, on a private material.
bool driven(const std::optional<worlds::Look>& look, MeshRole r) {
    if (!look) return false;
    // A glowing mesh is driven by a slide or a light rule, a plain one only by a slide and only if
    // it shines. Callers have already dropped role 2, which the even test would let through.
    return (r.role % 2 == 1 && (look->slides || look->rule != 0)) || (r.role % 2 == 0 && look->slides && r.shine);
}

std::uint8_t variant_of(const worlds::Look& look, const vorn::MapObj& o) {
    return look_variant(look, o.position.x, o.position.y, o.angles.z);
}

// Item props are drawn as lit items with their shine; false when the object is none, or its
// model is missing.
bool spawn_item_prop(Walk& wk, const vorn::MapObj& o, glm::quat rot) {
    // Returning false leaves the object to the other roads, so an item prop whose model cannot be
    // read is still tried as an ordinary object.
    const auto item = prop_item(o.kind);
    if (!item) return false;
    const auto file = worlds::object_model(wk.w, o.kind);
    const auto bmd = file ? wk.loader.bmd(*file) : std::nullopt;
    if (!bmd) return false;
    Transform t;
    t.translation = o.position;
    t.rotation = rot;
    t.scale = glm::vec3(o.scale);
    const auto e = wk.commands.spawn(t, Visibility::Inherited, ChildOf{wk.map.root}, MapPart{}).id();
    const auto pose = (*bmd)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    wk.loader.lit_item(wk.commands, e, **bmd, vorn::data_dir() / "Item", pose,
                       assets::Shine::make(item->group, item->index, item->level, false, false),
                       wk.map.light_at(o.position.x, o.position.y), rot);
    ++wk.count.items;
    return true;
}

// The pyre or brazier the fire rows put on an object.
void spawn_fires(Walk& wk, const vorn::MapObj& o) {
    // The lift is added along the map's z axis in world units and does not grow with the object: a
    // row with 160 sets the pyre 160 units above the object's origin.
    const auto f = object_fire(wk.w, o.kind);
    if (!f) return;
    Transform t;
    if (f->brazier) {
        t.translation = o.position;
        wk.commands.spawn(t, Visibility::Inherited, fire::Brazier{o.scale}, ChildOf{wk.map.root}, MapPart{});
    } else {
        t.translation = o.position + glm::vec3(0, 0, f->lift);
        wk.commands.spawn(t, Visibility::Inherited, fire::Pyre{f->value, o.scale}, ChildOf{wk.map.root}, MapPart{});
    }
    ++wk.count.fires;
}

// Normal v of a mesh turned and scaled with its object, then made unit (zero stays zero).
glm::vec3 turned_normal(const CachedMesh& m, std::size_t v, const vorn::MapObj& o, glm::quat rot) {
    // A mesh with fewer normals than positions gets zero for the rest, and the length test avoids
    // dividing by zero. A zero normal shades to a neutral 0.4.
    const glm::vec3 raw = v < m.normals.size() ? rot * (m.normals[v] * o.scale) : glm::vec3(0.0f);
    const float len = glm::length(raw);
    return len > 0 ? raw / len : glm::vec3(0.0f);
}

// One mesh child of an object with its own entity: its corners stay in the model's frame (the
// entity's transform places them), its shade follows the normals turned with the object.
void spawn_own_mesh(Walk& wk, engine::ecs::Entity e, const vorn::MapObj& o, glm::quat rot, const CachedMesh& m,
                    std::size_t i, const Tone& tone) {
    const MeshRole role = mesh_role(tone.look, i, m.number.has_value(), m.number, m.name);
    if (role.role == 2) return;
    engine::render::Mesh mesh = assets::tri_mesh(m.positions, m.normals, m.uvs);
    mesh.colors.resize(mesh.positions.size());
    for (std::size_t v = 0; v < mesh.colors.size(); ++v) {
        // Glow meshes take the look's factor and shining ones the full tone; plain ones are shaded
        // by their normal. At scale 1 an upright normal gives 0.8 * 2 + 0.4 = 2, so a tone of 0.4
        // becomes 0.8 and one of 0.7 is cut at 1.
        const float k = role.role % 2 ? tone.factor : role.shine ? 1.0f : shade(o.scale, turned_normal(m, v, o, rot));
        mesh.colors[v] = clamp1(tone.colour * k);
    }
    assets::MaterialHandle mat = role.role % 2 ? wk.loader.glow_material(m.texture, assets::Sampling::Own)
                                               : wk.loader.material(m.texture);
    // A driven mesh gets a copy of its material, so the look moves this object and not everything
    // with the same texture.
    if (driven(tone.look, role)) {
        if (const auto* src = wk.loader.materials.try_get(mat)) mat = wk.loader.materials.add(*src);
        const bool lit = role.role % 2 == 1 && tone.look->rule != 0;
        wk.looks.looks.push_back(look_mat(*tone.look, mat, lit, tone.colour, variant_of(*tone.look, o), o.kind));
    }
    wk.commands.spawn(Mesh3d{wk.loader.meshes.add(std::move(mesh))}, MeshMaterial3d{mat}, Transform{},
                      Visibility::Inherited, ChildOf{e}, MapPart{});
}

// An object the per-frame systems move from its home: an entity of its own with its meshes.
void spawn_own(Walk& wk, const vorn::MapObj& o, glm::quat rot, const std::vector<CachedMesh>& meshes, const Tone& tone) {
    Transform t;
    t.translation = o.position;
    t.rotation = rot;
    t.scale = glm::vec3(o.scale);
    // These two kinds start hidden. Their meshes inherit visibility from this entity, so showing
    // it is enough to show them.
    const bool hide = wk.w == 12 && (o.kind == 9 || o.kind == 10);
    const auto e = wk.commands
                       .spawn(t, hide ? Visibility::Hidden : Visibility::Inherited, MapObject{t, o.angles, o.kind},
                              ChildOf{wk.map.root}, MapPart{})
                       .id();
    for (std::size_t i = 0; i < meshes.size(); ++i) spawn_own_mesh(wk, e, o, rot, meshes[i], i, tone);
    ++wk.count.own;
}

// One static object as its meshes go into the batches.
struct Placed {
    // Holds references to the object and its tone and is used up inside batch_object.
    const vorn::MapObj& o;
    glm::quat rot;
    const Tone& tone;
    bool is_roof = false;
    bool relit = false;  // a flickering lamp reaches it
    glm::vec3 relit_colour{0.0f};
    bool market = false;                    // the added market props, lit per vertex
    std::map<std::string, Batch> groups{};  // the relit meshes by texture
    std::vector<std::uint8_t> plain{};      // meshes the lamps' cells relight
};

// A mesh's corners in the world: positions, unit normals and UVs (zero where the model has none).
struct Corners {
    std::vector<glm::vec3> pos, nrm;
    std::vector<glm::vec2> uv;
};

Corners world_corners(const CachedMesh& m, const vorn::MapObj& o, glm::quat rot) {
    const std::size_t n = m.positions.size();
    Corners c{std::vector<glm::vec3>(n), std::vector<glm::vec3>(n), std::vector<glm::vec2>(n)};
    for (std::size_t v = 0; v < n; ++v) {
        c.pos[v] = rot * (m.positions[v] * o.scale) + o.position;
        c.nrm[v] = turned_normal(m, v, o, rot);
        // Missing UVs become zero, so that the three lists have equal length and the batches they
        // are appended to stay consistent.
        c.uv[v] = v < m.uvs.size() ? m.uvs[v] : glm::vec2(0.0f);
    }
    return c;
}

template <class ColourOf>
void append(Batch& b, const Corners& c, ColourOf&& colour_of) {
    for (std::size_t v = 0; v < c.pos.size(); ++v) {
        b.positions.push_back(c.pos[v]);
        b.normals.push_back(c.nrm[v]);
        b.uvs.push_back(c.uv[v]);
        b.colours.push_back(colour_of(v));
    }
}

// The meshes the chrome pass draws over.
bool chrome_mesh(std::uint32_t w, std::int16_t kind, std::size_t i) {
    return (w == 9 && kind == 81 && i == 0) || (w == 39 && kind == 8 && i == 1) || (w == 39 && kind == 10 && i == 2) ||
           (w == 25 && kind == 34 && i == 1);
}

// Lost Tower's blocks whose alpha-tested meshes the fire layer draws over.
bool fire_mesh(std::uint32_t w, std::int16_t kind, const std::filesystem::path& texture) {
    // The extension is compared in lower case, because texture names in the data differ in case.
    // Of these kinds only the .ozt meshes are covered.
    if (w != 5 || !(kind == 3 || kind == 4 || kind == 19 || kind == 20)) return false;
    std::string ext = texture.extension().string();
    std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ozt";
}

// The chrome and fire layers' share of a mesh.
void add_layers(Walk& wk, const Placed& p, const CachedMesh& m, std::size_t i, bool glow, const Corners& c) {
    const float scale = p.o.scale;
    // The UVs come from the normal, not from the model: at scale 1 an upright face reads (0.5, 0),
    // so the chrome texture follows the direction of the surface. The colour is the object's tone
    // without shading.
    if (chrome_mesh(wk.w, p.o.kind, i))
        for (std::size_t v = 0; v < c.pos.size(); ++v) {
            wk.layers.chrome.positions.push_back(c.pos[v]);
            wk.layers.chrome.normals.push_back(c.nrm[v]);
            wk.layers.chrome.uvs.push_back({0.5f * scale * c.nrm[v].z, 0.5f * scale * c.nrm[v].y});
            wk.layers.chrome.colours.push_back(clamp1(p.tone.colour));
        }
    // The shade is tinted red: an upright normal at scale 1 gives 2, which becomes (1, 0.4, 0.2)
    // after the cut at 1.
    if (!glow && fire_mesh(wk.w, p.o.kind, m.texture))
        append(wk.layers.fire, c, [&](std::size_t v) {
            const float a = shade(scale, c.nrm[v]);
            return glm::vec4(std::min(a, 1.0f), std::min(0.2f * a, 1.0f), std::min(0.1f * a, 1.0f), 1.0f);
        });
}

// The light of a market prop's vertex: the terrain's under it, and the lamps' if asked.
glm::vec3 market_light(const Walk& wk, const Tone& tone, glm::vec3 p, bool with_lamps) {
    const glm::vec3 c = tone.tf * (tone.bright + vertex_light(wk.map, p));
    return with_lamps ? lamp_lit(wk.flickering, {p.x, p.y}, c) : c;
}

// World folder 25 glazes its ground-level stone meshes: a copy of the corners from `first` on.
void add_glaze(Batch& glaze, const Batch& b, std::size_t first) {
    // The batch may already hold other meshes, so `first` marks where the mesh just appended
    // begins.
    for (std::size_t v = first; v < b.positions.size(); ++v) {
        glaze.positions.push_back(b.positions[v]);
        glaze.normals.push_back(b.normals[v]);
        glaze.uvs.push_back(b.uvs[v]);
        glaze.colours.push_back(b.colours[v]);
    }
}

// One mesh of a static object: into its relit group, or its keyed batch, and the layers.
void batch_mesh(Walk& wk, Placed& p, const CachedMesh& m, std::size_t i) {
    const Tone& tone = p.tone;
    const MeshRole role = mesh_role(tone.look, i, m.number.has_value(), m.number, m.name);
    if (role.role == 2) return;
    const bool glow = role.role % 2 == 1;
    const bool drive = driven(tone.look, role);
    const std::optional<std::pair<std::int16_t, std::uint8_t>> key_look =
        drive ? std::optional(std::pair{p.o.kind, variant_of(*tone.look, p.o)}) : std::nullopt;
    const Corners c = world_corners(m, p.o, p.rot);
    // The layers are gathered before the look's hide check, so a mesh that the look hides still
    // shows through its chrome or fire layer.
    add_layers(wk, p, m, i, glow, c);
    if (tone.look && tone.look->hide && tone.look->hide_mesh == i) return;
    const auto shaded = [&](glm::vec3 colour, std::size_t v) { return clamp1(colour * shade(p.o.scale, c.nrm[v])); };
    // Only plain meshes follow the lamps as relit groups. Glowing, shining and driven ones of the
    // same object go on to the keyed batches, where their colour does not depend on the lamps.
    if (p.relit && !drive && !glow && !role.shine) {
        p.plain.push_back(std::uint8_t(i));
        append(p.groups[m.texture.string()], c, [&](std::size_t v) {
            return shaded(p.market ? market_light(wk, tone, c.pos[v], true) : p.relit_colour, v);
        });
        return;
    }
    Batch& b = wk.batches[BatchKey{m.texture.string(), p.is_roof, glow, key_look}];
    const std::size_t first = b.positions.size();
    append(b, c, [&](std::size_t v) {
        // Glow takes precedence over shine, and neither is shaded by the normal. Market props read
        // the terrain light at each vertex, while other objects have one tone throughout.
        if (glow) return clamp1(tone.colour * tone.factor);
        if (role.shine) return clamp1(tone.colour);
        if (p.market && role.role == 0) return shaded(market_light(wk, tone, c.pos[v], false), v);
        return shaded(tone.colour, v);
    });
    // Plain meshes of lamp-lit objects were noted before the early return above, so none is
    // entered twice. Roof meshes are left out and get no light passes.
    if (!p.relit && !drive && !glow && !role.shine && !p.is_roof) p.plain.push_back(std::uint8_t(i));
    if (wk.w == 25 && p.o.kind < 67 && role.role == 0 && !role.shine) add_glaze(wk.layers.glaze, b, first);
}

// A static object whose plain meshes the lamps' cells relight later.
void record_static(Walk& wk, const Placed& p) {
    // An object without plain meshes has nothing to relight, and a fixed colour must not follow
    // the ground's light.
    if (p.plain.empty() || p.tone.fixed) return;
    const glm::vec3 c = p.relit ? p.relit_colour : p.tone.colour;
    const auto index = std::uint32_t(wk.statics.objects.size());
    wk.statics.objects.push_back(
        StaticObj{p.rot, p.plain, p.o.position, p.o.scale, c.r, c.g, c.b, p.tone.bright, p.o.kind});
    // Objects are indexed by the cell they stand in, so a light can look up its neighbourhood
    // instead of the whole list: position (1250, 330) goes to column 12, row 3. The index was
    // taken before the push and names the new entry.
    wk.statics.cells[Cell{std::int32_t(p.o.position.x / 100), std::int32_t(p.o.position.y / 100)}].push_back(index);
}

// One mesh per relit group, which frame light recolours as its lamps change.
void spawn_relit(Walk& wk, Placed& p) {
    for (auto& [texture, group] : p.groups) {
        const assets::MaterialHandle base = wk.loader.material(texture);
        const ObjMat mat = ObjMat::make(wk.loader, base, true);
        // The type factor is divided out, so Relit holds the light itself, comparable with the
        // light at that point. The tint starts at 16 sixteenths, which is no darkening, and the
        // base material is kept beside the drawn one, which may be its alpha-tested variant.
        wk.commands.spawn(Mesh3d{wk.loader.meshes.add(mesh_of(std::move(group)))},
                          Relit{base, {p.o.position.x, p.o.position.y}, p.relit_colour / p.tone.tf, p.tone.bright,
                                {16, 16, 16}},
                          ChildOf{wk.map.root}, MapPart{}, Transform{}, Visibility::Inherited,
                          MeshMaterial3d{mat.material});
        ++wk.count.relit;
    }
}

// A static object's meshes into the batches; roofs take no lamp light.
void batch_object(Walk& wk, const vorn::MapObj& o, glm::quat rot, const std::vector<CachedMesh>& meshes,
                  const Tone& tone) {
    Placed p{o, rot, tone};
    p.is_roof = roof(wk.w, o.kind);
    p.relit_colour = tone.colour;
    // The lamps are tried before any mesh is placed, because batch_mesh chooses between relit
    // group and keyed batch by p.relit. Roofs skip this, so their meshes all go to the keyed
    // batches.
    if (!p.is_roof) p.relit_colour = lamp_lit(wk.flickering, {o.position.x, o.position.y}, tone.colour, &p.relit);
    p.market = o.kind >= 24100 && o.kind <= 24105;
    for (std::size_t i = 0; i < meshes.size(); ++i) batch_mesh(wk, p, meshes[i], i);
    record_static(wk, p);
    spawn_relit(wk, p);
}

// The bounds of a static object that is tall enough to hide the hero and so fades on its
// own; none for roofs, moving looks and the meshes the chrome and fire layers draw over.
std::optional<Bounds> screen_bounds(const Walk& wk, const vorn::MapObj& o, glm::quat rot,
                                    const std::vector<CachedMesh>& meshes, const Tone& tone) {
    if (roof(wk.w, o.kind) || tone.look) return std::nullopt;
    // The box starts inside out, so the first corner sets both ends. If the object has no corners
    // it stays that way and the z comparison below rejects it.
    Bounds b{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    const Transform place{o.position, rot, glm::vec3(o.scale)};
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        // One such mesh keeps the whole object in the shared batches, since its layer is drawn by
        // another entity that would not fade along with it.
        if (chrome_mesh(wk.w, o.kind, i) || fire_mesh(wk.w, o.kind, meshes[i].texture)) return std::nullopt;
        b = placed_bounds(meshes[i].positions, place, b);
    }
    if (!(b.lo.z <= b.hi.z) || !screens(b)) return std::nullopt;
    return b;
}

// An object that can hide the hero: its meshes as the batches would take them, but under an
// entity of its own with private materials, so that it alone can fade.
void spawn_screen(Walk& wk, const vorn::MapObj& o, glm::quat rot, const std::vector<CachedMesh>& meshes,
                  const Tone& tone, const Bounds& bounds) {
    std::map<BatchKey, Batch> own;
    // The walk's batches are set aside so that batch_object fills an empty map with this object
    // alone. The second swap puts them back and leaves the object's own batches in `own`; anything
    // returning between the two would lose the walk's batches.
    std::swap(wk.batches, own);
    batch_object(wk, o, rot, meshes, tone);
    std::swap(wk.batches, own);
    Fader screen{bounds, {}, 1.0f};
    const engine::ecs::Entity e =
        wk.commands.spawn(Transform{}, Visibility::Inherited, ChildOf{wk.map.root}, MapPart{}).id();
    for (auto& [key, batch] : own) {
        const auto& [texture, is_roof, glow, key_look] = key;
        const assets::MaterialHandle base =
            glow ? wk.loader.glow_material(texture, assets::Sampling::Own) : wk.loader.material(texture);
        // The copy is made after the alpha-tested variant is chosen, so the material that is
        // changed during a fade is the one drawn and belongs to this object alone.
        const assets::MaterialHandle mat = private_copy(wk.loader, ObjMat::make(wk.loader, base, true).material);
        const engine::ecs::Entity child =
            wk.commands
                .spawn(Mesh3d{wk.loader.meshes.add(mesh_of(std::move(batch)))}, MeshMaterial3d{mat}, MapPart{},
                       Transform{}, Visibility::Inherited, ChildOf{e})
                .id();
        FaderMat sm{child, mat, mat};
        if (const auto* m = wk.loader.materials.try_get(mat)) sm.kind = m->alpha_mode, sm.cutoff = m->alpha_cutoff;
        screen.mats.push_back(sm);
        ++wk.count.screens;
    }
    // The component goes in after the loop, once its list of materials is complete.
    wk.commands.entity(e).insert(std::move(screen));
}

// One object down its road: item prop, animated instance, own entity, on its own when it can
// hide the hero, or the batches.
void walk_object(Walk& wk, AnimRoad& anim, const vorn::MapObj& o) {
    // The order of the tests decides the road: an item prop ends here without fires, and an object
    // that the animated road takes is not batched as well. If anim.place declines, the object goes
    // on as a static one.
    const glm::quat rot = object_rotation(o.angles);
    if (spawn_item_prop(wk, o, rot)) return;
    const Tone tone = tone_of(wk.map, wk.w, o);
    spawn_fires(wk, o);  // animated or not, the object burns
    if (const auto speed = road_speed(wk.w, o.kind, o.scale))
        if (anim.place(o, *speed, tone.look, tone.colour)) return;
    // Each type's meshes are read once. An empty result is kept too, so a missing model is not
    // looked up again for every object of its type.
    auto [it, fresh] = wk.cache.try_emplace(o.kind);
    if (fresh) it->second = type_meshes(wk.loader, wk.w, o.kind);
    const std::vector<CachedMesh>& meshes = it->second;
    if (own_entity(wk.w, o.kind)) spawn_own(wk, o, rot, meshes, tone);
    else if (meshes.empty()) ++wk.count.skipped;
    else if (const auto b = screen_bounds(wk, o, rot, meshes, tone)) spawn_screen(wk, o, rot, meshes, tone, *b);
    else batch_object(wk, o, rot, meshes, tone);
}

// The previous map's meshes go once its entities are despawned (queued before this build).
void free_old_meshes(engine::ecs::Commands& commands) {
    // Queued rather than run at once, and before the new MapMeshes is inserted at the end of
    // walk_objects; the other way round it would find the new list and remove the meshes just
    // made.
    commands.queue([](engine::ecs::World& world) {
        if (auto* old = world.try_resource<MapMeshes>())
            if (auto* store = world.try_resource<assets::Meshes>())
                for (const assets::MeshHandle h : old->meshes) (void)store->remove(h);
    });
}

std::unordered_set<std::uint64_t> mesh_ids(assets::Loader& loader) {
    std::unordered_set<std::uint64_t> ids;
    loader.meshes.for_each([&](assets::MeshHandle h, const engine::render::Mesh&) { ids.insert(h.id()); });
    return ids;
}

// The type meshes stay for relighting the static objects, which go in as a resource.
void keep_statics(Walk& wk) {
    // The meshes are moved out of the cache, so this must follow the last walk_object. Their order
    // is kept, since the static objects refer to them by index.
    for (auto& [type, meshes] : wk.cache) {
        std::vector<TypeMesh>& out = wk.statics.type_meshes[type];
        for (CachedMesh& m : meshes)
            out.push_back({std::move(m.texture), std::move(m.positions), std::move(m.normals), std::move(m.uvs)});
    }
    wk.commands.insert_resource(std::move(wk.statics));
}

void log_moving_looks(const Walk& wk, std::span<const vorn::MapObj> objects) {
    std::set<std::int16_t> kinds;
    for (const vorn::MapObj& o : objects)
        if (const auto look = worlds::object_look(wk.w, o.kind); look && (look->slides || look->rule != 0))
            kinds.insert(o.kind);
    engine::log::info("world: {} moving looks (blend lights, texture slides), kinds {{{}}}", wk.looks.looks.size(),
                      fmt::join(kinds, ", "));
}

}  // namespace

WalkCount walk_objects(engine::ecs::Commands& commands, assets::Loader& loader, const Map& map,
                       std::span<const vorn::MapObj> objects) {
    Walk wk{commands, loader, map, map.info.world};
    // Live lamps are left out: nothing of theirs is baked, and their whole light arrives as frame
    // light.
    for (const Lamp& l : map.lamps)
        if (!l.live) wk.flickering.push_back(&l);
    const TypeLights averages = type_lights(map, wk.w, objects);
    free_old_meshes(commands);
    // A snapshot of the store before the walk makes its first mesh; the difference at the end is
    // what this walk added. Meshes spawned earlier in the build, such as the ground's, are not
    // part of it.
    const std::unordered_set<std::uint64_t> before = mesh_ids(loader);
    const LayerMats layers = layer_materials(loader, wk.w, objects);
    AnimRoad anim(commands, loader, map, layers, wk.looks, averages);
    for (const vorn::MapObj& o : objects) walk_object(wk, anim, o);

    wk.count.animated = anim.instances;
    std::size_t modelled = 0;
    for (const auto& [type, meshes] : wk.cache) modelled += !meshes.empty();
    engine::log::info("world: {} objects ({} animated, {} relit), {} distinct models, {} textures", objects.size(),
                      anim.instances, wk.count.relit, modelled, wk.batches.size());
    // Finished after every object has been placed; spawn_layers below reads the counts and chrome
    // materials it leaves.
    anim.finish();
    keep_statics(wk);
    // The looks are counted and inserted after this call, because the batches still add theirs to
    // wk.looks.
    spawn_batches(commands, loader, map, wk.batches, wk.looks, wk.count);
    log_moving_looks(wk, objects);
    wk.count.looks = wk.looks.looks.size();
    commands.insert_resource(std::move(wk.looks));
    spawn_layers(commands, loader, map, layers, std::move(wk.layers), anim);

    MapMeshes made;
    // Everything not in the snapshot belongs to this map's objects and is recorded, so that the
    // next build can remove it.
    loader.meshes.for_each([&](assets::MeshHandle h, const engine::render::Mesh&) {
        if (!before.contains(h.id())) made.meshes.push_back(h);
    });
    commands.insert_resource(std::move(made));
    engine::log::debug("world: {} objects: {} batches, {} relit groups, {} own entities, {} item props, {} fires, {} fading meshes",
                       objects.size(), wk.count.batches, wk.count.relit, wk.count.own, wk.count.items, wk.count.fires,
                       wk.count.screens);
    return wk.count;
}

}  // namespace world
