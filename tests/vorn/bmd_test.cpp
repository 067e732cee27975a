// Model file parsing through the test writers: records, quads, hidden meshes, locked
// actions, dummy bones, version-12 lengths, the card test and Euler-angle keys.
#include <gtest/gtest.h>

#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "engine/base/bytes.hpp"
#include "support/formats/formats.hpp"
#include "vorn/bmd.hpp"

namespace tf = test_formats;

namespace {

TEST(Bmd, TinyModelRoundTrip) {
    tf::Model m = tf::tiny_model(2);
    m.meshes[0].texture_id = 77;
    m.meshes[0].vertices[1] = {3, {1.5f, 2.5f, -3.5f}};
    auto b = vorn::Bmd::parse(tf::bmd10(m));
    ASSERT_TRUE(b);
    ASSERT_EQ(b->meshes.size(), 1u);
    const auto& mesh = b->meshes[0];
    EXPECT_EQ(mesh.texture, "skin.jpg");
    EXPECT_EQ(mesh.texture_id, 77);
    EXPECT_FALSE(mesh.hidden);
    // The model has a single bone, yet a vertex naming bone 3 parses and comes back as written, so
    // a parsed bone index is no proof that the bone exists.
    EXPECT_EQ(mesh.vertices[1].bone, 3);
    EXPECT_EQ(mesh.vertices[1].position, glm::vec3(1.5f, 2.5f, -3.5f));
    EXPECT_EQ(mesh.normals.size(), 3u);
    EXPECT_EQ(mesh.uvs[2], glm::vec2(0, 1));
    EXPECT_EQ(mesh.corners, (std::vector<vorn::Corner>{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}));
    ASSERT_EQ(b->actions.size(), 1u);
    EXPECT_EQ(b->actions[0].keys, 2u);
    ASSERT_EQ(b->bones.size(), 1u);
    ASSERT_TRUE(b->bones[0]);
    EXPECT_EQ(b->bones[0]->parent, -1);
    // Keys are indexed by action first and then by key, so this is the key count of action 0.
    ASSERT_EQ(b->bones[0]->keys[0].size(), 2u);
    EXPECT_EQ(b->bones[0]->keys[0][1].position, glm::vec3(1, 0, 0));
}

TEST(Bmd, QuadRecordYieldsTwoTriangles) {
    tf::Model m = tf::tiny_model();
    m.meshes[0].vertices.push_back({0, {1, 1, 0}});
    tf::Tri quad;
    quad.kind = 4;
    // The fourth corner gets three different indices, so swapping vertex, normal and texture
    // coordinate while reading would show up as something other than {3, 2, 1}.
    quad.v[3] = 3;
    quad.n[3] = 2;
    quad.uv[3] = 1;
    tf::Tri odd;
    odd.kind = 5;  // anything but 4 is one triangle
    m.meshes[0].tris = {quad, odd};
    auto b = vorn::Bmd::parse(tf::bmd10(m));
    ASSERT_TRUE(b);
    // The quad 0 1 2 3 is cut along the diagonal from 0 to 2, giving 0 1 2 and 0 2 3. The record
    // of kind 5 adds one more 0 1 2, which makes nine corners.
    const std::vector<vorn::Corner> want{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0, 0}, {2, 2, 2},
                                         {3, 2, 1}, {0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    EXPECT_EQ(b->meshes[0].corners, want);
}

TEST(Bmd, HiddenMeshKeepsDataButDrawsOneDegenerateTriangle) {
    tf::Model m = tf::tiny_model();
    m.meshes[0].texture = "HIDE_me.tga";
    // Two triangles go in, so the single one expected back cannot be the file's own list passed
    // through.
    m.meshes[0].tris = {tf::Tri{}, tf::Tri{}};
    auto b = vorn::Bmd::parse(tf::bmd10(m));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->meshes[0].hidden);
    EXPECT_EQ(b->meshes[0].vertices.size(), 3u);
    // Three equal corners cover no area, so nothing is visible, while the list stays non-empty and
    // a multiple of three.
    EXPECT_EQ(b->meshes[0].corners, std::vector<vorn::Corner>(3, vorn::Corner{0, 0, 0}));
}

TEST(Bmd, LockedActionSkipsItsPositionsAndDummyBoneTakesOneByte) {
    tf::Model m = tf::tiny_model(5);
    // The lock adds one position per key to the action record: 5 keys of three 4-byte floats make
    // 60 bytes. If the parser did not step over them, it would read the bones from the wrong
    // offset.
    m.actions[0].lock = true;
    tf::Bone dummy;
    dummy.dummy = true;
    m.bones.insert(m.bones.begin(), dummy);
    // Inserting the dummy moved the real bone to index 1. Its parent is now the dummy, which is a
    // valid parent index.
    m.bones[1].parent = 0;
    const auto file = tf::bmd10(m);
    auto b = vorn::Bmd::parse(file);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->actions[0].lock);
    EXPECT_EQ(b->actions[0].keys, 5u);
    ASSERT_EQ(b->bones.size(), 2u);
    // A dummy bone stays in the list as an empty optional. Dropping it would shift the later bones
    // and break the parent indices.
    EXPECT_FALSE(b->bones[0]);
    ASSERT_TRUE(b->bones[1]);
    EXPECT_EQ(b->bones[1]->parent, 0);
    EXPECT_EQ(b->bones[1]->keys[0][4].position, glm::vec3(4, 0, 0));
    // The file holds exactly the 60 skipped bytes: one less and the bone keys run short.
    tf::Bytes cut = file;
    cut.pop_back();
    EXPECT_FALSE(vorn::Bmd::parse(cut));
}

TEST(Bmd, LoopKeysOfLockedAndEmptyActions) {
    struct Case {
        std::uint32_t keys;
        bool lock;
        std::size_t loop;
    };
    // A locked action loops over one key fewer, so 9 keys give 8, but a single key still gives 1.
    // Zero comes only from an action without keys.
    constexpr Case CASES[] = {
        {0, true, 0},  // no keys: nothing to play, not a wrapped count
        {0, false, 0}, {1, true, 1}, {1, false, 1}, {2, true, 1}, {9, true, 8}, {9, false, 9},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(vorn::Bmd::loop_keys(vorn::Action{c.keys, c.lock}), c.loop) << c.keys << (c.lock ? " locked" : "");
}

TEST(Bmd, NameWithInvalidUtf8IsReplaced) {
    tf::Model m = tf::tiny_model();
    // The literal is split because a hex escape takes in as many hex digits as follow, and the b
    // would become part of it.
    m.meshes[0].texture = "a\xFF" "b.jpg";
    auto b = vorn::Bmd::parse(tf::bmd10(m));
    ASSERT_TRUE(b);
    // The one invalid byte becomes U+FFFD, which is three bytes in UTF-8, so the name grows by two
    // bytes.
    EXPECT_EQ(b->meshes[0].texture, "a\xEF\xBF\xBD" "b.jpg");
}

TEST(Bmd, Refusals) {
    const tf::Bytes good = tf::bmd10(tf::tiny_model());
    auto with = [&](std::size_t at, std::uint8_t v) {
        tf::Bytes b = good;
        b[at] = v;
        return b;
    };
    // The offsets follow from the layout: 3 bytes of magic, 1 of version and 32 of name put the
    // mesh, bone and action counts at 36, 38 and 40, and the first mesh's vertex count at 42.
    // Counts are little-endian 16-bit, so changing the odd offset sets the sign bit in the high
    // byte.
    struct Case {
        const char* name;
        tf::Bytes file;
    } cases[] = {
        {"empty", {}},
        {"magic", with(0, 'X')},
        {"version 11", with(3, 11)},
        {"negative mesh count", with(37, 0x80)},
        {"negative bone count", with(39, 0x80)},
        {"negative action count", with(41, 0xFF)},
        {"negative vertex count", with(43, 0x80)},
        {"cut in the name", tf::Bytes(good.begin(), good.begin() + 20)},
        {"cut at the end", tf::Bytes(good.begin(), good.end() - 1)},
    };
    for (const auto& c : cases) EXPECT_FALSE(vorn::Bmd::parse(c.file)) << c.name;
}

TEST(Bmd, ManyEmptyBonesAndActionsAreRefusedBeforeAllocating) {
    // 30000 bones x 30000 actions of zero keys fit in about 1 MB of file but would ask for
    // some 20 GB of empty key lists.
    bytes::Writer w;
    // Both counts fit a signed 16-bit field, and the loops below write every record they announce,
    // 3 bytes per action and 35 per bone. The refusal therefore cannot come from a negative count
    // or a short file, only from the product of the two: 900 million key lists.
    w.text("BMD").u8(10).zeros(32).i16le(0).i16le(30000).i16le(30000);
    for (int a = 0; a < 30000; ++a) w.i16le(0).u8(0);
    for (int b = 0; b < 30000; ++b) w.u8(0).zeros(32).i16le(-1);
    EXPECT_FALSE(vorn::Bmd::parse(w.take()));
}

TEST(Bmd, Version12) {
    const tf::Model m = tf::tiny_model(3);
    const auto body_len = static_cast<std::uint32_t>(tf::bmd_body(m).size());
    auto b = vorn::Bmd::parse(tf::bmd12(m));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bones[0]->keys[0].size(), 3u);

    // Bytes after the body are ignored.
    tf::Bytes longer = tf::bmd12(m);
    longer.insert(longer.end(), 50, 0xAB);
    EXPECT_TRUE(vorn::Bmd::parse(longer));
    // A length field shorter than the body parses only that much: here too little.
    EXPECT_FALSE(vorn::Bmd::parse(tf::bmd12(m, body_len - 1)));
    // A length field beyond the file is refused.
    EXPECT_FALSE(vorn::Bmd::parse(tf::bmd12(m, body_len + 1)));
    // In 32-bit arithmetic, adding the header size to this length would wrap round to a small
    // number and pass a naive bounds check.
    EXPECT_FALSE(vorn::Bmd::parse(tf::bmd12(m, 0xFFFFFFFFu)));
    // The file ends inside the length field, with three of its four bytes present.
    EXPECT_FALSE(vorn::Bmd::parse(tf::Bytes{'B', 'M', 'D', 12, 0, 0, 0}));
}

TEST(Cards, Table) {
    struct Case {
        const char* name;
        std::size_t big, quads;
        // The rows pin two limits: a piece of 12 triangles counts as big while 11 does not, and
        // beside a big piece four quads are marked while five are not. A marked quad counts twice,
        // once per triangle.
        std::size_t marked;
    } cases[] = {
        {"20 + two quads", 20, 2, 4},
        {"20 + five quads", 20, 5, 0},
        {"no big piece", 11, 2, 0},
        {"12 is big", 12, 4, 8},
    };
    for (const auto& c : cases) {
        tf::Model m = tf::tiny_model();
        m.meshes[0] = tf::pieces_mesh(c.big, c.quads);
        auto b = vorn::Bmd::parse(tf::bmd10(m));
        ASSERT_TRUE(b) << c.name;
        const auto cards = b->meshes[0].cards();
        // There is one flag per triangle, not per piece: 20 and two quads give 24.
        ASSERT_EQ(cards.size(), c.big + 2 * c.quads) << c.name;
        std::size_t marked = 0;
        for (std::size_t t = 0; t < cards.size(); ++t) {
            marked += cards[t];
            if (cards[t]) {
                // The big piece's triangles come first in the mesh, so a mark below this index
                // would fall on the big piece itself.
                EXPECT_GE(t, c.big) << c.name;
            }
        }
        EXPECT_EQ(marked, c.marked) << c.name;
    }
}

TEST(Cards, TrianglesWithIndicesOutOfRangeHaveNoPiece) {
    vorn::BmdMesh m = vorn::Bmd::parse(tf::bmd10([] {
                          tf::Model m = tf::tiny_model();
                          m.meshes[0] = tf::pieces_mesh(20, 2);
                          return m;
                      }()))->meshes[0];
    // The bad corners are added after parsing, straight into the mesh, so cards() has to cope with
    // them itself. These three pushes form one triangle, number 25 after the 20 and the two quads.
    m.corners.push_back({-1, 0, 0});
    m.corners.push_back({0, 0, 0});
    m.corners.push_back({9999, 0, 0});
    const auto cards = m.cards();
    ASSERT_EQ(cards.size(), 25u);
    EXPECT_FALSE(cards.back());
    // Triangle 20 is the first one of the quads. It must keep its mark, so the bad triangle does
    // not disturb the result for the others.
    EXPECT_TRUE(cards[20]);
}

TEST(AngleQuat, IdentityAndQuarterTurn) {
    const glm::quat id = vorn::angle_quat({0, 0, 0});
    EXPECT_FLOAT_EQ(id.w, 1.0f);
    EXPECT_FLOAT_EQ(id.x, 0.0f);
    const float half = std::numbers::pi_v<float> / 2;
    // A quarter turn about z must take +x to +y, which fixes both the unit, radians, and the
    // direction of the turn.
    const glm::quat q = vorn::angle_quat({0, 0, half});
    const glm::vec3 x = q * glm::vec3(1, 0, 0);
    EXPECT_NEAR(x.x, 0.0f, 1e-6f);
    EXPECT_NEAR(x.y, 1.0f, 1e-6f);
    // x then y then z about fixed axes: z * y * x.
    const glm::vec3 a{0.3f, -0.7f, 1.1f};
    // The rightmost factor acts on a vector first. All three angles are non-zero because rotations
    // about different axes do not commute, so a wrong order gives another result.
    const glm::quat want = glm::angleAxis(a.z, glm::vec3(0, 0, 1)) *
                           glm::angleAxis(a.y, glm::vec3(0, 1, 0)) *
                           glm::angleAxis(a.x, glm::vec3(1, 0, 0));
    const glm::quat got = vorn::angle_quat(a);
    // A quaternion and its negative describe the same rotation, so the dot product of two matching
    // unit quaternions may be 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(got, want)), 1.0f, 1e-6f);
}

}  // namespace
