// The app's lifecycle as the system reports it (going to the background and back). The window
// plug-in writes it from the system's events; desktop systems here never send them, so only a
// test or a mobile build sees them.
#pragma once

#include <cstdint>

namespace engine::window {

// Message.
enum class AppLifecycle : std::uint8_t { Idle, Running, WillSuspend, Suspended, WillResume };

}  // namespace engine::window
