// Item views: how some models change when drawn by themselves (dropped, in a window, on a
// stand) rather than worn: only some meshes, or an inventory texture in place of the
// character texture that the worn piece uses.
#include <algorithm>

#include "assets/shine.hpp"

namespace assets {
namespace {

// These tables live at namespace scope because ViewRule keeps only spans into them, and as_item
// hands the same spans on in its results. A table with a shorter life would leave those spans
// dangling.
constexpr MeshPath LUCKY_ARMOR_65[] = {{0, "Player/LuckyItem/65/InvenArmorMale40_luck.OZT"}};
constexpr MeshPath LUCKY_ARMOR_70[] = {{0, "Player/LuckyItem/70/InvenArmorMale41_luck.OZT"}};
constexpr MeshPath LUCKY_PANTS_65[] = {{0, "Player/LuckyItem/65/InvenPantsMale40_luck.OZT"}};
constexpr MeshPath LUCKY_PANTS_70[] = {{0, "Player/LuckyItem/70/InvenPantsMale41_luck.OZT"}};
constexpr MeshPath DIVINE_ARMOR[] = {{0, "Player/Item312_Armoritem.OZT"}};
constexpr MeshPath SUCCUBUS_UPPER[] = {{0, "Player/SkinClass706_upperitem.OZT"}};
constexpr MeshPath DIVINE_PANTS[] = {{0, "Player/Item312_Pantitem.OZT"}};
constexpr MeshPath SUCCUBUS_LOWER[] = {{0, "Player/SkinClass706_loweritem.OZT"}};
// Row n serves item index 39 + n, and the number in the file name is one above the index: index 41
// takes row 2, InvenArmorMale42. The inner dimension of 1 makes each row an array that converts to
// the rule's span.
constexpr MeshPath WIND_ARMOR[6][1] = {
    {{0, "Player/InvenArmorMale40.OZT"}}, {{0, "Player/InvenArmorMale41.OZT"}},
    {{0, "Player/InvenArmorMale42.OZT"}}, {{0, "Player/InvenArmorMale43.OZT"}},
    {{0, "Player/InvenArmorMale44.OZT"}}, {{0, "Player/InvenArmorMale45.OZT"}},
};
constexpr MeshPath WIND_PANTS[6][1] = {
    {{0, "Player/InvenPantsMale40.OZT"}}, {{0, "Player/InvenPantsMale41.OZT"}},
    {{0, "Player/InvenPantsMale42.OZT"}}, {{0, "Player/InvenPantsMale43.OZT"}},
    {{0, "Player/InvenPantsMale44.OZT"}}, {{0, "Player/InvenPantsMale45.OZT"}},
};
constexpr std::uint8_t MESH_0[] = {0};
constexpr std::uint8_t MESH_1[] = {1};
constexpr std::uint8_t MESH_2[] = {2};
constexpr std::uint8_t MESHES_0_1[] = {0, 1};

// One rule; a rule without a kind applies to every kind of its key.
struct ViewRule {
    std::string_view key;
    std::optional<ItemKind> kind;
    // Empty when the rule leaves textures alone; as_item then copies nothing.
    std::span<const MeshPath> textures;
    // No value means every mesh passes the list test in draws. A present but empty span would hide
    // them all, so the two are not interchangeable.
    std::optional<std::span<const std::uint8_t>> meshes;
};

// Searched from the top, and the first match ends the search, so a rule without a kind would hide
// later rules of the same key.
constexpr ViewRule RULES[] = {
    {"luckyItem", ItemKind{8, 65}, LUCKY_ARMOR_65, {}},
    {"luckyItem", ItemKind{8, 70}, LUCKY_ARMOR_70, {}},
    {"luckyItem", ItemKind{9, 65}, LUCKY_PANTS_65, {}},
    {"luckyItem", ItemKind{9, 70}, LUCKY_PANTS_70, {}},
    {"divineAndSuccubusSkin", ItemKind{8, 50}, DIVINE_ARMOR, {}},
    {"divineAndSuccubusSkin", ItemKind{8, 53}, SUCCUBUS_UPPER, {}},
    {"divineAndSuccubusSkin", ItemKind{9, 50}, DIVINE_PANTS, {}},
    {"divineAndSuccubusSkin", ItemKind{9, 53}, SUCCUBUS_LOWER, {}},
    {"violentWindToEternalWingArmor", ItemKind{8, 39}, WIND_ARMOR[0], {}},
    {"violentWindToEternalWingArmor", ItemKind{8, 40}, WIND_ARMOR[1], {}},
    {"violentWindToEternalWingArmor", ItemKind{8, 41}, WIND_ARMOR[2], {}},
    {"violentWindToEternalWingArmor", ItemKind{8, 42}, WIND_ARMOR[3], {}},
    {"violentWindToEternalWingArmor", ItemKind{8, 43}, WIND_ARMOR[4], {}},
    {"violentWindToEternalWingArmor", ItemKind{8, 44}, WIND_ARMOR[5], {}},
    {"violentWindToEternalWingPants", ItemKind{9, 39}, WIND_PANTS[0], {}},
    {"violentWindToEternalWingPants", ItemKind{9, 40}, WIND_PANTS[1], {}},
    {"violentWindToEternalWingPants", ItemKind{9, 41}, WIND_PANTS[2], {}},
    {"violentWindToEternalWingPants", ItemKind{9, 42}, WIND_PANTS[3], {}},
    {"violentWindToEternalWingPants", ItemKind{9, 43}, WIND_PANTS[4], {}},
    {"violentWindToEternalWingPants", ItemKind{9, 44}, WIND_PANTS[5], {}},
    {"violentWindToEternalWingHelm", ItemKind{7, 39}, {}, MESH_2},
    {"violentWindToEternalWingHelm", ItemKind{7, 40}, {}, MESH_1},
    {"violentWindToEternalWingHelm", ItemKind{7, 41}, {}, MESH_0},
    {"violentWindToEternalWingHelm", ItemKind{7, 42}, {}, MESH_2},
    {"violentWindToEternalWingHelm", ItemKind{7, 43}, {}, MESH_1},
    {"violentWindToEternalWingHelm", ItemKind{7, 44}, {}, MESH_2},
    {"sylphidRay", std::nullopt, {}, MESHES_0_1},
    {"onlyMesh0WithoutSkin", std::nullopt, {}, MESH_0},
    {"onlyMesh1WithoutSkin", std::nullopt, {}, MESH_1},
    {"onlyMesh2WithoutSkin", std::nullopt, {}, MESH_2},
};
static_assert(std::size(RULES) == 30, "item-view rules, ranges written out");

// A wanted index of -2 covers every mesh, any other negative value covers none, and the rest must
// be equal: 0 covers mesh 0 but not mesh 1. The sign is tested before the cast to an unsigned
// type.
bool matches(std::int8_t wanted, std::size_t mesh) {
    return wanted == -2 || (wanted >= 0 && static_cast<std::size_t>(wanted) == mesh);
}

}  // namespace

// Works on a copy, so the worn Shine stays as it was. Key "luckyItem" with kind {9, 65} fails the
// first two rules on the kind and takes the third: LUCKY_PANTS_65 goes into both results and no
// mesh list is set.
std::pair<Shine, ItemView> Shine::as_item() const {
    Shine shine = *this;
    ItemView view;
    // The kind is required even for the rules that name none, so an item without one keeps its
    // worn look.
    if (!glow || !glow->key || !kind) return {shine, view};
    for (const auto& rule : RULES) {
        if (rule.key != *glow->key || (rule.kind && *rule.kind != *kind)) continue;
        // A rule that only picks meshes leaves the inventory textures already in the shine
        // untouched.
        if (!rule.textures.empty()) {
            shine.inventory_textures = rule.textures;
            view.inventory_textures = rule.textures;
        }
        if (rule.meshes) view.meshes = rule.meshes;
        break;
    }
    return {shine, view};
}

// Expects the Shine that as_item returned with this view: coverage is read from the shine's
// inventory textures, not from the view's own. With the worn Shine, a mesh whose skin texture is
// replaced could be hidden.
bool ItemView::draws(const Shine& shine, std::size_t mesh, std::string_view texture) const {
    if (meshes && std::find(meshes->begin(), meshes->end(), mesh) == meshes->end()) return false;
    const bool covered = std::any_of(shine.inventory_textures.begin(), shine.inventory_textures.end(),
                                     [&](const MeshPath& p) { return matches(p.mesh, mesh); });
    // The character's skin, hair and level textures stay off a model that is not worn.
    if (!covered && TextureScript::of(texture).skin) return false;
    // Applies whatever the rules say: mesh 2 of item group 9, index 18 stays hidden even if a
    // texture covers it.
    const bool never_alone = shine.kind && shine.kind->group == 9 && shine.kind->index == 18 && mesh == 2;
    return !never_alone;
}

}  // namespace assets
