// Repair: the request to repair everything (windows::repair_all), the repair buttons, the
// price of repairing everything shown in the NPC store (windows::repair_text) and the hammer
// pointer with its swing and the sound of the server's answer (windows::hammer). The request
// for one clicked item is the item interaction's.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "ui/ui.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"

namespace net {
class Net;
}
namespace online {
struct NetEvent;
struct Server;
}

namespace windows {

inline constexpr std::string_view HAMMER = "CursorRepair.OZT", HAMMER_DOWN = "CursorRepair.OZT#45";

// Asks the NPC to repair every item: sets `swing`, logs, sends C1 05 34 FF 00 when the line is up.
void repair_all(net::Net* line, Open& open);
// What repairing everything at an NPC costs: inventory slots 0-203, the repairable kinds but
// 13/4 and 13/5; never below 0.
std::uint64_t repair_all_price(const inventory::Inventory& inv);
// The hammer picture: held down while the button is, swinging over a worn item.
std::string_view hammer_picture(bool button_held, bool over_worn, double seconds);

// [SECTION] Systems

using RepairPresses = engine::ecs::Query<const engine::ui::Interaction, const RepairButton, engine::ecs::Changed<engine::ui::Interaction>>;
// Update, while the world map is closed: repair everything, or repair mode on and off.
void repair_buttons(RepairPresses presses, engine::ecs::ResMut<Open> open, std::optional<engine::ecs::Res<online::Server>> server);

using RepairSums = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextColor>, engine::ecs::With<RepairSum>>;
// Update: the repair-all price text.
void repair_text(engine::ecs::Res<inventory::Inventory> inv, RepairSums sums, engine::ecs::Local<std::optional<std::uint64_t>> shown);

struct HammerMemory {
    bool over_worn = false;
    std::optional<double> sent;  // when a repair request last went
};
struct HammerInputs {
    using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    using Mouse = engine::input::ButtonInput<engine::input::MouseButton>;
    std::optional<Win> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<Mouse>> mouse;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    static HammerInputs from_params(std::optional<Win> window, std::optional<engine::ecs::Res<hud::Display>> display,
                                    std::optional<engine::ecs::Res<ui::Panes>> panes, std::optional<engine::ecs::Res<Mouse>> mouse,
                                    std::optional<engine::ecs::Res<engine::time::Time<>>> time) {
        return {window, display, panes, mouse, time};
    }
};
// Update, after the repair buttons and the item clicks: the hammer pointer, its swing and the
// iRepair sound of the first durability answer within 2 seconds of a request.
void hammer(HammerInputs in, engine::ecs::ResMut<Open> open, engine::ecs::Res<inventory::Inventory> inv,
            engine::ecs::ResMut<ui::CursorOverride> cursor, engine::ecs::MessageReader<online::NetEvent> events,
            engine::ecs::MessageWriter<audio::Sfx> sounds, engine::ecs::Local<HammerMemory> memory);

}  // namespace windows
