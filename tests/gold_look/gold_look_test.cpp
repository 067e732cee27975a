// Name colours by player-killer level, the murderer's ground light, the gilded look and the
// crown picture, on a headless app in the playing screen.
#include <gtest/gtest.h>

#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "combat/pk.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/time/time.hpp"
#include "gold_look/gold_look.hpp"
#include "gold_look/plugin.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/player/player.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Color;

// The hero is passed apart from the other players, with a level and name of his own. From level 4
// on a name gets an entry.
TEST(Murderers, OneEntryANameInNameOrderTheLaterWinning) {
    combat::PkStates pk;
    pk.levels = {{1, 5}, {2, 3}, {3, 6}, {4, 4}};
    const std::pair<std::uint16_t, std::string_view> players[] = {{3, "Zed"}, {1, "Ann"}, {2, "Bob"}, {4, "Zed"}};
    // Starts with a leftover entry, so a function that only adds to the list would fail.
    std::vector<gold_look::NamedColor> out{{"stale", Color::linear8(1, 2, 3)}};
    gold_look::murderers_of(4, "Zed", players, pk, out);
    const std::vector<gold_look::NamedColor> want{{"Ann", windows::pk_color(5)}, {"Zed", windows::pk_color(4)}};
    EXPECT_EQ(out, want) << "Bob is no murderer; of the three Zeds the last actor counts, the list is replaced";
    // Level 3 is just below the limit, and no other players are given, so the result is empty.
    gold_look::murderers_of(3, "Hero", {}, pk, out);
    EXPECT_TRUE(out.empty());
}

TEST(PkColor, EveryLevel) {
    const std::pair<std::uint8_t, Color> rows[] = {
        {0, Color::linear8(150, 255, 240)}, {1, Color::linear8(100, 120, 255)}, {2, Color::linear8(140, 180, 255)},
        {3, Color::linear8(200, 220, 255)}, {4, Color::linear8(255, 150, 60)},  {5, Color::linear8(255, 80, 30)},
        {6, Color::linear8(255, 0, 0)},     {200, Color::linear8(255, 0, 0)}};
    // Levels above 6 share the colour of 6, as the row with 200 shows. The level is printed as an
    // int because a byte would come out as a character.
    for (const auto& [level, c] : rows) EXPECT_EQ(windows::pk_color(level), c) << int(level);
}

TEST(Crown, PixelsOfTheRows) {
    const auto px = gold_look::crown_pixels();
    auto at = [&](int x, int y) {
        // The picture is 9 pixels wide with 4 bytes a pixel, row after row: (3, 1) starts at byte
        // (9 + 3) * 4 = 48.
        const std::uint8_t* p = &px[std::size_t((y * 9 + x) * 4)];
        return std::array<std::uint8_t, 4>{p[0], p[1], p[2], p[3]};
    };
    const std::array<std::uint8_t, 4> gold{255, 204, 26, 255}, dark{190, 130, 0, 255}, clear{0, 0, 0, 0};
    EXPECT_EQ(at(0, 0), gold);
    EXPECT_EQ(at(1, 0), clear);
    EXPECT_EQ(at(4, 0), gold);
    EXPECT_EQ(at(2, 2), clear);
    EXPECT_EQ(at(3, 1), gold);
    for (int x = 0; x < 9; ++x) EXPECT_EQ(at(x, 5), dark);
    std::size_t opaque = 0;
    // Steps through the alpha bytes, the fourth of each pixel. The sum below, 42, catches stray or
    // missing pixels that the single points above do not touch.
    for (std::size_t i = 3; i < px.size(); i += 4) opaque += px[i] == 255;
    EXPECT_EQ(opaque, 3u + 5u + 7u + 9u + 9u + 9u);
}

struct GoldLook : ::testing::Test {
    engine::App app;
    Entity hero;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        // Each update moves the clock by exactly 100 ms, whatever the machine's speed.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.insert_state(login::Screen::Playing);
        app.init_resource<combat::PkStates>();
        app.init_resource<windows::Hero>();
        app.init_resource<effects::Buffs>();
        hud::Stats stats;
        stats.name = "Hero";
        // The name under which the hero's own colour is later looked up.
        app.insert_resource(std::move(stats));
        app.add_plugins(gold_look::GoldLookPlugin{});
        // The hero is a separate entity marked with player::Player and is no Actor, so he has no
        // id of his own to look up; his level comes from windows::Hero.
        hero = app.world().spawn(player::Player{}, assets::Animated{});
        app.update();
    }
    // Differs from monster() in having a worn set and the default kind. The two may share a name,
    // which the tests use to tell the two cases apart.
    Entity player(std::uint16_t id, std::string name) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        a.look = net::WornSet{};
        return app.world().spawn(std::move(a), assets::Animated{});
    }
    Entity monster(std::uint16_t id, std::string name) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        a.kind = 7;
        return app.world().spawn(std::move(a), assets::Animated{});
    }
    void pk(std::uint16_t id, std::uint8_t level) { app.world().resource_mut<combat::PkStates>()->levels[id] = level; }
    const gold_look::NameColors& colors() { return app.world().resource<gold_look::NameColors>(); }
    // Besides answering, this checks on every call that light and marker are both there or both
    // missing.
    bool lit(Entity e) {
        const bool light = app.world().try_get<assets::GroundLight>(e) != nullptr;
        EXPECT_EQ(light, app.world().try_get<gold_look::MurdererLit>(e) != nullptr) << "light and marker go together";
        return light;
    }
};

TEST_F(GoldLook, NameColourAndLightByLevel) {
    struct Row {
        std::uint8_t level;
        bool coloured, light;
    };
    // Two limits in one table: the colour starts at 4 and the light at 6. Level 9 shows that both
    // also hold above the highest listed colour.
    const Row rows[] = {{2, false, false}, {3, false, false}, {4, true, false}, {5, true, false}, {6, true, true},
                        {9, true, true}};
    const Entity p = player(0x10, "Rosk");
    // The same actor passes through the rows, so each level is also a change from the one before.
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.level));
        pk(0x10, r.level);
        app.update();
        app.update();  // the light's commands land at the end of the frame
        const auto c = colors().try_get("Rosk");
        EXPECT_EQ(c.has_value(), r.coloured);
        if (c) { EXPECT_EQ(*c, windows::pk_color(r.level)); }
        EXPECT_EQ(lit(p), r.light);
    }
    pk(0x10, 3);
    app.update();
    EXPECT_FALSE(colors().try_get("Rosk")) << "back to normal the next frame";
    EXPECT_FALSE(lit(p));
}

// The monster has a level in PkStates and is still left out. The hero's level is not in PkStates
// but in windows::Hero.
TEST_F(GoldLook, MonstersAndTheHero) {
    const Entity m = monster(0x20, "Rosk");
    pk(0x20, 7);
    app.world().resource_mut<windows::Hero>()->pk = 6;
    app.update();
    app.update();
    EXPECT_FALSE(colors().try_get("Rosk")) << "a monster is never a murderer";
    EXPECT_FALSE(lit(m));
    ASSERT_TRUE(colors().try_get("Hero"));
    EXPECT_EQ(*colors().try_get("Hero"), windows::pk_color(6));
    EXPECT_TRUE(lit(hero));
}

struct Changes {
    int seen = 0;
};
// Stands for a reader that redraws when the colours change. It runs in PostUpdate, after the
// systems of Update have written.
void count_changes(engine::ecs::Res<gold_look::NameColors> colors, engine::ecs::ResMut<Changes> changes) {
    if (colors.is_changed()) ++changes->seen;
}

TEST_F(GoldLook, SameMurderersLeaveTheMapUntouched) {
    app.init_resource<Changes>();
    app.add_systems(engine::app::PostUpdate, count_changes);
    player(0x10, "Rosk");
    pk(0x10, 5);
    app.update();
    // Taken as a starting value, since inserting the map and the first murderer have already
    // counted as changes.
    const int after_first = app.world().resource<Changes>().seen;
    app.update();
    app.update();
    EXPECT_EQ(app.world().resource<Changes>().seen, after_first) << "readers see no change";
    // Dropping to 3 empties the list, which is a real difference and must be reported exactly
    // once.
    pk(0x10, 3);
    app.update();
    EXPECT_EQ(app.world().resource<Changes>().seen, after_first + 1);
}

TEST_F(GoldLook, GoldMembersAreGilded) {
    const Entity p = player(0x10, "Rosk");
    // In Buffs the hero stands under 512, while other players stand under their actor id. Effect
    // 41 is what gilds them.
    app.world().resource_mut<effects::Buffs>()->lists[512] = {41};
    app.world().resource_mut<effects::Buffs>()->lists[0x10] = {41};
    app.update();
    app.update();
    EXPECT_TRUE(app.world().try_get<gold_look::Gilded>(hero));
    EXPECT_TRUE(app.world().try_get<gold_look::Gilded>(p));
    // Taking the effect from one player must remove his gilding and leave the hero's, so the two
    // are checked separately.
    app.world().resource_mut<effects::Buffs>()->lists[0x10] = {};
    app.update();
    app.update();
    EXPECT_FALSE(app.world().try_get<gold_look::Gilded>(p));
    EXPECT_TRUE(app.world().try_get<gold_look::Gilded>(hero));
}

TEST_F(GoldLook, LeavingPlayForgetsTheColours) {
    player(0x10, "Rosk");
    pk(0x10, 4);
    app.update();
    ASSERT_FALSE(colors().by_name.empty());
    // The switch of screen is only requested here and takes place during the following updates.
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    app.update();
    app.update();
    EXPECT_TRUE(colors().by_name.empty());
}

}  // namespace
