// inventory::InventoryPlugin: its build step (the inventory, the potion rules' state and their
// systems), then the systems that keep the inventory in step and drive the quick potions (the
// keys drink, or with Ctrl over a potion in the inventory window set what they drink).
#include "inventory/plugin.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/input.hpp"
#include "inventory/track.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "items/names.hpp"
#include "ui/panes.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/grids.hpp"
#include "items/seasons/seasons.hpp"

namespace inventory {

namespace {

using namespace engine::ecs;
using engine::input::KeyCode;

void track(MessageReader<online::NetEvent> events, ResMut<Inventory> inv);
void pvp_lock(MessageReader<online::NetEvent> events, ResMut<Drinks> drinks);
// The keys, clicks and pointer of the quick potions.
struct PotionInput {
    Res<engine::input::ButtonInput<KeyCode>> keys;
    std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse;
    Query<const engine::window::Window, With<engine::window::PrimaryWindow>> primary;
    std::optional<Res<hud::Typing>> typing;
    std::optional<Res<hud::Display>> display;
    std::optional<Res<windows::Open>> open;
    std::optional<Res<ui::Panes>> panes;
    static PotionInput from_params(Res<engine::input::ButtonInput<KeyCode>> keys,
                                   std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse,
                                   Query<const engine::window::Window, With<engine::window::PrimaryWindow>> primary,
                                   std::optional<Res<hud::Typing>> typing, std::optional<Res<hud::Display>> display,
                                   std::optional<Res<windows::Open>> open, std::optional<Res<ui::Panes>> panes) {
        return {keys, mouse, primary, typing, display, open, panes};
    }
    // The first of Q, W, E, R pressed this frame, unless a text field has the keyboard.
    std::optional<std::uint8_t> key() const;
    bool ctrl() const;
    bool right_click() const;
    // The pointer as the windows' item grids take it: none off the window or under a floating pane.
    std::optional<glm::vec2> pointer() const;
};
void potions(PotionInput input, Res<engine::time::Time<>> time, ResMut<Inventory> inv, std::optional<Res<online::Server>> server,
             Local<float> next, Res<hud::Stats> stats, ResMut<Drinks> drinks);
void pvp_cool(Res<Inventory> inv, Res<Drinks> drinks,
              Query<const PotionCool, Mut<hud::Virt>, Mut<engine::render::Visibility>, Mut<engine::ui::BackgroundColor>> bars);
void leave(ResMut<Inventory> inv, ResMut<Drinks> drinks);

}  // namespace

// [SECTION] Plug-in

void InventoryPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_message<online::NetEvent>();
    if (!app.world().has_resource<Inventory>()) app.init_resource<Inventory>();
    if (!app.world().has_resource<Drinks>()) app.init_resource<Drinks>();
    // The potion rules read the hero's numbers, which the HUD keeps; without it they stay empty.
    if (!app.world().has_resource<hud::Stats>()) app.init_resource<hud::Stats>();
    app.add_systems(Update, systems(track, systems(pvp_lock, potions, pvp_cool)
                                               .chain()
                                               .run_if(in_state(login::Screen::Playing)))
                                .chain());
    app.add_systems(OnExit(login::Screen::Playing), leave);
}

// [SECTION] Systems

namespace {

constexpr const char* LETTERS[] = {"Q", "W", "E", "R"};

std::string shown(const items::Item& item) { return items::display(item).first; }

// The items an event that was taken put in place, by name.
void log_taken(const Inventory& inv, const net::Event& event) {
    const auto at = [&](std::uint8_t slot) {
        const auto it = inv.items.find(slot);
        if (it != inv.items.end()) engine::log::info("inventory: slot {} gets {}", slot, shown(it->second));
    };
    if (std::holds_alternative<net::Event::Inventory>(event)) {
        std::string text;
        for (const auto& [slot, item] : inv.items) {
            if (!text.empty()) text += ", ";
            text += std::to_string(slot) + ":" + shown(item);
        }
        engine::log::debug("inventory: {}", text);
    } else if (const auto* added = std::get_if<net::Event::ItemAdded>(&event)) {
        at(added->slot);
    } else if (const auto* placed = std::get_if<net::Event::ItemChanged>(&event)) {
        at(placed->byte);
    }
}

void track(MessageReader<online::NetEvent> events, ResMut<Inventory> inv) {
    // Marked changed only by the events that concern it: the item views are rebuilt on a change.
    for (const online::NetEvent& e : events.read())
        if (concerns(e.event) && apply(*inv, e.event)) log_taken(*inv, e.event);
}

void pvp_lock(MessageReader<online::NetEvent> events, ResMut<Drinks> drinks) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        if (const auto secs = pvp_lock_of(raw->frame)) {
            engine::log::info("inventory: healing potions wait {:.1f} s (PvP)", *secs);
            drinks->pvp_left = drinks->pvp_total = *secs;
        }
    }
}

std::optional<std::uint8_t> PotionInput::key() const {
    static constexpr KeyCode KEYS[] = {KeyCode::KeyQ, KeyCode::KeyW, KeyCode::KeyE, KeyCode::KeyR};
    if (typing && (*typing)->any()) return std::nullopt;
    for (std::uint8_t k = 0; k < 4; ++k)
        if (keys->just_pressed(KEYS[k])) return k;
    return std::nullopt;
}

bool PotionInput::ctrl() const { return engine::input::held_modifiers(*keys).control; }

bool PotionInput::right_click() const { return mouse && (*mouse)->just_pressed(engine::input::MouseButton::Right); }

std::optional<glm::vec2> PotionInput::pointer() const {
    for (const engine::window::Window& w : primary) {
        const auto p = ui::pointer(w, display ? **display : hud::Display{});
        if (p && panes && (*panes)->floating_covers(*p)) return std::nullopt;
        return p;
    }
    return std::nullopt;
}

// Ctrl with a key over a potion in the inventory sets that key; true when the press is spent.
bool set_key(const PotionInput& input, std::uint8_t key, std::optional<glm::vec2> p, ResMut<Inventory>& inv) {
    if (!p || !input.open || !input.ctrl()) return false;
    const CtrlPick pick = ctrl_pick(inv.read(), windows::docks(**input.open), *p);
    if (pick.what == CtrlPick::Do::Set) {
        inv->quick_kinds[key] = pick.kind;
        engine::log::info("inventory: {} set to {}", LETTERS[key], items::name(inv.read().items.at(pick.slot)));
    }
    return pick.what != CtrlPick::Do::Drink;
}

void potions(PotionInput input, Res<engine::time::Time<>> time, ResMut<Inventory> inv, std::optional<Res<online::Server>> server,
             Local<float> next, Res<hud::Stats> stats, ResMut<Drinks> drinks) {
    drinks->tick(time->delta_secs(), *stats);
    const std::optional<std::uint8_t> key = input.key();
    const std::optional<glm::vec2> p = input.pointer();
    if (key && set_key(input, *key, p, inv)) return;
    const bool right = input.right_click();
    const auto at = right && p ? std::optional(std::pair{p->x, p->y}) : std::nullopt;
    const Inventory& carried = inv.read();  // only a key's setting marks the inventory changed
    for (std::uint8_t box : fired_boxes(key, right, at)) {
        if (time->elapsed_secs() < *next) continue;
        const Found f = carried.quick(box);
        if (!f.found) continue;
        if (!Drinks::allow(*drinks, carried, f.slot, *stats, 0.5f)) {
            engine::log::info("inventory: {} held back: the bar is full or the last potion hasn't shown yet", LETTERS[box]);
            continue;
        }
        engine::log::info("inventory: {} uses slot {}, {} ({} carried)", LETTERS[box], f.slot,
                          items::name(carried.items.at(f.slot)), f.count);
        if (server && (*server)->line) (*server)->get().consume(f.slot);
        *next = time->elapsed_secs() + 0.5f;
    }
}

void pvp_cool(Res<Inventory> inv, Res<Drinks> drinks,
              Query<const PotionCool, Mut<hud::Virt>, Mut<engine::render::Visibility>, Mut<engine::ui::BackgroundColor>> bars) {
    for (auto [cool, virt, vis, colour] : bars) {
        const auto top = cool_bar_top(*inv, *drinks, cool.key);
        // Hidden bars are see-through too: the HUD shows all its nodes on entering the world,
        // possibly after this system ran in that frame.
        const auto want_vis = top ? engine::render::Visibility::Visible : engine::render::Visibility::Hidden;
        const engine::ui::BackgroundColor want_colour{top ? COOL_BAR : engine::render::NONE};
        if (*vis != want_vis) *vis = want_vis;
        if (*colour != want_colour) *colour = want_colour;
        if (!top) continue;
        const hud::Virt want{10.0f + 38.0f * cool.key, *top, 30.0f + 38.0f * cool.key, 463.0f};
        if (*virt != want) *virt = want;
    }
}

void leave(ResMut<Inventory> inv, ResMut<Drinks> drinks) { reset_character(*inv, *drinks); }

}  // namespace

}  // namespace inventory
