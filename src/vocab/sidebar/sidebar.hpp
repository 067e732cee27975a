// The sidebar as other modules see it: its two panels, where the strip is docked, the shown
// panel and placed positions (sidebar::Sidebar), the command window's tool-button marker, the
// panel toggle rule and the thousands separator the siege windows share. The sidebar's
// plug-in (sidebar/plugin.hpp) loads and saves it.
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sidebar {

enum class Panel : std::uint8_t { Xp = 0, Target = 1 };
inline constexpr std::array<Panel, 2> PANELS{Panel::Xp, Panel::Target};

std::string_view name(Panel p);       // "Xp", "Target"
std::string_view pane_id(Panel p);    // "sidebar xp", "sidebar target"
std::string_view title_key(Panel p);  // "sidebar.hunting_tracker", "sidebar.target_info"
std::string title(Panel p);           // the translated title
// Some(Xp), Some(Target) or None.
std::string debug(std::optional<Panel> p);

inline constexpr std::string_view STRIP_ID = "sidebar strip";

// Where the strip is docked: `off` from the anchor corner, whole and >= 0 once computed.
struct Dock {
    glm::vec2 off{0};
    bool right = false;   // anchored at the right side
    bool bottom = false;  // anchored at the bottom
    bool across = false;  // a 66 x 24 row instead of a 24 x 66 column
    friend bool operator==(const Dock&, const Dock&) = default;
};
// Dock { off: (x, y), right: .., bottom: .., across: .. }
std::string debug(const std::optional<Dock>& d);

// Resource: the sidebar's placement and the shown panel.
struct Sidebar {
    std::array<std::optional<glm::vec2>, 2> pos;  // a placed panel's top-left, by Panel; none: home
    std::optional<Dock> dock;                      // none: the strip's home place
    bool no_save = false;                          // the file is neither read nor written this run
    std::optional<Panel> panel;                    // the shown panel
    friend bool operator==(const Sidebar&, const Sidebar&) = default;
};

// Component on the command window's tool buttons: pressing it toggles the panel.
struct ToolButton {
    Panel panel = Panel::Xp;
};

// Choosing `chosen`: hides it when it is shown, else shows it.
inline std::optional<Panel> toggle(std::optional<Panel> now, Panel chosen) {
    return now == chosen ? std::nullopt : std::optional(chosen);
}

// 1,234,567; 999; 0.
std::string thousands(std::uint64_t n);

}  // namespace sidebar
