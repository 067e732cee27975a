// hud::bar_buttons: the five main-bar buttons open and close their windows when pressed, and
// show the frame of their state (normal, hovered, pressed, open) every frame.
#include <array>

#include "engine/log/log.hpp"
#include "hud/play.hpp"

namespace hud {

using namespace engine::ecs;
using engine::ui::Interaction;

namespace {

// Indexed by the value of BarButton::Kind, so the order must follow the enumerators.
constexpr std::array<const char*, 5> NAMES{"Shop", "Character", "Inventory", "Friend", "Window"};
constexpr float FRAME = 41;  // virtual rows of one frame of a button's picture

// A null pointer means the resource does not exist, and its window then counts as closed.
bool is_open(BarButton::Kind k, const ButtonState& s) {
    switch (k) {
        case BarButton::Kind::Shop: return s.panes && s.panes->is_open("cashshop");
        case BarButton::Kind::Character: return s.open && s.open->character;
        case BarButton::Kind::Inventory: return s.open && s.open->inventory;
        case BarButton::Kind::Friend: return s.panes && s.panes->is_open("friends");
        case BarButton::Kind::Window: return s.menu && s.menu->game_open;
    }
    return false;
}

}  // namespace

// Changes only what `s` points to, which in bar_buttons are copies; the caller has to write them
// back.
void press_bar_button(BarButton::Kind k, ButtonState& s) {
    engine::log::info("hud: bar button {}", NAMES[static_cast<std::size_t>(k)]);
    switch (k) {
        case BarButton::Kind::Shop:
            // Leaves a request instead of opening the pane, so the button shows its open frame
            // only once "cashshop" is among the panes.
            if (s.shop) s.shop->asked = true;
            break;
        case BarButton::Kind::Character:
            if (s.open) s.open->character = !s.open->character;
            break;
        case BarButton::Kind::Inventory:
            if (s.open) s.open->inventory = !s.open->inventory;
            break;
        case BarButton::Kind::Friend:
            // Works as a toggle: only when close finds nothing to close is the pane opened.
            if (s.panes && !s.panes->close("friends")) {
                // Where it hides no open window, the docked ones included.
                std::vector<ui::Rect> taken;
                if (s.open)
                    if (const std::optional<float> left = s.open->left_edge())
                        taken.push_back({*left, 0, s.open->right(), ui::GAME_HEIGHT});
                // The wished spot {390, 259} plus this size ends at 640, 429: against the right
                // edge and on top of the main bar.
                const glm::vec2 size{250, 170};
                s.panes->open("friends", s.panes->clear_spot("friends", {390, 259}, size, taken), size);
            }
            break;
        case BarButton::Kind::Window:
            if (s.menu) s.menu->game_open = !s.menu->game_open;
            break;
    }
}

// Rows are 0 closed, 41 hovered, 82 open or pressed, 123 open and hovered. Pressed is tested
// first, so it looks the same whether the window is open or not.
float button_row(Interaction i, bool open) {
    if (i == Interaction::Pressed) return 2 * FRAME;
    if (i == Interaction::Hovered) return open ? 3 * FRAME : FRAME;
    return open ? 2 * FRAME : 0;
}

void bar_buttons(BarButtons buttons, Res<Stats> stats, std::optional<ResMut<windows::Open>> open,
                 std::optional<ResMut<menu::Menu>> menu, std::optional<ResMut<ui::Panes>> panes,
                 std::optional<ResMut<cashshop::Toggle>> shop, Local<bool> free_points) {
    // Work on copies: each resource is written back only when a press changed it.
    std::optional<windows::Open> o = open ? std::optional(open->read()) : std::nullopt;
    std::optional<menu::Menu> m = menu ? std::optional(menu->read()) : std::nullopt;
    std::optional<ui::Panes> p = panes ? std::optional(panes->read()) : std::nullopt;
    std::optional<cashshop::Toggle> t = shop ? std::optional(shop->read()) : std::nullopt;
    // The pointers lead into the local copies, so `s` must not be used after the copies are moved
    // out at the end.
    ButtonState s{o ? &*o : nullptr, m ? &*m : nullptr, p ? &*p : nullptr, t ? &*t : nullptr};
    const bool flag = stats->points != 0 && !(o && o->character);
    if (flag != *free_points) {
        *free_points = flag;
        engine::log::info("hud: free points {}, Character button steady", stats->points);
    }
    // Needs the change flag as well as Pressed, or a held button would toggle its window every
    // frame. Presses get a loop of their own so that the frames below are chosen from the final
    // state.
    for (auto [interaction, button, image] : buttons)
        if (interaction.is_changed() && *interaction == Interaction::Pressed) press_bar_button(button.kind, s);
    for (auto [interaction, button, image] : buttons) {
        const float f = button_row(*interaction, is_open(button.kind, s));
        // Virtual rows times three give pixels: an open button's row 82 becomes pixel rows 246 to
        // 369.
        const engine::ui::Rect want{{0, 3 * f}, {90, 3 * (f + FRAME)}};
        if (image.read().rect != want) image->rect = want;
        if (image.read().color != engine::render::WHITE) image->color = engine::render::WHITE;
    }
    // Compared before writing, because a write marks the resource as changed for every system that
    // watches it.
    if (open && !(open->read() == *o)) **open = std::move(*o);
    if (menu && !(menu->read() == *m)) **menu = std::move(*m);
    if (panes && !(panes->read() == *p)) **panes = std::move(*p);
    if (shop && !(shop->read() == *t)) **shop = *t;
}

}  // namespace hud
