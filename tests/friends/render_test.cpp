// What the player sees of the friend system: the friend window on its friends and letters
// tabs, and a letter read beside one being written, drawn offscreen with the sample's
// pictures and texts. Skipped when no GL context can be made. The pictures are kept in the
// build folder for a look (friends-window.png, friends-letters.png).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/render/screenshot.hpp"
#include "frames.hpp"
#include "friends/plugin.hpp"
#include "friends/systems.hpp"
#include "support/sample/internal.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/toolkit.hpp"

namespace friends_test {
namespace {

namespace render = engine::render;

// A whole app with the friends plugin, filled through game-server frames rather than by setting
// the model, so each picture depends on the way from frame to window too.
class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("friends-render") {}
    void SetUp() override {
        // The order matters. The sample's pictures are written first, VORN_DATA is pointed at
        // them, and then the app is made. A failed assertion or the skip returns from here, so
        // nothing below runs and the test's body is left out.
        ScreenState::SetUp();
        sample::internal::Sink out(pictures.path());
        sample::internal::interface(out);
        ASSERT_FALSE(out.error()) << *out.error();
        data_env = std::make_unique<env::Scoped>("VORN_DATA", (pictures / "Data").string());
        if (!toolkit_test::drawn_app(app, "friends window test")) GTEST_SKIP() << "no GL context can be created here";
        app.world().init_resource<inventory::Inventory>();
        app.add_plugins(friends::FriendsPlugin{});
        // This frame brings only the number of letters; the letters themselves follow in frames of
        // their own, with keys 0 to 2.
        feed(init_frame(3, 20, {{"Rosk", 0}, {"Mira", 0xFC}, {"Tarn", 11}, {"Lin", 0xFD}}, 4));
        feed(letter_frame(0, "Rosk", "2026-12-19 10:00", "About those wings", 1));
        feed(letter_frame(1, "Mira", "2026-12-19 11:30", "Meet at the gate", 2));
        feed(letter_frame(2, "Kessa Team", "2026-12-18 09:00", "Welcome", 0));
        app.update();
    }
    // Queues the bytes as a network event. The model changes when the app next updates, so a test
    // must update before it looks.
    void feed(const Bytes& f) { app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    // Both resources are there once SetUp has run to its end; the pointers are used without a
    // check.
    friends::Messenger& model() { return *app.world().resource_mut<friends::Messenger>(); }
    ui::Panes& panes() { return *app.world().resource_mut<ui::Panes>(); }
    // A picture that can't be saved doesn't fail the test: the result of saving is dropped and the
    // checks use the image in memory.
    render::Image kept(const char* name) {
        render::Image im = shot();
        (void)render::save_image(std::string(VORN_BINARY_DIR) + "/" + name, im.width, im.height, im.rgba);
        return im;
    }

    // Pixels of a rectangle lit like the windows' light text on their dark ground.
    static int lit(const support::VirtualShot& v, float x0, float y0, float x1, float y1) {
        int n = 0;
        // One sample per unit of the virtual screen, with the right and bottom edges left out, so
        // neighbouring rectangles share no sample.
        for (float y = y0; y < y1; y += 1)
            for (float x = x0; x < x1; x += 1)
                if (support::Rgb c = v.px(x, y); c[0] > 150 && c[1] > 140 && c[2] > 120) ++n;
        return n;
    }

    support::TempDir pictures{"friends-pictures"};
};

TEST_F(Drawn, TheFriendListAndTheLetterList) {
    panes().open(friends::FRIENDS, {390, 259}, {250, 170});
    model().friend_row = 1;
    render::Image im = kept("friends-window.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    // The list starts 59 below the window's top and each row is 13 high. The next check therefore
    // looks at 59 + 13 + 6, the middle of the second row, which is the one selected above.
    EXPECT_GT(lit(view, 390 + 8, 259 + 59, 390 + 90, 259 + 59 + 13), 5) << "the first friend's name";
    EXPECT_GT(view.px(390 + 60, 259 + 59 + 13 + 6)[0], 150) << "the selected row's highlight";
    // Changing the model is enough to switch to the letters; no frame is needed.
    model().tab = 1;
    model().ticked = {1};
    im = kept("friends-letters.png");
    const support::VirtualShot letters{im};
    EXPECT_GT(letters.bright(390 + 16, 259 + 59 + 2, 390 + 29, 259 + 59 + 11), 20) << "the first letter's envelope";
}

TEST_F(Drawn, ALetterReadBesideOneBeingWritten) {
    feed(body_frame(1, "The gate at dusk, and bring the wings. I will wait by the old well until the bells ring."));
    // Two entries for letter 1, whose body was fed just before: slot 12 with a five-byte item, and
    // slot 20 with its item gone.
    const Bytes shown{0xC1, 0, 0xF3, 0xE1, 1, 0, 2, 12, 1, 1, 0, 20, 0, 0, 20, 0};
    Bytes f = shown;
    f[1] = std::uint8_t(f.size());
    feed(f);
    app.update();
    const ui::Rect placed = *panes().rect(friends::LETTER_READ);
    EXPECT_EQ(placed.height(), 234.0f) << "room for the shown items";
    // Moved so that the windows don't overlap: the one being written ends at x 260 and this one
    // starts at 370.
    panes().open(friends::LETTER_READ, {370, 20}, {placed.width(), placed.height()});
    panes().open(friends::LETTER_WRITE, {10, 100}, {250, 268});
    render::Image im = kept("friends-letters-open.png");
    ASSERT_GT(im.width, 0u);
    // Asked for again because the window was moved after it was first placed.
    const ui::Rect read = *panes().rect(friends::LETTER_READ);
    const support::VirtualShot view{im};
    EXPECT_GT(lit(view, read.x0 + 8, read.y0 + 39, read.x1 - 8, read.y0 + 60), 20) << "the body";
}

}  // namespace
}  // namespace friends_test
