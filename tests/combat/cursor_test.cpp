// The pointer's picture: which name wins for what lies under it, the animated sheet's frames
// and the picture turned by 45 degrees.
#include <gtest/gtest.h>

#include "combat/cursor.hpp"

namespace {

// A player is told from the rest by having a look, even an empty one; his kind is left at its
// default.
actors::Actor actor(bool fighter, bool player_look, std::uint16_t kind) {
    actors::Actor a;
    a.fighter = fighter;
    if (player_look) a.look = net::WornSet{};
    else a.kind = kind;
    return a;
}

TEST(Cursor, FirstMatchWins) {
    const actors::Actor monster = actor(true, false, 3), npc = actor(false, false, 251), mute = actor(false, false, 750),
                        player = actor(false, true, 0);
    // The scenes below are filled by position: forced picture, actor, whether he may be attacked,
    // window, drop, seat, button held.
    struct Row {
        const char* what;
        combat::CursorScene scene;
        const char* name;
    };
    const Row rows[] = {
        {"forced beats everything", {"CursorEye.ozt", &monster, true, false, true}, "CursorEye.ozt"},
        {"an attackable monster", {{}, &monster, true}, "CursorAttack.ozt"},
        {"an actor under a window", {{}, &monster, true, true}, "Cursor.ozt"},
        {"a drop under a window", {{}, nullptr, false, true, true}, "Cursor.ozt"},
        {"an NPC talks", {{}, &npc}, "CursorTalk.ozt"},
        {"number 750 does not talk", {{}, &mute}, "Cursor.ozt"},
        {"a player who may not be attacked", {{}, &player}, "Cursor.ozt"},
        {"a monster on safe ground falls to the drop", {{}, &monster, false, false, true}, "CursorGet.ozt"},
        {"a seat", {{}, nullptr, false, false, false, "CursorSitDown.ozt"}, "CursorSitDown.ozt"},
        {"the button held", {{}, nullptr, false, false, false, {}, true}, "CursorPush.ozt"},
        {"the button held over a window", {{}, nullptr, false, true, false, {}, true}, "Cursor.ozt"},
    };
    for (const Row& r : rows) EXPECT_EQ(combat::choose_cursor(r.scene).name, r.name) << r.what;
    EXPECT_TRUE(combat::choose_cursor({{}, &npc}).animated);
}

TEST(Cursor, TheSheetRunsSixFramesATenthOfASecondEach) {
    // The four cells of 32 pixels are played forward and back, which makes six steps: after (32,
    // 32) it returns by (0, 32) and (32, 0), and 0.65 s is in the first cell again. Later samples
    // fall in mid-step, away from the rounding at the tenths.
    const std::pair<float, glm::uvec2> cases[] = {{0.0f, {0, 0}}, {0.15f, {32, 0}},  {0.25f, {0, 32}},
                                                  {0.35f, {32, 32}}, {0.45f, {0, 32}}, {0.55f, {32, 0}}, {0.65f, {0, 0}}};
    for (const auto& [t, at] : cases) EXPECT_EQ(combat::sheet_frame(t), at) << t;
}

TEST(Cursor, TurningBy45GrowsThePictureAndMovesTheHotSpot) {
    vorn::Texture t{24, 24, std::vector<std::uint8_t>(24 * 24 * 4, 255), true};
    const auto out = combat::turned45(t);
    // The diagonal of a 24 pixel square is about 33.94, which takes 34 whole pixels.
    EXPECT_EQ(out.width, 34u);
    EXPECT_EQ(out.height, 35u);
    EXPECT_EQ(out.hot_spot, glm::uvec2(12, 0));
    ASSERT_EQ(out.rgba.size(), std::size_t(34) * 35 * 4);
    EXPECT_EQ(out.rgba[3], 0) << "a corner outside the turned square is clear";
    // Row 17, column 17 of a picture 34 wide is pixel 595, so its four bytes start at 2380. Fully
    // clear neighbours must not darken the colour, hence the weighting by alpha.
    const std::size_t mid = (std::size_t(17) * 34 + 17) * 4;
    EXPECT_EQ(out.rgba[mid + 3], 255);
    EXPECT_EQ(out.rgba[mid], 255) << "colour is the alpha-weighted mean";
}

}  // namespace
