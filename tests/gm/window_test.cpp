// The console window in the toolkit's headless app: opened by a game master's /gm, its frame
// kept while the filter is typed into (so the field keeps the keyboard), the players list's
// rows picked by a click, and the map picker's list unfolded above its box.
#include <gtest/gtest.h>

#include "gm/gm.hpp"
#include "gm/systems.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

using engine::ecs::Entity;

class GmWindow : public toolkit_test::Toolkit {
protected:
    // The resources the plug-in's systems read are put in before it, and the mark before /gm,
    // which would be refused without it. Each test thus starts with the console open.
    void SetUp() override {
        Toolkit::SetUp();
        app.init_resource<effects::Buffs>().init_resource<chat::ChatLog>().init_resource<windows::Pictures>();
        app.add_plugins(gm::GmPlugin{});
        w().resource_mut<effects::Buffs>()->add(512, 28);
        w().write_message(chat::Said{"/gm", std::nullopt});
        frame(2);
    }
    gm::Console& console() { return *w().resource_mut<gm::Console>(); }
    // Counts the press areas, which tells whether a list is folded out without looking at its
    // drawing.
    std::size_t hits() { return count<gm::Hit>(); }
    void act(gm::ActKind k) {
        w().write_message(gm::Act{std::move(k)});
        frame(2);
    }
};

TEST_F(GmWindow, TypingKeepsTheFrameAndItsFieldWhileTheBodyFollows) {
    ASSERT_TRUE(w().resource<ui::Panes>().is_open(gm::WINDOW));
    console().players = {{"Rosk", "r", 7}, {"Bob", "b", 9}};
    // The players were put in behind the console's back, so the body has to be told to rebuild.
    console().dirty = true;
    frame();
    // The entities themselves are kept for comparison: a rebuilt frame would look the same but
    // consist of new ones, and the field in it would lose the focus.
    std::vector<Entity> frame_nodes = nodes_of(gm::WINDOW);
    ASSERT_FALSE(frame_nodes.empty());
    click({38 + 20 + 40, 24 + 44 + 7});  // the filter field
    ASSERT_TRUE(w().resource<ui::Fields>().focused(gm::WINDOW, "filter"));
    type("bo");
    frame(2);
    EXPECT_EQ(nodes_of(gm::WINDOW), frame_nodes) << "the frame was not rebuilt";
    EXPECT_TRUE(w().resource<ui::Fields>().focused(gm::WINDOW, "filter"));
    EXPECT_EQ(console().filter, "bo");
    // "bo" matches Bob in spite of the capital and does not match Rosk, so one of two rows stays.
    EXPECT_EQ(console().rows().size(), 1u);
}

struct PictureChanges {
    int seen = 0;
};
// Counts the frames in which the resource was marked as changed. It runs in PostUpdate so that
// writes made during Update are seen in the same frame.
void count_picture_changes(engine::ecs::Res<windows::Pictures> pictures, engine::ecs::ResMut<PictureChanges> changes) {
    if (pictures.is_changed()) ++changes->seen;
}

TEST_F(GmWindow, AnOpenConsoleLeavesTheItemPicturesUnmarked) {
    app.init_resource<PictureChanges>();
    app.add_systems(engine::app::PostUpdate, count_picture_changes);
    // Two frames let the mark from inserting the resource pass; the three after that must add
    // nothing while the console stays open.
    frame(2);
    const int seen = w().resource<PictureChanges>().seen;
    frame(3);
    EXPECT_EQ(w().resource<PictureChanges>().seen, seen) << "a change draws every window's item views again";
}

TEST_F(GmWindow, ARowClickPicksItsPlayer) {
    console().players = {{"Rosk", "r", 7}, {"Bob", "b", 9}};
    console().dirty = true;
    frame();
    // The list starts 82 below the window's top at 24 and its rows are 13 high, so row 1 covers y
    // 119 to 132 and the click at 125 hits Bob.
    click({120, 24 + 82 + 13 + 6});  // row 1
    EXPECT_EQ(console().picked, "Bob");
    EXPECT_EQ(w().resource<ui::Fields>().get(gm::WINDOW, "char"), "Bob");
}

TEST_F(GmWindow, TheMapPickerUnfoldsAboveItsLowBox) {
    const std::size_t folded = hits();
    act(gm::act::Pick{"map"});
    // The open list adds one press area for each map.
    EXPECT_EQ(hits(), folded + gm::MAPS.size());
    // Starts below every row on the screen, so the smallest top among the Choose areas wins: the
    // first row.
    float top = 1000;
    for (auto [e, h, v] : w().query<Entity, const gm::Hit, const hud::Virt>())
        if (std::holds_alternative<gm::act::Choose>(h.act.what)) top = std::min(top, v.top);
    // The box is at y 24 + 285 + 48 = 357. A list of 18 rows of 13 and 4 of border is 238 high, so
    // it starts at 119 and its first row, 2 further down, at 121.
    const float box = 24 + 285 + 48;
    EXPECT_FLOAT_EQ(top, box - (13.0f * 18 + 4) + 2) << "the first row of a list above the box";
    // Choosing both stores the value and folds the list, so the count of press areas returns to
    // where it began.
    act(gm::act::Choose{2, "map"});
    EXPECT_EQ(hits(), folded);
    EXPECT_EQ(console().choice("map"), "2");
}

TEST_F(GmWindow, TheWheelScrollsTheListUnderThePointerOnly) {
    for (int i = 0; i < 30; ++i) console().players.push_back({"P" + std::to_string(i)});
    // Moves the pointer first, because the wheel acts on what lies under it. One line of the wheel
    // moves a list by two rows, and a negative y moves it down.
    const auto wheel = [&](glm::vec2 at, float y) {
        pointer_at(at);
        w().write_message(engine::input::MouseWheel{engine::input::MouseScrollUnit::Line, 0, y, window});
        frame(2);
    };
    wheel({300, 200}, -1);
    EXPECT_EQ(console().player_top, 2u);
    // Fifteen rows of 13 from y 106 end at 301, so 303 is just outside and the top must stay at 2.
    wheel({300, 24 + 64 + 215}, -1);  // just below the list
    EXPECT_EQ(console().player_top, 2u);
    wheel({300, 200}, 1);
    EXPECT_EQ(console().player_top, 0u);
    act(gm::act::Tab{2});
    // At x 224 the pointer is past the items list, though at a height where the list is; at 128,
    // below, it is inside. Both axes count.
    wheel({20 + 8 + 196, 200}, -1);  // right of the items list
    EXPECT_EQ(console().item_top, 0u);
    wheel({20 + 8 + 100, 200}, -1);
    EXPECT_EQ(console().item_top, 2u);
}

}  // namespace
