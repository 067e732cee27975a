// End to end: the client's plug-ins with the friends' against the small world's post. On
// entering the friend list and the letter box come; Tarn asks to be a friend and the player
// says yes with the box's button (Enter and typing stay the chat line's); Mira comes online; a new letter arrives. The player opens the letters tab,
// reads Rosk's letter (with the items it shows), deletes it, writes to himself and finds his
// own letter in the box. Pictures are kept as friends-client-*.png in the build folder.
// Skipped when no GL context can be created.
#include <fmt/format.h>

#include <regex>

#include "chat/chat.hpp"
#include "chat/plugin.hpp"
#include "chatroom/link.hpp"
#include "net/addr.hpp"
#include "friends/plugin.hpp"
#include "friends/systems.hpp"
#include "hud/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/small_server.hpp"
#include "support/server/rooms_world.hpp"
#include "support/server/world.hpp"
#include "ui/asks.hpp"
#include "ui/plugin.hpp"
#include "vocab/hud/layout.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::KeyCode;
using engine::input::NamedKey;
using K = friends::Act::Kind;

class FriendsClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink out(root);
        sample::internal::friends_pictures(out);
        sample::internal::interface(out);  // the message box, answered by its buttons
        ASSERT_FALSE(out.error()) << *out.error();
    }
    bool enter(const testserver::Server& server) {
        return support::enter_world(app, "friends end to end", server, [](engine::app::App& a) {
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            a.add_plugins(chat::ChatPlugin{});
            a.add_plugins(friends::FriendsPlugin{});
        });
    }
    const friends::Messenger& model() { return app.world().resource<friends::Messenger>(); }
    ui::Panes& panes() { return *app.world().resource_mut<ui::Panes>(); }
    bool box_up(std::string_view asker) {
        const auto& q = app.world().resource<ui::Asks>().queue;
        return !q.empty() && q.front().asker == asker;
    }
    engine::ecs::Entity window() {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
        return {};
    }
    void left(engine::input::ButtonState s) {
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left, s, window()});
        app.update();
    }
    void point_at_virtual(glm::vec2 v) {
        const hud::Transform t = hud::scale(app.world().get<engine::window::Window>(window()), app.world().resource<hud::Display>());
        app.world().get_mut<engine::window::Window>(window())->physical_cursor = t.to_window(v);
    }
    void point_at(const friends::Act& act) {
        for (auto [a, virt] : app.world().query<const friends::Act, const hud::Virt>())
            if (a == act) point_at_virtual({(virt.left + virt.right) / 2, (virt.top + virt.bottom) / 2});
    }
    // Taps the middle of the area that carries the act, mapped onto the window.
    bool tap(const friends::Act& act) {
        std::optional<hud::Virt> at;
        for (auto [a, virt] : app.world().query<const friends::Act, const hud::Virt>())
            if (a == act) at = virt;
        if (!at) return false;
        const hud::Transform t = hud::scale(app.world().get<engine::window::Window>(window()), app.world().resource<hud::Display>());
        app.world().get_mut<engine::window::Window>(window())->physical_cursor =
            t.to_window({(at->left + at->right) / 2, (at->top + at->bottom) / 2});
        left(engine::input::ButtonState::Pressed);
        left(engine::input::ButtonState::Released);
        return true;
    }
    bool listed(std::string_view name, std::uint8_t state) {
        return std::ranges::any_of(model().friends, [&](const friends::Friend& f) { return f.name == name && f.state == state; });
    }

    engine::app::App app;
};

TEST_F(FriendsClient, FriendsComeLettersAreReadDeletedAndWritten) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.post = std::make_shared<testserver::ServerPost>();
    world.friend_request_after = 1500ms;
    world.friend_online_after = 1000ms;
    world.letter_after = 2500ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    // Rosk's letter (key 2) may come in the same frame as the box when entering is slow.
    ASSERT_TRUE(support::until(app, [&] {
        return model().friends.size() == 2 && model().letters.contains(0) && model().letters.contains(1);
    })) << "the list and the box came on entering";
    EXPECT_EQ(model().mailbox, testserver::POST_BOX);

    ASSERT_TRUE(support::until(app, [&] { return box_up(friends::FRIEND_REQ); })) << "Tarn asked";
    EXPECT_FALSE(panes().is_open(friends::FRIENDS)) << "the request's box asks; the list stays shut";
    // The keyboard stays the player's: Enter opens the chat line, the typing goes into it and
    // Enter sends it; the box that came meanwhile waits for its own buttons.
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    EXPECT_TRUE(app.world().resource<hud::Typing>().chat) << "Enter opened the chat line";
    support::type(app, "/gm");
    EXPECT_EQ(app.world().resource<chat::Chat>().text, "/gm");
    support::press(app, NamedKey::Escape, KeyCode::Escape);
    EXPECT_FALSE(app.world().resource<hud::Typing>().chat);
    ASSERT_TRUE(box_up(friends::FRIEND_REQ)) << "neither Enter nor the typing answered the box";
    std::optional<glm::vec2> yes;
    for (auto [b, virt] : app.world().query<const ui::AskButton, const hud::Virt>())
        if (b.yes) yes = glm::vec2{(virt.left + virt.right) / 2, (virt.top + virt.bottom) / 2};
    ASSERT_TRUE(yes) << "the box's yes button";
    point_at_virtual(*yes);
    app.update();
    left(engine::input::ButtonState::Pressed);
    left(engine::input::ButtonState::Released);
    ASSERT_TRUE(support::until(app, [&] { return listed("Tarn", 0) && listed("Mira", 1); })) << "Tarn added, Mira online";
    ASSERT_TRUE(support::until(app, [&] { return model().letters.size() == 3 && model().alert; })) << "Rosk's new letter";
    app.world().resource_mut<hud::Stats>()->level = 10;  // past the friend list's level gate
    support::press(app, {.key_code = KeyCode::KeyF, .logical_key = engine::input::Key::character("f")});
    ASSERT_TRUE(support::until(app, [&] { return panes().is_open(friends::FRIENDS); })) << "F opens the list";
    (void)support::capture_kept(app, "friends-client");

    ASSERT_TRUE(tap({K::Tab, 1}));
    ASSERT_TRUE(tap({K::PickLetter, 0}));
    ASSERT_TRUE(tap({K::Read}));
    ASSERT_TRUE(support::until(app, [&] {
        return panes().is_open(friends::LETTER_READ) && model().shown && model().shown->items.size() == 2;
    })) << "Rosk's letter with its two shown items";
    EXPECT_EQ(model().reading->body, "Are you still selling the wings? I can show you what I would trade.");
    EXPECT_TRUE(model().shown->items[0].with_sender && model().shown->items[0].item);
    EXPECT_FALSE(model().shown->items[1].with_sender);
    (void)support::capture_kept(app, "friends-client-read");
    point_at({K::PickLetter, 0});  // away from the items first
    app.update();
    const auto pictures = friends::shown_items(model(), panes(), nullptr);
    ASSERT_FALSE(pictures.empty());
    point_at_virtual({pictures[0].x + 15, pictures[0].y + 15});
    for (int i = 0; i < 3; ++i) app.update();
    (void)support::capture_kept(app, "friends-client-tip");

    ASSERT_TRUE(tap({K::DeleteRead}));
    ASSERT_TRUE(box_up("letter_del_one"));
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    ASSERT_TRUE(support::until(app, [&] { return model().letters.size() == 2; })) << "deleted on the server";
    EXPECT_EQ(model().letters.at(0).from, "Kessa Team") << "the letters above moved down";
    EXPECT_FALSE(panes().is_open(friends::LETTER_READ));

    ASSERT_TRUE(tap({K::PickLetter, 0}));
    ASSERT_TRUE(tap({K::Read}));
    ASSERT_TRUE(support::until(app, [&] {
        const auto r = panes().rect(friends::LETTER_READ);
        return r && r->width() == 370;
    })) << "the staff letter, wider for its portrait";
    const auto camera_on = [&] {
        for (auto [e, cam] : app.world().query<engine::ecs::Entity, const engine::render::Camera, engine::ecs::With<friends::PhotoCam>>())
            return (void)e, cam.is_active && cam.viewport.has_value();
        return false;
    };
    ASSERT_TRUE(support::until(app, camera_on)) << "the portrait's camera over the box";
    (void)support::capture_kept(app, "friends-client-staff");
    ASSERT_TRUE(tap({K::Close, 0, friends::LETTER_READ}));
    ASSERT_TRUE(support::until(app, [&] { return !camera_on(); }));

    ASSERT_TRUE(tap({K::Write}));
    ASSERT_TRUE(panes().is_open(friends::LETTER_WRITE));
    auto& fields = *app.world().resource_mut<ui::Fields>();
    fields.set(friends::LETTER_WRITE, "to", "Knight");
    fields.set(friends::LETTER_WRITE, "title", "Note to self");
    fields.set(friends::LETTER_WRITE, "body", "Sell the wings to Rosk.");
    app.update();
    ASSERT_TRUE(tap({K::Send}));
    ASSERT_TRUE(support::until(app, [&] {
        return !panes().is_open(friends::LETTER_WRITE) && model().letters.size() == 3 && model().letters.at(2).subject == "Note to self";
    })) << "sent, and in the box";
}


// A room with Rosk: the friend window's Chat asks the game server, which grants a room on the
// small world's room server; the client connects on its own line, hears the members, says a
// line and hears it back with Rosk's answer, and leaving the room leaves it on the server.
TEST_F(FriendsClient, ARoomIsJoinedAndALineExchanged) {
    auto rooms = testserver::RoomServer::start(0, false);
    ASSERT_TRUE(rooms) << rooms.error();
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.post = std::make_shared<testserver::ServerPost>();
    world.rooms = *rooms;
    auto server = testserver::start_small_world(world);
    support::LogCapture log;
    ENTERED_OR_SKIP(enter(*server));
    // The room server's port is 55980 plus the world's offset: point the offset at the test's.
    app.world().resource_mut<net::World>()->offset = std::uint16_t((*rooms)->port() - chatroom::PORT);
    ASSERT_TRUE(support::until(app, [&] { return model().friends.size() == 2; }));
    app.world().resource_mut<friends::Messenger>()->by_request = true;
    panes().open(friends::FRIENDS, {390, 259}, {250, 170});
    app.update();
    ASSERT_TRUE(tap({K::PickFriend, 0}));
    ASSERT_TRUE(tap({K::ChatFriend}));
    ASSERT_TRUE(support::until(app, [&] { return !model().rooms.empty() && model().rooms[0].members.size() == 2; }))
        << "granted, connected, members heard";
    EXPECT_TRUE(panes().is_open("chat_room0"));
    EXPECT_EQ(model().rooms[0].members[0].second, testserver::POST_FRIEND);

    app.world().resource_mut<ui::Fields>()->set("chat_room0", "line", "selling wings");
    app.world().write_message(ui::Submit{"chat_room0", "line"});
    const auto heard = [&](std::string_view line) {
        return std::ranges::any_of(model().rooms[0].lines, [&](const auto& l) { return l.first == line; });
    };
    ASSERT_TRUE(support::until(app, [&] {
        return heard("Knight: selling wings") && heard(fmt::format("Rosk: {}", testserver::ROOM_REPLY));
    })) << "said and answered";
    EXPECT_EQ((*rooms)->said(), (std::vector<std::string>{"Knight: selling wings"}));
    (void)support::capture_kept(app, "friends-client-room");

    ASSERT_TRUE(tap({K::LeaveRoom, 0, "chat_room0"}));
    EXPECT_TRUE(model().rooms.empty());
    EXPECT_FALSE(panes().is_open("chat_room0"));
    const std::regex ticket("\\b" + std::to_string(testserver::FIRST_TICKET) + "\\b");
    for (const std::string& line : log.lines())
        EXPECT_FALSE(std::regex_search(line, ticket)) << "the room's ticket is a secret: " << line;
}

}  // namespace
