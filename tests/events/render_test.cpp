// What the player sees of the event windows: the countdown bar with the castle timer, the
// result boxes of a castle and of a square, and the entry pane, drawn offscreen with the
// sample's pictures and texts. Skipped when no GL context can be made. The pictures are kept in
// the build folder for a look (events-*.png).
#include <gtest/gtest.h>

#include "events/plugin.hpp"
#include "events/systems.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/sample_drawn.hpp"

namespace {

namespace render = engine::render;

// Each test sets the event state directly through ev() and panes(), has kept() draw the app, and
// then samples the returned picture by coordinates. No network frame is involved, so a failure
// here points at the drawing or at the state given to it.
class Drawn : public toolkit_test::SampleDrawn {
protected:
    Drawn() : SampleDrawn("events-render", "events-pictures") {}
    void SetUp() override {
        ScreenState::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so nothing below it
        // may be relied on when the sample did not open.
        if (!open_sample("event windows test")) GTEST_SKIP() << "no GL context can be created here";
        auto& w = app.world();
        w.init_resource<windows::Open>();
        app.add_plugins(events::EventsPlugin{});
        auto stats = w.resource_mut<hud::Stats>();
        stats->name = "Ayla";
        stats->level = 95;
        stats->class_ = 1;
        app.update();
    }
    void on_map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.info.map = number;
        app.world().insert_resource(std::move(m));
    }
    events::Events& ev() { return app.world().resource_mut<events::Events>().bypass_change_detection(); }
    ui::Panes& panes() { return app.world().resource_mut<ui::Panes>().bypass_change_detection(); }
    // Green between 101 and 219 sets orange apart from its neighbours: (255, 160, 30) passes, pure
    // red fails on too little green, (255, 255, 0) on too much, and white on its blue.
    static bool orange(support::Rgb c) { return c[0] > 200 && c[1] > 100 && c[1] < 220 && c[2] < 80; }
};

TEST_F(Drawn, TheCountdownBarAndTheCastleTimer) {
    on_map(11);
    const float now = app.world().resource<engine::time::Time<>>().elapsed_secs();
    // The countdown is paired with the app's own clock reading, so hardly any of it has run off
    // when the picture is drawn.
    ev().countdown = std::pair{std::uint8_t(4), now};
    // 299 seconds is one short of the five minutes at which the time turns red.
    ev().castle = events::CastleState{299, 10, 4, 3};
    render::Image im = kept("events-timer.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    // A pixel that is both bright and light blue counts twice, so 20 is a floor for "some text is
    // there" and not a measure of it.
    EXPECT_GT(view.bright(200, 409, 440, 422) + [&] {
        int n = 0;  // the bar's light blue text
        for (float x = 200; x < 440; x += 1)
            for (float y = 409; y < 422; y += 1)
                if (auto c = view.px(x, y); c[2] > 200 && c[0] > 100 && c[0] < 220) ++n;
        return n;
    }(), 20) << "the countdown text";
    int red = 0, orange_px = 0;
    for (float x = 515; x < 635; x += 1)
        for (float y = 360; y < 420; y += 1) {
            const auto c = view.px(x, y);
            if (c[0] > 200 && c[1] < 90 && c[2] < 90) ++red;
            if (orange(c)) ++orange_px;
        }
    EXPECT_GT(red, 10) << "the time under five minutes is red";
    EXPECT_GT(orange_px, 10) << "the count line and its label are orange";
    EXPECT_EQ(support::hue(view.px(300, 200)), "black");
}

TEST_F(Drawn, TheResultBoxes) {
    on_map(11);
    ev().result = events::Outcome{events::Castle{false, true, 1500, 250000, 100000}};
    panes().open(events::RESULT, {205, 100}, {230, 207});
    render::Image im = kept("events-result-castle.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    EXPECT_NE(support::hue(view.px(215, 150)), "black") << "the box's frame";
    EXPECT_EQ(support::hue(view.px(190, 150)), "black") << "left of the box";
    EXPECT_GT(view.bright(205 - 60, 140, 205 + 290, 200), 0) << "the header and numbers";

    on_map(9);
    events::Square s;
    s.rows = {{"Ayla", 4200, 42000, 21000}, {"Rosk", 3100, 31000, 15500}, {"Veyla", 900, 9000, 4500}};
    // An index from zero into rows: 1 is Rosk, although the hero's own name is Ayla, so the yellow
    // row must come from this index and not from a name match.
    s.my = 1;
    ev().result = events::Outcome{s};
    panes().open(events::RESULT, {205, 60}, {230, 348});
    render::Image sq = kept("events-result-square.png");
    const support::VirtualShot square{sq};
    int yellow = 0;
    for (float x = 235; x < 400; x += 1)
        for (float y = 176; y < 192; y += 1)
            if (auto c = square.px(x, y); c[0] > 200 && c[1] > 200 && c[2] < 80) ++yellow;
    EXPECT_GT(yellow, 10) << "Rosk's row in yellow";
}

TEST_F(Drawn, TheEntryPane) {
    ev().entry = events::ENTRY_VADUR;
    panes().side(events::ENTER);
    render::Image im = kept("events-enter.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    // The side placement chooses the pane's position, so x is measured from its rectangle. The
    // dereference needs the pane to be open still.
    const ui::Rect pane = *panes().rect(events::ENTER);
    EXPECT_NE(support::hue(view.px(pane.x0 + 95, 300)), "black") << "the frame";
    EXPECT_GT(view.bright(pane.x0 + 6, 155 + 9, pane.x0 + 186, 155 + 21), 5) << "the live bracket's white label";
}

}  // namespace
