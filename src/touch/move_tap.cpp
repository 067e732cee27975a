// touch::move_tap: the position box's two tap buttons, made while a touch screen plays and
// removed otherwise; a press on the left part flips the Move list.
#include "touch/move_tap.hpp"

#include <algorithm>

#include "engine/log/log.hpp"
#include "vocab/touch/layout.hpp"
#include "vocab/hud/layout.hpp"

namespace touch {

using namespace engine::ecs;
namespace eui = engine::ui;

namespace {

std::string debug(const hud::Virt& v) {
    return fmt::format("Rect {{ min: ({}, {}), max: ({}, {}) }}", v.left, v.top, v.right, v.bottom);
}

}  // namespace

std::pair<hud::Virt, hud::Virt> move_taps(std::optional<float> corner) {
    const float end = corner ? 171 - std::max(48 / *corner, 18.0f) : 153;
    const float margin = corner ? 8 / *corner : 8;
    const float x = std::min(end - margin, 107.2f);
    return {hud::Virt{0, 0, x, 25}, hud::Virt{x, 0, end, 25}};
}

void move_tap(Res<Fingers> fingers, TapWindow window, std::optional<Res<engine::app::State<login::Screen>>> screen,
              std::optional<Res<hud::Display>> display, std::optional<ResMut<menu::Menu>> menu, TapButtons buttons,
              Commands commands) {
    if (!menu) return;
    const engine::window::Window* win = nullptr;
    // With no primary window `win` stays null, which makes `active` false; the code below uses
    // `win` only behind that flag.
    for (const engine::window::Window& w : window) win = &w;
    const hud::Display d = display ? **display : hud::Display{};
    const bool active = fingers->touch_seen && screen && (*screen)->current == login::Screen::Playing && win;
    const bool small = active && small_screen(game_height(win->width(), win->height(), d));
    // The value is compared through read() first, so the record is written only when it differs.
    // Leaving play also clears the flag, because `small` needs `active`.
    if (menu->read().big_rows != small) (*menu)->big_rows = small;
    if (!active) {
        for (auto [e, tap, interaction, virt] : buttons) commands.entity(e).despawn();
        return;
    }
    const auto [moves, end] = move_taps(hud::corner_phone(*win, d));
    // Both buttons are spawned and despawned together, so an empty query means neither exists.
    if (buttons.empty()) {
        engine::log::info("touch: position box taps, the Move list's {}, the box's end {}", debug(moves), debug(end));
        for (bool m : {true, false})
            commands.spawn(MoveTap{m}, eui::Button{}, eui::Interaction::None, eui::Node::absolute(), m ? moves : end, hud::PinCorner{},
                           eui::GlobalZIndex{4});
        return;
    }
    for (auto [e, tap, interaction, virt] : buttons) {
        const hud::Virt& want = tap.moves ? moves : end;
        if (virt.read() != want) *virt = want;
        // The change test makes one press flip the list once; a finger resting on the button stays
        // Pressed and would otherwise flip it every frame.
        if (!interaction.is_changed() || *interaction != eui::Interaction::Pressed) continue;
        if (tap.moves) {
            (*menu)->move_open = !menu->read().move_open;
            engine::log::info("touch: position box, Move list {}", menu->read().move_open ? "open" : "closed");
        } else {
            engine::log::info("touch: position box's right end, nothing (the helper's buttons are right of it)");
        }
    }
}

}  // namespace touch
