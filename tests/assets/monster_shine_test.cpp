// Monster shine: listed rows and shared rows, and how the listed settings land in the
// renderer's shine record.
#include "assets/monster_shine.hpp"

#include <gtest/gtest.h>

namespace {

using assets::Over;

// The ASSERT returns from this helper only, so an empty colour is never dereferenced, and the
// calling test carries on with its next check. The number just labels the failing row.
void expect_rgb(const std::optional<assets::Rgb>& got, assets::Rgb want, int number) {
    ASSERT_TRUE(got) << number;
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ((*got)[i], want[i]) << number;
}

// Four fields compared exactly, colours included, so a literal such as 0.1f must match to the bit.
// An unset mesh or texture equals only another unset one: a pass without a mesh is not a pass on
// mesh 0.
bool same_layer(const assets::Layer& a, const assets::Layer& b) {
    return a.over == b.over && a.texture == b.texture && a.colour == b.colour && a.mesh == b.mesh;
}

// Order counts: the same passes in another sequence fail. The span owns nothing, but a caller may
// hand in the layers of a temporary Shine, which lives until the call has returned.
void expect_layers(std::span<const assets::Layer> got, std::initializer_list<assets::Layer> want,
                   int number) {
    // The loop indexes got by the positions of want, so unequal lengths must stop here. With 3
    // wanted and 2 present, got[2] would read past the end.
    ASSERT_EQ(got.size(), want.size()) << number;
    std::size_t i = 0;
    for (const auto& w : want) {
        EXPECT_TRUE(same_layer(got[i], w)) << number << " pass " << i;
        ++i;
    }
}

// Takes its arguments in another order than the fields of Layer, with the two optional ones last.
// The texture is a view, so pass a literal or a string that outlives the layer.
assets::Layer layer(Over over, assets::Rgb colour, std::optional<std::uint8_t> mesh = std::nullopt,
                    std::optional<std::string_view> texture = std::nullopt) {
    return assets::Layer{over, texture, colour, mesh};
}

// Names the fields of Shine one by one. A field added to Shine must be added here too, or a record
// that sets it would still count as plain.
bool plain(const assets::Shine& s) {
    return !s.brightness && !s.light && !s.uv_scroll && !s.pulse_speed && !s.glow &&
           s.layers.empty() && s.mesh_colours.empty() && s.inventory_textures.empty() &&
           !s.script && !s.breath && !s.glow_mesh && !s.colour_gate && !s.kind && !s.flat &&
           !s.flicker && !s.attack_glow && s.level == 0 && !s.excellent && !s.ancient;
}

// Covers gaps between listed numbers as well as 65535, the top of the 16-bit range, so a lookup
// must cope with a number beyond its last row.
TEST(MonsterShine, NumbersWithoutARowGetThePlainRecord) {
    for (int n : {2, 3, 4, 42, 76, 84, 150, 300, 500, 705, 1173, 1174, 65535})
        EXPECT_TRUE(plain(assets::monster_shine(static_cast<std::uint16_t>(n)))) << n;
}

TEST(MonsterShine, HiddenMeshesAreGated) {
    // A gate can be a mesh index or the negative value -2, so its type has to stay signed.
    const std::pair<int, std::int8_t> rows[] = {
        {0, 0}, {1, 0}, {5, 1}, {64, 1}, {65, 2}, {750, 2}, {106, -2}, {205, -2}, {364, -2}, {700, 0},
    };
    for (auto [n, mesh] : rows) {
        const auto s = assets::monster_shine(static_cast<std::uint16_t>(n));
        // Comparing the optional with a plain value checks presence and value together. A gate of
        // 0, as for 700, is therefore distinct from no gate, as for 701.
        EXPECT_EQ(s.colour_gate, mesh) << n;
        EXPECT_TRUE(s.mesh_colours.empty()) << n;
    }
    // 701 shares 700's gold passes without hiding a mesh.
    EXPECT_FALSE(assets::monster_shine(701).colour_gate);
    expect_layers(assets::monster_shine(700).layers,
                  {layer(Over::Metal(), {1, 0.5f, 0}), layer(Over::Chrome(), {1, 0.5f, 0})}, 700);
    expect_layers(assets::monster_shine(701).layers,
                  {layer(Over::Metal(), {1, 0.5f, 0}), layer(Over::Chrome(), {1, 0.5f, 0})}, 701);
}

TEST(MonsterShine, BlendedMeshes) {
    struct Row {
        int number;
        std::int8_t mesh;
        float light;
    };
    // Pairs of number and glow mesh with the expected brightness. It is 1 except for 49, where it
    // is 0.
    const Row rows[] = {
        {18, 1, 1}, {301, 1, 1}, {496, 1, 1}, {331, 1, 1}, {22, 0, 1}, {336, 0, 1},
        {58, 2, 1}, {200, 2, 1}, {63, -2, 1}, {70, -2, 1}, {278, 3, 1}, {49, 5, 0},
    };
    for (const auto& r : rows) {
        const auto s = assets::monster_shine(static_cast<std::uint16_t>(r.number));
        EXPECT_EQ(s.glow_mesh, r.mesh) << r.number;
        // In a test body a failed ASSERT ends the whole test, so the rows after a number without
        // brightness go unchecked.
        ASSERT_TRUE(s.brightness) << r.number;
        // The 0 of number 49 is a brightness that has been set; an unset one would have failed the
        // line above.
        EXPECT_FLOAT_EQ(*s.brightness, r.light) << r.number;
    }
}

// Number 49 also stands in BlendedMeshes with glow mesh 5 and brightness 0. Its two extra passes
// lie on other meshes, 0 and 3.
TEST(MonsterShine, HydraRisesWhileAttacking) {
    const auto s = assets::monster_shine(49);
    EXPECT_TRUE(s.attack_glow);
    expect_layers(s.layers,
                  {layer(Over::Breathe(), {1, 1, 1}, 0, "Monster/bbbb.OZJ"),
                   layer(Over::LitChrome(), {1, 1, 1}, 3)},
                  49);
}

TEST(MonsterShine, Pulses) {
    struct Row {
        int number;
        std::int8_t mesh;
        float amplitude, base;
        std::optional<float> rate;
    };
    // Amplitude and base add up to 1 in these rows, 0.5 + 0.5 or 0.7 + 0.3. Only 105 has a rate of
    // its own.
    const Row rows[] = {
        {105, 2, 0.5f, 0.5f, 0.002f}, {152, 1, 0.5f, 0.5f, std::nullopt},
        {158, 1, 0.5f, 0.5f, std::nullopt}, {144, 1, 0.7f, 0.3f, std::nullopt},
        {334, 1, 0.7f, 0.3f, std::nullopt}, {149, 3, 0.7f, 0.3f, std::nullopt},
    };
    for (const auto& r : rows) {
        const auto s = assets::monster_shine(static_cast<std::uint16_t>(r.number));
        EXPECT_EQ(s.glow_mesh, r.mesh) << r.number;
        ASSERT_TRUE(s.breath) << r.number;
        EXPECT_FLOAT_EQ(s.breath->depth, r.amplitude) << r.number;
        EXPECT_FLOAT_EQ(s.breath->base, r.base) << r.number;
        // Optional against optional: a row with nullopt passes only if the record has no pulse
        // speed at all.
        EXPECT_EQ(s.pulse_speed, r.rate) << r.number;
    }
    expect_rgb(assets::monster_shine(155).light, {1, 1, 1}, 155);
}

TEST(MonsterShine, SharedRows) {
    // Pairs with a common partner tie their numbers together: 83 and 701 both equal 43, 435 and
    // 553 both equal 350, and 434 and 555 both equal 356.
    const std::pair<int, int> shared[] = {
        {434, 356}, {435, 350}, {550, 306}, {551, 305}, {553, 350}, {554, 355}, {555, 356},
        {407, 315}, {83, 43}, {701, 43}, {175, 145}, {273, 149},
    };
    for (auto [n, same] : shared)
        EXPECT_EQ(assets::monster_shine_settings(static_cast<std::uint16_t>(n)),
                  assets::monster_shine_settings(static_cast<std::uint16_t>(same)))
            << n << " and " << same;
    expect_layers(assets::monster_shine(435).layers,
                  {layer(Over::Added(), {1, 1, 1}, 0, "Monster/buserbody_r.OZJ"),
                   layer(Over::Added(), {1, 1, 1}, 1, "Monster/busersword_r.OZJ")},
                  435);
}

TEST(MonsterShine, TintsScrollsAndOwnLight) {
    expect_rgb(assets::monster_shine(92).light, {0.5f, 0.1f, 0.1f}, 92);
    expect_rgb(assets::monster_shine(143).light, {1, 0.1f, 0.1f}, 143);
    expect_rgb(assets::monster_shine(706).light, {0.82f, 0.88f, 0.98f}, 706);

    const auto phoenix = assets::monster_shine(77);
    ASSERT_TRUE(phoenix.uv_scroll);
    EXPECT_EQ(phoenix.uv_scroll->mesh, 0);
    EXPECT_FLOAT_EQ(phoenix.uv_scroll->speed_u, 0.0f);
    // EXPECT_FLOAT_EQ scales its tolerance with the value. A fixed margin of 0.0001 would let a
    // speed of 0 pass here.
    EXPECT_FLOAT_EQ(phoenix.uv_scroll->speed_v, -0.0001f);
    expect_layers(phoenix.layers,
                  {layer(Over::Pulse(), {1, 0.5f, 0}), layer(Over::Shell(1.2f), {1, 1, 1}),
                   layer(Over::Shell(1.4f), {1, 1, 1})},
                  77);

    // Great Drakan hides mesh 1 yet draws it in its own red light.
    const auto drakan = assets::monster_shine(75);
    EXPECT_EQ(drakan.colour_gate, 1);
    ASSERT_EQ(drakan.mesh_colours.size(), 1u);
    EXPECT_EQ(drakan.mesh_colours[0].mesh, 1);
    // The extra parentheses are needed because the preprocessor would otherwise split the braced
    // colour at its commas into more macro arguments.
    EXPECT_EQ(drakan.mesh_colours[0].colour, (assets::Rgb{1, 0.1f, 0.1f}));

    const auto lizard = assets::monster_shine(290);
    // A mesh colour does not depend on a gate: this number has the colour alone, while 75 has
    // both.
    EXPECT_FALSE(lizard.colour_gate);
    ASSERT_EQ(lizard.mesh_colours.size(), 1u);
    EXPECT_EQ(lizard.mesh_colours[0].colour, (assets::Rgb{0.6f, 0.4f, 0.4f}));
}

TEST(MonsterShine, TextureOverrides) {
    const auto zaikan = assets::monster_shine(59);
    EXPECT_EQ(zaikan.glow_mesh, -2);
    ASSERT_EQ(zaikan.inventory_textures.size(), 2u);
    EXPECT_EQ(zaikan.inventory_textures[0].mesh, 0);
    // Mesh 0 takes bv02_2 and mesh 1 takes bv01_2, so the digits in the names run against the mesh
    // order. Sorting by name would swap the pictures.
    EXPECT_EQ(zaikan.inventory_textures[0].path, "Monster/bv02_2.OZJ");
    EXPECT_EQ(zaikan.inventory_textures[1].mesh, 1);
    EXPECT_EQ(zaikan.inventory_textures[1].path, "Monster/bv01_2.OZJ");

    const auto wizard = assets::monster_shine(135);
    ASSERT_EQ(wizard.inventory_textures.size(), 1u);
    EXPECT_EQ(wizard.inventory_textures[0].mesh, -2);
    EXPECT_EQ(wizard.inventory_textures[0].path, "Monster/King11.OZJ");
    EXPECT_EQ(wizard.colour_gate, 1);
}

TEST(MonsterShine, FlickerFlatAndOddRows) {
    const auto smith = assets::monster_shine(251);
    EXPECT_TRUE(smith.flicker);
    EXPECT_EQ(smith.glow_mesh, 4);
    EXPECT_TRUE(assets::monster_shine(25).flat);
    EXPECT_TRUE(assets::monster_shine_settings(204)->statue_look);
    EXPECT_EQ(assets::monster_shine(204).layers.size(), 2u);

    const auto archer = assets::monster_shine(236);
    // The level shows up twice in the record, here and in the glow's shine level, and both must
    // say 8.
    EXPECT_EQ(archer.level, 8);
    ASSERT_TRUE(archer.glow);
    EXPECT_EQ(archer.glow->shine_level.of(0), 8);
    EXPECT_EQ(archer.glow->level_colour, (assets::Rgb{1, 0.5f, 0}));
    // A level and a glow do not make the monster an item: the kind stays unset.
    EXPECT_FALSE(archer.kind);

    const auto gate = assets::monster_shine(367);
    ASSERT_TRUE(gate.script);
    ASSERT_EQ(gate.script->passes.size(), 6u);
    // Meshes 1 and 2 are passed first without a texture and then with one. Mesh 3 names a texture
    // both times.
    const std::pair<std::uint8_t, std::optional<std::string_view>> want[] = {
        {1, std::nullopt}, {1, "NPC/khs_kan2gate004.OZJ"}, {2, std::nullopt},
        {2, "NPC/khs_kan2gate003.OZJ"}, {3, "Effect/Chrome01.OZJ"}, {3, "NPC/khs_kan2gate001.OZJ"},
    };
    for (std::size_t i = 0; i < 6; ++i) {
        const auto& p = gate.script->passes[i];
        EXPECT_EQ(p.kind, assets::Pass::Kind::Scripted);
        EXPECT_EQ(p.layer.mesh, want[i].first) << i;
        EXPECT_EQ(p.layer.texture, want[i].second) << i;
        EXPECT_EQ(p.layer.colour, (assets::Rgb{1, 1, 1})) << i;
    }
    EXPECT_TRUE(gate.script->hidden.empty());
}

TEST(MonsterShine, EveryRowKeepsItsPassOrder) {
    // The mesh order is 4, 0, 1, 3, so ordering the passes by mesh index would break this row.
    expect_layers(assets::monster_shine(295).layers,
                  {layer(Over::Chrome(), {1, 0.5f, 0}, 4), layer(Over::Chrome(), {0.75f, 0.65f, 0.5f}, 0),
                   layer(Over::Chrome(), {0.75f, 0.65f, 0.5f}, 1),
                   layer(Over::Chrome(), {0.75f, 0.65f, 0.5f}, 3)},
                  295);
    expect_layers(assets::monster_shine(703).layers,
                  {layer(Over::Chrome(), {0.25f, 0.55f, 1}), layer(Over::Metal(), {0.2f, 0.45f, 1}),
                   layer(Over::Flat(), {0.15f, 0.3f, 0.6f})},
                  703);
    // The second pass spells out an empty mesh only because the texture is the parameter after it.
    expect_layers(assets::monster_shine(132).layers,
                  {layer(Over::Chrome(), {1, 1, 1}),
                   layer(Over::Metal(), {0.3f, 0.3f, 1}, std::nullopt, "Effect/Chrome01.OZJ")},
                  132);
}

}  // namespace
