// UI node layout: the markers that choose which transform of the virtual screen places a
// node, the text scale and zoom components, the bold UI font, who has the keyboard, and the
// pure placement hud::place. The HUD's system hud::layout (hud/hud.hpp) applies it to every
// node with a hud::Virt once per frame.
#pragma once

#include <cstdint>

#include "engine/asset/handle.hpp"
#include "engine/ecs/schedule.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"

namespace engine::asset {
struct Font;
}

namespace hud {

// [SECTION] Components

// The node uses the general transform even in the bar rows, at the top safe-area inset.
struct PinTop {};
// The node stands against the top-left safe corner, at the corner scale on phones.
struct PinCorner {};
// The node follows the chat view's transform.
struct ChatScaled {};
// On desktop screens the node follows the main bar's transform wherever it lies.
struct OnBar {};
// The node belongs to the HUD layer; in upright mode a HUD node in the bar rows keeps the bar's transform.
struct HudPart {};
// The node covers the whole game screen, ignoring insets: W / 640 across, G / 480 down.
struct Stretched {};
// The node takes the general transform wherever it lies: it was measured in window pixels
// from hud::scale's offsets and may reach down over the bar (the phone options window).
struct General {};

// Factor on the node's text size (and its text spans').
struct FontScale {
    float factor = 1;
    friend constexpr bool operator==(const FontScale&, const FontScale&) = default;
};

// Scales the node's rectangle and text about a centre (virtual pixels) by a factor; a
// negative factor mirrors the rectangle, which is then re-sorted.
struct Zoom {
    float x = 0, y = 0;  // centre
    float factor = 1;
    friend constexpr bool operator==(const Zoom&, const Zoom&) = default;
};

// The HUD's orb gauges and its experience bar lay themselves out: hud::layout skips them.
struct Gauge {
    enum class Kind : std::uint8_t { Life, Mana, Ag, Sd };
    Kind kind = Kind::Life;
};
struct ExpBar {};

// [SECTION] Resources

// The bold UI font. The engine's default font until hud::fonts has run, then "Arial Bold.ttf"
// when it could be read. Every subsystem that writes bold text takes its font from here.
struct BoldFont {
    engine::asset::Handle<engine::asset::Font> font;
};

// Who has the keyboard, so game keys stand aside while someone types.
struct Typing {
    bool chat = false;   // the chat line
    bool field = false;  // a UI text field
    bool held = false;   // the UI holds the keyboard
    bool other = false;  // kept for the HUD; the toolkit never uses it
    bool npc = false;    // an NPC window or NPC side window is open (the game windows keep it)
    bool any() const { return chat || field || held || other || npc; }
    friend constexpr bool operator==(const Typing&, const Typing&) = default;
};

// Update set of the HUD's showing and hiding of its layer on a change of screen; systems that
// show or hide HUD nodes of their own run after it.
inline constexpr engine::ecs::SystemSet ShowHud{"hud::ShowHud"};

// [SECTION] Placement

// PostUpdate set of the systems that place UI nodes (hud::layout and the HUD's own); runs
// before the engine's UI layout. Systems that change virtual rectangles order themselves before it.
inline constexpr engine::ecs::SystemSet HudLayout{"hud::HudLayout"};

// What every node's placement needs of the frame, measured once per frame.
struct Frame {
    Transform general;         // hud::scale
    Transform bar;             // hud::bar_scale
    Transform chat;            // hud::chat_scale
    safe::Insets insets;       // safe::insets
    safe::Insets controls;     // safe::controls
    float corner = 1;          // corner scale K (used on phones)
    float stretch_x = 1;       // W / 640
    float stretch_y = 1;       // G / 480
    float scale_factor = 1;    // the window's effective scale factor
    bool phone = false;        // phone class
    bool desktop = true;       // desktop class
    bool upright = false;      // the upright layout is on

    // `typing`: the chat line has the keyboard.
    static Frame of(const engine::window::Window& window, const Display& display, bool typing);
};

// Which markers a node carries.
struct Marks {
    bool pin_top = false, pin_corner = false, chat_scaled = false, on_bar = false, hud_part = false,
         stretched = false, general = false;
};

// A node's place in logical pixels and the scales that sized it.
struct Place {
    float left = 0, top = 0, width = 0, height = 0;
    float sx = 1, sy = 1;  // horizontal and vertical scale
    float zoom = 1;        // the zoom factor, 1 without hud::Zoom

    // Text size: 10 virtual pixels, times `font_scale`.
    float text_size(float font_scale = 1) const { return 10 * sy * zoom * font_scale; }
    // The tile stretch of a tiled image (UI pictures are delivered at three times their size).
    float tile_stretch(float scale_factor) const { return scale_factor * zoom * sy / 3; }
    friend constexpr bool operator==(const Place&, const Place&) = default;
};

// Where a node with rectangle `virt`, an optional zoom and the markers `marks` goes.
Place place(const Frame& frame, const Virt& virt, const Zoom* zoom, const Marks& marks);
// A placed rectangle back in the general transform's units, where a node without markers is
// laid out: what such a node must span to cover a pinned one. Needs a general scale above 0.
Virt in_general(const Frame& frame, const Place& place);

}  // namespace hud
