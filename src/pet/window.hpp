// The pet window: the floating pane "pet" beside the character window, one tab per pet with
// its level, life bar, experience, damage and speed, and on the raven's tab the four command
// buttons. Redrawn only when something it shows changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ui/components.hpp"
#include "pet/pet.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"

namespace pet {

inline constexpr std::string_view WINDOW = "pet";
// Where the character window's pet button and the developer switch open it.
inline constexpr ui::Box WINDOW_BOX{260, 0, 190, 429};

// Component of a tab picture: its tab, 0 Revi Raraz, 1 Dark Raven.
struct Tab {
    std::uint8_t index = 0;
};
// Component of a raven command button: the command 0 to 3.
struct Command {
    std::uint8_t number = 0;
};

// Everything the window shows; a change of any of it redraws the window.
struct Key {
    float x = 0;  // the pane's left edge
    std::uint8_t tab = 0;
    std::optional<Shown> shown;  // none while the tab's pet is absent
    std::optional<std::uint8_t> pick;
    std::uint8_t raven_mode = 0;
    friend bool operator==(const Key&, const Key&) = default;
};

Key key_of(float x, const Pets& pets, const hud::Stats& stats, const inventory::Inventory& inventory,
           std::uint16_t horse_skill);

// Closes the pane when open, else opens it floating at WINDOW_BOX.
void toggle(ui::Panes& panes);

// A framed box with a 60 x 20 caption tab at its top left.
void group_box(ui::Paint& p, ui::Box at);
// Draws the whole window for `key`.
void draw(ui::Paint& p, const Key& key);

// [SECTION] Systems (registered by PetPlugin)

using Buttons = engine::ecs::Query<const Tab, const engine::ui::Interaction, engine::ecs::Changed<engine::ui::Interaction>>;
using CommandButtons =
    engine::ecs::Query<const Command, const engine::ui::Interaction, engine::ecs::Changed<engine::ui::Interaction>>;

// The character window closing closes the pet window.
void follow(std::optional<engine::ecs::Res<windows::Open>> open, engine::ecs::ResMut<ui::Panes> panes,
            engine::ecs::Local<bool> was_open);
// A pressed tab other than the current one becomes current.
void tabs(Buttons buttons, engine::ecs::ResMut<Pets> pets);
// A pressed command button picks its command while the raven is worn.
void commands(CommandButtons buttons, engine::ecs::ResMut<Pets> pets, engine::ecs::Res<inventory::Inventory> inventory);
// Paints the window when what it shows changed; removes it once the pane has closed.
void build(ui::Canvas canvas, std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::Res<Pets> pets,
           std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::Res<inventory::Inventory> inventory,
           std::optional<engine::ecs::Res<HorseSkill>> horse, engine::ecs::Local<std::optional<Key>> shown);
// On entering the world: VORN_OPEN containing "pet" toggles the window.
void dev_open(engine::ecs::ResMut<ui::Panes> panes);

}  // namespace pet
