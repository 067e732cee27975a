// The report window's steps in a bare app: what opens it and when, the text box's Enter, the X
// that keeps the text, and a Send without a screenshot that steps aside, waits for the
// picture and sends by itself; the screenshot given up on after 6 s.
#include "bugreport/window.hpp"

#include "logged.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/sandbox.hpp"

#include "engine/app/app.hpp"
#include "engine/render/components.hpp"
#include "i18n/i18n.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/dev/offscreen.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/menu/menu.hpp"

#include <functional>

namespace {

namespace fs = std::filesystem;
using engine::input::KeyCode;

// Drives the report window frame by frame without a renderer or real input. The fixture puts in
// the resources the four systems use and chains ask, tick, collect and act, so the number of
// frames each step takes is fixed and the tests can count them. A test writes a key, a menu flag,
// a message or a pressed button, advances the clock with frame(), then reads the report's step and
// the pane. The picture and the delivery outcomes travel through the globals SHOT and OUTCOMES,
// which outlive a single test's app.
class WindowApp : public support::Sandbox {
protected:
    WindowApp() : Sandbox("vorn-report-window", {"VORN_OFFSCREEN", "VORN_USER"}) {}

    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_REPORTS", (root / "reports").string());
        set("VORN_FRONT", "127.0.0.1:1");  // the posts fail at once
        set("VORN_FRONT_HTTPS", std::nullopt);
        app.init_resource<bugreport::Report>();
        app.init_resource<bugreport::Pos>();
        app.init_resource<ui::Panes>();
        app.init_resource<ui::Fields>();
        app.init_resource<bugreport::Keys>();
        app.init_resource<menu::Menu>();
        app.init_resource<hud::Typing>();
        app.init_resource<bugreport::RealTime>();
        app.init_resource<chat::ChatLog>();
        app.add_message<chat::Said>().add_message<ui::Submit>().add_message<engine::input::KeyboardInput>();
        app.add_systems(engine::app::Update, engine::ecs::chain(bugreport::ask, bugreport::tick, bugreport::collect, bugreport::act));
    }

public:
    // Public, as is f12, because the case table's lambdas reach the fixture through a WindowApp&.
    // They are written inside a class derived from it, where C++ allows protected members only
    // through the derived type.
    engine::ecs::World& w() { return app.world(); }
    void f12() { w().resource<bugreport::Keys>().press(KeyCode::F12); }

protected:
    bugreport::Report& report() { return w().resource<bugreport::Report>(); }
    bool pane() { return w().resource<ui::Panes>().is_open("bugreport"); }
    // One frame of `secs` real time; keys pressed before it are let go after it.
    void frame(float secs = 0.04f) {
        // The clock moves before the update, so the systems see `secs` as the time of this very
        // frame.
        w().resource<bugreport::RealTime>().advance_by(std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<float>(secs)));
        app.update();
        w().resource<bugreport::Keys>().release_all();
        w().resource<bugreport::Keys>().clear();
    }
    void open() {
        // The request is made before the first of three frames, and the pane appears in the third.
        // A failed ASSERT_TRUE leaves only this helper; the calling test records the failure and
        // runs on.
        f12();
        for (int i = 0; i < 3; ++i) frame();
        ASSERT_TRUE(report().open);
    }
    // Stands for a click on one of the window's buttons. Act 0 is Send and act 1 starts the
    // countdown to a screenshot.
    engine::ecs::Entity press(std::uint8_t act) {
        return w().spawn(engine::ui::Interaction::Pressed, bugreport::Act{act});
    }

    engine::App app;
};

TEST_F(WindowApp, OpensTwoFramesAfterTheRequestUnlessTypingOrLeaving) {
    struct Case {
        const char* what;
        std::function<void(WindowApp&)> ask;
        bool opens;
    };
    // The chat word is matched without regard to case or surrounding spaces, but it has to be the
    // whole message and must not be whispered to anyone. F12 is ignored while a text field has the
    // keyboard, while the game menu is up and while the player is leaving.
    const Case cases[] = {
        {"F12", [](WindowApp& t) { t.f12(); }, true},
        {"the chat word", [](WindowApp& t) { t.w().write_message(chat::Said{"  /BUG ", std::nullopt}); }, true},
        {"the game menu", [](WindowApp& t) { t.w().resource<menu::Menu>().report = true; }, true},
        {"a whispered word", [](WindowApp& t) { t.w().write_message(chat::Said{"/bug", "Veyla"}); }, false},
        {"the word and more", [](WindowApp& t) { t.w().write_message(chat::Said{"/bug here", std::nullopt}); }, false},
        {"F12 while typing", [](WindowApp& t) { t.w().resource<hud::Typing>().field = true; t.f12(); }, false},
        {"F12 with the game menu", [](WindowApp& t) { t.w().resource<menu::Menu>().game_open = true; t.f12(); }, false},
        {"F12 while leaving", [](WindowApp& t) { t.w().resource<menu::Menu>().leave = 1; t.f12(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one app, so everything an earlier row may have left is reset first; an
        // already open pane would make the next row pass or fail for the wrong reason.
        report() = {};
        w().resource<ui::Panes>() = {};
        w().resource<hud::Typing>() = {};
        w().resource<menu::Menu>() = {};
        c.ask(*this);
        frame();
        EXPECT_FALSE(pane()) << "never in the request frame";
        frame();
        EXPECT_FALSE(pane());
        frame();
        EXPECT_EQ(pane(), c.opens);
        EXPECT_FALSE(w().resource<menu::Menu>().report) << "the menu's request is taken";
    }
    // The remembered point is not the pane's corner: from (600, 300) the top left corner comes out
    // at (450, 29).
    w().resource<bugreport::Pos>().at = glm::vec2(600, 300);
    w().resource<menu::Menu>() = {};
    report() = {};
    w().resource<ui::Panes>() = {};
    open();
    EXPECT_EQ(w().resource<ui::Panes>().rect("bugreport")->min(), glm::vec2(450, 29));
    EXPECT_TRUE(w().resource<ui::Fields>().focused("bugreport", "text"));
}

TEST_F(WindowApp, EnterAddsALineBreakUpToTheLimit) {
    open();
    auto& fields = w().resource<ui::Fields>();
    // With 1999 characters the break still fits and makes 2000. With 2000 it is refused, and the
    // text keeps its last letter instead of losing it to the break.
    for (std::size_t have : {1999u, 2000u}) {
        fields.set("bugreport", "text", std::string(have, 'a'));
        w().write_message(ui::Submit{"bugreport", "text"});
        frame();
        EXPECT_EQ(fields.get("bugreport", "text").size(), 2000u) << have;
        EXPECT_EQ(fields.get("bugreport", "text").ends_with('\n'), have == 1999) << have;
    }
}

TEST_F(WindowApp, ClosingByTheXKeepsTheTextForTheNextOpening) {
    open();
    w().resource<ui::Fields>().set("bugreport", "text", "the gate is stuck");
    // The capture has to exist before the closing frame, or the draft line would be logged unseen.
    support::LogCapture log;
    w().resource<ui::Panes>().close("bugreport");  // what its X does
    // Closing the pane does not touch the report itself; the systems notice the missing pane in
    // the next frame, and only then is the report closed and the draft logged.
    frame();
    EXPECT_TRUE(log.has(logged::bugreport::DRAFT));
    EXPECT_FALSE(report().open);
    open();
    EXPECT_EQ(w().resource<ui::Fields>().get("bugreport", "text"), "the gate is stuck");
}

TEST_F(WindowApp, SendWithoutAShotStepsAsideTakesItAndSends) {
    open();
    w().resource<ui::Fields>().set("bugreport", "text", "stuck");
    // No screenshot exists yet, so this Send cannot go out at once. The wish is kept in send_asked
    // while the window is out of the picture.
    press(0);
    frame();
    EXPECT_FALSE(pane()) << "out of the way";
    EXPECT_TRUE(report().send_asked);
    frame();
    frame();
    EXPECT_TRUE(std::holds_alternative<bugreport::Frames>(report().step));
    frame();  // the third frame after the press asks for the picture
    ASSERT_TRUE(std::holds_alternative<bugreport::Waiting>(report().step));
    // The game's state is asked for in the same frame as the picture, so that both describe the
    // same moment.
    EXPECT_TRUE(report().snapshot_now);
    EXPECT_EQ(w().query<const engine::render::Screenshot>().count(), 1u);
    // What the snapshot and the renderer would give.
    report().snapshot_now = false;
    // 1772719629 is 2026-03-05 14:07:09 UTC, which together with the name gives the folder looked
    // for below.
    report().pending = bugreport::Snapshot{"Ayla", {{"When and where", {}}}, {"a", "b", "c"}, 1'772'719'629};
    {
        // The inner block gives the lock back before the next frame, in which the app itself has
        // to reach SHOT.
        std::lock_guard g(bugreport::SHOT.lock);
        bugreport::SHOT.image = engine::render::Image::solid(4, 2, engine::render::WHITE);
    }
    frame();
    EXPECT_FALSE(report().open) << "sent in the frame the picture came";
    EXPECT_FALSE(pane());
    // The front address refuses the posts, so the copy on disk is what shows that the report was
    // made.
    EXPECT_TRUE(fs::exists(root / "reports" / "2026-03-05_14-07-09-Ayla" / "report.md"));
    EXPECT_EQ(w().resource<ui::Fields>().get("bugreport", "text"), "") << "the sent text is gone";
}

TEST_F(WindowApp, NoPictureWithinSixSecondsBringsTheWindowBackWithoutSending) {
    open();
    press(0);
    // The press takes one frame and the wait for a clean picture three more, so the fourth frame
    // ends in Waiting.
    for (int i = 0; i < 4; ++i) frame();
    ASSERT_TRUE(std::holds_alternative<bugreport::Waiting>(report().step));
    frame(5.0f);
    EXPECT_FALSE(pane());
    // 5.0 s alone is under the 6 s limit and keeps the window away; 5.0 + 1.5 = 6.5 s passes it.
    frame(1.5f);
    EXPECT_TRUE(report().idle());
    // The wish to send must go too, or a later screenshot would send a report the player did not
    // ask for again.
    EXPECT_FALSE(report().send_asked);
    EXPECT_TRUE(pane()) << "back, without a screenshot";
    EXPECT_FALSE(report().taken);
    {
        std::lock_guard g(bugreport::SHOT.lock);
        bugreport::SHOT.image = engine::render::Image::solid(4, 2, engine::render::WHITE);
    }
    frame();
    EXPECT_FALSE(report().taken) << "a late picture is dropped";
}

TEST_F(WindowApp, F12WithTheWindowUpTakesAShotAndNotDuringACountdown) {
    open();
    f12();
    frame();
    EXPECT_TRUE(std::holds_alternative<bugreport::Frames>(report().step));
    EXPECT_FALSE(pane());
    // Skips the rest of the screenshot by hand: back to idle with the pane open, as if the picture
    // had been dealt with.
    report().step = bugreport::Idle{};
    w().resource<ui::Panes>().open("bugreport", glm::vec2(225, 20), glm::vec2(190, 400));
    press(1);
    frame();
    ASSERT_TRUE(std::holds_alternative<bugreport::Countdown>(report().step));
    f12();
    frame(1.0f);
    const auto* c = std::get_if<bugreport::Countdown>(&report().step);
    ASSERT_TRUE(c) << "F12 does nothing while the countdown runs";
    // The countdown starts at 3 s in act, which runs after tick, so the press's own 0.04 s frame
    // is not taken off: 3.0 - 1.0 = 2.0. Had it been counted, 1.96 would miss the tolerance, and a
    // countdown restarted by F12 would stand near 3.
    EXPECT_NEAR(c->left, 2.0f, 0.01f);
}

TEST_F(WindowApp, EachDeliveryOutcomeIsOneChatLineInItsColour) {
    using engine::render::Color;
    app.add_systems(engine::app::Update, bugreport::tell);
    struct Case {
        std::uint8_t code;
        std::string_view key;
        Color colour;
    };
    const Color red = Color::linear(1.0f, 0.1176f, 0.0f, 1.0f);
    const Case cases[] = {{bugreport::SENT, "bugreport.report_sent_thank_you", Color::srgb(1.0f, 0.8f, 0.4f, 1.0f)},
                          {bugreport::LOST, "bugreport.the_report_couldn_t_be", red},
                          {bugreport::KEPT, "bugreport.report_saved_on_this_device", red},
                          {7, "bugreport.report_saved_on_this_device", red}};
    (void)bugreport::OUTCOMES.take();
    // The global queue was emptied just before, since posts of earlier tests may have left
    // outcomes in it. All four codes wait for the same frame, which must tell them in the order
    // they were added. Code 7 has no text of its own and is told as a report saved on the device.
    for (const Case& c : cases) bugreport::OUTCOMES.add(c.code);
    frame();
    const auto& strip = w().resource<chat::ChatLog>().strip;
    // Fatal on purpose: the loop below indexes `cases` by the strip's size.
    ASSERT_EQ(strip.size(), std::size(cases));
    for (std::size_t i = 0; i < strip.size(); ++i) {
        EXPECT_EQ(strip[i].text, i18n::tr(cases[i].key)) << int(cases[i].code);
        EXPECT_EQ(strip[i].colour, cases[i].colour) << int(cases[i].code);
    }
    EXPECT_TRUE(bugreport::OUTCOMES.take().empty());
}

// [SECTION] Tables

TEST(Tables, Texts) {
    support::TableDigest d;
    for (std::string_view k : {"bugreport.report_a_problem", "bugreport.click_the_box_to_type",
                               "bugreport.what_went_wrong_enter_new", "bugreport.attached",
                               "bugreport.no_screenshot_yet_send_takes", "bugreport.screenshot_taken_at_f12_takes",
                               "bugreport.drag_the_title_bar_to", "bugreport.gear_bag_buffs_who_is", "bugreport.send",
                               "bugreport.shot_in_3_s", "bugreport.report_sent_thank_you",
                               "bugreport.the_report_couldn_t_be", "bugreport.report_saved_on_this_device",
                               "bugreport.screenshot_in_n_s", "bugreport.show_what_you_want_to",
                               "bugreport.sending_the_report", "bugreport.sending_the_report_it_could"})
        d.row(k, i18n::tr(k));
    // Pins the wording of every key above; a deliberate change to one of these texts needs a new
    // digest here.
    EXPECT_TRUE(d.check("6a9e6abff7cb9fb5"));
}

TEST(Tables, SlotNamesAndJpegRungs) {
    support::TableDigest slots;
    for (std::uint8_t s = 0; s < 12; ++s) slots.row(s, bugreport::slot_name(s));
    EXPECT_TRUE(slots.check("022325c1f5683070"));
    support::TableDigest rungs;
    // Width and quality are pinned together, so changing either value of an attempt needs a new
    // digest.
    for (const auto& a : bugreport::ATTEMPTS) rungs.row(a.width, a.quality);
    EXPECT_TRUE(rungs.check("bc1effa7c73aa36d"));
}

}  // namespace
