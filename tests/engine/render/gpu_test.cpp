// Offscreen pixel tests of the GL back end: each test draws a tiny scene into a 64x64 target
// and reads back what a player would see. Skipped (not failed) when no GL context exists.
#include <gtest/gtest.h>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>

#include "engine/render/gpu.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/native.hpp"
#include "tests/engine/render/logged.hpp"

namespace engine::render {
namespace {

constexpr uint32_t SIZE = 64;

struct Px {
    int r, g, b, a;
};

Px at(const Readback& rb, uint32_t x, uint32_t y) {
    const uint8_t* p = &rb.rgba[(size_t(y) * rb.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A scene item that owns its mesh and material.
struct Item {
    Mesh mesh;
    StandardMaterial standard;
    MaterialRef ref;
    glm::mat4 model{1.0f};
    uint64_t id;
};

class GpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto w = window::Native::open({.title = "render test", .width = SIZE, .height = SIZE, .name = std::nullopt, .resizable = false, .visible = false});
        if (!w) GTEST_SKIP() << "no GL context can be created here: " << w.error();
        win = std::move(*w);
        // Multisampling as on hardware, whatever the renderer here: the reference pictures.
        auto g = Gpu::create({.antialias_setting = "4"});
        ASSERT_TRUE(g.has_value()) << g.error();
        gpu = std::move(*g);
    }

    // A square of `side` centred at (x, y, z) in a view that shows -1..1 in x and y.
    Item& quad(float side, glm::vec3 at_pos, StandardMaterial m) {
        auto it = std::make_unique<Item>();
        it->mesh = rectangle(side, side);
        it->standard = std::move(m);
        it->model = glm::translate(glm::mat4(1.0f), at_pos);
        it->id = items.size() + 1;
        items.push_back(std::move(it));
        return *items.back();
    }

    static StandardMaterial unlit(Color c, AlphaMode mode = AlphaMode::Opaque) {
        StandardMaterial m;
        m.base_color = c;
        m.unlit = true;
        m.alpha_mode = mode;
        return m;
    }

    ViewDesc view() const {
        ViewDesc v;
        Projection p{Orthographic{.fixed_height = 2}};
        v.projection = p.matrix({SIZE, SIZE});
        v.clear_color = glm::vec4(0, 0, 0, 1);
        return v;
    }

    std::vector<DrawCall> calls() {
        std::vector<DrawCall> out;
        for (auto& it : items) {
            it->ref.standard = &it->standard;
            it->ref.base_texture = tex_for(*it);
            out.push_back({{it->id, 1, &it->mesh}, &it->ref, it->model});
        }
        return out;
    }

    ImageRef tex_for(const Item& it) {
        if (!it.standard.base_color_texture) return {};
        return {it.standard.base_color_texture->id(), 1, &textures.at(it.standard.base_color_texture->index)};
    }

    Readback render(const ViewDesc& v) {
        gpu->begin_frame({SIZE, SIZE});
        auto c = calls();
        gpu->draw_view(v, c);
        gpu->finish_frame();
        return gpu->read_window();
    }

    std::unique_ptr<window::Native> win;
    std::unique_ptr<Gpu> gpu;
    std::vector<std::unique_ptr<Item>> items;
    std::vector<Image> textures;
};

TEST_F(GpuTest, OpaqueQuadShowsItsColour) {
    quad(1, {0, 0, 0}, unlit(Color::linear(1, 0, 0)));
    Readback rb = render(view());
    ASSERT_EQ(rb.width, SIZE);
    Px c = at(rb, 32, 32);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    Px corner = at(rb, 2, 2);
    EXPECT_EQ(corner.r, 0) << "outside the quad the clear colour shows";
}

TEST_F(GpuTest, EmissiveColourIsAddedToTheSurface) {
    StandardMaterial m = unlit(Color::linear(0.5f, 0, 0));
    m.emissive = Color::linear(0, 0.5f, 0);
    quad(2, {0, 0, 0}, m);
    Px c = at(render(view()), 32, 32);
    EXPECT_NEAR(c.r, 188, 1);
    EXPECT_NEAR(c.g, 188, 1) << "the emissive green";
    EXPECT_EQ(c.b, 0);
}

TEST_F(GpuTest, FinalImageIsEncodedToSrgbOnce) {
    quad(2, {0, 0, 0}, unlit(Color::linear(0.5f, 0.5f, 0.5f)));
    Px c = at(render(view()), 32, 32);
    EXPECT_NEAR(c.r, 188, 1);
}

TEST_F(GpuTest, SrgbColourComesBackAsGiven) {
    quad(2, {0, 0, 0}, unlit(Color::srgb(0.5f, 0.25f, 1.0f)));
    Px c = at(render(view()), 32, 32);
    EXPECT_NEAR(c.r, 128, 1);
    EXPECT_NEAR(c.g, 64, 1);
    EXPECT_EQ(c.b, 255);
}

TEST_F(GpuTest, AdditiveQuadBrightensWhatIsBehind) {
    quad(2, {0, 0, -1}, unlit(Color::linear(0.2f, 0.2f, 0.2f)));
    quad(1, {0, 0, 0}, unlit(Color::linear(0.3f, 0.0f, 0.0f), AlphaMode::Add));
    Readback rb = render(view());
    Px in = at(rb, 32, 32), out = at(rb, 4, 4);
    EXPECT_GT(in.r, out.r);
    EXPECT_EQ(in.g, out.g) << "adding nothing in green leaves green alone";
    EXPECT_NEAR(in.r, 255 * linear_to_srgb(0.5f), 1);
}

// Two half-transparent quads overlap: the nearer one's colour dominates whatever the order
// in which they were spawned.
TEST_F(GpuTest, BlendedQuadsAreSortedBackToFront) {
    for (bool near_first : {false, true}) {
        items.clear();
        auto red = unlit(Color::linear(1, 0, 0, 0.75f), AlphaMode::Blend);
        auto blue = unlit(Color::linear(0, 0, 1, 0.75f), AlphaMode::Blend);
        if (near_first) {
            quad(1, {0, 0, 1}, red);
            quad(1, {0, 0, -1}, blue);
        } else {
            quad(1, {0, 0, -1}, blue);
            quad(1, {0, 0, 1}, red);
        }
        Px c = at(render(view()), 32, 32);
        EXPECT_GT(c.r, c.b) << "near quad spawned first: " << near_first;
    }
}

TEST_F(GpuTest, NegativeDepthBiasDrawsBlendedItemFirst) {
    // The red quad is nearer but its bias sorts it before the blue one, so blue ends on top.
    auto red = unlit(Color::linear(1, 0, 0, 0.75f), AlphaMode::Blend);
    red.depth_bias = -100;
    quad(1, {0, 0, 1}, red);
    quad(1, {0, 0, -1}, unlit(Color::linear(0, 0, 1, 0.75f), AlphaMode::Blend));
    Px c = at(render(view()), 32, 32);
    EXPECT_GT(c.b, c.r);
}

// A texture of two texels (left just at the cut, right just past it), sampled nearest: the
// left one is discarded, the right one drawn opaque.
TEST_F(GpuTest, AlphaCutsDiscardTheTexelAtTheCut) {
    struct Case {
        const char* what;
        AlphaMode mode;
        std::optional<float> cutoff;  // none: the material's own
        uint8_t left_alpha, right_alpha;
    };
    const Case cases[] = {
        {"mask at its cut-off 0.25", AlphaMode::Mask, 0.25f, 64, 128},
        {"alpha to coverage without multisampling cuts at half", AlphaMode::AlphaToCoverage, std::nullopt, 120, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        items.clear();
        std::vector<uint8_t> px = {255, 255, 255, c.left_alpha, 255, 255, 255, c.right_alpha};
        textures.push_back(*Image::from_rgba(2, 1, px, Sampler::nearest_clamp()));
        auto m = unlit(Color::linear(0, 1, 0), c.mode);
        if (c.cutoff) m.alpha_cutoff = *c.cutoff;
        m.base_color_texture = asset::Handle<Image>{uint32_t(textures.size() - 1), 0};  // a new id: no cached texture
        quad(2, {0, 0, 0}, m);
        Readback rb = render(view());
        EXPECT_EQ(at(rb, 16, 32).g, 0) << "the texel at the cut is discarded";
        EXPECT_EQ(at(rb, 48, 32).g, 255) << "the texel past it draws opaque";
    }
}

// Mip-maps built by next_mip look as GL's own: the same minified pictures, from even and odd
// sizes, sampled between levels.
TEST_F(GpuTest, OwnMipmapsLookAsGlGeneratesThem) {
    struct Case {
        const char* what;
        uint32_t w, h;
        float side;
    };
    const Case cases[] = {
        {"64 x 64 at a quarter", 64, 64, 0.5f},
        {"odd sides between levels", 37, 23, 0.55f},
        {"one texel high", 40, 1, 0.3f},
        {"wide, down to a sixteenth", 256, 128, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> px(size_t(c.w) * c.h * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i * 2654435761u) >> 13);
        Sampler s = Sampler::linear_repeat();
        s.mipmaps = true;
        std::vector<Readback> shots;
        for (bool own : {false, true}) {
            items.clear();
            textures.clear();
            auto g = Gpu::create({.antialias_setting = "4", .own_mipmaps = own});
            ASSERT_TRUE(g.has_value()) << g.error();
            gpu = std::move(*g);
            textures.push_back(*Image::from_rgba(c.w, c.h, px, s));
            auto m = unlit(Color::linear(1, 1, 1));
            m.base_color_texture = asset::Handle<Image>{0, 0};
            quad(c.side, {0, 0, 0}, m);
            shots.push_back(render(view()));
        }
        ASSERT_EQ(shots[0].rgba.size(), shots[1].rgba.size());
        int worst = 0;
        for (size_t i = 0; i < shots[0].rgba.size(); ++i) worst = std::max(worst, std::abs(int(shots[0].rgba[i]) - int(shots[1].rgba[i])));
        EXPECT_EQ(worst, 0);
    }
}

// Shadows write darkness into alpha with min-blending, then one pass multiplies the colour by
// it: two overlapping shadows give the darker of the two, not their product.
TEST_F(GpuTest, MinBlendingIntoAlphaKeepsTheDarkerShadow) {
    MaterialExtension once_dark;
    once_dark.fragment = "vec4 ext_fragment(vec4 base) { return vec4(0.0, 0.0, 0.0, 1.0 - clamp(base.a, 0.0, 1.0)); }";
    once_dark.blend = BlendState{{BlendFactor::One, BlendFactor::One, BlendOp::Min},
                                 {BlendFactor::One, BlendFactor::One, BlendOp::Min}};
    once_dark.write_mask = WRITE_A;
    once_dark.depth_write = false;
    once_dark.zero_depth_bias_constant = true;
    MaterialExtension apply = once_dark;
    apply.fragment = "vec4 ext_fragment(vec4 base) { return vec4(0.0, 0.0, 0.0, 1.0); }";
    apply.blend = BlendState{{BlendFactor::Zero, BlendFactor::DstAlpha, BlendOp::Add},
                             {BlendFactor::One, BlendFactor::Zero, BlendOp::Add}};
    apply.write_mask = WRITE_ALL;

    quad(2, {0, 0, -5}, unlit(Color::linear(1, 1, 1)));  // the ground
    auto shadow = [&](float alpha, float x) {
        auto m = unlit(Color::linear(0, 0, 0, alpha), AlphaMode::Blend);
        m.extension = once_dark;
        m.depth_bias = -300000;
        m.cull_mode.reset();
        quad(1, {x, 0, 0}, m);
    };
    shadow(0.5f, -0.25f);
    shadow(0.25f, 0.25f);
    auto ap = unlit(WHITE, AlphaMode::Blend);
    ap.extension = apply;
    ap.depth_bias = -200000;
    quad(2, {0, 0, 0}, ap);

    Readback rb = render(view());
    int both = at(rb, 32, 32).r, darker = at(rb, 20, 32).r, lighter = at(rb, 44, 32).r, none = at(rb, 2, 2).r;
    EXPECT_EQ(none, 255);
    EXPECT_NEAR(darker, 255 * linear_to_srgb(0.5f), 1);
    EXPECT_NEAR(lighter, 255 * linear_to_srgb(0.75f), 1);
    EXPECT_EQ(both, darker) << "overlap is as dark as the darker shadow, never darker";
    EXPECT_EQ(at(rb, 32, 32).a, 255) << "the apply pass resets alpha to 1";
}

TEST_F(GpuTest, FogFadesFarQuadToFogColour) {
    quad(1, {-0.5f, 0, -2}, unlit(Color::linear(1, 0, 0)));
    quad(1, {0.5f, 0, -200}, unlit(Color::linear(1, 0, 0)));
    ViewDesc v = view();
    v.fog = DistanceFog{Color::linear(0, 0, 1), 10, 100};
    Readback rb = render(v);
    Px near = at(rb, 16, 32), far = at(rb, 48, 32);
    EXPECT_EQ(near.r, 255);
    EXPECT_EQ(near.b, 0);
    EXPECT_EQ(far.r, 0);
    EXPECT_EQ(far.b, 255);
}

TEST_F(GpuTest, ViewportLimitsDrawingToItsRectangle) {
    quad(2, {0, 0, 0}, unlit(Color::linear(0, 1, 0)));
    ViewDesc v = view();
    v.viewport = Viewport{{0, 0}, {32, 16}};
    Readback rb = render(v);
    EXPECT_EQ(at(rb, 8, 8).g, 255) << "inside the top-left rectangle";
    EXPECT_EQ(at(rb, 8, 40).g, 0) << "below it";
    EXPECT_EQ(at(rb, 48, 8).g, 0) << "right of it";
}

TEST_F(GpuTest, RenderTargetImageIsReadable) {
    Image target = Image::target(16, 8);
    quad(1, {0, 0, 0}, unlit(Color::linear(0, 0, 1)));
    ViewDesc v = view();
    v.clear_color = glm::vec4(1, 0, 0, 1);
    v.projection = Projection{Orthographic{.fixed_height = 2}}.matrix({16, 8});
    v.target = ImageRef{777, 1, &target};
    gpu->begin_frame({SIZE, SIZE});
    auto c = calls();
    gpu->draw_view(v, c);
    auto rb = gpu->read_image(777);
    ASSERT_TRUE(rb.has_value());
    ASSERT_EQ(rb->width, 16u);
    EXPECT_EQ(at(*rb, 8, 4).b, 255);
    EXPECT_EQ(at(*rb, 0, 0).r, 255) << "clear colour at the edge, stored linear";
    EXPECT_FALSE(gpu->read_image(778).has_value());
}

TEST_F(GpuTest, MeshRewrittenInPlaceShowsNewData) {
    Item& it = quad(2, {0, 0, 0}, unlit(WHITE));
    it.mesh.colors.assign(4, {1, 0, 0, 1});
    Px a = at(render(view()), 32, 32);
    it.mesh.colors.assign(4, {0, 1, 0, 1});
    gpu->begin_frame({SIZE, SIZE});
    it.ref.standard = &it.standard;
    DrawCall d{{it.id, 2, &it.mesh}, &it.ref, it.model};
    gpu->draw_view(view(), std::span(&d, 1));
    gpu->finish_frame();
    Px b = at(gpu->read_window(), 32, 32);
    EXPECT_EQ(a.r, 255);
    EXPECT_EQ(b.r, 0);
    EXPECT_EQ(b.g, 255);
}

// A dynamic mesh whose vertices and indices outgrow the buffers of its first upload: every
// column of the grown mesh shows, in its new colour.
TEST_F(GpuTest, MeshThatGrowsPastItsBuffersDrawsWhole) {
    auto columns = [](uint32_t n) {
        Mesh m;
        m.indices.emplace();
        for (uint32_t c = 0; c < n; ++c) {
            float x0 = -1 + 2.0f * float(c) / float(n), x1 = -1 + 2.0f * float(c + 1) / float(n);
            glm::vec4 col = c % 2 ? glm::vec4(0, 1, 0, 1) : glm::vec4(0, 0, 1, 1);
            uint32_t base = uint32_t(m.positions.size());
            m.positions.insert(m.positions.end(), {{x0, -1, 0}, {x1, -1, 0}, {x1, 1, 0}, {x0, 1, 0}});
            m.colors.insert(m.colors.end(), 4, col);
            m.indices->insert(m.indices->end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        return m;
    };
    StandardMaterial m = unlit(WHITE);
    m.cull_mode.reset();
    MaterialRef ref{&m, nullptr, {}, {}};
    Mesh mesh = columns(1);
    for (uint64_t version : {1, 2}) {
        if (version == 2) mesh = columns(16);  // 16x the vertices and indices
        DrawCall d{{5, version, &mesh}, &ref, glm::mat4(1.0f)};
        gpu->begin_frame({SIZE, SIZE});
        gpu->draw_view(view(), std::span(&d, 1));
        gpu->finish_frame();
    }
    Readback rb = gpu->read_window();
    for (uint32_t c = 0; c < 16; ++c) {
        Px p = at(rb, c * 4 + 2, 32);
        EXPECT_EQ(p.g, c % 2 ? 255 : 0) << "column " << c;
        EXPECT_EQ(p.b, c % 2 ? 0 : 255) << "column " << c;
    }
}

// A removed mesh's store slot is handed to a new one (the next generation) that may well have
// the same version: it is the new mesh that draws, and the first mesh's copy is dropped.
TEST_F(GpuTest, MeshInAReusedAssetSlotDrawsItsOwnVertices) {
    Item& red = quad(2, {0, 0, 0}, unlit(Color::srgb(1, 0, 0)));
    Item& green = quad(2, {0, 0, 0}, unlit(Color::srgb(0, 1, 0)));
    red.ref.standard = &red.standard;
    green.ref.standard = &green.standard;
    green.mesh = rectangle(1, 1);  // the centre only
    constexpr uint64_t SLOT = 7ull << 32;
    for (auto [it, generation] : {std::pair{&red, 0u}, std::pair{&green, 1u}}) {
        DrawCall d{{SLOT | generation, 1, &it->mesh}, &it->ref, it->model};
        gpu->begin_frame({SIZE, SIZE});
        gpu->draw_view(view(), std::span(&d, 1));
        gpu->finish_frame();
    }
    Readback rb = gpu->read_window();
    EXPECT_EQ(at(rb, 32, 32).g, 255) << "the new mesh's colour";
    EXPECT_EQ(at(rb, 2, 2).r, 0) << "the new mesh's own extent, not the old one's";
}

TEST_F(GpuTest, DrawnMeshOutsideTheAssetsSurvivesTheSweepUntilItIsNoLongerDrawn) {
    Item& it = quad(2, {0, 0, 0}, unlit(WHITE));
    it.ref.standard = &it.standard;
    DrawCall d{{it.id, 1, &it.mesh}, &it.ref, it.model};
    auto frame = [&] {
        gpu->begin_frame({SIZE, SIZE});
        gpu->draw_view(view(), std::span(&d, 1));
        gpu->finish_frame();
        return gpu->stats().upload_bytes;
    };
    EXPECT_GT(frame(), 0u);
    gpu->retain_meshes({});  // not an asset, but drawn since the last sweep
    EXPECT_EQ(frame(), 0u) << "kept: no second upload";
    gpu->retain_meshes({});
    gpu->retain_meshes({});  // nothing drawn in between: freed
    EXPECT_GT(frame(), 0u);
}

// The first frame uploads only what the view does not cull; the culled mesh goes up in a
// later frame without being drawn, and draws once it is in view, with no second upload.
TEST_F(GpuTest, CulledMeshGoesUpAfterTheFirstFrameAndDrawsWhenInView) {
    Item& shown = quad(1, {0, 0, 0}, unlit(Color::linear(1, 0, 0)));
    Item& off = quad(1, {5, 0, 0}, unlit(Color::linear(0, 1, 0)));
    const auto frame = [&] {
        gpu->begin_frame({SIZE, SIZE});
        auto c = calls();
        gpu->draw_view(view(), c);
        gpu->finish_frame();
        return gpu->stats();
    };
    const uint64_t one = frame().upload_bytes;
    EXPECT_GT(one, 0u);
    const GpuStats second = frame();
    EXPECT_EQ(second.upload_bytes, one) << "the culled quad, as large as the shown one, went up";
    EXPECT_EQ(second.draws, 1u);
    off.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f, 0.5f, 0.1f));
    const GpuStats moved = frame();
    EXPECT_EQ(moved.upload_bytes, 0u);
    EXPECT_EQ(moved.draws, 2u);
    Readback rb = gpu->read_window();
    EXPECT_EQ(at(rb, 44, 20).g, 255) << "the quad moved into view";
    EXPECT_EQ(at(rb, 28, 36).r, 255);
    (void)shown;
}

// Culling goes by the bounds of the version drawn: a mesh culled where it stood and then
// rewritten into the view is drawn, though it never went up in between.
TEST_F(GpuTest, CulledMeshRewrittenIntoViewIsDrawn) {
    StandardMaterial m = unlit(Color::linear(0, 0, 1));
    MaterialRef ref{&m, nullptr, {}, {}};
    Mesh mesh = rectangle(1, 1);
    for (glm::vec3& p : mesh.positions) p.x += 5;
    DrawCall d{{9, 1, &mesh}, &ref, glm::mat4(1.0f)};
    gpu->begin_frame({SIZE, SIZE});
    gpu->draw_view(view(), std::span(&d, 1));
    gpu->finish_frame();
    EXPECT_EQ(gpu->stats().draws, 0u);
    mesh = rectangle(1, 1);
    d.mesh.version = 2;
    gpu->begin_frame({SIZE, SIZE});
    gpu->draw_view(view(), std::span(&d, 1));
    gpu->finish_frame();
    EXPECT_EQ(gpu->stats().draws, 1u);
    EXPECT_EQ(at(gpu->read_window(), 32, 32).b, 255);
}

TEST_F(GpuTest, BadMeshIsSkippedNotDrawn) {
    Item& it = quad(2, {0, 0, 0}, unlit(Color::linear(1, 0, 0)));
    it.mesh.indices->push_back(99);
    Px c = at(render(view()), 32, 32);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(gpu->stats().skipped, 1u);
}

TEST_F(GpuTest, WideLineIsDrawnAsQuad) {
    ViewDesc v = view();
    LineStrip s{{{-1, 0, 0}, {1, 0, 0}}, Color::linear(0, 1, 0), 6};
    gpu->begin_frame({SIZE, SIZE});
    gpu->draw_view(v, {}, std::span(&s, 1));
    gpu->finish_frame();
    Readback rb = gpu->read_window();
    EXPECT_EQ(at(rb, 32, 31).g, 255);
    EXPECT_EQ(at(rb, 32, 33).g, 255) << "about 3 pixels either side";
    EXPECT_EQ(at(rb, 32, 40).g, 0);
}

TEST_F(GpuTest, ScreenshotEncodesToPngAndJpeg) {
    quad(2, {0, 0, 0}, unlit(Color::linear(1, 0, 0)));
    Readback rb = render(view());
    auto png = encode_png(rb.width, rb.height, rb.rgba);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ((*png)[1], 'P');
    auto jpg = encode_jpeg(rb.width, rb.height, rb.rgba);
    ASSERT_TRUE(jpg.has_value());
    EXPECT_EQ((*jpg)[0], 0xFF);
    EXPECT_FALSE(encode_png(3, 3, rb.rgba).has_value()) << "size mismatch is an error, not a crash";
}

TEST_F(GpuTest, CustomMaterialUsesItsShaderAndUniforms) {
    CustomMaterial c;
    c.fragment = R"(#version 330 core
uniform vec4 u_tint;
uniform float u_half;
out vec4 o_color;
void main() { o_color = vec4(u_tint.rgb * u_half, 1.0); })";
    c.uniforms = {{"u_tint", glm::vec4(0, 1, 1, 1)}, {"u_half", 0.5f}};
    Mesh m = rectangle(2, 2);
    MaterialRef ref{nullptr, &c, {}, {}};
    DrawCall d{{1, 1, &m}, &ref, glm::mat4(1.0f)};
    gpu->begin_frame({SIZE, SIZE});
    gpu->draw_view(view(), std::span(&d, 1));
    gpu->finish_frame();
    Px p = at(gpu->read_window(), 32, 32);
    EXPECT_EQ(p.r, 0);
    EXPECT_NEAR(p.g, 188, 1);
    EXPECT_NEAR(p.b, 188, 1);
}

TEST_F(GpuTest, CustomMaterialThatDoesNotCompileIsSkipped) {
    CustomMaterial c;
    c.fragment = "#version 330 core\nvoid main() { this is not glsl }";
    Mesh m = rectangle(2, 2);
    MaterialRef ref{nullptr, &c, {}, {}};
    DrawCall d{{1, 1, &m}, &ref, glm::mat4(1.0f)};
    gpu->begin_frame({SIZE, SIZE});
    gpu->draw_view(view(), std::span(&d, 1));
    gpu->finish_frame();
    EXPECT_EQ(gpu->stats().skipped, 1u);
    EXPECT_EQ(at(gpu->read_window(), 32, 32).r, 0);
}

// With multisampling the edge of a quad is smoothed, the inside keeps its colour, and what an
// earlier camera drew survives a camera that does not clear.
TEST(Antialias, ChosenByTheRendererUnlessSet) {
    constexpr const char* SOFT = "llvmpipe (LLVM 15.0.6, 256 bits)";
    constexpr const char* HARD = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)";
    struct Case {
        const char* renderer;
        std::optional<std::string_view> setting;
        Antialias want;
    } cases[] = {
        {SOFT, std::nullopt, Antialias::Smooth},
        {"softpipe", std::nullopt, Antialias::Smooth},
        {"Mesa Software Rasterizer", std::nullopt, Antialias::Smooth},
        {HARD, std::nullopt, Antialias::Multisample},
        {"", std::nullopt, Antialias::Multisample},
        {SOFT, "4", Antialias::Multisample},
        {SOFT, "8", Antialias::Multisample},
        {HARD, "smooth", Antialias::Smooth},
        {HARD, "0", Antialias::None},
        {SOFT, "1", Antialias::None},
        {SOFT, "4x", Antialias::Smooth},  // not a setting: as unset
        {HARD, "", Antialias::Multisample},
        {HARD, "-4", Antialias::Multisample},
    };
    for (const Case& c : cases)
        EXPECT_EQ(antialias_for(c.renderer, c.setting), c.want) << c.renderer << " " << c.setting.value_or("(unset)");
}

// A red triangle whose long side runs along the view's diagonal, drawn unculled: the edge the
// antialiasing tests look at. Its draw points into it, so it stays where it was made.
struct RedDiagonal {
    Mesh tri;
    StandardMaterial red;
    MaterialRef ref{&red, nullptr, {}, {}};
    RedDiagonal() {
        tri.positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}};
        red.base_color = Color::linear(1, 0, 0);
        red.unlit = true;
        red.cull_mode.reset();
    }
    RedDiagonal(const RedDiagonal&) = delete;
    RedDiagonal& operator=(const RedDiagonal&) = delete;
    DrawCall draw() const { return {{9, 1, &tri}, &ref, glm::mat4(1.0f)}; }
};

// A view asking for four samples over what an earlier camera drew: a red triangle whose
// diagonal runs through the target, on the first camera's blue.
Readback diagonal_over_blue(Gpu& gpu, ViewDesc first, ViewDesc v) {
    gpu.begin_frame({SIZE, SIZE});
    first.clear_color = glm::vec4(0, 0, 1, 1);
    gpu.draw_view(first, {});
    v.clear_color.reset();
    v.msaa_samples = 4;
    const RedDiagonal red;
    const DrawCall d = red.draw();
    gpu.draw_view(v, std::span(&d, 1));
    gpu.finish_frame();
    return gpu.read_window();
}

// How many pixels along the diagonal are neither the triangle's red nor the blue behind it.
int blended_on_the_diagonal(const Readback& rb) {
    int n = 0;
    for (uint32_t x = 1; x + 1 < SIZE; ++x) {
        const Px p = at(rb, x, SIZE - 1 - x);
        n += p.r > 10 && p.r < 245;
    }
    return n;
}

TEST_F(GpuTest, EachAntialiasingKeepsTheViewAndOnlySmoothingModesSoftenTheEdge) {
    struct Case {
        const char* setting;
        Antialias mode;
        bool soft_edge;
    } cases[] = {{"4", Antialias::Multisample, true}, {"smooth", Antialias::Smooth, true}, {"0", Antialias::None, false}};
    for (const Case& c : cases) {
        auto g = Gpu::create({.antialias_setting = c.setting});
        ASSERT_TRUE(g.has_value()) << g.error();
        EXPECT_EQ((*g)->antialias(), c.mode) << c.setting;
        const Readback rb = diagonal_over_blue(**g, view(), view());
        EXPECT_EQ(at(rb, 60, 32).r, 255) << c.setting << ": inside the triangle";
        EXPECT_EQ(at(rb, 4, 32).b, 255) << c.setting << ": the first camera's clear survives";
        EXPECT_EQ(at(rb, 4, 32).r, 0) << c.setting << ": nothing bleeds far from the edge";
        const int blended = blended_on_the_diagonal(rb);
        if (c.soft_edge) EXPECT_GT(blended, int(SIZE) / 2) << c.setting;
        else EXPECT_EQ(blended, 0) << c.setting;
    }
}

// Into an image the smoothing pass touches only what the view drew (marked in the target's
// stencil): the rest is the view's clear colour, or what an earlier camera left; a blended
// quad, which writes no depth, is drawn all the same, and a diagonal edge is still softened.
TEST_F(GpuTest, SmoothedViewIntoAnImageKeepsWhatItDidNotDraw) {
    auto g = Gpu::create({.antialias_setting = "smooth"});
    ASSERT_TRUE(g.has_value()) << g.error();
    Gpu& smooth = **g;
    Image target = Image::target(SIZE, SIZE);
    const RedDiagonal red;
    StandardMaterial glass = unlit(Color::linear(0, 1, 0, 0.5f), AlphaMode::Blend);
    MaterialRef glass_ref{&glass, nullptr, {}, {}};
    Mesh square = rectangle(1, 1);
    const DrawCall diagonal = red.draw(), pane{{10, 1, &square}, &glass_ref, glm::mat4(1.0f)};
    struct Case {
        const char* name;
        std::optional<glm::vec4> clear;  // of the smoothed view; none: over the earlier camera's blue
        std::vector<DrawCall> draws;
        Px corner, inside;  // at (2, 2) and at `in`
        bool soft_diagonal;
        uint32_t in = 32;
    } cases[] = {
        {"nothing drawn, cleared", glm::vec4(0, 1, 1, 1), {}, {0, 255, 255, 255}, {0, 255, 255, 255}, false},
        {"nothing drawn, over blue", std::nullopt, {}, {0, 0, 255, 255}, {0, 0, 255, 255}, false},
        {"a blended pane, cleared", glm::vec4(0, 0, 0, 1), {pane}, {0, 0, 0, 255}, {0, 128, 0, 255}, false},
        {"a blended pane, over blue", std::nullopt, {pane}, {0, 0, 255, 255}, {0, 128, 128, 255}, false},
        {"a diagonal, over blue", std::nullopt, {diagonal}, {0, 0, 255, 255}, {255, 0, 0, 255}, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewDesc first = view(), v = view();
        first.clear_color = glm::vec4(0, 0, 1, 1);
        first.target = v.target = ImageRef{778, 1, &target};
        v.clear_color = c.clear;
        v.msaa_samples = 4;
        smooth.begin_frame({SIZE, SIZE});
        smooth.draw_view(first, {});
        smooth.draw_view(v, c.draws);
        auto rb = smooth.read_image(778);
        smooth.finish_frame();
        ASSERT_TRUE(rb.has_value());
        for (auto [x, y, want] : {std::tuple{2u, 2u, c.corner}, std::tuple{c.in, 32u, c.inside}}) {
            const Px got = at(*rb, x, y);
            EXPECT_NEAR(got.r, want.r, 2) << x << ", " << y;
            EXPECT_NEAR(got.g, want.g, 2) << x << ", " << y;
            EXPECT_NEAR(got.b, want.b, 2) << x << ", " << y;
        }
        const int blended = blended_on_the_diagonal(*rb);
        if (c.soft_diagonal) EXPECT_GT(blended, int(SIZE) / 2);
        else EXPECT_EQ(blended, 0);
    }
}

// An image that stands in for the window is smoothed whole, as the window is: a diagonal over
// what the view did not draw gives the pixels of the same diagonal over a blue quad that covers
// the view (every pixel drawn, so the marking leaves nothing out). An ordinary image keeps its
// marking: on the blue side of the edge, pixels the view did not draw stay pure blue.
TEST_F(GpuTest, SmoothedViewIntoAWindowStandInIsSmoothedWhole) {
    auto g = Gpu::create({.antialias_setting = "smooth"});
    ASSERT_TRUE(g.has_value()) << g.error();
    Gpu& smooth = **g;
    Image ordinary = Image::target(SIZE, SIZE), stand_in = Image::window_stand_in(SIZE, SIZE);
    const RedDiagonal red;
    StandardMaterial blue = unlit(Color::linear(0, 0, 1));
    MaterialRef blue_ref{&blue, nullptr, {}, {}};
    Mesh square = rectangle(2, 2);
    const DrawCall diagonal = red.draw(), behind{{12, 1, &square}, &blue_ref, glm::mat4(1.0f)};
    const auto picture = [&](const Image& target, uint64_t id, bool view_clears, std::vector<DrawCall> draws) {
        ViewDesc first = view(), v = view();
        first.clear_color = v.clear_color = glm::vec4(0, 0, 1, 1);
        if (!view_clears) v.clear_color.reset();
        first.target = v.target = ImageRef{id, 1, &target};
        v.msaa_samples = 4;
        smooth.begin_frame({SIZE, SIZE});
        smooth.draw_view(first, {});
        smooth.draw_view(v, draws);
        std::optional<Readback> rb = smooth.read_image(id);
        smooth.finish_frame();
        EXPECT_TRUE(rb.has_value());
        return rb.value_or(Readback{});
    };
    const Readback drawn_whole = picture(ordinary, 780, true, {behind, diagonal});
    ASSERT_EQ(drawn_whole.rgba.size(), size_t(SIZE) * SIZE * 4);
    ASSERT_GT(blended_on_the_diagonal(drawn_whole), int(SIZE) / 2);
    const auto is_blue = [](Px p) { return p.r == 0 && p.g == 0 && p.b == 255; };
    struct Case {
        const char* name;
        bool view_clears;
    } cases[] = {{"the view clears to blue", true}, {"over the earlier camera's blue", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Readback got = picture(stand_in, 781, c.view_clears, {diagonal});
        const Readback kept = picture(ordinary, 782, c.view_clears, {diagonal});
        ASSERT_EQ(got.rgba.size(), drawn_whole.rgba.size());
        ASSERT_EQ(kept.rgba.size(), drawn_whole.rgba.size());
        int apart = 0, left_blue = 0;
        for (uint32_t y = 0; y < SIZE; ++y)
            for (uint32_t x = 0; x < SIZE; ++x) {
                const Px want = at(drawn_whole, x, y), p = at(got, x, y);
                apart += std::abs(p.r - want.r) > 1 || std::abs(p.g - want.g) > 1 || std::abs(p.b - want.b) > 1;
                left_blue += is_blue(at(kept, x, y)) && !is_blue(want);
            }
        EXPECT_EQ(apart, 0) << "pixels of the stand-in unlike the view drawn whole";
        EXPECT_GT(left_blue, int(SIZE) / 4) << "undrawn pixels of an ordinary image smoothed";
    }
}

// Smoothing keeps flat colours as drawn into every kind of target: the window drawn straight
// into, the linear scene target behind the encoding pass, an image; frame after frame, and for
// a second smoothed view over the first (the pass's source then stays bound between them).
TEST_F(GpuTest, SmoothingKeepsFlatColoursInEveryTarget) {
    Image target = Image::target(SIZE, SIZE);
    StandardMaterial grey = unlit(Color::linear(0.2f, 0.05f, 0.6f));
    MaterialRef ref{&grey, nullptr, {}, {}};
    Mesh square = rectangle(1, 1);
    const DrawCall d{{11, 1, &square}, &ref, glm::mat4(1.0f)};
    struct Case {
        const char* name;
        bool direct, image;
    } cases[] = {{"window", true, false}, {"scene target", false, false}, {"image", true, true}};
    const auto picture = [&](const Case& c, const char* setting) {
        auto g = Gpu::create({.direct_to_window = c.direct, .antialias_setting = setting});
        EXPECT_TRUE(g.has_value());
        std::vector<Readback> out;
        for (int frame = 0; frame < 2; ++frame) {
            ViewDesc first = view(), second = view();
            first.msaa_samples = second.msaa_samples = 4;
            second.clear_color.reset();
            if (c.image) first.target = second.target = ImageRef{779, 1, &target};
            (*g)->begin_frame({SIZE, SIZE});
            (*g)->draw_view(first, std::span(&d, 1));
            (*g)->draw_view(second, std::span(&d, 1));
            (*g)->finish_frame();
            out.push_back(c.image ? *(*g)->read_image(779) : (*g)->read_window());
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Readback> plain = picture(c, "0"), smooth = picture(c, "smooth");
        for (size_t frame = 0; frame < plain.size(); ++frame)
            for (auto [x, y] : {std::pair{32u, 32u}, std::pair{4u, 4u}}) {
                const Px want = at(plain[frame], x, y), got = at(smooth[frame], x, y);
                EXPECT_NEAR(got.r, want.r, 2) << "frame " << frame << " at " << x << ", " << y;
                EXPECT_NEAR(got.g, want.g, 2) << "frame " << frame << " at " << x << ", " << y;
                EXPECT_NEAR(got.b, want.b, 2) << "frame " << frame << " at " << x << ", " << y;
            }
    }
}

// The smoothing pass against the rule it follows, computed here from the picture drawn without
// it: each pixel blends toward the mean of itself and its four neighbours (kept inside the
// view's area) by how far a neighbour's luma stands off its own. Small squares of many lumas at
// every pixel parity give edges inside and across the rasteriser's 2x2 quads, in all four
// directions, beside flat areas; the image's view sits at an odd place with an odd size, so its
// borders cut quads. A pass that misses an edge, blends a flat area or reads past the area's
// border leaves pixels apart.
TEST_F(GpuTest, SmoothingFollowsTheFiveTexelRuleAtEveryEdgeAndBorder) {
    Image target = Image::target(SIZE, SIZE);
    std::vector<std::unique_ptr<StandardMaterial>> mats;
    std::vector<std::unique_ptr<MaterialRef>> refs;
    Mesh square = rectangle(1, 1);
    std::vector<DrawCall> draws;
    const auto add = [&](Color c, glm::vec2 centre, glm::vec2 side, float z) {
        mats.push_back(std::make_unique<StandardMaterial>(unlit(c)));
        refs.push_back(std::make_unique<MaterialRef>(MaterialRef{mats.back().get(), nullptr, {}, {}}));
        const glm::mat4 m = glm::scale(glm::translate(glm::mat4(1.0f), {centre, z}), {side, 1});
        draws.push_back({{20, 1, &square}, refs.back().get(), m});
    };
    add(Color::linear(0.3f, 0.3f, 0.3f), {0, 0}, {2, 2}, -0.5f);  // every pixel drawn
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            // 3 x 3 pixels, 5 apart: their edges fall on both parities.
            const float px = 2.0f / float(SIZE), v = float((i * 7 + j * 3) % 10) / 9.0f;
            add(Color::linear(v, 1 - v, v * v), {-1 + px * (5.5f + 5 * float(i)), -1 + px * (5.5f + 5 * float(j))},
                {3 * px, 3 * px}, 0);
        }
    struct Case {
        const char* name;
        bool direct, image;
        glm::uvec2 pos, ext;
        glm::vec2 edge;  // the pass's thresholds: for encoded values, or for linear ones
    } cases[] = {
        {"window", true, false, {0, 0}, {SIZE, SIZE}, {1.0f / 16, 1.0f / 8}},
        {"scene target", false, false, {0, 0}, {SIZE, SIZE}, {1.0f / 16, 1.0f / 8}},
        {"image, odd viewport", true, true, {5, 7}, {41, 37}, {1.0f / 64, 1.0f / 4}},
    };
    const auto picture = [&](const Case& c, const char* setting) {
        auto g = Gpu::create({.direct_to_window = c.direct, .antialias_setting = setting});
        EXPECT_TRUE(g.has_value());
        ViewDesc v = view();
        v.msaa_samples = 4;
        v.viewport = Viewport{c.pos, c.ext};
        if (c.image) v.target = ImageRef{783, 1, &target};
        (*g)->begin_frame({SIZE, SIZE});
        (*g)->draw_view(v, draws);
        (*g)->finish_frame();
        return c.image ? (*g)->read_image(783).value_or(Readback{}) : (*g)->read_window();
    };
    const auto rule = [](const Readback& rb, const Case& c, uint32_t x, uint32_t y, size_t ch) {
        const auto texel = [&](int dx, int dy) {
            const uint32_t tx = uint32_t(std::clamp(int(x) + dx, int(c.pos.x), int(c.pos.x + c.ext.x) - 1));
            const uint32_t ty = uint32_t(std::clamp(int(y) + dy, int(c.pos.y), int(c.pos.y + c.ext.y) - 1));
            const uint8_t* p = &rb.rgba[(size_t(ty) * rb.width + tx) * 4];
            return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
        };
        const glm::vec3 luma(0.299f, 0.587f, 0.114f);
        const glm::vec4 self = texel(0, 0);
        const float lm = glm::dot(glm::vec3(self), luma);
        float contrast = 0;
        glm::vec4 sum(0);
        for (auto [dx, dy] : {std::pair{0, 1}, std::pair{0, -1}, std::pair{1, 0}, std::pair{-1, 0}}) {
            const glm::vec4 n = texel(dx, dy);
            contrast = std::max(contrast, std::abs(glm::dot(glm::vec3(n), luma) - lm));
            sum += n;
        }
        const float edge = std::max(c.edge.x, lm * c.edge.y);
        const float t = std::clamp((contrast - edge) / (2 * edge), 0.0f, 1.0f);
        return 255.0f * glm::mix(self, 0.25f * sum, 0.8f * t * t * (3 - 2 * t))[int(ch)];
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Readback plain = picture(c, "0"), smooth = picture(c, "smooth");
        ASSERT_EQ(plain.rgba.size(), size_t(SIZE) * SIZE * 4);
        ASSERT_EQ(smooth.rgba.size(), plain.rgba.size());
        int apart = 0, blended = 0;
        for (uint32_t y = c.pos.y; y < c.pos.y + c.ext.y; ++y)
            for (uint32_t x = c.pos.x; x < c.pos.x + c.ext.x; ++x) {
                bool off = false, soft = false;
                for (size_t ch = 0; ch < 3; ++ch) {
                    const float want = rule(plain, c, x, y, ch);
                    const int got = smooth.rgba[(size_t(y) * SIZE + x) * 4 + ch];
                    off = off || std::abs(float(got) - want) > 1.5f;
                    soft = soft || std::abs(want - float(plain.rgba[(size_t(y) * SIZE + x) * 4 + ch])) > 1.5f;
                }
                if (off && apart++ < 4) ADD_FAILURE() << "at " << x << ", " << y;
                blended += soft;
            }
        EXPECT_EQ(apart, 0) << "pixels the pass smoothed otherwise than the rule";
        EXPECT_GT(blended, 200) << "the scene has edges to smooth";
    }
}

TEST_F(GpuTest, MultisampledViewResolvesIntoTheTarget) {
    quad(1, {0, 0, 0}, unlit(Color::linear(1, 0, 0)));
    gpu->begin_frame({SIZE, SIZE});
    ViewDesc first = view();
    first.clear_color = glm::vec4(0, 0, 1, 1);
    gpu->draw_view(first, {});
    ViewDesc v = view();
    v.clear_color.reset();
    v.msaa_samples = 4;
    const RedDiagonal red;
    const DrawCall d = red.draw();
    gpu->draw_view(v, std::span(&d, 1));
    gpu->finish_frame();
    Readback rb = gpu->read_window();
    EXPECT_EQ(at(rb, 60, 32).r, 255) << "inside the triangle";
    EXPECT_EQ(at(rb, 4, 32).b, 255) << "the first camera's clear survives";
    bool blended_edge = false;
    for (uint32_t x = 0; x < SIZE; ++x) {
        Px p = at(rb, x, SIZE - 1 - x);
        if (p.r > 10 && p.r < 245) blended_edge = true;
    }
    EXPECT_TRUE(blended_edge) << "the diagonal edge carries partial coverage";
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

TEST_F(GpuTest, PointLightLightsOnlyLitMaterialsFacingIt) {
    StandardMaterial lit;
    lit.base_color = Color::linear(1, 1, 1);
    quad(1, {-0.5f, 0, 0}, lit);                          // lit, faces the light
    quad(1, {0.5f, 0, 0}, unlit(Color::linear(0, 0, 0)));  // unlit black stays black
    ViewDesc v = view();
    v.ambient = glm::vec3(0);
    v.lights.push_back({{-0.5f, 0, 1}, {1, 0, 0}, 100});
    Readback rb = render(v);
    EXPECT_GT(at(rb, 16, 32).r, 200);
    EXPECT_EQ(at(rb, 16, 32).g, 0) << "red light on white";
    EXPECT_EQ(at(rb, 48, 32).r, 0);
    v.lights.clear();
    EXPECT_EQ(at(render(v), 16, 32).r, 0) << "no light, no ambient: dark";
}

// Unlit draws leave a mesh's normals out of its upload; a lit draw of the same version later in
// the frame must still light by them (the attribute's default normal faces the camera instead).
TEST_F(GpuTest, LitDrawAfterAnUnlitOneOfTheSameMeshUsesItsNormals) {
    StandardMaterial lit;
    lit.base_color = Color::linear(1, 1, 1);
    Item& it = quad(1, {-0.5f, 0, 0}, lit);
    it.mesh.normals.assign(it.mesh.positions.size(), glm::vec3(1, 0, 0));  // facing the light on the right
    StandardMaterial flat = unlit(Color::linear(0, 0, 1));
    MaterialRef flat_ref;
    flat_ref.standard = &flat;
    it.ref.standard = &it.standard;
    const MeshRef mesh{it.id, 1, &it.mesh};
    ViewDesc v = view();
    v.ambient = glm::vec3(0);
    v.lights.push_back({{1, 0, 0.05f}, {1, 0, 0}, 100});
    gpu->begin_frame({SIZE, SIZE});
    const std::array<DrawCall, 1> first{DrawCall{mesh, &flat_ref, it.model}};
    gpu->draw_view(v, first);
    const std::array<DrawCall, 1> second{DrawCall{mesh, &it.ref, it.model}};
    gpu->draw_view(v, second);
    gpu->finish_frame();
    const Px p = at(gpu->read_window(), 16, 32);
    EXPECT_GT(p.r, 150) << "lit from its side by its own normals";
    EXPECT_EQ(p.b, 0) << "the second view drew over the first";
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

TEST_F(GpuTest, OversizedOrShortImageDrawsUntexturedInsteadOfFailing) {
    Image huge;
    huge.width = 1u << 20;
    huge.height = 1;
    huge.rgba.assign(size_t(huge.width) * 4, 0);  // bytes match, but past any GL texture size
    textures.push_back(std::move(huge));
    Image short_bytes;
    short_bytes.width = 4;
    short_bytes.height = 4;
    short_bytes.rgba.assign(7, 0);
    textures.push_back(std::move(short_bytes));
    for (uint32_t i = 0; i < 2; ++i) {
        items.clear();
        auto m = unlit(Color::linear(1, 0, 0));
        m.base_color_texture = asset::Handle<Image>{i, 0};
        quad(2, {0, 0, 0}, m);
        EXPECT_EQ(at(render(view()), 32, 32).r, 255) << "image " << i << " falls back to white";
    }
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// Interface passes draw in list order and clip each node to its rectangle.
TEST_F(GpuTest, KeptOrderAndClipRectangle) {
    auto blue = unlit(Color::linear(0, 0, 1), AlphaMode::Blend);
    auto red = unlit(Color::linear(1, 0, 0), AlphaMode::Blend);
    quad(2, {0, 0, 5}, blue);   // nearer, but first in the list
    quad(2, {0, 0, -5}, red);   // farther, drawn last and so on top
    ViewDesc v = view();
    v.keep_order = true;
    gpu->begin_frame({SIZE, SIZE});
    auto c = calls();
    c[1].clip = glm::uvec4(0, 0, 16, 64);  // red only in the left quarter
    gpu->draw_view(v, c);
    gpu->finish_frame();
    Readback rb = gpu->read_window();
    EXPECT_EQ(at(rb, 8, 32).r, 255);
    EXPECT_EQ(at(rb, 8, 32).b, 0);
    EXPECT_EQ(at(rb, 40, 32).b, 255) << "outside the clip the first item shows";
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// A 2x1 texture (red, green) sampled nearest with repeat, its UVs scaled by 2: the quad shows
// red, green, red, green from left to right.
TEST_F(GpuTest, UvTransformWithRepeatSampler) {
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255};
    textures.push_back(*Image::from_rgba(2, 1, px, Sampler::nearest_repeat()));
    auto m = unlit(WHITE);
    m.base_color_texture = asset::Handle<Image>{0, 0};
    m.uv_transform = glm::mat3(2.0f, 0, 0, 0, 1.0f, 0, 0, 0, 1.0f);
    quad(2, {0, 0, 0}, m);
    Readback rb = render(view());
    EXPECT_EQ(at(rb, 8, 32).r, 255);
    EXPECT_EQ(at(rb, 24, 32).g, 255);
    EXPECT_EQ(at(rb, 40, 32).r, 255);
    EXPECT_EQ(at(rb, 56, 32).g, 255);
}

// A second camera that keeps the colour: with a depth clear its far quad shows over the first
// camera's near one; without, the near one hides it.
TEST_F(GpuTest, DepthOnlyClearVersusNoClear) {
    for (bool clear_depth : {true, false}) {
        Mesh near_mesh = rectangle(2, 2), far_mesh = rectangle(2, 2);
        StandardMaterial red = unlit(Color::linear(1, 0, 0)), blue = unlit(Color::linear(0, 0, 1));
        MaterialRef r{&red, nullptr, {}, {}}, b{&blue, nullptr, {}, {}};
        DrawCall near_call({1, 1, &near_mesh}, &r, glm::translate(glm::mat4(1.0f), {0, 0, 5}));
        DrawCall far_call({2, 1, &far_mesh}, &b, glm::translate(glm::mat4(1.0f), {0, 0, -5}));
        gpu->begin_frame({SIZE, SIZE});
        gpu->draw_view(view(), std::span(&near_call, 1));
        ViewDesc second = view();
        second.clear_color.reset();
        second.clear_depth = clear_depth;
        gpu->draw_view(second, std::span(&far_call, 1));
        gpu->finish_frame();
        Px p = at(gpu->read_window(), 32, 32);
        EXPECT_EQ(p.b, clear_depth ? 255 : 0) << "clear_depth " << clear_depth;
        EXPECT_EQ(p.r, clear_depth ? 0 : 255) << "clear_depth " << clear_depth;
    }
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// A right-angle corner of a wide strip: the outer wedge at the corner is filled (bevel join).
TEST_F(GpuTest, WideLineCornerHasNoGap) {
    LineStrip s{{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}, Color::linear(0, 1, 0), 8};
    gpu->begin_frame({SIZE, SIZE});
    gpu->draw_view(view(), {}, std::span(&s, 1));
    gpu->finish_frame();
    Readback rb = gpu->read_window();
    // The corner is at pixel (48, 48); the outer wedge lies toward the bottom right of it.
    EXPECT_EQ(at(rb, 49, 49).g, 255);
    EXPECT_EQ(at(rb, 50, 48).g, 255);
    EXPECT_EQ(at(rb, 51, 51).g, 0) << "a bevel, not a square corner";
    EXPECT_EQ(at(rb, 48, 48).g, 255);
    EXPECT_EQ(at(rb, 32, 32).g, 0);
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// An extension can tell meshes with UVs from meshes without (a textured shadow casts through
// its texture only when the mesh has UVs).
TEST_F(GpuTest, ExtensionSeesWhetherTheMeshHasUvs) {
    MaterialExtension ext;
    ext.fragment = "vec4 ext_fragment(vec4 base) { return has_uv() ? vec4(0, 1, 0, 1) : vec4(1, 0, 0, 1); }";
    auto m = unlit(WHITE);
    m.extension = ext;
    quad(1, {-0.5f, 0, 0}, m);
    Item& bare = quad(1, {0.5f, 0, 0}, m);
    bare.mesh.uv0.clear();
    Readback rb = render(view());
    EXPECT_EQ(at(rb, 16, 32).g, 255);
    EXPECT_EQ(at(rb, 48, 32).r, 255);
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// The window drawn directly (sRGB encoded by the framebuffer) against the reference path (a
// linear scene target and the encoding pass): columns of dark to bright colours, blended
// halves, a camera with an offset viewport, multisampling and a clip rectangle come out the
// same, the right way up, and opaque where the clear colour was not.
TEST_F(GpuTest, DirectWindowMatchesTheEncodingPass) {
    for (const char* aa : {"4", "smooth"}) {
        SCOPED_TRACE(aa);
        items.clear();
        auto reference = Gpu::create(GpuOptions{.direct_to_window = false, .antialias_setting = aa});
        ASSERT_TRUE(reference.has_value()) << reference.error();
        auto direct = Gpu::create(GpuOptions{.antialias_setting = aa});
        ASSERT_TRUE(direct.has_value()) << direct.error();
        constexpr float LEVELS[8] = {0.0f, 0.0005f, 0.003f, 0.02f, 0.1f, 0.35f, 0.7f, 1.0f};
        for (int c = 0; c < 8; ++c) {
            float x = -1 + 0.25f * float(c) + 0.125f;
            quad(0.25f, {x, 0.5f, 0}, unlit(Color::linear(LEVELS[c], LEVELS[7 - c] * 0.5f, 0.3f)));
            quad(0.25f, {x, -0.5f, 0}, unlit(Color::linear(LEVELS[c], LEVELS[c], LEVELS[c])));
        }
        Item& over = quad(2, {0, -0.75f, 1}, unlit(Color::linear(1, 0.5f, 0, 0.5f), AlphaMode::Blend));
        over.mesh = rectangle(2, 0.5f);
        std::vector<DrawCall> scene = calls();
        scene.back().clip = glm::uvec4(8, 0, 40, 64);  // the blended band only between x 8 and 48

        // The inset is 24 x 16 pixels, 3 x 2 units: its left half green. (Edges on pixel borders:
        // the sample pattern turns with the picture, so slanted multisampled edges may differ.)
        Mesh half = rectangle(1.5f, 2);
        StandardMaterial green = unlit(Color::linear(0, 0.6f, 0));
        MaterialRef green_ref{&green, nullptr, {}, {}};
        DrawCall left{{99, 1, &half}, &green_ref, glm::translate(glm::mat4(1.0f), {-0.75f, 0, 0})};
        ViewDesc inset = view();
        inset.projection = Projection{Orthographic{.fixed_height = 2}}.matrix({24, 16});
        inset.viewport = Viewport{{4, 6}, {24, 16}};  // top left, off the origin
        inset.clear_color = glm::vec4(0.05f, 0, 0.2f, 1);
        inset.msaa_samples = 4;

        ViewDesc main = view();
        main.clear_color = glm::vec4(0, 0, 0, 0.25f);
        auto draw = [&](Gpu& g) {
            g.begin_frame({SIZE, SIZE});
            g.draw_view(main, scene);
            g.draw_view(inset, std::span(&left, 1));
            g.finish_frame();
            return g.read_window();
        };
        Readback want = draw(**reference), got = draw(**direct);
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        int worst = 0;
        for (size_t i = 0; i < got.rgba.size(); ++i) worst = std::max(worst, std::abs(int(got.rgba[i]) - int(want.rgba[i])));
        EXPECT_LE(worst, 1) << "largest difference of a channel";
        EXPECT_GT(at(got, 8, 10).g, 150) << "the inset's left half, near the top";
        EXPECT_EQ(at(got, 24, 10).g, 0) << "the inset's right half";
        EXPECT_EQ(at(got, 4, 60).r, 0) << "left of the clip: no blended band";
        EXPECT_GT(at(got, 20, 60).r, 100) << "inside the clip: the band, near the bottom";
    }
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// A GL error is told on the frame it happened in, or with the GL calls on a driver thread (where
// reading it waits for the thread to drain its queue) within GL_THREAD_ERROR_FRAMES frames,
// though not read back every frame.
TEST_F(GpuTest, GlErrorsAreToldOnTheirFrameOrWithADriverThreadWithinItsChecks) {
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "driver thread" : "no driver thread");
        auto g = Gpu::create({.antialias_setting = "4", .gl_thread = threaded});
        ASSERT_TRUE(g.has_value()) << g.error();
        gpu = std::move(*g);
        items.clear();
        quad(1, {0, 0, 0}, unlit(Color::linear(1, 0, 0)));
        (void)render(view());
        support::LogCapture log;
        glEnable(0xFFFF);  // no such capability: an invalid enum
        uint32_t frames = 0;
        while (!log.has(logged::render::GL_ERROR, "500") && frames <= 2 * GL_THREAD_ERROR_FRAMES) {
            (void)render(view());
            ++frames;
        }
        if (threaded) {
            EXPECT_GT(frames, 1u) << "read back every frame";
            EXPECT_LE(frames, GL_THREAD_ERROR_FRAMES);
        } else {
            EXPECT_EQ(frames, 1u);
        }
    }
}

// Opaque draws laid into the depth buffer first leave every pixel as drawing them once does:
// of surfaces at one depth the one drawn later wins, whether the list or the origins' order
// puts it later; a cut-out's holes show what lies behind; and a blended draw among the opaque
// ones still blends over what was drawn before it.
TEST_F(GpuTest, DepthFirstPassKeepsEveryPixel) {
    // A full-view quad whose surface lies at `surface` with its origin at `origin` (they sort
    // by origin); at these values the two meet at exactly the same depths.
    const auto full = [this](float origin, float surface, StandardMaterial m) -> Item& {
        Item& it = quad(2, {0, 0, origin}, std::move(m));
        for (glm::vec3& p : it.mesh.positions) p.z = surface - origin;
        return it;
    };
    MaterialExtension adds;
    adds.fragment = "vec4 ext_fragment(vec4 base) { return base; }";
    adds.blend = BlendState{{BlendFactor::One, BlendFactor::One, BlendOp::Add}, {BlendFactor::One, BlendFactor::One, BlendOp::Add}};
    adds.depth_write = true;
    const Color red = Color::linear(1, 0, 0), green = Color::linear(0, 1, 0), blue = Color::linear(0, 0, 1);
    struct Case {
        const char* what;
        std::function<void()> scene;
        Px left, right;  // at (16, 32) and (48, 32)
    };
    const Case cases[] = {
        {"at one depth the later in the list wins",
         [&] {
             full(0, 0, unlit(red));
             full(0, 0, unlit(green));
         },
         {0, 255, 0, 255}, {0, 255, 0, 255}},
        {"at one depth the farther origin, drawn later, wins",
         [&] {
             full(-1, 0, unlit(red));
             full(1, 0, unlit(green));
         },
         {255, 0, 0, 255}, {255, 0, 0, 255}},
        {"a cut-out's hole shows the quad behind it",
         [&] {
             std::vector<uint8_t> px = {255, 255, 255, 0, 255, 255, 255, 255};
             textures.push_back(*Image::from_rgba(2, 1, px, Sampler::nearest_clamp()));
             auto cut = unlit(green, AlphaMode::Mask);
             cut.base_color_texture = asset::Handle<Image>{uint32_t(textures.size() - 1), 0};
             full(0.5f, 0.5f, cut);
             full(-0.5f, -0.5f, unlit(blue));
         },
         {0, 0, 255, 255}, {0, 255, 0, 255}},
        {"a blended draw among the opaque ones blends over what lay before it",
         [&] {
             full(3, -0.5f, unlit(red));  // drawn first, farthest
             auto added = unlit(green);
             added.extension = adds;
             full(2, 0.5f, added);        // nearest: adds onto the red
             full(1, 0, unlit(blue));     // between them: hidden
         },
         {255, 255, 0, 255}, {255, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        for (bool first : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (first ? ", depths laid first" : ", drawn once"));
            items.clear();
            textures.clear();
            auto g = Gpu::create({.antialias_setting = "4", .depth_prepass = first});
            ASSERT_TRUE(g.has_value()) << g.error();
            gpu = std::move(*g);
            c.scene();
            const Readback rb = render(view());
            EXPECT_EQ(gpu->stats().depth_draws > 0, first);
            for (auto [x, want] : {std::pair{16u, c.left}, std::pair{48u, c.right}}) {
                const Px p = at(rb, x, 32);
                EXPECT_EQ(p.r, want.r) << "x " << x;
                EXPECT_EQ(p.g, want.g) << "x " << x;
                EXPECT_EQ(p.b, want.b) << "x " << x;
            }
        }
    }
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// Depth clears wait for a view's first draw that reads depth: whatever draws next into that
// buffer must still see the depths each view asked for, not what an earlier view left there.
// Red lies near and writes its depth; blue and the green line lie far behind it.
TEST_F(GpuTest, LaidOffDepthClearsAreMadeBeforeDepthIsRead) {
    Mesh square = rectangle(2, 2);
    StandardMaterial red = unlit(Color::linear(1, 0, 0)), blue = unlit(Color::linear(0, 0, 1));
    StandardMaterial glass = unlit(Color::linear(0, 1, 0, 0.5f), AlphaMode::Blend);
    MaterialRef red_ref{&red, nullptr, {}, {}}, blue_ref{&blue, nullptr, {}, {}}, glass_ref{&glass, nullptr, {}, {}};
    const DrawCall near_red{{1, 1, &square}, &red_ref, glm::translate(glm::mat4(1.0f), {0, 0, 5})};
    const DrawCall far_blue{{2, 1, &square}, &blue_ref, glm::translate(glm::mat4(1.0f), {0, 0, -5})};
    const DrawCall pane{{3, 1, &square}, &glass_ref, glm::translate(glm::mat4(1.0f), {0, 0, 5})};
    const auto line = [](bool depth_test) {
        return LineStrip{{{-1, 0, -5}, {1, 0, -5}}, Color::linear(0, 1, 0), 6, 1, depth_test};
    };
    enum class Clears { All, Depth, None };
    struct Step {
        Clears clears;
        std::vector<DrawCall> draws;
        std::vector<LineStrip> lines = {};
        bool new_frame = false;
        std::optional<Viewport> viewport = std::nullopt;  // the whole target when none
    };
    const Viewport left_half{{0, 0}, {SIZE / 2, SIZE}}, right_half{{SIZE / 2, 0}, {SIZE / 2, SIZE}};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Px left, right;  // at (16, 32) and (48, 32), rgb
    } cases[] = {
        {"a view that draws nothing, then one that keeps depth",
         {{Clears::All, {near_red}}, {Clears::Depth, {}}, {Clears::None, {far_blue}}},
         {0, 0, 255, 0}, {0, 0, 255, 0}},
        {"the same a frame later",
         {{Clears::All, {near_red}}, {Clears::Depth, {}, {}, true}, {Clears::None, {far_blue}}},
         {0, 0, 255, 0}, {0, 0, 255, 0}},
        {"a view with a line that ignores depth, then one that keeps depth",
         {{Clears::All, {near_red}}, {Clears::Depth, {}, {line(false)}}, {Clears::None, {far_blue}}},
         {0, 0, 255, 0}, {0, 0, 255, 0}},
        {"a view whose only draw is a line that tests depth",
         {{Clears::All, {near_red}}, {Clears::Depth, {}, {line(true)}}},
         {0, 255, 0, 0}, {0, 255, 0, 0}},
        {"a view that draws nothing over half the target",
         {{Clears::All, {near_red}}, {Clears::Depth, {}, {}, false, left_half}, {Clears::None, {far_blue}}},
         {0, 0, 255, 0}, {255, 0, 0, 0}},
        {"a clear that nothing wrote after, then a view that writes depth",
         {{Clears::All, {pane}}, {Clears::None, {near_red}}, {Clears::Depth, {far_blue}}},
         {0, 0, 255, 0}, {0, 0, 255, 0}},
        {"two views that draw nothing, over either half",
         {{Clears::All, {near_red}}, {Clears::Depth, {}, {}, false, left_half}, {Clears::Depth, {}, {}, false, right_half},
          {Clears::None, {far_blue}}},
         {0, 0, 255, 0}, {0, 0, 255, 0}},
    };
    Image image = Image::target(SIZE, SIZE);
    for (const bool into_image : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (into_image ? ", into an image" : ", into the window"));
            gpu->begin_frame({SIZE, SIZE});
            for (const Step& s : c.steps) {
                if (s.new_frame) {
                    gpu->finish_frame();
                    gpu->begin_frame({SIZE, SIZE});
                }
                ViewDesc v = view();
                if (s.clears != Clears::All) v.clear_color.reset();
                v.clear_depth = s.clears != Clears::None;
                v.viewport = s.viewport;
                if (s.viewport) v.projection = Projection{Orthographic{.fixed_height = 2}}.matrix(s.viewport->physical_size);
                if (into_image) v.target = ImageRef{790, 1, &image};
                gpu->draw_view(v, s.draws, s.lines);
            }
            gpu->finish_frame();
            const Readback rb = into_image ? gpu->read_image(790).value_or(Readback{}) : gpu->read_window();
            ASSERT_EQ(rb.rgba.size(), size_t(SIZE) * SIZE * 4);
            for (auto [x, want] : {std::pair{16u, c.left}, std::pair{48u, c.right}}) {
                const Px got = at(rb, x, 32);
                EXPECT_EQ(got.r, want.r) << "at x " << x;
                EXPECT_EQ(got.g, want.g) << "at x " << x;
                EXPECT_EQ(got.b, want.b) << "at x " << x;
            }
        }
    }
}

// A smoothed view into an image smooths only what it marked in the image's stencil: one that
// draws nothing leaves the image as the smoothed view before it left it, whose marks are still
// in the stencil while the later view's clear waits.
TEST_F(GpuTest, SmoothedViewThatDrawsNothingLeavesTheImageAsItWas) {
    auto g = Gpu::create({.antialias_setting = "smooth"});
    ASSERT_TRUE(g.has_value()) << g.error();
    Gpu& smooth = **g;
    Image target = Image::target(SIZE, SIZE);
    const RedDiagonal red;
    const DrawCall diagonal = red.draw();
    ViewDesc first = view(), second = view();
    first.clear_color = glm::vec4(0, 0, 1, 1);
    second.clear_color.reset();
    first.target = second.target = ImageRef{791, 1, &target};
    first.msaa_samples = second.msaa_samples = 4;
    smooth.begin_frame({SIZE, SIZE});
    smooth.draw_view(first, std::span(&diagonal, 1));
    const std::optional<Readback> before = smooth.read_image(791);
    smooth.draw_view(second, {});
    const std::optional<Readback> after = smooth.read_image(791);
    smooth.finish_frame();
    ASSERT_TRUE(before && after);
    ASSERT_GT(blended_on_the_diagonal(*before), int(SIZE) / 2);
    EXPECT_TRUE(before->rgba == after->rgba);
}

// A smoothed view that does not clear starts from what the cameras before it left, copied as it
// is (not encoded on the way): over a flat colour and drawing nothing, the picture stays as the
// same views give it without smoothing.
TEST_F(GpuTest, SmoothedViewOverAnEarlierPictureStartsFromItUnchanged) {
    struct Case {
        const char* name;
        bool direct;
    } cases[] = {{"window", true}, {"scene target", false}};
    const auto picture = [&](const Case& c, const char* setting) {
        auto g = Gpu::create({.direct_to_window = c.direct, .antialias_setting = setting});
        EXPECT_TRUE(g.has_value());
        ViewDesc first = view(), second = view();
        first.clear_color = glm::vec4(0.2f, 0.05f, 0.6f, 1);
        second.clear_color.reset();
        second.msaa_samples = 4;
        (*g)->begin_frame({SIZE, SIZE});
        (*g)->draw_view(first, {});
        (*g)->draw_view(second, {});
        (*g)->finish_frame();
        return (*g)->read_window();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Readback want = picture(c, "0"), got = picture(c, "smooth");
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        ASSERT_FALSE(want.rgba.empty());
        int worst = 0;
        for (size_t i = 0; i < got.rgba.size(); ++i) worst = std::max(worst, std::abs(int(got.rgba[i]) - int(want.rgba[i])));
        EXPECT_LE(worst, 1) << "largest difference of a channel";
    }
}

}  // namespace
}  // namespace engine::render
