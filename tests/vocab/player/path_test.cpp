// Path finding on small drawn grids: straight runs, walls, diagonal preference, no path, a
// blocked start, goals off the grid; the box and the budget; the hero's own rules.
#include "vocab/player/path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "vocab/player/player.hpp"
#include "worlds/worlds.hpp"

namespace {

using player::Tile;

// A grid drawn with '#' for blocked tiles, placed at the grid's corner (0, 0); every tile
// outside the drawing is open.
struct Grid {
    std::vector<std::string> rows;
    bool operator()(std::int32_t x, std::int32_t y) const {
        if (y < 0 || x < 0) return false;
        if (std::size_t(y) >= rows.size() || std::size_t(x) >= rows[std::size_t(y)].size()) return true;
        return rows[std::size_t(y)][std::size_t(x)] != '#';
    }
};

std::vector<Tile> path(const Grid& g, Tile from, Tile to) {
    auto d = player::find_path(from.x, from.y, to.x, to.y, g);
    return {d.begin(), d.end()};
}

struct Case {
    const char* name;
    Grid grid;
    Tile from, to;
    std::vector<Tile> want;
};

TEST(PathFinding, SmallGrids) {
    const Grid open{};
    const Grid wall{{".....", "..#..", "..#..", "..#..", "....."}};
    const Case cases[] = {
        {"straight east", open, {10, 10}, {13, 10}, {{11, 10}, {12, 10}, {13, 10}}},
        {"two diagonal steps", open, {10, 10}, {12, 8}, {{11, 9}, {12, 8}}},
        {"goal is start", open, {10, 10}, {10, 10}, {}},
        // Around the wall's lower end: the fewest turns at the least cost.
        {"around a wall", wall, {1, 2}, {3, 2}, {{1, 3}, {2, 4}, {3, 3}, {3, 2}}},
        {"goal on a wall stops beside it", wall, {0, 2}, {2, 2}, {{1, 2}}},
        {"boxed in: no step", Grid{{"###", "#.#", "###"}}, {1, 1}, {5, 5}, {}},
        {"start on a blocked tile still leaves it", Grid{{"...", ".#.", "..."}}, {1, 1}, {1, 4},
         {{1, 2}, {1, 3}, {1, 4}}},
        {"goal off the grid: the nearest edge tile", open, {2, 2}, {-3, 2}, {{1, 2}, {0, 2}}},
        {"start off the grid walks in", open, {-1, 5}, {1, 5}, {{0, 5}, {1, 5}}},
    };
    for (const Case& c : cases) EXPECT_EQ(path(c.grid, c.from, c.to), c.want) << c.name;
}

TEST(PathFinding, DiagonalsPassBetweenCornersAndCostTheirShare) {
    // Two blocks touching at a corner do not stop a diagonal step between them.
    const Grid corner{{"....", ".#..", "..#.", "...."}};
    EXPECT_EQ(path(corner, {1, 2}, {2, 1}), (std::vector<Tile>{{2, 1}}));
    // Equal-cost runs: a straight run first, then the turn, never a zigzag.
    const auto p = path(Grid{}, {0, 0}, {5, 2});
    ASSERT_EQ(p.size(), 5u);
    int turns = 0;
    for (std::size_t i = 2; i < p.size(); ++i) {
        const int dx0 = p[i - 1].x - p[i - 2].x, dy0 = p[i - 1].y - p[i - 2].y;
        const int dx1 = p[i].x - p[i - 1].x, dy1 = p[i].y - p[i - 1].y;
        turns += dx0 != dx1 || dy0 != dy1;
    }
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(p.back(), (Tile{5, 2}));
}

TEST(PathFinding, BoxAndBudgetBoundTheSearch) {
    // A wall between start and goal 40 tiles away whose end lies 100 tiles off: the way round
    // leaves the box (56 tiles from the start), so the search stops at the wall's face.
    Grid g;
    g.rows.assign(200, std::string(200, '.'));
    for (int y = 0; y < 200; ++y) g.rows[std::size_t(y)][120] = '#';
    player::PathFinder f;
    const auto& r = f.search({100, 100}, {140, 100}, g);
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.back(), (Tile{119, 100}));
    // The budget: a closed pocket around the goal exhausts 4 * 100^2 expansions for d = 84.
    Grid pocket;
    pocket.rows.assign(256, std::string(256, '.'));
    for (int i = 200; i <= 204; ++i) pocket.rows[200][std::size_t(i)] = pocket.rows[204][std::size_t(i)] = '#';
    for (int i = 200; i <= 204; ++i) pocket.rows[std::size_t(i)][200] = pocket.rows[std::size_t(i)][204] = '#';
    f.search({118, 118}, {202, 202}, pocket);
    EXPECT_EQ(f.expansions(), 40000u);
}

TEST(PathFinding, AttributeRule) {
    std::vector<std::uint8_t> attr(65536, 0);
    attr[5 + 256 * 5] = 1;
    attr[6 + 256 * 5] = 2;
    attr[7 + 256 * 5] = 4;
    EXPECT_TRUE(player::walkable(attr, 5, 5)) << "safe zone";
    EXPECT_FALSE(player::walkable(attr, 6, 5));
    EXPECT_FALSE(player::walkable(attr, 7, 5));
    EXPECT_FALSE(player::walkable(attr, -1, 5));
    EXPECT_FALSE(player::walkable(attr, 256, 0));
    EXPECT_FALSE(player::walkable(std::vector<std::uint8_t>(10, 0), 3, 3)) << "past a short array";
}

struct HeroPaths : ::testing::Test {
    world::Map map;
    player::Player hero;
    void SetUp() override {
        map.number = 0;
        map.terrain.attr.assign(65536, 0);
        hero.tile = {100, 100};
    }
    void block(int x, int y, std::uint8_t v = 4) { map.terrain.attr[std::size_t(x) + 256 * std::size_t(y)] = v; }
};

TEST_F(HeroPaths, RefusedTilesAreAvoided) {
    for (int y = 50; y <= 150; ++y) block(103, y);
    map.terrain.attr[103 + 256 * 100] = 0;  // the only gap
    EXPECT_EQ(hero.path_any(map, 106, 100).back(), (Tile{106, 100}));
    hero.refused.insert({103, 100});
    const auto p = hero.path_any(map, 106, 100);
    ASSERT_FALSE(p.empty());
    for (const Tile& t : p) EXPECT_LT(t.x, 103) << "never crosses the wall";
}

TEST_F(HeroPaths, TheHelperKeepsOutOfTownWhenStartingOutside) {
    for (int x = 105; x < 120; ++x)
        for (int y = 90; y < 110; ++y) block(x, y, 1);  // a safe zone east
    hero.helper_drives = true;
    const auto p = hero.path_to(map, 110, 100);
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.back(), (Tile{104, 100}));
    hero.helper_drives = false;
    EXPECT_EQ(hero.path_to(map, 110, 100).back(), (Tile{110, 100}));
}

// A walk across a gate rectangle: the helper's walks and the walks kept off gates go round it
// (the start tile excepted), a click's walk goes straight through.
TEST_F(HeroPaths, TheHelpersWalksKeepOffGates) {
    // A gate with room round it on the grid.
    const auto room = [](const worlds::GateRow& r) { return r.x1 > 5 && r.x2 < 250 && r.y1 > 20 && r.y2 < 235; };
    const auto found = std::ranges::find_if(worlds::gates(), room);
    ASSERT_NE(found, worlds::gates().end());
    const worlds::GateRow g = *found;
    map.number = g.map;
    const std::int32_t y = (g.y1 + g.y2) / 2;
    hero.tile = {g.x1 - 3, y};
    const auto on_gate = [&](const std::deque<Tile>& p) {
        return std::ranges::any_of(p, [&](Tile t) { return worlds::gate_at(g.map, t.x, t.y).has_value(); });
    };
    const Tile goal{g.x2 + 3, y};
    EXPECT_TRUE(on_gate(hero.path_any(map, goal.x, goal.y))) << "a click walks through";
    EXPECT_FALSE(on_gate(hero.path_off_gates(map, goal.x, goal.y)));
    hero.helper_drives = true;
    const auto helper = hero.path_to(map, goal.x, goal.y);
    EXPECT_FALSE(on_gate(helper));
    EXPECT_EQ(helper.back(), goal) << "round the gate";
    hero.tile = {g.x1, g.y1};  // starting on the gate itself
    EXPECT_FALSE(on_gate(hero.path_to(map, goal.x, goal.y)));
}

}  // namespace
