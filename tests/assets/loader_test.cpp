// assets::Loader over a tiny data folder: interface pictures with high-resolution
// replacements or upscale (kept in the user folder's cache), failures that stay cached, the standard-folder search, keyed,
// clamped and pixel variants, and shared models.
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <string>
#include <tuple>
#include <vector>

#include "assets/ahead.hpp"
#include "assets/enlarging.hpp"
#include "assets/loader.hpp"
#include "assets/upscale.hpp"
#include "engine/log/log.hpp"
#include "support/alloc/counting_new.hpp"
#include "support/formats/formats.hpp"
#include "vorn/files.hpp"

namespace tf = test_formats;
namespace fs = std::filesystem;
using engine::render::Filter;
using engine::render::Wrap;

namespace {

// The bytes this process has read so far (read() and its kin, every thread), where the system
// counts them.
std::optional<std::uint64_t> bytes_read() {
    std::ifstream io("/proc/self/io");
    std::string key;
    std::uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return std::nullopt;
}

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        tf::use_folders(root.path());
        // The enlargements log from their worker.
        hook = engine::log::add_hook([this](engine::log::Level l, std::string_view s) {
            std::lock_guard g(lines_lock);
            if (l <= engine::log::Level::info) lines.emplace_back(s);
        });
    }
    void TearDown() override {
        settle();  // nothing of this test's folders is read after it
        engine::log::remove_hook(hook);
        unsetenv("VORN_DATA");
        unsetenv("VORN_OVERLAY");
        unsetenv("XDG_DATA_HOME");
    }

    fs::path data(const fs::path& rel) const { return root / "Data" / rel; }
    fs::path hd(const fs::path& rel) const { return root / "user" / "vorn-client" / "hd" / rel; }
    // The image as it ends up, once the workers brought every enlargement.
    const engine::render::Image& image(const assets::Tex& t) {
        settle();
        return *images.try_get(t.image);
    }
    // Every enlargement `c` started (the fixture's cache unless said) put in its image.
    void settle(const assets::Cache& c) { EXPECT_TRUE(assets::finish_enlarging(c, images, std::chrono::seconds(30))); }
    void settle() { settle(cache); }
    int times_logged(std::string_view part) {
        settle();
        std::lock_guard g(lines_lock);
        return static_cast<int>(std::ranges::count_if(lines, [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    bool logged(std::string_view part) {
        settle();
        std::lock_guard g(lines_lock);
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    tf::TempDir root{"loader"};
    assets::Meshes meshes;
    assets::Materials materials;
    assets::Images images;
    assets::Cache cache;
    assets::Loader loader{meshes, materials, images, cache};
    std::mutex lines_lock;
    std::vector<std::string> lines;
    int hook = 0;
};

TEST_F(LoaderTest, InterfacePictureTakesItsReplacementAtThreeTimesTheSize) {
    const auto p = tf::Pic::pattern(4, 2);
    const auto big = tf::Pic::pattern(12, 6);
    tf::write(data("Interface/btn.OZT"), tf::ozt(p));
    tf::write(hd("Interface/btn.png"), tf::png(big));

    const auto t = loader.load(data("Interface/btn.OZT"), false);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 4u);
    EXPECT_EQ(t->height, 2u);
    EXPECT_TRUE(t->alpha);
    EXPECT_EQ(image(*t).width, 12u);
    EXPECT_EQ(image(*t).rgba, big.rgba);
    EXPECT_TRUE(logged("assets: hd "));

    // Raw: neither replaced nor enlarged, another image with another sampler.
    const auto r = loader.load(data("Interface/btn.OZT"), true);
    ASSERT_TRUE(r);
    EXPECT_NE(r->image, t->image);
    EXPECT_EQ(image(*r).width, 4u);
    EXPECT_EQ(image(*r).rgba, p.rgba);
    EXPECT_NE(image(*r).sampler, image(*t).sampler);
    EXPECT_EQ(loader.load(data("Interface/btn.OZT"), false), t);
}

TEST_F(LoaderTest, ReplacementOfTheWrongSizeIsWarnedAndTheOriginalUpscaled) {
    tf::write(data("Interface/b.OZT"), tf::ozt(tf::Pic::solid(4, 2, 10, 20, 30)));
    tf::write(hd("Interface/b.png"), tf::png(tf::Pic::solid(10, 6, 0, 0, 0)));
    const auto t = loader.load(data("Interface/b.OZT"), false);
    ASSERT_TRUE(t);
    EXPECT_TRUE(logged("b.png is (10, 6), not 12x6; using the original")) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(image(*t).width, 12u);
    EXPECT_NEAR(image(*t).rgba[0], 10, 1);
}

// The enlarged picture of a source as a later start finds it: from the cache file while the
// source stays as it was, enlarged again once the source changes or the file is spoilt.
TEST_F(LoaderTest, EnlargedPicturesComeFromTheCacheWhileTheirSourceStaysTheSame) {
    const auto path = data("Interface/panel.OZT");
    tf::write(path, tf::ozt(tf::Pic::solid(4, 2, 10, 20, 30)));
    const auto first = loader.load(path, false);
    ASSERT_TRUE(first);
    const tf::Bytes enlarged = image(*first).rgba;
    const auto source = assets::source_stamp(path);
    ASSERT_TRUE(source);
    const fs::path file = root.path() / "user" / "vorn-client" / assets::upscale_cache_file(*source);
    ASSERT_TRUE(fs::exists(file));

    const auto fresh_load = [&] {
        assets::Cache c;
        assets::Loader l{meshes, materials, images, c};
        const auto t = l.load(path, false);
        settle(c);
        return t ? images.try_get(t->image)->rgba : tf::Bytes{};
    };
    EXPECT_EQ(fresh_load(), enlarged);
    // What the cache holds is what a later start shows (a marked copy proves it is read).
    vorn::Texture marked;
    marked.width = 12;
    marked.height = 6;
    marked.rgba.assign(12 * 6 * 4, 77);
    tf::write(file, assets::encode_upscaled(marked, *source));
    EXPECT_EQ(fresh_load(), marked.rgba);
    // A cache file of another size than three times the source's is not taken.
    marked.width = 6;
    marked.rgba.resize(6 * 6 * 4);
    tf::write(file, assets::encode_upscaled(marked, *source));
    EXPECT_EQ(fresh_load(), enlarged);
    // A file swollen past what its head promises, by one byte or by far, is refused on its head:
    // the process reads little more than the head, never the swollen file up to the data limit.
    marked.width = 12;
    marked.rgba.assign(12 * 6 * 4, 77);
    const tf::Bytes kept = assets::encode_upscaled(marked, *source);
    for (const std::uint64_t size : {std::uint64_t{kept.size() + 1}, std::uint64_t{256u << 20}}) {
        SCOPED_TRACE(size);
        tf::write(file, kept);
        fs::resize_file(file, size);
        const int refused = times_logged("does not match its head");
        const auto before = bytes_read();
        EXPECT_EQ(fresh_load(), enlarged);
        if (before) {
            EXPECT_LT(*bytes_read() - *before, 4u << 20) << "read past the head";
        }
        EXPECT_EQ(times_logged("does not match its head"), refused + 1);
    }
    // Spoilt: enlarged again and written anew.
    tf::write(file, tf::Bytes{1, 2, 3});
    EXPECT_EQ(fresh_load(), enlarged);
    const auto rewritten = vorn::read(file);
    ASSERT_TRUE(rewritten);
    EXPECT_TRUE(assets::decode_upscaled(*rewritten, *source));
    // A source rewritten in place, of the same size, is told by its time.
    const auto was = fs::last_write_time(path);
    tf::write(path, tf::ozt(tf::Pic::solid(4, 2, 200, 20, 30)));
    fs::last_write_time(path, was + std::chrono::seconds(1));
    EXPECT_NEAR(fresh_load()[0], 200, 1);
}

// The frame that asks for an interface picture never reads its cache file: it gets the
// source at the enlarged size at once, and the cached enlargement (a marked copy, to tell
// it) arrives from a worker on a later frame, in the same image and in its clamped copy.
TEST_F(LoaderTest, AnInterfacePictureComesAtOnceAsItsSourceAndItsCachedEnlargementLater) {
    const auto path = data("Interface/slow.OZT");
    const tf::Pic source = tf::Pic::pattern(4, 2);
    tf::write(path, tf::ozt(source));
    const auto stamp = assets::source_stamp(path);
    ASSERT_TRUE(stamp);
    vorn::Texture marked;
    marked.width = 12;
    marked.height = 6;
    marked.rgba.assign(12 * 6 * 4, 77);
    tf::write(root.path() / "user" / "vorn-client" / assets::upscale_cache_file(*stamp), assets::encode_upscaled(marked, *stamp));

    const auto t = loader.load(path, false);
    ASSERT_TRUE(t);
    const auto clamped = loader.effect_texture(path, assets::Sampling::LinearClamp);
    ASSERT_TRUE(clamped);
    const engine::render::Image* now = images.try_get(t->image);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->width, 12u);
    EXPECT_EQ(now->height, 6u);
    vorn::Texture plain;
    plain.width = source.w;
    plain.height = source.h;
    plain.rgba = source.rgba;
    EXPECT_EQ(now->rgba, assets::repeated3(plain).rgba) << "the cache is not read on the asking thread";
    EXPECT_EQ(assets::enlarging(cache), 1u);

    EXPECT_EQ(image(*t).rgba, marked.rgba);
    EXPECT_EQ(image(*clamped).rgba, marked.rgba);
    EXPECT_EQ(image(*clamped).sampler.wrap_u, Wrap::Clamp);
    EXPECT_NE(image(*clamped).sampler, image(*t).sampler);
    EXPECT_EQ(assets::enlarging(cache), 0u);
}

// The enlargements belong to the cache that started them: one that goes while its pictures
// are still queued or being enlarged takes its workers along (nothing of it is touched after),
// and another cache loading the same pictures into its own store gets each of them.
TEST_F(LoaderTest, ACacheGoneBeforeItsEnlargementsArriveLeavesOtherCachesTheirOwn) {
    const tf::Pic source = tf::Pic::pattern(32, 32);
    std::vector<fs::path> paths;
    for (int i = 0; i < 12; ++i) {
        paths.push_back(data("Interface/p" + std::to_string(i) + ".OZT"));
        tf::write(paths.back(), tf::ozt(source));
    }
    {
        assets::Images gone_images;
        assets::Cache gone;
        assets::Loader early{meshes, materials, gone_images, gone};
        for (const auto& p : paths) ASSERT_TRUE(early.load(p, false));
        EXPECT_EQ(assets::enlarging(gone), paths.size());
    }
    std::vector<assets::Tex> texs;
    for (const auto& p : paths) texs.push_back(loader.load(p, false).value());
    EXPECT_EQ(assets::enlarging(cache), paths.size());
    vorn::Texture plain;
    plain.width = source.w;
    plain.height = source.h;
    plain.rgba = source.rgba;
    const auto enlarged = assets::upscale3(plain).rgba;
    for (const auto& t : texs) EXPECT_EQ(image(t).rgba, enlarged);
}

TEST(Repeated3, EachPixelBecomesAThreeByThreeBlock) {
    vorn::Texture in;
    in.width = 2;
    in.height = 1;
    in.rgba = {1, 2, 3, 4, 5, 6, 7, 8};
    const vorn::Texture out = assets::repeated3(in);
    ASSERT_EQ(out.width, 6u);
    ASSERT_EQ(out.height, 3u);
    for (std::uint32_t y = 0; y < 3; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
            EXPECT_EQ(out.rgba[(y * 6 + x) * 4], x < 3 ? 1 : 5) << x << "," << y;
}

TEST_F(LoaderTest, InterfaceFolderNamesAreExactAndNestedPicturesUseTheirParent) {
    tf::write(data("interface/a.OZT"), tf::ozt(tf::Pic::pattern(2, 2)));
    tf::write(hd("interface/a.png"), tf::png(tf::Pic::pattern(6, 6)));
    EXPECT_EQ(image(*loader.load(data("interface/a.OZT"), false)).width, 2u);

    tf::write(data("Interface/Deep/n.OZT"), tf::ozt(tf::Pic::pattern(2, 2)));
    tf::write(hd("Deep/n.png"), tf::png(tf::Pic::solid(6, 6, 1, 2, 3)));
    const auto t = loader.load(data("Interface/Deep/n.OZT"), false);
    EXPECT_EQ(image(*t).rgba[0], 1);
    EXPECT_EQ(image(*t).width, 6u);
}

TEST_F(LoaderTest, JpgOnlyWhenThePngCannotBeRead) {
    tf::write(data("Logo/a.OZJ"), tf::ozj(tf::Pic::pattern(2, 2)));
    tf::write(hd("Logo/a.jpg"), tf::jpeg(tf::Pic::solid(6, 6, 200, 200, 200)));
    EXPECT_NEAR(image(*loader.load(data("Logo/a.OZJ"), false)).rgba[0], 200, 3);

    // A png that reads but does not decode ends the search: upscale, not the jpg.
    tf::write(data("Logo/b.OZJ"), tf::ozj(tf::Pic::solid(2, 2, 9, 9, 9)));
    tf::write(hd("Logo/b.png"), tf::Bytes{1, 2, 3});
    tf::write(hd("Logo/b.jpg"), tf::jpeg(tf::Pic::solid(6, 6, 200, 200, 200)));
    EXPECT_NEAR(image(*loader.load(data("Logo/b.OZJ"), false)).rgba[0], 9, 1);
}

TEST_F(LoaderTest, FailureStaysCachedEvenAfterTheFileAppears) {
    const auto path = data("Object1/late.OZT");
    EXPECT_FALSE(loader.load(path, false));
    tf::write(path, tf::ozt(tf::Pic::pattern(2, 2)));
    EXPECT_FALSE(loader.load(path, false));
    EXPECT_TRUE(loader.load(path, true));  // another key

    EXPECT_FALSE(loader.bmd("Monster/late.bmd"));
    tf::write(data("Monster/late.bmd"), tf::bmd10(tf::tiny_model()));
    EXPECT_FALSE(loader.bmd("Monster/late.bmd"));
}

TEST_F(LoaderTest, RefusedTexturesAreFailures) {
    tf::write(data("Item/t24.OZT"), tf::ozt(tf::Pic::pattern(2, 2), 24));
    tf::write(data("Item/zero.OZT"), tf::ozt(tf::Pic{0, 0, {}}));
    EXPECT_FALSE(loader.load(data("Item/t24.OZT"), false));
    EXPECT_FALSE(loader.load(data("Item/zero.OZT"), false));
    EXPECT_EQ(cache.textures.size(), 2u);
    EXPECT_TRUE(logged("t24.OZT is not a usable texture"));
}

TEST_F(LoaderTest, KeyedTextureFoundInEffectAfterSixFailedCandidates) {
    tf::Pic p = tf::Pic::solid(2, 1, 200, 100, 50, 128);
    tf::write(data("Effect/glow.OZT"), tf::ozt(p));
    const auto t = loader.keyed_texture(data("Elsewhere/glow.OZT"), false);
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->alpha);
    EXPECT_EQ(image(*t).rgba, (tf::Bytes{100, 50, 25, 255, 100, 50, 25, 255}));
    std::size_t failures = 0;
    for (const auto& [key, value] : cache.textures) failures += !value;
    EXPECT_EQ(failures, 6u);
    EXPECT_TRUE(cache.textures.contains({data("Effect/glow.add").string(), true}));

    const auto m = loader.keyed_texture(data("Elsewhere/glow.OZT"), true);
    ASSERT_TRUE(m);
    EXPECT_EQ(image(*m).rgba[0], (30 * 200 + 59 * 100 + 11 * 50) * 128 / 25500);
    EXPECT_EQ(loader.model_texture(data("Elsewhere/glow.OZT"))->width, 2u);
    EXPECT_FALSE(loader.keyed_texture(data("Nowhere/none.OZT"), false));
}

TEST_F(LoaderTest, EffectTextureSamplings) {
    tf::write(data("Effect/fx.OZJ"), tf::ozj(tf::Pic::pattern(4, 4)));
    const auto path = data("Effect/fx.OZJ");
    const auto own = loader.effect_texture(path, assets::Sampling::Own);
    ASSERT_TRUE(own);
    EXPECT_EQ(loader.effect_texture(path, assets::Sampling::LinearRepeat), own);
    const auto lin = loader.effect_texture(path, assets::Sampling::LinearClamp);
    ASSERT_TRUE(lin);
    EXPECT_NE(lin->image, own->image);
    EXPECT_EQ(image(*lin).sampler.wrap_u, Wrap::Clamp);
    EXPECT_EQ(image(*lin).sampler.filter, Filter::Linear);
    EXPECT_EQ(image(*lin).rgba, image(*own).rgba);
    EXPECT_EQ(loader.effect_texture(path, assets::Sampling::LinearClamp), lin);
    const auto near = loader.effect_texture(path, assets::Sampling::NearestClamp);
    ASSERT_TRUE(near);
    EXPECT_EQ(image(*near).sampler.filter, Filter::Nearest);
    EXPECT_NE(near->image, lin->image);

    // The source's pixels gone from the store: nothing made, nothing stored.
    tf::write(data("Effect/gone.OZJ"), tf::ozj(tf::Pic::pattern(2, 2)));
    const auto gone = loader.effect_texture(data("Effect/gone.OZJ"), assets::Sampling::Own);
    images.remove(gone->image);
    EXPECT_FALSE(loader.effect_texture(data("Effect/gone.OZJ"), assets::Sampling::LinearClamp));
    EXPECT_FALSE(cache.textures.contains({data("Effect/gone.clamp").string(), false}));
}

TEST_F(LoaderTest, PixelVariantsAndTheirKeys) {
    tf::Pic p = tf::Pic::solid(1, 1, 10, 20, 30, 63);
    tf::write(data("Object1/v.OZT"), tf::ozt(p));
    const auto path = data("Object1/v.OZT");
    struct Case {
        const char* name;
        std::optional<assets::Tex> tex;
        const char* ext;
        bool raw;
        tf::Bytes pixel;
        bool alpha;
    } cases[] = {
        {"alpha_tested", loader.alpha_tested(path), "cut", true, {10, 20, 30, 0}, true},
        {"blend_tested", loader.blend_tested(path), "at", false, {10, 20, 30, 0}, true},
        {"inverted", loader.inverted(path), "inv", false, {245, 235, 225, 63}, false},
        {"screened", loader.screened(path), "scr", false, {9, 18, 26, 63}, false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.tex) << c.name;
        EXPECT_EQ(image(*c.tex).rgba, c.pixel) << c.name;
        EXPECT_EQ(c.tex->alpha, c.alpha) << c.name;
        const auto key = data(std::string("Object1/v.") + c.ext).string();
        EXPECT_TRUE(cache.textures.contains({key, c.raw})) << c.name;
    }
    EXPECT_EQ(image(*cases[0].tex).sampler.filter, Filter::Nearest);
    EXPECT_FALSE(loader.inverted(data("Object1/none.OZT")));
}

TEST_F(LoaderTest, HdImage) {
    tf::write(hd("Title/logo.png"), tf::png(tf::Pic::pattern(5, 3)));
    const auto t = loader.hd_image("Title/logo.png");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width, 5u);
    EXPECT_TRUE(t->alpha);
    EXPECT_EQ(image(*t).sampler.wrap_u, Wrap::Clamp);
    EXPECT_FALSE(loader.hd_image("Title/none.png"));
}

// The pictures decoded ahead while the client starts are the ones the loader makes itself
// (enlarged, replaced, raw, from the high-resolution folder, missing), a picture off the list
// is made as ever, and what was loaded before the first frame is the next start's list.
TEST_F(LoaderTest, PicturesDecodedAheadAreTheLoadersOwnAndListedForTheNextStart) {
    tf::write(data("Interface/panel.OZT"), tf::ozt(tf::Pic::pattern(4, 2)));
    tf::write(data("Interface/btn.OZT"), tf::ozt(tf::Pic::pattern(2, 2)));
    tf::write(hd("Interface/btn.png"), tf::png(tf::Pic::pattern(6, 6)));
    tf::write(data("Item/sword.OZJ"), tf::ozj(tf::Pic::solid(3, 1, 9, 8, 7)));
    tf::write(hd("Title/logo.png"), tf::png(tf::Pic::pattern(5, 3)));
    using assets::AheadKind;
    const auto load = [&](const char* rel, bool raw) { return assets::AheadKey{AheadKind::Load, {data(rel).string(), raw}}; };
    const assets::AheadKey hd_logo{AheadKind::Hd, {hd("Title/logo.png").string(), false}};
    const std::vector<assets::AheadKey> listed{load("Interface/panel.OZT", false), load("Interface/btn.OZT", false),
                                               load("Item/sword.OZJ", true), hd_logo, load("Item/none.OZJ", true)};
    cache.ahead = std::make_shared<assets::Ahead>(listed, 2);

    assets::Cache plain_cache;
    assets::Loader plain{meshes, materials, images, plain_cache};
    struct Case {
        const char* rel;
        bool raw;
    } cases[] = {{"Item/sword.OZJ", true}, {"Interface/panel.OZT", false}, {"Interface/btn.OZT", false},
                 {"Item/none.OZJ", true}, {"Interface/btn.OZT", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rel);
        const auto ahead = loader.load(data(c.rel), c.raw), own = plain.load(data(c.rel), c.raw);
        settle(plain_cache);
        ASSERT_EQ(ahead.has_value(), own.has_value());
        if (!own) continue;
        EXPECT_EQ(std::tuple(ahead->width, ahead->height, ahead->alpha), std::tuple(own->width, own->height, own->alpha));
        EXPECT_EQ(image(*ahead).width, image(*own).width);
        EXPECT_EQ(image(*ahead).rgba, image(*own).rgba);
        EXPECT_EQ(image(*ahead).sampler, image(*own).sampler);
    }
    const auto logo = loader.hd_image("Title/logo.png"), own_logo = plain.hd_image("Title/logo.png");
    ASSERT_TRUE(logo && own_logo);
    EXPECT_EQ(image(*logo).rgba, image(*own_logo).rgba);

    assets::finish_ahead(cache);
    EXPECT_FALSE(cache.ahead);
    const auto next = assets::start_ahead();
    const std::vector<assets::AheadKey> noted{load("Item/sword.OZJ", true), load("Interface/panel.OZT", false),
                                              load("Interface/btn.OZT", false), load("Item/none.OZJ", true),
                                              load("Interface/btn.OZT", true), hd_logo};
    EXPECT_EQ(next->wanted(), noted) << "in the order loaded";
}

// The list file names pictures inside the data or high-resolution folder only; anything else
// in it is skipped, and a list past its bound is cut.
TEST(AheadList, TakesOnlyPicturesInsideTheirFolders) {
    const fs::path d = "/d/Data", h = "/d/hd";
    using assets::AheadKind;
    struct Case {
        const char* line;
        std::optional<assets::AheadKey> want;
    } cases[] = {
        {"L0 Interface/a.OZT", assets::AheadKey{AheadKind::Load, {"/d/Data/Interface/a.OZT", false}}},
        {"L1 Item/b c.OZJ", assets::AheadKey{AheadKind::Load, {"/d/Data/Item/b c.OZJ", true}}},
        {"H Logo/c.png", assets::AheadKey{AheadKind::Hd, {"/d/hd/Logo/c.png", false}}},
        {"L0 ../secret.OZJ", std::nullopt},
        {"L0 Item/../../secret.OZJ", std::nullopt},
        {"L1 /etc/passwd", std::nullopt},
        {"L2 Item/b.OZJ", std::nullopt},
        {"L0", std::nullopt},
        {"L0 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = assets::parse_ahead(c.line, d, h);
        EXPECT_EQ(got.size(), c.want ? 1u : 0u) << c.line;
        if (c.want && got.size() == 1) {
            EXPECT_EQ(got[0], *c.want) << c.line;
            EXPECT_EQ(assets::format_ahead(got, d, h), std::string(c.line) + "\n") << "written back as read";
        }
    }
    EXPECT_EQ(assets::format_ahead(std::vector{assets::AheadKey{AheadKind::Load, {"/elsewhere/a.OZJ", true}}}, d, h), "")
        << "a picture outside the data folder is not listed";
    std::string many;
    for (std::size_t i = 0; i < assets::AHEAD_MAX + 5; ++i) many += "L1 Item/x" + std::to_string(i) + ".OZJ\n";
    EXPECT_EQ(assets::parse_ahead(many, d, h).size(), assets::AHEAD_MAX);
}

TEST_F(LoaderTest, ModelsAreParsedOnceAndShared) {
    tf::write(data("Player/p.bmd"), tf::bmd12(tf::tiny_model(2)));
    const auto a = loader.bmd("Player/p.bmd");
    ASSERT_TRUE(a && *a);
    EXPECT_EQ((*a)->actions[0].keys, 2u);
    fs::remove(data("Player/p.bmd"));
    const auto b = loader.bmd("Player/p.bmd");
    ASSERT_TRUE(b);
    EXPECT_EQ(a->get(), b->get());
    tf::write(data("Player/bad.bmd"), tf::Bytes{'B', 'M', 'D', 12, 0xFF, 0, 0, 0});
    EXPECT_FALSE(loader.bmd("Player/bad.bmd"));
    EXPECT_TRUE(cache.models.contains(data("Player/bad.bmd").string()));
    EXPECT_TRUE(logged("bad.bmd is not a readable model (8 bytes)"));
}

// Figures and effects look their models up every frame.
TEST_F(LoaderTest, ALookedUpModelCostsNoAllocationAndItsFullPathFindsTheSameOne) {
    const std::string kept = "Monster/a_model_named_past_the_short_string.bmd";
    const std::string missing = "Monster/no_such_model_named_past_the_short_string.bmd";
    tf::write(data(kept), tf::bmd12(tf::tiny_model(2)));
    const auto a = loader.bmd(kept);
    ASSERT_TRUE(a && *a);
    EXPECT_FALSE(loader.bmd(missing));
    std::optional<std::shared_ptr<const vorn::Bmd>> hit, miss;
    const auto allocs = support::allocations_during([&] {
        hit = loader.bmd(kept);
        miss = loader.bmd(missing);
    });
    EXPECT_EQ(allocs, 0u);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->get(), a->get());
    EXPECT_FALSE(miss) << "a failure is remembered, not read again";
    const auto full = loader.bmd(data(kept).string());
    ASSERT_TRUE(full);
    EXPECT_EQ(full->get(), a->get());
    EXPECT_EQ(cache.models.size(), 2u);
}

}  // namespace

#include "engine/ecs/ecs.hpp"

namespace {

TEST_F(LoaderTest, IsASystemParameterSkippedWithoutItsResources) {
    tf::write(data("Item/s.OZT"), tf::ozt(tf::Pic::pattern(2, 2)));
    const auto path = data("Item/s.OZT");
    engine::ecs::World w;
    engine::ecs::Schedule s(engine::ecs::ScheduleLabel{"Test"});
    int runs = 0;
    s.add(engine::ecs::systems([&](assets::Loader l) {
        ++runs;
        EXPECT_TRUE(l.load(path, false));
    }));
    s.run(w);
    EXPECT_EQ(runs, 0);
    w.insert_resource(assets::Meshes{});
    w.insert_resource(assets::Materials{});
    w.insert_resource(assets::Images{});
    w.insert_resource(assets::Cache{});
    s.run(w);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(w.resource<assets::Cache>().textures.size(), 1u);
}

// The frame loop's system puts an enlargement in its image once a worker brought it, and
// leaves the stores alone on the frames in between.
TEST_F(LoaderTest, TheFrameLoopPutsAnEnlargementInPlaceWhenItArrives) {
    const auto path = data("Interface/late.OZT");
    const tf::Pic source = tf::Pic::pattern(4, 2);
    tf::write(path, tf::ozt(source));
    vorn::Texture plain;
    plain.width = source.w;
    plain.height = source.h;
    plain.rgba = source.rgba;
    engine::ecs::World w;
    w.insert_resource(assets::Meshes{});
    w.insert_resource(assets::Materials{});
    w.insert_resource(assets::Images{});
    w.insert_resource(assets::Cache{});
    std::optional<assets::Tex> t;
    engine::ecs::Schedule ask(engine::ecs::ScheduleLabel{"Ask"});
    ask.add(engine::ecs::systems([&](assets::Loader l) { t = l.load(path, false); }));
    ask.run(w);
    ASSERT_TRUE(t);
    engine::ecs::Schedule frame(engine::ecs::ScheduleLabel{"Frame"});
    frame.add(engine::ecs::systems(&assets::enlarged));
    const auto before = w.resource<assets::Images>().try_get(t->image)->rgba;
    for (int i = 0; i < 3000 && assets::enlarging(w.resource<assets::Cache>()) > 0; ++i) {
        frame.run(w);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(assets::enlarging(w.resource<assets::Cache>()), 0u);
    const auto enlarged = assets::upscale3(plain).rgba;
    EXPECT_NE(before, enlarged);
    EXPECT_EQ(w.resource<assets::Images>().try_get(t->image)->rgba, enlarged);
}

}  // namespace
