// The touch menu: its row table, where it stands, which players count as near, and in a
// headless app with the touch plug-in the menu built for a held player, its rows pressed and
// a target not in view.
#include <gtest/gtest.h>

#include <chrono>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/input/input.hpp"
#include "engine/render/image.hpp"
#include "engine/ui/text.hpp"
#include "logged.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tooltip/texts.hpp"
#include "touch/menu.hpp"
#include "touch/plugin.hpp"

namespace {

using namespace std::chrono_literals;
using cmdwin::Cmd;
using engine::ecs::Entity;
using touch::MenuEntry;

// Tests the player menu in two layers. The plain functions come first: the row table, the menu's
// height and corner, the row centres and the nearness rule. The MenuApp tests then run the touch
// plug-in without a screen: they spawn a player, set menu_for in Fingers, and let updates build
// the menu. What it built is read back from MenuRows, menu_rect, the log and the UI entities, and
// presses come back as cmdwin::Command messages. Updates have to follow each change, because the
// plug-in acts only when the app runs.
TEST(TouchMenu, RowTableDigest) {
    support::TableDigest d;
    int row = 1;
    for (const MenuEntry& e : touch::MENU_ENTRIES)
        d.row(row++, int(e.cmd), e.label, e.store_only ? "store" : "always");
    EXPECT_EQ(d.rows(), 8u);
    EXPECT_TRUE(d.check("5c85329df50dff18"));
}

TEST(TouchMenu, BuyComesFirstOnlyWithAStore) {
    const auto with = touch::menu_entries(true), without = touch::menu_entries(false);
    ASSERT_EQ(with.size(), 8u);
    ASSERT_EQ(without.size(), 7u);
    EXPECT_EQ(with[0].cmd, Cmd::Buy);
    EXPECT_EQ(without[0].cmd, Cmd::Trade);
    // A 22 px title and 34 px for each row: 22 + 8 * 34 = 294, and 22 + 7 * 34 = 260.
    EXPECT_EQ(touch::menu_height(8), 294);
    EXPECT_EQ(touch::menu_height(7), 260);
}

TEST(TouchMenu, PlacementBesideTheAnchor) {
    struct Case {
        const char* what;
        glm::vec2 anchor;
        std::size_t rows;
        float game_height;
        glm::vec2 corner;
    };
    // The menu is 150 wide, stands 36 from the anchor and is centred on it vertically: 200 - 260 /
    // 2 = 70. At x = 700 the right side would end at 886, past 800, so it goes left to 700 - 36 -
    // 150 = 514. Near the bottom the corner is held at view height minus menu height, 400 - 260 =
    // 140, and the limit of 0 is applied last, so 200 - 294 still gives 0.
    const Case cases[] = {
        {"fits right: 600 + 36 + 150 = 786", {600, 200}, 7, 400, {636, 70}},
        {"does not fit right, goes left", {700, 200}, 7, 400, {514, 70}},
        {"too wide either way: 0", {100, 200}, 7, 400, {0, 70}},
        {"near the top", {300, 50}, 7, 400, {336, 0}},
        {"near the bottom of a 400-high view", {300, 390}, 7, 400, {336, 140}},
        {"eight rows near the bottom", {300, 390}, 8, 400, {336, 106}},
        {"taller than the view: the top wins", {300, 390}, 8, 200, {336, 0}},
    };
    for (const Case& c : cases) {
        // The anchor at x = 100 doubles as the sign for the narrow view: right would end at 286,
        // past 260, and left would start at -86. A new case with that x gets the narrow view too.
        const float width = c.anchor.x == 100 ? 260 : 800;
        const glm::vec2 got = touch::menu_corner(c.anchor, c.rows, width, c.game_height);
        EXPECT_EQ(got, c.corner) << c.what << ": got " << got.x << "," << got.y;
    }
}

TEST(TouchMenu, RowCentresFollowTheTitle) {
    const auto rows = touch::menu_centres({636, 70}, touch::menu_entries(false));
    ASSERT_EQ(rows.size(), 7u);
    // The first number is the command, not the row's position. The centre is 636 + 150 / 2 = 711
    // across and 70 + 22 + 34 / 2 = 109 down.
    EXPECT_EQ(rows[0], (std::pair<std::size_t, glm::vec2>{0, {711, 109}}));
    // Six rows lower: 109 + 6 * 34 = 313. The seventh row carries command 10, which shows that
    // command numbers have gaps.
    EXPECT_EQ(rows[6], (std::pair<std::size_t, glm::vec2>{10, {711, 313}}));
}

TEST(TouchMenu, NearIsAliveAPlayerAndWithinTwoTiles) {
    struct Case {
        const char* what;
        player::Tile at;
        bool monster, dead, near;
    };
    const player::Tile hero{100, 100};
    // Each axis is measured by itself, so two tiles both ways is still near, although the straight
    // distance is more than two.
    const Case cases[] = {
        {"two tiles both ways", {102, 98}, false, false, true},
        {"three tiles across", {103, 100}, false, false, false},
        {"three tiles down", {100, 97}, false, false, false},
        {"a monster beside the hero", {101, 100}, true, false, false},
        {"a dead player beside the hero", {101, 100}, false, true, false},
    };
    for (const Case& c : cases) {
        // An actor left at its defaults is a living player, so a case sets only what differs from
        // that.
        actors::Actor a;
        a.tile = c.at;
        a.dead = c.dead;
        if (c.monster) a.kind = 7;
        EXPECT_EQ(touch::trade_near(a, hero), c.near) << c.what;
    }
}

// [SECTION] In the app

constexpr std::uint16_t ROSK = 0x0104;

class MenuApp : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        // Each update moves the clock by a fixed 40 ms, whatever the real time between them.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(40ms));
        app.add_plugins(engine::input::InputPlugin{});
        engine::asset::register_asset<engine::render::Image>(app);
        engine::asset::register_asset<engine::asset::Font>(app);
        app.insert_state(login::Screen::Playing);
        app.init_resource<player::Press>();
        app.add_message<cmdwin::Command>();
        app.add_plugins(touch::TouchPlugin{});
        engine::window::Window w;
        w.resolution = engine::window::WindowResolution::logical(800, 400, 1);
        app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
        // A camera that shows world (x, y) at pixel (x, 400 - y).
        engine::render::Camera cam;
        // With no window surface behind the camera, its computed size and projection are filled in
        // by hand. World (600, 300) becomes (0.5, 0.5) after the projection, which is pixel (600,
        // 100).
        cam.computed_viewport_size = {800, 400};
        cam.computed_projection = glm::scale(glm::mat4(1), {1 / 400.0f, 1 / 200.0f, 1 / 1000.0f}) *
                                  glm::translate(glm::mat4(1), {-400, -200, 0});
        app.world().spawn(cam, engine::render::GlobalTransform{}, player::OrbitCam{});
        player::Player hero;
        // The tests choose player tiles relative to this one: {128, 125} is two tiles away, {129,
        // 125} three.
        hero.tile = {126, 125};
        app.world().spawn(hero);
        app.update();
    }
    // The player, his anchor at (x, y) on the screen, on `tile`.
    Entity player(glm::vec2 anchor, player::Tile tile) {
        actors::Actor a;
        a.id = ROSK;
        a.name = "Rosk";
        a.tile = tile;
        engine::render::GlobalTransform at;
        // The y is flipped to undo the camera's flip. The projection turns z into depth alone, so
        // lowering the player by MENU_ANCHOR_UP does not shift the pixel.
        at.matrix = glm::translate(glm::mat4(1), {anchor.x, 400 - anchor.y, -touch::MENU_ANCHOR_UP});
        return app.world().spawn(std::move(a), at);
    }
    touch::Fingers& fingers() { return app.world().resource<touch::Fingers>(); }
    const touch::MenuRows& rows() { return app.world().resource<touch::MenuRows>(); }
    // A tag other than 0 asks for a menu for this id; the plug-in sets the tag back to 0 when the
    // menu closes.
    void open(std::uint16_t id) {
        fingers().menu_for = {1, id};
        app.update();
        app.update();  // the nodes' commands applied
    }
    // Counts the entities marked as MenuPart. An open menu is expected to give 1, so the marker
    // stands for the menu as a whole and not for its rows.
    std::size_t parts() {
        std::size_t n = 0;
        auto q = app.world().query<Entity, engine::ecs::With<touch::MenuPart>>();
        for (Entity e : q) n += e != Entity::null();
        return n;
    }
    // The row button of `cmd` and its label's colour.
    std::pair<Entity, engine::render::Color> row_of(Cmd cmd) {
        // The label's colour sits on a child of the row button, so the row is found by its command
        // and then its children are searched for the first with a TextColor.
        auto q = app.world().query<Entity, const touch::MenuRow, const engine::ecs::Children>();
        for (auto [e, r, kids] : q)
            if (r.command == std::size_t(cmd))
                for (Entity k : kids)
                    if (auto* c = app.world().try_get<engine::ui::TextColor>(k)) return {e, c->color};
        // ADD_FAILURE is used because ASSERT needs a function that returns void. The test is
        // marked failed but goes on with a null entity.
        ADD_FAILURE() << "no row for command " << int(cmd);
        return {Entity::null(), {}};
    }
    // Read this right after the update that handled the press. The Trade test expects exactly one
    // command on its second pass as well, so commands from earlier frames must not be in the list.
    std::vector<cmdwin::Command> sent() {
        std::vector<cmdwin::Command> out;
        for (const auto& m : app.world().resource<engine::ecs::Messages<cmdwin::Command>>().newer()) out.push_back(m.value);
        return out;
    }
    // Sets the row's state directly, with no pointer or finger involved, and runs the one update
    // in which the plug-in reacts.
    void press(Entity row) {
        *app.world().get_mut<engine::ui::Interaction>(row) = engine::ui::Interaction::Pressed;
        app.update();
    }

    engine::app::App app;
    support::LogCapture log;
};

TEST_F(MenuApp, AMenuBesideThePlayerWithItsRowsAndRect) {
    player({600, 200}, {128, 125});
    open(ROSK);
    ASSERT_EQ(parts(), 1u);
    ASSERT_EQ(rows().rows.size(), 7u);
    EXPECT_EQ(rows().rows[0], (std::pair<std::size_t, glm::vec2>{0, {711, 109}}));
    ASSERT_TRUE(fingers().menu_rect);
    EXPECT_EQ(fingers().menu_rect->first, glm::vec2(636, 70));
    // The rectangle is stored as two opposite corners, not as corner and size: 636 + 150 = 786 and
    // 70 + 260 = 330.
    EXPECT_EQ(fingers().menu_rect->second, glm::vec2(786, 330));
    EXPECT_TRUE(log.has(logged::touch::MENU_FOR, ROSK, 636.0f, 70.0f, "0, 2, 3, 4, 8, 9, 10"));
    auto q = app.world().query<const engine::ui::Text>();
    bool titled = false;
    for (const auto& t : q) titled = titled || t.text == "Rosk";
    EXPECT_TRUE(titled) << "the title is the player's name";
}

TEST_F(MenuApp, AStoreAddsBuyOnTop) {
    trade::Store store;
    // Stores are looked up by player id, so this entry is what makes Rosk a shopkeeper.
    store.titles[ROSK] = "cheap wings";
    app.world().insert_resource(std::move(store));
    player({600, 390}, {128, 125});
    open(ROSK);
    ASSERT_EQ(rows().rows.size(), 8u);
    EXPECT_EQ(rows().rows[0].first, std::size_t(Cmd::Buy));
    ASSERT_TRUE(fingers().menu_rect);
    EXPECT_EQ(fingers().menu_rect->second.y - fingers().menu_rect->first.y, 294);
    // Centred on 390 the menu would start at 243 and run out of view; it is held at 400 - 294 =
    // 106.
    EXPECT_EQ(fingers().menu_rect->first.y, 106) << "kept within the 400-high view";
}

TEST_F(MenuApp, TradeIsGreyAtThreeTilesWhiteAtTwoAndPressableEither) {
    struct Case {
        player::Tile at;
        bool grey;
    };
    // Both passes share one app, so each must close its menu and remove its player before the next
    // spawns another with the same id.
    for (const Case c : {Case{{129, 125}, true}, Case{{128, 127}, false}}) {
        const Entity e = player({600, 200}, c.at);
        open(ROSK);
        const auto [row, colour] = row_of(Cmd::Trade);
        EXPECT_EQ(colour == engine::render::WHITE, !c.grey) << c.at.x << "," << c.at.y;
        EXPECT_EQ(row_of(Cmd::Party).second, engine::render::WHITE) << "only Trade turns grey";
        press(row);
        const auto out = sent();
        // Grey is only a colour here: distance does not stop the command from being sent.
        ASSERT_EQ(out.size(), 1u) << "the grey row still sends";
        EXPECT_EQ(out[0].cmd, Cmd::Trade);
        EXPECT_EQ(out[0].key, ROSK);
        EXPECT_EQ(fingers().menu_for.tag, 0) << "a pick closes the menu";
        EXPECT_TRUE(log.has(logged::touch::MENU_PICK, 0, ROSK));
        // The pick clears menu_for at once, but the entities and the row list are checked only
        // after further updates have removed them.
        app.update();
        app.update();
        EXPECT_EQ(parts(), 0u);
        EXPECT_TRUE(rows().rows.empty());
        EXPECT_FALSE(fingers().menu_rect);
        app.world().despawn(e);
    }
}

TEST_F(MenuApp, AHoverIsNoPick) {
    player({600, 200}, {128, 125});
    open(ROSK);
    *app.world().get_mut<engine::ui::Interaction>(row_of(Cmd::Duel).first) = engine::ui::Interaction::Hovered;
    app.update();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(fingers().menu_for.tag, 1);
}

TEST_F(MenuApp, ATargetNotInViewClosesAtOnce) {
    // No actor with this id was spawned, so there is nothing to place the menu beside, and the
    // request itself is withdrawn.
    open(0x0777);
    EXPECT_EQ(fingers().menu_for.tag, 0);
    EXPECT_EQ(parts(), 0u);
    EXPECT_TRUE(rows().rows.empty());
    EXPECT_FALSE(fingers().menu_rect);
}

TEST_F(MenuApp, ABuiltMenuStaysWhileItsPlayerWalksOff) {
    const Entity e = player({600, 200}, {128, 125});
    open(ROSK);
    const auto before = rows().rows;
    // Both the place on screen and the tile change, so a menu that was placed again would show it
    // in its rows.
    app.world().get_mut<engine::render::GlobalTransform>(e)->matrix = glm::translate(glm::mat4(1), {100, 300, -60});
    app.world().get_mut<actors::Actor>(e)->tile = {140, 140};
    app.update();
    EXPECT_EQ(rows().rows, before);
    app.world().despawn(e);
    app.update();
    EXPECT_EQ(rows().rows, before) << "not even gone from view moves it";
    EXPECT_EQ(parts(), 1u);
    // One line over all these updates shows that the menu was built once and not once a frame.
    EXPECT_EQ(log.count(logged::touch::MENU_FOR), 1);
}

}  // namespace
