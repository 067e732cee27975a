// Tests of item shines: shine levels, pass lists, script selection, texture-script flags,
// which passes draw on which meshes, draw classes, pass colours and coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "assets/shine.hpp"
#include "vorn/bmd.hpp"

namespace {

using assets::DrawClass;
using assets::Over;
using assets::Pass;
using assets::Shine;
using K = assets::Pass::Kind;

std::vector<K> kinds(const Shine& s) {
    std::vector<K> out;
    for (const auto& p : s.passes()) out.push_back(p.kind);
    return out;
}

// [SECTION] Shine levels and pass lists

TEST(ShineMake, PassLists) {
    struct Case {
        std::uint8_t group; std::uint16_t index; std::uint8_t level; bool exc, anc;
        std::vector<K> passes;
    };
    // For 0/0 the list grows with the level: chrome at 8, shiny after it at 9, then at 11
    // HighChrome comes in front and the other two change places; at 15 TopChrome stands there
    // instead. A script's passes come last. Ancient gives way to excellent unless the kind refuses
    // excellent, as 12/36 does: with both flags set it gets Ancient.
    const Case cases[] = {
        // 0/19 has a one-pass script: it follows the level passes.
        {0, 19, 6, false, false, {K::Scripted}},
        {0, 19, 7, false, false, {K::LevelChrome, K::Scripted}},
        {0, 19, 13, false, true, {K::TopChrome, K::LevelShiny, K::LevelChrome, K::Ancient, K::Scripted}},
        {0, 19, 13, false, false, {K::TopChrome, K::LevelShiny, K::LevelChrome, K::Scripted}},
        {0, 0, 0, false, false, {}},
        {0, 0, 8, false, false, {K::LevelChrome}},
        {0, 0, 9, false, false, {K::LevelChrome, K::LevelShiny}},
        {0, 0, 10, false, false, {K::LevelChrome, K::LevelShiny}},
        {0, 0, 11, false, false, {K::HighChrome, K::LevelShiny, K::LevelChrome}},
        {0, 0, 15, false, false, {K::TopChrome, K::LevelShiny, K::LevelChrome}},
        {0, 0, 16, false, false, {}},                  // above the drawn range
        {0, 0, 0, true, true, {K::Excellent}},         // never both
        {0, 0, 0, false, true, {K::Ancient}},
        {12, 36, 0, true, false, {K::Scripted, K::Scripted}},           // no excellent for this kind
        {12, 36, 0, true, true, {K::Ancient, K::Scripted, K::Scripted}},
        {14, 0, 1, false, false, {K::LevelChrome}},    // potion: any level becomes 7
        {14, 0, 0, false, false, {}},
        {4, 7, 8, false, false, {}},                   // ammunition at 8 shines as 17
        {14, 11, 13, true, true, {K::Scripted, K::Scripted}},           // its own look at 13
    };
    for (const auto& c : cases) {
        const auto s = Shine::make(c.group, c.index, c.level, c.exc, c.anc);
        EXPECT_EQ(kinds(s), c.passes) << +c.group << "/" << c.index << " +" << +c.level;
    }
}

TEST(ShineMake, ShineLevels) {
    struct Case { std::uint8_t group; std::uint16_t index; std::uint8_t level; std::uint8_t shine; };
    // The shine level isn't always the level given. 13/20 turns 1, 2 and 3 into 8, 9 and 10 but
    // leaves 5 alone. 4/7 at level 4 becomes 9, which fits the 8 that becomes 17 above: twice the
    // level plus one. 14/11 gives 0 at 13, where its own script takes over, and also at 200.
    const Case cases[] = {
        {13, 20, 1, 8}, {13, 20, 2, 9}, {13, 20, 3, 10}, {13, 20, 5, 5}, {13, 20, 0, 0},
        {14, 11, 12, 9}, {14, 11, 13, 0}, {14, 11, 4, 4}, {14, 11, 200, 0},
        {14, 3, 9, 7}, {4, 7, 4, 9}, {14, 17, 9, 13}, {12, 36, 15, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shine::make(c.group, c.index, c.level, false, false).level, c.shine)
            << +c.group << "/" << c.index << " +" << +c.level;
}

TEST(ShineMake, FieldsOfAnItemShine) {
    const auto s = Shine::make(7, 44, 3, true, true);
    // glow is read through on the next line, so an absent row has to stop the test.
    ASSERT_TRUE(s.glow);
    EXPECT_TRUE(s.glow->white_chrome);
    ASSERT_TRUE(s.kind);
    EXPECT_EQ(*s.kind, (assets::ItemKind{7, 44}));
    EXPECT_TRUE(s.excellent);
    EXPECT_TRUE(s.ancient);
    // make() leaves these unset for this item; they are for a caller to fill in, as later tests
    // do.
    EXPECT_FALSE(s.brightness || s.light || s.breath || s.glow_mesh || s.colour_gate);
    EXPECT_TRUE(s.layers.empty() && s.inventory_textures.empty());

    const auto special = Shine::make(14, 11, 13, true, true);
    // Both flags are passed as true; for 14/11 at level 13 make() drops them but keeps the glow
    // row and the kind.
    EXPECT_FALSE(special.excellent);
    EXPECT_FALSE(special.ancient);
    EXPECT_TRUE(special.glow && special.kind);
}

TEST(ShineMake, ScriptSelection) {
    struct Case { std::uint8_t group; std::uint16_t index; std::uint8_t level; std::size_t script; };
    // Expected numbers count from 1, with 0 for no script. A key alone doesn't settle it:
    // sylphWindBow gives 33, 31 or 32 by item kind, and deadlyStaff 24, 25 or 26 by level, with
    // level 16 falling back to 24. The fruits scripts go up with the level and stop at 6: level 3
    // gives 5, levels 4 and 5 both give 6.
    const Case cases[] = {
        {13, 38, 2, 37}, {13, 38, 3, 0},                                  // harmonyShine
        {5, 30, 6, 24}, {5, 30, 8, 25}, {5, 30, 9, 26}, {5, 30, 15, 26}, {5, 30, 16, 24},  // deadlyStaff
        {13, 15, 5, 6}, {13, 15, 4, 6}, {13, 15, 0, 2}, {13, 15, 3, 5},  // fruits by alt key
        {2, 14, 0, 33}, {4, 21, 0, 33}, {0, 22, 0, 31}, {5, 12, 0, 32}, // sylphWindBow
        {14, 7, 0, 27}, {14, 7, 1, 28}, {14, 7, 2, 0},                   // siegePotion by level
        {14, 17, 0, 15},                                                  // devilsEye by alt key
        {14, 18, 0, 0},                                                   // devilsKey: no script
        {14, 11, 13, 58}, {14, 11, 12, 0},
        {3, 11, 0, 1}, {14, 28, 0, 7}, {13, 49, 0, 14}, {12, 39, 0, 18},
        {0, 20, 0, 20}, {0, 32, 0, 0},                                    // "textured": no script
    };
    for (const auto& c : cases) {
        const auto s = Shine::make(c.group, c.index, c.level, false, false);
        EXPECT_EQ(assets::script_number(s.script), c.script) << +c.group << "/" << c.index << " +" << +c.level;
    }
}

TEST(Scripts, PassesOfRowsWithManyPasses) {
    const auto* flamberge = assets::find_script("flamberge", 0, {0, 26});
    ASSERT_NE(flamberge, nullptr);
    ASSERT_EQ(flamberge->passes.size(), 5u);
    const auto& last = flamberge->passes[4];
    EXPECT_EQ(last.kind, K::Scripted);
    EXPECT_EQ(last.motion.kind, assets::UvMotion::Kind::Frames);
    EXPECT_EQ(last.motion.axis, 1);
    EXPECT_EQ(last.layer.mesh, 5);
    EXPECT_EQ(flamberge->hidden.size(), 4u);

    const auto* shield = assets::find_script("elementalShield", 0, {6, 16});
    ASSERT_NE(shield, nullptr);
    ASSERT_EQ(shield->alphas.size(), 2u);
    EXPECT_EQ(shield->alphas[1].mesh, 3);
    EXPECT_EQ(shield->alphas[1].alpha, 0.5f);

    const auto* scroll = assets::find_script("oldScroll", 0, {13, 49});
    ASSERT_NE(scroll, nullptr);
    ASSERT_EQ(scroll->alphas.size(), 1u);
    // -2 stands for every mesh of the model, so one entry fades the whole scroll.
    EXPECT_EQ(scroll->alphas[0].mesh, -2);
    EXPECT_EQ(scroll->alphas[0].alpha, 0.7f);

    const auto* cloak = assets::find_script("wingsOfDarkness", 0, {12, 6});
    ASSERT_NE(cloak, nullptr);
    EXPECT_TRUE(cloak->passes[0].under);
    EXPECT_EQ(cloak->passes[0].tone, assets::Tone::White);
    EXPECT_EQ(cloak->tint.kind, assets::ScriptTint::Kind::Fixed);
}

// [SECTION] Texture scripts

TEST(TextureScript, Flags) {
    struct Case { std::string_view name; bool glow, hidden, no_shine, skin; };
    // Marks are the letters between the first underscore and the point, in upper or lower case.
    // One to four of them count, and they must all be R, H, N or S; a single other letter, as in
    // _RX, voids the lot. R sets glow, H hidden and N no shine, while S is accepted and sets
    // nothing. The skin flag comes from the start of the name and adds to the marks: hair_R.tga
    // has both.
    const Case cases[] = {
        {"sword_R.jpg", true, false, false, false},
        {"sword_r.tga", true, false, false, false},
        {"sword_RHN.jpg", true, true, true, false},
        {"sword_S.jpg", false, false, false, false},
        {"sword_X.jpg", false, false, false, false},
        {"sword_RRRRR.jpg", false, false, false, false},   // five marks: not a mark list
        {"sword_.jpg", false, false, false, false},
        {"sword_RX.jpg", false, false, false, false},
        {"sword_NRHS.jpg", true, true, true, false},
        {"hide_R.jpg", false, true, false, false},         // "hid" wins over marks
        {"HIDDEN", false, true, false, false},
        {"hair_R.tga", true, false, false, true},
        {"SkinClass01.jpg", false, false, false, true},
        {"LevelArmor.jpg", false, false, false, true},
        {"Data\\Item\\hair_n.jpg", false, false, true, true},
        {"Item/sub_dir_R/plain.jpg", false, false, false, false},  // folders are not looked at
        {"a_b_R.jpg", false, false, false, false},         // the first underscore counts
        {"sword", false, false, false, false},
        {"stone_R", true, false, false, false},            // no point: the whole name is the stem
        {"", false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto ts = assets::TextureScript::of(c.name);
        EXPECT_EQ(ts, (assets::TextureScript{c.glow, c.hidden, c.no_shine, c.skin})) << c.name;
    }
}

// [SECTION] Draws

TEST(PassDraws, FlatLayerSkipsTgaInAnyCase) {
    // The fields are the way to draw, the texture, the colour and the mesh; an empty mesh field
    // doesn't tie the layer to one mesh.
    const assets::Layer flat{Over::Flat(), std::nullopt, {1, 1, 1}, std::nullopt};
    Shine s;
    const auto p = Pass::Layered(flat);
    EXPECT_FALSE(p.draws(s, 0, "a.tga", true));
    EXPECT_FALSE(p.draws(s, 0, "a.TgA", true));
    EXPECT_TRUE(p.draws(s, 0, "a.jpg", true));
    s.glow_mesh = -2;
    EXPECT_FALSE(p.draws(s, 3, "a.jpg", true));
    // Environment-mapped layers stay off no-shine textures; own-texture layers do not.
    EXPECT_FALSE(Pass::Layered({Over::Chrome()}).draws(s, 0, "a_N.jpg", true));
    EXPECT_TRUE(Pass::Layered({Over::Added()}).draws(s, 0, "a_N.jpg", true));
    EXPECT_FALSE(Pass::Layered({Over::Added(), std::nullopt, {1, 1, 1}, 2}).draws(s, 1, "a.jpg", true));
}

TEST(PassDraws, ExcellentOnHelmAloneAndWorn) {
    const auto s = Shine::make(7, 39, 0, true, false);
    const auto exc = Pass::Excellent();
    // The last argument changes the answer for the same mesh: with true, mesh 2 alone of these
    // three takes the pass; with false, mesh 0 takes it too. A hidden texture stops it.
    EXPECT_FALSE(exc.draws(s, 0, "a.jpg", true));
    EXPECT_FALSE(exc.draws(s, 1, "a.jpg", true));
    EXPECT_TRUE(exc.draws(s, 2, "a.jpg", true));
    EXPECT_TRUE(exc.draws(s, 0, "a.jpg", false));
    EXPECT_TRUE(exc.draws(s, 2, "a_N.jpg", false));  // no-shine does not stop the excellent pass
    EXPECT_FALSE(exc.draws(s, 1, "a_H.jpg", false));
    // 7/59 names mesh 1 wherever it is drawn.
    const auto t = Shine::make(7, 59, 0, true, false);
    EXPECT_TRUE(exc.draws(t, 1, "a.jpg", false));
    EXPECT_FALSE(exc.draws(t, 0, "a.jpg", true));
}

TEST(PassDraws, LevelAndChromeMeshes) {
    struct Case { std::uint8_t group; std::uint16_t index; K kind; std::size_t mesh; std::string_view tex; bool drawn; };
    // A glow row holds separate mesh rules for the level passes and for chrome. For 0/27 the first
    // names mesh 0 alone, so LevelShiny skips mesh 1, while HighChrome still goes there.
    const Case cases[] = {
        {0, 20, K::LevelChrome, 0, "a.jpg", true},
        {0, 20, K::LevelChrome, 1, "a.jpg", false},     // Except 1
        {0, 20, K::TopChrome, 1, "a.jpg", false},
        {0, 27, K::LevelShiny, 1, "a.jpg", false},      // Only [0]
        {0, 27, K::HighChrome, 1, "a.jpg", true},       // chrome meshes stay All
        {0, 10, K::LevelChrome, 1, "a.jpg", false},     // bare mesh
        {0, 10, K::Ancient, 1, "a.jpg", false},
        {0, 10, K::Ancient, 0, "a.jpg", true},
        {0, 0, K::LevelChrome, 0, "a_N.jpg", false},    // no-shine texture
        {0, 0, K::Excellent, 0, "a_N.jpg", true},
        {14, 64, K::HighChrome, 0, "a.jpg", false},     // chrome Except 0
    };
    for (const auto& c : cases) {
        const auto s = Shine::make(c.group, c.index, 13, false, false);
        // The pass is built from its kind alone and isn't taken from the shine's list. draws()
        // judges mesh and texture, not whether the shine has the pass: Excellent is drawn on 0/0
        // although this shine is not excellent.
        EXPECT_EQ(Pass{c.kind}.draws(s, c.mesh, c.tex, true), c.drawn)
            << +c.group << "/" << c.index << " mesh " << c.mesh << " " << c.tex;
    }
}

TEST(PassDraws, ScriptedPasses) {
    // 0/10 takes no shine on mesh 1; its own-texture kinds go there all the same.
    auto s = Shine::make(0, 10, 0, false, false);
    // Chrome is environment-mapped and obeys the kind's mesh rules; Added lays on the mesh's own
    // texture and ignores both those rules and the no-shine mark. A hidden texture still stops
    // Added.
    const Pass chrome{K::Scripted, {Over::Chrome(), std::nullopt, {1, 1, 1}, std::nullopt}};
    const Pass added{K::Scripted, {Over::Added(), std::nullopt, {1, 1, 1}, std::nullopt}};
    EXPECT_FALSE(chrome.draws(s, 1, "a.jpg", true));
    EXPECT_TRUE(chrome.draws(s, 0, "a.jpg", true));
    EXPECT_TRUE(added.draws(s, 1, "a.jpg", true));
    EXPECT_TRUE(added.draws(s, 0, "a_N.jpg", true));
    EXPECT_FALSE(added.draws(s, 0, "a_H.jpg", true));
    // Without a glow row only layers, scripted passes and a Solid on its mesh are drawn.
    Shine monster;
    EXPECT_FALSE(Pass::LevelChrome().draws(monster, 0, "a.jpg", true));
    EXPECT_TRUE(chrome.draws(monster, 0, "a.jpg", true));
    // The rule names mesh 2, so Solid goes there and not on mesh 1; with Off below, Solid is
    // refused.
    monster.solid = {assets::SolidRule::Kind::Mesh, 2, {1, 0, 0}};
    EXPECT_TRUE(Pass::Solid().draws(monster, 2, "a.jpg", true));
    EXPECT_FALSE(Pass::Solid().draws(monster, 1, "a.jpg", true));
    monster.solid = {assets::SolidRule::Kind::Off};
    EXPECT_FALSE(Pass::Solid().draws(monster, 0, "a.jpg", true));
}

TEST(ShinePasses, SolidReplacesEverything) {
    auto s = Shine::make(0, 19, 13, true, false);
    s.solid = {assets::SolidRule::Kind::Off};
    // Even with the rule Off the list is Solid alone. As draws() turns Solid down for that rule,
    // the item ends up without its level, excellent and script passes and without a Solid in their
    // place.
    EXPECT_EQ(kinds(s), std::vector<K>{K::Solid});
    static constexpr assets::Layer LAYERS[] = {{Over::Pulse()}, {Over::Metal()}};
    Shine m;
    m.layers = LAYERS;
    EXPECT_EQ(kinds(m), (std::vector<K>{K::Layer, K::Layer}));
}

TEST(ShinePasses, LayersThenLevelThenExcellentThenScript) {
    static constexpr assets::Layer LAYERS[] = {{Over::Gild()}};
    auto s = Shine::make(0, 19, 9, true, true);
    s.layers = LAYERS;
    EXPECT_EQ(kinds(s), (std::vector<K>{K::Layer, K::LevelChrome, K::LevelShiny, K::Excellent, K::Scripted}));
}

TEST(ShineTint, LevelBands) {
    struct Case { std::uint8_t level; float t; assets::Rgb tint; };
    // Levels 2 and 16 lie outside the bands and stay white. At t = 0 the coloured bands are a
    // strength of 0.6 times a colour: (1, 0.6, 0.6) for levels 3 and 4 gives (0.6, 0.36, 0.36),
    // and (0.5, 0.7, 1) for level 5 gives (0.3, 0.42, 0.6). From 7 the tint is grey, and level 8
    // has the same value at t = 500.
    const Case cases[] = {
        {2, 0, {1, 1, 1}}, {3, 0, {0.6f, 0.36f, 0.36f}}, {4, 0, {0.6f, 0.36f, 0.36f}},
        {5, 0, {0.3f, 0.42f, 0.6f}}, {7, 0, {0.8f, 0.8f, 0.8f}}, {8, 500, {0.8f, 0.8f, 0.8f}},
        {9, 0, {0.9f, 0.9f, 0.9f}}, {15, 0, {0.9f, 0.9f, 0.9f}}, {16, 0, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        const auto got = assets::level_tint(c.level, c.t);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(got[i], c.tint[i]) << +c.level << " channel " << i;
    }
}

// [SECTION] Draw classes and brightness

TEST(ShineBase, DrawClasses) {
    struct Case { Shine shine; std::size_t mesh; std::string_view tex; DrawClass cls; };
    Shine gated;
    static constexpr assets::MeshColour COLOURS[] = {{1, {1, 0, 0}}};
    // Through -2 the gate covers every mesh and hides those without a colour of their own: mesh 1
    // has one and is Plain, mesh 0 has none and is Hidden.
    gated.colour_gate = -2;
    gated.mesh_colours = COLOURS;
    Shine glow_one;
    glow_one.glow_mesh = 1;
    // Some rows show which rule wins where two meet. A script's alpha beats the _R mark, so mesh 1
    // of 6/16 is Plain although its texture asks for Glow. A glow_mesh of 1 adds to the marks and
    // doesn't take the glow away from an _R texture on mesh 0.
    const Case cases[] = {
        {Shine::make(0, 0, 0, false, false), 0, "a_H.jpg", DrawClass::Hidden},
        {Shine::make(0, 0, 0, false, false), 0, "a_R.jpg", DrawClass::Glow},
        {Shine::make(0, 0, 0, false, false), 0, "a.jpg", DrawClass::Plain},
        {Shine::make(0, 5, 0, false, false), 1, "a.jpg", DrawClass::Glow},   // glow mesh of its kind
        {Shine::make(0, 5, 0, false, false), 0, "a.jpg", DrawClass::Plain},
        {Shine::make(4, 6, 0, false, false), 3, "a.jpg", DrawClass::Glow},   // every mesh of its kind
        {Shine::make(3, 11, 0, false, false), 1, "a.jpg", DrawClass::Hidden}, // script hides 0 and 1
        {Shine::make(4, 18, 0, false, false), 0, "a.jpg", DrawClass::Mapped}, // script maps mesh 0
        {Shine::make(6, 16, 0, false, false), 1, "a_R.jpg", DrawClass::Plain}, // translucent by script
        {Shine::make(13, 49, 0, false, false), 0, "a_R.jpg", DrawClass::Plain},
        {gated, 0, "a.jpg", DrawClass::Hidden},
        {gated, 1, "a.jpg", DrawClass::Plain},
        {glow_one, 1, "a.jpg", DrawClass::Glow},
        {glow_one, 0, "a_R.jpg", DrawClass::Glow},
        {glow_one, 0, "a.jpg", DrawClass::Plain},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shine.base(c.mesh, c.tex), c.cls) << c.mesh << " " << c.tex;
}

TEST(ShineBlendLight, Rules) {
    Shine s;
    EXPECT_EQ(s.blend_light(1234.0f), 1.0f);
    s.brightness = 0.3f;
    EXPECT_EQ(s.blend_light(1234.0f), 0.3f);
    // This breath takes the light down to the floor of 0. Flicker, switched on next, overrides
    // that with its own range of 0.2 to 0.9.
    s.breath = assets::Breath{1.0f, -2.0f};
    EXPECT_EQ(s.blend_light(1234.0f), 0.0f);  // never below zero
    s.flicker = true;
    // A stride of 13 ms meets each full 40 ms step at least three times, so a value that changed
    // inside a step would show.
    for (float t = 0.0f; t < 4000.0f; t += 13.0f) {
        const float v = s.blend_light(t);
        EXPECT_GE(v, 0.2f - 1e-6f);
        EXPECT_LE(v, 0.9f + 1e-6f);
        EXPECT_EQ(v, s.blend_light(std::floor(t / 40.0f) * 40.0f));  // steady within a 40 ms step
    }
    auto wing = Shine::make(13, 0, 0, false, false);
    EXPECT_EQ(wing.blend_light(500.0f), 1.0f);
    wing.wing = true;
    EXPECT_EQ(wing.blend_light(500.0f), 0.1f);
    EXPECT_FLOAT_EQ(Shine::make(12, 5, 0, false, false).blend_light(0.0f), 0.25f);
    EXPECT_FLOAT_EQ(Shine::make(0, 10, 0, false, false).blend_light(0.0f), 0.7f);
}

// [SECTION] Colours

TEST(PassColor, Examples) {
    const auto s = Shine::make(7, 17, 13, false, true);
    // The light is uneven so that a pass that uses it can be told from one that does not.
    // HighChrome multiplies by it: 1 * 0.5 * 0.9 = 0.45 in red and 0.5 * 1 * 0.9 = 0.45 in green.
    // Ancient doesn't: red stays 1 * 0.4 = 0.4.
    const assets::Rgb b{0.5f, 1.0f, 1.0f};
    EXPECT_EQ(Pass::LevelChrome().color(s, b, 0.0f), (assets::Rgb{0.5f, 0.5f, 0.8f}));
    const auto hc = Pass::HighChrome().color(s, b, 0.0f);  // (1, 0.5, 0) x B x 0.9
    EXPECT_FLOAT_EQ(hc[0], 0.45f);
    EXPECT_FLOAT_EQ(hc[1], 0.45f);
    EXPECT_FLOAT_EQ(hc[2], 0.0f);
    // 7/44 has white_chrome in its glow row, which makes TopChrome plain white in spite of the
    // dimmer red in the light.
    EXPECT_EQ(Pass::TopChrome().color(Shine::make(7, 44, 13, false, false), b, 0.0f), (assets::Rgb{1, 1, 1}));
    const auto ex = Pass::Excellent().color(s, b, 0.0f);
    EXPECT_FLOAT_EQ(ex[0], 0.5f);
    EXPECT_FLOAT_EQ(ex[1], 0.15f);
    EXPECT_FLOAT_EQ(ex[2], 0.5f);
    const auto an = Pass::Ancient().color(s, b, 0.0f);  // (1, 0.7, 0.2) x 0.4
    EXPECT_FLOAT_EQ(an[0], 0.4f);
    EXPECT_FLOAT_EQ(an[2], 0.2f * 0.4f);
    Shine none;
    EXPECT_EQ(Pass::LevelShiny().color(none, b, 0.0f), (assets::Rgb{1.0f, 0.5f, 0.0f}));
}

TEST(PassColor, ScriptedTones) {
    // Level 3 tint at t = 0: v = 0.6, (0.6, 0.36, 0.36).
    const auto s = Shine::make(0, 0, 3, false, false);
    Pass p{K::Scripted, {Over::Added(), std::nullopt, {1, 1, 1}, std::nullopt}};
    p.tone = assets::Tone::Tinted;
    auto c = p.color(s, {1, 1, 1}, 0.0f);
    EXPECT_FLOAT_EQ(c[0], 0.6f);
    EXPECT_FLOAT_EQ(c[1], 0.36f);
    // Normalised divides by the largest channel: (0.6, 0.36, 0.36) / 0.6 = (1, 0.6, 0.6).
    p.tone = assets::Tone::Normalised;
    c = p.color(s, {1, 1, 1}, 0.0f);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 0.6f);
    EXPECT_EQ(p.color(s, {0, 0, 0}, 0.0f), (assets::Rgb{1, 1, 1}));  // black normalises to white
    // Normalising divides; times the reciprocal would be one bit off in these channels.
    EXPECT_EQ(p.color(Shine{}, {0.1f, 0.2f, 0.3f}, 0.0f), (assets::Rgb{0.1f / 0.3f, 0.2f / 0.3f, 1.0f}));
    p.tone = assets::Tone::White;
    p.pulse_speed = 0.001f;
    p.pulse_depth = 1.0f;
    p.pulse_base = 0.0f;
    p.pulse_abs = true;
    // White starts from 1 and drops the light of 0.2. The factor is base + depth * sin(t * speed),
    // and 4712 ms * 0.001 is three halves of pi. With pulse_abs the sine of -1 counts as 1;
    // without it the result is held at 0.
    const float t = 3.0f * 3.14159265f / 2.0f * 1000.0f;  // sin = -1, |sin| = 1
    EXPECT_NEAR(p.color(s, {0.2f, 0.2f, 0.2f}, t)[0], 1.0f, 1e-4f);
    p.pulse_abs = false;
    EXPECT_EQ(p.color(s, {0.2f, 0.2f, 0.2f}, t)[0], 0.0f);  // clamped at zero
    // A script with a fixed tint takes no level tint.
    const auto fixed = Shine::make(13, 11, 3, false, false);  // lifeStone
    p.tone = assets::Tone::Tinted;
    // The pulse goes back to a constant 1; with the base left at 0 the result would be black and
    // say nothing about the tint. Had the level 3 tint been applied, red would be 0.3 instead of
    // 0.5.
    p.pulse_speed = 0.0f;
    p.pulse_depth = 0.0f;
    p.pulse_base = 1.0f;
    EXPECT_EQ(p.color(fixed, {0.5f, 0.5f, 0.5f}, 0.0f), (assets::Rgb{0.5f, 0.5f, 0.5f}));
}

// [SECTION] Coordinates

TEST(PassUv, FramesStepThroughQuarters) {
    // The v coordinate jumps a quarter of the texture every 80 ms and starts over at 320; 79.9
    // still belongs to the first quarter. These fractions are exact in binary, so they can be
    // compared with EXPECT_EQ.
    Pass p{K::Scripted, {Over::Added(), std::nullopt, {1, 1, 1}, std::nullopt}, assets::UvMotion::Frames(20.0f, 1)};
    struct Case { float t; float dv; };
    const Case cases[] = {{0, 0}, {80, 0.25f}, {160, 0.5f}, {240, 0.75f}, {320, 0}, {79.9f, 0}};
    for (auto c : cases) {
        const auto uv = p.uv({0, 0, 1}, {0.125f, 0.5f}, c.t);
        EXPECT_EQ(uv[0], 0.125f) << c.t;
        EXPECT_EQ(uv[1], 0.5f + c.dv) << c.t;
    }
    // The same motion on an environment-mapped layer is ignored.
    Pass chrome = p;
    chrome.layer.over = Over::Chrome();
    EXPECT_EQ(chrome.uv({0, 0.2f, 0.4f}, {0.125f, 0.5f}, 80.0f),
              Pass::Layered({Over::Chrome()}).uv({0, 0.2f, 0.4f}, {0.125f, 0.5f}, 80.0f));
}

TEST(PassUv, Mappings) {
    const assets::Vec3 n{0.2f, 0.4f, 0.6f};
    const assets::Uv own{0.3f, 0.7f};
    EXPECT_EQ(Pass::Excellent().uv(n, own, 5.0f), own);
    const auto shiny = Pass::LevelShiny().uv(n, own, 123.0f);
    EXPECT_FLOAT_EQ(shiny[0], 0.5f);
    EXPECT_FLOAT_EQ(shiny[1], 0.7f);
    const auto sweep = Pass::LevelChrome().uv(n, own, 12000.0f);  // T1 = 0.2
    EXPECT_FLOAT_EQ(sweep[0], 0.5f);
    EXPECT_FLOAT_EQ(sweep[1], 0.6f);
    const auto anc = Pass::Ancient().uv(n, own, 0.0f);
    // Coordinates may leave the range 0 to 1 and aren't brought back; the pass's sampler settles
    // what is read there, and Ancient's clamps.
    EXPECT_FLOAT_EQ(anc[0], -0.52f);
    EXPECT_FLOAT_EQ(anc[1], 1.52f);
    const auto drift = Pass::HighChrome().uv(n, own, 0.0f);  // d = -0.4
    EXPECT_FLOAT_EQ(drift[0], -0.8f + 0.8f * 0.8f);
    EXPECT_FLOAT_EQ(drift[1], -1.2f + 0.6f);
    const auto swirl = Pass::TopChrome().uv(n, own, 0.0f);  // c = 1, s = 0, w = 0.8
    EXPECT_FLOAT_EQ(swirl[0], 0.2f + 0.8f);
    EXPECT_FLOAT_EQ(swirl[1], 1.0f - 0.8f - 0.3f);
}

TEST(PassUv, Motions) {
    auto scripted = [](assets::UvMotion m) {
        return Pass{K::Scripted, {Over::Opaque(), std::nullopt, {1, 1, 1}, std::nullopt}, m};
    };
    const assets::Vec3 n{0, 0, 1};
    // Time times speed is 1.5 and -1.5, and the whole part is cut off: -1.5 leaves -0.5, where a
    // floor would leave 0.5.
    auto uv = scripted(assets::UvMotion::Scroll(0.0005f, -0.0005f)).uv(n, {0, 0}, 3000.0f);
    EXPECT_FLOAT_EQ(uv[0], 0.5f);   // fraction of 1.5
    EXPECT_FLOAT_EQ(uv[1], -0.5f);  // cut toward zero keeps the sign
    // The time is first wrapped by the period: 5000 mod 4000 = 1000, times 0.0004 = 0.4, added to
    // the start of -0.7.
    uv = scripted(assets::UvMotion::Sweep(4000.0f, 0.0004f, 0.0f, -0.7f, 0.0f)).uv(n, {0, 0}, 5000.0f);
    EXPECT_FLOAT_EQ(uv[0], -0.7f + 0.4f);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
    for (float t : {0.0f, 40.0f, 1000.0f, 1e7f}) {
        uv = scripted(assets::UvMotion::Jitter()).uv(n, {0, 0}, t);
        EXPECT_GE(uv[0], 0.0f);
        EXPECT_LE(uv[0], 0.9f + 1e-6f);
        // t + 39 - fmod(t, 40) is a later moment of the same 40 ms step: 1000 starts a step, so it
        // is compared with 1039 and has to give the same jitter.
        EXPECT_EQ(uv, scripted(assets::UvMotion::Jitter()).uv(n, {0, 0}, t + 39.0f - std::fmod(t, 40.0f)));
    }
    // Step 1: h = 0x9E3779B1, a = 0x9E37 -> 3, b = 0xF1BB -> 3.
    uv = scripted(assets::UvMotion::Jitter()).uv(n, {0, 0}, 40.0f);
    // The digits are remainders by ten: 0x9E37 is 40503 and 0xF1BB is 61883, both leaving 3, and a
    // tenth of that is the offset.
    EXPECT_FLOAT_EQ(uv[0], 0.3f);
    EXPECT_FLOAT_EQ(uv[1], 0.3f);
    // Step 2 wraps: h = 0x3C6EF362, a = 0x3C6E -> 0, b = 0x8FF3 -> 1.
    uv = scripted(assets::UvMotion::Jitter()).uv(n, {0, 0}, 80.0f);
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.1f);
    uv = scripted(assets::UvMotion::Wave(0.001f)).uv(n, {0.1f, 0.2f}, 3.14159265f / 2.0f * 1000.0f);
    EXPECT_FLOAT_EQ(uv[0], 1.1f);
    EXPECT_EQ(uv[1], 0.2f);
}

// [SECTION] Samplers and textures

TEST(PassTexture, SamplersAndPaths) {
    struct Case { Pass pass; assets::Sampling sampling; std::string path; };
    using S = assets::Sampling;
    auto scripted = [](Over over, std::optional<std::string_view> tex) {
        return Pass{K::Scripted, {over, tex, {1, 1, 1}, std::nullopt}};
    };
    // The sampling depends on the texture as well as on the kind of pass: Added uses Own for the
    // mesh's texture and LinearRepeat for Effect/x.OZJ, but NearestClamp for Chrome07 in a
    // scripted pass. Shell keeps Own even with a named texture.
    const Case cases[] = {
        {Pass::LevelChrome(), S::LinearRepeat, "/d/Effect/Chrome01.OZJ"},
        {Pass::LevelShiny(), S::LinearClamp, "/d/Effect/Shiny01.OZJ"},
        {Pass::TopChrome(), S::NearestClamp, "/d/Effect/Chrome02.OZJ"},
        {Pass::Ancient(), S::NearestClamp, "/d/Effect/Chrome02.OZJ"},
        {Pass::Excellent(), S::Own, "/m/Sword01.OZT"},
        {Pass::Layered({Over::Added()}), S::Own, "/m/Sword01.OZT"},
        {Pass::Layered({Over::Added(), "Effect/x.OZJ"}), S::LinearRepeat, "/d/Effect/x.OZJ"},
        {Pass::Layered({Over::Shell(1.1f), "Effect/x.OZJ"}), S::Own, "/d/Effect/x.OZJ"},
        {Pass::Layered({Over::Flat()}), S::LinearRepeat, "fx:untextured"},
        {Pass::Layered({Over::Chrome4()}), S::NearestClamp, "/d/Effect/Chrome02.OZJ"},
        {Pass::Layered({Over::Metal()}), S::LinearClamp, "/d/Effect/Shiny01.OZJ"},
        {scripted(Over::Added(), "Effect/Chrome07.OZJ"), S::NearestClamp, "/d/Effect/Chrome07.OZJ"},
        {scripted(Over::Added(), "Effect/energy01.OZJ"), S::NearestClamp, "/d/Effect/energy01.OZJ"},
        {scripted(Over::Added(), "Item/soketmagic_stape02.OZJ"), S::LinearClamp, "/d/Item/soketmagic_stape02.OZJ"},
        {scripted(Over::Color(), std::nullopt), S::LinearRepeat, "fx:untextured"},
        {scripted(Over::Opaque(), std::nullopt), S::Own, "/m/Sword01.OZT"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.pass.sampler(), c.sampling) << c.path;
        // A mesh's texture name loses its folders, here split by backslashes, and has its
        // extension changed: TGA becomes OZT. A jpeg name and a name without an extension become
        // OZJ below.
        EXPECT_EQ(c.pass.texture_in("/d", "/m", "Data\\Item\\Sword01.TGA"), c.path);
    }
    EXPECT_EQ(Pass::Excellent().texture_in("/d", "/m", "sword.jpeg"), "/m/sword.OZJ");
    EXPECT_EQ(Pass::Excellent().texture_in("/d", "/m", "sword"), "/m/sword.OZJ");
}

TEST(PassCards, OnlyUnmaskedTgaChromePasses) {
    EXPECT_TRUE(Pass::LevelChrome().takes_cards("a.TGA", false));
    EXPECT_TRUE(Pass::Ancient().takes_cards("a.tga", false));
    EXPECT_FALSE(Pass::Ancient().takes_cards("a.tga", true));
    EXPECT_FALSE(Pass::Ancient().takes_cards("a.jpg", false));
    EXPECT_FALSE(Pass::Excellent().takes_cards("a.tga", false));
    EXPECT_FALSE(Pass::Solid().takes_cards("a.tga", false));
}

// A fan of 12 triangles and one loose triangle: the loose one is a card.
vorn::BmdMesh fan_with_card(std::string texture) {
    vorn::BmdMesh mesh;
    // Vertex 0 is the hub, 1 to 13 the rim of the fan and 14 to 16 the loose triangle, 17 in all.
    // The twelve fan triangles share the hub; the last one shares no vertex with them, which makes
    // it a piece by itself.
    mesh.vertices.resize(17);
    for (std::int16_t i = 1; i <= 12; ++i)
        for (std::int16_t v : {std::int16_t{0}, i, static_cast<std::int16_t>(i + 1)}) mesh.corners.push_back({v, 0, 0});
    for (std::int16_t v : {14, 15, 16}) mesh.corners.push_back({v, 0, 0});
    mesh.texture = std::move(texture);
    return mesh;
}

TEST(PassCards, FlagsTheLoosePiece) {
    const auto mesh = fan_with_card("Item/Shield01.TGA");
    const auto flags = Pass::HighChrome().cards(mesh, false);
    // One flag per triangle: 12 for the fan, then the loose one at index 12.
    ASSERT_EQ(flags.size(), 13u);
    EXPECT_TRUE(flags[12]);
    EXPECT_FALSE(flags[0]);
    // An empty list, not a list of false flags, means that there are no cards; a mask, a pass that
    // takes none and a texture that isn't TGA all end there.
    EXPECT_TRUE(Pass::HighChrome().cards(mesh, true).empty());
    EXPECT_TRUE(Pass::Excellent().cards(mesh, false).empty());
    EXPECT_TRUE(Pass::HighChrome().cards(fan_with_card("Item/Shield01.jpg"), false).empty());
    auto whole = fan_with_card("a.tga");
    // 12 triangles of 3 corners are 36, so this drops the loose triangle.
    whole.corners.resize(36);  // no loose piece: nothing singled out
    EXPECT_TRUE(Pass::LevelChrome().cards(whole, false).empty());
}

}  // namespace
