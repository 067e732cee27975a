// update::receive, the frame system that drains the jobs' channel, and the pure step that
// applies one message to the record (public for tests).
#pragma once

#include "engine/ecs/fwd.hpp"
#include "engine/time/time.hpp"
#include "update/updater.hpp"

namespace update {

// Update: every waiting message in the order sent, then `checking`. Marks the record changed
// only when a message other than Msg::Clear came or `checking` changed.
void receive(engine::ecs::ResMut<Updater> updater, engine::ecs::Res<engine::time::Time<engine::time::Real>> real);

// Applies `m` at `now` (real seconds since the start); whether the record changed.
bool apply(Updater& u, Msg m, double now);

}  // namespace update
