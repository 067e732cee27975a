// The corner buttons: spawned once at start, then each frame their targets, frames, pictures
// and tint follow the layout, the pointer and the helper; a press acts once; the tooltip
// panel is spawned on the first hover and reused.
#include "helper_ui/corner.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "helper/run.hpp"
#include "helper_ui/systems.hpp"
#include "ui/text.hpp"
#include "vocab/tooltip/line.hpp"
#include "vocab/windows/on_top.hpp"
#include "vorn/files.hpp"

namespace helper_ui {

namespace eui = engine::ui;
namespace log = engine::log;
using engine::render::Color;

namespace {

constexpr float DELIVERED = 3;                         // interface pictures arrive three times their stored size
constexpr float FRAME_W = 54, FRAME_H = 39;            // one frame of a corner picture, stored pixels
// Indexed by the button's number, so the order must match SETTINGS and START_STOP. The second
// picture is also the one the play button goes back to when the helper stops.
constexpr std::array<std::string_view, 2> PICTURES = {"MacroUI_Setup.OZT", "MacroUI_Start.OZT"};
constexpr std::string_view STOP = "MacroUI_Stop.OZT";
constexpr std::int32_t Z_TIP = 58;

std::optional<assets::Tex> picture(assets::Loader& loader, std::string_view name) {
    return loader.load(vorn::data_dir() / "Interface" / "MacroUI" / name, false);
}

// The frames of a picture lie one under the other. Row 1 covers x 0 to 162 and y 117 to 234 in the
// delivered picture, the stored 54 x 39 frame times three.
eui::Rect row_rect(std::uint32_t row) {
    return {{0, FRAME_H * DELIVERED * float(row)}, {FRAME_W * DELIVERED, FRAME_H * DELIVERED * float(row + 1)}};
}

}  // namespace

// The two slots share the edge at x 171: settings takes 153 to 171, start/stop 171 to 189, both 13
// high.
hud::Virt corner_slot(std::uint8_t k) { return {153 + 18.0f * k, 0, 171 + 18.0f * k, 13}; }

// A square target whose side is 48 / s but at least the slot's 18 units. At scale 2 it is 24, so
// settings spans 147 to 171 and start/stop 171 to 195. Both grow away from x 171, so they cannot
// overlap at any scale.
hud::Virt phone_target(std::uint8_t k, float s) {
    const float t = std::max(48 / s, 18.0f);
    return k == SETTINGS ? hud::Virt{171 - t, 0, 171, t} : hud::Virt{171, 0, 171 + t, t};
}

std::uint32_t highlight(eui::Interaction i, bool refused, bool phone) {
    if (refused) return 0;
    if (i == eui::Interaction::Pressed) return 2;
    return i == eui::Interaction::Hovered && !phone ? 1 : 0;
}

std::vector<std::string> tip_lines(std::uint8_t k) {
    if (k == SETTINGS) return {"Shift+Z: settings"};
    return {"Z: start or stop the helper", "Shift+Z: settings"};
}

void corner_setup(ecs::Commands commands, assets::Loader loader) {
    const bool outlined = env::present("VORN_TARGETS");
    for (std::uint8_t k = 0; k < 2; ++k) {
        const auto tex = picture(loader, PICTURES[k]);
        if (!tex) {
            log::info("helper_ui: corner button {} left out, {} missing", k, PICTURES[k]);
            continue;
        }
        eui::ImageNode image;
        image.image = tex->image;
        image.rect = row_rect(0);
        image.image_mode = eui::NodeImageMode::stretch();
        // Picture and button are two entities. The button lies above with no picture of its own,
        // so corner can enlarge its target on phones while the picture keeps its slot.
        commands.spawn(eui::Node::absolute(), std::move(image), corner_slot(k), hud::PinCorner{}, hud::HudPart{}, CornerArt{k},
                       eui::GlobalZIndex{4}, engine::render::Visibility::Hidden);
        auto button = commands.spawn(eui::Node::absolute(), eui::Button{}, corner_slot(k), hud::PinCorner{}, hud::HudPart{},
                                     Corner{k}, eui::GlobalZIndex{5}, engine::render::Visibility::Hidden);
        if (outlined) button.insert(eui::Outline{eui::Val::px(1), eui::ZERO, Color::srgb(1.0f, 0.2f, 0.8f)});
    }
}

void corner(CornerIn in, CornerButtons buttons, CornerPictures pictures, ecs::ResMut<ui::Panes> panes, ecs::ResMut<Ui> ui,
            ecs::MessageWriter<helper::Play> play, std::optional<ecs::ResMut<chat::ChatLog>> chat, ecs::Local<CornerState> state) {
    static const helper::Helper NONE;  // made once: a helper holds containers
    const helper::Helper& h = in.helper ? **in.helper : NONE;
    const std::uint16_t level = in.stats ? (*in.stats)->level : 0;
    const bool refused = shut(h, level);  // the text is made only for a press
    const std::optional<float> phone = in.window && in.display ? hud::corner_phone(**in.window, **in.display) : std::nullopt;
    if (state->phone != phone) {
        state->phone = phone;
        if (!phone) log::info("helper_ui: buttons in their slots");
        else {
            // The same side as phone_target works out, repeated for the log, so the two formulas
            // have to change together.
            const float t = std::max(48 / *phone, 18.0f);
            log::info("helper_ui: phone buttons at corner scale {:.2f}, finger targets {:.1f} x {:.1f} on each side of x 171", *phone, t, t);
        }
    }
    // Filled by the button loop and read by the picture loop, so the buttons must be walked first.
    // A picture without a button stays on row 0.
    std::array<std::uint32_t, 2> rows{};
    for (auto [c, interaction, virt] : buttons) {
        // The cap keeps a stray index inside the two-element arrays.
        const std::uint8_t k = std::min<std::uint8_t>(c.index, 1);
        const hud::Virt want = phone ? phone_target(k, *phone) : corner_slot(k);
        if (virt.read() != want) *virt = want;
        rows[k] = highlight(interaction, refused, phone.has_value());
        // Only the change into Pressed counts, so a button held for many frames acts once. The
        // last state has to be stored before the continue, or a release would go unrecorded and
        // the next press would be lost.
        const bool pressed_now = interaction == eui::Interaction::Pressed && state->last[k] != eui::Interaction::Pressed;
        state->last[k] = interaction;
        if (!pressed_now) continue;
        if (k == START_STOP) {
            // Written even while the button is grey: the refusal is not tested on this path.
            play.write(helper::Play{});
            log::info("helper: play button");
        } else {
            open_or_refuse(*panes, *ui, gate(h, level), chat ? &**chat : nullptr);
            log::info("helper: settings button");
        }
    }
    for (auto [art, image] : pictures) {
        const std::uint8_t k = std::min<std::uint8_t>(art.index, 1);
        if (k == START_STOP) {
            // The outer optional tells whether the pictures were asked for, the inner ones whether
            // each loaded. A picture that failed is therefore not asked for again, and the button
            // keeps the image it has.
            if (!state->play_art) state->play_art = std::array{picture(in.loader, PICTURES[1]), picture(in.loader, STOP)};
            if (const auto& tex = (*state->play_art)[h.running ? 1 : 0]; tex && tex->image != image.read().image)
                image->image = tex->image;
        }
        // A paused helper holds the play button on its third frame, the pressed one, whatever the
        // pointer does.
        const std::uint32_t row = k == START_STOP && h.running && h.paused ? 2 : rows[k];
        if (image.read().rect != row_rect(row)) image->rect = row_rect(row);
        const Color tint = refused ? Color::srgb(0.7f, 0.7f, 0.7f) : engine::render::WHITE;
        if (image.read().color != tint) image->color = tint;
    }
}

void corner_tip(ecs::Commands commands, PrimaryWindowRef window, std::optional<ecs::Res<hud::Display>> display,
                TipButtons buttons, std::optional<ecs::Res<hud::BoldFont>> bold, ecs::Local<TipState> state) {
    const bool phone = window && display && hud::corner_phone(**window, **display);
    // Stays empty on phones, so a tip left open is hidden once the phone layout takes over.
    std::optional<std::pair<std::uint8_t, hud::Virt>> hovered;
    if (!phone)
        for (auto [c, interaction, virt] : buttons)
            if (interaction != eui::Interaction::None) {
                hovered = std::pair{c.index, virt};
                break;
            }
    const std::optional<std::uint8_t> index = hovered ? std::optional(hovered->first) : std::nullopt;
    // Text and place are worked out only when the hovered button changes. The first run passes
    // regardless, which spawns the panel hidden even with nothing hovered.
    if (!state->first && index == state->shown) return;
    state->first = false;
    state->shown = index;
    if (!state->panel) {
        eui::Node node = eui::Node::absolute();
        node.display = eui::Display::None;
        node.flex_direction = eui::FlexDirection::Column;
        state->panel = commands
                           .spawn(node, eui::BackgroundColor{Color::linear(0, 0, 0, 0.8f)},
                                  eui::Outline{eui::Val::px(1), eui::ZERO, Color::linear(0, 0, 0, 1)}, eui::GlobalZIndex{Z_TIP},
                                  windows::OnTop{}, hud::HudPart{})
                           .id();
    }
    // A full node is built and inserted over the old one, so whatever is not set here returns to
    // the values of absolute().
    eui::Node node = eui::Node::absolute();
    node.flex_direction = eui::FlexDirection::Column;
    if (!hovered || !window || !display) {
        node.display = eui::Display::None;
        commands.entity(*state->panel).insert(node);
        return;
    }
    std::vector<tooltip::Line> lines;
    float widest = 0;
    for (std::string& t : tip_lines(hovered->first)) {
        // Measured before the move below, which leaves t without its text.
        widest = std::max(widest, ui::text_width(t, false));
        lines.push_back({std::move(t)});
    }
    const hud::Virt& v = hovered->second;
    const tooltip::Anchor anchor{v.left, v.top, v.right, v.bottom};
    // The tip is asked for 4 units under the button, at 17 for a desktop slot that ends at 13. The
    // 4 added to the width is the padding of 2 units on the left and right set further down.
    const tooltip::Placed at = tooltip::place(anchor, tooltip::Screen::of(**window, **display), v.bottom + 4, widest + 4,
                                              tooltip::box_height(lines));
    tooltip::spawn_lines(commands, *state->panel, lines, bold ? (*bold)->font : engine::asset::Handle<engine::asset::Font>{},
                         at.scale);
    node.display = eui::Display::Flex;
    // Rounded so that the panel starts on a whole pixel.
    node.left = eui::Val::px(std::round(at.x));
    node.top = eui::Val::px(std::round(at.y));
    node.padding = eui::UiRect{eui::Val::px(2 * at.scale), eui::Val::px(2 * at.scale), eui::ZERO, eui::ZERO};
    commands.entity(*state->panel).insert(node);
    log::info("helper_ui: tip of the {} button", hovered->first == SETTINGS ? "settings" : "start/stop");
}

}  // namespace helper_ui
