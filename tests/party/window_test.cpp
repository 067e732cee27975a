// The party window in the toolkit's app: member blocks with their X buttons by leadership,
// the help lines without a party, the life fill, the pin marker, and what repaints it.
#include <gtest/gtest.h>

#include "party_fixture.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "worlds/worlds.hpp"

namespace party_test {
namespace {

using engine::ecs::Entity;

// Each test begins with the party pane open at the side and already drawn. The helpers read the
// window back from the world, taking the entities whose ui::Part id is "party", so a test feeds a
// list frame, runs a frame and compares what is there now.
class Window : public PartyApp {
protected:
    void SetUp() override {
        PartyApp::SetUp();
        // The tests write to the map and the marks through resource_mut, so both have to exist
        // before the first of them runs.
        w().init_resource<world::Map>();
        w().init_resource<pings::Marks>();
        frame();
        w().resource_mut<ui::Panes>()->side("party");
        // Draws the pane just opened; the help line test looks at the window without running a
        // frame of its own.
        frame();
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto [part, text] : w().query<const ui::Part, const engine::ui::Text>())
            if (part.id == "party") out.push_back(text.text);
        return out;
    }
    bool shows(std::string_view text) {
        const std::vector<std::string> all = texts();
        // Both iterators must come from one vector: each call of texts() builds a new one.
        return std::ranges::find(all, text) != all.end();
    }
    std::vector<std::uint8_t> kicks() {
        std::vector<std::uint8_t> out;
        for (auto [part, k] : w().query<const ui::Part, const party::Kick>())
            if (part.id == "party") out.push_back(k.slot);
        // Sorted, so that the expected lists don't depend on the order in which the query meets
        // the blocks.
        std::ranges::sort(out);
        return out;
    }
    // The widths of the life fills drawn.
    std::vector<float> fills() {
        std::vector<float> out;
        // Only the height of 4 tells a life fill from the window's other images here, so a fill
        // drawn at another height would drop out of the list.
        for (auto [part, v, img] : w().query<const ui::Part, const hud::Virt, const engine::ui::ImageNode>())
            if (part.id == "party" && v.height() == 4) out.push_back(v.width());
        std::ranges::sort(out);
        return out;
    }
};

TEST_F(Window, WithoutAPartySevenHelpLines) {
    for (std::uint32_t id = 191; id <= 197; ++id) EXPECT_TRUE(shows(tooltip::gt(id))) << id;
    EXPECT_TRUE(shows("Party")) << "the title";
}

TEST_F(Window, XButtonsByLeadership) {
    // The first name in the list is the leader and the number is the member's slot, not the place
    // in the list. Ayla is the hero: first, she gets X buttons for slots 1, 2 and 4; second, only
    // the one for her own slot 4.
    feed(list_frame({{"Ayla", 4}, {"Rosk", 1}, {"Mira", 2}}));
    frame();
    EXPECT_EQ(kicks(), (std::vector<std::uint8_t>{1, 2, 4})) << "the leader's every block, his own too";
    feed(list_frame({{"Rosk", 1}, {"Ayla", 4}, {"Mira", 2}}));
    frame();
    EXPECT_EQ(kicks(), (std::vector<std::uint8_t>{4})) << "only the hero's own block";
    EXPECT_FALSE(shows(tooltip::gt(191)));
}

TEST_F(Window, LifeNumbersAndTheFill) {
    // The last two numbers are life and maximum, and a full fill is 147 wide. Ayla's 500 of 100 is
    // capped at 147, Tarn's 50 of 100 gives 73.5, drawn as 73, and Mira's 1 of 200 gives about
    // 0.7, so nothing is drawn. Rosk's maximum of 0 must not be divided by.
    feed(list_frame({{"Ayla", 0, 3, 130, 125, 500, 100}, {"Rosk", 1, 0, 7, 8, 5, 0}, {"Mira", 2, 0, 0, 0, 1, 200},
                     {"Tarn", 3, 0, 0, 0, 50, 100}}));
    frame();
    EXPECT_EQ(fills(), (std::vector<float>{73, 147})) << "over the maximum is full; max 0 and a fill under 1 draw none";
    EXPECT_TRUE(shows("5 of 0"));
    EXPECT_TRUE(shows("(130,125)"));
    EXPECT_TRUE(shows("(7,8)"));
}

TEST_F(Window, APinOnAnotherMapShowsAMarkerUntilTheHeroGoesThere) {
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    // One line may come of these three marks: two are Rosk's on map 3, differing in the last flag,
    // and Mira is not in the party.
    w().resource_mut<pings::Marks>()->marks = {{"Rosk", 5, 5, 0, 3, false}, {"Rosk", 9, 9, 0, 3, true}, {"Mira", 1, 1, 0, 2, true}};
    frame();
    const std::string marker = "Marker on " + std::string(worlds::server_map_name(3));
    EXPECT_TRUE(shows(marker));
    EXPECT_EQ(std::ranges::count_if(texts(), [](const std::string& t) { return t.starts_with("Marker on"); }), 1);
    w().resource_mut<world::Map>()->number = 3;
    frame();
    EXPECT_FALSE(shows(marker)) << "a pin on the current map shows nothing";
}

// Long map names stay on their one line (a second line would fall under the life bar or into
// the next block), in the map column and in the marker line alike.
TEST_F(Window, LongMapNamesKeepToOneLine) {
    feed(list_frame({{"Ayla", 0, 41, 1, 1, 10, 10}, {"Rosk", 1, 56, 1, 1, 10, 10}}));
    w().resource_mut<pings::Marks>()->marks = {{"Rosk", 9, 9, 0, 34, true}};
    frame();
    std::size_t seen = 0;
    // The scale is optional in the query, so that texts without one are measured too, at a factor
    // of 1.
    for (auto [part, text, v, scale] :
         w().query<const ui::Part, const engine::ui::Text, const hud::Virt, engine::ecs::Opt<const hud::FontScale>>()) {
        const bool map = text.text == worlds::server_map_name(41) || text.text == worlds::server_map_name(56);
        if (part.id != "party" || !(map || text.text.starts_with("Marker on"))) continue;
        ++seen;
        const float drawn = ui::text_width(text.text, false) * (scale ? scale->factor : 1.0f);
        EXPECT_LE(drawn, v.width() + 0.01f) << text.text;
    }
    // Two map names and one marker line. Without this count the test would pass with no text
    // found, as the loop would then check nothing.
    EXPECT_EQ(seen, 3u);
}

TEST_F(Window, TheHerosOwnNumbersDoNotRepaintIt) {
    feed(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    frame();
    // The entities themselves are compared, since parts spawned anew would show the same texts
    // under other handles.
    std::vector<Entity> before;
    for (auto [e, part] : w().query<Entity, const ui::Part>())
        if (part.id == "party") before.push_back(e);
    w().resource_mut<hud::Stats>()->life = 12;
    frame(2);
    std::vector<Entity> after;
    for (auto [e, part] : w().query<Entity, const ui::Part>())
        if (part.id == "party") after.push_back(e);
    EXPECT_EQ(before, after);
    w().resource_mut<ui::Panes>()->close("party");
    frame();
    EXPECT_TRUE(texts().empty()) << "closing the pane removes the window";
}

}  // namespace
}  // namespace party_test
