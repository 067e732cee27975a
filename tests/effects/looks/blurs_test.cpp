// Weapon motion blur: the style of every row of the swing table, the monsters' own styles, and
// the ribbons' life: sampling between frames, the 30-sample limit, one sample a tick for the
// slow styles, running out after the swing.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/looks/blurs.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;
using W = std::optional<net::Worn>;

// The expected colours are compared with exact float equality, so these must be the very values
// the styles carry.
constexpr glm::vec3 WHITE{1.0f}, GREY{0.8f}, RED{1.0f, 0.2f, 0.2f}, VIOLET{0.3f, 0.2f, 1.0f};
constexpr std::string_view B01 = "Effect/blur01.OZJ", MB = "Effect/motion_blur.OZJ", MBR = "Effect/motion_blur_r.OZJ",
                           MBR3 = "Effect/motion_blur_r3.OZJ";

// Takes the group first, as the table's labels do ("0/17" is group 0, index 17). net::Worn starts
// with the index, so the braces swap the two.
W item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) { return net::Worn{index, group, level}; }

// Each row states the action, the frame and both hands, then only what differs from the most
// common result, which the field defaults hold. A new row therefore needs a value only where its
// style departs from a 10-sample white ribbon on bone 33.
TEST(BlurStyle, EveryRowOfTheSwingTable) {
    // The rows called bare-handed still carry this shield on the left. Actions 60 and 137 give a
    // style with it, while "60 with both hands empty" expects none.
    const W none, shield = item(6, 1);
    struct Case {
        std::string_view what;
        std::size_t action;
        float frame;
        W right, left;
        // When this is nullopt the loop stops after checking that there is no style, so the fields
        // below are not read for that row.
        std::optional<std::string_view> texture;  // none: no style
        // Where the ribbon's first edge lies along the bone: -20 by default, -100 for the spear
        // rows. The second edge is -120 in every row, so a spear's ribbon is 20 wide and the
        // others' 100.
        float offset_a = -20;
        std::uint32_t samples = 10;
        glm::vec3 colour = WHITE;
        // The right hand's bone. The one left-hand row, action 41 from frame 3 on, expects 42.
        std::size_t bone = 33;
    };
    // Several rows differ in one input to pin a limit: action 39 has a style at frame 3 but none
    // at 2.9, whereas action 145 already has one at frame 0. The level rows also probe inside a
    // tier: the blue "+5" row wears level 6 and the orange "+7" row level 15.
    const Case cases[] = {
        {"39 with 0/17", 39, 3, item(0, 17), none, MBR3},
        {"44 with a sword", 44, 3, item(0, 5), none, B01, -20, 10, GREY},
        {"45 with 0/25", 45, 3, item(0, 25), none, MBR},
        {"45 with a sword", 45, 3, item(0, 5), none, MB},
        {"46 with 3/10", 46, 3, item(3, 10), none, B01, -20, 10, GREY},
        {"47 with a spear", 47, 3, item(3, 2), none, B01, -100, 10, GREY},
        {"49 with a spear", 49, 3, item(3, 2), none, MB, -100},
        {"60 bare-handed", 60, 3, none, shield, MBR},
        {"61 with 0/14", 61, 3, item(0, 14), none, MB},
        {"62 with a staff", 62, 3, item(5, 0), none, MBR},
        {"64 with 2/5", 64, 3, item(2, 5), none, MB},
        {"80 with 2/5", 80, 3, item(2, 5), none, MBR},
        {"137 bare-handed", 137, 3, none, shield, MBR},
        {"145 at frame 0 with 0/17", 145, 0, item(0, 17), none, MBR3},
        {"145 with 0/25", 145, 1, item(0, 25), none, MBR},
        {"145 with a sword", 145, 1, item(0, 1), none, MB},
        {"145 with a staff", 145, 1, item(5, 0), none, std::nullopt},
        {"41 swings the left hand", 41, 3, item(0, 17), item(0, 5), B01, -20, 10, GREY, 42},
        {"39 before frame 3", 39, 2.9f, item(0, 5), none, std::nullopt},
        {"41 before frame 3 takes the right hand", 41, 0, item(0, 5), none, std::nullopt},
        {"39 bare-handed", 39, 3, none, shield, std::nullopt},
        {"39 with a staff", 39, 3, item(5, 0), none, std::nullopt},
        {"an action outside the table", 50, 3, item(0, 5), none, std::nullopt},
        {"60 with both hands empty", 60, 3, none, none, std::nullopt},
        {"a slow sword", 39, 3, item(0, 3), none, B01, -20, 1, GREY},
        {"a slow spear", 47, 3, item(3, 4), none, B01, -100, 1, GREY},
        {"0/13 is red on any texture", 45, 3, item(0, 13), none, MB, -20, 10, RED},
        {"3/9 is red", 47, 3, item(3, 9), none, B01, -100, 10, RED},
        {"level 99 is violet", 45, 3, item(0, 5, 99), none, MB, -20, 10, VIOLET},
        {"+3 is red", 39, 3, item(0, 5, 3), none, B01, -20, 10, RED},
        {"+5 is blue", 39, 3, item(0, 5, 6), none, B01, -20, 10, {0.2f, 0.4f, 1.0f}},
        {"+7 is orange", 39, 3, item(0, 5, 15), none, B01, -20, 10, {1.0f, 0.6f, 0.2f}},
    };
    for (const Case& c : cases) {
        // A fresh set for each row, so nothing worn in one row carries over to the next.
        net::WornSet look{};
        look[0] = c.right;
        look[1] = c.left;
        const auto s = blur_style(c.action, look, c.frame);
        // This has to be an ASSERT: if a style came back where none is expected, the lines below
        // would dereference an empty c.texture.
        ASSERT_EQ(s.has_value(), c.texture.has_value()) << c.what;
        if (!s) continue;
        EXPECT_EQ(s->texture, *c.texture) << c.what;
        EXPECT_EQ(s->offset_a, c.offset_a) << c.what;
        EXPECT_EQ(s->offset_b, -120.0f) << c.what;
        EXPECT_EQ(s->samples, c.samples) << c.what;
        EXPECT_EQ(s->colour, c.colour) << c.what;
        // Both edges hang on the same bone and differ only in their offsets along it.
        EXPECT_EQ(s->bone_a, c.bone) << c.what;
        EXPECT_EQ(s->bone_b, c.bone) << c.what;
    }
}

// An actor's style comes from its kind if it is a monster and from its gear if it has a look. The
// test walks one actor through both, changing one input at a time.
TEST(BlurStyle, MonstersSwingOnlyTheirAttacksFromFrameThree) {
    actors::Actor m;
    m.id = 9;
    // This is the actor's kind and has nothing to do with action 145 in the table above.
    m.kind = 145;
    const auto s = actor_style(m, 3, 3);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture, B01);
    EXPECT_EQ(s->offset_a, 0.0f);
    EXPECT_EQ(s->offset_b, -200.0f);
    EXPECT_EQ(s->colour, VIOLET);
    EXPECT_FALSE(actor_style(m, 3, 2.5f));
    EXPECT_FALSE(actor_style(m, 5, 3));
    // With the kind gone and no look set yet, the actor is neither monster nor player, and the
    // same action and frame give nothing.
    m.kind.reset();
    EXPECT_FALSE(actor_style(m, 3, 3)) << "no kind";
    m.look = net::WornSet{};
    // at(0) is the right hand. Action 39 with 0/5 at frame 3 is then judged by the same rules as
    // the hero's swings.
    m.look->at(0) = item(0, 5);
    EXPECT_TRUE(actor_style(m, 39, 3)) << "a player in view by its gear";
}

// Runs the ribbons in a whole app. The tests move the animation frame by hand and choose each
// update's length, so they decide both how far a swing gets and whether a tick falls in the
// update.
struct Blurs : fx_test::FxApp {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;

    void SetUp() override {
        FxApp::SetUp();
        frames(1);
    }
    // The hero swinging `action` from `frame` at 25 frames a second (one a tick).
    void swing(W right, std::size_t action = 39, float frame = 3) {
        assets::Animated a;
        // Bones 0 to 42, the fewest that include the left hand's bone 42. The row runs along x,
        // one unit per bone, at height 100.
        a.model = test_formats::bone_row(43, 100);
        a.action = action;
        a.frame = frame;
        a.speed = 25;
        app.world().insert(hero, std::move(a));
        // Only the right hand is set; the left keeps what the fixture gave the hero.
        app.world().get_mut<player::Player>(hero)->look[0] = right;
    }
    // Looked up anew on each call, so no reference is held across an update.
    assets::Animated& animated() { return *app.world().get_mut<assets::Animated>(hero); }
    // The pointers lead into the world's own components and hold only until the next update, which
    // may remove a ribbon. Call it again after each step.
    std::vector<const Blur*> ribbons() {
        std::vector<const Blur*> out;
        for (const Blur& b : app.world().query<const Blur>()) out.push_back(&b);
        return out;
    }
    // Keep the two arguments in line with 25 frames a second: 40 ms is one frame and one tick, 17
    // ms is 0.425 of a frame, 10 ms is a quarter and too short for a tick by itself.
    void step(std::chrono::milliseconds d, float frames_on) {
        animated().frame += frames_on;
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(d));
        app.update();
    }
};

TEST_F(Blurs, ASwingAtSixtyFramesASecondStaysSmoothAndShort) {
    swing(item(0, 5));
    step(std::chrono::milliseconds(17), 0);
    ASSERT_EQ(ribbons().size(), 1u);
    // The last two values are the action and the style's samples, 10 for a sword that is not slow.
    EXPECT_TRUE(log.has(TRAILS, support::any_text, "Effect/blur01.OZJ", 39, 10));
    std::size_t most = 0, before = 0, grew = 0;
    for (int i = 0; i < 60; ++i) {
        step(std::chrono::milliseconds(17), 0.425f);
        const std::size_t n = ribbons().at(0)->trail.size();
        most = std::max(most, n);
        // The differences add up to the length after pass 3 minus the length after pass 0. Those
        // three passes last 51 ms, so about 12 samples come in and one or two ticks each take one
        // away, which the bounds of 9 and 12 allow for.
        if (i >= 1 && i < 4) grew += n - before;
        before = n;
    }
    EXPECT_EQ(most, 30u) << "never more than 30 samples";
    EXPECT_GE(grew, 9u) << "about four samples a frame, one dropped a tick";
    EXPECT_LE(grew, 12u);
    const Blur& b = *ribbons().at(0);
    // Index 0 is the newest sample and [1] its edge B. Samples are kept in world space, hence the
    // hero's own y in the check below.
    const glm::vec3 newest = b.trail[0][1];
    EXPECT_FLOAT_EQ(newest.z, 100) << "edge B sits on bone 33 of the row, 120 along its y";
    EXPECT_FLOAT_EQ(newest.y, fx_test::HERO_AT.y - 120);
}

TEST_F(Blurs, ASlowStyleSamplesOnlyInFramesWithATick) {
    // 0/3 is a slow sword, whose style has 1 sample instead of 10.
    swing(item(0, 3));
    step(std::chrono::milliseconds(40), 0);
    step(std::chrono::milliseconds(40), 1);
    const std::size_t n = ribbons().at(0)->trail.size();
    // After two full ticks, 10 ms brings no third one, so the trail must keep its length. The
    // frame stands at 3 + 1 + 0.25 = 4.25.
    step(std::chrono::milliseconds(10), 0.25f);
    EXPECT_EQ(ribbons().at(0)->trail.size(), n);
    EXPECT_FLOAT_EQ(ribbons().at(0)->last_frame, 4.25f) << "the last frame still moves on";
}

TEST_F(Blurs, TheRibbonRunsOutAfterTheSwing) {
    swing(item(0, 5));
    for (int i = 0; i < 4; ++i) step(std::chrono::milliseconds(40), 1);
    const std::size_t n = ribbons().at(0)->trail.size();
    // More than four samples are needed here, so that taking two away leaves a ribbon that can
    // still be measured.
    ASSERT_GT(n, 4u);
    // Action 1 is outside the swing table, so the style ends while the ribbon lives on.
    animated().action = 1;
    step(std::chrono::milliseconds(40), 0);
    EXPECT_EQ(ribbons().at(0)->trail.size(), n - 2) << "two samples a tick";
    // At two samples a tick, n ticks are about twice what the remaining n - 2 samples need.
    for (std::size_t i = 0; i < n; ++i) step(std::chrono::milliseconds(40), 0);
    EXPECT_TRUE(ribbons().empty());
}

TEST_F(Blurs, AShortRibbonWithoutASwingGoesAtOnce) {
    swing(item(0, 3));
    step(std::chrono::milliseconds(40), 0);
    step(std::chrono::milliseconds(40), 1);
    // Makes sure the ribbon really is short, since a longer one would run out tick by tick as in
    // the test above.
    ASSERT_LE(ribbons().at(0)->trail.size(), 1u);
    animated().action = 1;
    // No tick falls in these 10 ms, so the removal cannot come from samples running out.
    step(std::chrono::milliseconds(10), 0);
    EXPECT_TRUE(ribbons().empty());
}

TEST_F(Blurs, EmptyHandsNeverTrail) {
    // Action 60 does trail with an empty right hand when the left holds something, so this also
    // depends on the hero's left hand being empty. The frame goes from 3 to 8, well past the start
    // of a swing.
    swing(std::nullopt, 60);
    for (int i = 0; i < 5; ++i) step(std::chrono::milliseconds(40), 1);
    EXPECT_TRUE(ribbons().empty());
}

}  // namespace
