// The flat interface of the login and character-select screens: the components its nodes
// carry, the builder login::rebuild that draws both screens whole from login::Front, the
// input systems (typing, buttons, picture-button frames, slides, the page arrow) and the
// select-screen rules (picking, entering, creating, the three-step deletion).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/fwd.hpp"
#include "engine/app/state.hpp"
#include "engine/asset/handle.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/color.hpp"
#include "engine/render/image.hpp"
#include "vocab/hud/screen.hpp"
#include "login/login.hpp"
#include "login/scene.hpp"

namespace engine::render {
struct StandardMaterial;
}

namespace login {

// [SECTION] Components and resources

// What a clickable node does.
struct Act {
    enum class Kind : std::uint8_t {
        Connect, Exit, Enter, NewChar, Class, Create, Back, Focus, Menu, Group, Server, ToServers, Refresh,
        AskDelete, Delete, CloseDelete, Page, NewAccount, PreRegister, Register,
    };
    Kind kind = Kind::Connect;
    Field field = Field::User;  // Focus
    std::uint8_t code = 0;      // Class
    std::uint64_t row = 0;      // Group, Server
    bool forward = false;       // Page

    static constexpr Act of(Kind k) { return Act{k}; }
    static constexpr Act focus(Field f) { return Act{Kind::Focus, f}; }
    static constexpr Act class_(std::uint8_t c) { return Act{Kind::Class, Field::User, c}; }
    static constexpr Act group(std::uint64_t r) { return Act{Kind::Group, Field::User, 0, r}; }
    static constexpr Act server(std::uint64_t r) { return Act{Kind::Server, Field::User, 0, r}; }
    static constexpr Act page(bool fwd) { return Act{Kind::Page, Field::User, 0, 0, fwd}; }
    friend constexpr bool operator==(const Act&, const Act&) = default;
};

// A picture button whose picture is a vertical strip of equal frames.
struct SpriteButton {
    std::array<std::uint32_t, 4> frames{};  // normal, hovered, pressed, disabled
    float w = 0, h = 0;                     // one frame, virtual pixels
    bool enabled = true;
};

// A hot spot that is invisible until the pointer is over it or presses it.
struct HoverLit {};

// Slides a node vertically into place as a progress runs from 0 to 1.
struct Slide {
    bool started = false;
    hud::Virt base;
    float distance = 0;  // positive: starts below its place
    bool on_create = false;
    bool on_box = false;
};

// On the text child of a text field: the field it shows.
struct FieldText {
    Field field = Field::User;
};

// Resource: the generated page-arrow picture.
struct Chevron {
    engine::asset::Handle<engine::render::Image> image;
};

// The web site new players pre-register at, and its sign-up page.
inline constexpr std::string_view SITE = "kessazuvivaz.net";
inline constexpr std::string_view SIGNUP = "https://kessazuvivaz.net/#signup";

// [SECTION] Pure rules (the systems below use them; tests call them directly)

// What a field displays: passwords as one "*" per character, e-mail and first class their
// last 24 characters, the rest as typed.
std::string shown(const Front& front, Field field);
// The front text a field edits.
std::string& text_of(Front& front, Field field);
// The longest text a field keeps, in bytes.
std::size_t max_bytes(Field field);
// Appends the characters of `text` the field accepts, then cuts from the end to its maximum;
// the number of characters added.
std::size_t type_into(Front& front, Field field, std::string_view text);
// Removes the last character (a whole UTF-8 one) of the field's text.
void backspace(Front& front, Field field);
// Where Tab moves the focus.
Field tab_from(Field field, bool register_open);
// The field's variant name, for log lines.
std::string_view field_name(Field field);

// The class codes the create panel offers for the "unlocked" bits.
std::vector<std::uint8_t> offered_classes(std::uint8_t unlocked);
// The class name of a code; empty for codes that name no class.
std::string_view class_name(std::uint8_t code);

// The row of the server list that is selected: the chosen group, else by the world offset.
std::size_t selected_row(const Front& front, std::uint16_t world);

// Whether the create panel shows the status text as its error (in red, under the panel):
// not "Creating..." nor the first-character hint, which stay on the status line.
bool create_error(const Front& front);

// Whether a deletion phrase is "delete" (any case), one space and the name exactly.
bool phrase_ok(std::string_view phrase, std::string_view name);

// The page-arrow picture: 20 x 34 RGBA pixels, row by row.
std::vector<std::uint8_t> chevron_pixels();

// [SECTION] Select-screen requests (net may be null: nothing is sent)

// Enter the world with the picked character.
void select(Front& front, net::Net* net);
// Create a character from new_name and class.
void create(Front& front, net::Net* net);
// Advance the deletion dialogue; the request goes out only after the phrase step.
void delete_(Front& front, net::Net* net);

// [SECTION] The pick of login::pick_char, without the engine

// One character figure as the select camera sees it, in logical window pixels.
struct Seen {
    std::size_t slot = 0;
    float x = 0, y = 0;
};
// Where a click on the select screen lands: the slot hit, or none.
std::optional<std::size_t> hit_figure(const std::vector<Seen>& figures, float cursor_x, float cursor_y, float scale);

}  // namespace login
