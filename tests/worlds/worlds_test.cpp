// The world records, the server's map names and the gate rectangles against the design tables
// (row counts and digests of every row), lookups by map number with and without map files.
#include "worlds/worlds.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "support/sandbox/sandbox.hpp"

namespace {

// Checks the world, gate, server-name and tile tables as a whole through row counts and digests,
// then probes the lookup functions with single cases. The Tables, Gates and MapKinds tests work on
// the built-in tables alone. The Files tests run in a sandbox folder, because by_map answers only
// when a map file is on disk, and they add such files step by step to see the answers change. The
// MapKinds tests hold the yes-or-no map functions to their range ends and to the names in the
// tables.
template <class Row>
std::string spans(const Row& r) {
    std::string out;
    // Ranges are joined by commas with both ends written out, so the ranges 1 to 1 and 3 to 5 give
    // "1-1,3-5". Only the first r.spans entries of r.maps count.
    for (std::size_t i = 0; i < r.spans; ++i)
        out += fmt::format("{}{}-{}", i ? "," : "", r.maps[i].first, r.maps[i].last);
    return out;
}

TEST(Tables, RecordsMatchTheDesignTable) {
    support::TableDigest d;
    for (const auto& r : worlds::records()) {
        const auto& f = r.fog;
        // Fog is optional. A record without it still hands the digest three empty values, so each
        // row has the same number of columns.
        d.row(r.name, spans(r), r.world, r.ground, r.sky, f ? std::optional(f->start) : std::nullopt,
              f ? std::optional(f->end) : std::nullopt, f ? std::optional(f->colour) : std::nullopt);
    }
    // The count shows that a row was added or lost, the digest that a value changed. Both are
    // EXPECT, so one run reports both. A deliberate change to the table needs the digest renewed,
    // and the count too if rows come or go.
    EXPECT_EQ(d.rows(), 27u);
    EXPECT_TRUE(d.check("588f335aa26ebe54"));
}

TEST(Tables, GatesMatchTheDesignTable) {
    support::TableDigest d;
    for (const auto& g : worlds::gates()) d.row(g.map, g.x1, g.y1, g.x2, g.y2, g.gate, g.level);
    EXPECT_EQ(d.rows(), 43u);
    EXPECT_TRUE(d.check("28beac1d25ba48ea"));
}

TEST(Tables, ServerNamesMatchTheDesignTable) {
    support::TableDigest d;
    // A row in the names table can cover several ranges of map numbers, so the ranges go in as one
    // text column, as they do for the records.
    for (const auto& n : worlds::names()) d.row(spans(n), n.name);
    EXPECT_EQ(d.rows(), 24u);
    EXPECT_TRUE(d.check("0c03d361248bc86b"));
}

TEST(Tables, RevavoHasNoWaterTile) {
    // ASSERT stops the test here if the list is shorter, since the next lines index into it.
    ASSERT_EQ(worlds::standard_tiles().size(), 14u);
    EXPECT_EQ(worlds::standard_tiles()[5], "TileWater01");
    EXPECT_EQ(worlds::revavo_tiles()[5], "");
    // Map 7's record must agree with revavo_tiles at index 5 and map 8's with standard_tiles,
    // which ties each record to the right list.
    EXPECT_EQ(worlds::record_of(7)->tiles[5], "");
    EXPECT_EQ(worlds::record_of(8)->tiles[5], "TileWater01");
}

// "index|tile of every record|tile of Revavo".
TEST(Tables, TileNamesMatchTheDesignList) {
    const auto standard = worlds::standard_tiles();
    const auto revavo = worlds::revavo_tiles();
    // The loop below runs to the size of the standard list and indexes both, so unequal sizes must
    // end the test first.
    ASSERT_EQ(standard.size(), revavo.size());
    support::TableDigest d;
    for (std::size_t i = 0; i < standard.size(); ++i) d.row(i, standard[i], revavo[i]);
    EXPECT_EQ(d.rows(), 14u);
    EXPECT_TRUE(d.check("21651f7d3caa6274"));
}

// The first two cells fix the right edge of one rectangle on map 0: x 123 is still inside and x
// 124 is out. The same cell asked on map 1 finds nothing, so the map number takes part in the
// match.
TEST(Gates, FirstRectangleHoldingTheCell) {
    struct Case {
        std::uint16_t map;
        // Coordinates are signed, so a cell left of or above the map, such as -1,-1, can be asked
        // for and must give no gate.
        std::int32_t x, y;
        std::optional<worlds::Gate> gate;
    } cases[] = {
        {0, 122, 233, worlds::Gate{1, 20}},
        {0, 124, 233, std::nullopt},
        {37, 89, 90, worlds::Gate{129, 220}},  // one cell wide
        {0, 121, 232, worlds::Gate{1, 20}},    // corners are inside
        {0, 123, 233, worlds::Gate{1, 20}},
        {1, 122, 233, std::nullopt},           // another map's rectangle
        {83, 70, 12, worlds::Gate{295, 0}},
        {0, -1, -1, std::nullopt},
    };
    // The cases share one line, so the message names the map and cell of the one that failed.
    for (const Case& c : cases) EXPECT_EQ(worlds::gate_at(c.map, c.x, c.y), c.gate) << c.map << " " << c.x << "," << c.y;
}

// Gives each test its own data and overlay folders below the sandbox root, reached through the
// environment variables. VORN_BUNDLE_DATA is handed to the sandbox too but gets no value here.
class Files : public support::Sandbox {
protected:
    Files() : Sandbox("vorn-worlds", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA"}) {}
    void SetUp() override {
        // The base class sets up first, because the lines below use its root and set.
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
    }
    // Here n is the folder number, not the map number: map_file("Data", 1) writes
    // Data/World1/EncTerrain1.map, the file map 0 needs. The content is a single letter, so these
    // lookups can depend only on the file being there.
    void map_file(const char* base, std::uint32_t n) {
        put(root / base / fmt::format("World{}", n) / fmt::format("EncTerrain{}.map", n), "x");
    }
};

// The same lookups run before and after the file appears, so a miss must not be remembered. For
// map 0 the server name also depends on the file, unlike the names in ServerNamesNeedNoFiles.
TEST_F(Files, AMapNeedsItsMapFile) {
    EXPECT_FALSE(worlds::by_map(0));
    EXPECT_EQ(worlds::server_map_name(0), "Unknown map");
    map_file("Data", 1);
    ASSERT_TRUE(worlds::by_map(0));
    EXPECT_EQ(worlds::by_map(0)->name, "Dodiduze");
    EXPECT_EQ(worlds::server_map_name(0), "Dodiduze");
}

TEST_F(Files, SharedRecordsAnswerTheNumberAsked) {
    map_file("Data", 10);
    map_file("Data", 12);
    auto v = worlds::by_map(32);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->name, "Vadur Uvuror");
    EXPECT_EQ(v->world, 10u);
    // One record serves several map numbers. The result carries the number asked for, 32, while
    // world stays 10, the number of the folder holding its files.
    EXPECT_EQ(v->map, 32);
    EXPECT_EQ(worlds::by_map(15)->map, 15);
    EXPECT_EQ(worlds::by_map(15)->name, "Zuzid Ezazod");
}

TEST_F(Files, MapsWithTheirOwnFolderLookThere) {
    map_file("Data", 3);  // Devias' folder does not make map 82 drawable
    // Map 82 has world 3 in its record, yet World3 alone is not enough, because it looks in a
    // folder of its own.
    EXPECT_FALSE(worlds::by_map(82));
    map_file("Overlay", 82);  // the overlay folder counts
    auto w = worlds::by_map(82);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->world, 3u);
    EXPECT_EQ(w->map, 82);
    // folder_of and world part ways here: the folder is 82 and the world 3. Map 2 has no folder of
    // its own, so its folder is its world, 3. That last lookup relies on the World3 file written
    // at the top.
    EXPECT_EQ(worlds::folder_of(*w), 82u);
    EXPECT_EQ(worlds::folder_of(*worlds::by_map(2)), 3u);
}

// These names are found though no map file exists. Numbers no table names, up to the largest
// 16-bit value, get the fallback text and not an error.
TEST_F(Files, ServerNamesNeedNoFiles) {
    EXPECT_FALSE(worlds::by_map(5));
    EXPECT_EQ(worlds::server_map_name(5), "Exile");
    EXPECT_EQ(worlds::server_map_name(53), "Zeruz Ozedar");
    EXPECT_EQ(worlds::server_map_name(38), "Daredor");
    EXPECT_EQ(worlds::server_map_name(62), "Santa's Village");
    EXPECT_EQ(worlds::server_map_name(200), "Unknown map");
    EXPECT_EQ(worlds::server_map_name(65535), "Unknown map");
}

}  // namespace

// The cases sit on both sides of each range end: 11 and 17 are zuzid, 18 and 23 event, 10 and 24
// neither. 52 and 53 are single maps of each kind, with 51 and 54 as their outer neighbours.
TEST(MapKinds, EventZuzidAndArenaBoundaries) {
    struct Case {
        std::uint16_t map;
        bool event, zuzid;
    };
    constexpr Case CASES[] = {
        {10, false, false}, {11, false, true},  {17, false, true},  {18, true, false}, {23, true, false},
        {24, false, false}, {51, false, false}, {52, false, true},  {53, true, false}, {54, false, false},
    };
    for (const auto& c : CASES) {
        EXPECT_EQ(worlds::is_event_map(c.map), c.event) << c.map;
        EXPECT_EQ(worlds::is_zuzid_map(c.map), c.zuzid) << c.map;
        // An arena map is one that is either kind, so the expected value is worked out from the
        // other two columns.
        EXPECT_EQ(worlds::is_arena_map(c.map), c.event || c.zuzid) << c.map;
    }
}

// Water holds for 7, for 24 to 29 and for 36, and horn flight for 8 and 10 but not for 9 between
// them. A change that turns 8 to 10 into one range fails here.
TEST(MapKinds, WaterAndHornFlightBoundaries) {
    struct Case {
        std::uint16_t map;
        bool water, horn;
    };
    constexpr Case CASES[] = {
        {6, false, false},  {7, true, false},   {8, false, true},   {9, false, false},  {10, false, true},
        {11, false, false}, {23, false, false}, {24, true, false},  {29, true, false},  {30, false, false},
        {35, false, false}, {36, true, false},  {37, false, false},
    };
    for (const auto& c : CASES) {
        EXPECT_EQ(worlds::is_water_map(c.map), c.water) << c.map;
        EXPECT_EQ(worlds::is_horn_flight_map(c.map), c.horn) << c.map;
    }
}

// The named maps and map groups against the tables' own names, so none drifts from its map.
TEST(MapKinds, NamedMapsCarryTheirTablesNames) {
    // Looks for a record first and only then in the server's names, where both ends of a range
    // belong to it. A map in neither table gets an empty name.
    const auto name_of = [](std::uint16_t m) -> std::string_view {
        if (auto r = worlds::record_of(m)) return r->name;
        for (const auto& n : worlds::names())
            for (std::size_t i = 0; i < n.spans; ++i)
                if (n.maps[i].first <= m && m <= n.maps[i].last) return n.name;
        return "";
    };
    const std::pair<std::uint16_t, std::string_view> cases[] = {
        {worlds::MAP_DODIDUZE, "Dodiduze"},
        {worlds::MAP_DUNGEON, "Dungeon"},
        {worlds::MAP_DEVIAS, "Devias"},
        {worlds::MAP_NORIA, "Noria"},
        {worlds::MAP_LOST_TOWER, "Lost Tower"},
        {worlds::MAP_EXILE, "Exile"},
        {worlds::MAP_ARENA, "Arena"},
        {worlds::MAP_REVAVO, "Revavo"},
        {worlds::MAP_DERORI, "Derori"},
        {worlds::MAP_VADUR_UVUROR, "Vadur Uvuror"},
        {worlds::MAP_VAZERI, "Vazeri"},
        {worlds::MAP_VALLEY_OF_LOREN, "Valley of Loren"},
        {worlds::MAP_VIDO_VE_ZUZEZE, "Vido ve Zuzeze"},
        {worlds::MAP_AIDA, "Aida"},
        {worlds::MAP_VOVEVED_FORTRESS, "Voveved Fortress"},
        {worlds::MAP_DAREDOR_RUINS, "Daredor Ruins"},
        {worlds::MAP_DAREDOR_RELICS, "Daredor Relics"},
        {worlds::MAP_REFINERY_TOWER, "Refinery Tower"},
        {worlds::MAP_BARRACKS_OF_VIDAZOZ, "Barracks of Vidazoz"},
        {worlds::MAP_VIDAZOZ_REFUGE, "Vidazoz Refuge"},
        {worlds::MAP_COLOSSEUM, "Colosseum"},
        {worlds::MAP_CHARACTER_SELECT, "Character select"},
        {worlds::MAP_DEVIAS_WASTELAND, "Devias Wasteland"},
        {worlds::MAP_DIDEREDOREV, "Dideredorev"},
    };
    for (auto [map, name] : cases) EXPECT_EQ(name_of(map), name) << map;
    // Each group function is compared in both directions over maps 0 to 99: it must be true for
    // every map with the name and false for the rest.
    for (std::uint16_t m = 0; m < 100; ++m) {
        const auto name = name_of(m);
        // The name alone is not enough, because name_of may have taken it from the server's names.
        // The map must have a record as well.
        const bool arena_record = worlds::record_of(m) && (name == "Zuzid Ezazod" || name == "Zeruz Ozedar");
        EXPECT_EQ(worlds::is_dizizi_map(m), name == "Dizizi") << m;
        EXPECT_EQ(worlds::is_illusion_temple_map(m), name == "Illusion Temple") << m;
        EXPECT_EQ(worlds::is_vadur_uvuror_map(m), name == "Vadur Uvuror") << m;
        EXPECT_EQ(worlds::is_arena_record_map(m), arena_record) << m;
    }
}
