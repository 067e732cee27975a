// The window registry ui::Panes: which windows are open, where each stands on the virtual
// screen, which is on top, the right-hand side column of 190-wide side windows, and the
// pointer-over-window questions; ui::make_room (which open windows close for new ones),
// ui::dialog_zoom (small dialogs enlarged on phones), the pointer's virtual position, and the
// system ui::drag that moves (and for the chat window resizes) the few movable windows.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "ui/rect.hpp"
#include "vocab/hud/display.hpp"

namespace ui {

struct Asks;

// [SECTION] Registry

inline constexpr float SIDE_WIDTH = 190;       // a side window's width
inline constexpr float GAME_HEIGHT = 429;      // the game area above the main bar
inline constexpr float RIGHT_EDGE = 640;       // the column's edge while right_edge is 0
inline constexpr float ZOOM_MAX_WIDTH = 250;   // wider floating windows are never zoomed

enum class Kind : std::uint8_t {
    Floating = 0,  // an ordinary window at a place of its own
    Side = 1,      // a side window in the right column
    NpcSide = 2,   // an NPC's window in the right column
};

// One open window. Ids are literals (texts that live for the whole run), compared as texts.
struct Pane {
    std::string_view id;
    Rect rect;  // normalised
    Kind kind = Kind::Floating;
    friend constexpr bool operator==(const Pane&, const Pane&) = default;
};

// Resource: the open windows, bottom first. Every way of adding an entry first removes the
// entries with the same id. Lookups by id take the first entry with it.
struct Panes {
    std::vector<Pane> entries;
    std::uint32_t sides_opened = 0;    // side-window openings so far (wraps); only grows
    float right_edge = 0;              // x of the side column's right edge; 0: not known, 640
    float zoom = 0;                    // dialog zoom wanted for small dialogs (1 or 1.5)
    std::uint8_t close_countdown = 0;  // frames during which a closing window counts as closed
                                       // by a button (window systems set 4; ui::closes lowers it)

    // Opens or raises a floating window: removes every entry with the id and puts
    // (id, rectangle from `at` to `at + size`, Floating) on top.
    void open(std::string_view id, glm::vec2 at, glm::vec2 size);
    void open(std::string_view id, Box box) { open(id, {box.x, box.y}, {box.w, box.h}); }
    // Removes the first entry with the id; true if there was one.
    bool close(std::string_view id);
    // Opens the id in the right column (190 x 429), closing every other side window.
    void side(std::string_view id);
    // Closes the window; opens it as a side window when it was not open. True when open after.
    bool toggle_side(std::string_view id);
    // Stretches an open side window to `width`, keeping its right edge at the column edge (a
    // window wider than the edge is held at x 0 instead).
    bool span(std::string_view id, float width);
    // Re-lays the side column after right_edge changed; true when anything closed or moved.
    bool layout();
    // Closes every side window; true if any closed.
    bool close_sides();
    // Closes the topmost window that Escape may close (not a chat room, not "bugreport", not the
    // kept upright chat window, upright::in_view); its id, or none.
    std::optional<std::string_view> close_top(const hud::Display& display);

    // Whether an open window covers the point (edges included; small dialogs at their zoom).
    bool covers(glm::vec2 p) const;
    // The same over floating windows only.
    bool floating_covers(glm::vec2 p) const;
    // The topmost window that covers the point, which takes the pointer there.
    std::optional<std::string_view> under(glm::vec2 p) const;

    std::optional<Rect> rect(std::string_view id) const;
    bool is_open(std::string_view id) const;
    // Where a floating window of `size` opens so that it hides no open window (other than one
    // with `id`) nor any of `taken`: `wanted` when that is clear, else the clear place in the
    // game area nearest to it (10-px steps); `wanted` when no place is clear.
    glm::vec2 clear_spot(std::string_view id, glm::vec2 wanted, glm::vec2 size, std::span<const Rect> taken = {}) const;
    // The top window's id, none when no window is open.
    std::optional<std::string_view> top() const;
    std::vector<std::string_view> ids() const;         // bottom first
    std::vector<std::string_view> beside() const;      // floating "quest" and "pet"
    std::vector<std::string_view> column_ids() const;  // side windows, floating "quest" and "pet"

    // The column's right edge: right_edge, or 640 while it is 0.
    float edge() const;
    // The rectangle a hit test uses for `pane` (the zoomed one for small floating dialogs).
    Rect hit_rect(const Pane& pane) const;
    friend bool operator==(const Panes&, const Panes&) = default;
};

// The ids among `open` that must close so that the `added` windows can open beside the rest,
// in the order they should close. Pure: the caller closes them.
std::vector<std::string_view> make_room(std::span<const std::string_view> open,
                                        std::span<const std::string_view> added);

// A dialog shown enlarged: scaling its rectangle by `factor` about `pivot` keeps it on screen.
struct DialogZoom {
    glm::vec2 pivot{0};
    float factor = 1;
    friend constexpr bool operator==(const DialogZoom&, const DialogZoom&) = default;
};
// Precondition: the rectangle's width x factor is at most 632 (dialogs are at most 250 wide).
DialogZoom dialog_zoom(Rect rect, float wanted);

// Ids that the registry knows by name.
bool npc_side(std::string_view id);        // NPC side windows
bool never_zoomed(std::string_view id);    // "sidebar target", "sidebar xp"
bool draggable(std::string_view id);       // "chat_win", "bugreport", "sidebar xp", "sidebar target"
// The trading windows, docked beside the bag: "shop", "vault", "chaos", "trade", "store",
// "market", "purchase".
bool trading(std::string_view id);

// [SECTION] Pointer

// The pointer on the virtual screen: inside the window only, through the main bar's mapping in
// the bar rows, else the general mapping; none outside the window or where the general mapping
// gives the bar rows (beside the bar on touch layouts).
std::optional<glm::vec2> pointer(const engine::window::Window& window, const hud::Display& display);

// [SECTION] Dragging

// Resource: the window being dragged.
struct Drag {
    enum class Mode : std::uint8_t { Move = 0, Resize = 1, Idle = 2 };
    std::string_view id;
    glm::vec2 offset{0};  // Move: pointer - minimum corner at grab time; Resize: maximum corner - pointer
    Mode mode = Mode::Idle;
    // A floating window pressed in its body, raised once the click is over: raised at the
    // press, it would be painted again before its buttons read the press.
    std::string_view raise;
};

// Message: a drag or resize of a window ended.
struct Placed {
    std::string_view id;
};

// Where a drag puts its window with the pointer at `at`: moved within the game area (the
// sidebar's windows also into the margins up to `right_edge`), or resized to at least the
// least size and at most the game area.
Rect dragged_rect(const Drag& d, Rect now, glm::vec2 at, float right_edge);

// Update, while playing: moves a draggable window by its 21-pixel title strip and resizes the
// chat window by its 12 x 12 corner grip (at least 300 x 200, within the game area).
void drag(engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
          engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
          engine::ecs::Res<hud::Display> display, engine::ecs::ResMut<Panes> panes, engine::ecs::ResMut<Drag> drag,
          engine::ecs::Res<Asks> asks, engine::ecs::MessageWriter<Placed> placed);

}  // namespace ui
