// The client's materials drawn offscreen through the whole app (window, renderer, asset
// plug-in): additive brightens, alpha-tested and coverage cuts discard below their cut, and
// ground shadows darken the scene once, however many overlap. Each test leaves what it drew
// in the build folder as assets-<test>.png. Skipped when no GL context can be created.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assets/kinds.hpp"
#include "assets/loader.hpp"
#include "assets/plugin.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "support/formats/formats.hpp"
#include "figures.hpp"
#include "support/screen/capture.hpp"
#include "vocab/world/map.hpp"
#include "support/paths/paths.hpp"

namespace tf = test_formats;
using engine::ecs::Entity;
using engine::render::Color;
using engine::render::Image;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

constexpr float SIZE = 64;     // window pixels
constexpr float VIEW = 400;    // world units across the view, centred on the origin
constexpr float GROUND = 0.5f; // linear grey of the ground

// The pixel of world point (x, y) seen from above.
struct Px {
    std::uint32_t x, y;
};
Px px(float x, float y) {
    return {std::uint32_t((x / VIEW + 0.5f) * SIZE), std::uint32_t((0.5f - y / VIEW) * SIZE)};
}

// Linear value back from an sRGB byte.
float linear(std::uint8_t b) {
    return engine::render::srgb_to_linear(b / 255.0f);
}

class Draw : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("VORN_DATA", (root / "Data").c_str(), 1);
        setenv("VORN_OVERLAY", (root / "Overlay").c_str(), 1);
        engine::window::Window w;
        w.title = "assets render test";
        w.resolution = engine::window::WindowResolution::logical(SIZE, SIZE);
        w.visible = false;
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(engine::window::WindowPlugin{w});
        app.add_plugins(engine::render::RenderPlugin{});
        app.add_plugins(assets::AssetsPlugin{});
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        engine::render::Camera cam;
        cam.msaa_samples = 1;
        cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
        app.world().spawn(cam, engine::render::Camera3d{},
                          engine::render::Projection{engine::render::Orthographic{.fixed_height = VIEW}},
                          Transform::from_xyz(0, 0, 500));
        auto g = assets::common_material();
        g.base_color = Color::linear(GROUND, GROUND, GROUND);
        quad({0, 0, 0}, VIEW, g);
        app.update();  // start-up: the shadow-apply material
    }
    void TearDown() override {
        unsetenv("VORN_DATA");
        unsetenv("VORN_OVERLAY");
    }

    assets::Loader loader() {
        auto& w = app.world();
        return {w.resource<assets::Meshes>(), w.resource<assets::Materials>(), w.resource<assets::Images>(),
                w.resource<assets::Cache>()};
    }
    Entity quad(glm::vec3 at, float side, assets::MaterialHandle m) {
        auto& meshes = app.world().resource<assets::Meshes>();
        return app.world().spawn(engine::render::Mesh3d{meshes.add(engine::render::rectangle(side, side))},
                                 engine::render::MeshMaterial3d{m}, Transform::from_translation(at),
                                 Visibility::Inherited);
    }
    Entity quad(glm::vec3 at, float side, engine::render::StandardMaterial m) {
        return quad(at, side, app.world().resource<assets::Materials>().add(std::move(m)));
    }
    // An 8 x 1 texture file, white, alpha `left` in its left half and `right` in the other.
    std::filesystem::path halves(const char* name, std::uint8_t left, std::uint8_t right) {
        tf::Pic p = tf::Pic::solid(8, 1, 255, 255, 255, right);
        for (std::uint32_t x = 0; x < 4; ++x) p.at(x, 0)[3] = left;
        const auto path = root / "Data" / "Object1" / name;
        tf::write(path, tf::ozt(p));
        return path;
    }

    // The figures' red texture, and flat ground under `light` to stand them on.
    void red_on_flat_ground(float light) {
        tf::write(root / "Data" / "Player" / "red.OZJ", tf::ozj(tf::Pic::solid(2, 2, 200, 30, 30)));
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        map.terrain.light.assign(vorn::CELLS, glm::vec3(light));
        app.insert_resource(std::move(map));
    }

    // `model` (its texture in Data/Player) standing at `at`, halted at `frame` of its action,
    // posed on the GPU or on the CPU, with `base` as its body's transform and maybe a shadow.
    Entity stand(const std::shared_ptr<const vorn::Bmd>& model, const Transform& at, bool gpu, float frame,
                 const glm::mat4& base = glm::mat4(1.0f), bool shadow = true) {
        auto& w = app.world();
        w.resource_mut<assets::Cache>().bypass_change_detection().gpu_figures = gpu;
        assets::Part p;
        p.model = model;
        p.folder = root / "Data" / "Player";
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands cmd(w, queue);
        const Entity e = w.spawn(at, Visibility::Inherited);
        if (shadow) w.insert(e, assets::Shadow{});
        auto a = loader().skinned_parts(cmd, e, model, {p});
        queue.apply(w);
        a.speed = 0.0f;
        a.frame = frame;
        a.base = base;
        w.insert(e, std::move(a));
        return e;
    }
    // The picture of `model` standing as stand() puts it, at frame 0.61, its shadow included.
    Image posed(const std::shared_ptr<const vorn::Bmd>& model, const Transform& at, bool gpu,
                const glm::mat4& base = glm::mat4(1.0f)) {
        const Entity e = stand(model, at, gpu, 0.61f, base);
        app.update();  // the shadow's entities made
        const Image im = capture();
        app.world().despawn(e);
        return im;
    }

    Image capture() {
        Image out = support::capture(app);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = support::binary_dir() + "/assets-" + info->name() + ".png";
        (void)engine::render::save_image(name, out.width, out.height, out.rgba);
        return out;
    }
    static float at(const Image& im, Px p) {
        return linear(im.rgba[(std::size_t(p.y) * im.width + p.x) * 4]);
    }

    tf::TempDir root{"assets-render"};
    engine::app::App app;
};

TEST_F(Draw, AdditiveQuadBrightensWhatIsBehind) {
    tf::write(root / "Data" / "Effect" / "spark01.OZJ", tf::ozj(tf::Pic::solid(2, 2, 64, 64, 64)));
    const auto m = loader().material(root / "Data" / "Effect" / "spark01.OZJ");
    quad({0, 0, 10}, 200, m);
    const Image im = capture();
    ASSERT_EQ(im.width, std::uint32_t(SIZE));
    EXPECT_NEAR(at(im, px(150, 150)), GROUND, 0.01f);
    EXPECT_NEAR(at(im, px(0, 0)), GROUND + 64 / 255.0f, 0.02f) << "texels are taken as linear values";
}

TEST_F(Draw, BrokenTextureDrawsTheEnginesWhiteImage) {
    tf::write(root / "Data" / "Object1" / "broken.OZJ", tf::Bytes{7, 7, 7});
    quad({-50, 0, 10}, 80, loader().material(root / "Data" / "Object1" / "broken.OZJ"));
    quad({50, 0, 10}, 80, loader().material(root / "Data" / "Object1" / "absent.OZJ"));
    const Image im = capture();
    EXPECT_NEAR(at(im, px(-50, 0)), 1.0f, 0.01f);
    EXPECT_NEAR(at(im, px(50, 0)), 1.0f, 0.01f);
}

TEST_F(Draw, AlphaTestedMapObjectDiscardsAtAQuarterAndBlendsAbove) {
    // Left half alpha 0.2 (below the cut), right half 0.6: kept and blended, not opaque.
    const auto coverage = loader().material(halves("fence.OZT", 51, 153));
    const auto tested = loader().alpha_test(coverage);
    ASSERT_TRUE(tested);
    quad({0, 0, 10}, 200, *tested);
    const Image im = capture();
    EXPECT_NEAR(at(im, px(-75, 0)), GROUND, 0.01f) << "discarded";
    EXPECT_NEAR(at(im, px(75, 0)), 0.6f + GROUND * 0.4f, 0.02f) << "blended over the ground";
}

TEST_F(Draw, CoverageWithoutMultisamplingCutsAtHalf) {
    const auto coverage = loader().material(halves("leaf.OZT", 110, 150));
    quad({0, 0, 10}, 200, coverage);
    const Image im = capture();
    EXPECT_NEAR(at(im, px(-75, 0)), GROUND, 0.01f) << "alpha 0.43 cut";
    EXPECT_NEAR(at(im, px(75, 0)), 1.0f, 0.01f) << "alpha 0.59 drawn whole";
}

// [SECTION] Ground shadows

// A flat square 100 units wide at the figure's feet: its shadow is the square itself.
std::shared_ptr<const vorn::Bmd> tile() {
    tf::Model m = tf::tiny_model(1);
    auto& mesh = m.meshes[0];
    mesh.vertices = {{0, {-50, -50, 0}}, {0, {50, -50, 0}}, {0, {50, 50, 0}}, {0, {-50, 50, 0}}};
    mesh.tris = {tf::Tri{3, {0, 1, 2, 0}}, tf::Tri{3, {0, 2, 3, 0}}};
    return std::make_shared<const vorn::Bmd>(*vorn::Bmd::parse(tf::bmd10(m)));
}

class Shade : public Draw {
protected:
    void SetUp() override {
        Draw::SetUp();
        if (IsSkipped()) return;
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        app.insert_resource(std::move(map));
    }
    Entity figure(float x) {
        assets::Animated a;
        a.model = tile();
        assets::Part p;
        p.model = a.model;
        a.parts.push_back({p, {app.world().resource<assets::Meshes>().add(engine::render::rectangle(1, 1))}});
        // The map's origin is its corner: stand the figures well inside it.
        return app.world().spawn(std::move(a), Transform::from_xyz(x, 0, 0), Visibility::Inherited, assets::Shadow{});
    }
};

TEST_F(Shade, ShadowOverShadowDarkensOnce) {
    figure(-30);
    figure(30);
    const Image im = capture();
    const float shade = GROUND * (1.0f - 0.55f);
    EXPECT_NEAR(at(im, px(-60, 0)), shade, 0.01f) << "first shadow alone";
    EXPECT_NEAR(at(im, px(60, 0)), shade, 0.01f) << "second shadow alone";
    EXPECT_NEAR(at(im, px(0, 0)), shade, 0.01f) << "both: no darker than one";
    EXPECT_NEAR(at(im, px(0, 120)), GROUND, 0.01f) << "no shadow";
    EXPECT_EQ(im.rgba[(std::size_t(px(0, 0).y) * im.width + px(0, 0).x) * 4 + 3], 255);
}

TEST_F(Shade, CutTextureCastsOnlyWhereItDraws) {
    // Texel alpha 0.3 casts nothing; 0.8 casts full darkness (the vertex alpha, 0.5 here).
    auto& images = app.world().resource<assets::Images>();
    const std::vector<std::uint8_t> texels{255, 255, 255, 77, 255, 255, 255, 204};
    auto pic = *Image::from_rgba(2, 1, texels, engine::render::Sampler{engine::render::Filter::Nearest});
    const auto tex = images.add(std::move(pic));
    auto& materials = app.world().resource<assets::Materials>();
    const auto cut = assets::shadow_cut_material(materials, tex, 1.0f);
    auto mesh = engine::render::rectangle(200, 200);
    mesh.colors.assign(mesh.positions.size(), glm::vec4(1, 1, 1, 0.5f));
    const auto h = app.world().resource<assets::Meshes>().add(std::move(mesh));
    auto& w = app.world();
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands cmd(w, queue);
    const Entity holder = w.spawn(Transform::from_xyz(0, 0, 5), Visibility::Inherited);
    const Entity s = assets::spawn_shadow(cmd, holder, h, cut, w.resource<assets::ShadowApply>().material);
    queue.apply(w);
    w.insert(s, Visibility::Inherited);
    const Image im = capture();
    EXPECT_NEAR(at(im, px(-50, 0)), GROUND, 0.01f) << "texel 0.3: no shadow";
    EXPECT_NEAR(at(im, px(50, 0)), GROUND * 0.5f, 0.01f) << "texel 0.8: the vertex's darkness";
}

// [SECTION] Posed figures

// A square body on the root and an arm 120 long on the second bone, which turns a quarter
// round about Z at the action's last key: posed there, the arm points along +y.
std::shared_ptr<const vorn::Bmd> reaching() {
    tf::Model m;
    figures::skeleton(m);
    auto quad = [](std::int16_t bone, glm::vec2 lo, glm::vec2 hi) {
        tf::Mesh mesh;
        mesh.vertices = {{bone, {lo.x, lo.y, 0}}, {bone, {hi.x, lo.y, 0}}, {bone, {hi.x, hi.y, 0}}, {bone, {lo.x, hi.y, 0}}};
        mesh.normals = {{bone, {0, 0, 1}}};
        mesh.uvs = {{0, 0}};
        mesh.tris = {tf::Tri{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, tf::Tri{3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
        mesh.texture = "red.jpg";
        return mesh;
    };
    m.meshes = {quad(0, {-50, -50}, {50, 50}), quad(1, {0, -15}, {120, 15})};
    return figures::parse(m);
}

TEST_F(Draw, PosedFigureDrawsWhereItStands) {
    red_on_flat_ground(0.5f);
    stand(reaching(), Transform::from_xyz(0, 0, 10), true, 1.0f, glm::mat4(1.0f), false);
    const Image im = capture();
    auto red = [&](float x, float y) {
        const Px q = px(x, y);
        return linear(im.rgba[(std::size_t(q.y) * im.width + q.x) * 4]);
    };
    auto green = [&](float x, float y) {
        const Px q = px(x, y);
        return linear(im.rgba[(std::size_t(q.y) * im.width + q.x) * 4 + 1]);
    };
    EXPECT_NEAR(red(0, 0), 200 / 255.0f, 0.02f) << "the body, lit from above at full light";
    EXPECT_NEAR(green(0, 0), 30 / 255.0f, 0.02f);
    EXPECT_NEAR(red(0, 100), 200 / 255.0f, 0.02f) << "the arm, turned to point along +y";
    EXPECT_NEAR(red(100, 0), GROUND, 0.01f) << "where the arm stood before it turned";
    EXPECT_NEAR(red(-150, -150), GROUND, 0.01f);
}

// The reference: a figure posed on the CPU. The same figure posed on the GPU, mid-turn, turned,
// grown, lit and casting its shadow on sloping ground (the map's corner cell, which the
// shadow's ground clamps to), lands on the very same pixels.
TEST_F(Shade, FigurePosedOnTheGpuDrawsThePixelsOfTheCpusShadowIncluded) {
    red_on_flat_ground(0.8f);
    auto& height = app.world().resource<world::Map>().terrain.height;
    for (std::size_t i = 0; i < vorn::CELLS; ++i) height[i] = float(i % 256) * 0.7f + float(i / 256) * 0.3f;
    for (auto cam : app.world().query<engine::ecs::Mut<engine::render::Camera>>()) cam->msaa_samples = 4;
    const auto model = reaching();
    Transform at = Transform::from_xyz(-40.5f, 10.25f, 3);
    at.rotation = glm::angleAxis(0.43f, glm::normalize(glm::vec3(0.1f, 0.2f, 1)));
    at.scale = glm::vec3(1.17f);
    const Image want = posed(model, at, false), got = posed(model, at, true);
    ASSERT_EQ(got.rgba.size(), want.rgba.size());
    std::size_t differ = 0, shaded = 0;
    for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
        differ += !std::equal(&got.rgba[i], &got.rgba[i] + 4, &want.rgba[i]);
        shaded += linear(want.rgba[i]) < GROUND - 0.05f && want.rgba[i + 1] == want.rgba[i];
    }
    EXPECT_EQ(differ, 0u);
    EXPECT_GT(shaded, 20u) << "the shadow is in the picture";
}

// A block from lo to hi on the bone, each face with its own normal; `turned`: its top wound
// the other way, as some models' caps are.
tf::Mesh block(std::int16_t bone, glm::vec3 lo, glm::vec3 hi, bool turned = false) {
    tf::Mesh mesh;
    for (int c = 0; c < 8; ++c) mesh.vertices.push_back({bone, {c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z}});
    constexpr std::int16_t FACES[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
    constexpr glm::vec3 NORMALS[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (std::int16_t f = 0; f < 6; ++f) {
        mesh.normals.push_back({bone, NORMALS[f]});
        const auto* q = FACES[f];
        const bool flip = turned && f == 5;
        for (const auto& [b, c] : {std::pair{q[1], q[2]}, std::pair{q[2], q[3]}})
            mesh.tris.push_back(tf::Tri{3, {q[0], flip ? c : b, flip ? b : c, 0}, {f, f, f, 0}, {0, 0, 0, 0}});
    }
    mesh.uvs = {{0.5f, 0.5f}};
    mesh.texture = "red.jpg";
    return mesh;
}

// The reaching figure's two parts as closed blocks, the arm's top wound the other way.
std::shared_ptr<const vorn::Bmd> blocks() {
    tf::Model m;
    figures::skeleton(m);
    m.meshes = {block(0, {-40, -30, 0}, {40, 30, 40}), block(1, {0, -15, -8}, {110, 15, 8}, true)};
    return figures::parse(m);
}

// Closed blocks posed on the GPU cull their back faces, which the front ones hide: the same
// pixels as posed on the CPU, which draws both. Not where the figure is mirrored (by its
// transform or by its body's), whose front faces then turn the other way on screen, nor where
// the view's near plane cuts it open.
TEST_F(Shade, ClosedMeshesShowTheSamePixelsWithTheirBackFacesCulled) {
    red_on_flat_ground(0.8f);
    const auto model = blocks();
    const struct {
        const char* name;
        glm::vec3 scale;
        glm::mat4 base;
        float near;
    } rows[] = {
        {"upright", glm::vec3(1.17f), glm::mat4(1.0f), -1000.0f},
        {"mirrored by its transform", glm::vec3(-1.17f, 1.17f, 1.17f), glm::mat4(1.0f), -1000.0f},
        {"mirrored by its body", glm::vec3(1.17f), glm::scale(glm::mat4(1.0f), glm::vec3(1, -1, 1)), -1000.0f},
        {"cut open by the near plane", glm::vec3(1.17f), glm::mat4(1.0f), 470.0f},
    };
    for (const auto& r : rows) {
        for (auto projection : app.world().query<engine::ecs::Mut<engine::render::Projection>>())
            std::get<engine::render::Orthographic>(projection->kind).near = r.near;
        Transform at = Transform::from_xyz(10, -20, 3);
        at.rotation = glm::angleAxis(0.43f, glm::normalize(glm::vec3(0.4f, 0.3f, 1)));
        at.scale = r.scale;
        const Image want = posed(model, at, false, r.base), got = posed(model, at, true, r.base);
        ASSERT_EQ(got.rgba.size(), want.rgba.size());
        std::size_t differ = 0, red = 0;
        for (std::size_t i = 0; i < got.rgba.size(); i += 4) {
            differ += !std::equal(&got.rgba[i], &got.rgba[i] + 4, &want.rgba[i]);
            red += want.rgba[i] > want.rgba[i + 1] + 40;
        }
        EXPECT_EQ(differ, 0u) << r.name;
        EXPECT_GT(red, 100u) << r.name << ": the blocks are in the picture";
    }
}

// A dome 1,600 across on one bone: 16 x 16 squares, each corner with its own normal, so that
// its light changes over it and a coarser level shows in the picture.
std::shared_ptr<const vorn::Bmd> dome() {
    tf::Model m;
    m.actions = {{1, false}};
    tf::Bone root;
    root.keys = {{{{0, 0, 0}, {0, 0, 0}}}};
    m.bones = {root};
    tf::Mesh mesh;
    constexpr int N = 16;
    for (int y = 0; y <= N; ++y)
        for (int x = 0; x <= N; ++x) {
            const glm::vec2 p = glm::vec2(float(x), float(y)) / float(N) * 2.0f - 1.0f;
            const float z = 400.0f * (1.0f - 0.5f * glm::dot(p, p));
            mesh.vertices.push_back({0, {800.0f * p.x, 800.0f * p.y, z}});
            mesh.normals.push_back({0, glm::normalize(glm::vec3(p.x, p.y, 2.0f))});
        }
    mesh.uvs = {{0, 0}};
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            const auto at = [](int i, int j) { return std::int16_t(j * (N + 1) + i); };
            const std::int16_t a = at(x, y), b = at(x + 1, y), c = at(x + 1, y + 1), d = at(x, y + 1);
            mesh.tris.push_back(tf::Tri{3, {a, b, c, 0}, {a, b, c, 0}, {0, 0, 0, 0}});
            mesh.tris.push_back(tf::Tri{3, {a, c, d, 0}, {a, c, d, 0}, {0, 0, 0, 0}});
        }
    mesh.texture = "red.jpg";
    m.meshes = {mesh};
    return std::make_shared<const vorn::Bmd>(*vorn::Bmd::parse(tf::bmd10(m)));
}

// Levels of detail by the size on screen: a figure large in view draws its full mesh, the very
// pixels of the figure posed on the CPU (which has no levels); seen from far off, the same
// figure draws far fewer triangles.
TEST_F(Draw, ANearFigureDrawsItsFullMeshAFarOneFewerTriangles) {
    tf::write(root / "Data" / "Player" / "red.OZJ", tf::ozj(tf::Pic::solid(2, 2, 200, 30, 30)));
    world::Map map;
    map.terrain.height.assign(vorn::CELLS, 0.0f);
    map.terrain.light.assign(vorn::CELLS, glm::vec3(0.8f));
    app.insert_resource(std::move(map));
    const auto model = dome();
    auto& w = app.world();
    const auto view_height = [&](float units) {
        for (auto proj : w.query<engine::ecs::Mut<engine::render::Projection>>())
            *proj = engine::render::Projection{engine::render::Orthographic{.fixed_height = units}};
    };
    struct Drawn {
        Image picture;
        std::uint64_t triangles;
    };
    const auto draw = [&](bool gpu, float units) {
        view_height(units);
        const Entity e = stand(model, Transform::from_xyz(10.5f, -20.25f, 10), gpu, 0.0f, glm::mat4(1.0f), false);
        app.update();
        Drawn out{capture(), w.resource<engine::render::FrameStats>().triangles};
        w.despawn(e);
        return out;
    };
    const Drawn cpu = draw(false, 200), near = draw(true, 200), far = draw(true, 40000);
    ASSERT_EQ(near.picture.rgba.size(), cpu.picture.rgba.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < near.picture.rgba.size(); i += 4)
        differ += !std::equal(&near.picture.rgba[i], &near.picture.rgba[i] + 4, &cpu.picture.rgba[i]);
    EXPECT_EQ(differ, 0u) << "the near figure as it always was";
    EXPECT_GE(near.triangles, 512u) << "every triangle of the dome";
    EXPECT_LT(far.triangles, near.triangles / 3) << "the far figure's coarsest level";
    EXPECT_GT(far.triangles, 2u) << "but the figure still drawn";
}

// A wall on the y-z plane, 100 wide and 100 tall, standing on the figure's feet: seen from
// above it covers nothing, and its cast shadow lies on the -x side, x from -51 to 0.
std::shared_ptr<const vorn::Bmd> wall() {
    tf::Model m;
    m.actions = {{1, false}};
    tf::Bone root;
    root.keys = {{{{0, 0, 0}, {0, 0, 0}}}};
    m.bones = {root};
    tf::Mesh mesh;
    mesh.vertices = {{0, {0, -50, 0}}, {0, {0, 50, 0}}, {0, {0, 50, 100}}, {0, {0, -50, 100}}};
    mesh.normals = {{0, {1, 0, 0}}};
    mesh.uvs = {{0, 0}};
    mesh.tris = {tf::Tri{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, tf::Tri{3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    mesh.texture = "red.jpg";
    m.meshes = {mesh};
    return std::make_shared<const vorn::Bmd>(*vorn::Bmd::parse(tf::bmd10(m)));
}

// A wall 4050 tall: its top lay past the light's singular height, and its shadow was thrown
// to the +x side across the whole view, on the GPU as on the CPU. Now it lies on -x only.
TEST_F(Shade, AFigureTallerThanTheLightsSlantCastsNoBandAcrossTheView) {
    tf::write(root / "Data" / "Player" / "red.OZJ", tf::ozj(tf::Pic::solid(2, 2, 200, 30, 30)));
    tf::Model m;
    m.actions = {{1, false}};
    tf::Bone root_bone;
    root_bone.keys = {{{{0, 0, 0}, {0, 0, 0}}}};
    m.bones = {root_bone};
    tf::Mesh mesh;
    mesh.vertices = {{0, {0, -50, 0}}, {0, {0, 50, 0}}, {0, {0, 50, 4050}}, {0, {0, -50, 4050}}};
    mesh.normals = {{0, {1, 0, 0}}};
    mesh.uvs = {{0, 0}};
    mesh.tris = {tf::Tri{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}, tf::Tri{3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}};
    mesh.texture = "red.jpg";
    m.meshes = {mesh};
    const auto model = std::make_shared<const vorn::Bmd>(*vorn::Bmd::parse(tf::bmd10(m)));
    auto& w = app.world();
    for (bool gpu : {false, true}) {
        SCOPED_TRACE(gpu ? "posed on the GPU" : "posed on the CPU");
        const Entity e = stand(model, Transform::from_xyz(0, 0, 0), gpu, 0.0f);
        app.update();  // the shadow's entities made
        app.update();
        const Image im = capture();
        EXPECT_NEAR(at(im, px(120, 0)), GROUND, 0.01f) << "the +x side, away from the shadow";
        EXPECT_NEAR(at(im, px(150, 40)), GROUND, 0.01f);
        EXPECT_LT(at(im, px(-60, 0)), GROUND - 0.05f) << "the shadow on the -x side";
        w.despawn(e);
    }
}

// Past the crowd's count the figures farthest from the camera cast a round blob round their
// feet instead of their meshes' shadows; the nearer ones keep theirs.
TEST_F(Shade, PastTheCrowdsCountTheFartherFiguresCastBlobs) {
    tf::write(root / "Data" / "Player" / "red.OZJ", tf::ozj(tf::Pic::solid(2, 2, 200, 30, 30)));
    auto& w = app.world();
    w.resource_mut<assets::Cache>().bypass_change_detection().gpu_figures = true;
    const auto model = wall();
    const auto spawn = [&](float x) {
        assets::Part p;
        p.model = model;
        p.folder = root / "Data" / "Player";
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands cmd(w, queue);
        const Entity e = w.spawn(Transform::from_xyz(x, 0, 0), Visibility::Inherited, assets::Shadow{});
        auto a = loader().skinned_parts(cmd, e, model, {p});
        queue.apply(w);
        w.insert(e, std::move(a));
        return e;
    };
    std::vector<Entity> near;
    for (std::size_t i = 0; i < assets::BLOB_PAST; ++i) near.push_back(spawn(-100));
    const Entity far = spawn(110);
    app.update();  // the shadows' entities made
    const Image im = capture();
    const float shade = GROUND * (1.0f - 0.55f);
    EXPECT_NEAR(at(im, px(-140, 45)), shade, 0.01f) << "a near figure's own shadow";
    EXPECT_NEAR(at(im, px(-80, 0)), GROUND, 0.01f) << "no blob under the near figures";
    EXPECT_NEAR(at(im, px(130, 0)), shade, 0.01f) << "the far figure's blob";
    EXPECT_NEAR(at(im, px(70, 45)), GROUND, 0.01f) << "nor the far figure's own shadow";

    const auto& blob = w.get<assets::Shadow>(far);
    EXPECT_EQ(w.get<Visibility>(blob.blob), Visibility::Inherited);
    for (const auto& c : blob.casters) EXPECT_EQ(w.get<Visibility>(c.entity), Visibility::Hidden);
    EXPECT_EQ(w.get<Visibility>(w.get<assets::Shadow>(near[0]).blob), Visibility::Hidden);
}

}  // namespace
