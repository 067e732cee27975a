// pad_layout::PadLayoutPlugin: the tablet layout choice read from the options text and
// applied to the primary window through its scale-factor override each frame.
#include "pad_layout/pad_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "hud/flags.hpp"
#include "vocab/menu/menu.hpp"
#include "upright/upright.hpp"

namespace pad_layout {

using namespace engine::ecs;
using engine::window::PrimaryWindow;
using engine::window::Window;

namespace {

// Whether any white-space separated word of `text` is exactly `word`.
bool has_word(std::string_view text, std::string_view word) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t at = i;
        if (text::is_whitespace(text::next_char(text, i))) {
            if (text.substr(start, at - start) == word) return true;
            start = i;
        }
    }
    return text.substr(start) == word;
}

}  // namespace

// [SECTION] Plug-in

void PadLayoutPlugin::build(engine::app::App& app) const {
    app.add_systems(engine::app::PreUpdate, apply);
}

// [SECTION] Choice


Pad Pad::read(std::string_view options_text) {
    if (auto v = env::raw("VORN_PAD_LAYOUT")) {
        if (*v == "phone") return Phone;
        if (*v == "tablet") return Tablet;
        if (*v == "desktop") return Desktop;
    }
    if (has_word(options_text, "padphone")) return Phone;
    if (has_word(options_text, "paddesktop")) return Desktop;
    return Tablet;
}

Pad wanted_choice(Pad option, float width, float height) {
    if (hud::touch_build() && std::min(width, height) >= 600) return option;
    return Pad::Tablet;
}

float ratio(Pad choice, float width, float height) {
    if (choice != Pad::Phone) return 1;
    return std::max(std::min(width, height) / PHONE_SIDE, 1.0f);
}

void apply(Single<Mut<Window>, With<PrimaryWindow>> window, std::optional<Res<menu::Menu>> options) {
    if (!options) return;
    Mut<Window> w = *window;
    // Work on a copy and write only a change, so the window is not marked changed each frame.
    engine::window::WindowResolution next = w.read().resolution;
    apply_choice(next, &options->get());
    if (next != w.read().resolution) w->resolution = next;
}

void apply_choice(engine::window::WindowResolution& res, const menu::Menu* options) {
    if (!options) return;
    // Measured at the system's factor: the override set below must not feed back.
    float width = float(res.physical_width) / res.base_scale;
    float height = float(res.physical_height) / res.base_scale;
    Pad c = wanted_choice(options->pad, width, height);
    if (c != CHOSEN) {
        CHOSEN = c;
        engine::log::info("pad: the {} layout ({:.0f}x{:.0f} points)", c.name(), width, height);
    }
    float r = ratio(c, width, height);
    if (std::fabs(RATIO - r) > 0.0001f) {
        RATIO = r;
        engine::log::info("pad: a unit is {:.3f} points: the screen is {:.0f}x{:.0f} units", r, width / r,
                          height / r);
    }
    if (upright::ON.load(std::memory_order_relaxed)) return;  // the upright layout owns the override
    if (RATIO == 1.0f) {
        if (res.scale_override) res.set_scale_factor_override(std::nullopt);
        return;
    }
    float factor = res.base_scale * RATIO;
    if (!res.scale_override || std::fabs(*res.scale_override - factor) > 0.0001f) res.set_scale_factor_override(factor);
}

}  // namespace pad_layout
