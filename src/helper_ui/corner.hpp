// The helper's two corner buttons beside the HUD's corner: settings (opens and closes the
// window) and start/stop (writes helper::Play), with their normal, hovered and pressed frames,
// the stop picture while the helper runs, grey while it may not start, larger finger targets
// on phones, and a tooltip naming their keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "helper_ui/ui.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"

namespace helper_ui {

namespace ecs = engine::ecs;

inline constexpr std::uint8_t SETTINGS = 0, START_STOP = 1;

// On a corner button (a button node) and on its picture: the button's index.
struct Corner {
    std::uint8_t index = 0;
};
struct CornerArt {
    std::uint8_t index = 0;
};

// A button's slot on the desktop, virtual units.
hud::Virt corner_slot(std::uint8_t index);
// Its finger target in the phone layout at corner scale `s`.
hud::Virt phone_target(std::uint8_t index, float s);
// The picture row: 2 pressed, 1 hovered (not on phones), 0 otherwise or while refused.
std::uint32_t highlight(engine::ui::Interaction i, bool refused, bool phone);
// The tooltip's lines for a button.
std::vector<std::string> tip_lines(std::uint8_t index);

// Startup: the two buttons and their pictures; a picture that cannot load leaves its button out.
void corner_setup(ecs::Commands commands, assets::Loader loader);

using PrimaryWindowRef = std::optional<ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>>;
struct CornerState {
    std::optional<std::optional<float>> phone;  // the last phone state: none before the first frame
    std::array<engine::ui::Interaction, 2> last{engine::ui::Interaction::None, engine::ui::Interaction::None};
    // The play button's start and stop pictures, asked of the loader on the first frame.
    std::optional<std::array<std::optional<assets::Tex>, 2>> play_art;
};
struct CornerIn {
    assets::Loader loader;
    PrimaryWindowRef window;
    std::optional<ecs::Res<hud::Display>> display;
    std::optional<ecs::Res<helper::Helper>> helper;
    std::optional<ecs::Res<hud::Stats>> stats;
    static CornerIn from_params(assets::Loader loader, PrimaryWindowRef window, std::optional<ecs::Res<hud::Display>> display,
                                std::optional<ecs::Res<helper::Helper>> helper, std::optional<ecs::Res<hud::Stats>> stats) {
        return {loader, window, display, helper, stats};
    }
};
using CornerButtons = ecs::Query<const Corner, const engine::ui::Interaction, ecs::Mut<hud::Virt>>;
using CornerPictures = ecs::Query<const CornerArt, ecs::Mut<engine::ui::ImageNode>>;
void corner(CornerIn in, CornerButtons buttons, CornerPictures pictures, ecs::ResMut<ui::Panes> panes, ecs::ResMut<Ui> ui,
            ecs::MessageWriter<helper::Play> play, std::optional<ecs::ResMut<chat::ChatLog>> chat, ecs::Local<CornerState> state);

struct TipState {
    std::optional<ecs::Entity> panel;
    std::optional<std::uint8_t> shown;
    bool first = true;
};
using TipButtons = ecs::Query<const Corner, const engine::ui::Interaction, const hud::Virt>;
void corner_tip(ecs::Commands commands, PrimaryWindowRef window, std::optional<ecs::Res<hud::Display>> display,
                TipButtons buttons, std::optional<ecs::Res<hud::BoldFont>> bold, ecs::Local<TipState> state);

}  // namespace helper_ui
