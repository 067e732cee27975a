// The login flow's systems: on_net feeds each server event to react() and does what it asks
// of the line, to_server_list opens a new line, retry re-sends and redials, clear tidies up on
// entering the world; with the free functions the screens submit through.
#include "login/systems.hpp"
#include "update/recheck.hpp"

#include "bugreport/bugreport.hpp"
#include "chat/receive.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "i18n/i18n.hpp"
#include "login/account.hpp"
#include "login/scene.hpp"
#include "login/screen_systems.hpp"
#include "net/addr.hpp"
#include "online/online.hpp"
#include "phone_app/phone_app.hpp"
#include "vocab/player/player.hpp"
#include "server_host/server_host.hpp"
#include "vorn/files.hpp"
#include "web/web.hpp"
#include "world/screens.hpp"

#include <cmath>
#include <numbers>

namespace login {

using namespace engine::ecs;
using engine::app::NextState;
using engine::app::State;
using Time = engine::time::Time<>;

namespace {

// The address and settings of a new line: the online plug-in's set-up when it names them.
std::string address_of(const online::Setup* setup, const net::World& world) {
    // Without an address in the set-up the host follows world.offset, so the offset must already
    // be the wanted one when a line is dialled.
    return setup && setup->address ? *setup->address : server_host(world.offset);
}

// The caller owns the returned line and moves it into a new online::Server resource. With no
// set-up, connect is called without settings and uses its own.
std::unique_ptr<net::Net> dial(const online::Setup* setup, const net::World& world) {
    return setup ? net::Net::connect(address_of(setup, world), setup->net) : net::Net::connect(address_of(setup, world));
}

// Turns an absent resource into a null pointer, which address_of and dial both accept.
const online::Setup* setup_of(const std::optional<Res<online::Setup>>& setup) { return setup ? &setup->get() : nullptr; }

std::string host_of_server(const net::World& world) { return net::addr(server_host(world.offset)).first; }

}  // namespace

// [SECTION] Screens' free functions

void pick_server(Commands& commands, Front& front, net::World& world, std::size_t row, const online::Setup* setup) {
    // A row outside the table falls back to the first server.
    const ServerRow& r = SERVERS[row < std::size(SERVERS) ? row : 0];
    // The exchange stores the new offset before the comparison, so the log line and dial inside
    // the block already use the picked server. Going from offset 0 to 3 returns 0, which differs
    // from 3, and a new line is dialled; picking the current server again keeps the existing line.
    if (std::exchange(world.offset, r.world) != r.world) {
        engine::log::info("login: {} picked, dialling {}", r.label, address_of(setup, world));
        commands.insert_resource(online::Server{dial(setup, world)});
        front.up = false;
    }
    front.form_open = true;
    front.back = false;
    front.focus = front.user.empty() ? Field::User : Field::Pass;
}

// Leaves front untouched when both fields are filled. With both empty, the account is the one
// reported and focused.
bool login_ready(Front& front) {
    if (!front.user.empty() && !front.pass.empty()) return true;
    // Says which field is missing: the form's own greeting already asks for both.
    front.message = i18n::tr(front.user.empty() ? "login.account_names_are_4_to" : "login.enter_your_password");
    engine::log::info("login: login not sent, the {} is empty: \"{}\"", front.user.empty() ? "account" : "password",
                      front.message);
    front.focus = front.user.empty() ? Field::User : Field::Pass;
    front.dirty = true;
    return false;
}

void connect(Front& front, net::Net& net, net::LastLogin* last, MessageWriter<phone_app::PutAway>& put_away) {
    // Must come first: a refused attempt keeps the pending retry and sends nothing, and
    // login_ready has already set the message to show.
    if (!login_ready(front)) return;
    // A login made by hand replaces whatever retry was still waiting in front.
    front.retry.reset();
    send(net, net::Cmd::Login{front.user, front.pass}, last);
    front.awaiting = true;
    front.message = i18n::tr("login.connecting");
    put_away.write(phone_app::PutAway{});
}

void send(net::Net& net, net::Cmd cmd, net::LastLogin* last) {
    // Remembering the command and noting its password both have to happen before the move at the
    // end, which hands the command's contents over to the line. With a null last the command is
    // sent but not remembered.
    if (last) last->remember(cmd);
    // Typed into chat by mistake later, it must not reach a report.
    if (const auto* login = std::get_if<net::Cmd::Login>(&cmd)) bugreport::keep_out_password(login->password);
    net.command(std::move(cmd));
}

// [SECTION] Systems

void restart_notices(MessageReader<online::NetEvent> events, ResMut<Front> front) {
    // Nothing on screen shows the restart time while playing: the front is not marked changed.
    for (const online::NetEvent& e : events.read())
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event))
            if (auto f = chat::decode(raw->frame))
                if (const auto* n = std::get_if<chat::NoticeIn>(&*f); n && n->type == 0)
                    (void)restart_notice(front.bypass_change_detection(), n->text);
}

// Compares through read() and writes only on a difference, so that the resource is not marked
// changed on every run.
void share_restart(Res<Front> front, ResMut<RestartBack> back) {
    if (back.read().at != front->restart_back) back->at = front->restart_back;
}

void on_net(MessageReader<online::NetEvent> events, ResMut<Front> front, Switching screens, Line line, Res<Time> time,
            Res<DevEnv> env, std::optional<ResMut<FrontAsks>> asks, std::optional<Res<Keyring>> keyring,
            Local<std::optional<std::pair<std::string, std::string>>> saved) {
    // Returning before front is dereferenced keeps it from being marked changed when there is no
    // event.
    if (events.empty()) return;
    auto& [state, next] = screens;
    auto& [server, last, world] = line;
    for (const online::NetEvent& e : events.read()) {
        Clock clock{time->elapsed_secs_f64(), vorn::unix_now().secs};
        // The host is worked out only for events that need it; the others are given an empty
        // string.
        const std::string host = needs_host(e.event) ? host_of_server(*world) : std::string{};
        // react updates front itself and returns the effects that reach beyond it: the next
        // screen, commands to send, a maintenance request, and what to save. They are carried out
        // before the next event is read, so events take effect in order.
        Outcome out = react(*front, e.event, state->current, clock, *env, host);
        if (out.next) next->set(*out.next);
        // Commands are dropped when there is no server resource or it holds no line.
        for (auto& cmd : out.sends)
            if (server && (*server)->line) send(*(*server)->line, std::move(cmd), last ? &**last : nullptr);
        if (out.ask_maintenance && asks) (*asks)->ask_maintenance();
        if (out.logged_in) {
            bugreport::logged_in(*out.logged_in);
            std::vector<std::string> names{*out.logged_in};
            // The list is read after react has run, so it includes characters that this very event
            // brought in. They join the account name among those kept out of reports.
            for (const net::CharInfo& c : front.read().chars) names.push_back(c.name);
            bugreport::keep_out_names(names);
        }
        // The account file and the store are written once per account and password.
        std::pair<std::string, std::string> now_saved{front.read().user, front.read().pass};
        // saved lasts from one run of the system to the next. A new password for the same account
        // makes the pair differ, so it is written again.
        if (out.save_account && *saved != now_saved) {
            save_account(keyring ? **keyring : Keyring{}, now_saved.first, now_saved.second);
            *saved = std::move(now_saved);
        }
    }
}

void to_server_list(MessageReader<ToServerList> asks, std::optional<Res<online::Server>> server,
                    std::optional<Res<online::Setup>> setup, ResMut<Front> front, ResMut<NextState<Screen>> next,
                    Res<net::World> world, Commands commands) {
    if (asks.empty()) return;
    // However many requests are waiting, they are used up together and lead to one return to the
    // list.
    asks.clear();
    engine::log::info("login: back to the server list");
    // The old line is told to log out before the command below replaces the resource that holds
    // it.
    if (server && (*server)->line) (*server)->line->logout(2);
    commands.insert_resource(online::Server{dial(setup_of(setup), *world)});
    server_list_reset(*front);
    next->set(Screen::Login);
}

void retry(ResMut<Front> front, Res<Time> time, std::optional<Res<online::Server>> server,
           std::optional<Res<online::Setup>> setup, Res<DevEnv> env, std::optional<ResMut<net::LastLogin>> last,
           Res<net::World> world, std::optional<ResMut<update::Updater>> updater,
           std::optional<Res<engine::app::State<Screen>>> screen, Commands commands) {
    // The system works on front without marking it changed, since merely looking for a due retry
    // is no change. The mark is set by hand further down, when something is sent or redialled or
    // the dirty flag has flipped.
    Front& f = front.bypass_change_detection();
    // Without both an updater and a screen state, nothing counts as held.
    const bool held = updater && screen && update::blocking(&updater->read(), (*screen)->current, update::Clock::now());
    bool was_dirty = f.dirty;
    // Stays empty when there is no updater. Calling an empty std::function throws, so retry_step
    // has to test it before use.
    std::function<bool(bool)> update_holds;
    if (updater)
        update_holds = [&](bool refreshed) {
            // recheck writes the record only when it asks: the screen stays still otherwise.
            update::Updater& u = updater->bypass_change_detection();
            const auto asked = u.asked;
            // A refreshed check passes 15 to recheck where an ordinary one passes 120.
            const bool waits = update::recheck(u, refreshed, refreshed ? 15.0f : 120.0f, update::Clock::now());
            if (u.asked != asked) updater->set_changed();
            return waits || update::held(u);
        };
    RetryOutcome out = retry_step(f, time->elapsed_secs_f64(), *env, update_holds, held);
    if (out.send || out.redial || f.dirty != was_dirty) front.set_changed();
    // This goes out on the line held now; a redial in the same step only queues the replacement
    // resource.
    if (out.send && server && (*server)->line) send(*(*server)->line, std::move(*out.send), last ? &**last : nullptr);
    if (out.redial) commands.insert_resource(online::Server{dial(setup_of(setup), *world)});
}

void loading_up(Commands commands, assets::Loader loader, ResMut<Front> front) {
    // Checked through read() so that idle runs do not mark front changed. Clearing the flag right
    // after makes one request show the loading screen once.
    if (!front.read().loading) return;
    front->loading = false;
    engine::log::debug("login: loading screen up");
    // The screen itself belongs to the world, which also takes it down.
    (void)world::show_loading(commands, loader);
}

void clear(Commands commands, Query<Entity, With<FrontPart>> parts, Query<Entity, With<Plate>> plates,
           Query<Mut<engine::render::Visibility>, With<player::Player>> hero,
           Query<Mut<player::OrbitCam>, Mut<engine::render::Camera>> cams, ResMut<Front> front) {
    for (Entity e : parts) commands.entity(e).despawn();
    for (Entity e : plates) commands.entity(e).despawn();
    // The hero's visibility is handed back to its parent, undoing any hiding.
    for (auto v : hero) *v = engine::render::Visibility::Inherited;
    for (auto [orbit, cam] : cams) {
        // The orbit camera starts the world at a yaw of minus 45 degrees, and the clear colour
        // returns to its default.
        orbit->yaw = -std::numbers::pi_v<float> / 4;
        cam->clear_color = engine::render::ClearColorConfig{};
    }
    front->busy = false;
}

}  // namespace login
