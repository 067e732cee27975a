// The help window: a key and command reference in the top-left corner, two pages ("help" and
// "help chat") that F1 turns (first page, second page, closed); help::help rebuilds the window
// whenever the open page or the HUD scale changes. Plug-in: help/plugin.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <optional>
#include <vector>

#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/window/window.hpp"
#include "ui/paint.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/tooltip/line.hpp"

namespace menu {
struct Menu;
}
namespace net {
struct World;
}
namespace ui {
struct Panes;
}

namespace help {

inline constexpr std::string_view FIRST = "help", SECOND = "help chat";

// The chat page's own lines after its numbered texts, as translation keys.
inline constexpr std::array<std::string_view, 12> CHAT_KEYS{
    "help.y_chat_window", "help.n_wiki_look_up",  "help.o_tracker",  "help.z_helper",
    "help.shift_z_helper", "help.h_events",       "help.x_shop",     "help.f12_report",
    "help.shift_buy",     "help.shift_drop",      "help.right_click", "help.pings",
};

// The plain lines of the global texts first..last.
std::vector<tooltip::Line> lines_on(std::uint32_t first, std::uint32_t last);
// A page's lines: page 0 "help" (with "/resetstats" when `resets`), page 1 "help chat".
std::vector<tooltip::Line> page_lines(std::uint8_t page, bool resets);

// What the window on screen was built for: the page and the HUD scale's bits.
struct Built {
    std::uint8_t page = 0;
    std::uint32_t scale_bits = 0;
    friend bool operator==(const Built&, const Built&) = default;
};

using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using Parts = engine::ecs::Query<engine::ecs::Entity, const ui::Part>;
struct HelpIn {
    engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> keys;
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<net::World>> world;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<hud::BoldFont>> bold;
    static HelpIn from_params(engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> keys,
                              std::optional<engine::ecs::Res<hud::Typing>> typing,
                              std::optional<engine::ecs::Res<menu::Menu>> menu,
                              std::optional<engine::ecs::Res<net::World>> world,
                              std::optional<engine::ecs::Res<hud::Display>> display,
                              std::optional<engine::ecs::Res<hud::BoldFont>> bold) {
        return {keys, typing, menu, world, display, bold};
    }
};
// Update, while playing: F1 (the next page, or closed after the second) and the rebuild.
void help(engine::ecs::Commands commands, HelpIn in, engine::ecs::ResMut<ui::Panes> panes, std::optional<Win> window,
          Parts parts, engine::ecs::Local<std::optional<Built>> built);

}  // namespace help
