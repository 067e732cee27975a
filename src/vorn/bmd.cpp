// BMD parsing (the version-10 layout), Euler-angle keys and the card test.
// Every count is checked against the bytes left before a list is allocated.
#include "vorn/bmd.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/text.hpp"
#include "vorn/scramble.hpp"

namespace vorn {

namespace {

// Record sizes in bytes as the parser steps over them. A vertex is a bone index (2), two skipped
// bytes and three floats (12); a normal has four more skipped bytes at its end. Of a triangle's 64
// bytes only the first 26 are read.
constexpr std::size_t NAME = 32;
constexpr std::size_t VERTEX = 16;
constexpr std::size_t NORMAL = 20;
constexpr std::size_t UV = 8;
constexpr std::size_t TRIANGLE = 64;
constexpr std::size_t KEY = 12;

// A count read as int16: negative is a broken file.
std::optional<std::size_t> count(Rd& r) {
    // At most 32767 comes out, so products of a count and a record size stay small.
    auto v = r.i16le();
    if (!v || *v < 0) return std::nullopt;
    return static_cast<std::size_t>(*v);
}

// n records of `size` bytes must still fit before anything is allocated for them.
bool fits(const Rd& r, std::size_t n, std::size_t size) {
    return std::uint64_t{n} * size <= r.left();
}

// Tells whether a texture name begins with "hid" in either case, ASCII only; read_mesh hides such
// a mesh.
bool starts_hid(const std::string& s) {
    if (s.size() < 3) return false;
    auto low = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return low(s[0]) == 'h' && low(s[1]) == 'i' && low(s[2]) == 'd';
}

std::optional<BmdMesh> read_mesh(Rd& r) {
    // Each declarator finishes before the next starts, so the counts leave the reader in file
    // order: vertices, normals, uvs, triangles.
    const auto nv = count(r), nn = count(r), nu = count(r), nt = count(r);
    const auto tex = r.u16le();
    if (!nv || !nn || !nu || !nt || !tex) return std::nullopt;
    BmdMesh m;
    m.texture_id = *tex;
    if (!fits(r, *nv, VERTEX)) return std::nullopt;
    m.vertices.resize(*nv);
    for (auto& v : m.vertices) {
        const auto bone = r.i16le();
        r.skip(2);
        const auto p = r.vec3();
        if (!bone || !p) return std::nullopt;
        v = {*bone, *p};
    }
    if (!fits(r, *nn, NORMAL)) return std::nullopt;
    m.normals.resize(*nn);
    for (auto& n : m.normals) {
        const auto bone = r.i16le();
        r.skip(2);
        const auto p = r.vec3();
        r.skip(4);
        if (!bone || !p || !r.ok()) return std::nullopt;
        n = {*bone, *p};
    }
    if (!fits(r, *nu, UV)) return std::nullopt;
    m.uvs.resize(*nu);
    for (auto& uv : m.uvs) {
        const auto u = r.f32le(), v = r.f32le();
        if (!u || !v) return std::nullopt;
        uv = {*u, *v};
    }
    if (!fits(r, *nt, TRIANGLE)) return std::nullopt;
    // Six corners per record is the most a record can yield, when it is a quad.
    m.corners.reserve(*nt * 6);
    for (std::size_t t = 0; t < *nt; ++t) {
        const auto rec = r.bytes(TRIANGLE);
        if (!rec) return std::nullopt;
        // The dereference holds because the highest offset used is 24 (corner 3's uv), inside the
        // 64-byte record.
        auto i16 = [&](std::size_t at) { return *bytes::le<std::int16_t>(*rec, at); };
        auto corner = [&](std::size_t k) {
            return Corner{i16(2 + 2 * k), i16(10 + 2 * k), i16(18 + 2 * k)};
        };
        m.corners.insert(m.corners.end(), {corner(0), corner(1), corner(2)});
        // A first byte of 4 marks a quad, cut along the diagonal from corner 0 to corner 2:
        // (0,1,2) and (0,2,3). Any other value gives one triangle.
        if ((*rec)[0] == 4) m.corners.insert(m.corners.end(), {corner(0), corner(2), corner(3)});
    }
    auto name = r.str32();
    if (!name) return std::nullopt;
    m.texture = std::move(*name);
    // The name follows the triangles in the file, so they must be read first even for a hidden
    // mesh. They are then replaced by one triangle with three equal corners, which has no area;
    // vertices, normals and uvs stay.
    if (starts_hid(m.texture)) {
        m.hidden = true;
        m.corners.assign(3, Corner{0, 0, 0});
    }
    return m;
}

}  // namespace

// Takes all 32 bytes whatever the name's length; the text ends at the first zero byte, or fills
// the field when there is none.
std::optional<std::string> Rd::str32() {
    auto b = bytes(NAME);
    if (!b) return std::nullopt;
    const auto end = std::find(b->begin(), b->end(), std::uint8_t{0});
    return text::lossy(b->first(static_cast<std::size_t>(end - b->begin())));
}

std::optional<glm::vec3> Rd::vec3() {
    const auto x = f32le(), y = f32le(), z = f32le();
    if (!x || !y || !z) return std::nullopt;
    return glm::vec3{*x, *y, *z};
}

// Angles are in radians and turn about x first, then y, then z, on fixed axes. For example (pi, 0,
// 0) gives w = 0, x = 1: a half turn about x.
glm::quat angle_quat(glm::vec3 a) {
    const float ca = std::cos(a.x / 2.0f), sa = std::sin(a.x / 2.0f);
    const float cb = std::cos(a.y / 2.0f), sb = std::sin(a.y / 2.0f);
    const float cc = std::cos(a.z / 2.0f), sc = std::sin(a.z / 2.0f);
    const float qx = sa * cb * cc - ca * sb * sc;
    const float qy = ca * sb * cc + sa * cb * sc;
    const float qz = ca * cb * sc - sa * sb * cc;
    const float qw = ca * cb * cc + sa * sb * sc;
    const float len = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // Written as a negation so that NaN is caught too: an infinite or NaN angle in the file ends
    // as the identity rotation.
    if (!(len > 0.0f) || !std::isfinite(len)) return glm::quat{1.0f, 0.0f, 0.0f, 0.0f};
    return glm::quat{qw / len, qx / len, qy / len, qz / len};  // GLM takes w first
}

std::optional<Bmd> Bmd::parse_body(std::span<const std::uint8_t> body) {
    Rd r(body);
    if (!r.str32()) return std::nullopt;
    const auto nm = count(r), nb = count(r), na = count(r);
    if (!nm || !nb || !na) return std::nullopt;
    // Each real bone holds one key list per action, and an action with zero keys takes no bytes in
    // the bone, so the fits checks below cannot bound that table. This product does.
    if (std::uint64_t{*nb} * *na > std::max<std::uint64_t>(FREE_BONE_ACTIONS, body.size()))
        return std::nullopt;

    Bmd out;
    // A mesh head and its name take 42 bytes at least.
    if (!fits(r, *nm, 10 + NAME)) return std::nullopt;
    out.meshes.reserve(*nm);
    for (std::size_t i = 0; i < *nm; ++i) {
        auto m = read_mesh(r);
        if (!m) return std::nullopt;
        out.meshes.push_back(std::move(*m));
    }

    if (!fits(r, *na, 3)) return std::nullopt;
    out.actions.resize(*na);
    for (auto& a : out.actions) {
        const auto k = count(r);
        const auto lock = r.u8();
        if (!k || !lock) return std::nullopt;
        a = {static_cast<std::uint32_t>(*k), *lock != 0};
        // A locked action is followed by one 12-byte record per key; these are stepped over, not
        // kept.
        if (a.lock && !r.skip(KEY * *k)) return std::nullopt;
    }

    if (!fits(r, *nb, 1)) return std::nullopt;
    out.bones.resize(*nb);
    for (auto& slot : out.bones) {
        const auto dummy = r.u8();
        if (!dummy) return std::nullopt;
        // A dummy bone has nothing after its flag byte. Its slot stays in the list, so later bones
        // keep their file index.
        if (*dummy != 0) continue;
        if (!r.skip(NAME)) return std::nullopt;
        const auto parent = r.i16le();
        if (!parent) return std::nullopt;
        Bone bone;
        bone.parent = *parent;
        bone.keys.resize(out.actions.size());
        for (std::size_t a = 0; a < out.actions.size(); ++a) {
            const std::size_t k = out.actions[a].keys;
            // Actions are read before bones because their key counts size these lists. All
            // positions come first, then all rotations: 10 keys are 120 bytes of each. This check
            // is what lets the two loops dereference without testing.
            if (!fits(r, k, 2 * KEY)) return std::nullopt;
            auto& keys = bone.keys[a];
            keys.resize(k);
            for (auto& key : keys) key.position = *r.vec3();
            for (auto& key : keys) key.rotation = angle_quat(*r.vec3());
        }
        slot = std::move(bone);
    }
    return out;
}

std::optional<Bmd> Bmd::parse(std::span<const std::uint8_t> file) {
    if (file.size() < 4 || file[0] != 'B' || file[1] != 'M' || file[2] != 'D') return std::nullopt;
    if (file[3] == 10) return parse_body(file.subspan(4));
    if (file[3] != 12 || file.size() < 8) return std::nullopt;
    // Held in 64 bits so that adding 8 cannot wrap, even for a length of 0xFFFFFFFF.
    const std::uint64_t len = *bytes::le<std::uint32_t>(file, 4);
    if (len + 8 > file.size()) return std::nullopt;
    const auto body = decrypt(file.subspan(8, static_cast<std::size_t>(len)));
    return parse_body(body);
}

// One flag per triangle, true for those in a loose piece of one or two triangles. Pieces are
// triangles joined through shared vertex indices, found by union-find; vertices that merely share
// a position do not join.
std::vector<bool> BmdMesh::cards() const {
    const std::size_t nv = vertices.size();
    const std::size_t nt = corners.size() / 3;
    std::vector<std::size_t> parent(nv);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    auto root = [&](std::size_t i) {
        std::size_t r = i;
        while (parent[r] != r) r = parent[r];
        // Points every vertex on the path straight at the root, keeping later lookups short.
        while (parent[i] != r) {
            const std::size_t next = parent[i];
            parent[i] = r;
            i = next;
        }
        return r;
    };
    // A triangle with a vertex index out of range joins no piece and is never a card.
    auto valid = [&](std::size_t t) {
        for (std::size_t k = 0; k < 3; ++k) {
            const auto v = corners[3 * t + k].vertex;
            if (v < 0 || static_cast<std::size_t>(v) >= nv) return false;
        }
        return true;
    };
    auto vert = [&](std::size_t t, std::size_t k) {
        return static_cast<std::size_t>(corners[3 * t + k].vertex);
    };
    for (std::size_t t = 0; t < nt; ++t) {
        if (!valid(t)) continue;
        const std::size_t r = root(vert(t, 0));
        parent[root(vert(t, 1))] = r;
        parent[root(vert(t, 2))] = r;
    }
    // Needs a second pass, since a root may still change until the last triangle is merged.
    std::vector<std::size_t> piece(nt, nv);  // nv marks "no piece"
    std::vector<std::uint32_t> size(nv, 0);
    for (std::size_t t = 0; t < nt; ++t) {
        if (!valid(t)) continue;
        piece[t] = root(vert(t, 0));
        ++size[piece[t]];
    }
    std::size_t small = 0;
    bool big = false;
    for (std::size_t t = 0; t < nt; ++t)
        if (piece[t] < nv && size[piece[t]] < 3) ++small;
    for (auto s : size) big = big || s > 11;
    std::vector<bool> out(nt, false);
    // Cards count only beside a piece of at least 12 triangles, and only up to 8 of them. A
    // 14-triangle body with four loose quads flags all 8 small triangles; a fifth quad makes 10,
    // and none are flagged.
    if (!big || small > 8) return out;
    for (std::size_t t = 0; t < nt; ++t) out[t] = piece[t] < nv && size[piece[t]] < 3;
    return out;
}

}  // namespace vorn
