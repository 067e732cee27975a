// Frame pacing, render scale and gamma: quality::QualityPlugin (plugin.hpp) caps the frame rate by sleeping
// at the end of each frame, measures frame rate and frame work time, and while playing can
// draw the 3D world into a smaller image that a gamma pass scales up over the window.
// Reads menu::Menu (cap, 3D resolution), player::OrbitCam, login::Screen, dev::Offscreen.
#pragma once

#include "engine/app/fwd.hpp"
#include "engine/asset/handle.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/image.hpp"
#include "vocab/quality/measures.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace engine::ui {
struct UiMaterial;
}

namespace quality {

using Clock = std::chrono::steady_clock;
using Instant = Clock::time_point;
using Duration = std::chrono::nanoseconds;

// [SECTION] Resources

// quality::Fps and quality::WorkMs: vocab/quality/measures.hpp.

// [SECTION] Pacing (pure, driven by any clock)

// The frame period of a cap: 1/cap seconds less 1 ms (60 gives 15.667 ms), never below 0;
// none for cap 0 (no cap).
std::optional<Duration> period_of(std::uint8_t cap);

// A closed 10 s measuring window.
struct Report {
    float fps = 0;         // frames counted / the window's seconds
    float average_ms = 0;  // work time per frame
    float longest_ms = 0;
};

// State of quality::pace: the measurement of frame work time, and the next frame's deadline.
struct Work {
    Duration sum{0};                 // work of the frames counted in the window
    Duration longest{0};
    std::optional<Instant> end;      // when the previous frame's pacing ended
    std::uint32_t frames = 0;
    std::optional<Instant> window;   // start of the measuring window
    std::optional<Instant> deadline; // the next frame's

    // Counts the frame's work up to `now`; the report of a window that closed with it.
    std::optional<Report> measure(Instant now);
    // The moment to sleep until, if any, and moves the deadline on. A frame that overran by a
    // whole period or more starts a new grid from `now`: no burst of catch-up frames.
    std::optional<Instant> plan(Instant now, std::uint8_t cap);
};

// Sleeps until a moment without waking late: the system's sleep up to a margin before it,
// then a short spin. The margin follows how late the system's sleep wakes on this machine.
class Sleeper {
public:
    void sleep_until(Instant deadline);
    Duration margin() const { return margin_; }

private:
    Duration margin_ = std::chrono::microseconds(200);
    double late_us_ = 100;  // running average of the system sleep's lateness
};

// [SECTION] Render scale

// Where the renderer smooths edges in a pass of its own (a software rasteriser, where every
// pixel is shaded on the CPU and the frame's cost is its pixels), the 3D view is drawn smaller
// even at a full 3D resolution option, and smoothed in the pass that enlarges it: at 65 % it
// shades about two fifths of the pixels. VORN_VIEW_SCALE sets it, never under 60 %.
inline constexpr std::uint8_t SOFTWARE_VIEW_PERCENT = 65;
inline constexpr std::uint8_t LEAST_VIEW_PERCENT = 60;

// Resource: the 3D view's percent where the renderer smooths edges and the option is full.
struct ViewScale {
    std::uint8_t software = SOFTWARE_VIEW_PERCENT;
};
// A VORN_VIEW_SCALE value as the percent it gives: none for no number, else within 60..100.
std::optional<std::uint8_t> view_scale_of(std::string_view setting);

// The 3D view's percent: the player's 3D resolution below 100, else the software percent where
// the renderer smooths edges, else 100 (full).
std::uint8_t view_percent(std::uint8_t option, bool smooths, const ViewScale& scale);

// The small image's size for a screen and a 3D resolution in percent (at least 1 x 1).
std::pair<std::uint32_t, std::uint32_t> small_size(std::uint32_t width, std::uint32_t height, std::uint8_t percent);

// State of quality::scale while the orbit camera draws into the small image.
struct Small {
    engine::ecs::Entity camera;   // the orbit camera it redirected
    engine::ecs::Entity ui_camera;
    engine::ecs::Entity node;     // the full-window gamma node
    std::uint32_t width = 0, height = 0;
    engine::asset::Handle<engine::render::Image> image;
    engine::asset::Handle<engine::ui::UiMaterial> material;
    std::uint32_t samples = 1;  // the camera's own multisampling, given back with the screen
    bool smooths = false;       // the enlarging pass smooths the edges (the camera draws one sample)
};

// How the gamma pass enlarges the small image.
enum class Enlarge : std::uint8_t {
    Plain,       // as sampled
    Smooth,      // edges smoothed, four neighbours fetched
    SmoothQuad,  // edges smoothed, the neighbours inside the 2x2 quad from fine derivatives
};

// The gamma pass: a UI material over the small image (shader "shaders/gamma.glsl").
struct Gamma {
    engine::asset::Handle<engine::render::Image> image;
    Enlarge enlarge = Enlarge::Plain;
    engine::ui::UiMaterial material() const;
};

}  // namespace quality
