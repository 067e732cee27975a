// The widget builder every window of the client is drawn with: ui::Paint, an immediate-style
// painter for one window id that first removes what was drawn earlier under that id and then
// spawns one UI node per piece (pictures of the data folder's "Interface", cropped pictures,
// rectangles, text lines, ready-made buttons, window frames, scroll bars, text fields). Each
// node carries its virtual rectangle (hud::Virt), a global depth and ui::Part with the id;
// hud::layout places it every frame. Also the markers windows put on buttons.
//
//   void draw_vault(ui::Canvas canvas, ...) {
//       ui::Paint p = canvas.paint("vault");
//       p.frame_on({450, 0, 190, 429}, "Vault", std::nullopt);
//       if (auto close = p.picture_button("newui_exit_00.OZT", {615, 5, 20, 20}, 8))
//           p.entity(*close).insert(ui::Close{"vault"}).insert(ui::Clicks{});
//       p.text("Zen", {460, 400, 60}, WHITE, ui::LEFT, 7);
//   }
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "assets/loader.hpp"
#include "engine/asset/handle.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"
#include "vocab/hud/layout.hpp"
#include "ui/rect.hpp"

namespace engine::asset {
struct Font;
}

namespace ui {

// [SECTION] Components

// The window id of the painter that spawned the node: a literal (or other text that lives for
// the whole run), compared byte for byte. A window's nodes are removed by it.
struct Part {
    std::string_view id;
    friend constexpr bool operator==(const Part&, const Part&) = default;
};

// A three-state button picture: the texture holds the normal, hovered and pressed pictures
// one below the other, each w x h stored pixels. The toolkit shows the row of the button's
// pointer state.
struct Frames {
    float w = 0, h = 0;
    friend constexpr bool operator==(const Frames&, const Frames&) = default;
};

// The invisible hit area of a scroll bar drawn by Paint::scrollbar_grip.
struct ScrollGrip {
    std::string_view id;  // comes back in ui::ScrollTo
    Rect rect;            // hit rectangle, normalised
    float value = 0;      // thumb position the window passed: 0 top, 1 bottom (stored unclamped)
};

// On a close button (with the engine's button): pressing it closes the pane with this id.
struct Close {
    std::string_view id;
};
// On a button whose press plays the click sound.
struct Clicks {};
// On a button that acts for as long as it is held.
struct FingerHolds {};

// [SECTION] Painter

// Text alignment of Paint::text and Paint::bold.
enum Align : std::uint8_t { LEFT = 0, CENTRE = 1, RIGHT = 2, JUSTIFIED = 3, START = 4, END = 5 };

inline constexpr engine::render::Color WHITE = engine::render::WHITE;

// Every node that belongs to a window, for Paint to find the nodes it replaces.
using WindowNodes = engine::ecs::Query<engine::ecs::Entity, const Part>;

// The painter of one window id for one run of a window's system. Operations that load a
// picture give none, and spawn nothing, when it cannot be loaded; the rest always spawn.
// Spawns take effect when the system's commands are applied; the entity can be used at once.
class Paint {
public:
    // Queues the despawn of every node whose Part is `id` (with its children), then paints
    // with base depth 0, not on top. `bold` is the bold UI font.
    Paint(engine::ecs::Commands commands, assets::Loader loader, engine::asset::Handle<engine::asset::Font> bold,
          std::string_view id, const WindowNodes& nodes);

    std::string_view id;                            // the window id every node is tagged with
    std::int32_t z = 0;                             // base depth added to every operation's depth
    bool on_top = false;                            // nodes also get windows::OnTop (the top camera)
    engine::asset::Handle<engine::asset::Font> font;  // the bold UI font

    // [SECTION] Pictures (names of the "Interface" folder, stored texture pixels)

    // The picture over `rect`: tiled (one stored pixel per virtual pixel) when the rectangle is
    // larger than the picture by more than half a pixel either way, else the picture's top-left
    // part of the rectangle's size, stretched to it.
    std::optional<engine::ecs::Entity> img(std::string_view name, Box rect, std::int32_t depth);
    // The part `source` (two corners) of the picture, stretched to `rect`.
    std::optional<engine::ecs::Entity> crop(std::string_view name, Box rect, Rect source, std::int32_t depth);
    // The whole picture stretched to `rect`.
    std::optional<engine::ecs::Entity> stretch(std::string_view name, Box rect, std::int32_t depth);
    // A three-state picture button: the top-left rect.w x rect.h cell of the picture with the
    // engine's button and Frames of that cell size.
    std::optional<engine::ecs::Entity> picture_button(std::string_view name, Box rect, std::int32_t depth);

    // [SECTION] Rectangles and text

    // A plain rectangle of the colour (an invisible one still takes the pointer as a button).
    engine::ecs::Entity quad(Box rect, engine::render::Color colour, std::int32_t depth);
    // A text line in the regular UI font: box (x, y) to (x + w, y + 12), word-boundary breaks.
    engine::ecs::Entity text(std::string_view text, Line at, engine::render::Color colour, Align align,
                             std::int32_t depth);
    // The same in the bold UI font.
    engine::ecs::Entity bold(std::string_view text, Line at, engine::render::Color colour, Align align,
                             std::int32_t depth);
    // A regular text that keeps to one line of at.w: never broken, drawn smaller when wider.
    engine::ecs::Entity fitted(std::string_view text, Line at, engine::render::Color colour, Align align,
                               std::int32_t depth);

    // [SECTION] Ready-made pieces

    // A labelled push button 29 high, its skin chosen by the width; none (and no label) when
    // the skin cannot be loaded.
    std::optional<engine::ecs::Entity> text_button(std::string_view label, Line at, std::int32_t depth);
    // A window frame around `rect` at depths 4 to 6 with a centred bold title; `background`
    // replaces the standard tiled background picture.
    void frame_on(Box rect, std::string_view title,
                  std::optional<engine::asset::Handle<engine::render::Image>> background = std::nullopt);
    // A scroll bar that is only drawn; `fraction` (clamped to 0..1) places its thumb, whose
    // entity is returned.
    std::optional<engine::ecs::Entity> scrollbar(Track at, float fraction, std::int32_t depth);
    // The same scroll bar and an invisible hit node that the toolkit drags, sending
    // ui::ScrollTo with `grip_id`.
    void scrollbar_grip(std::string_view grip_id, Track at, float value, std::int32_t depth);
    // A text field of ui::Fields keyed (id, field_id): one line when rect.h <= 18, else a text
    // area; at most `most` characters; `masked` shows every character as "*".
    engine::ecs::Entity field(std::string_view field_id, Box rect, std::uint64_t most, bool masked,
                              std::int32_t depth);

    // [SECTION] Own nodes

    // Makes a node the window spawned itself one of its nodes (Part, and OnTop when on top).
    engine::ecs::Entity tag(engine::ecs::Entity e);
    // Tints a picture node: its colour and opacity multiply the picture's.
    void tint(engine::ecs::Entity e, engine::render::Color colour);
    // Commands for a node, to insert markers: p.entity(e).insert(Close{"vault"}).
    engine::ecs::EntityCommands entity(engine::ecs::Entity e) { return commands_.entity(e); }
    engine::ecs::Commands& commands() { return commands_; }

private:
    std::optional<assets::Tex> picture(std::string_view name);
    engine::ecs::Entity spawn_image(const assets::Tex& tex, Box rect, std::int32_t depth, bool tiled,
                                    std::optional<Rect> source, bool flip_x = false);
    // A node with the common components and `extra`, all inserted by one queued command.
    template <class... C>
    engine::ecs::Entity spawn_with(hud::Virt virt, std::int32_t depth, C... extra);
    engine::ecs::Entity line(std::string_view text, Line at, engine::render::Color colour, Align align,
                             std::int32_t depth, engine::asset::Handle<engine::asset::Font> face);
    void mark(engine::ecs::EntityCommands& e);

    engine::ecs::Commands commands_;
    assets::Loader loader_;
    std::filesystem::path interface_;  // the data folder's "Interface"
};

// A window system's painting kit, one system parameter: make a painter per window id.
struct Canvas {
    engine::ecs::Commands commands;
    assets::Loader loader;
    engine::asset::Handle<engine::asset::Font> bold;
    WindowNodes nodes;

    static Canvas from_params(engine::ecs::Commands commands, assets::Loader loader,
                              std::optional<engine::ecs::Res<hud::BoldFont>> bold, WindowNodes nodes);
    Paint paint(std::string_view id) { return Paint(commands, loader, bold, id, nodes); }
};

}  // namespace ui
