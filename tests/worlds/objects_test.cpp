// The object tables against the design tables (row counts and digests of every row), sampled
// model files, looks, lights and seats, the objects map 2 hides and adds, the hall props and
// how a prop comes to rest.
#include "worlds/objects.hpp"

#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "support/sandbox/sandbox.hpp"

namespace {

// The seat digest takes the pose as a word, so it does not depend on the numbers behind the enum.
// A value outside the four gives "?" and shows up as a changed digest.
std::string_view pose_name(worlds::Pose p) {
    switch (p) {
    case worlds::Pose::Sit: return "Sit";
    case worlds::Pose::Lean: return "Lean";
    case worlds::Pose::Heal: return "Heal";
    case worlds::Pose::Throne: return "Throne";
    }
    return "?";
}

TEST(ObjectTables, MatchTheDesignTables) {
    // One digest per table. The row count shows an added or lost row at once, and the digest
    // catches a changed value that a count alone would miss.
    support::TableDigest looks, lights, glints, seats, hidden, dodiduze, items, added;
    for (const auto& [w, t, l] : worlds::look_rows())
        looks.row(w, t, l.slides, l.period, l.slide, l.rule, l.light, l.brightness, l.special, l.special_texture, l.shine,
                  l.shine_mesh, l.only, l.only_mesh, l.hide, l.hide_mesh, l.curtain);
    for (const auto& [w, t, r] : worlds::light_rows())
        lights.row(w, t, r.kind, r.p, r.offset, r.colour, r.radius, r.per_scale, r.fire, r.live);
    for (const auto& [w, t, r] : worlds::glint_rows())
        glints.row(w, t, r.texture, r.a, r.b, r.kind, r.p, r.offset, r.colour, r.c, r.bone, r.flag);
    for (const auto& s : worlds::seat_rows()) seats.row(s.world, s.type, s.directed, pose_name(s.pose), s.height);
    for (const auto& h : worlds::hidden_rows()) hidden.row(h.type, h.x, h.y);
    for (const auto& d : worlds::dodiduze_rows()) dodiduze.row(d.first, d.last, d.name);
    for (auto name : worlds::item_models()) items.row(name);
    for (auto name : worlds::added_models()) added.row(name);
    // The folders that load models, with their bounds and every type they leave out, and the
    // few types of folder 75 that have one.
    support::TableDigest models, folder75;
    for (const auto& r : worlds::model_rows()) {
        std::vector<int> left_out;
        // Spans include both ends: 3 to 5 adds 3, 4 and 5. Written out like this, the row stays
        // the same when a span is split in two without changing which types it covers.
        for (const auto& span : r.except)
            for (int t = span.first; t <= span.last; ++t) left_out.push_back(t);
        models.row(r.world, r.bound, left_out);
    }
    // Tries types 0 to 199 and takes in only those with a model, so the row count is the number of
    // types that have one, 16.
    for (std::int16_t t = 0; t < 200; ++t)
        if (const auto file = worlds::object_model(75, t)) folder75.row(*file);
    // Holds references, so the digests above must be filled first and outlive this array. When a
    // table changes on purpose, its count and digest here have to change with it.
    const struct {
        const char* table;
        const support::TableDigest& d;
        std::size_t rows;
        const char* hex;
    } cases[] = {
        {"looks", looks, 123, "f80ca1d2966834a1"},   {"lights", lights, 35, "ec6487d984338eab"},
        {"glints", glints, 77, "78fbbb26cb0ee0dd"},  {"seats", seats, 19, "9c1c1642b8479a30"},
        {"hidden", hidden, 16, "cbd57db1e4de20e7"},  {"dodiduze", dodiduze, 37, "08055c69361459bd"},
        {"item models", items, 39, "9744d01a8db7600d"}, {"added models", added, 9, "5646a9a5bc419fa5"},
        {"model folders", models, 23, "9d962152a3aed4fd"}, {"folder 75", folder75, 16, "6afc871eb87edab2"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.d.rows(), c.rows) << c.table;
        EXPECT_TRUE(c.d.check(c.hex)) << c.table;
    }
}

TEST(ObjectTables, ModelFiles) {
    using O = std::optional<std::string>;
    // The same type can differ between the two functions: for type 59 in folder 2, object_file
    // gives a path and object_model gives nothing. Numbered files count from one, so type 0 is
    // Object01. The lower-case "object119" is meant as it stands, since paths are compared letter
    // by letter.
    const struct {
        bool model;  // object_model, else object_file
        std::uint32_t world;
        std::int16_t type;
        O file;
    } cases[] = {
        {false, 2, 0, "Object2/Object01.bmd"},   {false, 3, 118, "Object3/object119.bmd"},
        {false, 3, 117, "Object3/Object118.bmd"}, {false, 1, 13, std::nullopt},
        {false, 1, 3, "Object1/Tree04.bmd"},     {false, 7, 8203, "Object1/Tree04.bmd"},
        {false, 7, 16203, "Object1/Tree04.bmd"}, {false, 2, 59, "Object2/Object60.bmd"},
        {false, 2, -1, std::nullopt},            {false, 9, 24000, "Item/Sword02.bmd"},
        {true, 2, 59, std::nullopt},             {true, 2, 60, std::nullopt},
        {true, 2, 58, "Object2/Object59.bmd"},   {true, 5, 24039, std::nullopt},
        {true, 0, 24000, "Item/Sword02.bmd"},    {true, 3, 24038, "Item/MagicBox06.bmd"},
        {true, 3, 24108, "Object3/KessaWastelandGate.bmd"}, {true, 3, 24109, std::nullopt},
        {true, 6, 0, std::nullopt},              {true, 76, 1, std::nullopt},
        {true, 75, 5, "Object75/Object06.bmd"},  {true, 75, 6, std::nullopt},
        {true, 3, 118, "Object3/object119.bmd"}, {true, 3, 100, std::nullopt},
        {true, 11, 5, std::nullopt},             {true, 11, 6, "Object11/Object07.bmd"},
        {true, 43, 60, std::nullopt},            {true, 43, 61, "Object43/Object62.bmd"},
        {true, 1, 153, "Object1/Beer03.bmd"},    {true, 1, 154, std::nullopt},
        {true, 2, 8203, "Object1/Tree04.bmd"},   {true, 10, 199, "Object10/Object200.bmd"},
    };
    for (const auto& c : cases) {
        // The flag picks the function, and it is printed first when a case fails, so the message
        // shows which of the two went wrong.
        const O got = c.model ? worlds::object_model(c.world, c.type) : worlds::object_file(c.world, c.type);
        EXPECT_EQ(got, c.file) << c.model << " " << c.world << " " << c.type;
    }
}

TEST(ObjectTables, SampledLooksLightsGlintsAndSeats) {
    EXPECT_FALSE(worlds::object_look(1, 53));
    const auto l = worlds::object_look(38, 76);
    // Stops the test here if the row is gone, because reading the empty optional below would be
    // undefined.
    ASSERT_TRUE(l);
    EXPECT_TRUE(l->slides);
    EXPECT_FLOAT_EQ(l->period, 100000);
    EXPECT_FLOAT_EQ(l->slide[0], -0.00001f);
    EXPECT_FLOAT_EQ(l->light[0], 0.52f);
    EXPECT_TRUE(l->only && l->only_mesh == 0 && l->special && l->special_texture == 0);
    EXPECT_EQ(worlds::object_look(31, 51)->special_texture, -2);
    EXPECT_TRUE(worlds::object_look(3, 19)->curtain);
    EXPECT_FLOAT_EQ(worlds::object_look(9, 82)->brightness, 1);

    const auto gate = worlds::object_lights(1, 55);
    // The count is asserted, not just expected, since the next lines index into the list. The
    // glints below are handled the same way.
    ASSERT_EQ(gate.size(), 2u);
    EXPECT_FLOAT_EQ(gate[1].offset[0], 150);
    EXPECT_TRUE(gate[0].fire);
    EXPECT_EQ(worlds::object_lights(43, 3).size(), 1u);
    EXPECT_TRUE(worlds::object_lights(3, 19)[0].live);
    EXPECT_TRUE(worlds::object_lights(1, 1).empty());

    const auto g = worlds::object_glints(5, 19);
    ASSERT_EQ(g.size(), 6u);
    EXPECT_EQ(g[3].bone, 19);
    EXPECT_FLOAT_EQ(g[3].c, -100);
    EXPECT_FLOAT_EQ(g[4].b, 1.5f);
    EXPECT_EQ(worlds::object_glints(39, 76).size(), 10u);

    // A seat is compared whole: whether it is directed, the pose and the height. A type without a
    // seat gives an empty result, as the last check shows.
    EXPECT_EQ(worlds::operate(31, 77), (worlds::Seat{true, worlds::Pose::Throne, 80}));
    EXPECT_EQ(worlds::operate(1, 133), (worlds::Seat{true, worlds::Pose::Lean, 160}));
    EXPECT_FALSE(worlds::operate(2, 58));
}

TEST(ObjectTables, HiddenOnlyOnMapTwoInsideTheSquare) {
    // Takes the place in tiles and turns it into world units of 100 a tile, so 249.8 becomes
    // 24980.
    const auto obj = [](std::int16_t t, float cx, float cy) { return vorn::MapObj{t, {cx * 100, cy * 100, 0}, {}, 1}; };
    EXPECT_TRUE(worlds::hidden(2, obj(0, 249.8f, 11.1f)));
    EXPECT_TRUE(worlds::hidden(2, obj(14, 246.2f, 8.9f)));
    // From here each case changes one thing in the first hidden object: the map, the type, x from
    // 249.8 to 250.1, or y from 11.1 to 10.8. Each change alone is enough to keep the object
    // visible.
    EXPECT_FALSE(worlds::hidden(3, obj(0, 249.8f, 11.1f)));
    EXPECT_FALSE(worlds::hidden(2, obj(1, 249.8f, 11.1f)));
    EXPECT_FALSE(worlds::hidden(2, obj(0, 250.1f, 11.1f)));
    EXPECT_FALSE(worlds::hidden(2, obj(0, 249.8f, 10.8f)));
}

TEST(ObjectTables, ExtraObjectsFollowTheGateModel) {
    vorn::Terrain terrain;
    terrain.height.assign(vorn::CELLS, 0.0f);
    // Lists only the kinds, in the order returned. That order is part of the check, and the test
    // further down picks an object by its index.
    const auto kinds = [&](std::uint16_t map, bool gate) {
        std::vector<std::int16_t> out;
        for (const auto& o : worlds::extra_objects(map, terrain, gate)) out.push_back(o.kind);
        return out;
    };
    // Without the gate model, map 2 gets another set of props instead of only losing the gate,
    // while map 82 gets nothing at all.
    EXPECT_EQ(kinds(2, true), (std::vector<std::int16_t>{24107, 100, 14, 14, 14}));
    EXPECT_EQ(kinds(2, false), (std::vector<std::int16_t>{14, 14, 14, 110, 100, 111, 111}));
    EXPECT_EQ(kinds(82, true), (std::vector<std::int16_t>{24108}));
    EXPECT_TRUE(kinds(82, false).empty());
    // Index 3 is the second of the three objects of kind 14 in the list with the gate.
    const auto o = worlds::extra_objects(2, terrain, true)[3];
    EXPECT_FLOAT_EQ(o.position.x, 24378);
    EXPECT_FLOAT_EQ(o.angles.z, 27);
    EXPECT_FLOAT_EQ(o.scale, 1.2f);
}

TEST(ObjectTables, HallPropsAndHowTheyRest) {
    vorn::Terrain terrain;
    terrain.height.assign(vorn::CELLS, 0.0f);
    const auto with = worlds::hall_props(true, 100, terrain);
    // The props come in groups of 3, 8, 17 and 8, 36 in all. With the flag off there is one less.
    EXPECT_EQ(with.size(), 3u + 8 + 17 + 8);
    EXPECT_EQ(worlds::hall_props(false, 100, terrain).size(), 35u);
    // Index 3 follows the first group of three, so this is the first of the eight wall props.
    // Index 11 below, 3 + 8, starts the group after them.
    const auto& [wall, rest] = with[3];  // first wall prop
    EXPECT_EQ(wall.kind, 24023);
    EXPECT_FLOAT_EQ(wall.position.y, 6300);
    EXPECT_EQ(wall.angles, glm::vec3(-90, 8, 90));
    // std::get throws if the prop rests in some other way, so this line also checks that a wall
    // prop leans against something.
    EXPECT_FLOAT_EQ(std::get<worlds::Against>(rest).dy, 1);
    const auto& rack = with[11];  // first rack item
    EXPECT_EQ(rack.first.kind, 24030);
    EXPECT_FLOAT_EQ(rack.first.position.x, 20252);
    EXPECT_FLOAT_EQ(rack.first.position.y, 5540);

    // The lowest and highest corners of a model's box. Its middle is at x 10 and y 10, its bottom
    // at z 5.
    const std::vector<glm::vec3> box = {{-10, -20, 5}, {30, 40, 25}};
    const struct {
        // Level{100} puts the bottom at 100, so z moves by 95; an item is centred too, by -10 in x
        // and y. Against{0, 1} moves the far side in y from 40 to 0, centres x and sets the bottom
        // at 0. Against{-1, 0} does the same with the low x side, moving it from -10 to 0.
        worlds::Rest rest;
        bool item;
        glm::vec3 want;
    } cases[] = {
        {worlds::Level{100}, false, {0, 0, 95}},
        {worlds::Level{100}, true, {-10, -10, 95}},
        {worlds::Against{0, 1}, false, {-10, -40, -5}},
        {worlds::Against{-1, 0}, false, {10, -10, -5}},
    };
    for (const auto& c : cases) EXPECT_EQ(worlds::settle(box, c.rest, c.item), c.want);
    // With no points there is no box to measure, and the prop stays where it is.
    EXPECT_EQ(worlds::settle({}, worlds::Against{0, 1}, false), glm::vec3(0));
}

class Models : public support::Sandbox {
protected:
    Models() : Sandbox("vorn-objects", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA"}) {}
    // The base class goes first; the data and overlay paths are then set below its root, so the
    // test sees only the files it puts there.
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
    }
};

TEST_F(Models, AnAddedModelIsPresentInTheDataFolder) {
    // Asked before and after the file is written: the answer has to follow the disk, so a result
    // remembered from the first call would fail the next check.
    EXPECT_FALSE(worlds::has_model(24105));
    // One letter is enough content, since only the file's presence counts and the model is not
    // read.
    put(root / "Data/Object3/KessaMarketCrest.bmd", "x");
    EXPECT_TRUE(worlds::has_model(24105));
    EXPECT_FALSE(worlds::has_model(24107));
    // An item type is not one of the added models, and its file is not in this folder either.
    EXPECT_FALSE(worlds::has_model(24000));
}

}  // namespace
