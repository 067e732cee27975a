// The world map window in an app: its picture prepared once per world (from the world's picture
// file or its walk grid, with the marks file), its tree built when opened, rebuilt only when
// what it shows changes and gone when closed; the pins of marks, monsters, the party, listed
// players and the hero; the fortress and touch layouts; the legend; and the reset on leaving
// play.
#include <gtest/gtest.h>

#include "engine/app/state.hpp"
#include "fixture.hpp"
#include "mapview/picture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/mapview/logged.hpp"

namespace mapview_test {

using namespace logged::mapview;
namespace {

using mapview::PinKind;

class Window : public MapApp {
protected:
    void write_marks(std::uint32_t world, std::vector<tf::MapMark> marks) {
        tf::write(data.path() / "Local" / "Eng" / "Minimap" / fmt::format("Minimap_World{}_eng.bmd", world),
                  tf::marks_file(marks));
    }
    void write_picture(std::uint32_t world) {
        tf::write(data.path() / fmt::format("World{}", world) / "mini_map.OZT",
                  tf::ozt(tf::Pic::solid(64, 64, 10, 120, 200)));
    }
    void open() {
        w().resource<ui::Panes>().open(mapview::PANE, {0, 0}, {640, 430});
        frame();
    }
    mapview::MiniMap& mini() { return w().resource<mapview::MiniMap>(); }
    void on_map(std::uint16_t number, std::uint32_t world) {
        auto& m = w().resource<world::Map>();
        m.number = m.info.map = number;
        m.info.world = world;
    }
    void party(std::vector<party::Member> members) { w().insert_resource(party::Party{std::move(members)}); }
    // The legend's names: the labels at x 28.
    std::vector<std::pair<std::string, engine::render::Color>> legend_names() {
        std::vector<std::pair<std::string, engine::render::Color>> out;
        for (auto [t, v, c] : w().query<const engine::ui::Text, const hud::Virt, const engine::ui::TextColor>())
            if (v.left == 28 && v.top < 100) out.emplace_back(t.text, c.color);
        return out;
    }
};

// [SECTION] The picture

TEST_F(Window, PreparesThePictureOncePerWorld) {
    write_picture(1);
    write_marks(1, {{1, 10, 20, 0, "Guard"}, {2, 30, 40, 0, "Entrance to Karutan"}, {2, 50, 60, 0, "To the Keep"}});
    open();
    EXPECT_EQ(mini().world, 1u);
    EXPECT_FALSE(mini().generated) << "the world's own picture";
    ASSERT_EQ(mini().marks.size(), 2u) << "a name never shown is dropped";
    EXPECT_EQ(mini().marks[1].name, "To the Keep");
    const auto* image = w().resource<assets::Images>().try_get(mini().picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2048u);
    EXPECT_EQ(roots(), 1u) << "built in the frame its picture is ready";
    EXPECT_EQ(pins_of(PinKind::Npc).size(), 1u);
    EXPECT_EQ(pins_of(PinKind::Gate).size(), 1u);

    // Closing and opening again, or another map of the same world, reads no file.
    const auto picture = mini().picture;
    std::filesystem::remove(data.path() / "World1" / "mini_map.OZT");
    close();
    EXPECT_EQ(roots(), 0u);
    open();
    on_map(7, 1);
    frame();
    EXPECT_EQ(mini().picture, picture);

    // A new world drops the old picture from the store.
    on_map(2, 3);
    frame();
    EXPECT_FALSE(w().resource<assets::Images>().try_get(picture));
    EXPECT_TRUE(mini().generated) << "a picture made for the map";
    EXPECT_TRUE(mini().marks.empty());
}

TEST_F(Window, SomeWorldsAlwaysDrawTheirWalkGrid) {
    const struct {
        std::uint16_t map;
        std::uint32_t world, folder;
        bool generated;
    } cases[] = {
        {34, 34, 34, true},  // the picture file is never used
        {3, 3, 3, true},
        {82, 5, 82, false},  // map 82 keeps its own folder
    };
    for (const auto& c : cases) {
        write_picture(c.folder);
        on_map(c.map, c.world);
        open();
        EXPECT_EQ(mini().world, c.folder) << c.map;
        EXPECT_EQ(mini().generated, c.generated) << c.map;
        close();
    }
}

TEST_F(Window, LeavingPlayKeepsThePictureAndAsksForTheListAgain) {
    open_ready();
    mini().fetched = 0;
    mini().served = std::vector<mapview::Mark>{};
    w().resource<mapview::Served>().lists[0] = {};
    w().resource<mapview::Served>().asked.insert(0);
    const auto picture = mini().picture;
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    frame();
    EXPECT_FALSE(mini().fetched);
    EXPECT_FALSE(mini().served);
    EXPECT_TRUE(w().resource<mapview::Served>().lists.empty());
    EXPECT_TRUE(w().resource<mapview::Served>().asked.empty());
    EXPECT_EQ(mini().world, 1u) << "the picture stays for the next stay on this world";
    EXPECT_EQ(mini().picture, picture);
}

// [SECTION] The tree

TEST_F(Window, BuildsOnceAndAgainOnlyWhenWhatItShowsChanges) {
    support::LogCapture log;
    mini().marks = {{"Guard", 130.5f, 128.5f, std::nullopt, 0, false}};
    open_ready();
    ASSERT_EQ(roots(), 1u);
    EXPECT_TRUE(log.has(DRAWN_OVER));
    const Entity first = root();
    frame();
    hero_at({131, 129});  // moving only moves pictures
    w().resource<mapview::View>().zoom = 2;
    frame(2);
    EXPECT_EQ(root(), first);

    w().resource<world::Map>().number = 0;  // the map's data changes nothing shown
    w().resource_mut<mapview::MiniMap>()->generated = true;  // but any write to the picture's resource does
    frame();
    const Entity rebuilt = root();
    EXPECT_NE(rebuilt, first);
    EXPECT_FALSE(w().alive(first));

    actor(0x30, "Hound", 130, 130, 1);  // a monster comes into view on a drawn grid
    frame();
    EXPECT_NE(root(), rebuilt);
    EXPECT_EQ(log.count(DRAWN_OVER), 1) << "logged when the window appears";

    close();
    EXPECT_EQ(roots(), 0u);
    EXPECT_TRUE(nodes_of(mapview::PANE).empty());
}

TEST_F(Window, AloneTheLegendNamesTheHeroInGold) {
    open_ready();
    const auto names = legend_names();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].first, "Ayla");
    EXPECT_EQ(names[0].second, engine::render::Color::linear8(255, 205, 50));
    EXPECT_TRUE(pins_of(PinKind::Member).empty());
    ASSERT_EQ(pins_of(PinKind::Hero).size(), 1u);
    EXPECT_EQ(pins_of(PinKind::Hero)[0].name, "Ayla");
    EXPECT_EQ(pins_of(PinKind::Hero)[0].size, 12);
    for (const char* line : {"Ctrl+click: ping", "Shift+click: pin / remove", "Right-click pin: remove", "Wheel: zoom",
                             "Drag: move", "Double-click: reset", "Ping", "Pin", "NPC", "Gate"})
        EXPECT_TRUE(shows_text(line)) << line;
}

TEST_F(Window, PartyMembersOnOtherMapsAreListedButNotPinned) {
    party({member("Ayla", 0, 128, 128), member("Rosk", 0, 100, 90), member("Mira", 3, 10, 10)});
    open_ready();
    const auto names = legend_names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[1].first, "Rosk");
    EXPECT_EQ(names[1].second, engine::render::Color::linear8(70, 200, 255)) << "slot 1's colour";
    EXPECT_EQ(names[2].first, "Mira");
    const auto members = pins_of(PinKind::Member);
    ASSERT_EQ(members.size(), 1u) << "not the hero, not the member on map 3";
    EXPECT_EQ(members[0].name, "Rosk");
}

TEST_F(Window, MarksMonstersAndListedPlayers) {
    const struct {
        bool generated, served;
        std::size_t npcs;
        const char* why;
    } cases[] = {
        {true, false, 3, "the file's mark and the living monsters and NPCs in view, less a war target and the fortress's hidden"},
        {true, true, 0, "the web list replaces the marks and the monsters"},
        {false, false, 1, "a world picture: marks only"},
    };
    actor(0x20, "Hound", 130, 130, 1);
    actor(0x21, "Dead Hound", 131, 130, 1).dead = true;
    actor(0x22, "Smith", 125, 128, 251);
    actor(0x23, "Rosk", 126, 127, std::nullopt);
    actor(0x24, "War Ball", 132, 130, 1).war_target = true;
    actor(0x25, "Hidden Orc", 133, 130, 1).hidden = true;
    for (const auto& c : cases) {
        mini().marks = {{"Guard", 120.5f, 120.5f, std::nullopt, 0, false}};
        mini().generated = c.generated;
        mini().served = c.served ? std::optional<std::vector<mapview::Mark>>(std::vector<mapview::Mark>{}) : std::nullopt;
        open_ready();
        EXPECT_EQ(pins_of(PinKind::Npc).size(), c.npcs) << c.why;
        close();
    }
    mini().generated = true;
    open_ready();
    std::vector<std::string> names;
    for (const auto& p : pins_of(PinKind::Npc)) names.push_back(p.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Guard", "Hound", "Smith"})) << "marks first, then by server id";

    // A listed player who is a member on this map is shown once, as a member.
    party({member("Ayla", 0, 128, 128), member("Rosk", 0, 126, 127)});
    w().insert_resource(gm_map::GmPlayers{0, {{"Rosk", 126, 127, false, false, false}, {"Bot", 140, 140, true, false, false}}});
    frame();
    EXPECT_EQ(pins_of(PinKind::Member).size(), 1u);
    ASSERT_EQ(pins_of(PinKind::Listed).size(), 1u);
    EXPECT_EQ(pins_of(PinKind::Listed)[0].name, "Bot");
    EXPECT_TRUE(shows_text("Bot (AI)"));
}

TEST_F(Window, TheFortressKeepsOnlyTheKeepsNpc) {
    on_map(34, 34);
    voveved::Voveved fortress;
    fortress.state = 1;
    w().insert_resource(std::move(fortress));
    mini().marks = {{"Keeper", 228.5f, 48.5f, std::nullopt, 0, false},
                    {"Guard", 100.5f, 48.5f, std::nullopt, 0, false},
                    {"Gate", 50.5f, 50.5f, std::nullopt, 0, true}};
    open_ready();
    ASSERT_EQ(pins_of(PinKind::Npc).size(), 1u);
    EXPECT_EQ(pins_of(PinKind::Npc)[0].name, "Keeper");
    EXPECT_EQ(pins_of(PinKind::Gate).size(), 1u) << "gates stay";
    w().resource<voveved::Voveved>().state = 0;
    frame();
    EXPECT_EQ(pins_of(PinKind::Npc).size(), 2u) << "the event over, every NPC again";
}

TEST_F(Window, TouchLayoutsOfSmallScreens) {
    auto& display = w().resource<hud::Display>();
    display.touch = true;
    const auto close_at = [&](float height) {
        w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(640, height);
        frame();
        std::optional<hud::Virt> out;
        for (auto [v, e] : w().query<const hud::Virt, Entity, engine::ecs::With<mapview::MapClose>>()) out = v;
        return out;
    };
    open_ready();
    const auto small = close_at(459);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->right, 643);
    EXPECT_TRUE(shows_text("Tap: ping"));
    EXPECT_TRUE(shows_text("Pinch all the way out: whole map"));
    EXPECT_FALSE(shows_text("Wheel: zoom"));
    const auto tall = close_at(460);
    ASSERT_TRUE(tall);
    EXPECT_EQ(*tall, (hud::Virt{613, 3, 643, 28})) << "the desktop close button";
    EXPECT_TRUE(shows_text("Wheel: zoom")) << "no touch on the map yet";
    w().resource<mapview::Touched>().on = true;
    frame();
    EXPECT_TRUE(shows_text("Tap: ping")) << "after a touch on the map";
}

TEST_F(Window, TheLegendGrowsWithItsLines) {
    party({member("Ayla", 0, 128, 128), member("Rosk", 0, 100, 90), member("Mira", 0, 10, 10)});
    open_ready();
    std::optional<hud::Virt> panel;
    for (auto [v, bg] : w().query<const hud::Virt, const engine::ui::BackgroundColor>())
        if (v.left == 12 && v.top == 12) panel = v;
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->bottom, 147) << "six help lines and three names";
    EXPECT_EQ(panel->right, 148);
}

TEST_F(Window, PinsWithoutTheirPicturesAreLeftOut) {
    std::filesystem::remove(data.path() / "Interface" / "mini_map_ui_npc.OZT");
    std::filesystem::remove(data.path() / "Interface" / "mini_map_ui_cancel.OZT");
    mini().marks = {{"Guard", 120.5f, 120.5f, std::nullopt, 0, false}, {"Gate", 50.5f, 50.5f, std::nullopt, 0, true}};
    open_ready();
    EXPECT_TRUE(pins_of(PinKind::Npc).empty());
    EXPECT_EQ(pins_of(PinKind::Gate).size(), 1u);
    EXPECT_EQ(count<mapview::MapClose>(), 0u) << "no close picture, no close button";
    EXPECT_TRUE(shows_text("NPC")) << "the key's text stays without its picture";
}

}  // namespace
}  // namespace mapview_test
