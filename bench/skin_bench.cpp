// Benchmarks of deforming skinned figures on the CPU every frame, with the plain flat-array
// loop the skinning is measured against in the same run.
//   BM_Skin200           200 figures of 5,046 corners (a grid mesh whose vertices are shared by
//                        their triangles, as in real models) posed and written into the mesh store
//   BM_Skin200Unshared   the same with every corner its own vertex and normal (no sharing)
//   BM_Skin200Reference  BM_Skin200's work written plainly with glm over the same meshes and poses:
//                        each vertex and normal through its bone's matrix, then every corner copies
//                        its own (BM_Skin200 within 1.2x)
//   BM_SkinPlain         the same matrix arithmetic as a plain loop over 1,009,200 flat vertices
//   BM_Animate200/1      the whole assets::animate pass over those 200 figures on one thread
//                        (target < 8 ms); /2 and /4 the same spread over 2 and 4 threads
//   BM_Animate200Shadow  the same with a ground shadow under every figure (/1 and /4 threads)
//   BM_Animate200Away    the same figures behind the camera: advanced and posed, not skinned
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "assets/animate.hpp"
#include "assets/deform.hpp"
#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "assets/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/render/plugin.hpp"
#include "vocab/world/map.hpp"

namespace {

constexpr std::size_t FIGURES = 200;
constexpr std::size_t BONES = 30;
constexpr std::size_t SIDE = 30;  // grid vertices per side: 29 x 29 quads, 1,682 triangles
constexpr std::size_t CORNERS = (SIDE - 1) * (SIDE - 1) * 6;

// A chain of bones, one action of two keys with scattered rotations.
void skeleton(vorn::Bmd& m, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> angle(-0.4f, 0.4f);
    m.actions = {{2, false}};
    for (std::size_t b = 0; b < BONES; ++b) {
        vorn::Bone bone;
        bone.parent = static_cast<std::int16_t>(b) - 1;
        bone.keys.resize(1);
        for (int k = 0; k < 2; ++k)
            bone.keys[0].push_back({{0, 0, b ? 6.0f : 0.0f}, vorn::angle_quat({angle(rng), angle(rng), angle(rng)})});
        m.bones.emplace_back(std::move(bone));
    }
}

// A cylinder of SIDE x SIDE vertices, each row on one bone; shared: triangles index the grid,
// else every corner gets a vertex and a normal of its own.
std::shared_ptr<const vorn::Bmd> figure_model(bool shared, unsigned seed) {
    vorn::Bmd m;
    skeleton(m, seed);
    vorn::BmdMesh mesh;
    mesh.texture = "skin.jpg";
    auto vertex = [](std::size_t r, std::size_t c) {
        const float a = float(c) / float(SIDE - 1) * 6.2831853f;
        const auto bone = static_cast<std::int16_t>(r * BONES / SIDE);
        return std::pair{vorn::BmdVertex{bone, {20.0f * std::cos(a), 20.0f * std::sin(a), 2.0f}},
                         vorn::BmdNormal{bone, {std::cos(a), std::sin(a), 0.0f}}};
    };
    if (shared)
        for (std::size_t r = 0; r < SIDE; ++r)
            for (std::size_t c = 0; c < SIDE; ++c) {
                auto [v, n] = vertex(r, c);
                mesh.vertices.push_back(v);
                mesh.normals.push_back(n);
                mesh.uvs.push_back({float(c) / SIDE, float(r) / SIDE});
            }
    for (std::size_t r = 0; r + 1 < SIDE; ++r)
        for (std::size_t c = 0; c + 1 < SIDE; ++c) {
            const std::size_t quad[6][2] = {{r, c}, {r + 1, c}, {r + 1, c + 1}, {r, c}, {r + 1, c + 1}, {r, c + 1}};
            for (const auto& q : quad) {
                std::int16_t i;
                if (shared) {
                    i = static_cast<std::int16_t>(q[0] * SIDE + q[1]);
                } else {
                    auto [v, n] = vertex(q[0], q[1]);
                    i = static_cast<std::int16_t>(mesh.vertices.size());
                    mesh.vertices.push_back(v);
                    mesh.normals.push_back(n);
                    mesh.uvs.push_back({float(q[1]) / SIDE, float(q[0]) / SIDE});
                }
                mesh.corners.push_back({i, i, i});
            }
        }
    m.meshes.push_back(std::move(mesh));
    return std::make_shared<const vorn::Bmd>(std::move(m));
}

// The figures in an app with the asset plug-in, a flat map and one camera looking at them.
struct Scene {
    engine::app::App app;
    std::vector<engine::ecs::Entity> figures;
    std::unique_ptr<engine::ecs::Schedule> only_animate;

    Scene(bool shared, bool shadows, bool away, std::size_t threads) {
        engine::log::set_level(engine::log::Level::warn);
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(16)));
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        map.terrain.light.assign(vorn::CELLS, glm::vec3(0.8f));
        app.insert_resource(std::move(map));
        app.insert_resource(assets::Skinning{threads});

        auto& w = app.world();
        auto& images = w.resource<assets::Images>();
        const auto target = images.add(engine::render::Image::solid(256, 256, engine::render::BLACK));
        engine::render::Camera cam;
        cam.target = engine::render::RenderTarget::to_image(target);
        auto at = engine::render::Transform::from_xyz(10000, 10000 - 3000, 2500)
                      .looking_at({10000, 10000, 0}, {0, 0, 1});
        if (away) at = at.looking_at({10000, 0, 2500}, {0, 0, 1});
        w.spawn(cam, engine::render::Camera3d{},
                engine::render::Projection{engine::render::Perspective{.fov_y = 1.0f, .far = 100000.0f}}, at,
                engine::render::GlobalTransform{at.matrix()});

        auto& meshes = w.resource<assets::Meshes>();
        for (std::size_t i = 0; i < FIGURES; ++i) {
            const auto model = figure_model(shared, unsigned(i));
            assets::Animated a;
            a.model = model;
            a.frame = 0.01f * float(i);
            assets::Part p;
            p.model = model;
            const auto posed = vorn::skin(model->meshes[0], model->pose_bent(std::nullopt, 0, std::nullopt, {}, 0));
            a.parts.push_back({p, {meshes.add(assets::tri_mesh(posed.positions, posed.normals, posed.uvs))}});
            a.shadow_pieces.push_back({std::nullopt});
            const float x = 10000.0f + 100.0f * float(i % 20) - 1000.0f, y = 10000.0f + 100.0f * float(i / 20) - 500.0f;
            auto e = w.spawn(std::move(a), engine::render::Transform::from_xyz(x, y, 0),
                             engine::render::Visibility::Inherited);
            if (shadows) w.insert(e, assets::Shadow{});
            figures.push_back(e);
        }
        app.update();  // start-up, shadow entities, cameras sized
        app.update();
        only_animate = std::make_unique<engine::ecs::Schedule>(engine::app::PostUpdate);
        only_animate->add(engine::ecs::SystemConfigs(&assets::animate));
    }

    void frame() {
        only_animate->run(app.world());
        (void)app.world().resource<assets::Meshes>().take_events();
    }
};

void animate_bench(benchmark::State& state, bool shadows, bool away) {
    Scene scene(true, shadows, away, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) scene.frame();
    state.SetItemsProcessed(state.iterations() * FIGURES * CORNERS);
}

void BM_Animate200(benchmark::State& state) { animate_bench(state, false, false); }
void BM_Animate200Shadow(benchmark::State& state) { animate_bench(state, true, false); }
void BM_Animate200Away(benchmark::State& state) { animate_bench(state, false, true); }

// Posing each figure's mesh and writing its corners into the mesh store, as animate does.
void skin_bench(benchmark::State& state, bool shared) {
    std::vector<std::shared_ptr<const vorn::Bmd>> models;
    std::vector<std::vector<glm::mat4>> poses;
    assets::Meshes meshes;
    std::vector<assets::MeshHandle> handles;
    for (std::size_t i = 0; i < FIGURES; ++i) {
        models.push_back(figure_model(shared, unsigned(i)));
        poses.push_back(models.back()->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.3f));
        const auto posed = vorn::skin(models.back()->meshes[0], poses.back());
        handles.push_back(meshes.add(assets::tri_mesh(posed.positions, posed.normals, posed.uvs)));
    }
    assets::deform::Posed scratch;
    for (auto _ : state) {
        for (std::size_t i = 0; i < FIGURES; ++i) {
            const auto& mesh = models[i]->meshes[0];
            assets::deform::pose(mesh, poses[i], scratch);
            auto* out = meshes.try_get_mut(handles[i]);
            assets::deform::corner_positions(mesh, scratch, out->positions);
            assets::deform::corner_normals(mesh, scratch, out->normals);
        }
        (void)meshes.take_events();
    }
    state.SetItemsProcessed(state.iterations() * FIGURES * CORNERS);
}

void BM_Skin200(benchmark::State& state) { skin_bench(state, true); }

void BM_Skin200Reference(benchmark::State& state) {
    std::vector<std::shared_ptr<const vorn::Bmd>> models;
    std::vector<std::vector<glm::mat4>> poses;
    for (std::size_t i = 0; i < FIGURES; ++i) {
        models.push_back(figure_model(true, unsigned(i)));
        poses.push_back(models.back()->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.3f));
    }
    std::vector<glm::vec3> pos, nrm;
    std::vector<std::vector<glm::vec3>> out_p(FIGURES, std::vector<glm::vec3>(CORNERS)), out_n = out_p;
    for (auto _ : state) {
        for (std::size_t f = 0; f < FIGURES; ++f) {
            const vorn::BmdMesh& mesh = models[f]->meshes[0];
            const std::vector<glm::mat4>& bones = poses[f];
            pos.resize(mesh.vertices.size());
            nrm.resize(mesh.normals.size());
            for (std::size_t v = 0; v < pos.size(); ++v)
                pos[v] = glm::vec3(bones[std::size_t(mesh.vertices[v].bone)] * glm::vec4(mesh.vertices[v].position, 1.0f));
            for (std::size_t v = 0; v < nrm.size(); ++v)
                nrm[v] = glm::normalize(glm::mat3(bones[std::size_t(mesh.normals[v].bone)]) * mesh.normals[v].normal);
            for (std::size_t c = 0; c < CORNERS; ++c) {
                out_p[f][c] = pos[std::size_t(mesh.corners[c].vertex)];
                out_n[f][c] = nrm[std::size_t(mesh.corners[c].normal)];
            }
            benchmark::DoNotOptimize(out_p[f].data());
            benchmark::DoNotOptimize(out_n[f].data());
        }
    }
    state.SetItemsProcessed(state.iterations() * FIGURES * CORNERS);
}
void BM_Skin200Unshared(benchmark::State& state) { skin_bench(state, false); }

// The floor: every corner's position and normal through its bone's matrix, from flat arrays.
void BM_SkinPlain(benchmark::State& state) {
    const std::size_t n = FIGURES * CORNERS;
    std::vector<float> px(n), py(n), pz(n), nx(n), ny(n), nz(n);
    std::vector<std::uint16_t> bone(n);
    std::vector<glm::vec3> out_p(n), out_n(n);
    std::vector<glm::mat4> bones;
    const auto model = figure_model(false, 1);
    bones = model->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.3f);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& v = model->meshes[0].vertices[i % CORNERS];
        const auto& nr = model->meshes[0].normals[i % CORNERS];
        px[i] = v.position.x, py[i] = v.position.y, pz[i] = v.position.z;
        nx[i] = nr.normal.x, ny[i] = nr.normal.y, nz[i] = nr.normal.z;
        bone[i] = static_cast<std::uint16_t>(v.bone);
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            const glm::mat4& m = bones[bone[i]];
            out_p[i] = {m[0][0] * px[i] + m[1][0] * py[i] + m[2][0] * pz[i] + m[3][0],
                        m[0][1] * px[i] + m[1][1] * py[i] + m[2][1] * pz[i] + m[3][1],
                        m[0][2] * px[i] + m[1][2] * py[i] + m[2][2] * pz[i] + m[3][2]};
            const glm::vec3 t{m[0][0] * nx[i] + m[1][0] * ny[i] + m[2][0] * nz[i],
                              m[0][1] * nx[i] + m[1][1] * ny[i] + m[2][1] * nz[i],
                              m[0][2] * nx[i] + m[1][2] * ny[i] + m[2][2] * nz[i]};
            const float inv = 1.0f / std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
            out_n[i] = t * inv;
        }
        benchmark::DoNotOptimize(out_p.data());
        benchmark::DoNotOptimize(out_n.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Skin200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skin200Unshared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Skin200Reference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SkinPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Animate200)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Animate200Shadow)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Animate200Away)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
