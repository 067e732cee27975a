// Tests of item views: which meshes and textures an item model shows when drawn by itself.
#include <gtest/gtest.h>

#include "assets/shine.hpp"

namespace {

using assets::Shine;

TEST(ItemView, InventoryTextures) {
    const auto worn = Shine::make(8, 65, 0, false, false);
    EXPECT_TRUE(worn.inventory_textures.empty());
    // The item's own look comes as a pair: a copy of the shine with its inventory textures filled
    // in, and the view that decides which meshes are drawn.
    const auto [shine, view] = worn.as_item();
    ASSERT_EQ(shine.inventory_textures.size(), 1u);
    EXPECT_EQ(shine.inventory_textures[0].mesh, 0);
    EXPECT_EQ(shine.inventory_textures[0].path, "Player/LuckyItem/65/InvenArmorMale40_luck.OZT");
    ASSERT_EQ(view.inventory_textures.size(), 1u);
    EXPECT_EQ(view.inventory_textures[0].path, shine.inventory_textures[0].path);
    EXPECT_FALSE(view.meshes);
    EXPECT_TRUE(worn.inventory_textures.empty());  // the given shine keeps its lists

    struct Case { std::uint8_t group; std::uint16_t index; std::string_view path; };
    // In the plain rows the file number is the index plus one, 39 giving 40. Lucky items name
    // their folder by the index instead, while 8/53 and 9/50 have file names of their own.
    const Case cases[] = {
        {8, 39, "Player/InvenArmorMale40.OZT"}, {8, 44, "Player/InvenArmorMale45.OZT"},
        {9, 41, "Player/InvenPantsMale42.OZT"}, {8, 53, "Player/SkinClass706_upperitem.OZT"},
        {9, 50, "Player/Item312_Pantitem.OZT"}, {9, 70, "Player/LuckyItem/70/InvenPantsMale41_luck.OZT"},
        {8, 66, ""},  // a lucky item without a rule of its own
    };
    for (const auto& c : cases) {
        const auto [s, v] = Shine::make(c.group, c.index, 0, false, false).as_item();
        // An empty path marks a row that expects no texture; leaving here also keeps the lookup of
        // element 0 away from an empty list.
        if (c.path.empty()) {
            EXPECT_TRUE(s.inventory_textures.empty());
            continue;
        }
        ASSERT_EQ(s.inventory_textures.size(), 1u) << +c.group << "/" << c.index;
        EXPECT_EQ(s.inventory_textures[0].path, c.path);
    }
}

// A view with a mesh list draws the listed meshes and no others; one without a list sets no such
// limit.
TEST(ItemView, MeshRules) {
    struct Case { std::uint8_t group; std::uint16_t index; std::vector<std::uint8_t> meshes; };
    const Case cases[] = {
        {7, 39, {2}}, {7, 40, {1}}, {7, 41, {0}}, {7, 44, {2}},
        {8, 31, {0, 1}}, {9, 31, {0, 1}}, {7, 49, {0}}, {10, 44, {0}}, {7, 59, {1}}, {8, 36, {2}},
    };
    for (const auto& c : cases) {
        const auto [s, v] = Shine::make(c.group, c.index, 0, false, false).as_item();
        // Has to stop the test on failure, since the next line dereferences the optional.
        ASSERT_TRUE(v.meshes) << +c.group << "/" << c.index;
        EXPECT_EQ(std::vector<std::uint8_t>(v.meshes->begin(), v.meshes->end()), c.meshes);
        // The highest listed mesh is 2, so going up to 3 also tries one that no row lists. The
        // texture name is not a skin's, which leaves the decision to the list.
        for (std::size_t m = 0; m < 4; ++m) {
            const bool listed = std::find(c.meshes.begin(), c.meshes.end(), m) != c.meshes.end();
            EXPECT_EQ(v.draws(s, m, "armor.jpg"), listed) << +c.group << "/" << c.index << " mesh " << m;
        }
    }
    // Shines without a key or a kind are returned unchanged with an empty view.
    Shine monster;
    const auto [s, v] = monster.as_item();
    EXPECT_FALSE(v.meshes);
    EXPECT_TRUE(v.draws(s, 5, "body.jpg"));
}

// Skin and hair textures are told by name, with or without a folder in front. The exception is per
// mesh: 8/70 has an inventory texture for mesh 0, so mesh 1 with the same skin texture stays
// hidden.
TEST(ItemView, SkinTexturesStayOffUnlessCovered) {
    const auto [plain, pv] = Shine::make(0, 0, 0, false, false).as_item();
    EXPECT_FALSE(pv.draws(plain, 0, "hair_R.tga"));
    EXPECT_FALSE(pv.draws(plain, 1, "Data/Player/SkinClass01.jpg"));
    EXPECT_TRUE(pv.draws(plain, 1, "Sword01.jpg"));
    const auto [lucky, lv] = Shine::make(8, 70, 0, false, false).as_item();
    EXPECT_TRUE(lv.draws(lucky, 0, "skin_class.jpg"));   // covered by its inventory texture
    EXPECT_FALSE(lv.draws(lucky, 1, "skin_class.jpg"));
}

// The rule hangs on the group: with the same index 18, group 9 hides mesh 2 and group 8 draws it.
TEST(ItemView, PantsMeshTwoNeverAlone) {
    const auto [s, v] = Shine::make(9, 18, 0, false, false).as_item();
    EXPECT_FALSE(v.draws(s, 2, "pants.jpg"));
    EXPECT_TRUE(v.draws(s, 1, "pants.jpg"));
    const auto [o, ov] = Shine::make(8, 18, 0, false, false).as_item();
    EXPECT_TRUE(ov.draws(o, 2, "armor.jpg"));
}

}  // namespace
