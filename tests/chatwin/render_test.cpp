// The chat window as the engine draws it offscreen: several tabs, whisper threads and friends
// in the sidebar, a long history grouped by speaker, a find highlight, the settings panel,
// the speaker menu and a title button's hover tip. Skipped when no GL context can be made; the pictures are kept in the build
// folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "chatwin/plugin.hpp"
#include "chatwin/purge.hpp"
#include "chatwin/systems.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "drawn.hpp"
#include "ui/toolkit.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/friends/messenger.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"

namespace {

using chatwin::Chan;
using chatwin::Entry;
using chatwin_test::lit;
namespace render = engine::render;

class Shown : public chatwin_test::DrawnChat {
protected:
    Shown() : DrawnChat("chatwin-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        if (!open_chat("chat window test")) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(chatwin::ChatWinPlugin{});
        app.insert_resource(friends::Messenger{{{"Bruno", 3}, {"Corra", friends::OFFLINE}, {"Dagny", 0}}});
        app.update();
        app.update();
        fill();
        chatwin::show(app.world().resource_mut<ui::Panes>().bypass_change_detection(), chatwin::DESKTOP_PLACE, false);
    }
    // The pointer at `at` (window pixels), for what hovering shows.
    void point_at(glm::vec2 at) {
        for (auto [e, win] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) {
            (void)win;
            app.world().get_mut<engine::window::Window>(e)->physical_cursor = at;
        }
    }
    // Three whisper threads and a long history of every kind of line.
    void fill() {
        const char* speakers[] = {"Tarn", "Mira", "Oren", "Ayla"};
        const char* texts[] = {"anyone for the tower tonight?", "I can tank, need a healer though",
                               "meet at the gate in five minutes, bring potions and scrolls", "on my way"};
        std::uint64_t t = 1'700'000'000;
        for (int i = 0; i < 60; ++i) {
            const Chan c = i % 9 == 0 ? Chan::System : i % 7 == 0 ? Chan::Party : Chan::General;
            const std::string who = c == Chan::System ? std::string() : speakers[i % 4];
            chat().hear(Entry{c, who, "", c == Chan::System ? "You picked up Jewel of Bless." : texts[i % 4], "21:0" + std::to_string(i % 10), t}, "Ayla");
            t += i % 3 == 0 ? 400 : 20;
        }
        chat().hear(Entry{Chan::Notice, "", "", "The castle siege starts in 10 minutes.", "21:30", t}, "Ayla");
        for (const char* who : {"Bruno", "Corra", "Elin"})
            chat().hear(Entry{Chan::Whisper, who, who, "psst", "21:31", t}, "Ayla");
        chat().select(0);
    }
};

TEST_F(Shown, TabsAndALongHistory) {
    const render::Image im = kept("chatwin_history.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot v{im};
    EXPECT_GT(lit(v, 120, 90, 470, 368), 1500) << "a full list of lines";
    EXPECT_EQ(lit(v, 490, 100, 640, 400, 10), 0) << "nothing right of the window";
    const auto selected = v.px(60, 90);
    EXPECT_TRUE(selected[0] > 180 && selected[0] == selected[1] && selected[1] == selected[2])
        << "the selected All tab's grey bar";
    const auto online = v.px(20, 186), offline = v.px(20, 199);
    EXPECT_GT(online[1], online[0] + 40) << "Bruno, an online friend: a green dot";
    EXPECT_TRUE(offline[0] == offline[1] && offline[1] == offline[2]) << "Corra, offline: grey";
    const auto title = v.px(200, 62);
    EXPECT_GT(title[2], title[0]) << "the title bar's picture";
}

TEST_F(Shown, SettingsPanelAndSpeakerMenu) {
    chat().settings_open = true;
    chat().menu_for = "Tarn";
    chat().menu_at = {150, 120};
    chat().rows_changed = true;
    const render::Image im = kept("chatwin_panels.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot v{im};
    // Panel at (328, 70): the General row's box is ticked, the System row's (hidden) is not.
    EXPECT_GT(lit(v, 340, 111, 345, 116, 200), 10) << "General shows in the bottom-left chat";
    EXPECT_EQ(lit(v, 340, 163, 345, 168, 60), 0) << "System is kept out";
    EXPECT_GT(lit(v, 360, 105, 470, 240), 300) << "the ten labels";
    // The menu at (150, 120): its title bar, then four items on black.
    const auto bar = v.px(220, 126);
    EXPECT_TRUE(bar[0] > 90 && bar[0] < 160) << "the menu's title bar";
    EXPECT_GT(lit(v, 152, 134, 228, 186), 100) << "the menu's four items";
}

TEST_F(Shown, TheTransparencyTipShowsWhileItsButtonIsHovered) {
    const render::Image plain = shot();
    ASSERT_GT(plain.width, 0u);
    // The opacity button's middle: (8 + 480 - 38 + 4.5, 50 + 8 + 4.5) at scale 1.
    point_at({454.5f, 62.5f});
    const render::Image tipped = kept("chatwin_tip.png");
    const support::VirtualShot before{plain}, after{tipped};
    // The tip's dark box over the list header's grey buttons, with "Transparency" in white.
    auto count = [](const support::VirtualShot& v, auto pick) {
        int n = 0;
        for (float y = 73; y < 81; y += 1)
            for (float x = 428; x < 480; x += 1) {
                const auto c = v.px(x, y);
                n += pick(std::min({c[0], c[1], c[2]}), std::max({c[0], c[1], c[2]}));
            }
        return n;
    };
    auto dark = [](int, int most) { return most < 90; };
    auto light = [](int least, int) { return least > 150; };
    EXPECT_GT(count(after, dark), count(before, dark) + 100) << "the dark box";
    EXPECT_GT(count(after, light), count(before, light) + 30) << "its white text, though the box hides the grey";
}

// With the settings panel open the Settings button's tip lies over the panel's title bar
// (a mid blue here): its dark box must show there, not under the bar.
TEST_F(Shown, TheSettingsTipShowsOverTheOpenSettingsPanel) {
    chat().settings_open = true;
    chat().rows_changed = true;
    const render::Image plain = shot();
    ASSERT_GT(plain.width, 0u);
    // The settings button's middle: (8 + 480 - 49 + 4.5, 50 + 8 + 4.5) at scale 1.
    point_at({443.5f, 62.5f});
    const render::Image tipped = kept("chatwin_settings_tip.png");
    const support::VirtualShot before{plain}, after{tipped};
    // Inside the tip's box (from y 70) where the panel's title bar runs (y 75 to 90).
    auto black = [](const support::VirtualShot& v) {
        int n = 0;
        for (float y = 76; y < 81; y += 1)
            for (float x = 430; x < 457; x += 1) {
                const auto c = v.px(x, y);
                n += std::max({c[0], c[1], c[2]}) < 80;
            }
        return n;
    };
    EXPECT_GT(black(after), black(before) + 20) << "the tip's box over the title bar";
    EXPECT_GT(lit(after, 425, 72, 462, 84, 150), 15) << "the tip's white text";
}

// The phone sheet's frame over an empty view, placed at the left of the screen: the sheet,
// its header buttons, the input row's band and the placeholder of the empty message line.
TEST_F(Shown, PhoneSheetFrame) {
    app.world().resource_mut<hud::Display>()->touch_build = true;
    menu::Menu panel;
    panel.set_chat_layout(0);  // not waiting for the screen to turn
    app.insert_resource(panel);
    // Whole slides in a frame: the sheet has slid in and the rows have come to rest.
    app.world().insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(400)));
    chat().select(chat().open_thread("Nobody"));
    chat().banner.reset();  // the fixture's last whisper would slide its banner over the header
    chatwin::show(app.world().resource_mut<ui::Panes>().bypass_change_detection(), std::nullopt, true);
    const render::Image im = kept("chatwin_sheet.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot v{im};
    // At scale 1 a px is a virtual pixel: the sheet (64, 4, 320, 421), its rows from y 60, the
    // input row's band from y 361.
    const auto rows = v.px(300, 300), band = v.px(70, 400), outside = v.px(500, 300);
    EXPECT_GT(band[0], rows[0] + 20) << "the band is lighter than the rows' ink";
    EXPECT_GT(rows[0], outside[0]) << "the rows lie on the sheet";
    EXPECT_GT(lit(v, 144, 382, 280, 404, 150), 100) << "Whisper to Nobody";
    EXPECT_GT(lit(v, 290, 18, 320, 44, 150), 10) << "the find button's magnifier";
    EXPECT_GT(lit(v, 80, 180, 370, 260, 150), 100) << "Say hi to Nobody";
}

}  // namespace
