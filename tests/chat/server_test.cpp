// Against the scripted test server: after entering the world, another player's party line,
// a public line and a server notice arrive and reach the chat log and the window's queue
// with the right channels, kinds and colour.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "chat/chat.hpp"
#include "chat/plugin.hpp"
#include "chatwin/chatwin.hpp"
#include "chatwin/plugin.hpp"
#include "chatwin/purge.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "frames.hpp"
#include "engine/input/keyboard.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/login/screen.hpp"
#include "net/frames.hpp"
#include "online/plugin.hpp"
#include "vocab/online/online.hpp"
#include "support/server/test_server.hpp"

namespace {

using namespace std::chrono_literals;
using chat::Kind;
using chatwin::Chan;

// Whether the character list has arrived (the select waits for it).
struct Listed {
    bool yes = false;
};
void watch(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Listed> listed) {
    for (const online::NetEvent& e : events.read())
        if (std::holds_alternative<net::Event::CharList>(e.event)) listed->yes = true;
}

// The scripted game server playing `script` on loopback.
auto start_server(testserver::Script script) {
    testserver::Config cfg;
    cfg.game = std::move(script);
    cfg.step_timeout = 3s;
    return testserver::Server::start(std::move(cfg));
}

// A headless app in the playing state with the line to `address` and the chat plug-ins.
void chat_app(engine::App& app, const std::string& address) {
    net::Settings settings;
    settings.connect_timeout = 2000ms;
    settings.command_poll = 30ms;
    settings.leave_wait = 500ms;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_state(login::Screen::Playing);
    app.add_plugins(online::OnlinePlugin{.address = address, .settings = settings, .lag = 0ms});
    chatwin::Purges quiet;  // no web front here
    quiet.ask = [] { return web::Result(std::unexpected(std::string("offline"))); };
    app.insert_resource(std::move(quiet));
    app.add_plugins(chatwin::ChatWinPlugin{});
    app.add_plugins(chat::ChatPlugin{});
}

// Steps frames until `done` or five seconds pass.
template <class F>
bool until(engine::App& app, F done) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
        app.update();
        if (done()) return true;
        std::this_thread::sleep_for(2ms);
    }
    return false;
}

TEST(TestServer, AnotherPlayersLineReachesTheChatLog) {
    auto script = testserver::tiny_world("Ayla");
    script.push_back(testserver::send(chat_test::said(0x00, "Tarn", "~meet at the gate")));
    script.push_back(testserver::send(chat_test::said(0x00, "Mira", "hello all")));
    script.push_back(testserver::send(chat_test::notice(1, "Castle siege begins")));
    auto server = start_server(std::move(script));
    ASSERT_TRUE(server) << server.error();
    engine::App app;
    chat_app(app, (*server)->address());
    app.init_resource<Listed>().add_systems(engine::app::Update, watch);
    app.update();
    app.world().resource_mut<chatwin::ChatWin>()->owner = "Ayla";
    net::Net& line = app.world().resource<online::Server>().get();
    line.command(net::Cmd{net::Cmd::Login{"hero", "secret"}});
    ASSERT_TRUE(until(app, [&] { return app.world().resource<Listed>().yes; }));
    line.command(net::Cmd{net::Cmd::Select{"Ayla"}});

    const chat::ChatLog& log = app.world().resource<chat::ChatLog>();
    const chatwin::ChatWin& win = app.world().resource<chatwin::ChatWin>();
    ASSERT_TRUE(until(app, [&] { return win.entries.size() == 3; }));
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].speaker, "Tarn");
    EXPECT_EQ(log.lines[0].text, "meet at the gate");
    EXPECT_EQ(log.lines[0].kind, Kind::Party);
    EXPECT_EQ(log.lines[1].kind, Kind::Normal);
    ASSERT_EQ(log.strip.size(), 1u);
    EXPECT_EQ(log.strip[0].text, "Castle siege begins");
    EXPECT_EQ(log.strip[0].colour, chat::NOTICE_BLUE);
    EXPECT_EQ(win.entries[0].chan, Chan::Party);
    EXPECT_EQ(win.entries[0].speaker, "Tarn");
    EXPECT_EQ(win.entries[1].chan, Chan::General);
    EXPECT_EQ(win.entries[2].chan, Chan::System);
    EXPECT_TRUE((*server)->wait(2s).empty());
    line.leave("test over", false);
}

TEST(TestServer, ATypedLineReachesTheServerAndItsEchoTheLog) {
    auto script = testserver::tiny_world("Ayla");
    // Echo the typed line once it arrives, however slowly the client's frames come.
    script.push_back(testserver::serve([](const testserver::Bytes& f) {
        if (f.size() < 3 || f[0] != 0xC1 || f[2] != 0x00) return testserver::Answer{};
        return testserver::Answer{{chat_test::said(0x00, "Ayla", "hello world")}, true};
    }));
    auto server = start_server(std::move(script));
    ASSERT_TRUE(server) << server.error();
    engine::App app;
    chat_app(app, (*server)->address());
    app.init_resource<hud::Typing>().insert_resource(hud::Stats{.name = "Ayla", .level = 10});
    app.add_message<engine::input::KeyboardInput>();
    app.init_resource<Listed>().add_systems(engine::app::Update, watch);
    app.update();
    net::Net& line = app.world().resource<online::Server>().get();
    line.command(net::Cmd{net::Cmd::Login{"hero", "secret"}});
    ASSERT_TRUE(until(app, [&] { return app.world().resource<Listed>().yes; }));
    line.command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(until(app, [&] { return line.in_world(); }));

    // Enter opens the line, the words are typed, Enter sends.
    using engine::input::Key;
    using engine::input::KeyboardInput;
    using engine::input::NamedKey;
    auto& world = app.world();
    (void)world.write_message(KeyboardInput{.logical_key = Key::of(NamedKey::Enter)});
    (void)world.write_message(KeyboardInput{.logical_key = Key::character("hello world"), .text = "hello world"});
    (void)world.write_message(KeyboardInput{.logical_key = Key::of(NamedKey::Enter)});

    const chat::ChatLog& log = app.world().resource<chat::ChatLog>();
    ASSERT_TRUE(until(app, [&] { return !log.lines.empty(); })) << testing::PrintToString((*server)->wait(0ms));
    EXPECT_EQ(log.lines.back().speaker, "Ayla");
    EXPECT_EQ(log.lines.back().text, "hello world");
    EXPECT_FALSE(app.world().resource<hud::Typing>().chat);
    // The client's chat frame: C1, length, 00, the hero's name in 10 bytes, the line, a zero.
    testserver::Bytes want{0xC1, 0, 0x00, 'A', 'y', 'l', 'a', 0, 0, 0, 0, 0, 0};
    for (char c : std::string_view("hello world")) want.push_back(static_cast<std::uint8_t>(c));
    want.push_back(0);
    want[1] = static_cast<std::uint8_t>(want.size());
    const auto got = (*server)->received();
    EXPECT_NE(std::find(got.begin(), got.end(), want), got.end());
    EXPECT_TRUE((*server)->wait(2s).empty());
    line.leave("test over", false);
}

}  // namespace
