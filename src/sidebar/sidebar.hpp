// The sidebar: its file "sidebar.txt", the hunting tracker's counters and figures, the strip's
// docking and the panels' geometry, and the systems that keep, place and paint the strip and the
// two panels. Pure rules first (testable without the engine), then the systems in chain order.
//   file.cpp      the file's line, reading it, sidebar::key, dev_open, save, leave
//   tracker.cpp   sidebar::Tracker, track, the reset, the experience table and the figures
//   geometry.cpp  sidebar::layout, home, dock_at, snap
//   place.cpp     sidebar::strip_drag, sync, placed
//   panels.cpp    sidebar::make_icons, strip_press, tool_press, aim, draw_strip, draw_panel
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/asset/handle.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/image.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "ui/rect.hpp"
#include "vocab/hud/corner.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/sidebar/sidebar.hpp"

namespace sidebar {

using Window = engine::window::Window;

// [SECTION] The file (file.cpp)

// "sidebar.txt" in the user folder.
std::filesystem::path file();
// The file's one line for the state.
std::string line_of(const Sidebar& s);
// The state a file's text gives; defaults for anything it does not hold. `no_save` false.
// `problem`, when given, gets what was wrong with the text (empty when nothing was).
Sidebar parse(std::string_view text, std::string* problem = nullptr);
// The state at start: defaults with `no_save` when VORN_USER or VORN_OFFSCREEN is set, else the file.
Sidebar load();

// [SECTION] The hunting tracker (tracker.cpp)

// Resource: the counters since play began or the last reset.
struct Tracker {
    double start = 0;
    std::uint64_t gained = 0;
    std::uint32_t kills = 0;
    std::uint64_t damage = 0;
    std::uint64_t zen = 0;
    double fight_start = 0;
    std::optional<double> last_hit;
    double fought = 0;
    std::array<std::pair<std::int64_t, std::uint64_t>, 16> secs{};  // damage per whole second, at s mod 16

    // An experience award; false (and nothing counted) for 0.
    bool award(std::uint32_t amount);
    // A hit dealt at `now`.
    void hit(double now, std::uint32_t amount);
    // Damage per second over the last seconds of fighting; none before the first hit.
    std::optional<std::uint64_t> dps_now(double now) const;
    // Damage per second over all fighting; none before the first hit.
    std::optional<std::uint64_t> dps_average(double now) const;
    friend bool operator==(const Tracker&, const Tracker&) = default;
};

// Total experience to reach level n + 1.
std::uint64_t exp_total(std::uint32_t n);

// What the tracker panel shows, from the counters, the hero's level and experience.
struct Figures {
    std::uint64_t secs = 0;             // whole seconds since the start
    std::uint64_t exp_hour = 0;         // 0 under a minute
    std::uint64_t zen_hour = 0;
    bool top = false;                   // the top level: nothing left to gain
    std::uint64_t left = 0;             // experience left in the level
    float fraction = 0;                 // of the level gained
};
Figures figures(const Tracker& t, double now, std::uint16_t level, std::uint64_t exp);
std::string session_time(std::uint64_t secs);               // 1:02:05
std::string per_hour(const Figures& f, std::uint64_t rate);  // "..." under a minute
std::string level_percent(float fraction);                   // "12.5 %"
std::string time_to_level(const Figures& f);                 // "-", "~ 5 m", "~ 2 h 05 m", "~ 3 d 04 h"
std::string kills_to_level(const Tracker& t, const Figures& f);  // "-", "~ 1,234"

// Component on the tracker's Reset button.
struct ResetButton {};

struct Clock {
    engine::ecs::Res<engine::time::Time<>> time;
    double now() const { return time->elapsed_secs_f64(); }
    static Clock from_params(engine::ecs::Res<engine::time::Time<>> time) { return {time}; }
};

// [SECTION] Geometry (geometry.cpp)

inline constexpr float SNAP = 12;
inline constexpr float PANEL_W = 190;
inline constexpr float PLAY_BOTTOM = 429;
// A panel's height: 330 for the tracker, 212 for the target, 22 more when compact.
float panel_height(Panel p, bool compact);

struct Geometry {
    std::optional<ui::Rect> party_list;
    ui::Rect area;
    ui::Rect strip;
    bool across = false;
    friend bool operator==(const Geometry&, const Geometry&) = default;
};

// What the geometry is computed from, so the rules can be tried without the engine.
struct Frame {
    float border = 0;                       // B: the window's left edge, virtual, <= 0
    float edge = 640;                       // E: the column edge
    std::optional<float> left_edge;         // windows::Open::left_edge
    std::vector<ui::Rect> obstacles;        // the panes but the sidebar's
    std::size_t members = 0;                // party members
    float corner = 25;                      // hud::CornerBottom: the top-left column's foot
    hud::Transform general;                 // hud::scale
    bool compact = false;
};
Frame frame_of(const Window& window, const hud::Display& display, float edge, std::optional<float> left_edge,
               const ui::Panes& panes, std::size_t members);
// The compact layout: phone, tablet, or VORN_PHONE with a short side under 600.
bool compact(const Window& window, const hud::Display& display);

Geometry layout(const Frame& f, const std::optional<Dock>& dock);
// A panel's top-left at its home place.
glm::vec2 home(const Frame& f, const Geometry& g, float h);
// The dock of a strip whose top-left is dropped at `p`; none: home.
std::optional<Dock> dock_at(ui::Rect area, glm::vec2 p);
// Where a dropped panel's rectangle snaps to within [L, R] and the play area.
glm::vec2 snap(ui::Rect pane, float l, float r);
// The tab whose area inside the strip holds `p`.
std::optional<Panel> tab_at(const Geometry& g, glm::vec2 p);

// Resource: the strip drag in progress.
struct Grab {
    struct Idle { friend bool operator==(Idle, Idle) = default; };
    struct Pressed { friend bool operator==(Pressed, Pressed) = default; };
    struct Dragging { std::optional<Dock> preview; friend bool operator==(const Dragging&, const Dragging&) = default; };
    glm::vec2 grab{0};
    glm::vec2 from{0};
    std::variant<Idle, Pressed, Dragging> stage;
    // The dock the strip stands at now: the preview while dragging, else `dock`.
    std::optional<Dock> shown(const std::optional<Dock>& dock) const;
};

// [SECTION] Panels (panels.cpp)

// Resource: the monster shown in the target panel.
struct Aim {
    std::optional<std::uint16_t> id;
};
// Resource: the tab pictures of Xp and Target.
struct Icons {
    std::array<engine::asset::Handle<engine::render::Image>, 2> tabs;
};
// Component on the tabs inside the compact panels.
struct StripTab {
    Panel panel = Panel::Xp;
};

// The target's figures.
struct TargetShow {
    std::string name;
    std::optional<std::uint16_t> level;
    std::optional<std::uint8_t> life;
    std::optional<std::uint32_t> max;
    friend bool operator==(const TargetShow&, const TargetShow&) = default;
};
std::uint32_t life_percent(std::optional<std::uint8_t> life);
float life_fraction(std::optional<std::uint8_t> life);
std::uint32_t life_now(std::optional<std::uint8_t> life, std::uint32_t max);

// The snapshot a panel was painted from.
struct XpView {
    std::string name;
    std::uint16_t level = 0;
    std::uint64_t secs = 0;
    Tracker t;
    std::uint64_t exp = 0;
    std::array<std::optional<std::uint64_t>, 2> dps;
    friend bool operator==(const XpView&, const XpView&) = default;
};
using View = std::variant<XpView, std::optional<TargetShow>>;
std::string debug(const View& v);

}  // namespace sidebar
