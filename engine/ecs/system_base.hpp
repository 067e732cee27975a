// The type-erased system that schedules and observers run. Function systems (system.hpp)
// implement it; the schedule only sees this interface.
#pragma once

#include "engine/ecs/entity.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace engine::ecs {

class World;

// What one run of a system gave.
struct RunResult {
    bool ran = false;                  // false: skipped (missing resource, no single match)
    bool value = true;                 // a condition's answer; true for other systems
    std::optional<std::string> error;  // set when the system returned an error value
};

// Passed to the world's error handler when a system or command fails.
struct SystemError {
    std::string_view source;  // system name, or "commands"
    std::string message;
};

// Ready-made error handlers for World::set_error_handler / App::set_error_handler.
namespace error_handler {
void warn(const SystemError& e);    // "ecs: <source> failed: <message>" at warn (the default)
void error(const SystemError& e);   // the same at error
void ignore(const SystemError& e);  // drops it
}  // namespace error_handler

class System {
public:
    virtual ~System() = default;
    virtual std::string_view name() const = 0;
    // Identity of the function the system was made from (for .before(fn)); null for lambdas.
    virtual const void* key() const { return nullptr; }
    // Prepares parameter state; called once before the first run. Precondition: not yet called.
    virtual void init(World& world) = 0;
    // Runs once and applies the system's commands. Precondition: init was called.
    virtual RunResult run(World& world) = 0;
    // Keeps the system's last-run tick within MAX_CHANGE_AGE of `now`.
    virtual void check_change_tick(Tick now) { (void)now; }
    bool initialized() const { return initialized_; }

protected:
    bool initialized_ = false;
};

}  // namespace engine::ecs
