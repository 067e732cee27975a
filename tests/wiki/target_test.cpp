// What lies under the pointer: the window reports first, then the world's 3 x 3 candidates,
// big bodies, drops, gates and bare ground.
#include <gtest/gtest.h>

#include "drops/drops.hpp"
#include "mapview/mapview.hpp"
#include "vocab/world/map.hpp"
#include "wiki/open.hpp"
#include "wiki/wiki.hpp"

namespace {

using wiki::Thing;

// A flat map and a ray straight down onto the middle of tile (50, 60).
struct World {
    world::Map map;
    std::vector<actors::Actor> actors;  // reserved so the scene's pointers stay put
    std::vector<drops::Drop> drops;
    World() {
        // A scene and the references returned by actor() and drop() point into these vectors, so a
        // seventeenth entry would reallocate and leave them dangling.
        actors.reserve(16);
        drops.reserve(16);
    }
    actors::Actor& actor(std::optional<std::uint16_t> kind, glm::ivec2 tile, std::string name) {
        actors::Actor a;
        a.kind = kind, a.tile = {tile.x, tile.y}, a.name = std::move(name);
        return actors.emplace_back(std::move(a));
    }
    drops::Drop& drop(std::optional<items::Item> item, glm::ivec2 tile) {
        drops::Drop d;
        d.item = item, d.tile = tile;
        return drops.emplace_back(std::move(d));
    }
    // Scales pair with actors by the order they were added, and an actor without one gets 1. The
    // scene borrows the map, actors and drops, so the World must outlive it, and anything added
    // later needs a new scene.
    wiki::Scene scene(std::vector<float> scales = {}) const {
        wiki::Scene s;
        s.map = &map;
        s.ray = engine::render::Ray{{5050, 6050, 1000}, {0, 0, -1}};
        for (std::size_t i = 0; i < actors.size(); ++i) {
            // Tile centres in world units: tile (50, 60) gives (5050, 6050), the point the ray
            // above comes down on.
            const actors::Actor& a = actors[i];
            s.actors.push_back({engine::ecs::Entity{}, &a, {a.tile.x * 100.0f + 50, a.tile.y * 100.0f + 50, 0},
                                i < scales.size() ? scales[i] : 1.0f});
        }
        for (const drops::Drop& d : drops) s.drops.push_back({engine::ecs::Entity{}, &d});
        return s;
    }
};

// "(none)" means no target at all, while bare ground is a target whose label is empty. The cases
// below that want "" therefore expect the ground.
std::string label_of(const World& w, std::vector<float> scales = {}) {
    const auto t = wiki::target(w.scene(std::move(scales)));
    return t ? t->label : "(none)";
}

TEST(Target, CandidatesAroundTheGroundTile) {
    struct Case {
        const char* name;
        std::function<void(World&)> fill;
        std::string want;
    };
    // Left at its defaults: the one case that drops it expects the actor's label, so the item's
    // own name never matters.
    items::Item sword;
    const std::vector<Case> cases = {
        {"actor beats a drop on the same tile",
         [&](World& w) {
             w.drop(sword, {50, 60});
             w.actor(44, {50, 60}, "Goblin");
         },
         "Goblin"},
        {"a drop on the tile beats an actor beside it",
         [&](World& w) {
             w.actor(44, {51, 60}, "Goblin");
             w.drop(std::nullopt, {50, 60});
         },
         "Zen"},
        {"a monster beats a player at the same distance",
         [](World& w) {
             // Both stand one tile away and the player is added first, so a first-come tie-break
             // would wrongly give Ayla.
             w.actor(std::nullopt, {49, 60}, "Ayla");
             w.actor(44, {51, 60}, "Goblin");
         },
         "Goblin"},
        {"the nearer beside the tile", [](World& w) {
             // Diagonal, so farther than the straight neighbour, and added first so that list
             // order cannot explain the result.
             w.actor(44, {51, 61}, "Far");
             w.actor(45, {51, 60}, "Near");
         },
         "Near"},
        {"two tiles off is out of reach", [](World& w) { w.actor(44, {52, 60}, "Goblin"); }, ""},
        {"the dead are passed", [](World& w) { w.actor(44, {50, 60}, "Goblin").dead = true; }, ""},
    };
    for (const Case& c : cases) {
        World w;
        c.fill(w);
        EXPECT_EQ(label_of(w), c.want) << c.name;
    }
}

TEST(Target, BigBodiesOverTheirNeighbours) {
    World w;
    w.actor(44, {51, 60}, "Goblin");
    // Diagonal to the ground tile, so at scale 1 the Goblin straight beside it is nearer. Only the
    // reach of a scaled body can let the Giant win.
    w.actor(60, {51, 61}, "Giant");
    EXPECT_EQ(label_of(w, {1.0f, 1.0f}), "Goblin") << "a small body is no body";
    EXPECT_EQ(label_of(w, {1.0f, 3.0f}), "Giant") << "scale 3 reaches over the pointer";
    w.actor(45, {50, 60}, "Imp");
    EXPECT_EQ(label_of(w, {1.0f, 3.0f, 1.0f}), "Imp") << "an actor on the ground tile beats the body";
    World traps;
    traps.actor(44, {51, 60}, "Goblin");
    // Same tile and scale as the Giant above; only the kind differs.
    traps.actor(105, {51, 61}, "Trap");
    EXPECT_EQ(label_of(traps, {1.0f, 3.0f}), "Goblin") << "traps have no body";
}

TEST(Target, TheFieldsOfEachKindOfTarget) {
    World w;
    w.actor(44, {51, 60}, "Goblin");
    auto t = wiki::target(w.scene());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->thing, (Thing{Thing::Monster{44}}));
    // The target's tile minus the ground tile: (51, 60) - (50, 60).
    EXPECT_EQ(t->offset, glm::ivec2(1, 0));
    EXPECT_EQ(t->spot, (wiki::Spot{wiki::Spot::Tile{{51, 60}}}));
    EXPECT_FALSE(t->name_on_screen);

    World zen;
    zen.drop(std::nullopt, {50, 61});
    t = wiki::target(zen.scene());
    EXPECT_EQ(t->thing, (Thing{Thing::Guide{"guide-zen.html"}}));
    EXPECT_TRUE(t->has_page && t->name_on_screen);

    World bare;
    t = wiki::target(bare.scene());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->label, "");
    EXPECT_FALSE(t->thing);
    EXPECT_FALSE(t->has_page);
    EXPECT_EQ(t->spot, (wiki::Spot{wiki::Spot::Tile{{50, 60}}}));
}

TEST(Target, AGateNearTheGroundTileNamesItsDestination) {
    World w;
    mapview::Served served;
    mapview::Mark gate;
    // Mark positions count in tiles: the ray lands at (50.5, 60.5), so this gate is one tile to
    // the east.
    gate.gate = true, gate.x = 51.5f, gate.y = 60.5f, gate.target = 3;
    mapview::Mark nowhere = gate;
    nowhere.target = 999;
    served.lists[0] = {gate};
    wiki::Scene s = w.scene();
    s.served = &served;
    auto t = wiki::target(s);
    EXPECT_EQ(t->thing, (Thing{Thing::Map{3}}));
    EXPECT_FALSE(t->label.empty());
    // The scene holds a pointer to served, so the swapped list is seen without building a new
    // scene. A destination that cannot be named falls back to the plain label.
    served.lists[0] = {nowhere};
    EXPECT_EQ(wiki::target(s)->label, "Gate");
}

TEST(Target, AWindowReportWinsOverTheWorld) {
    World w;
    // On the ground tile itself, where an actor beats the world's other candidates, so the report
    // has to be taken before any of them.
    w.actor(44, {50, 60}, "Goblin");
    wiki::Under under;
    under.set("skill", wiki::Entry{Thing{Thing::Skill{3}}, "Poison", {10, 10, 40, 40}});
    wiki::Scene s = w.scene();
    s.under = &under;
    const auto t = wiki::target(s);
    EXPECT_EQ(t->label, "Poison");
    EXPECT_TRUE(t->name_on_screen);
    EXPECT_EQ(t->spot, (wiki::Spot{wiki::Spot::Screen{{10, 10, 40, 40}}}));
}

TEST(Target, NoGroundWithinReachIsNoTarget) {
    World w;
    wiki::Scene s = w.scene();
    // Pointing up from z 1000, the ray never meets the flat ground.
    s.ray = engine::render::Ray{{5050, 6050, 1000}, {0, 0, 1}};
    EXPECT_FALSE(wiki::target(s));
    s.ray.reset();
    EXPECT_FALSE(wiki::target(s));
}

TEST(Outline, SeventeenPointsShrunkAndRaised) {
    const vorn::Terrain flat;
    // Tile (2, 3) spans x 200 to 300 and y 300 to 400. An inset of 0.14 is 14 units, so x runs
    // from 214 to 286. Four steps per side make 16 points, and the first is repeated to close the
    // loop.
    const auto p = wiki::tile_outline_in(0.14f, {2, 3}, flat);
    ASSERT_EQ(p.size(), 17u);
    EXPECT_EQ(p.front(), p.back());
    EXPECT_FLOAT_EQ(p[0].x, 214);
    EXPECT_FLOAT_EQ(p[0].y, 314);
    EXPECT_FLOAT_EQ(p[0].z, 6);
    EXPECT_FLOAT_EQ(p[4].x, 286);
}

TEST(Hint, TextWidthFromHelveticaMetrics) {
    // Helvetica's advance widths are in thousandths of the font size, so dividing by 100 gives the
    // width at size 10: 2111 becomes 21.11.
    EXPECT_FLOAT_EQ(wiki::text_width("AW i"), (667 + 944 + 278 + 222) / 100.0f);
    EXPECT_FLOAT_EQ(wiki::text_width("é"), 5.56f) << "a character beyond ASCII counts once, as 556";
}

}  // namespace
