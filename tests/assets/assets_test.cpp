// Loader helpers that need no engine: texture names, pixel variants, the glow-mesh table,
// tri_mesh and the three-fold upscale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "assets/mesh.hpp"
#include "assets/texture.hpp"
#include "assets/upscale.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"

namespace tf = test_formats;

namespace {

TEST(TexturePath, Table) {
    struct Case {
        const char* name;
        const char* want;
    } cases[] = {
        {"skin.tga", "Data/Player/skin.OZT"},
        {"SKIN.TGA", "Data/Player/SKIN.OZT"},
        {"a\\b\\skin.Tga", "Data/Player/skin.OZT"},
        {"x/y\\z/skin.jpg", "Data/Player/skin.OZJ"},
        {"skin.jpeg", "Data/Player/skin.OZJ"},
        {"skin.bmp", "Data/Player/skin.OZJ"},
        {"skin.tgax", "Data/Player/skin.OZJ"},
        {"skin", "Data/Player/skin.OZJ"},
        {"my.skin.tga", "Data/Player/my.skin.OZT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(assets::texture_path("Data/Player", c.name), std::filesystem::path(c.want)) << c.name;
}

TEST(InterfacePath, ExactComponentNames) {
    EXPECT_TRUE(assets::is_interface_path("Data/Interface/a.ozt"));
    EXPECT_TRUE(assets::is_interface_path("Data/Interface/Deep/a.ozt"));
    EXPECT_TRUE(assets::is_interface_path("Data/Logo/a.ozj"));
    EXPECT_FALSE(assets::is_interface_path("Data/interface/a.ozt"));
    EXPECT_FALSE(assets::is_interface_path("Data/Interfaces/a.ozt"));
}

TEST(Variants, PixelMaps) {
    auto pic = [] {
        vorn::Texture t;
        t.width = 2;
        t.height = 1;
        t.rgba = {200, 100, 50, 128, 10, 20, 30, 63};
        return t;
    };
    struct Case {
        const char* name;
        void (*map)(vorn::Texture&);
        std::vector<std::uint8_t> want;
    } cases[] = {
        {"additive", assets::to_additive, {100, 50, 25, 255, 2, 4, 7, 255}},
        // (30*200 + 59*100 + 11*50) * 128 / 25500 = 62; (300 + 1180 + 330) * 63 / 25500 = 4
        {"mask", assets::to_mask, {62, 62, 62, 255, 4, 4, 4, 255}},
        {"cut", assets::cut_alpha, {200, 100, 50, 128, 10, 20, 30, 0}},
        {"invert", assets::invert, {55, 155, 205, 128, 245, 235, 225, 63}},
        {"screen", assets::screen, {43, 60, 40, 128, 9, 18, 26, 63}},
    };
    for (const auto& c : cases) {
        auto t = pic();
        c.map(t);
        EXPECT_EQ(t.rgba, c.want) << c.name;
    }
}

TEST(BlendMesh, Table) {
    using B = assets::BlendMesh;
    struct Case {
        std::uint8_t group;
        std::uint16_t index;
        B want;
    } cases[] = {
        {2, 5, B::one(0)}, {4, 6, B::all()},    {4, 7, B::none()}, {1, 5, B::none()},
        {12, 132, B::one(0)}, {5, 0, B::one(2)}, {5, 9, B::one(1)}, {5, 8, B::all()},
        {13, 0, B::one(1)}, {13, 1, B::none()}, {0, 14, B::one(1)}, {255, 65535, B::none()},
    };
    for (const auto& c : cases) EXPECT_EQ(assets::blend_mesh(c.group, c.index), c.want) << int(c.group) << "/" << c.index;
}

// Every kind with glow meshes: "group|index|All" or "group|index|One(mesh)".
TEST(BlendMesh, TableMatchesTheDesignTable) {
    support::TableDigest d;
    for (unsigned g = 0; g < 256; ++g)
        for (unsigned i = 0; i < 1024; ++i) {
            const auto b = assets::blend_mesh(std::uint8_t(g), std::uint16_t(i));
            if (b.kind == assets::BlendMesh::Kind::All) d.row(g, i, "All");
            else if (b.kind == assets::BlendMesh::Kind::One) d.row(g, i, "One(" + std::to_string(b.mesh) + ")");
        }
    EXPECT_EQ(d.rows(), 32u);
    EXPECT_TRUE(d.check("4726fd8d461b3eeb"));
}

TEST(TriMesh, WhiteVertexPerCorner) {
    const auto empty = assets::tri_mesh({}, {}, {});
    EXPECT_TRUE(empty.positions.empty());
    EXPECT_TRUE(empty.colors.empty());
    const std::vector<glm::vec3> p{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<glm::vec3> n(3, glm::vec3(0, 0, 1));
    const std::vector<glm::vec2> uv{{0, 0}, {1, 0}, {0, 1}};
    const auto m = assets::tri_mesh(p, n, uv);
    EXPECT_EQ(m.positions, p);
    EXPECT_EQ(m.uv0, uv);
    EXPECT_FALSE(m.indices);
    EXPECT_EQ(m.colors, std::vector<glm::vec4>(3, glm::vec4(1)));
    EXPECT_EQ(m.check(), "");
}

vorn::Texture from(const tf::Pic& p) {
    vorn::Texture t;
    t.width = p.w;
    t.height = p.h;
    t.rgba = p.rgba;
    return t;
}

TEST(Upscale, SolidStaysSolidAndSizeTriples) {
    const auto out = assets::upscale3(from(tf::Pic::solid(5, 4, 90, 180, 30, 255)));
    ASSERT_EQ(out.width, 15u);
    ASSERT_EQ(out.height, 12u);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        ASSERT_NEAR(out.rgba[i], 90, 1) << i;
        ASSERT_NEAR(out.rgba[i + 1], 180, 1) << i;
        ASSERT_NEAR(out.rgba[i + 3], 255, 1) << i;
    }
}

TEST(Upscale, TransparentColourDoesNotBleedIntoOpaquePixels) {
    // Left half opaque black, right half fully transparent bright red: premultiplying
    // keeps the red out of the black.
    tf::Pic p = tf::Pic::solid(6, 6, 0, 0, 0, 255);
    for (std::uint32_t y = 0; y < 6; ++y)
        for (std::uint32_t x = 3; x < 6; ++x) std::memcpy(p.at(x, y), "\xFF\x00\x00\x00", 4);
    const auto out = assets::upscale3(from(p));
    for (std::uint32_t y = 0; y < 18; ++y) {
        const auto* px = &out.rgba[(y * 18 + 7) * 4];  // just left of the edge
        EXPECT_GT(px[3], 200);
        EXPECT_LT(px[0], 10) << y;
    }
}

TEST(Upscale, SharpensAnEdge) {
    // A grey step: the unsharp mask overshoots on both sides of the edge.
    tf::Pic p = tf::Pic::solid(8, 2, 60, 60, 60);
    for (std::uint32_t y = 0; y < 2; ++y)
        for (std::uint32_t x = 4; x < 8; ++x) std::memcpy(p.at(x, y), "\xC8\xC8\xC8\xFF", 4);
    const auto resized = assets::lanczos_resize(from(p), 3);
    auto sharp = resized;
    assets::unsharp(sharp, assets::UNSHARP_SIGMA, assets::UNSHARP_THRESHOLD);
    const auto row = [](const vorn::Texture& t, std::uint32_t x) { return t.rgba[x * 4]; };
    EXPECT_LT(row(sharp, 10), row(resized, 10));
    EXPECT_GT(row(sharp, 13), row(resized, 13));
    // Flat areas far from the edge stay as they are.
    EXPECT_EQ(row(sharp, 0), row(resized, 0));
}

TEST(Upscale, StepEdgeMatchesAnIndependentReckoning) {
    // A grey step 60 | 200 at 4 of 8, across x and, turned, across y. The expected output pixels
    // were worked out apart from this code, in double precision: Lanczos radius 3 with taps
    // clamped at the border and normalised, then an unsharp mask of sigma 1.2 (kernel radius 4)
    // and threshold 2. Radius 2 or sigma 1.0 move them by 3 to 5.
    const std::pair<std::uint32_t, int> expected[] = {
        {0, 60}, {6, 67}, {7, 63}, {8, 44}, {9, 31}, {10, 44}, {11, 94},
        {12, 166}, {13, 216}, {14, 229}, {15, 216}, {16, 197}, {17, 193}, {23, 200},
    };
    for (const bool across_y : {false, true}) {
        SCOPED_TRACE(across_y ? "across y" : "across x");
        const std::uint32_t w = across_y ? 2 : 8, h = across_y ? 8 : 2;
        tf::Pic p = tf::Pic::solid(w, h, 60, 60, 60);
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                if ((across_y ? y : x) >= 4) std::memcpy(p.at(x, y), "\xC8\xC8\xC8\xFF", 4);
        const auto out = assets::upscale3(from(p));
        ASSERT_EQ(out.width, 3 * w);
        ASSERT_EQ(out.height, 3 * h);
        for (std::uint32_t along = 0; along < 6; ++along)
            for (auto [at, v] : expected) {
                const std::uint32_t x = across_y ? along : at, y = across_y ? at : along;
                const auto* px = &out.rgba[(y * out.width + x) * 4];
                EXPECT_NEAR(px[0], v, 1) << "x " << x << ", y " << y;
                EXPECT_EQ(px[0], px[2]) << "grey stays grey";
                EXPECT_EQ(px[3], 255);
            }
    }
}

}  // namespace

// A cache file is taken only when it is whole and was made by this filter from this very
// source: anything else reads as absent, so a start enlarges the picture anew.
TEST(UpscaleCache, TakesOnlyAWholeFileOfThisFilterAndSource) {
    vorn::Texture big = from(tf::Pic::pattern(6, 3));
    big.alpha = true;
    const assets::Source source{"/data/Interface/a.OZT", 1234, 5678};
    const auto bytes = assets::encode_upscaled(big, source);
    const auto back = assets::decode_upscaled(bytes, source);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rgba, big.rgba);
    EXPECT_EQ(back->width, 6u);
    EXPECT_TRUE(back->alpha);

    auto patched = [&](std::size_t at, std::uint8_t v) {
        auto b = bytes;
        b[at] = v;
        return b;
    };
    const std::size_t dims = 4 + 4 + 8 + 8 + 4 + source.path.size();  // the width's first byte
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        assets::Source source;
    } cases[] = {
        {"another filter version", patched(4, assets::UPSCALE_FILTER_VERSION + 1), source},
        {"not the cache's magic", patched(0, 'X'), source},
        {"the source grew", bytes, {source.path, 1235, source.time}},
        {"the source was rewritten", bytes, {source.path, source.size, 5679}},
        {"another source of the same name length", bytes, {"/data/Interface/b.OZT", source.size, source.time}},
        {"cut short", {bytes.begin(), bytes.end() - 1}, source},
        {"a byte more", patched(bytes.size() - 1, bytes.back()), source},
        {"claims a picture past the texture limit", patched(dims + 3, 0x7f), source},
    };
    cases[6].bytes.push_back(0);
    for (const Case& c : cases) EXPECT_FALSE(assets::decode_upscaled(c.bytes, c.source)) << c.what;
}

// The pixels come back exactly whatever their runs: all one colour, all different, runs of
// two (kept as they are) and of three (packed) between single pixels, runs at either end.
TEST(UpscaleCache, PixelsComeBackExactlyWhateverTheirRuns) {
    const assets::Source source{"/data/Interface/a.OZT", 1, 2};
    tf::Pic mixed = tf::Pic::pattern(9, 2);
    for (std::uint32_t x : {0u, 1u, 2u, 4u, 5u, 8u}) std::copy_n(mixed.at(3, 0), 4, mixed.at(x, 0));
    for (std::uint32_t x = 0; x < 9; ++x) std::copy_n(mixed.at(0, 0), 4, mixed.at(x, 1));  // row 0's first pixel on
    const struct {
        const char* what;
        tf::Pic pic;
    } cases[] = {
        {"one colour", tf::Pic::solid(7, 5, 10, 20, 30, 0)},
        {"every pixel different", tf::Pic::pattern(7, 5)},
        {"runs and single pixels", mixed},
        {"a single pixel", tf::Pic::solid(1, 1, 1, 2, 3, 4)},
    };
    for (const auto& c : cases) {
        const auto back = assets::decode_upscaled(assets::encode_upscaled(from(c.pic), source), source);
        ASSERT_TRUE(back) << c.what;
        EXPECT_EQ(back->rgba, c.pic.rgba) << c.what;
        EXPECT_EQ(back->height, c.pic.h) << c.what;
    }
}

// A run that claims more pixels than the picture holds is refused, not written past its end.
TEST(UpscaleCache, RefusesARunPastThePicture) {
    const assets::Source source{"/data/Interface/a.OZT", 1, 2};
    auto bytes = assets::encode_upscaled(from(tf::Pic::solid(4, 4, 9, 9, 9)), source);
    ASSERT_EQ(bytes.size(), 4 + 4 + 8 + 8 + 4 + source.path.size() + 4 + 4 + 1 + 4 + 8u) << "one run of 16";
    ASSERT_TRUE(assets::decode_upscaled(bytes, source));
    bytes[bytes.size() - 8] = 17;  // the run's count, past the 16 pixels
    EXPECT_FALSE(assets::decode_upscaled(bytes, source));
}
