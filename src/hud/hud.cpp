// The HUD's general systems: the UI toolkit's fonts, the main bar's slide, the playing-state
// flag of hud::Display and the per-game reset. The UI fonts come from the system font folder; on this platform the
// engine serves Liberation Sans, metric-compatible with the named Arial files.
#include "hud/hud.hpp"

#include <algorithm>

#include "engine/app/app.hpp"
#include "engine/ui/fonts.hpp"
#include "hud/buffs.hpp"
#include "hud/play.hpp"
#include "vocab/online/online.hpp"
#include "vocab/actors/sets.hpp"
#include "vocab/upright/upright.hpp"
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

// [SECTION] Systems

void fonts(ResMut<Assets<Font>> fonts, ResMut<BoldFont> bold) {
    if (std::optional<Font> regular = system_font("Arial.ttf"))
        fonts->set_default(std::move(*regular));  // every text without a font uses it
    if (std::optional<Font> b = system_font("Arial Bold.ttf")) bold->font = fonts->add(std::move(*b));
}

void slide_bar(Res<engine::time::Time<>> time, ResMut<Display> display) {
    float step = time->delta_secs() / 0.2f;
    const Display& d = display.read();
    bool down = d.bar_down || upright::clean(d);
    float next = down ? std::min(d.bar_slid + step, 1.0f) : std::max(d.bar_slid - step, 0.0f);
    if (next != d.bar_slid) display->bar_slid = next;
}

void reset_game(ResMut<TargetHealth> health, ResMut<Casting> casting, ResMut<Held> held, ResMut<Summon> summon,
                Query<Entity, Has<player::Player>, With<assets::AbilityLight>> lights, Commands commands) {
    health->life.clear();
    casting->until = 0;
    held->hits.clear();
    summon->list.clear();
    // The hero keeps his entity: only the ale's light comes off him.
    for (auto [e, hero] : lights) {
        if (hero) commands.entity(e).remove<assets::AbilityLight>();
        else commands.entity(e).despawn();
    }
}

void reset_buffs(ResMut<BuffClock> clock, ResMut<OwnBuffs> own, ResMut<BuffAmounts> amounts) {
    clock->clocks.clear();
    own->types.clear();
    amounts->amounts.clear();
}

// The state already holds the new value while OnEnter and OnExit run.
void note_world(Res<engine::app::State<login::Screen>> state, ResMut<Display> display) {
    const bool playing = state->current == login::Screen::Playing;
    if (display.read().world != playing) display->world = playing;
}

}  // namespace hud
