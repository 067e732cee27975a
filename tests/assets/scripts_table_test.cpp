// The shine-script table at once: every script's tint and mesh lists, every scripted pass, and
// which script each keyed glow row gets at every shine level, as digests worked out from the
// design tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/shine.hpp"
#include "assets/texture.hpp"
#include "support/digest/digest.hpp"
#include "support/digest/over_name.hpp"

namespace {

// The kind's word before the value keeps the kinds apart in a row: a Scale and a Fixed tint can't
// read alike even when their numbers match. The words go into the digest, so changing one changes
// the check below.
std::string tint(const assets::ScriptTint& t) {
    std::string s;
    switch (t.kind) {
    case assets::ScriptTint::Kind::None: return "None";
    case assets::ScriptTint::Kind::Scale: s = "Scale:"; support::put_field(s, t.scale); return s;
    case assets::ScriptTint::Kind::Fixed: s = "Fixed:"; support::put_field(s, t.rgb); return s;
    }
    return "?";
}

// Rows are keyed n + 1 because script numbers start at 1 and 0 stands for no script; the selection
// test relies on the same numbering.
TEST(ShineScriptTable, ScriptsMatchTheDesignTable) {
    support::TableDigest d;
    const auto scripts = assets::all_scripts();
    for (std::size_t n = 0; n < scripts.size(); ++n) {
        const auto& s = scripts[n];
        std::vector<std::string> alphas;
        for (const auto& a : s.alphas) {
            // The mesh number can be negative: the oldScroll script keeps its alpha under mesh -2,
            // so that entry starts with "-2:".
            std::string one = std::to_string(a.mesh) + ":";
            support::put_field(one, a.alpha);
            alphas.push_back(one);
        }
        d.row(n + 1, tint(s.tint), s.hidden, s.mapped, alphas);
    }
    // The count is checked beside the digest so that a lost or added script can be told from a
    // changed value, which moves the digest alone.
    EXPECT_EQ(d.rows(), 58u);
    EXPECT_TRUE(d.check("4fab60ca74fffbb9"));
}

TEST(ShineScriptTable, PassesMatchTheDesignTable) {
    support::TableDigest d;
    const auto scripts = assets::all_scripts();
    for (std::size_t n = 0; n < scripts.size(); ++n)
        for (std::size_t k = 0; k < scripts[n].passes.size(); ++k) {
            const auto& p = scripts[n].passes[k];
            // The fields read below belong to scripted passes, so another kind ends the test here.
            // The label counts from 1, as in 26.5 for the fifth pass of script 26.
            ASSERT_EQ(p.kind, assets::Pass::Kind::Scripted) << n + 1 << "." << k + 1;
            const std::vector<float> pulse{p.pulse_speed, p.pulse_depth, p.pulse_base, p.pulse_abs ? 1.0f : 0.0f};
            d.row(std::to_string(n + 1) + "." + std::to_string(k + 1), support::motion_name(p.motion),
                  support::over_name(p.layer.over), p.layer.texture, p.layer.colour, p.layer.mesh, pulse,
                  support::tone_name(p.tone), p.under);
        }
    EXPECT_EQ(d.rows(), 94u);
    EXPECT_TRUE(d.check("a4053852ed7152f1"));
}

// For every glow row whose key can name a script: the script chosen at each shine level,
// as runs "first-last:script" (0 for none).
TEST(ShineScriptTable, SelectionMatchesTheDesignTable) {
    support::TableDigest d;
    for (unsigned group = 0; group < 16; ++group)
        for (unsigned index = 0; index < 4096; ++index) {
            const auto g = item_glow::glow(std::uint8_t(group), std::uint16_t(index));
            std::optional<std::string_view> key = g.key;
            // The alternative key counts when there is no main key, and just for these two names.
            // Without it the fruits and devilsEye kinds would drop out of the table.
            if (!key && (g.alt_key == "fruits" || g.alt_key == "devilsEye")) key = g.alt_key;
            if (!key) continue;
            const assets::ItemKind kind{std::uint8_t(group), std::uint16_t(index)};
            auto pick = [&](unsigned s) {
                return assets::script_number(assets::find_script(*key, std::uint8_t(s), kind));
            };
            std::vector<std::string> runs;
            unsigned start = 0;
            std::size_t current = pick(0);
            for (unsigned s = 1; s <= 256; ++s) {
                // Level 256 is not asked for, as the cast would turn it into 0. The largest size_t
                // takes its place: it differs from any script number, so it closes the last run at
                // 255. Script 7 at levels 0 to 2 and none above gives "0-2:7" at s = 3 and
                // "3-255:0" at s = 256.
                const std::size_t v = s < 256 ? pick(s) : std::size_t(-1);
                if (v == current) continue;
                runs.push_back(std::to_string(start) + "-" + std::to_string(s - 1) + ":" + std::to_string(current));
                start = s;
                current = v;
            }
            // A key with no script at any level gives this one run and makes no row, so the 62
            // rows are kinds that do get a script.
            if (runs == std::vector<std::string>{"0-255:0"}) continue;
            d.row(std::to_string(group) + "/" + std::to_string(index), *key, runs);
        }
    EXPECT_EQ(d.rows(), 62u);
    EXPECT_TRUE(d.check("b7eb7e66cd3fbf27"));
    EXPECT_EQ(assets::script_number(&assets::special_script()), 58u) << "14/11 at level 13";
}

}  // namespace

namespace {

const char* sampling(assets::Sampling s) {
    switch (s) {
    case assets::Sampling::Own: return "Own";
    case assets::Sampling::LinearRepeat: return "LinearRepeat";
    case assets::Sampling::LinearClamp: return "LinearClamp";
    case assets::Sampling::NearestClamp: return "NearestClamp";
    }
    return "?";
}

// The texture a pass draws, named as the tables name it: an effect file by its name, the
// untextured path as it is, the mesh's own texture as "own".
std::string texture_of(const assets::Pass& p) {
    // The pass is asked with the same folder and file name, so a pass that uses the mesh's texture
    // gives exactly this path and can be recognised by comparing.
    const std::string own = assets::texture_path("Item", "sword.jpg").string();
    const std::string got = p.texture_in("D", "Item", "sword.jpg");
    if (got == own) return "own";
    const std::string effects = (std::filesystem::path("D") / "Effect").string() + "/";
    if (got.starts_with(effects)) return got.substr(effects.size());
    return got;
}

TEST(ShinePassTable, LayerKindsTakeTheirTexturesAndSampling) {
    using K = assets::Over::Kind;
    support::TableDigest d;
    // The loop counts through the enum, so Shell has to stay its last value; a kind placed after
    // it would be left out.
    for (int k = 0; k <= int(K::Shell); ++k) {
        const assets::Over over{K(k), K(k) == K::Shell ? 1.2f : 0.0f};
        const auto bare = assets::Pass::Layered(assets::Layer{over, std::nullopt});
        const auto textured = assets::Pass::Layered(assets::Layer{over, "Effect/bab2.OZJ"});
        std::string name = support::over_name(over);
        // An over name may carry a parameter after a colon; the cut keeps the kind alone. With no
        // colon find gives npos and the whole name stays.
        name = name.substr(0, name.find(':'));
        d.row(name, texture_of(bare), sampling(bare.sampler()), sampling(textured.sampler()));
    }
    EXPECT_EQ(d.rows(), 14u);
    EXPECT_TRUE(d.check("aae9a8d8170a53ac"));
}

TEST(ShinePassTable, FixedPassesTakeTheirTexturesAndSampling) {
    using P = assets::Pass;
    const std::pair<const char*, P> passes[] = {
        {"LevelChrome", P::LevelChrome()}, {"LevelShiny", P::LevelShiny()}, {"HighChrome", P::HighChrome()},
        {"TopChrome", P::TopChrome()},     {"Excellent", P::Excellent()},   {"Ancient", P::Ancient()},
        {"Solid", P::Solid()},
    };
    support::TableDigest d;
    for (const auto& [name, p] : passes) d.row(name, texture_of(p), sampling(p.sampler()));
    EXPECT_EQ(d.rows(), 7u);
    EXPECT_TRUE(d.check("f52c4959db09d7db"));
}

}  // namespace

namespace {

// Every kind a glow row keys: what a model drawn by itself shows instead (inventory textures,
// only some meshes); rows for the kinds that change anything.
TEST(ShineItemViewTable, ViewsMatchTheDesignTable) {
    support::TableDigest d;
    for (unsigned group = 0; group < 16; ++group)
        for (unsigned index = 0; index < 4096; ++index) {
            const auto shine = assets::Shine::make(std::uint8_t(group), std::uint16_t(index), 0, false, false);
            const auto [drawn, view] = shine.as_item();
            if (view.inventory_textures.empty() && !view.meshes) continue;
            std::vector<std::string> textures;
            for (const auto& t : view.inventory_textures) textures.push_back(std::to_string(t.mesh) + ":" + std::string(t.path));
            d.row(std::to_string(group) + "/" + std::to_string(index), textures, view.meshes);
        }
    EXPECT_EQ(d.rows(), 39u);
    EXPECT_TRUE(d.check("45ccfbdbd78c99d7"));
}

}  // namespace
