// The parts a look block dresses: bare parts by class and step, open helms over the bare head,
// hand items in the hands or slung, ammunition always slung, the raven and pets left out.
#include "vocab/player/outfit.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include <fmt/format.h>

#include "support/digest/digest.hpp"
#include "vocab/player/stance.hpp"

namespace {

using namespace player;

// Slots not listed keep their value-initialized Worn, and a slot listed twice keeps the last item.
net::WornSet gear(std::initializer_list<std::pair<Slot, net::Worn>> items) {
    net::WornSet s{};
    for (auto [slot, w] : items) s[slot] = w;
    return s;
}
// The arguments run group, then index, while Worn stores the index first: item(4, 15) becomes
// Worn{15, 4}.
net::Worn item(std::uint8_t group, std::uint16_t index) { return net::Worn{index, group}; }

// Every model loads except the ones named.
auto loads_but(std::set<std::string> missing) {
    // The set is captured by value, so the returned predicate does not depend on the argument's
    // lifetime.
    return [missing](const std::string& p) { return !missing.contains(p); };
}

std::vector<std::string> paths(const std::vector<PartPlan>& plan) {
    std::vector<std::string> out;
    for (const auto& p : plan) out.push_back(p.path);
    return out;
}

TEST(Outfit, BarePartsOfTheClassAndStep) {
    // The plan always lists the body in this order, head to boots, so the tests below can find
    // added parts by position.
    EXPECT_EQ(paths(dress_plan(loads_but({}), 2, 1, {}, false)),
              (std::vector<std::string>{"Player/HelmClass02.bmd", "Player/ArmorClass02.bmd", "Player/PantClass02.bmd",
                                        "Player/GloveClass02.bmd", "Player/BootClass02.bmd"}));
    // Step 2 puts its digit before the two-digit class, giving "202"; when that model does not
    // load, the name without the step is used.
    EXPECT_EQ(bare(loads_but({}), "Armor", 2, 2), "Player/ArmorClass202.bmd");
    EXPECT_EQ(bare(loads_but({"Player/ArmorClass202.bmd"}), "Armor", 2, 2), "Player/ArmorClass02.bmd");
}

TEST(Outfit, HelmsAndHands) {
    const auto open = dress_plan(loads_but({}), 2, 1, gear({{HELM, item(7, 2)}}), false);
    ASSERT_EQ(open.size(), 6u) << "an open helm adds the bare head first";
    EXPECT_EQ(open[0].path, "Player/HelmClass02.bmd");
    // A closed helm takes the place of the bare head, so the count stays at five. The file number
    // is the index plus one: index 1 gives HelmMale02.
    const auto closed = dress_plan(loads_but({}), 2, 1, gear({{HELM, item(7, 1)}}), false);
    ASSERT_EQ(closed.size(), 5u);
    EXPECT_EQ(closed[0].path, "Player/HelmMale02.bmd");
    EXPECT_EQ(closed[0].slot, HELM);

    // Five body parts fill places 0 to 4, so the right hand's item is at 5 and the left hand's at
    // 6.
    const auto hands = dress_plan(loads_but({}), 3, 1, gear({{RIGHT, item(0, 1)}, {LEFT, item(4, 0)}}), false);
    ASSERT_EQ(hands.size(), 7u);
    EXPECT_EQ(hands[5].path, "Item/Sword02.bmd");
    EXPECT_EQ(hands[5].bone, RIGHT_HAND_BONE);
    EXPECT_EQ(hands[6].bone, LEFT_HAND_BONE) << "a bow in the left hand";

    // The last argument is false, yet the item goes to the back bone.
    const auto arrows = dress_plan(loads_but({}), 3, 1, gear({{LEFT, item(4, 15)}}), false);
    ASSERT_EQ(arrows.size(), 6u);
    EXPECT_EQ(arrows[5].bone, BACK_BONE) << "ammunition is always slung";
    EXPECT_NE(arrows[5].translation, glm::vec3(-10, 5, 10)) << "turned for the left hand";

    const auto back = dress_plan(loads_but({}), 2, 1, gear({{RIGHT, item(0, 1)}}), true);
    EXPECT_EQ(back[5].bone, BACK_BONE);
    EXPECT_EQ(back[5].translation, glm::vec3(-20, 5, 40));

    // Unlike a bare part, a hand item has no fallback model, so just the five body parts remain.
    EXPECT_EQ(dress_plan(loads_but({"Item/Sword02.bmd"}), 2, 1, gear({{RIGHT, item(0, 1)}}), false).size(), 5u)
        << "a hand model that does not load is left out";
}

// A kind of each row slung on the back: "kind|rotation x,y,z,w|translation|left-hand turn",
// the turn seen as a left-hand item placed elsewhere than the right-hand one.
TEST(Outfit, SlungItemsMatchTheDesignTable) {
    const std::pair<std::uint8_t, std::uint16_t> kinds[] = {{4, 8}, {4, 19}, {4, 20}, {4, 0}, {4, 15}, {5, 8}, {5, 9}, {5, 0},
                                                            {6, 14}, {6, 15}, {6, 6}, {6, 16}, {6, 1}, {0, 1}, {2, 0}};
    // A tiny negative such as -0.00001 prints as "-0.0000"; dropping the sign keeps rounding noise
    // from changing the digest.
    auto fixed = [](float v) {
        std::string s = fmt::format("{:.4f}", v);
        return s == "-0.0000" ? std::string("0.0000") : s;
    };
    support::TableDigest d;
    for (auto [g, n] : kinds) {
        // The right-hand plan supplies the row's values; the left-hand one is only compared with
        // it for the last field.
        const auto right = dress_plan(loads_but({}), 2, 1, gear({{RIGHT, item(g, n)}}), true);
        const auto left = dress_plan(loads_but({}), 2, 1, gear({{LEFT, item(g, n)}}), true);
        ASSERT_EQ(right.size(), 6u) << int(g) << "/" << n;
        ASSERT_EQ(left.size(), 6u) << int(g) << "/" << n;
        const PartPlan& p = right[5];
        EXPECT_EQ(p.bone, BACK_BONE);
        const glm::quat r = p.rotation;
        // The row lists w last, though the quaternion is built with w first, as in the imp's {1,
        // 0, 0, 0} below. The translation is rounded to whole units.
        d.row(fmt::format("{}/{}", g, n), fmt::format("{},{},{},{}", fixed(r.x), fixed(r.y), fixed(r.z), fixed(r.w)),
              fmt::format("{},{},{}", std::lround(p.translation.x), std::lround(p.translation.y), std::lround(p.translation.z)),
              left[5].translation != p.translation);
    }
    EXPECT_TRUE(d.check("974100aaae5ae56d"));
}

TEST(Outfit, RavenPetsAndTheImp) {
    // The raven in the left hand and item 13/4 in the pet slot add nothing to the five body parts,
    // while 13/1 adds a sixth.
    EXPECT_EQ(dress_plan(loads_but({}), 5, 1, gear({{LEFT, item(13, 5)}}), false).size(), 5u);
    EXPECT_EQ(dress_plan(loads_but({}), 5, 1, gear({{PET, item(13, 4)}}), false).size(), 5u);
    const auto imp = dress_plan(loads_but({}), 5, 1, gear({{PET, item(13, 1)}}), false);
    ASSERT_EQ(imp.size(), 6u);
    // The rotation is the identity, so the imp is placed by its translation alone.
    EXPECT_EQ(imp[5], (PartPlan{"Player/Helper02.bmd", IMP_BONE, {1, 0, 0, 0}, {20, 0, 0}, PET, true}));
}

}  // namespace
