// The loader's materials over a tiny data folder: which blend mode each texture gets, the
// cache keys that keep the kinds apart, variants of existing materials, alpha-tested map
// objects, and missing or broken textures drawn white with a warning.
#include <gtest/gtest.h>

#include <cstdlib>

#include "assets/kinds.hpp"
#include "assets/loader.hpp"
#include "assets/shine.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/assets/logged.hpp"

namespace tf = test_formats;
namespace fs = std::filesystem;
using engine::render::AlphaMode;

namespace {

using namespace logged::assets;

// Each test gets a fresh fixture: its own folder, empty stores, an empty cache and a new log. That
// is why the tests can check exact counts of materials and log lines. The loader is built from the
// four stores, so it has to be declared after them.
class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        tf::use_folders(root.path());
        tf::write(data("Item/plain.OZJ"), tf::ozj(tf::Pic::solid(2, 2, 200, 100, 50)));
        // The last argument is alpha. At 128 of 255 this picture makes its material use coverage,
        // while plain.OZJ has no alpha and stays opaque.
        tf::write(data("Item/cut.OZT"), tf::ozt(tf::Pic::solid(2, 2, 200, 100, 50, 128)));
        tf::write(data("Effect/spark01.OZJ"), tf::ozj(tf::Pic::solid(2, 2, 90, 90, 90)));
        tf::write(data("Effect/halo.OZT"), tf::ozt(tf::Pic::solid(2, 2, 200, 200, 200, 100)));
    }
    // Environment variables belong to the whole process and would outlive the fixture, so they are
    // cleared here to keep one test's folders from reaching the next.
    void TearDown() override {
        unsetenv("VORN_DATA");
        unsetenv("VORN_OVERLAY");
        unsetenv("XDG_DATA_HOME");
    }
    fs::path data(const fs::path& rel) const { return root / "Data" / rel; }
    const engine::render::StandardMaterial& mat(assets::MaterialHandle h) const { return materials.get(h); }

    tf::TempDir root{"materials"};
    assets::Meshes meshes;
    assets::Materials materials;
    assets::Images images;
    assets::Cache cache;
    assets::Loader loader{meshes, materials, images, cache};
    support::LogCapture log;
};

// The rows fix the edges of the rule: case is ignored, the extension may be missing, and "light"
// alone is not enough, since torch_light_01 matches but torchlight01 and light_1 do not.
TEST(AdditiveNames, StemLoweredContainsAnyName) {
    const struct {
        const char* path;
        bool additive;
    } rows[] = {
        {"Object1/FireLight01.OZJ", true}, {"a/torch_light_01.OZT", true}, {"a/torchlight01.OZJ", false},
        {"a/StreetLight_Brightness.jpg", true}, {"a/fairy2", true}, {"a/glowing.tga", true},
        {"fire/rock.OZJ", false},  // the folder does not count
        {"a/Flare", true}, {"a/sparkle.bmp", true}, {"a/light_1.OZJ", false}, {"a/Flame02.OZT", true},
    };
    for (const auto& r : rows) EXPECT_EQ(assets::additive_name(r.path), r.additive) << r.path;
}

// Being set is what counts, not the value, so "0" switches the cut on just as "" does. Only a null
// pointer, which getenv gives for an unset variable, means off.
TEST(AlphaCut, AnyValueEvenEmptyCounts) {
    EXPECT_TRUE(assets::alpha_cut::from(""));
    EXPECT_TRUE(assets::alpha_cut::from("0"));
    EXPECT_FALSE(assets::alpha_cut::from(nullptr));
}

// The name wins over the missing file: flame_gone.OZJ has no picture to load and still comes out
// additive, while gone.OZJ falls back to opaque.
TEST_F(Materials, BlendModeOfAModelTextureFollowsItsNameAndAlpha) {
    const struct {
        fs::path path;
        AlphaMode mode;
        bool textured;
    } rows[] = {
        {data("Item/plain.OZJ"), AlphaMode::Opaque, true},
        {data("Item/cut.OZT"), AlphaMode::AlphaToCoverage, true},
        {data("Effect/spark01.OZJ"), AlphaMode::Add, true},
        {data("Item/gone.OZJ"), AlphaMode::Opaque, false},
        {data("Item/flame_gone.OZJ"), AlphaMode::Add, false},  // white added
    };
    for (const auto& r : rows) {
        const auto& m = mat(loader.material(r.path));
        EXPECT_EQ(m.alpha_mode, r.mode) << r.path;
        EXPECT_EQ(m.base_color_texture.has_value(), r.textured) << r.path;
        EXPECT_TRUE(m.unlit);
        EXPECT_TRUE(m.double_sided);
        EXPECT_FALSE(m.cull_mode);
        EXPECT_TRUE(m.fog_enabled);
        EXPECT_EQ(m.depth_bias, 0.0f);
        // An extension marks the special kinds, such as the alpha-tested copies, so a plain model
        // material must carry none.
        EXPECT_FALSE(m.extension);
    }
    EXPECT_EQ(log.count(COVERAGE), 1);
    // The two warnings come from gone.OZJ and flame_gone.OZJ, the rows whose files SetUp never
    // writes.
    EXPECT_EQ(log.count(MISSING_TEXTURE), 2);
}

TEST_F(Materials, MissingOrBrokenTextureIsWhiteWithAWarningAndNotRetried) {
    // Five bytes are no readable picture, so this file exists but fails to decode. The other name
    // in the loop is never written at all, and both must end the same way.
    tf::write(data("Item/broken.OZJ"), tf::Bytes{1, 2, 3, 4, 5});
    for (const char* name : {"Item/broken.OZJ", "Item/nothing.OZT"}) {
        const auto h = loader.material(data(name));
        EXPECT_FALSE(mat(h).base_color_texture) << "drawn with the engine's white image";
        EXPECT_EQ(mat(h).base_color, engine::render::WHITE);
        // The fallback material is cached like any other. The loop makes four requests, but the
        // second one for each name returns the stored handle and adds no warning.
        EXPECT_EQ(loader.material(data(name)), h);
    }
    EXPECT_EQ(log.count(MISSING_TEXTURE), 2) << "once per path";
}

TEST_F(Materials, SameRequestSameHandleAndPrefixesKeepKindsApart) {
    const auto spark = data("Effect/spark01.OZJ");
    const auto m = loader.material(spark);
    EXPECT_EQ(loader.material(spark), m);
    const auto own = loader.glow_material(spark, assets::Sampling::Own);
    const auto clamp = loader.glow_material(spark, assets::Sampling::LinearClamp);
    const auto opaque = loader.opaque_effect(spark);
    EXPECT_EQ(loader.glow_material(spark, assets::Sampling::Own), own);
    EXPECT_EQ(loader.opaque_effect(spark), opaque);
    EXPECT_NE(own, clamp);
    EXPECT_NE(own, m);
    EXPECT_NE(opaque, m);
    // The cache key is the kind, then the sampling for glows, then the full path. Without the
    // sampling part the Own and LinearClamp glows would share one entry.
    EXPECT_TRUE(cache.materials.contains("glow:Own:" + spark.string()));
    EXPECT_TRUE(cache.materials.contains("glow:LinearClamp:" + spark.string()));
    EXPECT_TRUE(cache.materials.contains("opaque:" + spark.string()));
    EXPECT_EQ(mat(own).alpha_mode, AlphaMode::Add);
    EXPECT_EQ(mat(clamp).alpha_mode, AlphaMode::Add);
    EXPECT_EQ(mat(opaque).alpha_mode, AlphaMode::Opaque);
    const auto& sampler = images.get(*mat(opaque).base_color_texture).sampler;
    EXPECT_EQ(sampler.wrap_u, engine::render::Wrap::Clamp);
    // Four materials: the model one, two glows and the opaque effect. The repeated requests added
    // none, and the total also covers pairs not compared above.
    EXPECT_EQ(materials.len(), 4u);
}

TEST_F(Materials, GlowOfATextureWithAlphaUsesItsAdditiveForm) {
    const auto h = loader.glow_material(data("Effect/halo.OZT"), assets::Sampling::Own);
    const auto& img = images.get(*mat(h).base_color_texture);
    EXPECT_EQ(img.rgba[3], 255) << "colour times alpha, opaque";
    // Integer division: 200 * 100 / 255 is 78, so the alpha of 100 has moved into the colour.
    EXPECT_EQ(img.rgba[0], 200 * 100 / 255);
}

TEST_F(Materials, BaseMaterialByDrawClass) {
    const auto p = data("Item/plain.OZJ");
    EXPECT_EQ(loader.base_material(assets::DrawClass::Plain, p), loader.material(p));
    EXPECT_EQ(loader.base_material(assets::DrawClass::Hidden, p), loader.material(p));
    EXPECT_EQ(loader.base_material(assets::DrawClass::Glow, p), loader.glow_material(p, assets::Sampling::Own));
    // Mapped ignores the path it is given and uses the shared Shiny01 effect. The fixture has no
    // such file, which does not matter here because only handles are compared.
    EXPECT_EQ(loader.base_material(assets::DrawClass::Mapped, p), loader.opaque_effect(data("Effect/Shiny01.OZJ")));
}

TEST_F(Materials, TranslucentCopiesOnlyOpaqueMaterialsOnce) {
    const auto opaque = loader.material(data("Item/plain.OZJ"));
    const auto t = loader.translucent(opaque);
    EXPECT_NE(t, opaque);
    EXPECT_EQ(mat(t).alpha_mode, AlphaMode::AlphaToCoverage);
    EXPECT_EQ(mat(t).base_color_texture, mat(opaque).base_color_texture);
    EXPECT_EQ(loader.translucent(opaque), t);
    const auto add = loader.material(data("Effect/spark01.OZJ"));
    // Additive materials, like handles the store does not know, come back unchanged, so a caller
    // can use the result without checking it.
    EXPECT_EQ(loader.translucent(add), add);
    const assets::MaterialHandle gone{999, 0};
    EXPECT_EQ(loader.translucent(gone), gone);
}

TEST_F(Materials, CutTextureOnlyOfMaterialsThatCutByAlpha) {
    const auto cut = loader.material(data("Item/cut.OZT"));
    EXPECT_EQ(loader.cut_texture(cut), mat(cut).base_color_texture);
    EXPECT_FALSE(loader.cut_texture(loader.material(data("Item/plain.OZJ"))));
    // A missing .OZT has no texture to cut with, so the result is empty despite the extension.
    EXPECT_FALSE(loader.cut_texture(loader.material(data("Item/gone_too.OZT"))));
    EXPECT_FALSE(loader.cut_texture(assets::MaterialHandle{999, 0}));
}

TEST_F(Materials, AlphaTestMakesANewBlendedCopyOfCoverageMaterials) {
    // The expectations below hold only with the variable unset, so the test stops here rather than
    // fail in misleading ways.
    ASSERT_FALSE(assets::alpha_cut::cut()) << "run without VORN_ALPHA_CUT";
    const auto cov = loader.material(data("Item/cut.OZT"));
    const auto a = loader.alpha_test(cov);
    const auto b = loader.alpha_test(cov);
    // Both results are optional and are dereferenced next, so this has to be an ASSERT that ends
    // the test when either is empty.
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b) << "made anew on every call";
    const auto& m = mat(*a);
    EXPECT_EQ(m.alpha_mode, AlphaMode::Blend);
    EXPECT_EQ(m.depth_bias, -100000.0f);
    EXPECT_TRUE(assets::is_kind(m, assets::AlphaTest{}.extension()));
    EXPECT_EQ(m.base_color_texture, mat(cov).base_color_texture);
    // Two copies were made, yet the rule is logged once.
    EXPECT_EQ(log.count(OBJECT_ALPHA), 1);
    EXPECT_FALSE(loader.alpha_test(loader.material(data("Item/plain.OZJ"))));
    EXPECT_FALSE(loader.alpha_test(assets::MaterialHandle{999, 0}));
}

TEST_F(Materials, PassMaterials) {
    const fs::path folder = data("Item");
    // keep_uv: the mesh's own texture as an additive grey mask, whatever the pass.
    const auto mask = loader.pass_material(assets::Pass::LevelChrome(), folder, "cut.tga", true);
    // The mesh names cut.tga, but the key holds cut.OZT: the loader swaps the extension for that
    // of the game's file before it builds the key.
    EXPECT_TRUE(cache.materials.contains("mask:" + (folder / "cut.OZT").string()));
    EXPECT_EQ(mat(mask).alpha_mode, AlphaMode::Add);
    // Another pass gives the same handle, since the mask's key names no pass.
    EXPECT_EQ(loader.pass_material(assets::Pass::Excellent(), folder, "cut.tga", true), mask);

    // Layers: Color is an opaque effect, Opaque the model material, the rest additive glow.
    auto layer = [](assets::Over over) {
        assets::Layer l;
        l.over = over;
        return assets::Pass::Layered(l);
    };
    EXPECT_EQ(mat(loader.pass_material(layer(assets::Over::Color()), folder, "plain.jpg", false)).alpha_mode,
              AlphaMode::Opaque);
    EXPECT_EQ(loader.pass_material(layer(assets::Over::Opaque()), folder, "plain.jpg", false),
              loader.material(folder / "plain.OZJ"));
    EXPECT_EQ(loader.pass_material(layer(assets::Over::Added()), folder, "plain.jpg", false),
              loader.glow_material(folder / "plain.OZJ", assets::Sampling::Own));

    // A scripted pass drawn under the model: a copy sorted 64 before it, made once.
    assets::Pass under;
    under.kind = assets::Pass::Kind::Scripted;
    under.layer.over = assets::Over::Added();
    under.under = true;
    const auto u = loader.pass_material(under, folder, "plain.jpg", false);
    const auto source = loader.glow_material(folder / "plain.OZJ", assets::Sampling::Own);
    // The glow material is shared through the cache, so the bias must go on a copy. Setting it on
    // the source would shift everything else drawn with that glow.
    EXPECT_NE(u, source);
    EXPECT_EQ(mat(u).depth_bias, -64.0f);
    EXPECT_EQ(mat(u).alpha_mode, mat(source).alpha_mode);
    EXPECT_EQ(loader.pass_material(under, folder, "plain.jpg", false), u);
}

TEST(Kinds, PipelineChangesOfEachKind) {
    using namespace engine::render;
    const auto dw = assets::DepthWritten{}.extension();
    EXPECT_TRUE(dw.fragment.empty());
    EXPECT_EQ(dw.depth_write, true);
    EXPECT_FALSE(dw.zero_depth_bias_constant);
    const auto at = assets::AlphaTest{}.extension();
    // The bound is inclusive, so the shader text compares against exactly 0.25, the value the
    // OBJECT_ALPHA log line states.
    EXPECT_NE(at.fragment.find("<= 0.25"), std::string::npos);
    EXPECT_EQ(at.depth_write, true);
    EXPECT_TRUE(at.zero_depth_bias_constant);
    EXPECT_FALSE(at.blend);
    const auto od = assets::OnceDark{}.extension();
    // Only alpha is written and the smaller value is kept, so overlapping shadows do not add up:
    // 0.6 over 0.6 stays 0.6 instead of becoming 0.36.
    EXPECT_EQ(od.write_mask, WRITE_A);
    EXPECT_EQ(od.depth_write, false);
    EXPECT_EQ(od.blend->color.op, BlendOp::Min);
    EXPECT_EQ(od.blend->alpha.op, BlendOp::Min);
    const auto ad = assets::ApplyDark{}.extension();
    // The colour already on screen is scaled by the alpha stored there, so a stored 0.6 takes a
    // 1.0 down to 0.6. This is where the darkness gathered by OnceDark takes effect.
    EXPECT_EQ(ad.blend->color.dst, BlendFactor::DstAlpha);
    EXPECT_EQ(ad.blend->alpha.dst, BlendFactor::Zero);
    EXPECT_EQ(ad.write_mask, WRITE_ALL);
    const auto apply = assets::shadow_apply_material();
    EXPECT_EQ(apply.alpha_mode, AlphaMode::Blend);
    // Twice the -100000 of the alpha-tested copies, which keeps the two apart in the sort order.
    EXPECT_EQ(apply.depth_bias, -200000.0f);
    EXPECT_TRUE(apply.unlit);
    EXPECT_FALSE(apply.cull_mode);
}

}  // namespace
