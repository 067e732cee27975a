// The building blocks both window layouts draw with: pictures of the data folder's
// "Interface" cut by their classic-pixel source rectangle (delivered three times larger),
// text lines in the bold or regular UI font, plain boxes and buttons. Every node carries its
// virtual rectangle (hud::Virt), a global z-order and windows::WinPart, so the builder can
// remove the whole window set at once. Private to the windows module.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "assets/loader.hpp"
#include "engine/asset/handle.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "vocab/windows/windows.hpp"

namespace engine::asset {
struct Font;
}

namespace windows::internal {

// Colours of the windows, linear RGBA.
namespace colour {
using engine::render::Color;
inline constexpr Color WHITE = Color::linear(1, 1, 1, 1);
inline constexpr Color LIGHT_GREY = Color::linear(0.8627f, 0.8627f, 0.8627f, 1);
inline constexpr Color DARK_GREY = Color::linear(0.3922f, 0.3922f, 0.3922f, 1);
inline constexpr Color CREAM = Color::linear(1, 0.8627f, 0.5882f, 1);
inline constexpr Color RED = Color::linear(0.9412f, 0.2510f, 0.2510f, 1);
inline constexpr Color YELLOW = Color::linear(0.9020f, 0.9020f, 0, 1);
inline constexpr Color ORANGE = Color::linear(1, 0.5412f, 0, 1);
inline constexpr Color BLUE = Color::linear(0.2980f, 0.7725f, 0.9961f, 1);
inline constexpr Color BLACK = Color::linear(0, 0, 0, 1);
inline constexpr Color SHADE = Color::linear(0, 0, 0, 0.5020f);
inline constexpr Color GOLD = Color::linear(0.7882f, 0.6392f, 0.3529f, 1);
inline constexpr Color TAB_ELSEWHERE = Color::linear(1, 0.7843f, 0.3529f, 1);
inline constexpr Color TAB_IDLE = Color::linear(0.7098f, 0.7098f, 0.7098f, 1);
inline constexpr Color THUMB = Color::linear(0.8392f, 0.6588f, 0.2745f, 1);
}  // namespace colour

// Global z-orders of the window nodes.
inline constexpr int Z_BACK = 4, Z_FRAME = 5, Z_CELLS = 6, Z_BUTTONS = 7, Z_TEXT = 8;

using Justify = engine::ui::Justify;

// A text node: its words, line box (x, y, width), colour, alignment, font and size factor.
struct Words {
    std::string_view text;
    float x = 0, y = 0, w = 0;
    engine::render::Color colour = colour::WHITE;
    Justify align = Justify::Left;
    bool bold = true;
    float factor = 1;  // the line is 12 x factor high and its font scaled so
};

class Nodes {
public:
    Nodes(engine::ecs::Commands commands, assets::Loader loader, std::filesystem::path interface,
          engine::asset::Handle<engine::asset::Font> bold)
        : commands_(commands), loader_(loader), interface_(std::move(interface)), bold_(bold) {}

    // A picture over `target` showing `source` (classic pixels; none: the whole picture),
    // optionally mirrored; none, and nothing spawned, when it cannot be loaded.
    std::optional<engine::ecs::Entity> picture(std::string_view name, Rect target, std::optional<Rect> source, int z,
                                               bool mirrored = false);
    // The classic block: the picture's top-left w x h classic pixels at (x, y).
    std::optional<engine::ecs::Entity> picture(std::string_view name, float x, float y, float w, float h, int z) {
        return picture(name, Rect{x, y, x + w, y + h}, Rect{0, 0, w, h}, z);
    }
    engine::ecs::Entity text(const Words& words);
    // A plain coloured rectangle.
    engine::ecs::Entity box(Rect r, engine::render::Color c, int z);
    // Makes a node a button (the engine's button, then `marker` and the extra components).
    template <class... C>
    void button(engine::ecs::Entity e, C... components) {
        auto ec = commands_.entity(e);
        ec.insert(engine::ui::Button{});
        (ec.insert(std::move(components)), ...);
    }
    // A centred text child of a button, font size 9 in the bold font.
    void label(engine::ecs::Entity parent, std::string_view text, engine::render::Color c);
    void tint(engine::ecs::Entity e, engine::render::Color c);
    // Sets a picture node's texture rectangle (classic pixels).
    void source(engine::ecs::Entity e, Rect source);
    engine::ecs::Commands& commands() { return commands_; }

private:
    engine::ecs::Commands commands_;
    assets::Loader loader_;
    std::filesystem::path interface_;
    engine::asset::Handle<engine::asset::Font> bold_;
};

}  // namespace windows::internal
