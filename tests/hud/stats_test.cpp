// The hero's numbers follow the server events that carry them; other events leave them be.
#include "vocab/hud/stats.hpp"

#include <gtest/gtest.h>

#include "net/event.hpp"

namespace {

TEST(Stats, FollowServerEvents) {
    hud::Stats s;
    hud::note(s, net::Event::LifeManaMax{300, 120});
    hud::note(s, net::Event::LifeMana{250, 100});
    hud::note(s, net::Event::LevelUp{300u | 7u << 16});  // the level, and above it the points left
    EXPECT_EQ(s.life, 250u);
    EXPECT_EQ(s.max_life, 300u);
    EXPECT_EQ(s.mana, 100u);
    EXPECT_EQ(s.max_mana, 120u);
    EXPECT_EQ(s.level, 300);
    EXPECT_EQ(s.points, 7);
    net::Event::EnteredWorld w;
    w.name = "Hero";
    w.level = 12;
    w.class_ = 3;
    hud::note(s, w);
    hud::note(s, net::Event::Money{999});
    hud::note(s, net::Event::Notice{"hi"});
    EXPECT_EQ(s.name, "Hero");
    EXPECT_EQ(s.level, 12);
    EXPECT_EQ(s.class_, 3u);
    EXPECT_EQ(s.zen, 999u);
    EXPECT_EQ(s.life, 250u);
}

}  // namespace
