// login::LoginPlugin and its two parts, LoginScreensPlugin (the screens' interface) and
// LoginScenesPlugin (the 3D scenes behind them): every resource, message and system of the
// login shell, in the order they run. The systems are in systems.cpp (the flow), input.cpp,
// rebuild.cpp, scene_login.cpp and select_*.cpp.
#include "login/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "i18n/i18n.hpp"
#include "login/account.hpp"
#include "login/login.hpp"
#include "login/scene_systems.hpp"
#include "login/screen_systems.hpp"
#include "login/systems.hpp"
#include "online/online.hpp"
#include "phone_app/phone_app.hpp"
#include "update/receive.hpp"
#include "update/updater.hpp"
#include "vocab/showcase/showcase.hpp"
#include "web/web.hpp"

namespace login {

using namespace engine::ecs;
using engine::app::State;

namespace {
void read_restart_switch(Front& front);
bool screens_run(std::optional<Res<State<Screen>>> state, std::optional<Res<showcase::Showcase>> show);
bool update_free(std::optional<Res<update::Updater>> updater, std::optional<Res<State<Screen>>> state);
}  // namespace

void LoginPlugin::build(engine::app::App& app) {
    using namespace engine::app;
    Keyring keyring;
    SavedAccount saved;
    if (!env::present("VORN_USER") && !env::present("VORN_OFFSCREEN")) saved = read_account(keyring);
    Front front = Front::initial(std::move(saved.user), std::move(saved.pass));
    read_restart_switch(front);
    app.init_state<Screen>();
    app.insert_resource(std::move(front));
    app.insert_resource(DevEnv::read());
    app.insert_resource(std::move(keyring));
    app.init_resource<net::LastLogin>();
    app.init_resource<net::World>();
    app.init_resource<FrontAsks>();
    app.init_resource<FrontWorlds>();
    app.add_message<ToServerList>();
    app.add_message<online::NetEvent>();
    app.add_message<phone_app::PutAway>();
    app.add_message<web::Registered>();
    app.add_message<web::AccountStatus>();
    // After online::pump, which the online plug-in (added earlier) puts first in PreUpdate.
    app.add_systems(PreUpdate, chain(on_net, to_server_list, loading_up));
    app.add_plugins(LoginScreensPlugin{});
    app.add_systems(Update, systems(registered, account_status, retry, front_answers, updating_line).before(rebuild));
    // The retry sends the auto-login: it must see an offer the updater takes in this same frame.
    app.configure_sets(Update, set(retry).after(update::receive));
    app.add_systems(Update, systems(restart_notices).run_if(in_state(Screen::Playing)));
    app.init_resource<RestartBack>();
    app.add_systems(Update, systems(share_restart).after(restart_notices));
    app.add_systems(OnEnter(Screen::Login), ask_world);
    app.add_systems(OnEnter(Screen::Playing), clear);
    app.add_plugins(LoginScenesPlugin{});
}

void LoginScreensPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    namespace input = engine::input;
    if (!app.world().has_resource<input::ButtonInput<input::MouseButton>>())
        app.init_resource<input::ButtonInput<input::MouseButton>>();
    app.add_message<input::KeyboardInput>();
    app.add_message<AppExit>();
    app.add_systems(Update, chain(typing, buttons).before(rebuild).run_if(Condition(screens_run) && Condition(update_free)));
    app.add_systems(Update, chain(rebuild, sprite_buttons).run_if(Condition(screens_run)));
    app.add_systems(Startup, chevron);
    // The panels of the select screen slide twice a frame there: their 0.125 s is two runs of 4 per second.
    app.add_systems(Update, systems(slide).after(rebuild));
    app.add_systems(Update, systems(slide).after(rebuild).run_if(in_state(Screen::Select)));
    app.add_systems(Update, systems(pick_char).run_if(in_state(Screen::Select)));
    app.add_systems(Update, scroll);
}

void LoginScenesPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    const auto quiet = [] { return !Condition(showcase::on); };
    app.add_systems(Startup, face_camera);
    app.add_systems(Update, systems(orbit).run_if(!in_state(Screen::Playing) && quiet()));
    app.add_systems(Update, chain(select_scene, aurora, place_plates).run_if(in_state(Screen::Select)));
    app.add_systems(Update, systems(face_preview).run_if(!in_state(Screen::Login)));
    app.add_systems(Update, systems(ship_scene).run_if(in_state(Screen::Login) && quiet()));
    app.add_systems(OnExit(Screen::Login), leave_login);
    app.add_systems(OnEnter(Screen::Select), enter_select);
    app.add_systems(OnExit(Screen::Select), leave_select);
}

namespace {

void read_restart_switch(Front& front) {
    auto value = env::text("VORN_RESTART");
    if (!value) return;
    auto minutes = text::parse_uint<std::uint64_t>(*value);
    if (!minutes) return;
    restart_notice(front, i18n::fill(i18n::tr("login.server_update_in_n_minutes"), {{"n", *minutes}}));
}

bool screens_run(std::optional<Res<State<Screen>>> state, std::optional<Res<showcase::Showcase>> show) {
    return state && (*state)->current != Screen::Playing && !(show && (*show)->running);
}

// The login form takes no typing and no presses while an update holds it.
bool update_free(std::optional<Res<update::Updater>> updater, std::optional<Res<State<Screen>>> state) {
    if (!state) return true;
    return !update::blocking(updater ? &updater->get() : nullptr, (*state)->current, update::Clock::now());
}

}  // namespace

}  // namespace login
