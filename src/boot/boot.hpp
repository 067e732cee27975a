// The boot screen: a picture and a thin progress bar from the first frames after the window
// appears. boot::BootPlugin (plugin.hpp) holds back the start-up schedules and most of the frame until the
// screen has shown, runs start-up in one go, then fills the bar and fades the screen out.
// Uses showcase::start (layout), windows::OnTop (top camera), vorn::hd_dir and vorn::read.
#pragma once

#include "engine/asset/plugin.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/ecs/schedule.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace boot {

// Component on each boot-screen node: which piece it is.
enum class Part : std::uint8_t {
    Backdrop,  // the full-window root
    Picture,   // the loading picture
    Frame,     // the bar's outline
    Fill,      // the bar's filled part
};

// Resource until the screen goes: what the renderer reports.
struct Ready {
    bool drawn = false;  // the UI has drawn a frame (its shaders are built)
    bool built = false;  // no program is still being built
    friend constexpr bool operator==(const Ready&, const Ready&) = default;
};

// Resource, present only while start-up is held back.
struct Held {
    std::vector<engine::ecs::ScheduleLabel> startup;  // the start-up schedules, taken out of the order
    std::vector<engine::ecs::ScheduleLabel> order;    // the full per-frame order
    std::optional<engine::asset::Font> font;          // the default font, out of the store meanwhile
    std::uint32_t frames = 0;                         // held frames seen with a window
    std::optional<float> since;                       // real seconds at the first of them
};

// True when the boot screen is switched off: VORN_OFFSCREEN present and VORN_BOOT absent.
bool off();

// Sets the width of every Fill node to fraction x 100 %.
void fill(engine::ecs::World& world, float fraction);

}  // namespace boot
