// End to end: the client's plug-ins with the guild's against the small world of the test
// server. The standing player's guild shows once its info came; the hero talks to the guild
// master, founds a guild in the maker (name typed, mark painted), opens the guild window on its
// member list and invites the standing player, who joins. Pictures of the maker and the
// window are kept as guild-client-*.png in the build folder. Skipped without a GL context.
#include "actors/plugin.hpp"
#include "chat/plugin.hpp"
#include "engine/input/input.hpp"
#include "guild/plugin.hpp"
#include "guild/systems.hpp"
#include "hud/plugin.hpp"
#include "support/client/client.hpp"
#include "support/client/pointer.hpp"
#include "support/sample/internal.hpp"
#include "support/server/guild.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "vocab/chat/log.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::KeyCode;
using guild::Btn;

class GuildClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink out(root);
        sample::internal::interface(out);
        sample::internal::figures(out);  // skeletons with the bone the marks hang on
        ASSERT_FALSE(out.error()) << *out.error();
    }
    engine::ecs::Entity window() { return support::primary_window(app); }
    void button(engine::input::ButtonState s) {
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left, s, window()});
    }
    void click(glm::vec2 virt) { support::click_at(app, virt); }
    bool click_btn(Btn::Kind kind) {
        std::optional<glm::vec2> at;
        for (auto [b, v] : app.world().query<const Btn, const hud::Virt>())
            if (b.kind == kind) at = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        if (at) click(*at);
        return at.has_value();
    }
    const guild::Guild& state() { return app.world().resource<guild::Guild>(); }
    const guild::Maker& maker() { return app.world().resource<guild::Maker>(); }
    // The hero in the small world with its guilds and master; false when he did not come in.
    bool enter(const char* title) {
        testserver::WorldOptions world;
        world.appear_after = 300ms;
        world.walk_every = 0ms;
        world.guild = true;
        server = testserver::start_small_world(world);
        return support::client_app(app, title, 640, 480, *server, [](engine::app::App& a) {
            a.add_plugins(actors::ActorsPlugin{});
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            a.add_plugins(chat::ChatPlugin{});
            a.add_plugins(guild::GuildPlugin{});
        }) && support::until_in_world(app);
    }
    // The talk, as a click on the guild master starts it.
    void talk_to_master() {
        app.world().resource_mut<windows::Open>()->npc = windows::Npc{"Guild Master", testserver::WORLD_GUILD_MASTER_X,
                                                                       testserver::WORLD_GUILD_MASTER_Y};
        app.world().resource<online::Server>().line->talk(testserver::WORLD_GUILD_MASTER_ID);
    }

    std::unique_ptr<testserver::Server> server;  // outlives the app's line
    engine::app::App app;
};

// The maker's close button takes the player's click on its face: Back lay over it and took
// the click as a step back. The master hears no from the closed maker.
TEST_F(GuildClient, TheMakersCloseButtonClosesItWhileTheMarkIsPainted) {
    ENTERED_OR_SKIP(enter("guild maker close"));
    talk_to_master();
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<ui::Panes>().is_open(guild::MAKER); }));
    ASSERT_TRUE(click_btn(Btn::Kind::Create));
    ASSERT_TRUE(support::until(app, [&] { return maker().step == 2; }));
    app.update();
    (void)support::capture_kept(app, "guild-client-close");
    const float x = app.world().resource<ui::Panes>().rect(guild::MAKER)->x0;
    click({x + 13 + 18, 392 + 14});  // the face's middle
    EXPECT_TRUE(support::until(app, [&] { return !app.world().resource<ui::Panes>().is_open(guild::MAKER); }))
        << "the close button's click went to Back";
    EXPECT_EQ(maker().step, 2);
}

TEST_F(GuildClient, TheHeroFoundsAGuildAndTheStandingPlayerJoinsIt) {
    ENTERED_OR_SKIP(enter("guild end to end"));
    ASSERT_TRUE(support::until(app, [&] {
        const auto it = state().assigned.find(testserver::WORLD_PLAYER_ID);
        return it != state().assigned.end() && state().known.contains(testserver::WORLD_WOLVES);
    })) << "the standing player's guild did not come";
    EXPECT_EQ(state().guild_name(testserver::WORLD_PLAYER_ID), "Wolves");

    talk_to_master();
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<ui::Panes>().is_open(guild::MAKER); }))
        << "no master dialog";
    ASSERT_TRUE(click_btn(Btn::Kind::Create));
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<ui::Fields>().focused(guild::MAKER, guild::NAME_FIELD); }));
    support::type(app, "Ravens");
    const float x = app.world().resource<ui::Panes>().rect(guild::MAKER)->x0;
    click({x + 15 + 20 * 4 + 5, 265});  // red
    for (int cell : {18, 19, 20, 21, 26, 29, 34, 37, 42, 43, 44, 45})
        click({x + 50 + 15 * float(cell % 8) + 6, 100 + 15 * float(cell / 8) + 6});
    EXPECT_EQ(maker().mark[18], 4);
    // A touchpad tap: press and release within one frame, on the palette and then on a cell.
    const auto tap = [&](glm::vec2 virt) {
        support::pointer_at(app, virt);
        app.update();
        button(engine::input::ButtonState::Pressed);
        button(engine::input::ButtonState::Released);
        app.update();
        app.update();
    };
    tap({x + 15 + 20 * 5 + 5, 265});
    EXPECT_EQ(maker().colour, 5) << "a tap on the palette picks its colour";
    tap({x + 50 + 15 * float(27 % 8) + 6, 100 + 15 * float(27 / 8) + 6});
    EXPECT_EQ(maker().mark[27], 5) << "a tap on a cell paints it";
    (void)support::capture_kept(app, "guild-client-editor");
    ASSERT_TRUE(click_btn(Btn::Kind::Next));
    ASSERT_EQ(maker().step, 3) << "the name and mark were taken";
    (void)support::capture_kept(app, "guild-client-maker");
    ASSERT_TRUE(click_btn(Btn::Kind::Next));
    ASSERT_TRUE(support::until(app, [&] {
        const auto mine = state().mine();
        return mine && mine->name == "Ravens" && state().own->role == guild::MASTER;
    })) << "the guild was not founded";
    EXPECT_FALSE(app.world().resource<ui::Panes>().is_open(guild::MAKER));
    EXPECT_TRUE(support::until(app, [&] { return !state().notices.empty(); }));
    // Talking to the master again: no second founding, and the player reads why.
    app.world().resource<online::Server>().line->talk(testserver::WORLD_GUILD_MASTER_ID);
    EXPECT_TRUE(support::until(app, [&] {
        for (const auto& l : app.world().resource<chat::ChatLog>().strip)
            if (l.text == testserver::GUILD_MASTER_REFUSES) return true;
        return false;
    })) << "the master's refusal in the chat";
    EXPECT_FALSE(app.world().resource<ui::Panes>().is_open(guild::MAKER));

    support::press(app, {.key_code = KeyCode::KeyG, .logical_key = engine::input::Key::character("g")});
    ASSERT_TRUE(support::until(app, [&] { return state().list.members.size() == 3; })) << "no member list";
    EXPECT_EQ(state().list.members[0].role, guild::MASTER);
    (void)support::capture_kept(app, "guild-client-members");

    app.world().write_message(social::Social{social::Social::Guild{testserver::WORLD_PLAYER_ID}});
    ASSERT_TRUE(support::until(app, [&] {
        const auto it = state().assigned.find(testserver::WORLD_PLAYER_ID);
        return it != state().assigned.end() && it->second.number == testserver::WORLD_FOUNDED &&
               state().list.members.size() == 4;
    })) << "the standing player did not join";
    EXPECT_TRUE(state().mate(testserver::WORLD_PLAYER_ID, "Rosk"));
    EXPECT_TRUE(support::until(app, [&] {
        std::size_t plates = 0;
        for (const guild::BodyMark& m : app.world().query<const guild::BodyMark>()) plates += m.number == testserver::WORLD_FOUNDED;
        return plates == 2;
    })) << "the hero and the standing player wear the new guild's mark";
    app.world().resource_mut<guild::Guild>()->tab = 0;
    (void)support::capture_kept(app, "guild-client-page");

    // Dovek is expelled: his row picked, the button pressed, the box answered, the code typed.
    app.world().resource_mut<guild::Guild>()->tab = 1;
    app.update();
    const auto dovek = std::ranges::find(state().list.members, std::string("Dovek"), &guild::Member::name);
    ASSERT_NE(dovek, state().list.members.end());
    const float row = float(dovek - state().list.members.begin());
    click({x + 60, 123 + 13 * row + 6});
    ASSERT_EQ(state().picked_member, std::size_t(row));
    ASSERT_TRUE(click_btn(Btn::Kind::Release));
    ASSERT_TRUE(support::until(app, [&] { return !app.world().resource<ui::Asks>().queue.empty(); }));
    support::press(app, engine::input::NamedKey::Enter, KeyCode::Enter);
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<ui::Fields>().focused(guild::CODE, guild::CODE_FIELD); }))
        << "no code prompt";
    support::type(app, "4321");
    (void)support::capture_kept(app, "guild-client-code");
    support::press(app, engine::input::NamedKey::Enter, KeyCode::Enter);
    EXPECT_TRUE(support::until(app, [&] { return state().list.members.size() == 3; })) << "Dovek is still listed";
    bool coded = false;
    for (const auto& f : server->received()) coded |= f.size() == 17 && f[2] == 0x53 && f[13] == '4';
    EXPECT_TRUE(coded) << "the kick went out with the code";

    // A war against the Wolves, as the server would start it: the score box.
    for (const std::vector<std::uint8_t>& f : {std::vector<std::uint8_t>{0xC1, 13, 0x62, 'W', 'o', 'l', 'v', 'e', 's', 0, 0, 0, 0},
                                              std::vector<std::uint8_t>{0xC1, 5, 0x64, 3, 1}})
        app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}});
    ASSERT_TRUE(support::until(app, [&] { return state().war && state().war->ours == 3; }));
    EXPECT_EQ(state().team(testserver::WORLD_PLAYER_ID), 1) << "he plays for the hero's guild now";
    (void)support::capture_kept(app, "guild-client-war");
}

}  // namespace
