// The look-up mode in the toolkit's headless app: N, Escape and the right button, the eye
// cursor, clicks on window reports, pictures and bare ground, and the hint that follows.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/input/input.hpp"
#include "engine/time/time.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "tests/wikisync/logged.hpp"
#include "drops/drops.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "wiki/plugin.hpp"
#include "wiki/wiki.hpp"
#include "wikizones/plugin.hpp"
#include "wikisync/plugin.hpp"
#include "wikisync/wikisync.hpp"
#include "vocab/hud/stats.hpp"
#include "hud/buffs.hpp"
#include "vocab/hud/buffs.hpp"

namespace {

using namespace logged::wikisync;

using engine::input::KeyCode;
using engine::render::Visibility;
namespace input = engine::input;

class Lookup : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.init_resource<chat::ChatLog>();
        app.init_resource<menu::Menu>();
        app.init_resource<hud::Typing>();
        app.init_resource<player::Press>();
        app.init_resource<windows::Pictures>();
        world::Map map;
        app.insert_resource(std::move(map));
        // Straight down onto tile (50, 60) from the middle of the window.
        w().spawn(engine::render::Transform::from_xyz(5050, 6050, 2000).looking_at({5050, 6050, 0}, {0, 1, 0}),
                  engine::render::Projection{}, player::OrbitCam{});
        app.add_plugins(wiki::WikiPlugin{});
        app.add_plugins(wikizones::WikiZonesPlugin{});
        app.add_plugins(wikisync::WikiSyncPlugin{});
        frame();
    }
    bool armed() { return w().resource<wiki::Lookup>().armed; }
    void press_key(KeyCode code, std::string_view ch) {
        key(input::Key::character(std::string(ch)), code);
        frame();
        key(input::Key::character(std::string(ch)), code, input::ButtonState::Released);
        frame();
    }
    void press_n() { press_key(KeyCode::KeyN, "n"); }
    void button(input::MouseButton b) {
        w().write_message(input::MouseButtonInput{b, input::ButtonState::Pressed, window});
        frame();
        w().write_message(input::MouseButtonInput{b, input::ButtonState::Released, window});
        frame();
    }
    std::vector<std::string> said() { return w().resource<chat::ChatLog>().tail(20); }
    bool said_has(std::string_view part) {
        for (const auto& s : said())
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
    template <class M>
    std::tuple<hud::Virt, Visibility> node() {
        for (auto [v, vis] : w().query<const hud::Virt, const Visibility, engine::ecs::With<M>>()) return {v, vis};
        ADD_FAILURE() << "no hint node";
        return {};
    }
};

TEST_F(Lookup, NArmsUnlessTypingOrInTheGameMenu) {
    press_n();
    EXPECT_TRUE(armed());
    EXPECT_TRUE(said_has("Click an item, monster, NPC or player"));
    EXPECT_EQ(w().resource<ui::CursorOverride>().file, wiki::EYE_CURSOR);
    const std::size_t lines = said().size();
    press_n();
    EXPECT_FALSE(armed());
    EXPECT_EQ(said().size(), lines) << "disarming says nothing";
    EXPECT_FALSE(w().resource<ui::CursorOverride>().file);
    w().resource<hud::Typing>().chat = true;
    press_n();
    EXPECT_FALSE(armed()) << "typing in the chat line";
    w().resource<hud::Typing>().chat = false;
    w().resource<menu::Menu>().game_open = true;
    press_n();
    EXPECT_FALSE(armed()) << "the game menu is open";
}

TEST_F(Lookup, PhoneRunsSayTap) {
    env::Scoped phone("VORN_PHONE", "");
    press_n();
    EXPECT_TRUE(said_has("Tap an item, monster, NPC or player"));
}

TEST_F(Lookup, EscapeDisarmsAndIsConsumedRightClickDisarmsAndIsNot) {
    press_n();
    key(input::Key::of(input::NamedKey::Escape), KeyCode::Escape);
    frame();
    EXPECT_FALSE(armed());
    EXPECT_FALSE(w().resource<input::ButtonInput<KeyCode>>().just_pressed(KeyCode::Escape)) << "no later system sees it";
    key(input::Key::of(input::NamedKey::Escape), KeyCode::Escape, input::ButtonState::Released);
    frame();
    press_n();
    w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Pressed, window});
    frame();
    EXPECT_FALSE(armed());
    EXPECT_TRUE(w().resource<input::ButtonInput<input::MouseButton>>().just_pressed(input::MouseButton::Right));
}

TEST_F(Lookup, OtherCursorPicturesAreLeftAlone) {
    w().resource<ui::CursorOverride>().file = "CursorRepair.OZT";
    frame();
    EXPECT_EQ(w().resource<ui::CursorOverride>().file, "CursorRepair.OZT");
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    frame();
    EXPECT_EQ(w().resource<ui::CursorOverride>().file, "CursorRepair.OZT");
}

TEST_F(Lookup, BareGroundTwiceQuicklyCancels) {
    env::Scoped off("VORN_OFFSCREEN", "1");
    press_n();
    click({320, 240});
    EXPECT_TRUE(armed());
    EXPECT_TRUE(said_has("Nothing to look up there. Double-tap to cancel."));
    EXPECT_TRUE(w().resource<player::Press>().lock) << "the hero does not walk there";
    const std::size_t lines = said().size();
    click({330, 240});
    EXPECT_FALSE(armed()) << "a second click within 0.45 s and 40 px";
    EXPECT_EQ(said().size(), lines);
}

TEST_F(Lookup, ADoubleTapCancelsOnlyWithinItsTimeAndReach) {
    env::Scoped off("VORN_OFFSCREEN", "1");
    struct Case {
        int frames_between;  // of 100 ms, after the first click's two
        glm::vec2 second;
        bool cancels;
    } cases[] = {{2, {330, 240}, true}, {3, {330, 240}, false}, {0, {360, 240}, true}, {0, {361, 240}, false}};
    for (const Case& c : cases) {
        if (!armed()) press_n();
        click({320, 240});
        frame(c.frames_between);
        click(c.second);
        EXPECT_EQ(armed(), !c.cancels) << "a second click " << 0.1 * (2 + c.frames_between) << " s later at x "
                                       << c.second.x;
        if (armed()) button(input::MouseButton::Right);
        frame(10);  // the next case's first click is no second tap
    }
}

TEST_F(Lookup, AWindowReportIsOpenedAndBoxedInGold) {
    env::Scoped off("VORN_OFFSCREEN", "1");
    env::Scoped base("VORN_WIKI", "https://w.example");
    press_n();
    w().resource<wiki::Under>().set("skill", wiki::Entry{wiki::Thing{wiki::Thing::Skill{3}}, "Poison", {100, 100, 132, 132}});
    pointer_at({110, 110});
    frame();
    const auto [rect, vis] = node<wiki::HintBox>();
    EXPECT_EQ(rect, (hud::Virt{100, 100, 132, 132}));
    EXPECT_NE(vis, Visibility::Hidden);
    EXPECT_EQ(std::get<1>(node<wiki::HintText>()), Visibility::Hidden) << "the element shows its own tooltip";
    click({110, 110});
    EXPECT_FALSE(armed());
    EXPECT_TRUE(said_has("Wiki: https://w.example/guide-skills.html#skill-3"));
}

// Windows of the registry are lifted by their place in it; the hint must still stand over the
// one it frames (here the top one of two), and its note over the box.
TEST_F(Lookup, TheHintStandsOverTheWindowItFrames) {
    app.init_resource<windows::Open>();
    press_n();
    const auto z = [&]<class M>() {
        for (const auto& g : w().query<const engine::ui::GlobalZIndex, engine::ecs::With<M>>()) return g.value;
        ADD_FAILURE() << "no hint node";
        return 0;
    };
    EXPECT_EQ(z.operator()<wiki::HintBox>(), 40) << "no window open: its own depth among the HUD's";
    w().resource<ui::Panes>().open("friends", {100, 100}, {150, 150});
    w().resource<ui::Panes>().side("command");
    std::optional<engine::ecs::Entity> ground;
    paint([&](ui::Canvas& c) { ground = c.paint("command").quad({450, 0, 190, 429}, ui::WHITE, 10); });
    pointer_at({470, 300});
    frame();
    const auto [rect, vis] = node<wiki::HintBox>();
    EXPECT_EQ(rect, (hud::Virt{450, 0, 640, 429}));
    EXPECT_NE(vis, Visibility::Hidden);
    EXPECT_GT(z.operator()<wiki::HintBox>(), get<engine::ui::GlobalZIndex>(*ground).value);
    EXPECT_GT(z.operator()<wiki::HintText>(), z.operator()<wiki::HintBox>());
}

TEST_F(Lookup, AnItemWithoutPageIsGreyWithItsNote) {
    press_n();
    items::Item unknown;
    unknown.group = 15, unknown.number = 4000;
    w().resource<windows::Pictures>().entries.push_back({unknown, "market_slot", {200, 200, 240, 240}});
    pointer_at({220, 220});
    frame();
    const auto [rect, vis] = node<wiki::HintText>();
    EXPECT_NE(vis, Visibility::Hidden);
    EXPECT_FLOAT_EQ(rect.top, 186) << "14 above the box";
    EXPECT_FLOAT_EQ((rect.left + rect.right) / 2, 220) << "centred over it";
    for (const engine::ui::Text& t : w().query<const engine::ui::Text, engine::ecs::With<wiki::HintText>>()) EXPECT_EQ(t.text, "Item: no wiki page");
    click({220, 220});
    EXPECT_FALSE(armed());
    EXPECT_TRUE(said_has("Item has no wiki page."));
}

TEST_F(Lookup, ThePotionSlotZoneComesAndGoesWithTheMode) {
    pointer_at({50, 455});
    press_n();
    const wiki::Entry* zone = w().resource<wiki::Under>().try_get("zone");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->label, "Potion slot W");
    press_n();
    EXPECT_FALSE(w().resource<wiki::Under>().try_get("zone")) << "disarming clears it";
}

// On a window wider than 4:3 the screen's mapping stands 160 px in from the left while the
// top-left labels stay pinned to the window's corner: their zones follow the labels.
TEST_F(Lookup, TheCornerLabelZonesFollowTheLabelsOnAWideWindow) {
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(1280, 720);
    press_n();
    const struct {
        glm::vec2 at;  // window pixels; the labels at scale 1.5 from x 0
        std::optional<std::string> label;
    } cases[] = {
        {{50, 12}, "Map and position"},
        {{250, 12}, "Kessa Helper"},
        {{330, 12}, std::nullopt},
        {{250, 33}, std::nullopt},  // below the helper's label, beside the map's
    };
    for (const auto& c : cases) {
        pointer_at(c.at);
        frame();
        const wiki::Entry* zone = w().resource<wiki::Under>().try_get("zone");
        EXPECT_EQ(zone ? std::optional(zone->label) : std::nullopt, c.label) << c.at.x << "," << c.at.y;
    }
    pointer_at({50, 12});
    frame();
    const wiki::Entry* zone = w().resource<wiki::Under>().try_get("zone");
    ASSERT_TRUE(zone);
    // The box is drawn in the screen's mapping: the label's place there.
    EXPECT_NEAR(zone->rect.left, -160 / 1.5f, 1e-3);
    EXPECT_NEAR(zone->rect.right, 134 - 160 / 1.5f, 1e-3);
    EXPECT_NEAR(zone->rect.top, 0, 1e-3);
    EXPECT_NEAR(zone->rect.bottom, 25, 1e-3);
}

// The buff icons stand at the top of the window, on phones against its corner at the corner
// scale: the gold box (drawn in the screen's mapping) covers the icon where it is drawn.
TEST_F(Lookup, TheGoldBoxCoversTheBuffIconWhereItIsDrawn) {
    const struct {
        const char* name;
        float width, height;
        bool touch, touch_build;
    } cases[] = {
        {"phone", 844, 390, true, true},  // corner scale 1.6, the screen's mapping at 0.75
        {"tall tablet", 768, 1024, false, true},  // pinned to the top, the screen's mapping above the bar
        {"wide", 1280, 720, false, false},
        {"4:3", 800, 600, false, false},
    };
    w().resource<hud::BuffClock>().clocks[11] = {};  // the ale: an icon with no server list
    press_n();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(c.width, c.height);
        w().resource<hud::Display>().touch = c.touch;
        w().resource<hud::Display>().touch_build = c.touch_build;
        w().resource<hud::Display>().world = true;
        pointer_out();
        frame(2);
        std::optional<engine::ui::Rect> drawn;
        for (const auto& n : w().query<const engine::ui::ComputedNode, engine::ecs::With<hud::BuffIcon>>()) drawn = n.rect();
        ASSERT_TRUE(drawn);
        pointer_at((drawn->min + drawn->max) / 2.0f);
        frame(2);
        ASSERT_TRUE(w().resource<wiki::Under>().try_get("buff"));
        const auto [box, vis] = node<wiki::HintBox>();
        EXPECT_NE(vis, Visibility::Hidden);
        const hud::Transform m = hud::scale(w().get<engine::window::Window>(window), w().resource<hud::Display>());
        EXPECT_NEAR(m.x + m.scale * box.left, drawn->min.x, 1);
        EXPECT_NEAR(m.y + m.scale * box.top, drawn->min.y, 1);
        EXPECT_NEAR(m.x + m.scale * box.right, drawn->max.x, 1);
        EXPECT_NEAR(m.y + m.scale * box.bottom, drawn->max.y, 1);
    }
}

// The highlight follows the ground under the cursor wherever the world shows, also on the strip
// between the screen's mapping and the main bar of a tall window (only clicks there are left to
// the game): 1024 x 1000 maps the screen down to y 768 and the bar up from y 918.
TEST_F(Lookup, TheHighlightLightsADropOnTheStripAboveTheBar) {
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(1024, 1000);
    std::uint16_t id = 1;
    for (int x = 20; x <= 80; ++x)
        for (int y = 30; y <= 90; ++y) {
            drops::Drop d;
            d.tile = {x, y};
            d.pos = {x * 100 + 50, y * 100 + 50};
            d.id = id++;
            w().spawn(d);
        }
    press_n();
    for (const glm::vec2 at : {glm::vec2{512, 300}, glm::vec2{512, 800}}) {
        pointer_at(at);
        frame();
        EXPECT_TRUE(w().resource<drops::HoveredDrop>().at) << at.x << "," << at.y;
    }
}

TEST_F(Lookup, LeavingPlayDisarmsAndDropsTheHint) {
    press_n();
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    frame();
    EXPECT_FALSE(armed());
    EXPECT_EQ(count<wiki::HintBox>(), 0u);
    EXPECT_FALSE(w().resource<ui::CursorOverride>().file);
}

TEST_F(Lookup, HideHeroOnlyForExactValues) {
    const engine::ecs::Entity hero = w().spawn(player::Player{}, Visibility::Inherited);
    for (const char* v : {"yes", "HUD", ""}) {
        env::Scoped hide("VORN_HIDE_HERO", v);
        frame();
        EXPECT_EQ(w().get<Visibility>(hero), Visibility::Inherited) << v;
    }
    {
        env::Scoped hide("VORN_HIDE_HERO", "hud");
        frame();
        EXPECT_EQ(w().get<Visibility>(hero), Visibility::Inherited);
        EXPECT_EQ(std::get<1>(node<wiki::HintBox>()), Visibility::Hidden);
    }
    env::Scoped hide("VORN_HIDE_HERO", "1");
    frame();
    EXPECT_EQ(w().get<Visibility>(hero), Visibility::Hidden);
}

// The interface hidden whole: a root node that shows by its display alone (no visibility of its
// own) and the model of an item picture, whose holder the windows show and hide themselves.
TEST_F(Lookup, HideHeroHidesTheWholeInterface) {
    const engine::ecs::Entity bare = w().spawn(engine::ui::Node::absolute());
    const engine::ecs::Entity holder = w().spawn(windows::ItemView{}, Visibility::Inherited);
    const engine::ecs::Entity model = w().spawn(Visibility::Inherited, engine::ecs::ChildOf{holder});
    const engine::ecs::Entity other = w().spawn(Visibility::Inherited, engine::ecs::ChildOf{bare});
    // The world's picture at a lowered 3D resolution is a root node too, but it is the world.
    const engine::ecs::Entity world = w().spawn(engine::ui::Node::absolute(), quality::WorldPicture{});
    const engine::ecs::Entity shown_world = w().spawn(engine::ui::Node::absolute(), quality::WorldPicture{}, Visibility::Inherited);
    env::Scoped hide("VORN_HIDE_HERO", "hud");
    frame();
    frame();
    EXPECT_FALSE(w().try_get<Visibility>(world)) << "the world's picture stays shown";
    EXPECT_EQ(w().get<Visibility>(shown_world), Visibility::Inherited) << "the world's picture stays shown";
    ASSERT_TRUE(w().try_get<Visibility>(bare));
    EXPECT_EQ(w().get<Visibility>(bare), Visibility::Hidden);
    EXPECT_EQ(w().get<Visibility>(model), Visibility::Hidden);
    EXPECT_EQ(w().get<Visibility>(holder), Visibility::Inherited) << "the holder is the windows' own";
    EXPECT_EQ(w().get<Visibility>(other), Visibility::Inherited) << "a child follows its hidden root";
}

TEST_F(Lookup, LeavingTheWorldForgetsTheSharing) {
    w().resource<hud::Stats>().name = "Tarq";
    support::LogCapture log;
    frame();
    EXPECT_TRUE(log.has(NO_ACCOUNT)) << "no login known: nothing is sent";
    EXPECT_TRUE(w().resource<menu::Menu>().wiki_asking);
    frame();
    EXPECT_EQ(log.count(NO_ACCOUNT), 1) << "one question per character and stay";
    w().resource<menu::Menu>().wiki_tag = "50x:Tarq";
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    frame();
    EXPECT_FALSE(w().resource<menu::Menu>().wiki_tag);
    EXPECT_FALSE(w().resource<wikisync::Link>().sent_for);
    EXPECT_FALSE(w().resource<menu::Menu>().wiki_asking);
    EXPECT_FALSE(w().resource<menu::Menu>().wiki_shared);
}

}  // namespace
