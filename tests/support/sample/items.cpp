// The sample's item models: a plain shape for each kind the sample shows (weapons of every
// kind, one armour set, wings, jewels, potions) and for what its monsters and NPCs hold or
// wear, so the item viewer, the inventory and dropped items have something to draw, the
// arrow a bow looses, and the item tables, empty; and the sample's wording of the options' texts.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "items/item.hpp"
#include "items/item_display/poses.hpp"
#include "items/kinds.hpp"
#include "monsters/gear.hpp"
#include "monsters/worn_gear.hpp"
#include "support/sample/internal.hpp"
#include "support/tables/tables.hpp"

namespace sample::internal {

namespace {

// [SECTION] Materials

struct Material {
    const char* texture;  // under Data/Item/, found by file name from every model folder
    Rgb colour;
};
constexpr Material STEEL{"sample_steel.jpg", {185, 190, 205}};
constexpr Material WOOD{"sample_wood.jpg", {140, 95, 55}};
constexpr Material GOLDEN{"sample_gold.jpg", {225, 185, 60}};
constexpr Material GEM{"sample_gem.jpg", {80, 170, 235}};
constexpr Material RED{"sample_red.jpg", {210, 40, 40}};
constexpr Material BLUE{"sample_blue.jpg", {50, 80, 225}};
constexpr Material FEATHER{"sample_feather.jpg", {235, 235, 225}};
constexpr Material LEAF{"sample_leaf.jpg", {60, 160, 50}};
constexpr Material PLATE{"sample_plate.jpg", {55, 105, 200}};
constexpr Material MATERIALS[] = {STEEL, WOOD, GOLDEN, GEM, RED, BLUE, FEATHER, LEAF, PLATE};

// [SECTION] Pictures

// A box of an item's picture as a cell shows it: in cells from the middle of the item's cells,
// x to the right, y up, and half its depth towards the viewer.
struct Flat {
    Material material;
    float x0, y0, x1, y1;
    float depth = 0.08f;
};
using Picture = std::vector<Flat>;

// The picture mirrored left to right, added to itself.
Picture mirrored(Picture p) {
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        Flat f = p[i];
        f.x0 = -p[i].x1, f.x1 = -p[i].x0;
        p.push_back(f);
    }
    return p;
}

// Long items stand upright with the grip at the bottom; `hh` is half their height in cells.
Picture sword(float hh) {
    return {{GOLDEN, -0.14f, -hh, 0.14f, -hh + 0.12f}, {WOOD, -0.08f, -hh + 0.12f, 0.08f, -hh + 0.5f},
            {GOLDEN, -0.42f, -hh + 0.5f, 0.42f, -hh + 0.62f}, {STEEL, -0.14f, -hh + 0.62f, 0.14f, hh - 0.18f, 0.05f},
            {STEEL, -0.07f, hh - 0.18f, 0.07f, hh, 0.05f}};
}
Picture axe(float hw, float hh) {
    return {{WOOD, -0.07f, -hh, 0.07f, hh - 0.1f}, {STEEL, 0.07f, hh - 0.95f, hw - 0.05f, hh - 0.1f, 0.05f},
            {STEEL, -0.32f, hh - 0.65f, -0.07f, hh - 0.4f, 0.05f}};
}
Picture mace(float hh) {
    return {{WOOD, -0.07f, -hh, 0.07f, hh - 0.6f}, {STEEL, -0.3f, hh - 0.65f, 0.3f, hh - 0.08f, 0.2f},
            {STEEL, -0.42f, hh - 0.42f, 0.42f, hh - 0.3f, 0.1f}, {STEEL, -0.06f, hh - 0.08f, 0.06f, hh, 0.1f},
            {GOLDEN, -0.1f, -hh, 0.1f, -hh + 0.1f}};
}
Picture spear(float hh) {
    return {{WOOD, -0.05f, -hh, 0.05f, hh - 0.7f}, {GOLDEN, -0.1f, hh - 0.8f, 0.1f, hh - 0.7f},
            {STEEL, -0.18f, hh - 0.7f, 0.18f, hh - 0.3f, 0.04f}, {STEEL, -0.09f, hh - 0.3f, 0.09f, hh, 0.04f},
            {STEEL, -0.42f, hh - 0.9f, -0.18f, hh - 0.62f, 0.04f}, {STEEL, 0.18f, hh - 0.9f, 0.42f, hh - 0.62f, 0.04f}};
}
Picture bow(float hw, float hh) {
    const float x = -hw * 0.5f;
    return {{WOOD, x - 0.12f, -0.25f, x + 0.04f, 0.25f},          {WOOD, x - 0.04f, 0.25f, x + 0.1f, hh * 0.7f},
            {WOOD, x + 0.08f, hh * 0.7f, x + 0.22f, hh},           {WOOD, x - 0.04f, -hh * 0.7f, x + 0.1f, -0.25f},
            {WOOD, x + 0.08f, -hh, x + 0.22f, -hh * 0.7f},         {FEATHER, x + 0.2f, -hh, x + 0.24f, hh, 0.02f},
            {STEEL, x - 0.14f, -0.04f, hw - 0.05f, 0.04f, 0.03f}};  // an arrow laid on
}
Picture quiver(float hh) {
    return {{WOOD, -0.25f, -hh, 0.25f, hh - 0.35f, 0.2f}, {FEATHER, -0.21f, hh - 0.35f, -0.09f, hh},
            {FEATHER, -0.06f, hh - 0.35f, 0.06f, hh - 0.05f}, {FEATHER, 0.09f, hh - 0.35f, 0.21f, hh}};
}
Picture staff(float hh) {
    return {{WOOD, -0.06f, -hh, 0.06f, hh - 0.45f}, {GOLDEN, -0.3f, hh - 0.52f, 0.3f, hh - 0.42f},
            {GEM, -0.2f, hh - 0.42f, 0.2f, hh - 0.04f, 0.2f}};
}
Picture shield(float hw, float hh) {
    return {{STEEL, -hw + 0.08f, -hh + 0.35f, hw - 0.08f, hh - 0.08f, 0.06f}, {STEEL, -hw + 0.4f, -hh + 0.05f, hw - 0.4f, -hh + 0.35f, 0.06f},
            {GOLDEN, -hw + 0.02f, hh - 0.16f, hw - 0.02f, hh - 0.04f, 0.09f}, {GOLDEN, -0.2f, -0.2f, 0.2f, 0.2f, 0.15f}};
}
Picture wings(float hw, float hh) {
    Picture one{{FEATHER, -hw + 0.05f, 0.1f, -0.12f, hh - 0.05f, 0.04f},
                {FEATHER, -hw + 0.35f, -0.3f, -0.12f, 0.1f, 0.04f},
                {FEATHER, -hw + 0.7f, -hh + 0.1f, -0.12f, -0.3f, 0.04f}};
    Picture both = mirrored(std::move(one));
    both.push_back({GOLDEN, -0.12f, -0.35f, 0.12f, 0.5f, 0.08f});
    return both;
}
Picture gem(Material m) {
    return {{m, -0.12f, 0.3f, 0.12f, 0.4f, 0.1f},   {m, -0.28f, 0.15f, 0.28f, 0.3f, 0.15f}, {m, -0.36f, -0.05f, 0.36f, 0.15f, 0.18f},
            {m, -0.24f, -0.25f, 0.24f, -0.05f, 0.14f}, {m, -0.1f, -0.4f, 0.1f, -0.25f, 0.1f},
            {FEATHER, -0.2f, 0.1f, -0.1f, 0.2f, 0.19f}};
}
Picture bottle(Material m) {
    return {{m, -0.32f, -0.45f, 0.32f, 0.1f, 0.3f},       {m, -0.2f, 0.1f, 0.2f, 0.22f, 0.2f},
            {FEATHER, -0.1f, 0.22f, 0.1f, 0.36f, 0.1f},  {WOOD, -0.13f, 0.36f, 0.13f, 0.46f, 0.12f},
            {FEATHER, -0.22f, -0.3f, -0.14f, 0.0f, 0.31f}};
}
Picture apple() {
    return {{RED, -0.3f, -0.38f, 0.3f, 0.22f, 0.3f}, {RED, -0.38f, -0.26f, 0.38f, 0.12f, 0.3f},
            {WOOD, -0.04f, 0.2f, 0.04f, 0.4f, 0.04f}, {LEAF, 0.04f, 0.28f, 0.24f, 0.36f, 0.03f}};
}
Picture ring() {
    return {{GOLDEN, -0.3f, -0.4f, 0.3f, -0.3f}, {GOLDEN, -0.3f, 0.1f, 0.3f, 0.2f}, {GOLDEN, -0.3f, -0.3f, -0.2f, 0.1f},
            {GOLDEN, 0.2f, -0.3f, 0.3f, 0.1f},   {GEM, -0.14f, 0.2f, 0.14f, 0.42f, 0.12f}};
}
Picture scroll() {
    return {{FEATHER, -0.22f, -0.32f, 0.22f, 0.32f, 0.03f}, {WOOD, -0.3f, 0.3f, 0.3f, 0.42f, 0.07f},
            {WOOD, -0.3f, -0.42f, 0.3f, -0.3f, 0.07f}};
}

// The picture of an item kind of `hw` x `hh` half cells, by its group, and within a group by the
// kinds the client tells apart.
Picture picture_of(std::uint8_t group, std::uint16_t index, float hw, float hh) {
    switch (group) {
        case 0: return sword(hh);
        case 1: return axe(hw, hh);
        case 2: return mace(hh);
        case 3: return spear(hh);
        case 4: return index == 7 || index == 15 ? quiver(hh) : bow(hw, hh);
        case 5: return staff(hh);
        case 6: return shield(hw, hh);
        case 12:
            if (index <= 6 || index == 39) return wings(hw, hh);
            return gem(index == 15 ? RED : GEM);
        case 13: return index == 18 || index == 29 ? scroll() : ring();  // the events' tickets are scrolls
        case 14:
            if (index == 0) return apple();
            if (index == 19) return scroll();
            if (index <= 3) return bottle(RED);
            if (index <= 8) return bottle(BLUE);
            return gem(index == 14 ? FEATHER : GEM);
        default: return scroll();
    }
}

// The cells of an item show its model turned by its kind's pose and scaled by it, its origin
// on the pose's anchor: the picture is built in the cells' plane, filling most of them round
// their middle, and turned back by the pose, so that the model faces the viewer in its cells.
// (The anchors sit where a grip goes, so a weapon's grip comes near the origin, in the hand.)
tf::Model pictured(const std::string& name, std::uint8_t group, std::uint16_t index) {
    const auto kind = items::item(group, index);
    const float hw = kind ? float(kind->width) / 2 : 0.5f, hh = kind ? float(kind->height) / 2 : 0.5f;
    const item_display::Pose pose = item_display::display(group, index);
    const Picture picture = picture_of(group, index, hw, hh);
    // The picture's own box, grown or shrunk to fill the cells round their middle.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Flat& f : picture) x0 = std::min(x0, f.x0), y0 = std::min(y0, f.y0), x1 = std::max(x1, f.x1), y1 = std::max(y1, f.y1);
    constexpr float CELL = 20, PIXELS_PER_UNIT = 137.5f, FILLS = 0.85f;
    const float grow = FILLS * std::min(2 * hw / std::max(x1 - x0, 0.01f), 2 * hh / std::max(y1 - y0, 0.01f));
    const float unit = CELL / (pose.scale * PIXELS_PER_UNIT) * grow;
    // From the anchor to the cells' middle, in the picture's cells (y up, the anchor counting down).
    const float mx = (0.5f - pose.anchor_x) * 2 * hw / grow - (x0 + x1) / 2;
    const float my = (pose.anchor_y - 0.5f) * 2 * hh / grow - (y0 + y1) / 2;
    const glm::quat turn = glm::angleAxis(glm::radians(pose.rot_z), glm::vec3(0, 0, 1)) *
                           glm::angleAxis(glm::radians(pose.rot_y), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(pose.rot_x), glm::vec3(1, 0, 0));
    const glm::quat back = glm::inverse(turn);
    std::vector<tf::Mesh> meshes;
    for (const Material& m : MATERIALS) {
        std::vector<Box> parts;
        for (const Flat& f : picture)
            if (f.material.texture == m.texture)
                parts.push_back({(f.x0 + mx) * unit, (f.y0 + my) * unit, -f.depth * unit, (f.x1 + mx) * unit, (f.y1 + my) * unit,
                                 f.depth * unit});
        if (parts.empty()) continue;
        tf::Mesh mesh = boxes(parts, m.texture);
        for (auto& [bone, p] : mesh.vertices) p = back * p;
        for (auto& [bone, n] : mesh.normals) n = back * n;
        meshes.push_back(std::move(mesh));
    }
    return rigged(name, std::move(meshes), 1, 1, 0.0f);
}

// [SECTION] Shapes

struct Piece {
    Material material;
    std::vector<Box> boxes;
};
using Shape = std::vector<Piece>;

// An arrow in flight points along -Y, its head first.
Shape arrow() {
    return {{WOOD, {{-2, -70, -2, 2, 20, 2}}}, {STEEL, {{-5, -90, -5, 5, -70, 5}}}, {FEATHER, {{-0.5f, 8, -7, 0.5f, 26, 7}}}};
}

// Worn pieces where the player's bare parts sit, in the heroes' blue plate.
Shape armour(std::uint8_t group) {
    switch (group) {
        case 7: return {{PLATE, {{-18, -18, 148, 18, 18, 190}}}};
        case 8: return {{PLATE, {{-38, -24, 90, 38, 24, 154}, {-54, -16, 98, -36, 16, 150}, {36, -16, 98, 54, 16, 150}}}};
        case 9: return {{PLATE, {{-32, -20, 20, -2, 20, 96}, {2, -20, 20, 32, 20, 96}}}};
        case 10: return {{PLATE, {{-58, -14, 82, -36, 14, 104}, {36, -14, 82, 58, 14, 104}}}};
        default: return {{PLATE, {{-34, -24, 0, -1, 26, 26}, {1, -24, 0, 34, 26, 26}}}};
    }
}

tf::Model model_of(const std::string& name, const Shape& shape) {
    std::vector<tf::Mesh> meshes;
    for (const Piece& p : shape) meshes.push_back(boxes(p.boxes, p.material.texture));
    return rigged(name, std::move(meshes), 1, 1, 0.0f);
}

// Wings whose sparkles sit on bones of their own: 64 bones fanned out over both wings, the
// even ones on the left, the odd ones on the right, in pairs before and behind the feathers
// so that some show from either side.
tf::Model boned_wings(const std::string& name, std::uint16_t index) {
    tf::Model m = pictured(name, 12, index);
    constexpr std::int16_t BONES = 64;
    for (std::int16_t b = 1; b < BONES; ++b) {
        tf::Bone bone = m.bones[0];
        bone.parent = 0;
        const float side = b % 2 ? 1.0f : -1.0f;
        const float along = float(b / 2) / 32.0f;
        for (auto& keys : bone.keys)
            for (auto& k : keys)
                k.position = {side * (15 + 110 * along), b % 4 < 2 ? -12.0f : 16.0f, 25 + 90 * (1 - along) * along * 3.6f};
        m.bones.push_back(std::move(bone));
    }
    return m;
}

// Every kind the sample carries a model for: ITEMS, what its monsters hold and its NPCs wear,
// and every weapon, armour piece and wing the title showcase may dress its figures in.
std::set<std::pair<std::uint8_t, std::uint16_t>> kinds() {
    std::set<std::pair<std::uint8_t, std::uint16_t>> out;
    for (const ItemKind& k : ITEMS) out.insert({k.group, k.index});
    for (std::uint8_t group = 0; group <= 11; ++group)
        for (std::uint16_t index = 0; index < 64; ++index)
            if (items::item(group, index)) out.insert({group, index});
    for (std::uint16_t index = 0; index <= 6; ++index) out.insert({12, index});
    out.insert({13, 30});
    std::vector<std::uint16_t> holders(MONSTERS.begin(), MONSTERS.end());
    holders.push_back(CROWD);
    for (std::uint16_t m : holders) {
        const monsters::Held held = monsters::weapons(m);
        for (const auto& h : {held.main, held.off})
            if (h) out.insert({h->group, h->index});
    }
    for (std::uint16_t n : NPCS)
        if (const auto gear = monsters::npc_gear(n))
            for (const auto& w : gear->worn)
                if (w) out.insert({std::uint8_t(w->group), w->index});
    return out;
}

}  // namespace

void item_models(Sink& out) {
    std::set<std::string> written;
    for (const auto& [group, index] : kinds()) {
        items::Item item;
        item.group = group;
        item.number = index;
        const auto path = items::model(item);
        if (!path || !written.insert(std::string(*path)).second) continue;
        const std::string name(*path);
        out.put("Data/" + name, tf::bmd10(group >= 7 && group <= 11 ? model_of(name, armour(group)) : pictured(name, group, index)));
    }
    // A coin of dropped money, piled once per copy of the heap.
    out.put("Data/Item/Gold01.bmd", tf::bmd10(model_of("Item/Gold01.bmd", {{GOLDEN, {{-8, -8, -2, 8, 8, 2}}}})));
    // The arrow a bow looses, and the standing archer's bow, arrow and wings of ruin.
    out.put("Data/Skill/Arrow01.bmd", tf::bmd10(model_of("Skill/Arrow01.bmd", arrow())));
    out.put("Data/Skill/ArrowNature01.bmd", tf::bmd10(model_of("Skill/ArrowNature01.bmd", arrow())));
    // ... and Zuzid Ezazod's Archangel's weapons, slung on their carrier's back.
    for (const auto& [group, index] : {std::pair<std::uint8_t, std::uint16_t>{4, 6}, {12, 39}, {5, 10}, {0, 19}, {4, 18}}) {
        items::Item item;
        item.group = group;
        item.number = index;
        const auto path = items::model(item);
        if (!path || !written.insert(std::string(*path)).second) continue;
        const std::string name(*path);
        out.put("Data/" + name, tf::bmd10(group == 12 ? boned_wings(name, index) : pictured(name, group, index)));
    }
    // The Vazav, a small white panda with dark ears; eight bones, as its glow sits on bones 4 and 7.
    const Shape panda = {{FEATHER, {{-12, -10, -10, 12, 10, 12}, {-9, -8, 12, 9, 8, 28}}},
                         {WOOD, {{-9, -3, 26, -4, 3, 32}, {4, -3, 26, 9, 3, 32}}}};
    std::vector<tf::Mesh> panda_meshes;
    for (const Piece& p : panda) panda_meshes.push_back(boxes(p.boxes, p.material.texture));
    out.put("Data/Item/VazavPet.bmd", tf::bmd10(rigged("Item/VazavPet.bmd", std::move(panda_meshes), 8, 1)));
    for (const Material& m : MATERIALS) {
        std::string file = m.texture;
        file.replace(file.size() - 4, 4, ".OZJ");
        out.put("Data/Item/" + file, tf::ozj(speckled(16, m.colour, m.colour.r)));
    }
    // The item tables that item names and tooltips read: no harmony or added options, and two
    // ancient sets on the dragon helm and armour only (so the item maker offers its set choice),
    // kinds no scene of the world carries as ancient.
    const test_tables::SetType set_kinds[] = {{7, 1, 1, 0}, {8, 1, 1, 2}};
    const test_tables::SetRecord sets[] = {{.number = 1, .name = "Warden"}, {.number = 2, .name = "Ember"}};
    out.put("Data/Local/ItemSetType.bmd", test_tables::set_types(set_kinds));
    out.put("Data/Local/Eng/ItemSetOption_Eng.bmd", test_tables::set_options(sets));
    out.put("Data/Local/Eng/JewelOfHarmonyOption_eng.bmd", test_tables::harmony({}));
    out.put("Data/Local/ItemAddOption.bmd", test_tables::add_options({}));
}

std::vector<test_texts::Record> option_texts() {
    // Armour's excellent options, from the highest bit down; the lowest reads 40% on the item.
    return {{622, "Max life +4%%"}, {623, "Max mana +4%%"}, {624, "Damage taken -4%%"},
            {625, "Reflects 5%% of the damage taken"}, {626, "Defense success rate +10%%"}, {627, "Zen dropped +30%%"},
            // Weapons' (a staff's wizardry in place of damage).
            {628, "Excellent damage rate +10%%"}, {629, "Damage +level/20"}, {630, "Damage +%d%%"},
            {631, "Wizardry +level/20"}, {632, "Wizardry +%d%%"}, {633, "Attack speed +%d"},
            {634, "Life +life/8 for each monster killed"}, {635, "Mana +mana/8 for each monster killed"},
            // The wings' and the capes'.
            {740, "Max life +%d"}, {741, "Max mana +%d"}, {742, "Ignores %d%% of the defense"}, {954, "Command +%d"},
            {1673, "Returns %d%% of the damage taken"}, {1674, "Restores all life, %d%% chance"},
            {1675, "Restores all mana, %d%% chance"}};
}

}  // namespace sample::internal
