// End to end: the client's plug-ins with the pings' against the small world of the test server.
// The standing player invites the hero, the player says yes; two seconds into the party the
// partner pings a tile beside the hero in party chat: its mark is drawn on the ground with its
// tag and the chime plays. Then the player alt+clicks the ground and the hero's own ping goes
// out as a party line, which the server echoes; a pin beyond the top of the screen gets an edge
// arrow. The pictures are kept as pings-client-*.png and pings-arrow-*.png in the build folder. Skipped when no GL context can be created.
#include <fmt/format.h>

#include "audio/plugin.hpp"
#include "chat/plugin.hpp"
#include "engine/audio/plugin.hpp"
#include "engine/input/input.hpp"
#include "hud/plugin.hpp"
#include "party/plugin.hpp"
#include "pings/plugin.hpp"
#include "pings/systems.hpp"
#include "support/client/boxes.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "drops/drops.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/audio/logged.hpp"
#include "tests/pings/logged.hpp"
#include "ui/asks.hpp"
#include "ui/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace logged::audio;
using namespace logged::pings;

using namespace world_test;
using engine::ecs::Entity;
using namespace std::chrono_literals;
using engine::input::Key;
using engine::input::KeyCode;
using engine::input::KeyboardInput;
using engine::input::NamedKey;

class PingsClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink out(root);
        sample::internal::party_pictures(out);
        sample::internal::interface(out);  // the message box, answered by its buttons
        sample::internal::effect_sprites(out);  // the ground marks' pictures among them
        ASSERT_FALSE(out.error()) << *out.error();
    }
    engine::ecs::World& w() { return app.world(); }
    Entity window() { return w().query<Entity, engine::ecs::With<engine::window::PrimaryWindow>>().single(); }
    void key(KeyCode code, NamedKey named, engine::input::ButtonState state) {
        KeyboardInput k{.key_code = code, .logical_key = Key::of(named)};
        k.state = state;
        w().write_message(k);
    }
    bool box_up() {
        const auto& q = w().resource<ui::Asks>().queue;
        return !q.empty() && q.front().asker == "party";
    }
    std::optional<pings::WorldMark> mark_of(std::string_view who) {
        for (auto [e, m] : w().query<Entity, const pings::WorldMark>())
            if (m.who == who) return m;
        return std::nullopt;
    }
    // Where a map point lands in the window, through the hero's camera.
    std::optional<glm::vec2> on_screen(glm::vec3 p) {
        for (auto [t, proj] : w().query<const engine::render::Transform, const engine::render::Projection,
                                         engine::ecs::With<player::OrbitCam>>())
            return engine::render::world_to_viewport(proj.matrix({640, 480}), t.matrix(), {640, 480}, p);
        return std::nullopt;
    }
    player::Tile hero_tile() {
        for (const player::Player& p : w().query<const player::Player>()) return p.tile;
        return {};
    }

    engine::app::App app;
};

TEST_F(PingsClient, ThePartnersPingIsDrawnAndChimesAndOursGoesOut) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.invite_after = 800ms;
    world.share_every = 0ms;
    auto server = testserver::start_small_world(world);
    if (!support::client_app(app, "pings end to end", 640, 480, *server, [](engine::app::App& a) {
            a.add_plugins(engine::audio::AudioPlugin{.backend = engine::audio::Backend::Manual});
            a.add_plugins(audio::VornAudioPlugin{});
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            a.add_plugins(chat::ChatPlugin{});
            a.add_plugins(party::PartyPlugin{});
            a.add_plugins(pings::PingsPlugin{});
        }))
        GTEST_SKIP() << "no GL context can be created here";
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    ASSERT_TRUE(support::until_in_world(app))
        << "the hero did not get into the world";
    ASSERT_TRUE(support::until(app, [&] { return box_up(); })) << "no invitation came";
    ASSERT_TRUE(support::click_box(app)) << "the invitation's yes";
    ASSERT_TRUE(support::until(app, [&] { return w().resource<party::Party>().count() == 2; })) << "no party";

    ASSERT_TRUE(support::until(app, [&] { return mark_of(testserver::WORLD_PLAYER_NAME).has_value(); }))
        << "the partner's ping was not drawn";
    const pings::WorldMark rosk = *mark_of(testserver::WORLD_PLAYER_NAME);
    EXPECT_EQ(rosk.x, testserver::WORLD_START_X + testserver::WORLD_PARTNER_PING_STEPS);
    EXPECT_EQ(rosk.y, testserver::WORLD_START_Y);
    EXPECT_TRUE(support::until(app, [&] { return log.has(PLAY, "Synth/ping.wav"); }, 2s)) << "the chime";
    for (int i = 0; i < 4; ++i) app.update();  // the opening flash
    (void)support::capture_kept(app, "pings-client");
    EXPECT_EQ(w().get<engine::ui::Text>(rosk.label).text, "Rosk");

    // Alt+click on the tile three rows off the hero's.
    const player::Tile at = hero_tile();
    const auto point = on_screen(player::tile_centre(at.x, at.y + 3, 0));
    ASSERT_TRUE(point);
    w().get_mut<engine::window::Window>(window())->physical_cursor = *point;
    const auto alt_click = [&] {
        key(KeyCode::AltLeft, NamedKey::Alt, engine::input::ButtonState::Pressed);
        app.update();
        w().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left,
                                                          engine::input::ButtonState::Pressed, window()});
        app.update();
        w().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left,
                                                          engine::input::ButtonState::Released, window()});
        key(KeyCode::AltLeft, NamedKey::Alt, engine::input::ButtonState::Released);
    };
    const std::string ours = fmt::format("[ping:0:{}:{}]", at.x, at.y + 3);
    // Over a ground drop the click is the drop's: no ping.
    w().insert_resource(drops::HoveredDrop{drops::HoveredDrop::At{77, {at.x, at.y + 3}}});
    alt_click();
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_FALSE(log.has(SENT, ours)) << "a ping over the drop";
    w().remove_resource<drops::HoveredDrop>();
    alt_click();
    EXPECT_TRUE(support::until(app, [&] { return log.has(OWN_BACK, ours); }, 5s))
        << "our ping went out and the server said it back";
    EXPECT_TRUE(log.has(SENT, ours));

    // A pin far ahead, beyond the top of the screen: an arrow on the edge points up to it.
    const player::Tile now_at = hero_tile();
    w().write_message(pings::Place{now_at.x - 21, now_at.y + 21, true});
    EXPECT_TRUE(support::until(app, [&] {
        for (auto [arrow, vis] : w().query<const pings::EdgeArrow, const engine::render::Visibility>())
            if (vis == engine::render::Visibility::Visible) return true;
        return false;
    }, 2s)) << "no arrow to our pin";
    (void)support::capture_kept(app, "pings-arrow");
}

}  // namespace
