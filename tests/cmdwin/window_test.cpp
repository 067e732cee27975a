// The command window in the toolkit's headless app: the D key, arming and disarming, the
// aiming cursor and pick, commands aimed from elsewhere with the walk-up, and following.
#include <gtest/gtest.h>

#include "cmdwin/plugin.hpp"
#include "cmdwin/systems.hpp"
#include "party/plugin.hpp"
#include "support/digest/digest.hpp"
#include "tests/ui/toolkit.hpp"
#include "engine/ui/text.hpp"
#include "tooltip/texts.hpp"

namespace {

using engine::ecs::Entity;
namespace input = engine::input;
using engine::input::KeyCode;
using namespace cmdwin;

// Collects the social requests that the window's systems send, so that a test can read them after
// the frame in which they were written.
struct Heard {
    std::vector<social::Social> requests;
};

// The tests drive the command plug-in through messages, keys and clicks, run frames, and then read
// the resources it leaves behind: the armed command, the follow, the chat lines and the requests
// in Heard. The world around it is set by hand, hovered player and tiles included.
class CmdApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // Each frame advances the clock by a fixed 50 ms, so results do not depend on how fast the
        // machine runs.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(50)));
        app.init_resource<menu::Menu>().init_resource<actors::Actors>().init_resource<combat::Hovered>();
        app.init_resource<guild::Guild>().init_resource<party::Party>().init_resource<chat::ChatLog>();
        app.init_resource<wiki::Lookup>().init_resource<wiki::Under>().init_resource<Heard>();
        app.add_plugins(CommandPlugin{});
        // Stands in for the receiver of the requests and copies each one into Heard as it is read.
        app.add_systems(engine::app::Update,
                        [](engine::ecs::MessageReader<social::Social> r, engine::ecs::ResMut<Heard> h) {
                            for (const social::Social& s : r.read()) h->requests.push_back(s);
                        });
        w().resource_mut<hud::Stats>()->name = "Ayla";
        w().resource_mut<hud::Stats>()->level = 50;
        player::Player hero;
        // All distances in these tests are counted from this tile: a player at {133, 125} is 3
        // tiles away.
        hero.tile = {130, 125};
        hero_entity = w().spawn(std::move(hero));
        frame();
    }

    // Spawns another player and enters him in the id table as well. Commands name their target by
    // id, so without the entry he would count as not in view.
    Entity other(std::uint16_t id, std::string name, player::Tile tile) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        a.tile = tile;
        const Entity e = w().spawn(std::move(a));
        w().resource<actors::Actors>().by_id[id] = e;
        return e;
    }
    // The release goes with the press so that the key is not left held when the next call presses
    // it again.
    void press_d() {
        key(input::Key::character("d"), KeyCode::KeyD);
        key(input::Key::character("d"), KeyCode::KeyD, input::ButtonState::Released);
        frame();
    }
    // Press and release fall in separate frames, as with a real click, so the pick is handled
    // while the button is down.
    void right_click() {
        w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Pressed, window});
        frame();
        w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Released, window});
        frame();
    }
    bool open() { return w().resource<ui::Panes>().is_open(WINDOW); }
    std::optional<Armed::Command> armed() { return w().resource<Armed>().armed; }
    // Takes the requests out of Heard, so each call returns just those sent since the last one. A
    // second call that comes back empty proves that nothing was sent twice.
    std::vector<std::string> requests() {
        std::vector<std::string> out;
        for (const social::Social& s : std::exchange(w().resource<Heard>().requests, {})) out.push_back(social::text(s));
        return out;
    }
    // Unlike requests(), this leaves the log as it is. Tests therefore look at the last line or
    // compare the count before and after.
    std::vector<std::string> lines() {
        std::vector<std::string> out;
        for (const auto& l : w().resource<chat::ChatLog>().strip) out.push_back(l.text);
        return out;
    }
    void command(Cmd c, std::uint16_t key) {
        w().write_message(Command{c, key});
        frame();
    }
    player::Player& hero() { return *w().get_mut<player::Player>(hero_entity); }

    Entity hero_entity;
};

// Each obstacle is taken away before the next is set, so every refused press has one cause. The
// window is closed at the start of each of them, so a press that got through would open it.
TEST_F(CmdApp, DTogglesTheWindowExceptWhileTypingInTheMenuOrOnTheEventMaps) {
    press_d();
    EXPECT_TRUE(open());
    press_d();
    EXPECT_FALSE(open());
    w().resource_mut<hud::Typing>()->chat = true;
    press_d();
    EXPECT_FALSE(open()) << "typing";
    w().resource_mut<hud::Typing>()->chat = false;
    w().resource_mut<menu::Menu>()->game_open = true;
    press_d();
    EXPECT_FALSE(open()) << "game menu";
    w().resource_mut<menu::Menu>()->game_open = false;
    for (const std::uint16_t map : {18, 23, 53}) {
        w().insert_resource(world::Map{});
        w().resource_mut<world::Map>()->number = map;
        press_d();
        EXPECT_FALSE(open()) << map;
    }
}

TEST_F(CmdApp, ClosingTheWindowDisarmsItsCommandButNotTheFans) {
    press_d();
    frame();
    // In these tests the window's left edge is at x = 450. The point lies inside the first row of
    // the first page, which is Trade.
    click({450 + ROW_X + 50, FIRST_ROW_Y + 10});
    ASSERT_TRUE(armed());
    EXPECT_EQ(armed()->cmd, Cmd::Trade);
    press_d();
    EXPECT_FALSE(armed()) << "the window's command goes with the window";
    // An Arm message arms a command without the window, and the command is marked as coming from
    // the fan. The mark is what keeps it armed while the window is closed.
    w().write_message(Arm{Cmd::Duel});
    frame();
    ASSERT_TRUE(armed());
    EXPECT_TRUE(armed()->fan);
    // Further frames with the window closed show that the disarming does not catch up with the
    // fan's command later.
    frame(3);
    EXPECT_TRUE(armed()) << "a fan command stays without the window";
}

// A pick ends the aiming whether or not it succeeds, so the command has to be armed again before
// each further click.
TEST_F(CmdApp, TheAimingCursorShowsOverTheWorldAndAPickOutOfReachIsDropped) {
    const Entity rosk = other(0x104, "Rosk", {133, 125});
    press_d();
    w().write_message(Arm{Cmd::Trade});
    pointer_at({100, 200});
    frame();
    EXPECT_EQ(w().resource<ui::CursorOverride>().file, AIM_CURSOR);
    pointer_at({550, 200});
    frame();
    EXPECT_FALSE(w().resource<ui::CursorOverride>().file) << "the normal pointer over the window";
    pointer_at({100, 200});
    // Hovered is written directly, since no scene is drawn in which the pointer could find a
    // player.
    w().resource<combat::Hovered>().actor = rosk;
    right_click();
    EXPECT_FALSE(armed());
    EXPECT_TRUE(requests().empty()) << "3 tiles away";
    EXPECT_FALSE(w().resource<ui::CursorOverride>().file);
    ASSERT_FALSE(lines().empty()) << "the dropped pick is said";
    EXPECT_EQ(lines().back(), "Too far away.");
    w().write_message(Arm{Cmd::Trade});
    frame();
    w().resource<combat::Hovered>().actor.reset();
    right_click();
    EXPECT_EQ(lines().back(), "No player there: right-click a player next to you.");
    w().resource<combat::Hovered>().actor = rosk;

    // Two tiles off in x and one in y is within reach, while three in x was not. The request shows
    // the id in decimal: 0x104 is 260.
    w().get_mut<actors::Actor>(rosk)->tile = {132, 124};
    w().write_message(Arm{Cmd::Trade});
    frame();
    right_click();
    EXPECT_EQ(requests(), std::vector<std::string>{"Trade(260)"});
}

// The pick's right press is the command's alone: a button left held after it cast the hero's skill
// at whatever stood under the pointer, a monster included, in the same frame.
TEST_F(CmdApp, ThePicksRightPressIsNotLeftHeldForTheSkills) {
    using input::MouseButton;
    const Entity rosk = other(0x104, "Rosk", {131, 125});
    // Both outcomes of a pick must use up the press: one on nobody, which sends nothing, and one
    // on a player.
    for (const std::optional<Entity> under : {std::optional<Entity>{}, std::optional<Entity>{rosk}}) {
        w().write_message(Arm{Cmd::Trade});
        pointer_at({100, 200});
        frame();
        w().resource<combat::Hovered>().actor = under;
        // The button is checked before its release is sent. After the release it would read as not
        // pressed in any case, and the test would prove nothing.
        w().write_message(input::MouseButtonInput{MouseButton::Right, input::ButtonState::Pressed, window});
        frame();
        EXPECT_FALSE(armed());
        EXPECT_FALSE(w().resource<input::ButtonInput<MouseButton>>().pressed(MouseButton::Right))
            << (under ? "a pick on Rosk" : "a pick on nobody");
        w().write_message(input::MouseButtonInput{MouseButton::Right, input::ButtonState::Released, window});
        frame();
    }
    // Two rounds but one request, because the first pick had no player under it.
    EXPECT_EQ(requests(), std::vector<std::string>{"Trade(260)"});
}

TEST_F(CmdApp, TheTagUnderThePointerNamesTheArmedCommandsPlayerInHisReachColour) {
    const Entity rosk = other(0x104, "Rosk", {131, 125});
    // Looks for the tag by its part id and its text together, and gives its colour, or nothing if
    // no tag with Rosk's name is on screen.
    auto tag = [&]() -> std::optional<engine::render::Color> {
        for (auto [part, text, colour] : w().query<const ui::Part, const engine::ui::Text, const engine::ui::TextColor>())
            if (part.id == "command_tag" && text.text == "Rosk") return colour.color;
        return std::nullopt;
    };
    pointer_at({100, 200});
    w().resource<combat::Hovered>().actor = rosk;
    frame(2);
    EXPECT_FALSE(tag()) << "nothing armed";
    w().write_message(Arm{Cmd::Whisper});
    frame(2);
    ASSERT_TRUE(tag());
    EXPECT_EQ(*tag(), ui::WHITE);
    // Ten tiles away. The tag turns red even for Whisper, a command that is sent at any distance
    // when it comes from elsewhere.
    w().get_mut<actors::Actor>(rosk)->tile = {140, 125};
    frame(2);
    ASSERT_TRUE(tag());
    EXPECT_EQ(*tag(), engine::render::Color::linear(1, 0, 0, 1)) << "out of reach";
}

TEST_F(CmdApp, ARefusedPickPrintsItsLine) {
    const Entity rosk = other(0x104, "Rosk", {131, 125});
    // One member, even without a name, is enough for the hero to count as being in a party. Rosk
    // stands next to him, so the refusal comes from the rules and not from the distance.
    w().resource<party::Party>().members.push_back({});
    w().write_message(Arm{Cmd::Join});
    pointer_at({100, 200});
    frame();
    w().resource<combat::Hovered>().actor = rosk;
    right_click();
    EXPECT_TRUE(requests().empty());
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines().back(), "You are in a party already.");
}

// Three distances decide what happens to a trade: at 5 tiles the hero walks up and the request
// waits, at 2 it is sent, and at 11 it is dropped with a line.
TEST_F(CmdApp, ATradeFromTheCardWalksUpFirstAndOtherCommandsGoAtAnyDistance) {
    const Entity rosk = other(0x104, "Rosk", {135, 125});
    command(Cmd::Trade, 0x104);
    EXPECT_TRUE(requests().empty());
    // The waiting request is kept in Walking while Following moves the hero. The follow has no
    // name, which sets it apart from one the player asked for.
    ASSERT_TRUE(w().resource<Walking>().wait);
    EXPECT_TRUE(w().resource<Following>().active);
    EXPECT_FALSE(w().resource<Following>().name) << "a walk-up follow has no name";
    // The target is brought closer instead of waiting for the hero to walk, which comes to the
    // same for the distance.
    w().get_mut<actors::Actor>(rosk)->tile = {132, 125};
    frame(2);
    EXPECT_EQ(requests(), std::vector<std::string>{"Trade(260)"});
    EXPECT_FALSE(w().resource<Walking>().wait);
    frame(2);
    EXPECT_TRUE(requests().empty()) << "sent once";

    w().get_mut<actors::Actor>(rosk)->tile = {141, 125};
    command(Cmd::Trade, 0x104);
    EXPECT_TRUE(requests().empty());
    EXPECT_EQ(lines().back(), "Too far away.");
    command(Cmd::Whisper, 0x104);
    EXPECT_EQ(requests(), std::vector<std::string>{"Whisper(\"Rosk\")"});
    // No player has this id, so even Whisper, which has no limit of distance, is turned down.
    command(Cmd::Whisper, 0x999);
    EXPECT_EQ(lines().back(), "Too far away.") << "not in view";
}

// The three ways a follow ends are tried in turn: a goal set by the player, the target's death,
// and a change of map.
TEST_F(CmdApp, AFollowStopsWhenThePlayerMovesTheHeroOrTheTargetGoes) {
    const Entity rosk = other(0x104, "Rosk", {131, 125});
    w().write_message(social::Social{social::Social::Follow{0x104}});
    frame();
    EXPECT_EQ(lines().back(), "Following Rosk.");
    ASSERT_TRUE(w().resource<Following>().active);
    hero().goal = player::Tile{100, 100};
    frame();
    EXPECT_FALSE(w().resource<Following>().active);
    EXPECT_EQ(lines().back(), "Stopped following Rosk.");

    // The goal must be cleared first, or the new follow would begin with the hero already sent
    // elsewhere.
    hero().goal.reset();
    w().write_message(social::Social{social::Social::Follow{0x104}});
    frame();
    w().get_mut<actors::Actor>(rosk)->dead = true;
    frame();
    EXPECT_EQ(lines().back(), "Stopped following Rosk.");

    w().get_mut<actors::Actor>(rosk)->dead = false;
    // Five tiles away again, so the trade starts a walk-up and with it a follow without a name.
    w().get_mut<actors::Actor>(rosk)->tile = {135, 125};
    command(Cmd::Trade, 0x104);
    // Counted after the command, so the comparison covers only what the change of map adds.
    const std::size_t before = lines().size();
    w().write_message(world::MapSwitched{});
    frame(2);
    EXPECT_FALSE(w().resource<Following>().active);
    EXPECT_EQ(lines().size(), before) << "a walk-up follow ends without a line";
}

// Other windows write the pane registry every frame in the client; the window is rebuilt only
// when what it shows changes, so its tabs and rows keep the press that lands on them.
TEST_F(CmdApp, TabsAndRowsTakeClicksWhileOtherWindowsWriteThePanesEveryFrame) {
    // Marks the registry as changed in every frame without changing anything in it. A window
    // rebuilt on that mark alone would lose its nodes between a press and its release.
    app.add_systems(engine::app::Update, [](engine::ecs::ResMut<ui::Panes> panes) { panes.set_changed(); });
    press_d();
    frame();
    const std::size_t nodes = nodes_of(std::string(WINDOW)).size();
    // The entity is kept because the number of nodes cannot show a rebuild: a new set would have
    // the same size.
    const Entity first = nodes_of(std::string(WINDOW)).front();
    frame(3);
    EXPECT_TRUE(w().alive(first)) << "not rebuilt while nothing it shows changed";
    EXPECT_EQ(nodes_of(std::string(WINDOW)).size(), nodes);
    // Tabs start 12 from the window's edge and are 56 apart, so the second one is hit at x = 538.
    click({450 + 12 + 56 * 1 + 20, 33 + 10});  // the Social tab
    EXPECT_EQ(w().resource<Page>().tab, 1);
    // The Social page's rows must be in place before the next click can land on one.
    frame();
    click({450 + ROW_X + 50, FIRST_ROW_Y + 10});  // Whisper, the Social page's first row
    ASSERT_TRUE(armed());
    EXPECT_EQ(armed()->cmd, Cmd::Whisper);
}

// The row appears at level 10 exactly, and while the window is open: neither the level nor the
// buff needs it to be closed and opened again.
TEST_F(CmdApp, TheGlobalChatRowWaitsForLevelTenAndTheConsoleRowForItsBuff) {
    w().resource_mut<hud::Stats>()->level = 9;
    press_d();
    w().resource<Page>().tab = 1;
    frame(2);
    EXPECT_EQ(count<ChatButton>(), 0u);
    w().resource_mut<hud::Stats>()->level = 10;
    frame(2);
    EXPECT_EQ(count<ChatButton>(), 1u);
    w().resource<Page>().tab = 2;
    frame(2);
    EXPECT_EQ(count<ConsoleButton>(), 0u);
    w().init_resource<effects::Buffs>();
    w().resource<effects::Buffs>().add(512, 28);
    frame(2);
    EXPECT_EQ(count<ConsoleButton>(), 1u);
}

// From 63 the next row is at 93. A spacer then adds its 15 to the step of 30, which puts the third
// at 138. Spacers get no entry of their own in the layout.
TEST(CommandPages, RowsStepThirtyAndSpacersFifteen) {
    auto ys = [](std::uint8_t page) {
        std::vector<float> out;
        for (const PlacedRow& r : layout(page)) out.push_back(r.y);
        return out;
    };
    EXPECT_EQ(ys(0), (std::vector<float>{63, 93, 138, 168, 198, 228, 273}));
    EXPECT_EQ(ys(2), (std::vector<float>{63, 93, 138, 168}));
}

TEST(CommandPages, EveryCommandButtonNamesItsGuidePage) {
    support::TableDigest d;
    for (std::uint8_t i = 0; i < 3; ++i) {
        // The window's left edge is passed in as 100, so the three tabs are hit at x = 132, 188
        // and 244.
        const auto e = help_at({100 + 12 + 56 * i + 20, 40}, 100, 0);
        ASSERT_TRUE(e);
        d.row(e->label, std::get<wiki::Thing::Guide>(e->thing.what).page);
    }
    std::vector<std::pair<Cmd, std::optional<wiki::Entry>>> found;
    for (std::uint8_t page = 0; page < 2; ++page)
        for (const PlacedRow& r : layout(page))
            if (r.row.kind == RowKind::Command) found.emplace_back(r.row.cmd, help_at({100 + ROW_X + 50, r.y + 10}, 100, page));
    // Sorted by the command's number, so moving a row within its page or to the other one does not
    // change the digest.
    std::ranges::sort(found, {}, [](const auto& f) { return std::uint8_t(f.first); });
    for (const auto& [c, e] : found) {
        ASSERT_TRUE(e) << word(c);
        d.row(e->label, std::get<wiki::Thing::Guide>(e->thing.what).page);
    }
    EXPECT_TRUE(d.check("6163788d27be3557"));
}

}  // namespace
