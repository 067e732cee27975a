// The event times in the toolkit's headless app with a loose line: key H asks, answers fill the
// entries only while asked, the timetable decides after 3 s on a wall clock the test sets, the
// window repaints on a change only, the event maps keep quiet while the window asks, and a
// second H closes the window.
#include <gtest/gtest.h>

#include "event_times/plugin.hpp"
#include "event_times/systems.hpp"
#include "events/plugin.hpp"
#include "events/systems.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/texts/data_env.hpp"
#include "tests/event_times/logged.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;
using namespace logged::event_times;

// Runs before main as part of static initialisation, so the environment is registered before the
// tests start. gtest owns the object and deletes it.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("event-times", sample::internal::events_texts()));

constexpr std::uint64_t TWO_AM = 20815ull * 86400 + 2 * 3600 + 30;  // 02:00:30 UTC

class TimesApp : public toolkit_test::Toolkit {
protected:
    // The base set-up comes first, because the steps after it write into its data folder and add
    // to its app.
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_exit_00.OZT", 36, 58, 200, 0, 0}});
        // Time moves by exactly 100 ms a frame, so frame counts stand for durations: 30 frames are
        // 3 s and 600 are a minute.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        // The net half moves into the app as its server; the packet queue and the in-world flag
        // stay here, so the test can read what was sent and set the flag by hand.
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<windows::Open>();
        app.insert_resource(event_times::WallClock{TWO_AM});
        app.add_plugins(events::EventsPlugin{});
        app.add_plugins(event_times::EventTimesPlugin{});
        // Level 200 with the default class lies above the step at 181, hence the codes 2 and 3 in
        // the questions below.
        w().resource_mut<hud::Stats>()->level = 200;
        frame();
    }
    // The release gets a frame of its own, so a later call is a new press and not a key still held
    // down.
    void press_h() {
        key(engine::input::Key::character("h"), engine::input::KeyCode::KeyH);
        frame();
        key(engine::input::Key::character("h"), engine::input::KeyCode::KeyH, engine::input::ButtonState::Released);
        frame();
    }
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    // Empties the queue: a second call returns just what was sent since the first.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    const event_times::Times& times() { return w().resource<event_times::Times>(); }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto [part, text] : w().query<const ui::Part, const engine::ui::Text>())
            if (part.id == event_times::PANE) out.push_back(text.text);
        return out;
    }
    bool shows(std::string_view t) {
        const auto all = texts();
        return std::ranges::find(all, t) != all.end();
    }
    std::optional<net::Net::Loose> line;
};

TEST_F(TimesApp, HAsksTheServerAndTheTimetableAnswersWhatItLeaves) {
    support::LogCapture log;
    press_h();
    ASSERT_TRUE(w().resource<ui::Panes>().is_open(event_times::PANE));
    // One question per event: the event number in byte 3, the level code in byte 4.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0x91, 0x01, 2}, {0xC1, 0x05, 0x91, 0x02, 3}, {0xC1, 0x05, 0x91, 0x04, 0x01}}));
    // State 1 is asked and unanswered; state 3, seen below, carries a time of opening.
    for (const auto& e : times().entries) EXPECT_EQ(e.state, 1);
    EXPECT_TRUE(w().resource<event_times::Asking>().on);
    EXPECT_TRUE(shows("asking the server..."));

    // Byte 4 holds the minutes, here 5, for event 2.
    feed({0xC1, 0x07, 0x91, 0x02, 0x05, 0x00, 0x00});
    frame(2);
    EXPECT_EQ(times().entries[1].state, 3);
    EXPECT_TRUE(shows("in 5 min"));
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty()) << "the event maps keep quiet while the window asks";

    frame(30);  // 3 s
    EXPECT_EQ(times().entries[0].state, 3);
    EXPECT_TRUE(shows("in 1 h 0 min")) << "Vadur Uvuror at 03:00";
    EXPECT_TRUE(shows("in 3 h 0 min")) << "Zeruz Ozedar at 05:00";
    // From just past 02:00:30 to 03:00 is a little under 59 and a half minutes, rounded up to 60;
    // the label writes this as 1 h 0 min.
    EXPECT_TRUE(log.has(FALLBACK, "Vadur Uvuror", 3, "In(60)"));
    EXPECT_FALSE(log.has(FALLBACK, "Zuzid Ezazod", 3, support::any_text)) << "answered in time";
    // The flag is checked one frame after the timetable has filled the entries.
    frame();
    EXPECT_FALSE(w().resource<event_times::Asking>().on);

    // Taken as an answer this would mean open now, so an entry still in state 3 shows that it was
    // dropped.
    feed({0xC1, 0x07, 0x91, 0x01, 0x00, 0x00, 0x00});
    frame();
    EXPECT_EQ(times().entries[0].state, 3) << "a late answer is ignored";
    EXPECT_EQ(w().resource<ui::Asks>().queue.size(), 1u) << "and the event maps show it again";
    w().resource_mut<ui::Asks>()->queue.clear();  // a box on screen holds the keyboard

    press_h();
    EXPECT_FALSE(w().resource<ui::Panes>().is_open(event_times::PANE));
    frame();
    EXPECT_TRUE(texts().empty());
    EXPECT_TRUE(sent().empty());
    // Reopening starts over: the entries go back to state 1 and three new questions leave.
    press_h();
    for (const auto& e : times().entries) EXPECT_EQ(e.state, 1) << "asked again";
    EXPECT_EQ(sent().size(), 3u);
}

TEST_F(TimesApp, TheWindowRepaintsOnlyWhenALabelChanges) {
    press_h();
    feed({0xC1, 0x07, 0x91, 0x01, 0x00, 0x00, 0x00});
    feed({0xC1, 0x07, 0x91, 0x02, 0xFF, 0x00, 0x00});
    feed({0xC1, 0x07, 0x91, 0x04, 0x00, 0x00, 0x02});
    frame(2);
    // A repaint would replace the entities of the window, so the old ones staying alive proves
    // that none took place.
    std::vector<engine::ecs::Entity> before;
    for (auto [e, part] : w().query<engine::ecs::Entity, const ui::Part>())
        if (part.id == event_times::PANE) before.push_back(e);
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(shows("open now"));
    EXPECT_TRUE(shows("no schedule"));
    EXPECT_TRUE(shows("in 2 min"));
    frame(5);
    for (engine::ecs::Entity e : before) EXPECT_TRUE(w().alive(e)) << "the same minute: nothing repainted";
    frame(600);  // a minute later one is left
    EXPECT_TRUE(shows("in 1 min"));
}

TEST_F(TimesApp, HIsTheVaultsWhileTheVaultIsOpen) {
    windows::Shop vault;
    // The shop's name is what marks the vault as open; H must then neither open the window nor
    // send a question.
    vault.name = "vault";
    w().resource_mut<windows::Open>()->shop = vault;
    press_h();
    EXPECT_FALSE(w().resource<ui::Panes>().is_open(event_times::PANE));
    EXPECT_TRUE(sent().empty());
}

}  // namespace
