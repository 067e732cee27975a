// The phone chat sheet as the engine draws it offscreen: the tab strip with several pills and
// badges, speech bubbles grouped by speaker, system lines, the "new" pill of a list read back,
// a whisper thread with its "To" banner, and the tray of saved messages under a whisper's
// banner. Skipped when no GL context can be made; the
// pictures are kept in the build folder for a look.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "chat/chat.hpp"
#include "chatwin/plugin.hpp"
#include "chatwin/purge.hpp"
#include "chatwin/systems.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/time/time.hpp"
#include "tests/chatwin/drawn.hpp"
#include "ui/toolkit.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vorn/files.hpp"

namespace {

using chatwin::Chan;
using chatwin::Entry;
using chatwin_test::lit;
namespace render = engine::render;

class Sheet : public chatwin_test::DrawnChat {
protected:
    Sheet() : DrawnChat("chatwin-phone-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        std::filesystem::remove_all(vorn::user_dir());  // no history of an earlier test
        if (!open_chat("phone chat sheet test")) GTEST_SKIP() << "no GL context can be created here";
        app.world().resource_mut<hud::Stats>()->level = 40;
        // Whole slides in a frame: the sheet stands still when it is photographed.
        app.world().insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(400)));
        menu::Menu panel;
        panel.set_chat_layout(0);  // the sheet at the left, never waiting for the screen to turn
        app.insert_resource(panel);
        app.add_plugins(chatwin::ChatWinPlugin{});
        app.world().resource_mut<hud::Display>()->touch_build = true;
        app.update();
        app.update();
        fill();
        chatwin::show(app.world().resource_mut<ui::Panes>().bypass_change_detection(), std::nullopt, true);
    }
    void fill() {
        const char* speakers[] = {"Tarn", "Mira", "Ayla", "Oren"};
        const char* texts[] = {"anyone up for the tower tonight?", "I can tank, but we need a healer", "on my way",
                               "meet at the gate in five minutes, bring potions and scrolls"};
        std::uint64_t t = 1'700'000'000;
        for (int i = 0; i < 40; ++i) {
            const bool system = i % 7 == 3;
            const Chan c = system ? Chan::System : Chan::General;
            chat().hear(Entry{c, system ? "" : speakers[(i / 2) % 4], "", system ? "You picked up Jewel of Bless." : texts[i % 4],
                              "21:" + std::to_string(10 + i), t},
                        "Ayla");
            t += i % 3 == 0 ? 400 : 30;
        }
        for (const char* who : {"Bruno", "Corra"}) chat().hear(Entry{Chan::Whisper, who, who, "psst, got a minute?", "21:55", t}, "Ayla");
        chat().hear(Entry{Chan::Global, "Tarn", "", "selling wings +9, whisper me", "21:56", t}, "Ayla");
        chat().select(1);  // General
    }
    // The pane's rectangle on the screen.
    ui::Rect sheet() { return *app.world().resource<ui::Panes>().rect("chat_win"); }
};

TEST_F(Sheet, BubblesStripAndTheNewPill) {
    (void)kept("chatwin_phone_sheet.png");
    // Read back into older lines while three more arrive: the "new" pill shows.
    chat().feel.pos = 200;
    chat().unseen = 3;
    chat().rows_changed = true;
    const render::Image im = kept("chatwin_phone_sheet_new.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot v{im};
    const ui::Rect r = sheet();
    EXPECT_GT(lit(v, r.x0 + 10, r.y0 + 10, r.x1 - 110, r.y0 + 46, 150), 150) << "the pills' titles";
    EXPECT_GT(lit(v, r.x0, r.y0 + 60, r.x1, r.y1 - 70), 1500) << "bubbles and lines";
    EXPECT_EQ(lit(v, r.x1 + 20, 100, 640, 400, 10), 0) << "nothing right of the sheet";
    // The pill's gold text at the bottom right of the rows.
    EXPECT_GT(lit(v, r.x1 - 90, r.y1 - 110, r.x1 - 10, r.y1 - 70, 150), 20) << "3 new";
}

TEST_F(Sheet, AWhisperThreadWithItsBanner) {
    const std::size_t thread = chat().open_thread("Bruno");
    chat().hear(Entry{Chan::Whisper, "Ayla", "Bruno", "sure, what's up?", "21:57", 1'700'010'000}, "Ayla");
    chat().select(thread);
    const render::Image im = kept("chatwin_phone_thread.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot v{im};
    const ui::Rect r = sheet();
    const auto banner = v.px(r.x1 - 30, r.y0 + 80), rows = v.px(r.x1 - 30, r.y0 + 160);
    EXPECT_GT(banner[0], rows[0] + 20) << "the thread banner is lighter than the rows";
    EXPECT_GT(lit(v, r.x0 + 8, r.y0 + 60, r.x0 + 80, r.y0 + 76, 150), 15) << "To Bruno, in gold";
}

TEST_F(Sheet, TheTrayOfSavedMessagesUnderAWhispersBanner) {
    chat::Macros macros;
    macros.slots[0] = "lfp tower, need a healer";
    macros.slots[1] = "selling wings +9, whisper me";
    macros.slots[3] = "guild meeting at the gate";
    app.insert_resource(macros);
    chat().tray_open = true;
    chat().hear(Entry{Chan::Whisper, "Corra", "Corra", "are you still selling?", "21:58", 1'700'020'000}, "Ayla");
    const render::Image im = kept("chatwin_phone_tray.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot v{im};
    const ui::Rect r = sheet();
    const float top = r.y1 - 72 - (40 + 3 * 48 + 52);
    EXPECT_GT(lit(v, r.x0 + 28, top + 8, r.x1 - 40, top + 32, 150), 20) << "Saved messages, in gold";
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(lit(v, r.x0 + 28, top + 40 + 48 * row + 12, r.x1 - 160, top + 40 + 48 * row + 36, 150), 40) << row;
    EXPECT_GT(lit(v, r.x0 + 40, r.y1 - 112, r.x1 - 40, r.y1 - 84, 150), 40) << "Save what you typed";
    // The card at the top, 380 wide and centred on the window, over the sheet's strip.
    EXPECT_GT(lit(v, 345, 7, 500, 10), 100) << "its gold border right of the sheet";
    EXPECT_GT(lit(v, 506, 24, 512, 56), 20) << "its right edge";
    EXPECT_EQ(lit(v, 515, 8, 640, 72, 10), 0) << "nothing right of it";
    EXPECT_GT(lit(v, 147, 18, 300, 64, 150), 150) << "Corra and the message";
}

}  // namespace
