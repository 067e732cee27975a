// The game windows' tooltips: windows::tooltip shows the tooltip of the item under the pointer
// (the hero's inventory or a grid of the docked shop column) with its price, pet details and
// the hero's class tier, or the short repair tooltip in repair mode, and tells the wiki
// look-up and the pet module what is pointed at; windows::set_tip lists the active ancient sets
// while the pointer rests on the strip above the worn equipment. The lines come from
// tooltip::item_lines_as; this decides when a box shows, what it is given and where it stands,
// and rebuilds its text only when its content changed.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "items/item_info/sets.hpp"
#include "pet/pet.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "ui/panes.hpp"
#include "vocab/cashshop/kinds.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/world/map.hpp"

namespace windows {

// Markers of the item tooltip box, the set-options box and the window buttons' name box.
struct Tooltip {};
struct SetTip {};
struct ButtonTip {};

// Spawns the three boxes, hidden (windows::item_camera calls it at start).
void spawn_tip_boxes(engine::ecs::Commands& commands);

// [SECTION] The pointed item

// The item under the pointer and what its tooltip needs to know of its place.
struct Hovered {
    items::Item item;
    Rect anchor{};                              // its slot or cells, virtual units
    bool worn = false;                          // an equipment slot
    std::optional<std::int8_t> grid{};          // the shop grid's kind; none for the inventory
    std::optional<std::uint32_t> grid_price{};  // the grid's price of the cell
    std::optional<std::uint8_t> pet_place{};    // the pet location code; none: no pet details are asked
    std::uint8_t pet_slot = 0;
};
// The inventory first, then the shop grids in their order (an empty cell falls through).
std::optional<Hovered> hovered(const Open& open, const inventory::Inventory& inv, glm::vec2 p);
// The pet location code of a grid kind (0 the inventory); none for kinds that ask for none.
std::optional<std::uint8_t> pet_place(std::int8_t kind, std::string_view shop_name);

// The price line the tooltip shows: the NPC store's buying and selling, a listed price, or none.
// `map` picks the currency of listed prices (none: zen), unless every store sells for zen.
std::optional<tooltip::TipPrice> price_of(const Open& open, const Hovered& h, std::optional<std::uint16_t> map,
                                          std::uint8_t store_tax, bool zen_stores);
// The hero's class tier (1-3): of his entry in the character list, 1 without one.
std::uint8_t tier_of(const hud::Stats& stats, const Hero& hero);

// The pet details request for the pointed item, and the details shown with it.
std::optional<pet::Triple> pet_request(const std::optional<Hovered>& h, bool holding);
std::optional<tooltip::PetInfo> pet_details(const Hovered& h, const pet::Pets& pets);

// The repair tooltip: cost (groups 0-13), name and durability (kinds with a definition).
tooltip::Lines repair_lines(const items::Item& item, bool surcharge);

// [SECTION] Ancient sets

// The active sets (two worn pieces or more) with the first worn piece of each, in the order
// item_info::worn_sets gives them.
std::vector<std::pair<const item_info::Set*, items::Item>> active_sets(const std::map<std::uint8_t, items::Item>& items);
// The set box's lines: three blanks, then per set its header and the option lines its piece's
// tooltip gives.
tooltip::Lines set_lines(const std::map<std::uint8_t, items::Item>& items, const hud::Stats& stats);
// The strip above the worn equipment and the point the box is placed at; none without it.
std::optional<std::pair<Rect, glm::vec2>> set_strip(const Docks& docks);

// [SECTION] Sizes

// The box's width in virtual units: the widest line plus 4, at least `laid_out` (the width the
// box took for the same content).
float box_width(std::span<const tooltip::Line> lines, float laid_out);

// The item tooltip's lines with the builder's runs of empty lines at either end cut to one, so
// the box is no taller than its text and a margin; no text at all gives no lines.
tooltip::Lines trim_padding(tooltip::Lines lines);

// How far below the tip of the pointer image a box must start (virtual units).
inline constexpr float POINTER_HEIGHT = 20;

// The box's preferred top (virtual) moved below the pointer when the box would cover it.
float clear_of_pointer(float top, float box_height, std::optional<glm::vec2> pointer);

// [SECTION] Systems

struct TipInputs {
    using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    std::optional<Win> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<hud::BoldFont>> bold;
    std::optional<engine::ecs::Res<Hero>> hero;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    std::optional<engine::ecs::Res<tooltip::ZenStores>> zen_stores;
    engine::ecs::Res<hud::Stats> stats;
    std::optional<engine::ecs::Res<tooltip::SkillCosts>> costs;
    std::optional<engine::ecs::Res<cashshop::Kinds>> shop_kinds;  // named in the shop's orange
    static TipInputs from_params(std::optional<Win> window, std::optional<engine::ecs::Res<hud::Display>> display,
                                 std::optional<engine::ecs::Res<ui::Panes>> panes,
                                 std::optional<engine::ecs::Res<hud::BoldFont>> bold,
                                 std::optional<engine::ecs::Res<Hero>> hero, std::optional<engine::ecs::Res<world::Map>> map,
                                 std::optional<engine::ecs::Res<siege_war::Siege>> siege,
                                 std::optional<engine::ecs::Res<tooltip::ZenStores>> zen_stores,
                                 engine::ecs::Res<hud::Stats> stats,
                                 std::optional<engine::ecs::Res<tooltip::SkillCosts>> costs,
                                 std::optional<engine::ecs::Res<cashshop::Kinds>> shop_kinds) {
        return {window, display, panes, bold, hero, map, siege, zen_stores, stats, costs, shop_kinds};
    }
};

// What the item tooltip showed last: a new key rebuilds the text.
struct TipKey {
    items::Item item;
    float scale = 1;
    std::size_t lines = 0;
    bool repair = false;
    std::optional<std::uint32_t> grid_price;
    std::optional<tooltip::PetInfo> pet;
    friend bool operator==(const TipKey&, const TipKey&) = default;
};
struct TipMemory {
    std::optional<TipKey> shown;
    bool blocked = false;  // the pointer rests on an item under a floating window
};
struct SetMemory {
    std::optional<std::pair<std::size_t, float>> shown;  // lines and scale
};

using Boxes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>, const engine::ui::ComputedNode>;
using TipBoxes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>, const engine::ui::ComputedNode,
                                    engine::ecs::With<Tooltip>>;
using SetBoxes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>, const engine::ui::ComputedNode,
                                    engine::ecs::With<SetTip>>;
using ButtonBoxes = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::ui::Node>, const engine::ui::ComputedNode,
                                       engine::ecs::With<ButtonTip>>;

// The name of the docked column's button under the point (repair, repair all, deposit, ...),
// with the button's rectangle; none off the buttons and for the wider zen and price lines.
std::optional<std::pair<std::string, Rect>> button_name(const Open& open, std::uint16_t level, glm::vec2 p);

// Update, near the end of the window chain.
void tooltip(TipInputs in, engine::ecs::Commands commands, engine::ecs::Res<Open> open,
             engine::ecs::Res<inventory::Inventory> inv, TipBoxes boxes,
             std::optional<engine::ecs::ResMut<wiki::Under>> under, std::optional<engine::ecs::ResMut<pet::Pets>> pets,
             engine::ecs::Local<TipMemory> memory);
// Update, last of the window chain.
void set_tip(TipInputs in, engine::ecs::Commands commands, engine::ecs::Res<Open> open,
             engine::ecs::Res<inventory::Inventory> inv, SetBoxes boxes, engine::ecs::Local<SetMemory> memory);
// Update, after the set box: names the docked column's button under the pointer in a small box
// above it, as the buttons' pictures carry no words (the two repair buttons look alike).
void button_tip(TipInputs in, engine::ecs::Commands commands, engine::ecs::Res<Open> open, ButtonBoxes boxes,
                engine::ecs::Local<std::optional<std::string>> shown);

}  // namespace windows
