// Drawing a frame that was drawn before allocates nothing on the back end's side (counted
// through a replaced operator new): lists, uniforms and program lookups are kept, and a mesh
// rewritten in place reuses its buffers. Only the drawing thread counts. Skipped when no GL context exists.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/gpu.hpp"
#include "engine/window/native.hpp"

// Every plain form of operator new is replaced, so whatever the driver's code allocates with
// one form and frees with another stays a malloc and a free.
#include "support/alloc/counting_new.hpp"

namespace engine::render {
namespace {

TEST(GpuAllocations, SteadyFrameAllocatesNothing) {
    auto win = window::Native::open({.title = "alloc test", .width = 64, .height = 64, .name = std::nullopt, .resizable = false, .visible = false});
    if (!win) GTEST_SKIP() << "no GL context can be created here: " << win.error();
    auto gpu = Gpu::create();
    ASSERT_TRUE(gpu.has_value()) << gpu.error();

    Image texture = Image::solid(2, 2, Color::linear(1, 0.5f, 0.25f));
    Mesh quad = rectangle(1, 1), dynamic = uv_sphere(0.5f, 12, 8);
    StandardMaterial lit, blended, textured;
    blended.alpha_mode = AlphaMode::Blend;
    blended.base_color = Color::linear(0, 0, 1, 0.5f);
    textured.base_color_texture = asset::Handle<Image>{};
    textured.unlit = true;
    CustomMaterial custom;
    custom.fragment = "#version 330 core\nuniform vec4 u_tint;\nout vec4 o_color;\nvoid main() { o_color = u_tint; }\n";
    custom.uniforms = {{"u_tint", glm::vec4(0, 1, 0, 1)}};
    MaterialRef lit_ref{&lit, nullptr, {}, {}}, blended_ref{&blended, nullptr, {}, {}};
    MaterialRef textured_ref{&textured, nullptr, {7, 1, &texture}, {}}, custom_ref{nullptr, &custom, {}, {}};
    auto at = [](float x) { return glm::translate(glm::mat4(1.0f), {x, 0, 0}); };
    std::vector<DrawCall> draws = {{{1, 1, &quad}, &lit_ref, at(-0.5f)},
                                   {{2, 1, &quad}, &blended_ref, at(0), false},
                                   {{3, 1, &quad}, &textured_ref, at(0.5f)},
                                   {{4, 1, &quad}, &custom_ref, at(0.7f)},
                                   {{5, 1, &dynamic}, &lit_ref, at(0.2f)}};
    draws[1].clip = glm::uvec4(0, 0, 32, 64);
    std::vector<LineStrip> lines = {{{{-1, -1, 0}, {1, 1, 0}, {1, -1, 0}}, WHITE, 3}};
    ViewDesc view;
    view.projection = Projection{Orthographic{.fixed_height = 2}}.matrix({64, 64});
    view.view = glm::translate(glm::mat4(1.0f), {0, 0, -5});
    view.clear_color = glm::vec4(0, 0, 0, 1);
    view.fog = DistanceFog{};
    view.lights.push_back({{0, 0, 2}, {1, 1, 1}, 10});
    ViewDesc inset = view;
    inset.viewport = Viewport{{8, 8}, {32, 32}};
    inset.msaa_samples = 4;

    auto frame = [&](uint64_t n) {
        for (glm::vec3& p : dynamic.positions) p.x += 0.001f;  // rewritten every frame, same size
        draws[4].mesh.version = n;
        (*gpu)->begin_frame({64, 64});
        (*gpu)->draw_view(view, draws, lines);
        (*gpu)->draw_view(inset, draws, lines);
        (*gpu)->finish_frame();
    };
    for (uint64_t n = 1; n <= 3; ++n) frame(n);  // programs, buffers and lists made
    const support::ThisThreadOnly ours;  // the driver's own threads may still be compiling
    support::ALLOCATIONS = 0;
    support::COUNTING = true;
    for (uint64_t n = 4; n <= 6; ++n) frame(n);
    support::COUNTING = false;
    EXPECT_EQ(support::ALLOCATIONS.load(), 0u);
    EXPECT_EQ((*gpu)->stats().skipped, 0u);
    EXPECT_EQ((*gpu)->stats().draws, 10u);
}

}  // namespace
}  // namespace engine::render
