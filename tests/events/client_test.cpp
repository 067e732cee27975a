// End to end against the small world's event maps: the Messenger of Archangel's talk opens the
// Zuzid Ezazod entry pane, which the player closes by its button; talked to again, a click on
// the hero's level bracket puts him on Zuzid Ezazod, where the countdown bar and the castle timer come and the match's
// result box opens, closed by its OK button. The pictures are kept as events-client-*.png in
// the build folder; so are the Zeruz Ozedar floor's falls (events-client-floor-*). Skipped when no GL
// context can be made.
#include "engine/input/input.hpp"
#include "events/plugin.hpp"
#include "events/systems.hpp"
#include "hud/plugin.hpp"
#include "support/client/client.hpp"
#include "support/client/pointer.hpp"
#include "support/sample/internal.hpp"
#include "support/server/events_world.hpp"
#include "support/server/small_server.hpp"
#include "ui/plugin.hpp"
#include "vocab/hud/screen.hpp"
#include "windows/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::ButtonState;
using engine::input::MouseButton;

class EventsClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        (void)sample::internal::small_world(sink, 11, 128, 128);
        (void)sample::internal::small_world(sink, 18, 34, 92);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter() {
        testserver::WorldOptions world;
        world.events = true;
        world.appear_after = 200ms;
        world.walk_every = 600s;
        server = testserver::start_small_world(world);
        if (!support::client_app(app, "events end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(events::EventsPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    const events::Events& ev() { return app.world().resource<events::Events>(); }
    const ui::Panes& panes() { return app.world().resource<ui::Panes>(); }
    engine::ecs::Entity window() { return support::primary_window(app); }
    void click(glm::vec2 virt) { support::click_at(app, virt); }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

TEST_F(EventsClient, TheEntryPaneAndAZuzidMatchAreShownAndClosedByTheirButtons) {
    ENTERED_OR_SKIP(enter());
    // The talk with the messenger (the request his click sends).
    const testserver::Dweller& m = testserver::WORLD_MESSENGER;
    app.world().resource<online::Server>()->send({0xC3, 0x05, 0x30, std::uint8_t(m.id >> 8), std::uint8_t(m.id)});
    ASSERT_TRUE(support::until(app, [&] { return panes().is_open(events::ENTER); })) << "the entry pane";
    EXPECT_EQ(ev().entry, std::optional<std::uint8_t>(testserver::ENTRY_ZUZID));
    ASSERT_TRUE(support::until(app, [&] { return app.world().query<const events::EnterButton>().count() == 1; }));
    (void)support::capture_kept(app, "events-client-enter");
    const ui::Rect pane = *panes().rect(events::ENTER);
    click({pane.x0 + 13 + 18, 392 + 14});
    ASSERT_TRUE(support::until(app, [&] { return !panes().is_open(events::ENTER) && !ev().entry; })) << "closed by its X";

    // Talked to again, the messenger's pane takes the hero's bracket: a click on it enters.
    app.world().resource<online::Server>()->send({0xC3, 0x05, 0x30, std::uint8_t(m.id >> 8), std::uint8_t(m.id)});
    std::optional<glm::vec2> live;
    ASSERT_TRUE(support::until(app, [&] {
        for (auto [b, v] : app.world().query<const events::EnterButton, const hud::Virt>())
            (void)b, live = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        return live.has_value();
    }));
    click(*live);
    ASSERT_TRUE(support::until(app, [&] { return !panes().is_open(events::ENTER); })) << "the pane closes with the request";
    ASSERT_TRUE(support::until(app, [&] { return ev().match_map == std::optional<std::uint16_t>(11); }, 20s));
    ASSERT_TRUE(support::until(app, [&] { return ev().castle.has_value() && ev().countdown.has_value(); }, 20s));
    ASSERT_TRUE(support::until(app, [&] { return ev().carrier.has_value(); }, 20s));
    EXPECT_EQ(ev().carrier->first, testserver::WORLD_HERO_ID);
    (void)support::capture_kept(app, "events-client-timer");
    ASSERT_TRUE(support::until(app, [&] { return panes().is_open(events::RESULT); }, 20s)) << "the result box";
    EXPECT_EQ(ev().result, (events::Outcome{events::Castle{false, true, 1500, 250000, 100000}}));
    for (int i = 0; i < 3; ++i) app.update();
    (void)support::capture_kept(app, "events-client-result");
    const ui::Rect box = *panes().rect(events::RESULT);
    click({box.x0 + 88 + 27, box.y1 - 50 + 15});
    ASSERT_TRUE(support::until(app, [&] { return !panes().is_open(events::RESULT) && !ev().result; })) << "closed by OK";
}

// The Zeruz Ozedar entry puts the hero amid the floor, whose rings fall one by one under the
// warning smoke until the last floor stands; the castle weather strikes the pillars meanwhile.
TEST_F(EventsClient, TheZeruzOzedarFloorFallsStageByStage) {
    ENTERED_OR_SKIP(enter());
    app.world().resource<online::Server>()->send({0xC1, 0x06, 0xAF, 0x01, 12, 1});  // the ticket's entry request
    ASSERT_TRUE(support::until(app, [&] { return ev().match_map == std::optional<std::uint16_t>(18); }, 20s));
    const auto shown = [&] {
        std::size_t n = 0;
        for (auto [o, v] : app.world().query<const world::MapObject, const engine::render::Visibility>())
            n += events::piece_visible(o.type, 0).has_value() && v != engine::render::Visibility::Hidden;
        return n;
    };
    ASSERT_TRUE(support::until(app, [&] { return shown() > 100; }, 20s)) << "the whole floor";
    const std::size_t whole = shown();
    ASSERT_TRUE(support::until(app, [&] { return ev().fallen == 1; }, 20s));
    (void)support::capture_kept(app, "events-client-floor-falls");
    ASSERT_TRUE(support::until(app, [&] { return ev().fallen == 7; }, 20s));
    ASSERT_TRUE(support::until(app, [&] { return app.world().query<const events::Sink>().count() == 0; }, 20s))
        << "every falling piece sank";
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_LT(shown(), whole / 2) << "only the last floor stands";
    (void)support::capture_kept(app, "events-client-floor-last");
}

}  // namespace
