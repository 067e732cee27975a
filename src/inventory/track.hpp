// The potion systems' pure parts: quick keys, the healing lock and its cool-down bars. The
// tracking of the server's events is in inventory/intake.hpp.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/app/fwd.hpp"
#include "engine/render/color.hpp"
#include "inventory/intake.hpp"
#include "vocab/inventory/inventory.hpp"

namespace windows {
struct Docks;
}

namespace hud {
struct Stats;
}

namespace inventory {

// One family's last drink: the gauge value when drunk (while pending) and seconds since.
struct DrinkMark {
    std::optional<std::uint32_t> pending;
    float since = 0;
};

// Resource: the last drinks and the PvP healing lock.
struct Drinks {
    DrinkMark heal, mana;
    float pvp_left = 0, pvp_total = 0;

    // May the potion at `slot` be drunk now; records a healing or mana drink as pending.
    [[nodiscard]] static bool allow(Drinks& drinks, const Inventory& inventory, std::uint8_t slot,
                                    const hud::Stats& stats, float min_gap);
    // Frame step: the lock runs down, the marks age, a pending drink ends when its gauge
    // moved or after 4 s.
    void tick(float dt, const hud::Stats& stats);
};

// Component: the PvP cool-down bar over quick box `key`.
struct PotionCool {
    std::uint8_t key = 0;
};

// Colour of a cool-down bar while it shows: a see-through red over the box, so the potion
// stays visible under it. The bar is see-through (engine::render::NONE) while hidden.
inline constexpr engine::render::Color COOL_BAR = engine::render::Color::linear(0.85f, 0.08f, 0.08f, 0.65f);

// The cool-down bar of quick key `key`: its top y, or nothing when hidden.
std::optional<float> cool_bar_top(const Inventory& inventory, const Drinks& drinks, std::uint8_t key);

// Quick boxes (0-3) that fire this frame: the box of the pressed key, and the box under a
// right click on the bar row (y 445 to below 465); `pointer` is in virtual pixels.
std::vector<std::uint8_t> fired_boxes(std::optional<std::uint8_t> key, bool right_click,
                                      std::optional<std::pair<float, float>> pointer);

// Whether an item may be set on a quick key (potions of group 14 and the season allows it).
bool quick_settable(const items::Item& item);

// What Ctrl with a quick key does with the pointer at `p` (the windows' grid pointer, virtual
// units): Set the key to the potion in the bag cell there; Nothing for an empty cell or an
// equipped item; Drink (as the plain key) off the inventory's grids or over any other item.
struct CtrlPick {
    enum class Do : std::uint8_t { Drink, Nothing, Set };
    Do what = Do::Drink;
    std::uint8_t slot = 0;  // Set: the potion's slot
    QuickKind kind{};       // Set: what the key uses from now on
    friend bool operator==(const CtrlPick&, const CtrlPick&) = default;
};
CtrlPick ctrl_pick(const Inventory& inventory, const windows::Docks& docks, glm::vec2 p);

// Resets what belongs to one character on leaving the playing screen.
void reset_character(Inventory& inventory, Drinks& drinks);

}  // namespace inventory
