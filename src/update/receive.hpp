// The updater's frame systems: update::receive drains the jobs' channel, update::back_at_login
// asks again on coming back to the login, update::restart starts an installed update; and the
// pure steps behind them (public for tests).
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/time/time.hpp"
#include "update/updater.hpp"
#include "vocab/login/screen.hpp"

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace online {
struct NetEvent;
}

namespace update {

// Update: every waiting message in the order sent, then `checking`, then the server's
// refusals of this version. Marks the record changed only when a message other than
// Msg::Clear came, `checking` changed or a refusal was first seen.
void receive(engine::ecs::ResMut<Updater> updater, engine::ecs::Res<engine::time::Time<engine::time::Real>> real,
             engine::ecs::MessageReader<online::NetEvent> events);

// Applies `m` at `now` (real seconds since the start); whether the record changed.
bool apply(Updater& u, Msg m, double now);

// Whether a refusal text is the server's "this version is too old".
bool too_old(std::string_view refusal);

// Update: asks again each frame of the login screen (15 s after coming back to it, with the
// login waiting; else quietly every 180 s).
void back_at_login(engine::ecs::ResMut<Updater> updater, engine::ecs::Res<engine::app::State<login::Screen>> screen,
                   engine::ecs::Local<bool> away);

// The program of the release folder the installed update went to.
std::filesystem::path restart_program();

// This process's arguments but its name, as the kernel holds them.
std::vector<std::string> own_args();

// Starts `program` with `args`, this environment and these standard streams, not waiting.
[[nodiscard]] std::expected<void, std::string> start(const std::filesystem::path& program, const std::vector<std::string>& args);

// Update, last of the chain: once an update is installed and the login screen is up, starts
// the new copy and ends this one; one attempt per run. A copy that does not start leaves the
// player playing on with this one.
void restart(engine::ecs::ResMut<Updater> updater, engine::ecs::Res<engine::app::State<login::Screen>> screen,
             engine::ecs::MessageWriter<engine::app::AppExit> exit, engine::ecs::Local<bool> done);

}  // namespace update
