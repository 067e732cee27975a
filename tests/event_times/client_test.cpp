// End to end against the small world: H opens the event-times window, which shows the server's
// answers (Vadur Uvuror and Zeruz Ozedar open now, Zuzid Ezazod in 5 minutes); against a server
// that leaves the questions unanswered it shows the built-in timetable after 3 s, on a wall
// clock the test sets (02:00:30 UTC). A hero of the fourth class asks with the lower level steps. The pictures are kept as event-times-client-*.png in the
// build folder. Skipped when no GL context can be made.
#include "engine/input/input.hpp"
#include "event_times/plugin.hpp"
#include "event_times/systems.hpp"
#include "events/plugin.hpp"
#include "hud/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/small_server.hpp"
#include "ui/asks.hpp"
#include "ui/plugin.hpp"
#include "windows/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint64_t TWO_AM = 20815ull * 86400 + 2 * 3600 + 30;

class TimesClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter(bool silent, testserver::Char hero = {"Knight", 1, 0x00}) {
        testserver::WorldOptions world;
        world.events = true;
        world.appear_after = 200ms;
        world.walk_every = 600s;
        if (silent) world.rules.push_back({{0xC1, 0x05, 0x91}, {}});
        server = testserver::start_small_world(world, std::move(hero));
        if (!support::client_app(app, "event times end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(events::EventsPlugin{});
                a.add_plugins(event_times::EventTimesPlugin{});
                a.insert_resource(event_times::WallClock{TWO_AM});
            }))
            return false;
        return support::until_in_world(app);
    }
    void press_h() {
        engine::ecs::Entity window;
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) (void)w, window = e;
        support::press(app, {.key_code = engine::input::KeyCode::KeyH, .logical_key = engine::input::Key::character("h"),
                             .text = std::string("h"), .window = window});
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto [part, text] : app.world().query<const ui::Part, const engine::ui::Text>())
            if (part.id == event_times::PANE) out.push_back(text.text);
        return out;
    }
    bool shows(const std::vector<std::string>& want) {
        const auto all = texts();
        for (const std::string& t : want)
            if (std::ranges::find(all, t) == all.end()) return false;
        return true;
    }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

TEST_F(TimesClient, TheWindowShowsTheServersTimes) {
    ENTERED_OR_SKIP(enter(false));
    press_h();
    ASSERT_TRUE(support::until(app, [&] { return shows({"Vadur Uvuror", "open now", "in 5 min"}); })) << "the server's answers";
    EXPECT_TRUE(app.world().resource<ui::Asks>().queue.empty()) << "no message boxes for the window's answers";
    (void)support::capture_kept(app, "event-times-client-server");
}

TEST_F(TimesClient, ASilentServerLeavesItToTheTimetable) {
    ENTERED_OR_SKIP(enter(true));
    press_h();
    ASSERT_TRUE(support::until(app, [&] { return shows({"asking the server..."}); }));
    // 02:00:30: Zuzid Ezazod is open, Vadur Uvuror opens at 03:00, Zeruz Ozedar at 05:00.
    ASSERT_TRUE(support::until(app, [&] { return shows({"open now", "in 1 h 0 min", "in 3 h 0 min"}); }, 20s)) << "the timetable";
    (void)support::capture_kept(app, "event-times-client-timetable");
}

}  // namespace

namespace {

// A hero of the fourth class (class byte 12) at level 161 asks at Vadur Uvuror code 2 and Zuzid
// Ezazod code 3, where the first three classes ask at 1 and 2.
TEST_F(TimesClient, AFourthClassHeroAsksWithTheLowerLevelSteps) {
    ENTERED_OR_SKIP(enter(false, {"Knight", 161, 12}));
    press_h();
    const auto asked = [&](std::uint8_t event, std::uint8_t code) {
        const testserver::Bytes want{0xC1, 0x05, 0x91, event, code};
        const auto frames = server->received();
        return std::ranges::find(frames, want) != frames.end();
    };
    ASSERT_TRUE(support::until(app, [&] { return asked(0x01, 2) && asked(0x02, 3); })) << "the questions of codes 2 and 3";
    EXPECT_FALSE(asked(0x01, 1));
}

}  // namespace
