// End to end: the client's plug-ins with the chat box and the HUD on the scripted test
// server. In the world the player opens the chat line, types "/kris" and Enter: the item help
// window shows the Kris's table at the top left, and goes when its pane closes. The picture
// is kept in the build folder. Skipped when no GL context can be made.
#include "chat/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/window.hpp"
#include "help_fixture.hpp"
#include "hud/plugin.hpp"
#include "item_help/window.hpp"
#include "support/client/client.hpp"
#include "ui/plugin.hpp"
#include "support/screen/capture.hpp"
#include "support/server/test_server.hpp"
#include "world/client_folder.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace world_test;
namespace input = engine::input;

constexpr std::uint32_t W = 640, H = 480;

class HelpClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        help_test::write_help_texts(data());
    }
    engine::ecs::Entity window() {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
        return {};
    }
    void key(input::Key k, input::KeyCode code, std::optional<std::string> text = std::nullopt) {
        app.world().write_message(input::KeyboardInput{code, k, input::ButtonState::Pressed, text, false, window()});
        app.update();
        app.world().write_message(input::KeyboardInput{code, k, input::ButtonState::Released, std::nullopt, false, window()});
        app.update();
    }
    void enter() { key(input::Key::of(input::NamedKey::Enter), input::KeyCode::Enter); }
    void type(std::string_view s) {
        for (char c : s) key(input::Key::character(std::string(1, c)), input::KeyCode::Unidentified, std::string(1, c));
    }
    std::size_t help_nodes() {
        std::size_t n = 0;
        for (auto [e, part] : app.world().query<engine::ecs::Entity, const ui::Part>()) n += part.id == tooltip::ITEM_HELP;
        return n;
    }

    engine::app::App app;
};

TEST_F(HelpClient, TheChatCommandOpensTheItemHelp) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    if (!support::client_app(app, "item help end to end", float(W), float(H), *server, [](engine::app::App& a) {
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            a.add_plugins(chat::ChatPlugin{});
        }))
        GTEST_SKIP() << "no GL context can be created here";
    ASSERT_TRUE(support::until_in_world(app))
        << "the hero did not get into the world";
    enter();
    type("/kris");
    enter();
    ASSERT_TRUE(support::until(app, [&] { return help_nodes() > 0; }, std::chrono::seconds(3)))
        << "the item help window did not open";
    app.update();
    const engine::render::Image im = support::capture(app);
    ASSERT_GT(im.width, 0u);
    (void)engine::render::save_image(support::binary_dir() + "/item_help_client.png", im.width, im.height, im.rgba);
    const support::VirtualShot view{im};
    EXPECT_GT(view.bright(60, 18, 124, 28), 5) << "the kind's name over the world";

    app.world().resource_mut<ui::Panes>()->close(tooltip::ITEM_HELP);
    app.update();
    EXPECT_EQ(help_nodes(), 0u);
}

}  // namespace
