// The sample's item models: a plain shape for each kind the sample shows (weapons of every
// kind, one armour set, wings, jewels, potions) and for what its monsters and NPCs hold or
// wear, so the item viewer, the inventory and dropped items have something to draw, the
// arrow a bow looses, and the item tables, empty.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "items/item.hpp"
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
constexpr Material MATERIALS[] = {STEEL, WOOD, GOLDEN, GEM, RED, BLUE, FEATHER};
static_assert(std::size(MATERIALS) == 7);

// [SECTION] Shapes

struct Piece {
    Material material;
    std::vector<Box> boxes;
};
using Shape = std::vector<Piece>;

// Long items stand along +Z with the grip at the origin.
Shape sword() {
    return {{STEEL, {{-4, -1.5f, 20, 4, 1.5f, 125}, {-15, -3, 14, 15, 3, 20}}}, {WOOD, {{-2.5f, -2.5f, -8, 2.5f, 2.5f, 14}}}};
}
Shape axe() { return {{WOOD, {{-2.5f, -2.5f, -10, 2.5f, 2.5f, 110}}}, {STEEL, {{2, -2, 75, 32, 2, 108}}}}; }
Shape mace() { return {{WOOD, {{-2.5f, -2.5f, -10, 2.5f, 2.5f, 85}}}, {STEEL, {{-11, -11, 85, 11, 11, 107}}}}; }
Shape spear() { return {{WOOD, {{-2, -2, -10, 2, 2, 150}}}, {STEEL, {{-5, -1.5f, 150, 5, 1.5f, 180}}}}; }
Shape bow() {
    return {{WOOD, {{-3, -3, -60, 3, 3, 60}, {3, -3, 50, 18, 3, 58}, {3, -3, -58, 18, 3, -50}}},
            {FEATHER, {{17, -0.5f, -52, 18, 0.5f, 52}}}};
}
// An arrow in flight points along -Y, its head first.
Shape arrow() {
    return {{WOOD, {{-2, -70, -2, 2, 20, 2}}}, {STEEL, {{-5, -90, -5, 5, -70, 5}}}, {FEATHER, {{-0.5f, 8, -7, 0.5f, 26, 7}}}};
}
Shape quiver() { return {{WOOD, {{-8, -8, -30, 8, 8, 30}}}, {FEATHER, {{-5, -5, 30, 5, 5, 42}}}}; }
Shape staff() { return {{WOOD, {{-2.5f, -2.5f, -10, 2.5f, 2.5f, 120}}}, {GEM, {{-8, -8, 120, 8, 8, 136}}}}; }
Shape shield() { return {{STEEL, {{-30, -4, -35, 30, 4, 35}}}, {GOLDEN, {{-8, -6, -8, 8, 6, 8}}}}; }
Shape wings() { return {{FEATHER, {{-130, 0, 20, -10, 4, 120}, {10, 0, 20, 130, 4, 120}}}}; }
Shape gem(Material m) { return {{m, {{-8, -8, -8, 8, 8, 8}}}}; }
Shape bottle(Material m) { return {{m, {{-10, -10, 0, 10, 10, 24}}}, {FEATHER, {{-4, -4, 24, 4, 4, 34}}}}; }
Shape ring() { return {{GOLDEN, {{-12, -3, -12, 12, 3, -7}, {-12, -3, 7, 12, 3, 12}, {-12, -3, -7, -7, 3, 7}, {7, -3, -7, 12, 3, 7}}}}; }
Shape scroll() { return {{FEATHER, {{-6, -25, -6, 6, 25, 6}}}}; }

// Worn pieces where the player's bare parts sit, in steel.
Shape armour(std::uint8_t group) {
    switch (group) {
        case 7: return {{STEEL, {{-18, -18, 148, 18, 18, 190}}}};
        case 8: return {{STEEL, {{-38, -24, 90, 38, 24, 154}, {-54, -16, 98, -36, 16, 150}, {36, -16, 98, 54, 16, 150}}}};
        case 9: return {{STEEL, {{-32, -20, 20, -2, 20, 96}, {2, -20, 20, 32, 20, 96}}}};
        case 10: return {{STEEL, {{-58, -14, 82, -36, 14, 104}, {36, -14, 82, 58, 14, 104}}}};
        default: return {{STEEL, {{-34, -24, 0, -1, 26, 26}, {1, -24, 0, 34, 26, 26}}}};
    }
}

// A shape for an item kind by its group, and within a group by the kinds the client tells apart.
Shape shape_of(std::uint8_t group, std::uint16_t index) {
    switch (group) {
        case 0: return sword();
        case 1: return axe();
        case 2: return mace();
        case 3: return spear();
        case 4: return index == 7 || index == 15 ? quiver() : bow();
        case 5: return staff();
        case 6: return shield();
        case 7: case 8: case 9: case 10: case 11: return armour(group);
        case 12: return index <= 6 ? wings() : gem(GEM);
        case 13: return ring();
        case 14:
            if (index <= 3) return bottle(RED);
            if (index <= 8) return bottle(BLUE);
            return gem(GEM);
        default: return scroll();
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
tf::Model boned_wings(const std::string& name) {
    tf::Model m = model_of(name, wings());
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

// Every kind the sample carries a model for: ITEMS, and what its monsters hold and its NPCs wear.
std::set<std::pair<std::uint8_t, std::uint16_t>> kinds() {
    std::set<std::pair<std::uint8_t, std::uint16_t>> out;
    for (const ItemKind& k : ITEMS) out.insert({k.group, k.index});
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
        out.put("Data/" + std::string(*path), tf::bmd10(model_of(std::string(*path), shape_of(group, index))));
    }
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
        out.put("Data/" + name, tf::bmd10(group == 12 ? boned_wings(name) : model_of(name, shape_of(group, index))));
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
    // The item tables that item names and tooltips read: no sets, harmony or added options.
    out.put("Data/Local/ItemSetType.bmd", test_tables::set_types({}));
    out.put("Data/Local/Eng/ItemSetOption_Eng.bmd", test_tables::set_options({}));
    out.put("Data/Local/Eng/JewelOfHarmonyOption_eng.bmd", test_tables::harmony({}));
    out.put("Data/Local/ItemAddOption.bmd", test_tables::add_options({}));
}

}  // namespace sample::internal
