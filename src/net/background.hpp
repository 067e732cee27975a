// Long-lived work on threads of its own, such as a chat room's connection and its reader, at
// most LONG_LIVED threads at once for the whole process: past them a job is dropped with a log
// line and false comes back, so a server that grants room after room cannot make the client
// start hundreds of threads. Short requests belong on the web client's workers
// (web::background), not here.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/sync/threads.hpp"

namespace net {

inline constexpr std::size_t LONG_LIVED = 32;  // two per chat room, sixteen rooms

// Runs `job` on a new thread named `name` and forgets the thread; false while all are taken.
bool long_lived(std::string_view name, std::function<void()> job);
// A place taken ahead, for work that starts a second thread later (a room's reader once it is
// connected) and must then find one; none (logged) while all are taken.
std::optional<engine::sync::Threads::Place> hold_thread(std::string_view name);
// long_lived on a place taken ahead; false only when the system gives no thread.
bool long_lived(engine::sync::Threads::Place place, std::string_view name, std::function<void()> job);

}  // namespace net
