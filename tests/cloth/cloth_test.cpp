// The cloth grid (layout, links, one step's forces, collisions, tearing, light points) and
// the system on models: which cloths a model wears, rebuilds, removal and the hidden cape.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "assets/loader.hpp"
#include "assets/shadow.hpp"
#include "cloth/cloth.hpp"
#include "cloth/plugin.hpp"
#include "cloth/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vocab/world/map.hpp"

namespace tf = test_formats;

namespace {

using cloth::SPECS;
using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;

// Bone i stands at (i, 0, 0) with no turn.
std::vector<glm::mat4> bones_at(std::size_t n) {
    std::vector<glm::mat4> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(glm::translate(glm::mat4(1), glm::vec3(float(i), 0, 0)));
    return out;
}

// A frame that moves nothing by itself (h = 0), so only the passes after the integration act.
cloth::Frame still(float wind = 0, std::int64_t gust = 0) {
    cloth::Frame f;
    f.k = 0;
    // With h = 0 neither speed nor gravity moves a particle, yet the accelerations are still
    // worked out and can be read from sim.acc. Collisions still act, as they shift positions
    // directly.
    f.h = 0;
    f.wind = wind;
    f.gust = gust;
    return f;
}

TEST(Cloth, KeysOfTheFiveSpecs) {
    // Each key reads as bone * 1000 + cols * 10 + rows. Spec 3 hangs from bone 19 with 10 x 10
    // particles: 19000 + 100 + 10 = 19110. Spec 5 hangs from bone 10 with 5 x 12: 10000 + 50 + 12
    // = 10062.
    const std::uint32_t want[] = {20065, 20055, 19110, 18055, 10062};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(cloth::key(SPECS[i]), want[i]) << "spec " << i + 1;
}

TEST(Cloth, TheFiveSpecsAndTheirSpheresAsWritten) {
    support::TableDigest specs, spheres;
    for (std::size_t i = 0; i < SPECS.size(); ++i) {
        const cloth::Spec& s = SPECS[i];
        // The digest depends on the values and on the order in which they are passed. An intended
        // change to a spec, or a field added to this row, needs a new digest below.
        specs.row(s.texture, s.bone, s.cols, s.rows, s.width, s.length, std::array{s.offset.x, s.offset.y, s.offset.z},
                  s.shape, int(s.wind_mode), s.heavy, s.additive, s.glowing, s.flutter_base, s.flutter_range);
        // The row begins with the number of the spec, so a sphere moved from one cloth to another
        // changes the digest even if its own values stay the same.
        for (const cloth::Collider& c : s.colliders)
            spheres.row(i + 1, std::array{c.offset.x, c.offset.y, c.offset.z}, c.radius, c.bone);
    }
    EXPECT_EQ(specs.rows(), 5u);
    EXPECT_TRUE(specs.check("3b593d30aeda027e"));
    EXPECT_EQ(spheres.rows(), 10u);
    EXPECT_TRUE(spheres.check("6e3e92317d32fe6d"));
}

TEST(Cloth, WhoWearsWhat) {
    struct Case {
        const char* name;
        // The values stand for the kind (empty for a player), the class, whether the cape is worn
        // and whether slot 3 is empty. The cape adds 19110 and an empty slot 3 adds 18055 for
        // class 5. Kind 77 is decided before class and map, so it gets its cloth even with zeruz
        // set.
        cloth::Wearer who;
        bool zeruz;
        std::vector<std::uint32_t> keys;
    };
    const Case cases[] = {
        {"dark lord, cape, empty slot 3", {std::nullopt, 5, true, true}, false, {20065, 20055, 19110, 18055}},
        {"dark lord, slot 3 worn", {std::nullopt, 5, false, false}, false, {20065, 20055}},
        {"dark lord on a zeruz ozedar map", {std::nullopt, 5, true, true}, true, {}},
        {"other class with the cape", {std::nullopt, 2, true, true}, false, {19110}},
        {"other class without", {std::nullopt, 2, false, true}, false, {}},
        {"kind 77, whatever else", {77, 5, true, true}, true, {10062}},
        {"a monster of class 5 is no dark lord", {12, 5, false, true}, false, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint32_t> got;
        for (const auto* s : cloth::wanted(c.who, c.zeruz)) got.push_back(cloth::key(*s));
        EXPECT_EQ(got, c.keys) << c.name;
    }
}

TEST(Cloth, RandomStateAndWind) {
    cloth::Rng rng;
    std::uint32_t x = 0x2545F491u;
    // One round of xorshift, worked by hand. A state of 0 would stay 0 through every shift and
    // xor, which is why a zero seed has to be replaced by another start value.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    EXPECT_EQ(rng.draw(), x) << "a zero seed starts from 0x2545F491";
    float wind = 0;
    for (int i = 0; i < 5000; ++i) {
        // The wind is passed by reference and carried from frame to frame, so 5000 rounds test
        // that its random walk stays between -0.2 and 1. The frame lasts 2 s, far more than the
        // 0.04 s that already give k = 1, so k and h must stop at their caps.
        const cloth::Frame f = cloth::begin_frame(2.0f, i * 2.0, rng, wind);
        ASSERT_EQ(f.k, 1.0f) << "a long frame is still one frame's worth";
        ASSERT_FLOAT_EQ(f.h, 0.005f);
        ASSERT_GE(wind, -0.2f);
        ASSERT_LE(wind, 1.0f);
    }
    // The time is cut into steps of 0.4 s: 0.399 is still in step 0 and gives gust 0, while 0.401
    // is in step 1 and gives 101.
    const cloth::Frame a = cloth::begin_frame(0.04f, 0.399, rng, wind), b = cloth::begin_frame(0.04f, 0.401, rng, wind);
    EXPECT_EQ(a.gust, 0);
    EXPECT_EQ(b.gust, 101) << "the gust moves every 0.4 s";
    EXPECT_NEAR(a.k, 1.0f, 1e-6f);
}

TEST(Cloth, LinksOfBothKindsOfCloth) {
    struct Case {
        std::size_t spec;
        std::size_t spring, relax, chain, total;
    };
    // Spec 3 (10 x 10): 90 vertical, 90 across, 81 diagonals, 72 other diagonals (rows 2..9).
    // Spec 5 (5 x 12, lifting): 55 vertical and 48 across, no diagonals and no chains.
    const Case cases[] = {{2, 180, 243, 90, 333}, {4, 103, 48, 0, 103}, {3, 40, 48, 20, 68}};
    for (const auto& c : cases) {
        const auto links = cloth::make_links(SPECS[c.spec], 1);
        std::size_t spring = 0, relax = 0, chain = 0;
        // One link may carry several flags, so the three sums can exceed the number of links. In
        // spec 3 the 90 vertical links are spring and chain, the 90 across are spring and relax,
        // and the 153 diagonals are relax alone: 180 spring, 243 relax, 90 chain, 333 in all.
        for (const auto& l : links) spring += l.spring, relax += l.relax, chain += l.chain;
        EXPECT_EQ(links.size(), c.total) << c.spec + 1;
        EXPECT_EQ(spring, c.spring) << c.spec + 1;
        EXPECT_EQ(relax, c.relax) << c.spec + 1;
        EXPECT_EQ(chain, c.chain) << c.spec + 1;
    }
    // Spec 5 is untapered: the first link runs down one row (240 / 11), the second across (15 / 4).
    const auto lift = cloth::make_links(SPECS[4], 2);
    EXPECT_NEAR(lift[0].rest, 2 * 240.0f / 11, 1e-3f) << "times the x scale";
    EXPECT_NEAR(lift[1].rest, 2 * 15.0f / 4, 1e-3f);
    // The scale of 2 makes the across link 7.5 long at rest and 6 at its shortest. The shortest
    // length follows the scaled rest length, not the one in the spec.
    EXPECT_NEAR(lift[1].min, 0.8f * lift[1].rest, 1e-5f);
}

TEST(Cloth, RestLayoutIsTaperedAndCurved) {
    const auto& cape = SPECS[2];  // 180 wide, 10 x 10
    // Particle i stands in row i / cols and column i % cols, so 0 and 90 are the left ends of the
    // top and bottom rows. The top row spans 0.6 * 180 = 108, centred on 0, so it starts at -54;
    // the bottom row has the full width and starts at -90.
    EXPECT_NEAR(cloth::rest_point(cape, 0).x, -54, 1e-3f) << "the top row is 0.6 of the width";
    EXPECT_NEAR(cloth::rest_point(cape, 90).x, -90, 1e-3f);
    EXPECT_NEAR(cloth::rest_point(cape, 0).y, 10, 1e-3f) << "edges 10 deep";
    EXPECT_NEAR(cloth::rest_point(cape, 95).z, -180, 1e-3f);
    EXPECT_EQ(cloth::rest_point(SPECS[3], 7).y, 0) << "flat";
    EXPECT_EQ(cloth::rest_point(SPECS[4], 7).y, 20) << "neither flat nor curved";
}

TEST(Cloth, GridMeshRowsAndTriangles) {
    const auto m = cloth::grid_mesh(5, 12);
    ASSERT_EQ(m.positions.size(), 60u);
    ASSERT_TRUE(m.indices);
    EXPECT_EQ(m.indices->size(), 4u * 11 * 6);
    EXPECT_EQ(m.uv0[59], glm::vec2(1, 0.99f)) << "the bottom row stops short of 1";
    // Vertex 7 is row 1, column 2 of a grid five wide: 2 / 4 across and 1 / 11 down.
    EXPECT_EQ(m.uv0[7], glm::vec2(0.5f, 1.0f / 11));
    const std::vector<std::uint32_t> first(m.indices->begin(), m.indices->begin() + 6);
    // The first cell has the corners 0 and 1 above 5 and 6. Both triangles share the diagonal from
    // 0 to 6 and run the same way round, so they face the same side.
    EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 1, 6, 0, 6, 5}));
    EXPECT_TRUE(m.check().empty()) << m.check();
}

TEST(Cloth, WindPushesOnlyNearTheGust) {
    // Spec 5 lifts: acc = dir * w * fall + (0, 0, (w + 0.1) fall - 2.45) at rest, with fall 6, 6,
    // 5, 4, 3 for 0..4 grid steps from the gust and nothing from 5 on.
    const auto& s = SPECS[4];
    const auto bones = bones_at(40);
    cloth::Sim sim = cloth::lay_out(s, bones, glm::mat4(1), 1);
    // Without links no spring adds to the accelerations, and the cloth starts at rest, so no drag
    // does either. What remains is the wind, the lift and gravity.
    sim.links.clear();
    cloth::Rng rng;
    ASSERT_EQ(cloth::step(s, sim, bones, glm::mat4(1), {0, 1, 0}, still(0.5f, 60 * 101), rng), cloth::Stepped::Stepped);
    // Gust seed 6060 over 60 particles: centre 0, the top left corner.
    const struct {
        std::size_t i;
        float fall;
    } cases[] = {{5, 6}, {6, 5}, {10, 5}, {15, 4}, {16, 3}, {20, 3}, {25, 0}, {59, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(sim.acc[c.i].y, 0.5f * c.fall, 1e-5f) << c.i;
        // Particle 5 is one step from the gust and rises at 0.6 * 6 - 2.45 = 1.15. Particle 25 is
        // five steps away, gets no lift and falls at the plain -2.45.
        EXPECT_NEAR(sim.acc[c.i].z, 0.6f * c.fall - 2.45f, 1e-5f) << c.i;
    }
    EXPECT_EQ(sim.acc[2], glm::vec3(0)) << "the top row is pinned";
}

TEST(Cloth, AParticleAtAColliderCentreGoesOutAlongX) {
    static constexpr std::array<cloth::Collider, 1> one{{{{0, 0, 0}, 5, 1}}};
    cloth::Spec s = SPECS[4];
    s.colliders = one;
    const auto bones = bones_at(11);
    cloth::Sim sim = cloth::lay_out(s, bones, glm::mat4(1), 1);
    sim.links.clear();
    const glm::vec3 centre = cloth::cloth_point(bones[1], {0, 0, 0});
    // Particle 7 is in the second row and therefore free; one in the top row would be pinned and
    // could not be pushed. At distance 0 there is no direction out, so the step has to pick one.
    sim.pos[7] = centre;
    cloth::Rng rng;
    cloth::step(s, sim, bones, glm::mat4(1), {0, 1, 0}, still(), rng);
    // The distance counts as 0.01 at the centre, so the push along x is 5 - 0.01 = 4.99, which the
    // tolerance of 0.02 allows for.
    EXPECT_NEAR(sim.pos[7].x - centre.x, 5, 0.02f);
    EXPECT_NEAR(sim.pos[7].y, centre.y, 1e-5f);
    EXPECT_NEAR(sim.pos[7].z, centre.z, 1e-5f);
}

TEST(Cloth, AWideGridAndLinksOffTheGridStepSafely) {
    // A caller's own spec wider than the 16 pinned columns, and links naming particles past the
    // grid: both are left out rather than read or written past their rows.
    cloth::Spec wide = SPECS[4];
    wide.cols = 20;
    wide.rows = 3;
    const auto bones = bones_at(11);
    cloth::Sim sim = cloth::lay_out(wide, bones, glm::mat4(1), 1);
    // The grid holds 20 * 3 = 60 particles, so 9999 lies far outside. The two links name it once
    // at either end, and all three flags are on so that the spring, relax and chain passes all
    // meet them.
    sim.links.push_back({0.8f, 1, 5, 9999, true, true, true});
    sim.links.push_back({0.8f, 1, 9999, 5, true, true, true});
    cloth::Rng rng;
    ASSERT_EQ(cloth::step(wide, sim, bones, glm::mat4(1), {0, 1, 0}, cloth::Frame{}, rng), cloth::Stepped::Stepped);
    for (const auto& p : sim.pos) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(Cloth, MissingBonesLeaveTheClothAlone) {
    static constexpr std::array<cloth::Collider, 1> high{{{{0, 0, 0}, 5, 30}}};
    cloth::Spec far_collider = SPECS[4];
    far_collider.colliders = high;
    cloth::Rng rng;
    const struct {
        const char* name;
        const cloth::Spec& spec;
        std::size_t bones;
    } cases[] = {{"cape without bone 19", SPECS[2], 19}, {"pin there, collider bone not", far_collider, 11}};
    for (const auto& c : cases) {
        // The layout gets all 40 bones, so the cloth is whole at first and the step alone meets
        // the shorter list. The comparison below is exact: a skipped step may not have moved even
        // one particle before it gave up.
        cloth::Sim sim = cloth::lay_out(c.spec, bones_at(40), glm::mat4(1), 1);
        const auto before = sim.pos;
        EXPECT_EQ(cloth::step(c.spec, sim, bones_at(c.bones), glm::mat4(1), {0, 1, 0}, cloth::Frame{}, rng),
                  cloth::Stepped::Skipped)
            << c.name;
        EXPECT_EQ(sim.pos, before) << c.name;
    }
}

TEST(Cloth, AFarJumpTearsTheClothAndLaysItOutAtTheBone) {
    const auto& s = SPECS[2];
    const auto bones = bones_at(40);
    cloth::Sim sim = cloth::lay_out(s, bones, glm::mat4(1), 1);
    cloth::Rng rng;
    // The figure jumps 50000 units in one frame. Pulling the cloth after its pins would stretch
    // the links out of all bounds, so the step gives up the old shape and lays the cloth out at
    // the new place, with the speeds reset as well.
    const glm::mat4 far = glm::translate(glm::mat4(1), glm::vec3(50000, 0, 0));
    ASSERT_EQ(cloth::step(s, sim, bones, far, {0, 1, 0}, cloth::Frame{}, rng), cloth::Stepped::Torn);
    const cloth::Sim fresh = cloth::lay_out(s, bones, far, 1);
    EXPECT_EQ(sim.pos, fresh.pos);
    EXPECT_EQ(sim.vel, fresh.vel);
    // A plain frame afterwards keeps it whole and hanging below its pins.
    EXPECT_EQ(cloth::step(s, sim, bones, far, {0, 1, 0}, cloth::Frame{}, rng), cloth::Stepped::Stepped);
    EXPECT_LT(sim.pos[95].z, sim.pos[5].z);
}

// The step written link by link, as the cloth is described: the step walks its links in runs
// and sums them in another order, which may only change the last bits.
void reference_step(const cloth::Spec& s, cloth::Sim& sim, std::span<const glm::mat4> bones, const glm::mat4& model,
                    glm::vec3 wind_dir, const cloth::Frame& f, cloth::Rng& rng) {
    const std::size_t cols = s.cols, n = sim.pos.size();
    std::vector<glm::vec3> pins(cols), centres;
    for (std::size_t k = 0; k < cols; ++k) pins[k] = cloth::pin_point(s, k, bones, model);
    for (const auto& c : s.colliders) centres.push_back(cloth::collider_point(c, bones, model));
    const float gravity = s.heavy ? 4.41f : 2.45f, stiff = s.wind_mode == cloth::WindMode::Lift ? 3.0f : 1.0f;
    // The remainder keeps the sign of the gust, so n is added and the remainder taken again to
    // land in 0 to n - 1. With 60 particles a gust of -1 gives -1, then 59.
    const auto q = std::size_t(((f.gust % std::int64_t(n)) + std::int64_t(n)) % std::int64_t(n));
    // The distance is counted in grid steps, columns plus rows. The strength is 6 at 0 and 1
    // steps, then 5, 4 and 3, and drops straight to 0 from 5 steps on.
    const auto fall = [&](std::size_t i) {
        const auto d = std::abs(std::int64_t(i % cols) - std::int64_t(q % cols)) +
                       std::abs(std::int64_t(i / cols) - std::int64_t(q / cols));
        return d <= 4 ? float(std::min<std::int64_t>(5 - d, 4) + 2) : 0.0f;
    };
    std::vector<glm::vec3> push(n);
    std::vector<int> hits(n);
    // A pass collects its pushes here and they are applied together, averaged over the number of
    // hits. Every push is thus worked out from the positions at the start of the pass, whatever
    // the order of the links. Both arrays are cleared for the next pass, and the top row is left
    // out because it belongs to the bone.
    const auto settle = [&] {
        for (std::size_t i = cols; i < n; ++i)
            if (hits[i] > 0) sim.pos[i] += push[i] * (1.0f / float(hits[i]));
        std::fill(push.begin(), push.end(), glm::vec3(0));
        std::fill(hits.begin(), hits.end(), 0);
    };
    for (int sub = 0; sub < 5; ++sub) {
        float w = f.wind;
        // A fluttering cloth draws a new wind in every one of the five rounds. Just one number may
        // be drawn per round, as in the step under test, or the two generators would run apart.
        if (s.wind_mode == cloth::WindMode::Flutter)
            w = (std::floor(float(rng.draw() % 10000) / 10000 * s.flutter_range) + s.flutter_base) / 100;
        // This loop assigns the acceleration anew, so it has to run before the springs, which add
        // to it.
        for (std::size_t i = 0; i < n; ++i) {
            const float lift = s.wind_mode == cloth::WindMode::Lift      ? (w + 0.1f) * fall(i)
                               : s.wind_mode == cloth::WindMode::Flutter ? w * fall(i)
                                                                         : 0.0f;
            sim.acc[i] = i < cols ? glm::vec3(0)
                                  : wind_dir * (w * fall(i)) - 0.01f * sim.vel[i] + glm::vec3(0, 0, lift - gravity);
        }
        for (const auto& l : sim.links) {
            const glm::vec3 d = sim.pos[l.a] - sim.pos[l.b];
            const float dist = std::max(glm::length(d), 0.001f);
            // A spring pulls a stretched link together but does not push a short one apart. The
            // distance is kept at 0.001 or more, as it is divided by.
            if (!l.spring || dist <= l.rest + 0.01f) continue;
            sim.acc[l.a] -= d * ((dist - l.rest) / dist * stiff);
            sim.acc[l.b] += d * ((dist - l.rest) / dist * stiff);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (i < cols) {
                // Pinned particles go straight to their place on the bone before collisions and
                // links are handled, so the rows below are corrected against where the figure
                // stands now.
                sim.pos[i] = pins[i];
                continue;
            }
            // The speed is updated first and the new speed then moves the particle; swapping the
            // two lines would give other positions than the step. With h = 0.005 an acceleration
            // counts 400 * 0.005 = 2 times in one round.
            sim.vel[i] += sim.acc[i] * 400.0f * f.h;
            sim.pos[i] += sim.vel[i] * f.h;
        }
        for (std::size_t c = 0; c < centres.size(); ++c)
            for (std::size_t i = 0; i < n; ++i) {
                glm::vec3 d = sim.pos[i] - centres[c];
                float dist = glm::length(d);
                // Distance and offset are replaced together so that their quotient stays a unit
                // direction, here along x.
                if (dist < 0.01f) dist = 0.01f, d = {0.01f, 0, 0};
                if (dist < s.colliders[c].radius) push[i] += d * ((s.colliders[c].radius - dist) / dist), ++hits[i];
            }
        settle();
        // Both ends share the correction equally, whether the link is too long or too short. At
        // length 12 and rest 10 either end moves 1 towards the other, before averaging over its
        // hits.
        for (const auto& l : sim.links) {
            if (!l.relax) continue;
            const glm::vec3 d = sim.pos[l.a] - sim.pos[l.b];
            const float dist = std::max(glm::length(d), 0.001f);
            push[l.a] -= d * ((dist - l.rest) * 0.5f / dist), ++hits[l.a];
            push[l.b] += d * ((dist - l.rest) * 0.5f / dist), ++hits[l.b];
        }
        settle();
        // These corrections are applied at once, link by link, so a later link already sees the
        // particles moved by earlier ones. Just the end b moves, and links whose end b lies in the
        // pinned row are passed over.
        for (const auto& l : sim.links) {
            if (!l.chain || l.b < cols) continue;
            const glm::vec3 d = sim.pos[l.b] - sim.pos[l.a];
            const float dist = std::max(glm::length(d), 0.001f);
            // Lengths between min and rest are left alone. With rest 10 and min 8, a link of 12 is
            // cut to 10 and one of 7 is widened to 8.
            if (dist > l.rest) sim.pos[l.b] -= d * ((dist - l.rest) / dist);
            else if (dist < l.min) sim.pos[l.b] -= d * ((dist - l.min) / dist);
        }
    }
}

TEST(Cloth, TheStepMovesEveryKindOfClothAsLinkByLink) {
    // Each cloth on a figure walking and turning, in wind, for forty frames.
    std::vector<glm::mat4> bones;
    for (int i = 0; i < 30; ++i) bones.push_back(glm::translate(glm::mat4(1), glm::vec3(float(i % 5), 0, 100 + i)));
    for (std::size_t k = 0; k < SPECS.size(); ++k) {
        const auto& s = SPECS[k];
        glm::mat4 model(1);
        cloth::Sim sim = cloth::lay_out(s, bones, model, 1), ref = sim;
        cloth::Rng rng, ref_rng;
        float wind = 0;
        for (int frame = 0; frame < 40; ++frame) {
            const cloth::Frame f = cloth::begin_frame(0.04f, 0.04 * frame, rng, wind);
            // The copy is taken after begin_frame, which draws from the generator itself. Both
            // steps then start from the same state and draw the same flutter; a copy made earlier
            // would give them different winds.
            ref_rng = rng;
            // The move and the turn are applied in the figure's own space and add up over the
            // frames, so it walks along a curve and both pins and colliders keep moving.
            model = glm::rotate(glm::translate(model, glm::vec3(3, 0, 0)), 0.05f, glm::vec3(0, 0, 1));
            ASSERT_EQ(cloth::step(s, sim, bones, model, {0.6f, 0.8f, 0}, f, rng), cloth::Stepped::Stepped) << k;
            reference_step(s, ref, bones, model, {0.6f, 0.8f, 0}, f, ref_rng);
        }
        // Small differences in rounding can grow over 40 frames of five rounds, so the positions
        // are compared within 0.01 and not exactly.
        for (std::size_t i = 0; i < sim.pos.size(); ++i)
            ASSERT_LT(glm::length(sim.pos[i] - ref.pos[i]), 0.01f) << "spec " << k + 1 << " particle " << i;
    }
}

TEST(Cloth, GlowingStreamerLightPoints) {
    const auto& s = SPECS[0];  // 6 x 5
    const cloth::Sim sim = cloth::lay_out(s, bones_at(40), glm::mat4(1), 1);
    std::vector<cloth::LightPoint> out;
    cloth::add_lights(s, sim, 0.5f, 0.4f, out);
    ASSERT_EQ(out.size(), 30u);
    // Size and factor change after every fifth index, although the rows are six wide. With g = i /
    // 5 the size is 0.4 + 0.2 g and the factor 6 - g. Particle 5 has g = 1, so 0.6 and 5; particle
    // 29 has g = 5, so 1.4 and 1.
    const struct {
        std::size_t i;
        float size, factor;
    } cases[] = {{0, 0.4f, 6}, {4, 0.4f, 6}, {5, 0.6f, 5}, {29, 1.4f, 1}};
    for (const auto& c : cases) {
        EXPECT_NEAR(out[c.i].size, c.size, 1e-5f) << c.i;
        EXPECT_NEAR(out[c.i].brightness, 0.5f * 0.4f * c.factor / 5, 1e-5f) << c.i;
        EXPECT_EQ(out[c.i].pos, sim.pos[c.i]);
    }
}

TEST(Cloth, ShadowPointFallsOnTheGround) {
    const glm::vec3 o{1000, 1000, 100};
    // A point at the model's own height is not shifted sideways at all; it just lands 5 above the
    // ground height of 50.
    EXPECT_EQ(cloth::shadow_point({1000, 1200, 100}, o, 50), glm::vec3(1000, 1200, 55)) << "at the model's height";
    const glm::vec3 p = cloth::shadow_point({1000, 0, 300}, o, 0);
    // The point is 300 - 100 = 200 above the model, so the shift is 2000 * 200 / -3800, about
    // -105.3, and x comes to about 894.7.
    EXPECT_NEAR(p.x, 1000 + 2000.0f * 200 / (200 - 4000), 1e-3f);
}

// The system on models in a headless app.
std::shared_ptr<const vorn::Bmd> skeleton(int n) { return test_formats::bone_row(n, 100); }

class ClothApp : public support::Sandbox {
protected:
    ClothApp() : Sandbox("vorn-cloth", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
        app.add_plugins(engine::app::HeadlessPlugins());
        // The clock moves by exactly 40 ms per update, which is one full cloth frame with k = 1,
        // so the results do not depend on the speed of the machine.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.init_resource<assets::Meshes>();
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        app.insert_resource(assets::ShadowApply{});
        app.add_plugins(cloth::ClothPlugin{});
    }
    void on_map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.root = app.world().spawn(Transform{});
        app.insert_resource(std::move(m));
    }
    // Each call adds another empty mesh, so the handles differ and an entity can be matched to the
    // part that lists its handle.
    assets::MeshHandle mesh() { return app.world().resource<assets::Meshes>().add(engine::render::Mesh{}); }
    Entity mesh_entity(assets::MeshHandle h) {
        return app.world().spawn(engine::render::Mesh3d{h}, Visibility::Inherited);
    }
    // A character of `class_`; with `cape`, its figure is body, cape, wings, the cape drawn by
    // two entities (the second mesh of no part) before the wings'.
    Entity character(std::uint32_t class_, bool cape, bool slot3 = false, int bones = 40) {
        actors::Actor a;
        a.class_ = class_;
        a.look = net::WornSet{};
        if (slot3) (*a.look)[3] = net::Worn{};
        assets::Animated anim;
        anim.model = skeleton(bones);
        if (cape) {
            const auto body = mesh(), cape_mesh = mesh(), loose = mesh(), wings = mesh();
            assets::PartMeshes b, c, w;
            b.meshes = {body};
            // This kind is what marks the part as the cape. The parts around it carry no such kind
            // and have to stay visible.
            c.part.shine.kind = assets::ItemKind{13, 30};
            c.meshes = {cape_mesh};
            w.meshes = {wings};
            anim.parts = {b, c, w};
            figure = {mesh_entity(body), mesh_entity(cape_mesh), mesh_entity(loose), mesh_entity(wings)};
            anim.entities = figure;
        }
        return app.world().spawn(a, std::move(anim), Transform::from_xyz(1000, 1000, 0));
    }
    std::vector<std::uint32_t> keys(Entity e) {
        std::vector<std::uint32_t> out;
        // An entity without the Cloth component gives an empty list, so a test that needs the
        // component itself gone has to ask for it separately.
        if (const auto* c = app.world().try_get<cloth::Cloth>(e))
            for (const auto& h : c->hung) out.push_back(cloth::key(h.spec));
        return out;
    }
    Visibility vis(Entity e) { return app.world().get<Visibility>(e); }
    engine::App app;
    // The entities of the last character made with a cape; making another one replaces them.
    std::vector<Entity> figure;
};

TEST_F(ClothApp, ADarkLordWithTheCapeWearsFourClothsAndLosesTheRigidCape) {
    const Entity lord = character(5, true);
    app.update();
    EXPECT_EQ(keys(lord), (std::vector<std::uint32_t>{20065, 20055, 19110, 18055}));
    // In order: body, cape, loose mesh, wings. The loose mesh belongs to no part but follows the
    // cape's entity, so it is hidden with the cape, and the hiding ends where the wings' mesh
    // begins.
    const std::vector<Visibility> want{Visibility::Inherited, Visibility::Hidden, Visibility::Hidden, Visibility::Inherited};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(vis(figure[i]), want[i]) << "figure entity " << i;
    const auto& hung = app.world().get<cloth::Cloth>(lord).hung;
    // The cloths hang in the order of the specs, so index 2 is the cape, key 19110. The entity is
    // copied here to show after more updates that the same one is still in use.
    const Entity drawn = hung[2].mesh_entity;
    EXPECT_EQ(vis(drawn), Visibility::Hidden) << "hidden until its first step";
    app.update();
    app.update();
    EXPECT_EQ(vis(drawn), Visibility::Inherited);
    EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(drawn).parent, lord);
    const auto& c = app.world().get<cloth::Cloth>(lord);
    EXPECT_EQ(c.lights.size(), 30u) << "the glowing streamer's points";
    EXPECT_EQ(c.hung[2].mesh_entity, drawn) << "kept, not rebuilt";
    // The drawn cape hangs below its shoulder bone (19 at z 100) in the model's own space.
    const auto& m = app.world().resource<assets::Meshes>().get(c.hung[2].mesh);
    EXPECT_LT(m.positions[95].z, m.positions[5].z);
    EXPECT_GT(m.positions[5].z, 0);
    // The part's mesh handle is emptied when the rigid cape is hidden, so later updates find
    // nothing left to hide.
    EXPECT_FALSE(app.world().get<assets::Animated>(lord).parts[1].meshes[0]) << "hidden once";
}

TEST_F(ClothApp, OnAZeruzOzedarMapNoClothButTheCapeStaysHidden) {
    on_map(20);
    const Entity lord = character(5, true);
    app.update();
    EXPECT_FALSE(app.world().has<cloth::Cloth>(lord));
    // Hiding the rigid cape does not depend on a cloth taking its place: the map allows none, and
    // the cape's mesh still goes.
    EXPECT_EQ(vis(figure[1]), Visibility::Hidden);
}

TEST_F(ClothApp, TakingOffTheCapeRebuildsAndNothingLeftRemoves) {
    const Entity lord = character(5, true);
    const Entity other = character(2, true);
    app.update();
    // Index 0 is spec 1, which the lord goes on wearing after the cape is gone. That its entity
    // still dies shows that a changed set of cloths rebuilds all of them, not just the one that
    // differs.
    const Entity old = app.world().get<cloth::Cloth>(lord).hung[0].mesh_entity;
    const Entity gone = app.world().get<cloth::Cloth>(other).hung[0].mesh_entity;
    // Clearing the parts takes the cape off both figures. The lord has three cloths left and is
    // rebuilt; the class 2 figure wore nothing but the cape, so its component goes along with the
    // drawn entity.
    for (Entity e : {lord, other}) app.world().get_mut<assets::Animated>(e)->parts.clear();
    app.update();
    EXPECT_EQ(keys(lord), (std::vector<std::uint32_t>{20065, 20055, 18055}));
    EXPECT_FALSE(app.world().alive(old)) << "every cloth laid out anew";
    EXPECT_FALSE(app.world().has<cloth::Cloth>(other));
    EXPECT_FALSE(app.world().alive(gone));
}

TEST_F(ClothApp, KindSeventySevenAndFadedAndBoneless) {
    actors::Actor m;
    m.kind = 77;
    assets::Animated anim;
    // Twelve bones end at 11, which is enough for spec 5, pinned to bone 10.
    anim.model = skeleton(12);
    const Entity monster = app.world().spawn(m, std::move(anim), Transform{});
    const Entity faded = character(5, false);
    app.world().insert(faded, assets::Fade{0, 0, 0});
    // 19 bones end at 18, where spec 4 is pinned.
    const Entity short_lord = character(5, false, false, 19);  // no bone 20: only spec 4 hangs
    app.update();
    EXPECT_EQ(keys(monster), std::vector<std::uint32_t>{10062});
    EXPECT_EQ(keys(short_lord), std::vector<std::uint32_t>{18055});
    const Entity kept = app.world().get<cloth::Cloth>(short_lord).hung[0].mesh_entity;
    for (int i = 0; i < 3; ++i) app.update();
    // Three cloths are wanted here but one hangs. If the wanted set were compared with what hangs,
    // the two would differ in every frame and the cloth would be laid out again each time.
    EXPECT_TRUE(app.world().alive(kept)) << "a missing pin bone does not rebuild every frame";
    const auto& c = app.world().get<cloth::Cloth>(faded);
    // The faded lord does wear spec 1, which gives 30 light points on a visible figure, so the
    // empty list comes from the fade and not from a missing cloth.
    EXPECT_TRUE(c.lights.empty()) << "no light points while faded out";
    EXPECT_EQ(vis(c.hung[0].mesh_entity), Visibility::Hidden);
}

}  // namespace
