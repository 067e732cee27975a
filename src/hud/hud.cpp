// hud::HudPlugin so far: the UI toolkit's fonts and node layout, the main bar's slide and the
// playing-state flag. The UI fonts come from the system font folder; on this platform the
// engine serves Liberation Sans, metric-compatible with the named Arial files.
#include "hud/hud.hpp"

#include <algorithm>

#include "engine/app/app.hpp"
#include "engine/ui/fonts.hpp"
#include "hud/stats.hpp"
#include "online/online.hpp"
#include "upright/upright.hpp"
#include "vorn/files.hpp"

namespace hud {

using namespace engine::ecs;
using engine::asset::Assets;
using engine::asset::Font;

namespace {

// A system font by its file name, read through the data-file reader; none when it cannot be.
std::optional<Font> system_font(std::string_view name) {
    std::optional<std::filesystem::path> path = engine::ui::system_font_file(name);
    if (!path) return std::nullopt;
    auto bytes = vorn::read(*path);
    if (!bytes || bytes->empty()) return std::nullopt;
    return Font{path->filename().string(), std::move(*bytes)};
}

}  // namespace

// [SECTION] Plug-in

void HudPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Typing>()) app.init_resource<Typing>();
    if (!app.world().has_resource<BoldFont>()) app.init_resource<BoldFont>();
    app.add_message<Looted>();
    if (!app.world().has_resource<Stats>()) app.init_resource<Stats>();
    app.add_message<online::NetEvent>();
    app.add_systems(Update, keep_stats);
    app.add_systems(Startup, fonts);
    app.add_systems(First, systems(slide_bar).after(sets::TimeUpdate));
    app.add_systems(OnEnter(login::Screen::Playing), note_world);
    app.add_systems(OnExit(login::Screen::Playing), note_world);
    app.configure_sets(PostUpdate, set(HudLayout).before(sets::UiLayout));
    app.add_systems(PostUpdate, systems(layout).in_set(HudLayout));
}

// [SECTION] Systems

void fonts(ResMut<Assets<Font>> fonts, ResMut<BoldFont> bold) {
    if (std::optional<Font> regular = system_font("Arial.ttf"))
        fonts->set_default(std::move(*regular));  // every text without a font uses it
    if (std::optional<Font> b = system_font("Arial Bold.ttf")) bold->font = fonts->add(std::move(*b));
}

void slide_bar(Res<engine::time::Time<>> time) {
    float step = time->delta_secs() / 0.2f;
    bool down = BAR_DOWN || upright::clean();
    float next = down ? std::min(BAR_SLID + step, 1.0f) : std::max(BAR_SLID - step, 0.0f);
    if (next != BAR_SLID) BAR_SLID = next;
}

// The state already holds the new value while OnEnter and OnExit run.
void note_world(Res<engine::app::State<login::Screen>> state) { WORLD = state->current == login::Screen::Playing; }

}  // namespace hud
