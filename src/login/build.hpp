// The node makers of login::rebuild, shared by the login-screen half (rebuild.cpp) and the
// select-screen half (select_ui.cpp). Internal to the login module.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/render/color.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/layout.hpp"
#include "login/screens.hpp"

namespace login::build {

using engine::ecs::Entity;
using engine::render::Color;

inline constexpr Color GOLD = Color::linear(1, 220 / 255.0f, 150 / 255.0f, 1);
inline constexpr Color WHITE = Color::linear(1, 1, 1, 1);
inline constexpr Color GREY = Color::linear(150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1);
inline constexpr Color RED = Color::linear(1, 80 / 255.0f, 80 / 255.0f, 1);
inline constexpr Color FIELD_TEXT = Color::linear(230 / 255.0f, 230 / 255.0f, 230 / 255.0f, 1);

// (x, y, w, h) on the virtual screen.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};
hud::Virt virt(Box b);

// What one build knows of the world.
struct Kit {
    engine::ecs::Commands& commands;
    assets::Loader& loader;
    const Front& front;
    std::optional<engine::asset::Handle<engine::render::Image>> chevron;
    engine::asset::Handle<engine::asset::Font> bold;
    const engine::window::Window* window = nullptr;
    bool compact = false;
    hud::Display display;
    std::uint16_t world = 0;  // net::World's offset

    std::optional<assets::Tex> interface_picture(std::string_view name);
    std::optional<assets::Tex> logo_picture(std::string_view name);
};

// One text node of the shared look, centred.
Entity label(engine::ecs::Commands& commands, std::string_view text, Box rect, Color colour);
// A text field: a button node focusing `field` with its text as a child.
Entity field(engine::ecs::Commands& commands, std::string_view text, Box rect, Field field, bool focused);
// An image node of `tex` (whole, or the delivered-pixel source rectangle), with the basics.
Entity image(engine::ecs::Commands& commands, const assets::Tex& tex, Box rect, int z,
             std::optional<engine::ui::Rect> source = std::nullopt, bool flip_x = false);
// A picture button of the interface folder showing its normal frame, with a child text.
std::optional<Entity> sprite_button(Kit& kit, std::string_view picture, Box rect, int z, SpriteButton sprite, Act act,
                                    std::string_view text, Color text_colour);
// A plain interface picture that rises with the account form.
std::optional<Entity> form_picture(Kit& kit, std::string_view picture, Box rect, int z);
// A select picture (from "Logo" unless `interface`) stretched across the screen.
std::optional<Entity> stretched(Kit& kit, std::string_view picture, Box rect, int z, bool mirrored = false,
                                bool interface = false);
// A hot spot: a stretched, transparent picture button that lights up under the pointer.
std::optional<Entity> hot_spot(Kit& kit, std::string_view picture, Box rect, Act act);

// The two halves of the builder.
void login_screen(Kit& kit);
void select_screen(Kit& kit);

}  // namespace login::build
