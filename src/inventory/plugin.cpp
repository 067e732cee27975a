// inventory::InventoryPlugin: its build step (the inventory, the potion rules' state and their
// systems), then the systems that keep the inventory in step and drive the quick potions.
#include "inventory/plugin.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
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
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "items/seasons/seasons.hpp"

namespace inventory {

namespace {

using namespace engine::ecs;
using engine::input::KeyCode;

void track(MessageReader<online::NetEvent> events, ResMut<Inventory> inv);
void pvp_lock(MessageReader<online::NetEvent> events, ResMut<Drinks> drinks);
// The keys and clicks that fire the quick potions.
struct PotionInput {
    Res<engine::input::ButtonInput<KeyCode>> keys;
    std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse;
    Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows;
    std::optional<Res<hud::Typing>> typing;
    std::optional<Res<hud::Display>> display;
    static PotionInput from_params(Res<engine::input::ButtonInput<KeyCode>> keys,
                                   std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> mouse,
                                   Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows,
                                   std::optional<Res<hud::Typing>> typing, std::optional<Res<hud::Display>> display) {
        return {keys, mouse, windows, typing, display};
    }
    // The quick boxes fired this frame.
    std::vector<std::uint8_t> fired();
};
void potions(PotionInput input, Res<engine::time::Time<>> time, Res<Inventory> inv, std::optional<Res<online::Server>> server,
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

// The pointer in virtual pixels of the main bar, when it is over the window.
std::optional<std::pair<float, float>> bar_pointer(const Query<const engine::window::Window, With<engine::window::PrimaryWindow>>& windows,
                                                   const hud::Display& display) {
    for (const engine::window::Window& w : windows) {
        const auto at = w.cursor_position();
        if (!at) return std::nullopt;
        const glm::vec2 v = hud::bar_scale(w, display).to_virtual(*at);
        return std::pair{v.x, v.y};
    }
    return std::nullopt;
}

std::vector<std::uint8_t> PotionInput::fired() {
    static constexpr KeyCode KEYS[] = {KeyCode::KeyQ, KeyCode::KeyW, KeyCode::KeyE, KeyCode::KeyR};
    std::optional<std::uint8_t> key;
    if (!typing || !(*typing)->any())
        for (std::uint8_t k = 0; k < 4 && !key; ++k)
            if (keys->just_pressed(KEYS[k])) key = k;
    // Ctrl with a key over a potion in the inventory window is meant to set the key, but the
    // pointer over the window's grid is the windows module's, which builds on this one: here
    // Ctrl+key drinks like the plain key.
    const bool right = mouse && (*mouse)->just_pressed(engine::input::MouseButton::Right);
    return fired_boxes(key, right, right ? bar_pointer(windows, display ? **display : hud::Display{}) : std::nullopt);
}

void potions(PotionInput input, Res<engine::time::Time<>> time, Res<Inventory> inv, std::optional<Res<online::Server>> server,
             Local<float> next, Res<hud::Stats> stats, ResMut<Drinks> drinks) {
    drinks->tick(time->delta_secs(), *stats);
    for (std::uint8_t box : input.fired()) {
        if (time->elapsed_secs() < *next) continue;
        const Found f = inv->quick(box);
        if (!f.found) continue;
        if (!Drinks::allow(*drinks, *inv, f.slot, *stats, 0.5f)) {
            engine::log::info("inventory: {} held back: the bar is full or the last potion hasn't shown yet", LETTERS[box]);
            continue;
        }
        engine::log::info("inventory: {} uses slot {}, {} ({} carried)", LETTERS[box], f.slot,
                          items::name(inv->items.at(f.slot)), f.count);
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
