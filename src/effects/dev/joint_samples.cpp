// The sample joint of each kind, the kind list of VORN_JOINTS and the grid they stand on.
#include "effects/dev/joint_samples.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "engine/base/text.hpp"

namespace effects {

namespace {

// Makes sample joints for looking at and keeps them going. sample_kinds turns a list into kind
// numbers, sample_spot spreads them over a grid, and keep_samples lays a joint in each slot whose
// joint is gone. sample_joint sends a kind to one of five builders grouped by movement, and the
// last kind of each group is that builder's default branch. A slot refers to its joint by id, with
// 0 for none, and the joints themselves belong to the Scene.
constexpr std::string_view THUNDER = "Effect/JointThunder01.OZJ";
constexpr std::string_view FLARE = "Effect/Flare.OZJ";
constexpr std::string_view SPIRIT = "Effect/JointSpirit01.OZJ";
constexpr std::string_view ENERGY = "Effect/JointEnergy01.OZJ";
constexpr std::string_view SPARK = "Effect/Spark01.OZJ";

// Lightning: laid once, re-laid, struck from the sky, orbiting.
J lightning(std::size_t kind, glm::vec3 at) {
    switch (kind) {
        case 0: {
            J j = make_joint(jk::Bolt{at, 30, 50, glm::vec3(0.5f, 0.5f, 1.0f)}, THUNDER, at + glm::vec3(0, 0, 320),
                             {0, 0, -1}, 40, 24, 20);
            j.speed = 30;
            j.scroll = true;
            return j;
        }
        case 15:
            return make_joint(jk::Strike{at, {0, 0, -30}, {12, 12, 0}, {12, 12, 0}}, THUNDER, at + glm::vec3(0, 0, 600),
                              {0, 0, -1}, 40, 30, 22);
        case 16: {
            J j = make_joint(jk::Crackle{at + glm::vec3(110, 0, 60), 60, 30}, THUNDER, at + glm::vec3(-110, 0, 60),
                             {1, 0, 0}, 40, 20, 12);
            j.speed = 22;
            return j;
        }
        // Kind 11 arrives here, the one kind sample_joint sends to this builder without a case of
        // its own.
        default: {
            J j = make_joint(jk::Orbit{at + glm::vec3(0, 0, 60), 0, 80, 12}, FLARE, at, {1, 0, 0}, 60, 24, 30);
            j.colour = {1, 0.6f, 0.3f};
            return j;
        }
    }
}

// Homing: each flies at the target, or on straight without one.
J homing(std::size_t kind, glm::vec3 at, engine::ecs::Entity target) {
    switch (kind) {
        case 2: {
            J j = make_joint(jk::Seek{1, {1, 0.9f, 0.4f}, target}, ENERGY, at + glm::vec3(-80, 0, 60), {0, 0, 1}, 16,
                             20, 12);
            j.speed = 2;
            return j;
        }
        case 6: {
            J j = make_joint(jk::Steer{at + glm::vec3(100, 0, 60), 12, 10}, ENERGY, at + glm::vec3(-100, 0, 60),
                             {0, 1, 0}, 50, 20, 16);
            j.speed = 6;
            return j;
        }
        case 7:
            // No target is given here, unlike the other kinds in this group that can hold one; the
            // goal is the point 120 along x.
            return make_joint(jk::Rise{at + glm::vec3(120, 0, 0), 0, std::nullopt}, ENERGY, at, {0, 0, 1}, 118, 20, 16);
        case 17: {
            J j = make_joint(jk::Swoop{true, {0, 0, 100}, target}, FLARE, at + glm::vec3(0, 0, 40), {1, 0, 0}, 60, 24,
                             16);
            j.speed = 8;
            return j;
        }
        default: {
            J j = make_joint(jk::Chase{target}, SPIRIT, at + glm::vec3(0, 0, 60), {1, 0, 0}, 50, 20, 14);
            j.speed = 22;
            j.colour = {0.6f, 0.8f, 1.0f};
            return j;
        }
    }
}

// Moving without steering: straight, column, slide, beam, crawl (the driven one is driven
// by its owner, driven_point).
J straight(std::size_t kind, glm::vec3 at) {
    switch (kind) {
        case 4: {
            // The slanted direction is normalised, from (1, 0, 0.4) to about (0.93, 0, 0.37), to
            // have length 1 like the axis directions of the other kinds.
            J j = make_joint(jk::Straight{}, SPARK, at + glm::vec3(-100, 0, 40), glm::normalize(glm::vec3(1, 0, 0.4f)),
                             40, 16, 10);
            j.speed = 6;
            return j;
        }
        case 5:
            // Starts on the circle of driven_point at time 0; keep_samples then moves it to the
            // point of the current time.
            return make_joint(jk::Driven{}, FLARE, driven_point(at, 0), {1, 0, 0}, 2, 24, 20);
        case 8: {
            J j = make_joint(jk::Column{35}, FLARE, at, {0, 0, 1}, 40, 40, 20);
            j.speed = 2;
            return j;
        }
        case 10: {
            J j = make_joint(jk::Slide{12}, FLARE, at + glm::vec3(-120, 0, 30), {1, 0, 0}, 50, 20, 16);
            j.speed = 12;
            return j;
        }
        case 20: {
            J j =
                make_joint(jk::Beam{2, 0, true, 24, 0, 40}, ENERGY, at + glm::vec3(-120, 0, 60), {1, 0, 0}, 40, 16, 16);
            j.speed = 1;
            return j;
        }
        default: {
            J j = make_joint(jk::Crawl{0.1f}, FLARE, at + glm::vec3(-120, 0, 0), {1, 0, 0}, 40, 24, 24);
            j.speed = 1;
            return j;
        }
    }
}

// Curves: helix, spiral, sway, glide.
J curve(std::size_t kind, glm::vec3 at) {
    switch (kind) {
        case 9:
            return make_joint(
                jk::Helix{
                    false, at + glm::vec3(-120, 0, 70), {1, 0, 0}, 20, 1, 0, 1.5f, 3, std::numbers::pi_v<float> / 6},
                FLARE, at, {1, 0, 0}, 60, 16, 60);
        case 12: {
            J j = make_joint(jk::Spiral{at, 40, 0.5f, 0, 5, 1, 3, 0, 0.2f, 0.02f}, FLARE, at, {0, 0, 1}, 50, 20, 20);
            j.head_glow = Glow::Plain;
            j.head_scale = 0.5f;
            return j;
        }
        case 13:
            return make_joint(jk::Sway{at, 50, 6, 0}, FLARE, at, {0, 0, 1}, 50, 20, 20);
        default:
            // The start position repeats the first point of Glide, so the two must be changed
            // together.
            return make_joint(jk::Glide{at + glm::vec3(-110, 0, 60), at + glm::vec3(110, 0, 60)}, FLARE,
                              at + glm::vec3(-110, 0, 60), {1, 0, 0}, 30, 60, 8);
    }
}

// Spirits, wisps and souls.
J lively(std::size_t kind, glm::vec3 at, engine::ecs::Entity target, std::int32_t seed) {
    switch (kind) {
        case 1: {
            // Spreads the starting angle by seed so that neighbouring spirits don't move alike:
            // seed 1 gives 37 degrees, seed 10 gives 370 % 360 = 10.
            J j = make_joint(jk::Spirit{false, at + glm::vec3(0, 0, 200), 0, float(seed * 37 % 360), 0, 0, at, target},
                             SPIRIT, at + glm::vec3(0, 0, 200), {1, 0, 0}, 60, 40, 20);
            j.colour = glm::vec3(1);
            return j;
        }
        case 3:
            return make_joint(jk::Wisp{at + glm::vec3(0, 0, 80), 70, 30, 0, seed, std::nullopt, 0, {}}, SPIRIT, at,
                              {1, 0, 0}, 100, 20, 20);
        default:
            return make_joint(jk::Soul{at, seed, 0, target}, SPIRIT, at, {0, 0, 1}, 60, 20, 16);
    }
}

}  // namespace

// The cases here and in the builders have to agree. A number without a case here goes to lively
// and, unless it is 1 or 3, comes out as a Soul; one listed here but not in its builder takes that
// builder's default.
J sample_joint(std::size_t kind, glm::vec3 at, engine::ecs::Entity target, std::int32_t seed) {
    switch (kind) {
        case 0:
        case 11:
        case 15:
        case 16:
            return lightning(kind, at);
        case 2:
        case 6:
        case 7:
        case 17:
        case 19:
            return homing(kind, at, target);
        case 4:
        case 5:
        case 8:
        case 10:
        case 20:
        case 21:
            return straight(kind, at);
        case 9:
        case 12:
        case 13:
        case 14:
            return curve(kind, at);
        default:
            return lively(kind, at, target, seed);
    }
}

// An item may be a name or a number from JOINT_KINDS, and one that matches no row adds nothing.
// The result is sorted without repeats, so "5,2,5" gives 2 and 5. An empty list means every kind,
// unlike in fx_kinds.
std::vector<std::size_t> sample_kinds(std::string_view list) {
    std::vector<std::size_t> out;
    if (list.empty() || list == "all") {
        // Uses the row index as the kind, which relies on the rows standing in the order of their
        // values from 0.
        for (std::size_t k = 0; k < std::size(JOINT_KINDS); ++k) out.push_back(k);
        return out;
    }
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        // The rest becomes empty after the last item, which ends the loop.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        for (const JointKindRow& r : JOINT_KINDS)
            if (r.name == item || text::parse_uint<std::uint8_t>(item) == r.value) out.push_back(r.value);
    }
    // Sorting comes first because unique removes only equal neighbours.
    std::ranges::sort(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Lays up to six columns, 250 apart, centred on the middle of the grid. With n = 8 there are 2
// rows: i = 0 lands at (-625, 125) from the centre and i = 7 at (-375, -125). A short last row is
// filled from the left and not centred. n must be at least 1, since i is divided by the column
// count.
glm::vec3 sample_spot(std::size_t i, std::size_t n, glm::vec3 centre) {
    const std::size_t cols = std::min<std::size_t>(n, 6), rows = (n + cols - 1) / std::max<std::size_t>(cols, 1);
    const float x = (float(i % cols) - float(cols - 1) / 2) * 250;
    const float y = (float(rows - 1) / 2 - float(i / cols)) * 250;
    return centre + glm::vec3(x, y, 0);
}

// A circle of radius 80, 60 above the spot. The angle grows by 3 radians a second, so one turn
// takes about 2.1 s.
glm::vec3 driven_point(glm::vec3 spot, float t) {
    return spot + glm::vec3(80 * std::cos(t * 3), 80 * std::sin(t * 3), 60);
}

void keep_samples(Scene& scene, std::vector<SampleSlot>& slots, engine::ecs::Entity target, float seconds) {
    // The binary search needs scene.joints sorted by rising id. The test for 0 keeps an unused
    // slot from being looked up at all.
    const auto alive = [&](std::uint32_t id) {
        return id != 0 && std::ranges::binary_search(scene.joints, id, {}, &Joint::id);
    };
    for (std::size_t i = 0; i < slots.size(); ++i) {
        SampleSlot& slot = slots[i];
        // When add_joint yields nothing the id becomes 0, and the next call tries again. The seed
        // depends on the slot alone, starting at 1, so a joint laid again in its slot gets the
        // same seed as before.
        if (!alive(slot.id))
            slot.id = scene.add_joint(sample_joint(slot.kind, slot.spot, target, std::int32_t(i) + 1)).value_or(0);
        // Kind 5 is moved from outside and needs a new point on every call, also in the one that
        // has just laid it.
        if (slot.kind == 5) scene.drive(slot.id, driven_point(slot.spot, seconds));
    }
}

}  // namespace effects
