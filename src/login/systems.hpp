// The login plug-in's own systems, for the plug-in and for tests that run them directly.
// Heavier than login.hpp: it brings the online module (the line resource and its messages).
#pragma once

#include "assets/loader.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "login/account.hpp"
#include "login/login.hpp"
#include "online/online.hpp"
#include "update/updater.hpp"
#include "vocab/player/player.hpp"

namespace login {

// PreUpdate: each server event edits the front, may change the state and send commands.
// Update while playing: a server notice of type 0 that announces a restart sets the countdown
// of the server list (restart_notice); the chat box shows the same notice.
void restart_notices(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Front> front);
// Update: the announced restart's end, for the HUD's disconnect box.
void share_restart(engine::ecs::Res<Front> front, engine::ecs::ResMut<RestartBack> back);
// The screen now and the one asked for next.
struct Switching {
    engine::ecs::Res<engine::app::State<Screen>> state;
    engine::ecs::ResMut<engine::app::NextState<Screen>> next;
    static Switching from_params(decltype(state) state, decltype(next) next) { return {state, next}; }
};
// The line to the server, the last login sent on it and the world it was dialled for.
struct Line {
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::ResMut<net::LastLogin>> last;
    engine::ecs::Res<net::World> world;
    static Line from_params(decltype(server) server, decltype(last) last, decltype(world) world) {
        return {server, last, world};
    }
};
void on_net(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Front> front, Switching screens,
            Line line, engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<DevEnv> env,
            std::optional<engine::ecs::ResMut<FrontAsks>> asks, std::optional<engine::ecs::Res<Keyring>> keyring,
            engine::ecs::Local<std::optional<std::pair<std::string, std::string>>> saved);
// PreUpdate: logs out, opens a new line and returns to the server list.
void to_server_list(engine::ecs::MessageReader<ToServerList> asks, std::optional<engine::ecs::Res<online::Server>> server,
                    std::optional<engine::ecs::Res<online::Setup>> setup, engine::ecs::ResMut<Front> front,
                    engine::ecs::ResMut<engine::app::NextState<Screen>> next, engine::ecs::Res<net::World> world,
                    engine::ecs::Commands commands);
// Update, every state: sends the developer auto-login, re-sends a refused login (neither while
// an update holds the login screen) and redials a down server.
void retry(engine::ecs::ResMut<Front> front, engine::ecs::Res<engine::time::Time<>> time,
           std::optional<engine::ecs::Res<online::Server>> server, std::optional<engine::ecs::Res<online::Setup>> setup,
           engine::ecs::Res<DevEnv> env, std::optional<engine::ecs::ResMut<net::LastLogin>> last,
           engine::ecs::Res<net::World> world, std::optional<engine::ecs::ResMut<update::Updater>> updater,
           std::optional<engine::ecs::Res<engine::app::State<Screen>>> screen, engine::ecs::Commands commands);
// PreUpdate: the loading screen goes up one frame after an enter request.
void loading_up(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::ResMut<Front> front);
// OnEnter(Playing): the login interface and plates go, the hero shows, the camera turns back.
void clear(engine::ecs::Commands commands, engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<FrontPart>> parts,
           engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Plate>> plates,
           engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<player::Player>> hero,
           engine::ecs::Query<engine::ecs::Mut<player::OrbitCam>, engine::ecs::Mut<engine::render::Camera>> cams,
           engine::ecs::ResMut<Front> front);

}  // namespace login
