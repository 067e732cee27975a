// The login and select screens end to end, with no developer switch: the online, login and
// web plug-ins with the engine's UI against the scripted game server, driven only by the
// engine's keyboard and mouse messages. The player picks the server, types the account and
// password, logs in, creates a character, deletes it after three confirmations and enters
// the world with the other one; the server checks every request it gets.
#include "screens.hpp"

#include <thread>

#include "login/plugin.hpp"
#include "online/plugin.hpp"
#include "support/server/test_server.hpp"
#include "web/plugin.hpp"
#include "web/web.hpp"
#include "support/sandbox/slack.hpp"

namespace {

using namespace screens_test;
using namespace std::chrono_literals;
using login::Act;
using login::Field;
using K = login::Act::Kind;
using testserver::Bytes;

// Without figure models in the data folder the select scene stands nobody on its stage:
// stand-ins stand in a row before the camera.
void stand_ins(engine::ecs::Commands commands, engine::ecs::Res<login::Front> front,
               engine::ecs::Query<engine::ecs::Entity, const login::SelectChar> figures,
               engine::ecs::Query<const engine::render::GlobalTransform, engine::ecs::With<player::OrbitCam>> cams) {
    const std::size_t want = std::min<std::size_t>(front->chars.size(), 5);
    for (const engine::render::GlobalTransform& cam : cams) {
        // In a row 700 units before the camera, wherever the select screen has put it.
        const glm::vec3 right = glm::normalize(glm::vec3(cam.matrix[0]));
        const glm::vec3 up = glm::normalize(glm::vec3(cam.matrix[1]));
        const glm::vec3 ahead = -glm::normalize(glm::vec3(cam.matrix[2]));
        auto place = [&](std::size_t i) {
            engine::render::GlobalTransform at;
            at.matrix[3] = glm::vec4(cam.translation() + 700.0f * ahead + (-300.0f + 150.0f * float(i)) * right - 50.0f * up, 1);
            return at;
        };
        if (figures.count() == want) {
            for (auto [e, f] : figures) commands.entity(e).insert(place(f.slot));
            return;
        }
        for (auto [e, f] : figures) commands.entity(e).despawn();
        for (std::size_t i = 0; i < want; ++i) commands.spawn(login::SelectChar{i}, place(i));
    }
}

bool contains(const Bytes& frame, std::string_view text) {
    return std::search(frame.begin(), frame.end(), text.begin(), text.end()) != frame.end();
}

testserver::Check holding(std::string name, std::string more = {}) {
    return [name, more](const Bytes& f) -> std::optional<std::string> {
        if (!contains(f, name)) return "no " + name + " in the request";
        if (!more.empty() && !contains(f, more)) return "no " + more + " in the request";
        return std::nullopt;
    };
}

class EndToEnd : public support::ScreenState, public Screens {
protected:
    EndToEnd() : Screens(own) {}
    // The game line's script: every request checked in its order.
    virtual testserver::Script script() {
        testserver::Script game{testserver::hello()};
        for (auto& s : testserver::login("hero", "secret", 1)) game.push_back(s);
        game.push_back(testserver::expect(0xF3, 0x00));
        game.push_back(testserver::send(testserver::char_list({{"Knight", 50, 0x20}})));
        game.push_back(testserver::expect(0xF3, 0x01, holding("Mage1")));
        game.push_back(testserver::send(testserver::created("Mage1", 1, 0x40)));
        game.push_back(testserver::expect(0xF3, 0x02, holding("Mage1", "secret")));
        game.push_back(testserver::send(testserver::c1(0xF3, 0x02, {1})));
        game.push_back(testserver::expect(0xF3, 0x03, holding("Knight")));
        testserver::Info info;
        info.x = 130, info.y = 125, info.life = info.life_max = 120;
        game.push_back(testserver::send(testserver::char_info(info)));
        return game;
    }
    void SetUp() override {
        ScreenState::SetUp();
        write_pictures(data.path());
        testserver::Config cfg;
        cfg.game = script();
        server = testserver::Server::start(std::move(cfg)).value();
        server_var.emplace("VORN_SERVER", server->address());

        app.world().insert_resource(net::World{});
        net::Settings quick;
        quick.connect_timeout = 500ms;
        quick.command_poll = 20ms;
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(eui::UiPlugin{});
        app.init_resource<assets::Cache>();
        app.add_plugins(hud::HudPlugin{});
        app.add_plugins(online::OnlinePlugin{.address = std::nullopt, .settings = quick, .lag = 0ms});
        app.add_plugins(login::LoginPlugin{});
        app.add_plugins(web::WebPlugin{});
        app.add_systems(engine::app::Update, stand_ins);
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        primary = w().spawn(std::move(win), engine::window::PrimaryWindow{});
        w().spawn(engine::render::Camera{}, engine::render::Transform{}, engine::render::GlobalTransform{});
        engine::render::Camera select_cam;
        select_cam.order = 1;
        // The client's main camera draws the UI; the select screen's face camera draws after it.
        w().spawn(select_cam, engine::render::Projection{}, engine::render::Transform{}, engine::render::GlobalTransform{},
                  player::OrbitCam{}, engine::ui::IsDefaultUiCamera{});
        frame();
    }
    void TearDown() override {
        server.reset();
        ScreenState::TearDown();
    }

    template <class F>
    bool until(F done, std::chrono::milliseconds limit = 5s) {
        auto end = std::chrono::steady_clock::now() + support::slack(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    // Where figure `slot` stands on the window, a little above its feet.
    glm::vec2 figure(std::size_t slot) {
        for (auto [c, g] : w().query<const engine::render::Camera, const engine::render::GlobalTransform,
                                     engine::ecs::With<player::OrbitCam>>()) {
            for (auto [who, at] : w().query<const login::SelectChar, const engine::render::GlobalTransform>())
                if (who.slot == slot)
                    return *engine::render::world_to_viewport(c.computed_projection, g.matrix, c.logical_viewport_size(),
                                                              at.translation()) -
                           glm::vec2(0, 40);
        }
        ADD_FAILURE() << "no figure " << slot;
        return {};
    }
    std::size_t requests(std::uint8_t code, std::uint8_t sub) {
        std::size_t n = 0;
        for (auto& f : server->received()) n += f.size() > 3 && f[2] == code && f[3] == sub;
        return n;
    }

    void walk();

    engine::app::App own;
    support::TempDir data{"login-e2e"};
    support::TempDir home_dir{"login-e2e-home"};
    env::Scoped data_var{"VORN_DATA", data.path().string()};
    env::Scoped home{"HOME", home_dir.path().string()};
    env::Scoped xdg{"XDG_DATA_HOME", home_dir.path().string()};
    env::Scoped bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    env::Scoped user{"VORN_USER", std::nullopt};
    env::Scoped pass{"VORN_PASS", std::nullopt};
    env::Scoped offscreen{"VORN_OFFSCREEN", std::nullopt};
    env::Scoped register_var{"VORN_REGISTER", std::nullopt};
    env::Scoped front_var{"VORN_FRONT", "127.0.0.1:9"};
    std::optional<env::Scoped> server_var;
    std::unique_ptr<testserver::Server> server;
};

// The player's walk: log in, create, delete after three confirmations, enter with the other.
void EndToEnd::walk() {
    ASSERT_TRUE(until([&] { return front().up; }));
    ASSERT_TRUE(click_act(Act::server(1)));
    ASSERT_TRUE(front().form_open);
    ASSERT_TRUE(until([&] { return front().box_slide == 1; }));
    frame();
    type("hero");
    named(engine::input::NamedKey::Tab);
    type("secret");
    EXPECT_TRUE(has_text("******_"));
    named(engine::input::NamedKey::Enter);
    ASSERT_TRUE(until([&] { return state() == login::Screen::Select; }));
    ASSERT_EQ(front().chars.size(), 1u);

    // A new character: the card, a name, the next class, OK.
    frame();
    ASSERT_TRUE(click_act(Act::of(K::NewChar)));
    ASSERT_TRUE(until([&] { return front().create_slide == 1; }));
    frame();
    type("Mage1");
    ASSERT_TRUE(click_act(Act::class_(8)));
    EXPECT_TRUE(has_text("Elf"));
    ASSERT_TRUE(click_act(Act::of(K::Create)));
    ASSERT_TRUE(until([&] { return front().chars.size() == 2; }));
    EXPECT_FALSE(front().create_open);

    // Pick it and delete it: Delete, then OK three times (the password, then the phrase).
    frame(2);
    click(figure(1));
    ASSERT_EQ(front().picked, 1u);
    ASSERT_TRUE(until([&] { return front().hands == 1; }));
    frame();
    ASSERT_TRUE(click_act(Act::of(K::AskDelete)));
    EXPECT_TRUE(has_text("Would you like to delete Mage1?"));
    ASSERT_TRUE(click_act(Act::of(K::Delete)));
    type("secret");
    EXPECT_TRUE(has_text("******_"));
    ASSERT_TRUE(click_act(Act::of(K::Delete)));
    EXPECT_EQ(front().deleting.kind, login::DeleteStep::Kind::Phrase);
    type("delete Mage1");
    std::this_thread::sleep_for(50ms);
    frame();
    EXPECT_EQ(requests(0xF3, 0x02), 0u) << "nothing is sent before the last confirmation";
    ASSERT_TRUE(click_act(Act::of(K::Delete)));
    ASSERT_TRUE(until([&] { return front().deleting.text == "The character was deleted."; }));
    ASSERT_TRUE(until([&] { return front().chars.size() == 1; }));
    EXPECT_EQ(requests(0xF3, 0x02), 1u);
    ASSERT_TRUE(click_act(Act::of(K::CloseDelete)));

    // Enter the world with the knight.
    frame(2);
    click(figure(0));
    ASSERT_TRUE(front().chosen);
    ASSERT_TRUE(until([&] { return front().hands == 1; }));
    frame();
    // A held click far right in the drawn ENTER panel, away from its label, enters too.
    std::optional<Seen> panel;
    for (auto& n : nodes())
        if (n.act == Act::of(K::Enter) && (!panel || n.virt.right - n.virt.left > panel->virt.right - panel->virt.left))
            panel = n;
    ASSERT_TRUE(panel);
    pointer_at({panel->virt.left + 0.85f * (panel->virt.right - panel->virt.left), (panel->virt.top + panel->virt.bottom) / 2});
    frame();
    mouse(engine::input::ButtonState::Pressed);
    frame(3);
    mouse(engine::input::ButtonState::Released);
    frame();
    ASSERT_TRUE(until([&] { return state() == login::Screen::Playing; }));
    frame();
    EXPECT_TRUE(nodes().empty()) << "the screens are gone in the world";

    EXPECT_TRUE(server->wait(2s).empty());
    std::vector<std::pair<int, int>> asked;
    for (auto& f : server->received())
        if (f.size() > 3 && (f[2] == 0xF1 || f[2] == 0xF3)) asked.emplace_back(f[2], f[3]);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0xF1, 0x01}, {0xF3, 0x00}, {0xF3, 0x01}, {0xF3, 0x02}, {0xF3, 0x03}}));
}

TEST_F(EndToEnd, LogInCreateDeleteAfterThreeConfirmationsAndEnterWithAnother) { walk(); }

// A login without an account or a password is refused by the form: the server's first login
// request is the right one, and it is the only one.
class EmptyFields : public EndToEnd {
protected:
    testserver::Script script() override {
        testserver::Script game{testserver::hello()};
        for (auto& s : testserver::login("hero", "secret", 1)) game.push_back(s);
        game.push_back(testserver::expect(0xF3, 0x00));
        game.push_back(testserver::send(testserver::char_list({{"Knight", 50, 0x20}})));
        return game;
    }
};

TEST_F(EmptyFields, EmptyAccountOrPasswordIsRefusedAndNothingIsSent) {
    // Each names the missing field: the form's greeting already asks for both, so the same
    // words again would show nothing new.
    const std::string no_account = "Account names are 4 to 10 letters or digits.", no_password = "Enter your password.";
    ASSERT_TRUE(until([&] { return front().up; }));
    ASSERT_TRUE(click_act(Act::server(1)));
    ASSERT_TRUE(until([&] { return front().box_slide == 1; }));
    frame();

    struct Case {
        const char* what;
        std::function<void()> fill_and_submit;
        Field focus;  // the empty field gets the keyboard
        const std::string& refusal;
    };
    const Case cases[] = {
        {"both empty, the OK button", [&] { ASSERT_TRUE(click_act(Act::of(K::Connect))); }, Field::User, no_account},
        {"no password, Enter",
         [&] {
             type("hero");
             named(engine::input::NamedKey::Tab);
             named(engine::input::NamedKey::Enter);
         },
         Field::Pass, no_password},
        {"no account, the OK button",
         [&] {
             type("secret");
             ASSERT_TRUE(click_act(Act::focus(Field::User)));
             for (int i = 0; i < 4; ++i) named(engine::input::NamedKey::Backspace);
             ASSERT_TRUE(click_act(Act::of(K::Connect)));
         },
         Field::User, no_account},
    };
    for (const Case& c : cases) {
        front().message.clear();
        c.fill_and_submit();
        EXPECT_EQ(front().message, c.refusal) << c.what;
        EXPECT_TRUE(has_text(c.refusal)) << c.what;
        EXPECT_EQ(front().focus, c.focus) << c.what;
        EXPECT_EQ(state(), login::Screen::Login) << c.what;
    }

    type("hero");
    ASSERT_TRUE(click_act(Act::of(K::Connect)));
    ASSERT_TRUE(until([&] { return state() == login::Screen::Select; }));
    EXPECT_TRUE(server->wait(2s).empty()) << "the first login request carried the account and the password";
    EXPECT_EQ(requests(0xF1, 0x01), 1u);
}

// The developer tool's tiny world answers the same walk in whatever order it comes.
class TinyWorld : public EndToEnd {
protected:
    testserver::Script script() override { return testserver::tiny_world("Knight"); }
};

TEST_F(TinyWorld, AnswersCreateDeleteAndEnter) { walk(); }

}  // namespace
