// The freeze watch's rules: the click's label, how a pending click is judged, the freeze line
// and the list of the last few.
#include "freeze/freeze.hpp"

#include "vocab/freeze/record.hpp"

#include <gtest/gtest.h>

namespace {

// The freeze functions are called directly with hand-made values and compared exactly, with no app
// running. The label rounds each coordinate to a whole number, 511.6 up to 512.0 and 300.2 down to
// 300.0, and a missing position reads as none.
TEST(Freeze, Label) {
    EXPECT_EQ(freeze::label(false, std::pair{511.6f, 300.2f}), "click at (512.0, 300.0)");
    EXPECT_EQ(freeze::label(true, std::nullopt), "right click at none");
}

TEST(Freeze, JudgingAPendingClick) {
    const freeze::Pending at_click{"click at none", 10.0, {5, 6}, 1, 3.0f, 0};
    struct Case {
        const char* what;
        freeze::Hero hero;
        double now;
        freeze::Verdict v;
    };
    // The click came at 10.0 s, so 11.5 is exactly the 1.5 s limit and already counts as
    // unanswered. A frame of 2.995 against 3.0 is tolerated, while 1.0 means the action restarted.
    // The NPC case is past the limit at 11.6 and still answered, so an answer outranks the
    // timeout.
    const Case cases[] = {
        {"still waiting", {{5, 6}, 1, 3.5f}, 11.0, freeze::Verdict::waiting},
        {"walked off", {{5, 7}, 1, 3.0f}, 11.0, freeze::Verdict::answered},
        {"another action", {{5, 6}, 2, 0.0f}, 11.0, freeze::Verdict::answered},
        {"the action started over", {{5, 6}, 1, 1.0f}, 11.0, freeze::Verdict::answered},
        {"a frame a hair back", {{5, 6}, 1, 2.995f}, 11.6, freeze::Verdict::unanswered},
        {"nothing for 1.5 s", {{5, 6}, 1, 4.0f}, 11.5, freeze::Verdict::unanswered},
        {"an NPC beside the hero talks", {{5, 6}, 1, 3.5f, true}, 11.6, freeze::Verdict::answered},
    };
    for (const Case& c : cases) {
        // judge writes the longest frame into the pending click, whatever the verdict, so each
        // case needs its own copy.
        freeze::Pending p = at_click;
        EXPECT_EQ(freeze::judge(p, c.hero, c.now, 0.25f), c.v) << c.what;
        EXPECT_FLOAT_EQ(p.longest, 0.25f) << c.what;
    }
}

TEST(Freeze, TheLineNamesEverythingThatCouldExplainIt) {
    freeze::Pending p{"right click at (512.0, 300.0)", 0, {}, 0, 0, 0.0421f};
    freeze::Facts f;
    f.focus = true;
    f.action = 60;
    f.frame = 2.5f;
    f.acting = true;
    f.striking = freeze::strike_action(60);
    f.unechoed = 2;
    f.echo_wait = 1.04f;
    f.sword_moves = 1;
    f.path = 3;
    f.goal = player::Tile{130, 104};
    f.swing_cd = 0.5f;
    f.tokens = 2.5f;
    f.awaiting = 1;
    f.in_world = true;
    f.quiet = 0.44;
    EXPECT_EQ(freeze::line(p, f),
              "freeze: a right click at (512.0, 300.0) did nothing for 1.5 s: focus true, over ui false, typing false npc "
              "false, menu false, dead false, action 60 frame 2.5 acting true striking true, unechoed 2 for 1.0 s, push "
              "hold 0.0 s, glide 0.0 s, sword moves 1 for 0.0 s, path 3 goal (130, 104), target none hovered false, "
              "swing cd 0.50 s, tokens 2.5 awaiting 1, helper on false paused false, in world true, warp false, server "
              "unanswered 0.0 s quiet 0.4 s, longest frame 42 ms");
    // Without a quiet time the line says never instead of a number of seconds.
    f.quiet.reset();
    EXPECT_TRUE(freeze::line(p, f).ends_with("quiet never, longest frame 42 ms"));
    // These pairs sit on both sides of the range edges: 38 to 156 strikes, 157 to 229 does not,
    // and 230 does again.
    for (std::size_t a : {37u, 157u, 229u}) EXPECT_FALSE(freeze::strike_action(a)) << a;
    for (std::size_t a : {38u, 156u, 230u}) EXPECT_TRUE(freeze::strike_action(a)) << a;
}

TEST(Freeze, TheSixthPushesOutTheFirst) {
    // The list outlives a single test, but five newer entries push out whatever was kept before,
    // so the exact comparison holds in any test order.
    for (int i = 1; i <= 6; ++i) freeze::keep(std::to_string(i));
    EXPECT_EQ(freeze::recent(), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
}

}  // namespace
