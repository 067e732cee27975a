// Keep-awake: while the player's "Keep computer awake" option is on, awake::AwakePlugin (plugin.hpp)
// keeps the computer from going to sleep. Here that is SDL's screen-saver switch, held by awake::Hold.
// Reads menu::Menu.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <utility>

namespace engine::ecs {
template <class T> class Res;
template <class T> class Local;
}  // namespace engine::ecs
namespace menu {
struct Menu;
}

namespace awake {

// The computer stays awake while a Hold lives; dropping it lets it sleep again.
class Hold {
public:
    [[nodiscard]] static std::expected<Hold, std::string> start();
    Hold(Hold&& o) noexcept : live_(std::exchange(o.live_, false)) {}
    Hold& operator=(Hold&&) = delete;  // one switch: a hold is started or dropped, never swapped
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold();

private:
    Hold() = default;
    bool live_ = true;
};

// State of awake::hold.
struct Keeper {
    std::optional<Hold> hold;
    bool acted = false;  // the option value last acted on
    bool first = true;
};

// Update: starts or drops the hold when the option changes.
void hold(engine::ecs::Res<menu::Menu> options, engine::ecs::Local<Keeper> keeper);

}  // namespace awake
