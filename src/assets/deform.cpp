// Posing a mesh's vertices and normals once and spreading them over its triangle corners.
// The per-vertex arithmetic is written exactly as vorn::skin writes it, so both agree to the
// bit; no fused multiply-add (the build forbids contraction).
#include "assets/deform.hpp"

#include <cmath>

namespace assets::deform {

namespace {

// Kept at namespace scope because matrix returns a reference to it; a temporary made inside that
// function would be gone by the time the caller read it.
const glm::mat4 IDENTITY{1.0f};

const glm::mat4& matrix(std::span<const glm::mat4> bones, std::int16_t bone) {
    return (bone >= 0 && static_cast<std::size_t>(bone) < bones.size()) ? bones[static_cast<std::size_t>(bone)]
                                                                         : IDENTITY;
}

// glm's mat4 * vec4 with w = 1: (m0 x + m1 y) + (m2 z + m3).
glm::vec3 point(const glm::mat4& m, glm::vec3 p) {
    // Only x, y and z are kept, with no division by w, so a bone matrix is expected to be affine.
    return glm::vec3(m * glm::vec4(p, 1.0f));
}

// The 3x3 part leaves the bone's translation out, and dividing by the length cancels any uniform
// scale: a bone grown by 1.2 gives the same normal as the plain one.
glm::vec3 unit(const glm::mat4& m, glm::vec3 n) {
    const glm::vec3 turned = glm::mat3(m) * n;
    const float inv = 1.0f / std::sqrt(glm::dot(turned, turned));
    // A zero normal makes inv infinite, and a length that overflows makes it 0; both tests are
    // needed to turn these, and NaN, into a zero vector.
    return (std::isfinite(inv) && inv > 0.0f) ? turned * inv : glm::vec3(0.0f);
}

// Writes f(bone matrix, record) for each record. Runs of records on one bone are the rule:
// the matrix is looked up once per run and copied, so the stores of the run (floats, as the
// matrix is) cannot make the compiler load it again for every record.
template <class Record, class F>
void by_bone(std::span<const Record> in, std::span<const glm::mat4> bones, glm::vec3* out, F f) {
    const std::size_t n = in.size();
    // The header has no step because the inner loop carries i to the end of the run. Records on
    // bones 2, 2, 2, 5 make the runs [0, 3) and [3, 4), so four records cost two look-ups.
    for (std::size_t i = 0; i < n;) {
        const std::int16_t bone = in[i].bone;
        const glm::mat4 m = matrix(bones, bone);
        std::size_t end = i + 1;
        while (end < n && in[end].bone == bone) ++end;
        for (; i < end; ++i) out[i] = f(m, in[i]);
    }
}

void positions(const vorn::BmdMesh& mesh, std::span<const glm::mat4> bones, std::vector<glm::vec3>& out) {
    const std::size_t n = mesh.vertices.size();
    // Sized before by_bone, which writes through a bare pointer and cannot grow the list.
    out.resize(n + 1);
    by_bone(std::span<const vorn::BmdVertex>(mesh.vertices), bones, out.data(),
            [](const glm::mat4& m, const vorn::BmdVertex& v) { return point(m, v.position); });
    // The extra entry is bone 0's translation, or the origin when there are no bones.
    out[n] = point(matrix(bones, 0), glm::vec3(0.0f));
}

}  // namespace

// Leaves nrm and world as an earlier call left them, so they may belong to another mesh or pose;
// use pose when normals are read afterwards.
void pose_positions(const vorn::BmdMesh& mesh, std::span<const glm::mat4> bones, Posed& out) {
    positions(mesh, bones, out.pos);
}

void pose(const vorn::BmdMesh& mesh, std::span<const glm::mat4> bones, Posed& out) {
    positions(mesh, bones, out.pos);
    const std::size_t n = mesh.normals.size();
    out.nrm.resize(n + 1);
    by_bone(std::span<const vorn::BmdNormal>(mesh.normals), bones, out.nrm.data(),
            [](const glm::mat4& m, const vorn::BmdNormal& v) { return unit(m, v.normal); });
    // Zero stays zero through turn, so a corner with a bad normal index has no direction in world
    // space either.
    out.nrm[n] = glm::vec3(0.0f);
}

// Must run again after each pose, which does not refresh world. The result is not normalised, so
// the matrix has to be a pure rotation for the lengths to stay 1.
void turn(const glm::mat3& rotation, Posed& p) {
    p.world.resize(p.nrm.size());
    for (std::size_t i = 0; i < p.nrm.size(); ++i) p.world[i] = rotation * p.nrm[i];
}

void scaled(std::span<const glm::mat4> bones, float scale, std::vector<glm::mat4>& out) {
    const glm::mat4 s(glm::vec4(scale, 0, 0, 0), glm::vec4(0, scale, 0, 0), glm::vec4(0, 0, scale, 0),
                      glm::vec4(0, 0, 0, 1));
    out.resize(bones.size());
    // With the scale on the right, a vertex grows about its bone's own origin and the bone's
    // translation is untouched: at 1.2, a point 10 units from the bone lands 12 away. Vertices
    // whose bone is out of range still get the plain identity and do not grow.
    for (std::size_t i = 0; i < bones.size(); ++i) out[i] = bones[i] * s;
}

// The length of out sets how many corners are read, so it must not exceed the mesh's corner count.
// p must have been posed from this same mesh.
void corner_positions(const vorn::BmdMesh& mesh, const Posed& p, std::span<glm::vec3> out) {
    const vorn::Corner* c = mesh.corners.data();
    const glm::vec3* src = p.pos.data();
    // The index of the extra entry. An unposed, empty list would wrap here instead of giving an
    // index. With 3 vertices last is 3, and a corner index of -1 becomes 65535 in at and is cut to
    // 3.
    const std::size_t last = p.pos.size() - 1;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = src[at(c[i].vertex, last)];
}

// The offset is added after posing and p stays unshifted, so one posed mesh can serve several
// offsets.
void corner_positions(const vorn::BmdMesh& mesh, const Posed& p, glm::vec3 add, std::span<glm::vec3> out) {
    const vorn::Corner* c = mesh.corners.data();
    const std::size_t last = p.pos.size() - 1;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = p.pos[at(c[i].vertex, last)] + add;
}

void corner_normals(const vorn::BmdMesh& mesh, const Posed& p, std::span<glm::vec3> out) {
    const vorn::Corner* c = mesh.corners.data();
    const glm::vec3* src = p.nrm.data();
    const std::size_t last = p.nrm.size() - 1;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = src[at(c[i].normal, last)];
}

// pos sets the corner count; nrm and colour must be at least as long.
void corners(const vorn::BmdMesh& mesh, const Posed& p, std::span<const glm::vec4> by_normal, glm::vec4 flat,
             std::span<glm::vec3> pos, std::span<glm::vec3> nrm, std::span<glm::vec4> colour) {
    const vorn::Corner* c = mesh.corners.data();
    const glm::vec3* ps = p.pos.data();
    const glm::vec3* ns = p.nrm.data();
    const std::size_t pl = p.pos.size() - 1, nl = p.nrm.size() - 1;
    const std::size_t n = pos.size();
    if (by_normal.empty()) {
        for (std::size_t i = 0; i < n; ++i) {
            pos[i] = ps[at(c[i].vertex, pl)];
            nrm[i] = ns[at(c[i].normal, nl)];
            colour[i] = flat;
        }
        return;
    }
    const glm::vec4* cs = by_normal.data();
    for (std::size_t i = 0; i < n; ++i) {
        // The index is limited by the posed normals, not by by_normal, so a by_normal that is not
        // empty needs as many entries as p.nrm, the extra one included.
        const std::uint32_t k = at(c[i].normal, nl);
        pos[i] = ps[at(c[i].vertex, pl)];
        nrm[i] = ns[k];
        colour[i] = cs[k];
    }
}

void corner_uvs(const vorn::BmdMesh& mesh, std::span<glm::vec2> out) {
    const std::size_t n = mesh.uvs.size();
    for (std::size_t i = 0; i < out.size(); ++i) {
        const std::int16_t k = mesh.corners[i].uv;
        // The model's own UV list has no extra entry, so the index is tested rather than cut: with
        // 4 UVs, both -1 and 4 give (0, 0), and an empty list is fine.
        out[i] = (k >= 0 && static_cast<std::size_t>(k) < n) ? mesh.uvs[static_cast<std::size_t>(k)] : glm::vec2(0.0f);
    }
}

void corner_by_normal(const vorn::BmdMesh& mesh, std::span<const glm::vec4> by_normal, std::span<glm::vec4> out) {
    const vorn::Corner* c = mesh.corners.data();
    // The last entry answers for bad indices, so by_normal must hold at least that one.
    const std::size_t last = by_normal.size() - 1;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = by_normal[at(c[i].normal, last)];
}

void corner_by_normal(const vorn::BmdMesh& mesh, std::span<const glm::vec2> by_normal, std::span<glm::vec2> out) {
    const vorn::Corner* c = mesh.corners.data();
    const std::size_t last = by_normal.size() - 1;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = by_normal[at(c[i].normal, last)];
}

}  // namespace assets::deform
