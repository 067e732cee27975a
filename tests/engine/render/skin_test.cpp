// Skinned draws on the GL back end: a mesh posed in the vertex shader lands on the very pixels
// of the same mesh posed on the CPU, draws of one mesh and material are drawn together, a
// vertex stage shapes them from its parameters, and draws that cannot be posed are skipped.
// Skipped (not failed) when no GL context exists.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>
#include <memory>

#include "engine/render/gpu.hpp"
#include "engine/render/skin.hpp"
#include "engine/window/native.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/engine/render/logged.hpp"

namespace engine::render {
namespace {

constexpr uint32_t SIZE = 64;

class SkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto w = window::Native::open({.title = "skin test", .width = SIZE, .height = SIZE, .name = std::nullopt, .resizable = false, .visible = false});
        if (!w) GTEST_SKIP() << "no GL context can be created here: " << w.error();
        win = std::move(*w);
        auto g = Gpu::create({.antialias_setting = "4"});
        ASSERT_TRUE(g.has_value()) << g.error();
        gpu = std::move(*g);
        material.unlit = true;
        material.cull_mode.reset();
        material.base_color = Color::linear(0.2f, 0.9f, 0.4f);
    }

    ViewDesc view() const {
        ViewDesc v;
        v.projection = Projection{Perspective{0.9f, 1, 0.1f, 100}}.matrix({SIZE, SIZE});
        v.view = glm::lookAt(glm::vec3(0.3f, 0.4f, 3), glm::vec3(0), glm::vec3(0, 1, 0));
        v.clear_color = glm::vec4(0, 0, 0, 1);
        v.msaa_samples = 4;
        return v;
    }

    Readback render(std::span<const DrawCall> draws) {
        gpu->begin_frame({SIZE, SIZE});
        gpu->draw_view(view(), draws);
        gpu->finish_frame();
        return gpu->read_window();
    }

    std::unique_ptr<window::Native> win;
    std::unique_ptr<Gpu> gpu;
    StandardMaterial material;
};

// A fan of slanted triangles on two bones: the left column on bone 0, the right on bone 1,
// whose normals ride the other bone; corners at awkward fractions, so any difference in the
// arithmetic moves an edge.
Mesh limb() {
    Mesh m;
    for (int i = 0; i <= 6; ++i) {
        const float y = -0.9f + 0.3f * float(i) + 0.0137f * float(i * i);
        m.positions.push_back({-0.61f + 0.031f * float(i), y, 0.07f * float(i)});
        m.positions.push_back({0.23f + 0.017f * float(i), y + 0.11f, -0.05f * float(i)});
        m.joints.push_back({0, 1});
        m.joints.push_back({1, 0});
    }
    m.normals.assign(m.positions.size(), glm::vec3(0, 0, 1));
    std::vector<uint32_t> idx;
    for (uint32_t i = 0; i + 3 < m.positions.size(); i += 2) idx.insert(idx.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
    m.indices = std::move(idx);
    return m;
}

std::vector<glm::mat4> bones_bent(float angle) {
    const glm::mat4 root = glm::rotate(glm::translate(glm::mat4(1.0f), {0.013f, -0.021f, 0.0f}), 0.31f, {0.2f, 1, 0.1f});
    const glm::mat4 tip = root * glm::rotate(glm::translate(glm::mat4(1.0f), {0.17f, 0.05f, 0}), angle, {0.3f, 0.1f, 1});
    return {root, tip};
}

// The limb posed on the CPU as the client's deform does: glm's mat4 x vec4, point by point.
Mesh posed_on_cpu(const Mesh& m, std::span<const glm::mat4> bones) {
    Mesh out = m;
    out.joints.clear();
    for (size_t i = 0; i < m.positions.size(); ++i)
        out.positions[i] = glm::vec3(bones[m.joints[i].x] * glm::vec4(m.positions[i], 1.0f));
    return out;
}

TEST_F(SkinTest, PosedOnTheGpuLandsOnTheSamePixelsAsPosedOnTheCpu) {
    const Mesh m = limb();
    const glm::mat4 place = glm::translate(glm::rotate(glm::mat4(1.0f), 0.4f, {0, 1, 0}), {0.05f, 0.1f, -0.3f});
    MaterialRef ref{&material, nullptr, {}, {}};
    uint64_t version = 0;
    for (float angle : {0.0f, 0.7f, -1.3f}) {
        const auto bones = bones_bent(angle);
        const Mesh cpu = posed_on_cpu(m, bones);
        const DrawCall plain{{1, ++version, &cpu}, &ref, place, false};
        const Readback want = render(std::span(&plain, 1));
        const SkinRef skin{bones, 0, 2, 0, 0, {}};
        DrawCall skinned{{2, 1, &m}, &ref, place, false};
        skinned.skin = &skin;
        const Readback got = render(std::span(&skinned, 1));
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        size_t differ = 0, lit = 0;
        for (size_t i = 0; i < got.rgba.size(); i += 4) {
            differ += got.rgba[i + 1] != want.rgba[i + 1];
            lit += got.rgba[i + 1] > 0;
        }
        EXPECT_EQ(differ, 0u) << "angle " << angle;
        EXPECT_GT(lit, 200u) << "angle " << angle << ": the limb is in view";
    }
}

TEST_F(SkinTest, DrawsOfOneMeshAndMaterialAreDrawnTogetherEachInItsPose) {
    Mesh square = rectangle(0.5f, 0.5f);
    square.joints.assign(4, {0, 0});
    MaterialRef ref{&material, nullptr, {}, {}};
    // Three poses of one owner's bones, each moving the square elsewhere; one pose shared by two.
    const std::vector<glm::mat4> bones{glm::translate(glm::mat4(1.0f), {-0.8f, 0.5f, 0}),
                                       glm::translate(glm::mat4(1.0f), {0.8f, 0.5f, 0}),
                                       glm::translate(glm::mat4(1.0f), {0, -0.7f, 0})};
    const SkinRef a{bones, 0, 1, 0, 0, {}}, b{bones, 1, 1, 0, 0, {}}, c{bones, 2, 1, 0, 0, {}};
    std::vector<DrawCall> draws(3, DrawCall{{5, 1, &square}, &ref, glm::mat4(1.0f), false});
    draws[0].skin = &a;
    draws[1].skin = &b;
    draws[2].skin = &c;
    const Readback rb = render(draws);
    EXPECT_EQ(gpu->stats().draws, 1u);
    EXPECT_EQ(gpu->stats().instances, 2u);
    const auto green = [&](glm::vec3 p) {
        const auto s = world_to_viewport(view().projection, glm::inverse(view().view), {SIZE, SIZE}, p);
        return s && rb.rgba[(size_t(s->y) * SIZE + size_t(s->x)) * 4 + 1] > 100;
    };
    EXPECT_TRUE(green({-0.8f, 0.5f, 0}));
    EXPECT_TRUE(green({0.8f, 0.5f, 0}));
    EXPECT_TRUE(green({0, -0.7f, 0}));
    EXPECT_FALSE(green({0, 0, 0})) << "nothing at the rest pose";
}

// A draw takes its pose's level of the mesh: draws of one mesh at two levels are drawn apart,
// each with its own list; a level past the mesh's last takes the last, and a mesh without
// levels draws its full list at any level.
TEST_F(SkinTest, EachDrawTakesItsPosesLevelOfTheMesh) {
    Mesh leveled = limb();  // 12 triangles
    const std::vector<uint32_t>& full = *leveled.indices;
    leveled.levels = {{full.begin(), full.begin() + 18}, {full.begin(), full.begin() + 6}};
    const Mesh plain = limb();
    MaterialRef ref{&material, nullptr, {}, {}};
    const auto bones = bones_bent(0.3f);
    struct Case {
        const char* what;
        const Mesh* mesh;
        uint8_t a, b;
        uint32_t draws;
        uint64_t triangles;
    } cases[] = {
        {"both full", &leveled, 0, 0, 1, 24},
        {"one full, one at level 1", &leveled, 0, 1, 2, 18},
        {"both at level 2", &leveled, 2, 2, 1, 4},
        {"level 1 and a level past the last", &leveled, 1, 9, 2, 8},
        {"a mesh without levels", &plain, 1, 2, 1, 24},
    };
    uint64_t id = 40;
    for (const Case& c : cases) {
        SkinRef a{bones, 0, 2, 0, 0, {}}, b{bones, 0, 2, 1, 0, {}};
        a.level = c.a;
        b.level = c.b;
        std::vector<DrawCall> draws(2, DrawCall{{++id, 1, c.mesh}, &ref, glm::mat4(1.0f), false});
        draws[0].skin = &a;
        draws[1].skin = &b;
        (void)render(draws);
        EXPECT_EQ(gpu->stats().draws, c.draws) << c.what;
        EXPECT_EQ(gpu->stats().triangles, c.triangles) << c.what;
    }
}

TEST_F(SkinTest, AStageShapesTheVertexFromTheDrawsParameters) {
    SkinStageDesc stage;
    stage.source = R"(
void skin_stage(inout vec3 position, inout vec3 normal, inout vec4 color, inout vec2 uv) {
    position += skin_param(0).xyz;
    color = skin_param(1);
}
)";
    gpu->set_skin_stages(std::span(&stage, 1), 1);
    Mesh square = rectangle(0.6f, 0.6f);
    square.joints.assign(4, {9, 9});  // past the pose: the identity
    StandardMaterial white;
    white.unlit = true;
    white.cull_mode.reset();
    MaterialRef ref{&white, nullptr, {}, {}};
    const std::vector<glm::mat4> bones{glm::mat4(1.0f)};
    const std::array<glm::vec4, 2> left{glm::vec4(-0.7f, 0, 0, 0), glm::vec4(1, 0, 0, 1)};
    const std::array<glm::vec4, 2> right{glm::vec4(0.7f, 0, 0, 0), glm::vec4(0, 0, 1, 1)};
    const SkinRef l{bones, 0, 1, 0, 1, left}, r{bones, 0, 1, 0, 1, right};
    std::vector<DrawCall> draws(2, DrawCall{{6, 1, &square}, &ref, glm::mat4(1.0f), false});
    draws[0].skin = &l;
    draws[1].skin = &r;
    const Readback rb = render(draws);
    const auto px = [&](glm::vec3 p) {
        const auto s = world_to_viewport(view().projection, glm::inverse(view().view), {SIZE, SIZE}, p);
        const uint8_t* q = &rb.rgba[(size_t(s->y) * SIZE + size_t(s->x)) * 4];
        return glm::ivec3(q[0], q[1], q[2]);
    };
    EXPECT_EQ(px({-0.7f, 0, 0}), glm::ivec3(255, 0, 0));
    EXPECT_EQ(px({0.7f, 0, 0}), glm::ivec3(0, 0, 255));
    EXPECT_EQ(px({0, 0, 0}), glm::ivec3(0, 0, 0));
}

// Two runs in one view (two meshes), each of two instances: every instance is drawn by its own
// matrices and parameters, the second run's as well as the first's, from the first parameter
// to the last.
TEST_F(SkinTest, EveryRunsInstancesTakeTheirOwnPlaceAndParameters) {
    for (const int param : {1, 2, int(SKIN_PARAMS) - 1}) {
        SkinStageDesc stage;
        stage.source = "void skin_stage(inout vec3 position, inout vec3 normal, inout vec4 color, inout vec2 uv) {\n"
                       "    position += skin_param(0).xyz;\n"
                       "    color = skin_param(" + std::to_string(param) + ");\n}\n";
        gpu->set_skin_stages(std::span(&stage, 1), uint64_t(param) + 10);
        Mesh square = rectangle(0.3f, 0.3f), other = rectangle(0.3f, 0.3f);
        square.joints.assign(4, {9, 9});  // past the pose: the identity
        other.joints.assign(4, {9, 9});
        StandardMaterial white;
        white.unlit = true;
        white.cull_mode.reset();
        MaterialRef ref{&white, nullptr, {}, {}};
        const std::vector<glm::mat4> bones{glm::mat4(1.0f)};
        // Each instance is placed half by its model and half by its first parameter.
        const std::array<glm::vec3, 4> at{glm::vec3(-0.6f, 0.5f, 0), glm::vec3(0.6f, 0.5f, 0), glm::vec3(-0.6f, -0.5f, 0),
                                          glm::vec3(0.6f, -0.5f, 0)};
        const std::array<glm::vec4, 4> colour{glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1), glm::vec4(0, 0, 1, 1),
                                              glm::vec4(1, 1, 0, 1)};
        std::array<std::array<glm::vec4, SKIN_PARAMS>, 4> params{};
        std::vector<SkinRef> skins;
        std::vector<DrawCall> draws;
        for (size_t i = 0; i < 4; ++i) {
            params[i][0] = glm::vec4(at[i] * 0.5f, 0);
            params[i][size_t(param)] = colour[i];
            skins.push_back({bones, 0, 1, 0, 1, params[i]});
        }
        for (size_t i = 0; i < 4; ++i) {
            const uint64_t id = i < 2 ? 70 : 71;
            draws.push_back(DrawCall{{id, 1, i < 2 ? &square : &other}, &ref,
                                     glm::translate(glm::mat4(1.0f), at[i] * 0.5f), false});
            draws.back().skin = &skins[i];
        }
        const Readback rb = render(draws);
        EXPECT_EQ(gpu->stats().draws, 2u) << "parameter " << param;
        for (size_t i = 0; i < 4; ++i) {
            const auto s = world_to_viewport(view().projection, glm::inverse(view().view), {SIZE, SIZE}, at[i]);
            ASSERT_TRUE(s);
            const uint8_t* q = &rb.rgba[(size_t(s->y) * SIZE + size_t(s->x)) * 4];
            EXPECT_EQ(glm::ivec3(q[0], q[1], q[2]), glm::ivec3(glm::vec3(colour[i]) * 255.0f))
                << "instance " << i << ", parameter " << param;
        }
    }
}

TEST_F(SkinTest, DrawsThatCannotBePosedAreSkippedWithAWarning) {
    support::LogCapture log;
    Mesh bare = rectangle(1, 1);  // no joints
    Mesh jointed = rectangle(1, 1);
    jointed.joints.assign(4, {0, 0});
    MaterialRef ref{&material, nullptr, {}, {}};
    const std::vector<glm::mat4> bones{glm::mat4(1.0f)};
    const SkinRef fine{bones, 0, 1, 0, 0, {}}, past{bones, 1, 1, 0, 0, {}};
    struct Case {
        const char* what;
        const Mesh* mesh;
        const SkinRef* skin;
    } cases[] = {{"a mesh without joints", &bare, &fine}, {"bones past the pose", &jointed, &past}};
    for (const Case& c : cases) {
        DrawCall d{{uint64_t(c.mesh == &bare ? 7 : 8), 1, c.mesh}, &ref, glm::mat4(1.0f), false};
        d.skin = c.skin;
        const Readback rb = render(std::span(&d, 1));
        EXPECT_EQ(gpu->stats().draws, 0u) << c.what;
        EXPECT_EQ(gpu->stats().skipped, 1u) << c.what;
        EXPECT_EQ(rb.rgba[(32 * SIZE + 32) * 4 + 1], 0) << c.what;
    }
    EXPECT_GE(log.count(logged::render::SKIN_NEEDS_STANDARD), 1);
}

// A culled skinned draw goes by where its pose puts it, not by its mesh's rest bounds: a square
// at rest in view but posed far off is left out, one at rest far off but posed in view drawn.
TEST_F(SkinTest, CulledSkinnedDrawsGoByTheirPose) {
    Mesh square = rectangle(0.5f, 0.5f);
    square.joints.assign(4, {0, 0});
    Mesh far_off = square;
    for (glm::vec3& p : far_off.positions) p.x += 50;
    Mesh unposed = square;  // corners past the pose stand where they are
    unposed.joints.assign(4, {3, 3});
    MaterialRef ref{&material, nullptr, {}, {}};
    const std::vector<glm::mat4> away{glm::translate(glm::mat4(1.0f), {40, 0, 0})};
    const std::vector<glm::mat4> back{glm::translate(glm::mat4(1.0f), {-50, 0, 0})};
    const std::vector<glm::mat4> still{glm::mat4(1.0f)};
    struct Case {
        const char* what;
        const Mesh* mesh;
        const std::vector<glm::mat4>* bones;
        uint32_t draws;
    } cases[] = {{"in view at rest, posed away", &square, &away, 0},
                 {"away at rest, posed into view", &far_off, &back, 1},
                 {"corners past the pose, in view", &unposed, &away, 1}};
    uint64_t id = 20;
    for (const Case& c : cases) {
        const SkinRef skin{*c.bones, 0, 1, 0, 0, {}};
        DrawCall d{{++id, 1, c.mesh}, &ref, glm::mat4(1.0f), true};
        d.skin = &skin;
        const Readback rb = render(std::span(&d, 1));
        EXPECT_EQ(gpu->stats().draws, c.draws) << c.what;
        EXPECT_EQ(rb.rgba[(32 * SIZE + 32) * 4 + 1] > 100, c.draws == 1) << c.what;
    }
    // Two figures in one view, each culled by its own pose though their ranges match.
    const SkinRef gone{away, 0, 1, 0, 0, {}}, here{still, 0, 1, 1, 0, {}};
    for (const bool gone_first : {true, false}) {
        std::array<DrawCall, 2> both{DrawCall{{++id, 1, &square}, &ref, glm::mat4(1.0f), true},
                                     DrawCall{{++id, 1, &square}, &ref, glm::mat4(1.0f), true}};
        both[0].skin = gone_first ? &gone : &here;
        both[1].skin = gone_first ? &here : &gone;
        const Readback rb = render(both);
        EXPECT_EQ(gpu->stats().draws, 1u) << "the posed-away one first: " << gone_first;
        EXPECT_GT(rb.rgba[(32 * SIZE + 32) * 4 + 1], 100) << "the posed-away one first: " << gone_first;
    }
}

}  // namespace
}  // namespace engine::render
