// Benchmarks of posing (every animated figure, every frame) and of laying a figure's ground
// shadow, with the plain flat-array loop the projection is measured against in the same run.
//   BM_Pose200         200 skeletons of 30 bones at a frame between two keys (target < 0.5 ms)
//   BM_PoseInto200     the same into one kept buffer, as the animation pass poses
//   BM_PosePlain200    the same interpolation and parent chaining written plainly with glm over the
//                      same keys (BM_PoseInto200 within 1.2x)
//   BM_ShadowProject   the shadow corners of a 5,000-triangle figure onto a terrain
//   BM_ShadowPlain     the same arithmetic as a plain loop over flat float arrays (project within 2x)
#include <benchmark/benchmark.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "vorn/terrain.hpp"

namespace {

// A chain of `bones` bones, one action of `keys` keys with scattered rotations.
std::shared_ptr<const vorn::Bmd> skeleton(std::size_t bones, std::size_t keys, unsigned seed) {
    // Each call has its own generator, so a given seed yields the same skeleton in every benchmark
    // and every run, which keeps their times comparable.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> angle(-1.5f, 1.5f), pos(-20.0f, 20.0f);
    vorn::Bmd m;
    m.actions = {{static_cast<std::uint32_t>(keys), false}};
    for (std::size_t b = 0; b < bones; ++b) {
        vorn::Bone bone;
        // Bone 0 gets parent -1 and is the root; every later bone hangs from the one before it. A
        // parent's index is thus lower than its child's, which the single forward pass in
        // BM_PosePlain200 relies on.
        bone.parent = static_cast<std::int16_t>(b) - 1;
        bone.keys.resize(1);
        for (std::size_t k = 0; k < keys; ++k)
            bone.keys[0].push_back({{pos(rng), pos(rng), pos(rng)}, vorn::angle_quat({angle(rng), angle(rng), angle(rng)})});
        m.bones.emplace_back(std::move(bone));
    }
    return std::make_shared<const vorn::Bmd>(std::move(m));
}

void BM_Pose200(benchmark::State& state) {
    std::vector<assets::Animated> figures(200);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        figures[i].model = skeleton(30, 2, unsigned(i));
        // Frames run from 0.37 to about 0.569, strictly between keys 0 and 1, so no figure lands
        // on a key and skips the interpolation.
        figures[i].frame = 0.37f + 0.001f * float(i);
    }
    for (auto _ : state) {
        for (const auto& f : figures) {
            auto pose = f.pose();
            benchmark::DoNotOptimize(pose.data());
        }
    }
    // One item is one posed figure, so the reported rate is figures per second.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Pose200)->Unit(benchmark::kMicrosecond);

// Builds the same seeds and frames as BM_Pose200, outside the timed loops of its callers, so the
// three pose benchmarks work on equal data.
std::vector<assets::Animated> figures200() {
    std::vector<assets::Animated> figures(200);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        figures[i].model = skeleton(30, 2, unsigned(i));
        figures[i].frame = 0.37f + 0.001f * float(i);
    }
    return figures;
}

void BM_PoseInto200(benchmark::State& state) {
    const auto figures = figures200();
    // Kept outside the loop so that its storage carries over from figure to figure and is not
    // allocated for each pose.
    std::vector<glm::mat4> bones;
    for (auto _ : state) {
        for (const auto& f : figures) {
            f.model->pose_into(bones, f.blend(), f.action, std::nullopt, f.bends, f.frame, f.overrides);
            benchmark::DoNotOptimize(bones.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PoseInto200)->Unit(benchmark::kMicrosecond);

// The floor: each bone's two keys mixed and slerped (the same polynomial arc cosine), made a
// matrix and chained to its parent, with glm and nothing else.
void BM_PosePlain200(benchmark::State& state) {
    const auto figures = figures200();
    std::vector<glm::mat4> bones;
    for (auto _ : state) {
        for (const auto& f : figures) {
            const vorn::Bmd& m = *f.model;
            bones.resize(m.bones.size());
            // Splits the frame into a key index and a fraction: 0.37 gives keys 0 and 1 with t =
            // 0.37. The remainder by 2 matches the two keys that figures200 asks for and wraps the
            // last key to the first.
            const float whole = std::trunc(f.frame), t = f.frame - whole;
            const std::size_t i0 = std::size_t(whole) % 2, i1 = (i0 + 1) % 2;
            for (std::size_t b = 0; b < m.bones.size(); ++b) {
                const vorn::Bone& bone = *m.bones[b];
                const vorn::BoneKey& k0 = bone.keys[0][i0];
                const vorn::BoneKey& k1 = bone.keys[0][i1];
                glm::quat q1 = k1.rotation;
                float d = glm::dot(k0.rotation, q1);
                // A quaternion and its negative are the same rotation. Flipping one when the dot
                // product is negative takes the shorter arc and leaves d at zero or above for the
                // arc cosine.
                if (d < 0.0f) q1 = -q1, d = -d;
                glm::quat q;
                // For nearly equal rotations sin(theta) approaches zero and the division below
                // would break down, so they are mixed linearly and normalized instead.
                if (d > 1.0f - std::numeric_limits<float>::epsilon()) {
                    q = glm::normalize(k0.rotation * (1.0f - t) + q1 * t);
                } else {
                    const float theta = vorn::acos_approx(d);
                    // With d = 0.5, theta is about 1.047; at t = 0.37 the weights come to about
                    // 0.708 and 0.436.
                    q = (k0.rotation * std::sin((1.0f - t) * theta) + q1 * std::sin(t * theta)) / std::sin(theta);
                }
                glm::mat4 local = glm::mat4_cast(q);
                // The cast fills only the rotation part, so the mixed position goes into the
                // fourth column.
                local[3] = glm::vec4(glm::mix(k0.position, k1.position, t), 1.0f);
                bones[b] = bone.parent >= 0 ? bones[std::size_t(bone.parent)] * local : local;
            }
            benchmark::DoNotOptimize(bones.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_PosePlain200)->Unit(benchmark::kMicrosecond);

constexpr std::size_t CORNERS = 5000 * 3;

// The input shared by both shadow benchmarks; the fixed seed gives them the same terrain, corners
// and placement.
struct ShadowCase {
    std::vector<float> heights = std::vector<float>(vorn::CELLS);
    std::vector<glm::vec3> pos, anchor, out;
    engine::render::Transform transform;
    ShadowCase() {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> h(0.0f, 300.0f), d(-60.0f, 60.0f), up(0.0f, 180.0f);
        for (auto& v : heights) v = h(rng);
        for (std::size_t i = 0; i < CORNERS; ++i) {
            pos.push_back({d(rng), d(rng), up(rng)});
            anchor.push_back(i % 7 == 0 ? glm::vec3(0, 0, 40) : glm::vec3(0));
        }
        out.resize(CORNERS);
        // Stands at tile (128, 96) with 100 units to a tile, far enough from the edges that the
        // clamps in the plain loop do not take effect.
        transform = engine::render::Transform::from_xyz(12800, 9600, 150);
        transform.rotation = glm::angleAxis(0.8f, glm::vec3(0, 0, 1));
        transform.scale = glm::vec3(1.2f);
    }
};

void BM_ShadowProject(benchmark::State& state) {
    ShadowCase c;
    assets::Shadow s;
    // Prepared once outside the timed loop, just as the plain version computes its matrix and
    // inverse beforehand.
    const auto place = assets::ShadowPlace::of(c.transform, s, c.heights);
    for (auto _ : state) {
        assets::project_shadow(place, c.pos, c.anchor, c.out);
        benchmark::DoNotOptimize(c.out.data());
    }
    state.SetItemsProcessed(state.iterations() * CORNERS);
}
BENCHMARK(BM_ShadowProject)->Unit(benchmark::kMicrosecond);

// The same arithmetic written out over flat arrays: the floor for the projection above.
void BM_ShadowPlain(benchmark::State& state) {
    ShadowCase c;
    std::vector<float> px(CORNERS), py(CORNERS), pz(CORNERS), ax(CORNERS), ay(CORNERS), az(CORNERS);
    std::vector<float> ox(CORNERS), oy(CORNERS), oz(CORNERS);
    for (std::size_t i = 0; i < CORNERS; ++i) {
        px[i] = c.pos[i].x, py[i] = c.pos[i].y, pz[i] = c.pos[i].z;
        ax[i] = c.anchor[i].x, ay[i] = c.anchor[i].y, az[i] = c.anchor[i].z;
    }
    const glm::mat4 m = c.transform.matrix();
    const glm::mat4 inv = glm::inverse(m);
    // The matrix is unpacked column by column, as glm stores it: l holds the 3 x 3 rotation and
    // scale, t the translation, iv the whole inverse.
    float l[9], t[3], iv[16];
    for (int col = 0; col < 3; ++col)
        for (int r = 0; r < 3; ++r) l[col * 3 + r] = m[col][r];
    for (int r = 0; r < 3; ++r) t[r] = m[3][r];
    for (int col = 0; col < 4; ++col)
        for (int r = 0; r < 4; ++r) iv[col * 4 + r] = inv[col][r];
    const float* h = c.heights.data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < CORNERS; ++i) {
            const float wx = t[0] + l[0] * px[i] + l[3] * py[i] + l[6] * pz[i];
            const float wy = t[1] + l[1] * px[i] + l[4] * py[i] + l[7] * pz[i];
            const float wz = t[2] + l[2] * px[i] + l[5] * py[i] + l[8] * pz[i];
            // The anchor goes through the same transform as the corner, so dx, dy and dz are the
            // corner's world offset from its anchor.
            const float vx = t[0] + l[0] * ax[i] + l[3] * ay[i] + l[6] * az[i];
            const float vy = t[1] + l[1] * ax[i] + l[4] * ay[i] + l[7] * az[i];
            const float vz = t[2] + l[2] * ax[i] + l[5] * ay[i] + l[8] * az[i];
            const float dx = wx - vx, dy = wy - vy, dz = wz - vz;
            // Shifts x by an amount that grows with height above the anchor, while y keeps its
            // offset. With dx = 0 and dz = 100 the shift is 100 * 2000 / -3900, about -51; with dz
            // = 0 there is none. The divisor reaches zero only at dz = 4000, far above these
            // corners.
            const float x = vx + (dx + dz * (dx + 2000.0f) / (dz - 4000.0f));
            const float y = vy + dy;
            float u = x / 100.0f, v = y / 100.0f;
            // A NaN coordinate becomes 0. The limit of 254 keeps the far corner of the cell in the
            // grid: the largest k is 254 + 254 * 256 = 65278, and k + 257 is 65535, the last of
            // 256 x 256 heights.
            u = std::isnan(u) ? 0.0f : std::fmin(std::fmax(u, 0.0f), 254.0f);
            v = std::isnan(v) ? 0.0f : std::fmin(std::fmax(v, 0.0f), 254.0f);
            const float tu = std::trunc(u), tv = std::trunc(v);
            const std::size_t k = std::size_t(tu) + std::size_t(tv) * 256;
            const float fu = u - tu, fv = v - tv;
            // Each cell is two triangles split along the diagonal from k to k + 257, and the
            // larger fraction picks the one to interpolate. Heights 10, 20 and 40 at k, k + 1 and
            // k + 257 with fu = 0.6, fv = 0.2 give 10 + 6 + 4 = 20. On the diagonal both formulas
            // agree, so there is no step.
            const float g = fu >= fv ? h[k] + fu * (h[k + 1] - h[k]) + fv * (h[k + 257] - h[k + 1])
                                     : h[k] + fv * (h[k + 256] - h[k]) + fu * (h[k + 257] - h[k + 256]);
            const float z = g + 5.0f;
            // Returns the world point to the figure's local space, so drawing it with the figure's
            // own transform lands it on the ground.
            ox[i] = iv[0] * x + iv[4] * y + iv[8] * z + iv[12];
            oy[i] = iv[1] * x + iv[5] * y + iv[9] * z + iv[13];
            oz[i] = iv[2] * x + iv[6] * y + iv[10] * z + iv[14];
        }
        // All three outputs are handed over, since the compiler could otherwise drop the
        // arithmetic for an unread one.
        benchmark::DoNotOptimize(ox.data());
        benchmark::DoNotOptimize(oy.data());
        benchmark::DoNotOptimize(oz.data());
    }
    state.SetItemsProcessed(state.iterations() * CORNERS);
}
BENCHMARK(BM_ShadowPlain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
