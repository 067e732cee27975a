// The players overlay's answer reader: whole answers, answers cut short, names without an end
// zero or all zeros, and the phone-sized screens that never ask.
#include <gtest/gtest.h>

#include "engine/window/window.hpp"
#include "gm_map/gm_map.hpp"
#include "vocab/hud/display.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds an answer of 9 bytes and 13 for each player: x, y, flags and a name of ten bytes. Shorter
// names are filled up with zeros and longer ones cut, so a name of ten has no end zero.
Bytes answer(std::uint16_t map, const std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t, std::string>>& ps) {
    Bytes f{0xC2, 0, 0, 0x7D, 0x00, std::uint8_t(map), std::uint8_t(map >> 8), std::uint8_t(ps.size()), 0};
    for (const auto& [x, y, flags, name] : ps) {
        f.insert(f.end(), {x, y, flags});
        Bytes n(10, 0);
        std::copy_n(name.begin(), std::min<std::size_t>(10, name.size()), n.begin());
        f.insert(f.end(), n.begin(), n.end());
    }
    // The length is written once the size is known, high byte first, while the map number above
    // has its low byte first. Three players give 9 + 39 = 48.
    f[1] = std::uint8_t(f.size() >> 8), f[2] = std::uint8_t(f.size());
    return f;
}

TEST(GmMapAnswer, ReadsEveryPlayer) {
    // The flags are single bits: 1 sets the first of the three marks in Listed, and 6 = 2 + 4 sets
    // the other two.
    const auto a = gm_map::read_answer(answer(2, {{10, 20, 1, "Tovin"}, {30, 40, 6, "Abcdefghij"}, {1, 2, 0, ""}}));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->map, 2);
    ASSERT_EQ(a->players.size(), 3u);
    EXPECT_EQ(a->players[0], (gm_map::Listed{"Tovin", 10, 20, true, false, false}));
    EXPECT_EQ(a->players[1], (gm_map::Listed{"Abcdefghij", 30, 40, false, true, true})) << "ten bytes without a zero";
    EXPECT_EQ(a->players[2].name, "") << "all zeros";
}

TEST(GmMapAnswer, DropsShortAndForeignFrames) {
    Bytes f = answer(2, {{10, 20, 1, "Tovin"}, {30, 40, 0, "Rosk"}});
    // Two players need 9 + 26 = 35 bytes and 34 are left. The whole answer is refused, not cut
    // down to the first player.
    f.pop_back();
    EXPECT_FALSE(gm_map::read_answer(f)) << "9 + 13 n - 1 bytes";
    // One byte short of the 9-byte head, so it is refused before any player is read.
    EXPECT_FALSE(gm_map::read_answer(Bytes{0xC2, 0, 8, 0x7D, 0x00, 0, 0, 0}));
    EXPECT_FALSE(gm_map::read_answer(Bytes{0xC1, 9, 0x7D, 0x00, 0, 0, 0, 0, 0}));
    // A count of zero is a valid answer with an empty list, which differs from no answer at all.
    const auto empty = gm_map::read_answer(answer(5, {}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->players.empty());
}

// Touch and height both have to fit: 450 is below 460 but belongs to a mouse at first, and 600 is
// too tall even with touch.
TEST(GmMapPhone, IsATouchScreenBelow460) {
    engine::window::Window w;
    w.resolution.physical_width = 800, w.resolution.physical_height = 450;
    hud::Display d;
    EXPECT_FALSE(gm_map::phone_sized(w, d)) << "a mouse screen";
    d.touch = true;
    EXPECT_TRUE(gm_map::phone_sized(w, d));
    w.resolution.physical_height = 600;
    EXPECT_FALSE(gm_map::phone_sized(w, d));
    // Held upright, the height that counts is taken from the width, so the 600 no longer matters.
    d.upright = true;
    EXPECT_TRUE(gm_map::phone_sized(w, d)) << "800 x 0.5625 = 450";
}

}  // namespace
