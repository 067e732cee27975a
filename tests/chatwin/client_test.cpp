// End to end: the client's plug-ins with the chat window against the scripted test server. Y
// opens the window, Enter gives its line the keyboard, a typed line reaches the server, and
// the server's echo of it shows in the window's list as the hero's own line; on the phone the
// echo is the hero's bubble and the mouse pulls the sheet away; a player's whisper shows the
// phone banner, whose tap opens his thread, where a message saved in the tray and posted from
// it reaches him and his answer comes back. Skipped when no GL context can be created. The
// window is kept as a picture in the build folder.
#include "chat/chat.hpp"
#include "chat/plugin.hpp"
#include "chatwin/act.hpp"
#include "chatwin/marks.hpp"
#include "chatwin/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "vocab/hud/screen.hpp"
#include "support/client/client.hpp"
#include "support/server/test_server.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "ui/fields.hpp"
#include "ui/plugin.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chatwin/model.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/menu/menu.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::Key;
using engine::input::KeyCode;
using engine::input::NamedKey;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
    }
    bool enter(const testserver::Server& server) {
        return support::enter_world(app, "chat window end to end", server, [](engine::app::App& a) {
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            a.add_plugins(chatwin::ChatWinPlugin{});
            a.add_plugins(chat::ChatPlugin{});
        });
    }
    // The chat window's list shows a text node with exactly `text` (a painted node of the
    // body, or a node under one: the phone's rows).
    bool listed(std::string_view text) {
        engine::ecs::World& w = app.world();
        for (auto [e, t] : w.query<engine::ecs::Entity, const engine::ui::Text>()) {
            if (t.text != text) continue;
            for (std::optional<engine::ecs::Entity> at = e; at;) {
                if (const auto* part = w.try_get<ui::Part>(*at); part && part->id == "chat_body") return true;
                const auto* up = w.try_get<engine::ecs::ChildOf>(*at);
                at = up ? std::optional(up->parent) : std::nullopt;
            }
        }
        return false;
    }

    // The left button and the pointer, at a logical point of the window.
    engine::ecs::Entity window() {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
        return {};
    }
    void pointer(glm::vec2 at) { app.world().get_mut<engine::window::Window>(window())->physical_cursor = at; }
    void left(engine::input::ButtonState s) {
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left, s, window()});
        app.update();
    }

    // The model holds a whisper line of `text` (the phone may wrap it over several rows).
    bool whispered(std::string_view text) {
        for (const chatwin::Entry& e : app.world().resource<chatwin::ChatWin>().entries)
            if (e.chan == chatwin::Chan::Whisper && e.text == text) return true;
        return false;
    }
    void tap(glm::vec2 at) {
        pointer(at);
        left(engine::input::ButtonState::Pressed);
        left(engine::input::ButtonState::Released);
    }
    // Taps the middle of the (topmost) hit with that act, mapped onto the window.
    bool tap_act(const chatwin::Act& act) {
        std::optional<hud::Virt> at;
        for (auto [hit, virt] : app.world().query<const chatwin::Hit, const hud::Virt>())
            if (hit.act == act) at = virt;
        if (!at) return false;
        const hud::Transform t = hud::scale(app.world().get<engine::window::Window>(window()), app.world().resource<hud::Display>());
        tap(t.to_window({(at->left + at->right) / 2, (at->top + at->bottom) / 2}));
        return true;
    }
    std::optional<engine::ecs::Entity> banner() {
        for (auto [e, b] : app.world().query<engine::ecs::Entity, const chatwin::BannerNode>()) return (void)b, e;
        return std::nullopt;
    }
    bool banner_says(std::string_view name) {
        const auto b = banner();
        if (!b || app.world().get<engine::render::Visibility>(*b) == engine::render::Visibility::Hidden) return false;
        for (auto [kind, text] : app.world().query<const chatwin::BannerText, const engine::ui::Text>())
            if (kind.kind == 0 && text.text == name) return true;
        return false;
    }
    void phone() {
        app.world().resource_mut<hud::Display>()->touch_build = true;
        menu::Menu panel;
        panel.set_chat_layout(0);
        app.world().insert_resource(panel);
    }

    engine::app::App app;
};

TEST_F(Client, ALineTypedInTheWindowReachesTheServerAndItsEchoShows) {
    testserver::Config cfg;
    cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"));  // echoes chat lines
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    support::press(app, {.key_code = KeyCode::KeyY, .logical_key = Key::character("y"), .text = "y"});
    ASSERT_TRUE(app.world().resource<ui::Panes>().is_open("chat_win")) << "Y opens the window";
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    support::type(app, "hello from the window");
    support::press(app, NamedKey::Enter, KeyCode::Enter);

    bool heard = false;
    EXPECT_TRUE(support::until(app, [&] {
        for (const auto& f : server->received()) {
            const std::string body(f.begin(), f.end());
            heard = heard || (f.size() > 3 && f[0] == 0xC1 && f[2] == 0x00 && body.find("hello from the window") != std::string::npos);
        }
        return heard && listed("hello from the window") && listed("You");
    }, 3s)) << "server heard it " << heard;
    support::capture_kept(app, "chatwin");
}

TEST_F(Client, OnThePhoneTheEchoIsABubbleAndAPullPutsTheSheetAway) {
    auto server = testserver::start_small_world();
    ENTERED_OR_SKIP(enter(*server));
    phone();
    support::press(app, {.key_code = KeyCode::KeyY, .logical_key = Key::character("y"), .text = "y"});
    ASSERT_TRUE(app.world().resource<ui::Panes>().is_open("chat_win"));
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    support::type(app, "hello from the phone");
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    EXPECT_TRUE(support::until(app, [&] { return listed("hello from the phone") && listed("You"); }, 3s));
    support::capture_kept(app, "chatwin");
    // The strip pulled down 130 px with the mouse: the sheet slides away and closes.
    const ui::Rect r = *app.world().resource<ui::Panes>().rect("chat_win");
    const hud::Transform t = hud::scale(app.world().get<engine::window::Window>(window()), app.world().resource<hud::Display>());
    const glm::vec2 strip = t.to_window({r.x0 + 40, r.y0 + 20});
    pointer(strip);
    left(engine::input::ButtonState::Pressed);
    for (int i = 1; i <= 6; ++i) {
        pointer(strip + glm::vec2(0, 130.0f * float(i) / 6));
        app.update();
    }
    left(engine::input::ButtonState::Released);
    EXPECT_TRUE(support::until(app, [&] { return !app.world().resource<ui::Panes>().is_open("chat_win"); }, 2s));
}

TEST_F(Client, OnThePhoneAWhisperBannerOpensTheThreadWhereASavedMessageAnswersIt) {
    testserver::Config cfg;
    testserver::WorldOptions world;
    world.whisper_after = 1500ms;
    cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"), world);
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    phone();
    ASSERT_TRUE(support::until(app, [&] { return banner_says(testserver::WORLD_PLAYER_NAME); }, 5s))
        << "Rosk's whisper shows the banner";
    for (int i = 0; i < 8; ++i) app.update();  // wholly in
    support::capture_kept(app, "chatwin-banner");
    const auto& card = app.world().get<engine::ui::ComputedNode>(*banner());
    const float k = app.world().get<engine::window::Window>(window()).scale_factor();
    tap((card.position + card.size / 2.0f) * k);
    ASSERT_TRUE(support::until(app, [&] {
        const auto& c = app.world().resource<chatwin::ChatWin>();
        return app.world().resource<ui::Panes>().is_open("chat_win") && c.selected < c.tabs.size() &&
               c.tabs[c.selected].title == testserver::WORLD_PLAYER_NAME && whispered(testserver::WORLD_WHISPER) &&
               app.world().resource<ui::Fields>().focused("chat_win", "line");
    }, 3s)) << "the tap opens his thread, its line taking the keyboard";
    for (int i = 0; i < 8; ++i) app.update();  // the sheet wholly in

    // Typed, saved in the tray, then posted from it.
    support::type(app, "see you there");
    ASSERT_TRUE(tap_act(chatwin::Act::Tray{}));
    app.update();
    ASSERT_TRUE(tap_act(chatwin::Act::SaveLine{}));
    std::optional<std::size_t> slot;
    for (std::size_t k = 0; k < 5; ++k)
        if (app.world().resource<chat::Macros>().slots[k] == "see you there") slot = k;
    ASSERT_TRUE(slot) << "saved";
    app.update();
    support::capture_kept(app, "chatwin-tray");
    ASSERT_TRUE(tap_act(chatwin::Act::PostSaved{*slot}));
    bool heard = false;
    EXPECT_TRUE(support::until(app, [&] {
        for (const auto& f : server->received()) {
            const std::string body(f.begin(), f.end());
            heard = heard || (f.size() > 13 && f[0] == 0xC1 && f[2] == 0x02 && body.find("Rosk") == 3 &&
                              body.find("see you there") != std::string::npos);
        }
        return heard && whispered(testserver::WORLD_WHISPER_BACK);
    }, 3s)) << "the whisper reached him " << heard;
    support::capture_kept(app, "chatwin");
}

}  // namespace
