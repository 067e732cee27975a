// The crowd's figure: the Dark Knight as a model of realistic size and detail, so a crowd of
// them weighs on the client as real monsters do: 44 bones (the hands on 33 and 42, where
// monsters hold their weapons), a body of tapered tubes, a round head and a steel harness,
// about 5,000 triangle corners in three meshes and two textures, walking with swinging limbs.
#include <array>
#include <cmath>
#include <numbers>

#include "monsters/look.hpp"
#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

constexpr std::int16_t BONES = 44;
constexpr std::int16_t ACTIONS = 20;  // stop, walk, attacks, shock, die and the rest
constexpr std::int16_t KEYS = 8;
constexpr float PI = std::numbers::pi_v<float>;

// One bone: its parent, where it sits on the parent, and how it swings while walking
// (radians about x at the top of the stride, about y at its side).
struct Joint {
    std::int16_t parent;
    glm::vec3 at;
    float swing_x = 0.0f, swing_y = 0.0f;
};

// The skeleton, bone by bone. Legs 7..14, cape and belt 15..20, plume 21..24, the right arm
// 25..33 (hand 33), the left 34..42 (hand 42), the sheath 43.
constexpr std::array<Joint, BONES> SKELETON{{
    {-1, {0, 0, 0}},                                        // 0 root
    {0, {0, 0, 95}},                                        // 1 pelvis
    {1, {0, 0, 14}, 0.0f, 0.05f},                           // 2 spine
    {2, {0, 0, 18}},                                        // 3 chest
    {3, {0, 0, 16}},                                        // 4 upper chest
    {4, {0, 0, 14}},                                        // 5 neck
    {5, {0, 0, 8}, 0.05f},                                  // 6 head
    {1, {-11, 0, -2}, 0.45f},                               // 7 right thigh
    {7, {0, 0, -44}, -0.3f},                                // 8 right shin
    {8, {0, 0, -42}, 0.15f},                                // 9 right foot
    {9, {0, -12, -6}},                                      // 10 right toe
    {1, {11, 0, -2}, -0.45f},                               // 11 left thigh
    {11, {0, 0, -44}, 0.3f},                                // 12 left shin
    {12, {0, 0, -42}, -0.15f},                              // 13 left foot
    {13, {0, -12, -6}},                                     // 14 left toe
    {1, {0, 0, 2}},                                         // 15 belt
    {4, {0, 12, -4}, 0.1f},                                 // 16 cape
    {16, {0, 3, -14}, 0.1f},                                // 17
    {17, {0, 3, -14}, 0.1f},                                // 18
    {18, {0, 3, -14}, 0.1f},                                // 19
    {19, {0, 3, -14}, 0.1f},                                // 20
    {6, {0, 0, 26}, 0.0f, 0.1f},                            // 21 plume
    {21, {0, 4, 6}, 0.0f, 0.1f},                            // 22
    {22, {0, 4, 6}, 0.0f, 0.1f},                            // 23
    {23, {0, 4, 6}, 0.0f, 0.1f},                            // 24
    {4, {-10, 0, 8}},                                       // 25 right clavicle
    {25, {-12, 0, 0}, -0.4f},                               // 26 right upper arm
    {26, {0, 0, -28}, -0.25f},                              // 27 right elbow
    {27, {0, 0, -12}},                                      // 28 right forearm
    {28, {0, 0, -14}},                                      // 29 right wrist
    {29, {-2, -2, -4}},                                     // 30 right fingers
    {29, {0, -2, -4}},                                      // 31
    {29, {2, -2, -4}},                                      // 32
    {29, {0, 0, -5}},                                       // 33 right hand
    {4, {10, 0, 8}},                                        // 34 left clavicle
    {34, {12, 0, 0}, 0.4f},                                 // 35 left upper arm
    {35, {0, 0, -28}, -0.25f},                              // 36 left elbow
    {36, {0, 0, -12}},                                      // 37 left forearm
    {37, {0, 0, -14}},                                      // 38 left wrist
    {38, {-2, -2, -4}},                                     // 39 left fingers
    {38, {0, -2, -4}},                                      // 40
    {38, {2, -2, -4}},                                      // 41
    {38, {0, 0, -5}},                                       // 42 left hand
    {1, {14, 6, 0}},                                        // 43 sheath
}};
static_assert(SKELETON.size() == BONES);

// Builds a mesh piece by piece, every vertex on one bone with its own normal and UV.
struct Builder {
    tf::Mesh mesh;

    std::int16_t vertex(std::int16_t bone, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        const auto i = std::int16_t(mesh.vertices.size());
        mesh.vertices.push_back({bone, p});
        mesh.normals.push_back({bone, n});
        mesh.uvs.push_back(uv);
        return i;
    }
    void tri(std::int16_t a, std::int16_t b, std::int16_t c) { mesh.tris.push_back(tf::Tri{3, {a, b, c, 0}, {a, b, c, 0}, {a, b, c, 0}}); }

    // A tube along the bone's -z (or +z when `up`) of `length`, its radius going from r0 to r1,
    // with `sides` sides and `rings` rings, closed at both ends.
    void tube(std::int16_t bone, float length, float r0, float r1, int sides, int rings, bool up = false) {
        const float dir = up ? 1.0f : -1.0f;
        std::vector<std::int16_t> ring_at;
        for (int r = 0; r <= rings; ++r) {
            const float t = float(r) / float(rings);
            const float radius = r0 + (r1 - r0) * t;
            ring_at.push_back(std::int16_t(mesh.vertices.size()));
            for (int s = 0; s <= sides; ++s) {  // the seam's column twice, for its UVs
                const float a = 2 * PI * float(s) / float(sides);
                const glm::vec3 n{std::cos(a), std::sin(a), 0.0f};
                vertex(bone, n * radius + glm::vec3(0, 0, dir * length * t), n, {float(s) / float(sides), t});
            }
        }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < sides; ++s) {
                const auto a = std::int16_t(ring_at[std::size_t(r)] + s), b = std::int16_t(a + 1);
                const auto c = std::int16_t(ring_at[std::size_t(r + 1)] + s), d = std::int16_t(c + 1);
                tri(a, c, b);
                tri(b, c, d);
            }
        for (int end = 0; end < 2; ++end) {
            const float z = end ? dir * length : 0.0f;
            const auto centre = vertex(bone, {0, 0, z}, {0, 0, end ? dir : -dir}, {0.5f, 0.5f});
            const auto first = ring_at[end ? std::size_t(rings) : 0];
            for (int s = 0; s < sides; ++s) tri(centre, std::int16_t(first + s), std::int16_t(first + s + 1));
        }
    }

    // A sphere of `radius` around `centre` on the bone.
    void ball(std::int16_t bone, glm::vec3 centre, float radius, int sectors, int stacks) {
        const auto first = std::int16_t(mesh.vertices.size());
        for (int i = 0; i <= stacks; ++i) {
            const float phi = PI * float(i) / float(stacks);
            for (int j = 0; j <= sectors; ++j) {
                const float theta = 2 * PI * float(j) / float(sectors);
                const glm::vec3 n{std::sin(phi) * std::cos(theta), std::sin(phi) * std::sin(theta), std::cos(phi)};
                vertex(bone, centre + n * radius, n, {float(j) / float(sectors), float(i) / float(stacks)});
            }
        }
        for (int i = 0; i < stacks; ++i)
            for (int j = 0; j < sectors; ++j) {
                const auto a = std::int16_t(first + i * (sectors + 1) + j), b = std::int16_t(a + 1);
                const auto c = std::int16_t(a + sectors + 1), d = std::int16_t(c + 1);
                if (i != 0) tri(a, c, b);
                if (i != stacks - 1) tri(b, c, d);
            }
    }

    // A box from lo to hi on the bone, faces flat.
    void block(std::int16_t bone, glm::vec3 lo, glm::vec3 hi) {
        const glm::vec3 dirs[] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
        for (const glm::vec3& d : dirs) {
            // The face's four corners in order round it.
            const int axis = d.x != 0 ? 0 : d.y != 0 ? 1 : 2;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            std::int16_t at[4];
            for (int k = 0; k < 4; ++k) {
                glm::vec3 p;
                p[axis] = d[axis] > 0 ? hi[axis] : lo[axis];
                p[u] = (k == 1 || k == 2) ? hi[u] : lo[u];
                p[v] = k >= 2 ? hi[v] : lo[v];
                at[k] = vertex(bone, p, d, {k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f});
            }
            tri(at[0], at[1], at[2]);
            tri(at[0], at[2], at[3]);
        }
    }
};

tf::Mesh body() {
    Builder b;
    b.mesh.texture = "sample_knight.jpg";
    b.tube(1, 16, 17, 15, 12, 3, true);  // pelvis up to the spine
    b.tube(2, 18, 15, 18, 12, 3, true);
    b.tube(3, 16, 18, 20, 12, 3, true);
    b.tube(4, 14, 20, 12, 12, 2, true);
    b.tube(5, 8, 6, 6, 8, 1, true);
    for (std::int16_t leg : {7, 11}) {
        b.tube(leg, 44, 9, 7, 10, 4);
        b.tube(std::int16_t(leg + 1), 42, 7, 5, 10, 4);
        b.block(std::int16_t(leg + 2), {-6, -14, -8}, {6, 4, 0});
    }
    for (std::int16_t arm : {26, 35}) {
        b.tube(arm, 28, 6, 5, 8, 3);
        b.tube(std::int16_t(arm + 1), 12, 5, 4.5f, 8, 2);
        b.tube(std::int16_t(arm + 2), 14, 4.5f, 4, 8, 2);
        b.block(std::int16_t(arm + 7), {-4, -3, -8}, {4, 3, 0});
    }
    return b.mesh;
}

tf::Mesh head() {
    Builder b;
    b.mesh.texture = "sample_knight.jpg";
    b.ball(6, {0, 0, 11}, 11, 12, 8);
    return b.mesh;
}

// Shoulder plates, a belt, greaves, a cape of five plates and a plume, in steel.
tf::Mesh harness() {
    Builder b;
    b.mesh.texture = "sample_knight_metal.jpg";
    for (std::int16_t arm : {26, 35}) b.block(arm, {-9, -9, -10}, {9, 9, 4});
    b.tube(15, 8, 18, 18, 12, 1, true);
    for (std::int16_t shin : {8, 12}) b.tube(shin, 20, 8, 7, 10, 2);
    for (std::int16_t c = 16; c <= 20; ++c) b.block(c, {-18, -1, -15}, {18, 1, 0});
    for (std::int16_t p = 21; p <= 24; ++p) b.ball(p, {0, 0, 0}, 3, 6, 3);
    b.block(43, {-2, -2, -40}, {2, 2, 0});
    return b.mesh;
}

tf::Model knight(const std::string& name) {
    tf::Model m;
    m.name = name;
    m.meshes = {body(), head(), harness()};
    for (std::int16_t a = 0; a < ACTIONS; ++a) m.actions.push_back({KEYS, false});
    for (const Joint& j : SKELETON) {
        tf::Bone bone;
        bone.parent = j.parent;
        bone.keys.resize(std::size_t(ACTIONS));
        for (std::size_t a = 0; a < bone.keys.size(); ++a) {
            // Standing actions sway a little, the others stride.
            const float amount = a < 2 ? 0.15f : 1.0f;
            for (std::int16_t k = 0; k < KEYS; ++k) {
                const float s = std::sin(2 * PI * float(k) / float(KEYS));
                tf::Key key;
                key.position = j.at;
                key.angles = {j.swing_x * s * amount, j.swing_y * s * amount, 0.0f};
                if (j.parent == 0) key.position.z += 3.0f * std::abs(s) * amount;  // the pelvis bobs
                bone.keys[a].push_back(key);
            }
        }
        m.bones.push_back(std::move(bone));
    }
    return m;
}

}  // namespace

void crowd(Sink& out) {
    const auto look = monsters::look(CROWD);
    if (!look) return;
    const std::string file(look->model);
    out.put("Data/" + file, tf::bmd10(knight(file)));
    out.put("Data/Monster/sample_knight.OZJ", tf::ozj(speckled(32, {150, 60, 50}, 61)));
    out.put("Data/Monster/sample_knight_metal.OZJ", tf::ozj(speckled(32, {175, 180, 195}, 62)));
}

}  // namespace sample::internal
