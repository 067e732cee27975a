// The tablet layout choice of the options record, kept in hud::Display and applied to the
// primary window through its scale-factor override each frame.
#include "pad_layout/pad_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/hud/display.hpp"

namespace pad_layout {

using namespace engine::ecs;
using engine::window::PrimaryWindow;
using engine::window::Window;


// [SECTION] Choice

Pad wanted_choice(bool touch_build, Pad option, float width, float height) {
    if (touch_build && std::min(width, height) >= 600) return option;
    return Pad::Tablet;
}

float ratio(Pad choice, float width, float height) {
    if (choice != Pad::Phone) return 1;
    return std::max(std::min(width, height) / PHONE_SIDE, 1.0f);
}

void apply(Single<Mut<Window>, With<PrimaryWindow>> window, std::optional<Res<menu::Menu>> options,
           ResMut<hud::Display> display) {
    if (!options) return;
    Mut<Window> w = *window;
    // Work on a copy and write only a change, so neither the window nor the display is
    // marked changed each frame.
    engine::window::WindowResolution next = w.read().resolution;
    hud::Display d = display.read();
    apply_choice(next, &options->get(), d);
    if (next != w.read().resolution) w->resolution = next;
    if (d.chosen != display.read().chosen || d.ratio != display.read().ratio) {
        display->chosen = d.chosen;
        display->ratio = d.ratio;
    }
}

void apply_choice(engine::window::WindowResolution& res, const menu::Menu* options, hud::Display& display) {
    if (!options) return;
    // Measured at the system's factor: the override set below must not feed back.
    float width = float(res.physical_width) / res.base_scale;
    float height = float(res.physical_height) / res.base_scale;
    Pad c = wanted_choice(display.touch_build, options->pad, width, height);
    if (c != display.chosen) {
        display.chosen = c;
        engine::log::info("pad: the {} layout ({:.0f}x{:.0f} points)", c.name(), width, height);
    }
    float r = ratio(c, width, height);
    if (std::fabs(display.ratio - r) > 0.0001f) {
        display.ratio = r;
        engine::log::info("pad: a unit is {:.3f} points: the screen is {:.0f}x{:.0f} units", r, width / r,
                          height / r);
    }
    if (display.upright) return;  // the upright layout owns the override
    if (display.ratio == 1.0f) {
        if (res.scale_override) res.set_scale_factor_override(std::nullopt);
        return;
    }
    float factor = res.base_scale * display.ratio;
    if (!res.scale_override || std::fabs(*res.scale_override - factor) > 0.0001f) res.set_scale_factor_override(factor);
}

}  // namespace pad_layout
