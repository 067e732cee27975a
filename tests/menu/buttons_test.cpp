// What the menu's buttons, sliders and rows do: every action on the record, the panes, the
// helper's settings and the line; the steps of the frame-rate, resolution and mana buttons;
// the sliders' values, drags and wheel; the lit rows; and a click through the real overlay.
#include <gtest/gtest.h>

#include <functional>

#include "bugreport/send.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/menu/fixture.hpp"
#include "tests/menu/logged.hpp"
#include "tests/wiki/logged.hpp"
#include "ui/stacking.hpp"
#include "vocab/windows/on_top.hpp"

namespace menu {

using namespace logged::menu;
using namespace logged::wiki;
namespace {

using menu_test::Entity;
namespace eui = engine::ui;
namespace input = engine::input;

using B = Btn;

// [SECTION] Actions

TEST(Act, WhatEachButtonDoesToTheRecord) {
    // Pairs a starting state with the change expected of the button. The want step runs on a copy
    // of the record that the before step has set up, and the whole record is compared, so a field
    // changed on the side fails the case too.
    struct Case {
        Btn b;
        std::function<void(Menu&)> before;
        std::function<void(Menu&)> want;  // the record after, from `before`'s
    };
    auto none = [](Menu&) {};
    // Cases without a before step start from a fresh Menu, so a switch is expected at the opposite
    // of its default: auto attack goes off, the whisper sound on. The sound download goes both
    // ways: with area at 1 it is put to 0, and with master at 20 effects, music and area go to 50
    // while master stays.
    const Case cases[] = {
        {{B::ExitGame}, none, [](Menu& m) { m.leave = 0, m.leave_at = 7, m.leave_count = 5; }},
        {{B::SwitchCharacter}, none, [](Menu& m) { m.leave = 2, m.leave_at = 7, m.leave_count = 5; }},
        {{B::Options}, [](Menu& m) { m.game_open = true; }, [](Menu& m) { m.game_open = false, m.options_open = true; }},
        {{B::CloseMenu}, [](Menu& m) { m.game_open = true; }, [](Menu& m) { m.game_open = false; }},
        {{B::CloseOptions}, [](Menu& m) { m.options_open = true; }, [](Menu& m) { m.options_open = false; }},
        {{B::Tab, 2}, none, [](Menu& m) { m.tab = 2; }},
        {{B::Quality, 0}, none, [](Menu& m) { m.fps = 30, m.scale = 50, m.enhanced_effects = false; }},
        {{B::Quality, 4}, none, [](Menu& m) { m.fps = 60, m.scale = 75, m.enhanced_effects = false; }},  // 4 mod 3
        {{B::Quality, 2}, [](Menu& m) { m.enhanced_effects = false, m.scale = 50; }, [](Menu& m) { m.fps = 60, m.scale = 100, m.enhanced_effects = true; }},
        {{B::FrameRate, 120}, none, [](Menu& m) { m.fps = 120; }},
        {{B::Resolution, 50}, none, [](Menu& m) { m.scale = 50; }},
        {{B::SplitChat, 1}, none, [](Menu& m) { m.split_chat = true, m.upright_chat = false; }},
        {{B::UprightChat, 0}, none, [](Menu& m) { m.split_chat = false, m.upright_chat = false; }},
        {{B::WindowLayout, 1}, none, [](Menu& m) { m.big_windows = true; }},
        {{B::PadLayout, 2}, none, [](Menu& m) { m.pad = pad_layout::Pad::Desktop; }},
        {{B::AutoAttack}, none, [](Menu& m) { m.auto_attack = false; }},
        {{B::WhisperSound}, none, [](Menu& m) { m.whisper_sound = true; }},
        {{B::EnhancedEffects}, none, [](Menu& m) { m.enhanced_effects = false; }},
        {{B::WheelZoom}, none, [](Menu& m) { m.wheel_zoom = false; }},
        {{B::TapInspects}, none, [](Menu& m) { m.tap_inspects = true; }},
        {{B::PlayerNames}, none, [](Menu& m) { m.show_player_names = false; }},
        {{B::KeepAwake}, none, [](Menu& m) { m.awake = false; }},
        {{B::UsageStats}, none, [](Menu& m) { m.stats = false; }},
        {{B::FrameRateStep}, [](Menu& m) { m.fps = 0; }, [](Menu& m) { m.fps = 30; }},
        {{B::FrameRateStep}, [](Menu& m) { m.fps = 60; }, [](Menu& m) { m.fps = 120; }},
        {{B::ResolutionStep}, [](Menu& m) { m.scale = 75; }, [](Menu& m) { m.scale = 100; }},
        {{B::DownloadSounds}, [](Menu& m) { m.area = 1; }, [](Menu& m) { m.area = 0; }},
        {{B::DownloadSounds}, [](Menu& m) { m.master = 20; }, [](Menu& m) { m.effects = m.music = m.area = 50; }},
        {{B::CloseMove}, [](Menu& m) { m.move_open = true; }, [](Menu& m) { m.move_open = false; }},
        {{B::BarGameMenu}, [](Menu& m) { m.bar_menu = true; }, [](Menu& m) { m.bar_menu = false, m.game_open = true; }},
        {{B::BarMove}, [](Menu& m) { m.bar_menu = true; }, [](Menu& m) { m.bar_menu = false, m.move_open = true; }},
        {{B::BarHelp}, [](Menu& m) { m.bar_menu = true; }, [](Menu&) {}},  // the bar's menu stays
        {{B::ReportProblem}, [](Menu& m) { m.game_open = true; }, [](Menu& m) { m.game_open = false, m.report = true; }},
        {{B::News}, [](Menu& m) { m.game_open = true; }, [](Menu& m) { m.game_open = false, m.news = true; }},
        {{B::MusicVolume}, none, [](Menu&) {}},  // the sliders' own system moves them
    };
    for (const Case& c : cases) {
        Menu m;
        c.before(m);
        Menu want = m;
        c.want(want);
        // The 7 comes back as leave_at in the two leaving cases. No panes, helper, line or log are
        // handed over, so the buttons work on the record alone here.
        Act a{m, 7};
        act(c.b, a);
        EXPECT_EQ(m, want) << "button " << int(c.b.tag) << " " << c.b.value;
    }
}

TEST(Act, StatsSwitchReachesTheSenders) {
    Menu m;
    Act a{m};
    act({B::UsageStats}, a);
    EXPECT_FALSE(bugreport::SEND.load());
    // SEND is one flag for the whole process, so the second press is also what leaves it on for
    // the tests after this one.
    act({B::UsageStats}, a);
    EXPECT_TRUE(bugreport::SEND.load());
}

TEST(Act, TheManaStepRunsThroughTheHelpersLevels) {
    Menu m;
    m.drink_mana = false;
    helper::Setup setup;
    std::vector<std::string> shown;
    // Seven presses go once round and one further: five levels, off, and 10% again. The text needs
    // both the switch in the menu record and the level in the helper's setup, as neither tells the
    // value alone.
    for (int i = 0; i < 7; ++i) {
        Act a{m};
        a.helper = &setup;
        act({B::ManaStep}, a);
        shown.push_back(mana_value(m.drink_mana, setup.config.mana_at));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"10%", "20%", "30%", "50%", "70%", "Off", "10%"}));
    // Level 4 lies between two steps, and the button goes up to the next one, 5. Mana is switched
    // on at this point, left so by the seventh press; from off, the step would start at 10%.
    setup.config.mana_at = 4;
    Act a{m};
    a.helper = &setup;
    act({B::ManaStep}, a);
    EXPECT_EQ(setup.config.mana_at, 5);
    EXPECT_TRUE(a.helper_changed);
    act({B::ManaLevel, 0}, a);
    EXPECT_FALSE(m.drink_mana);
    EXPECT_EQ(setup.config.mana_at, 5) << "off leaves the level";
    act({B::ManaLevel, 3}, a);
    EXPECT_TRUE(m.drink_mana);
    EXPECT_EQ(setup.config.mana_at, 3);
}

TEST(Act, PanesOfTheBarsMenu) {
    Menu m;
    ui::Panes panes;
    Act a{m};
    a.panes = &panes;
    std::vector<std::vector<std::string_view>> open;
    for (int i = 0; i < 3; ++i) {
        act({B::BarHelp}, a);
        open.push_back(panes.ids());
    }
    EXPECT_EQ(open, (std::vector<std::vector<std::string_view>>{{"help"}, {"help chat"}, {}}));
    act({B::BarMap}, a);
    EXPECT_EQ(panes.rect("map"), (ui::Rect{0, 0, 640, 430}));
    act({B::BarMap}, a);
    EXPECT_FALSE(panes.is_open("map")) << "with the map open it only closes";
    act({B::BarGuild}, a);
    EXPECT_TRUE(panes.is_open("guild"));
    EXPECT_TRUE(a.panes_changed);
}

TEST(Act, AWarpGoesOutUnlessTheHeroIsDead) {
    auto line = net::Net::loose();
    line.in_world->store(true);
    Menu m;
    m.move_open = true;
    Act a{m};
    a.line = line.net.get();
    a.hero_dead = true;
    act({B::Warp, 0x1234}, a);
    EXPECT_TRUE(m.move_open);
    EXPECT_FALSE(line.packets.try_recv());
    a.hero_dead = false;
    act({B::Warp, 0x1234}, a);
    EXPECT_FALSE(m.move_open);
    // The warp's number goes low byte first: 0x1234 ends the packet as 0x34, 0x12. The second
    // byte, 0x0A, is the packet's length of ten.
    EXPECT_EQ(line.packets.try_recv(), (std::vector<std::uint8_t>{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 0x34, 0x12}));
}

TEST(Act, GuidesAndTheDeletionPageOpenNothingOffscreen) {
    env::Scoped offscreen("VORN_OFFSCREEN", "1");
    Menu m;
    m.options_open = m.game_open = true;
    chat::ChatLog log;
    Act a{m};
    a.log = &log;
    support::LogCapture lines;
    act({B::WikiPrivacy}, a);
    act({B::Shortcuts}, a);
    act({B::DeleteAccount}, a);
    EXPECT_FALSE(m.options_open || m.game_open);
    std::string said;
    for (const auto& l : log.strip) said += l.text + "\n";
    EXPECT_NE(said.find("/privacy.html"), std::string::npos) << said;
    EXPECT_NE(said.find("/guide-commands-and-keys.html"), std::string::npos) << said;
    // Three buttons were pressed but two lines are counted: the deletion page is logged under a
    // line of its own, checked next.
    EXPECT_EQ(lines.count(PAGE, support::any_text, support::any_text, "not opened"), 2) << "no browser offscreen";
    EXPECT_TRUE(lines.has(DELETE_PAGE, "not opened"));
}

TEST(Steps, FrameRateResolutionAndMana) {
    EXPECT_EQ(next_fps(30, false), 60);
    EXPECT_EQ(next_fps(60, false), 120);
    // With true as the second argument 120 is passed over, so 60 goes back to 30. Values off the
    // list have an answer too: 0 gives 30, and a scale of 33 gives 100.
    EXPECT_EQ(next_fps(60, true), 30);
    EXPECT_EQ(next_fps(120, false), 30);
    EXPECT_EQ(next_fps(0, false), 30);
    EXPECT_EQ(next_scale(100), 50);
    EXPECT_EQ(next_scale(50), 75);
    EXPECT_EQ(next_scale(75), 100);
    EXPECT_EQ(next_scale(33), 100);
    const std::uint8_t next[] = {1, 2, 3, 5, 5, 7, 7};
    // A level between two steps goes up to the nearest one, 4 to 5 and 6 to 7, and a level on a
    // step goes to the following one, 3 to 5. Level 7 is not in the table: from there the button
    // switches mana off.
    for (std::uint8_t l = 0; l < 7; ++l) EXPECT_EQ(next_mana(l), next[l]) << int(l);
}

// [SECTION] Sliders

TEST(Sliders, ValueUnderThePointer) {
    // The desktop bar runs from 258 to 382, and the value is the pointer's share of those 124,
    // rounded and held between 0 and 100. At 258.6 the share is 0.48 percent and gives 0, at 258.7
    // it is 0.56 and gives 1, and at 320 it is 62 of 124, so 50.
    const Bar desk = slider_bar(std::nullopt, true, false);
    const struct {
        float x;
        std::uint8_t v;
    } cases[] = {{250, 0}, {258, 0}, {258.6f, 0}, {258.7f, 1}, {320, 50}, {382, 100}, {500, 100}};
    for (const auto& c : cases) EXPECT_EQ(slider_value(desk, c.x), c.v) << c.x;
    EXPECT_EQ(slider_bar(std::nullopt, true, true).wheel, 1);
    EXPECT_EQ(desk.wheel, 5);
    const Placement p{.x = 10, .v = 500, .k = 1.2f, .fs = 15, .sw = 200};
    const Bar phone = slider_bar(p, false, false);
    EXPECT_FLOAT_EQ(phone.x0, 10 + 500 - 31 - 45 - 200 - 6);
    EXPECT_EQ(slider_value(phone, phone.x0 + 55), 30) << "tens on the phone";
    EXPECT_EQ(phone.wheel, 10);
}

TEST(Sliders, WhatEachSliderWritesAndLogs) {
    Menu m;
    m.master = 50;
    support::LogCapture log;
    // The sound slider writes effects and area together, and the return value tells whether
    // anything changed, so the same 80 again gives false. The logged loudness takes master into
    // account: with master at 0, effects at 60 are logged as 0.00.
    EXPECT_TRUE(set_slider(m, B::SoundVolume, 80));
    EXPECT_EQ(std::tuple(m.effects, m.area), std::tuple(80, 80));
    EXPECT_TRUE(log.has(SOUND_VOLUME, 80, 0.10));
    EXPECT_FALSE(set_slider(m, B::SoundVolume, 80));
    EXPECT_TRUE(set_slider(m, B::MusicVolume, 100));
    EXPECT_TRUE(log.has(MUSIC_VOLUME, 100, 0.09));
    EXPECT_TRUE(set_slider(m, B::AreaVolume, 100));
    EXPECT_TRUE(log.has(AREA_VOLUME, 100, 0.08));
    EXPECT_TRUE(set_slider(m, B::MasterVolume, 0));
    EXPECT_TRUE(log.has(MASTER_VOLUME, 0));
    EXPECT_TRUE(set_slider(m, B::EffectsVolume, 60));
    EXPECT_TRUE(log.has(EFFECTS_VOLUME, 60, 0.00));
    EXPECT_EQ(m.area, 100) << "effects alone leaves the area sound";
}

class Clicks : public menu_test::MenuApp {};

TEST_F(Clicks, DraggingAndTurningADesktopSlider) {
    record.options_open = true;
    record.tab = 2;
    start();
    pointer_at({300, 150});  // the music bar: 147 to 163
    frame();
    mouse(input::ButtonState::Pressed);
    frame();
    // The pointer is 42 into a bar 124 wide, 33.9 percent, so 34. At 600 it is past the right end
    // and the value stops at 100.
    EXPECT_EQ(m().music, 34);
    pointer_at({600, 300});  // the drag follows the pointer off the bar
    frame();
    EXPECT_EQ(m().music, 100);
    // A held button keeps the pointer reported past the window's edge: the drag stands still
    // there and follows again once the pointer is back.
    for (glm::vec2 out : {glm::vec2{300, 520}, glm::vec2{-40, 150}, glm::vec2{700, 150}}) {
        pointer_at(out);
        frame();
        // Following the pointer would give 34 at 300 and 0 at -40, so an unchanged 100 tells that
        // the drag stood still.
        EXPECT_EQ(m().music, 100) << out.x << "," << out.y;
    }
    pointer_at({300, 150});
    frame();
    EXPECT_EQ(m().music, 34);
    mouse(input::ButtonState::Released);
    frame();
    // Were the drag still going, music would read 50 here, as 320 is the middle of the bar. The
    // wheel moves the bar under the pointer by 5 a notch, or by 1 with shift held, so effects go
    // to 5 and then to 4.
    pointer_at({258 + 62, 185});  // over the effects bar
    wheel(1);
    frame();
    EXPECT_EQ(m().effects, 5);
    EXPECT_EQ(m().music, 34) << "the drag ended";
    w().resource<input::ButtonInput<input::KeyCode>>().press(input::KeyCode::ShiftLeft);
    wheel(-1);
    frame();
    EXPECT_EQ(m().effects, 4);
}

TEST_F(Clicks, TheOptionButtonOpensTheOptionsAndTheirTabsSwitch) {
    record.game_open = true;
    start();
    // Three buttons of 30 make the 90, and 14 more reaches into the fourth. The later clicks need
    // the page that the earlier ones opened, so their order matters.
    click({320, 123 + 90 + 14});  // the fourth button
    EXPECT_FALSE(m().game_open);
    EXPECT_TRUE(m().options_open);
    click({237 + 56 + 28, 54});  // the Display tab
    EXPECT_EQ(m().tab, 1);
    click({369, 106});  // the frame rate's value box
    EXPECT_EQ(m().fps, 120);
    click({320, 288});  // Close
    EXPECT_FALSE(m().options_open);
}

TEST_F(Clicks, MoveRowsLightUpAndWarp) {
    world_of(6);  // Arena, the first row
    record.move_open = true;
    start();
    w().insert_resource(hud::Stats{.zen = 1000000, .level = 400});
    auto line = net::Net::loose();
    line.in_world->store(true);
    // The server resource takes over the line's net, while the packets stay with the test to be
    // read at the end.
    w().insert_resource(online::Server{std::move(line.net)});
    frame();
    ASSERT_EQ(count(B::Warp), 1u);
    pointer_at({100, 45});
    frame(2);
    const Entity row = *button({B::Warp, 1});
    EXPECT_EQ(w().get<eui::BackgroundColor>(row).color, engine::render::Color::srgb8(204, 204, 26, 153));
    click({100, 45});
    EXPECT_FALSE(m().move_open);
    EXPECT_EQ(line.packets.try_recv(), (std::vector<std::uint8_t>{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 1, 0}));
}

// The open Move list is a window of the registry, stacked with the others and off the top
// camera; closing either the list or its entry closes both.
TEST_F(Clicks, TheMoveListIsAWindowOfTheRegistry) {
    record.move_open = true;
    start();
    frame(2);
    const auto panes = [&]() -> ui::Panes& { return *w().resource_mut<ui::Panes>(); };
    ASSERT_EQ(panes().rect("move"), (ui::Rect{1, 1, 231, 428}));
    std::size_t stacked = 0, on_top = 0;
    for (auto [e, in] : w().query<Entity, const ui::InPane>()) {
        stacked += in.id == "move";
        on_top += w().has<windows::OnTop>(e);
    }
    EXPECT_GT(stacked, 5u);
    EXPECT_EQ(on_top, 0u);
    // Whether the list is open is kept in both the record and the registry, and a frame brings the
    // two into line. The side that changed has to win: a closed entry clears the record, and
    // setting or clearing the record opens or closes the entry.
    panes().close("move");
    frame();
    EXPECT_FALSE(m().move_open) << "its entry closed by the registry";
    m().move_open = true;
    frame();
    EXPECT_TRUE(panes().is_open("move"));
    m().move_open = false;
    frame();
    EXPECT_FALSE(panes().is_open("move"));
}

TEST_F(Clicks, BarRowsTurnYellowUnderThePointer) {
    record.bar_menu = true;
    start();
    // The rows start 16 below 304 and are 20 high, so three rows and half of another give 390, the
    // middle of the fourth.
    pointer_at({580, 304 + 16 + 20 * 3 + 10});  // the fourth entry
    frame(2);
    std::size_t yellow = 0;
    for (auto [t, c] : w().query<const RowText, const eui::TextColor>())
        if (c.color == engine::render::Color::srgb8(255, 255, 0)) ++yellow;
    EXPECT_EQ(yellow, 1u);
    click({580, 304 + 16 + 20 * 3 + 10});
    EXPECT_TRUE(m().move_open);
    EXPECT_FALSE(m().bar_menu);
}

}  // namespace
}  // namespace menu
