// bugreport::Snap: the system parameter that reads the game for the report's text snapshot, and
// the plain inputs it hands to gather (tests fill those directly).
#pragma once

#include "bugreport/report.hpp"

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/transform.hpp"
#include "engine/window/window.hpp"
#include "vocab/combat/hovered.hpp"
#include "vocab/quality/measures.hpp"

#include <optional>
#include <vector>

namespace chat {
struct ChatLog;
}
namespace effects {
struct Buffs;
}
namespace hud {
struct Stats;
struct Display;
}
namespace inventory {
struct Inventory;
}
namespace menu {
struct Menu;
}
namespace player {
struct Player;
struct Rtt;
}
namespace ui {
struct Panes;
}
namespace windows {
struct Hero;
struct Open;
}
namespace world {
struct Map;
}

namespace bugreport {

// What the snapshot reads; every pointer may be null.
struct SnapIn {
    const hud::Stats* stats = nullptr;
    const windows::Hero* hero_list = nullptr;
    const world::Map* map = nullptr;
    const player::Player* hero = nullptr;
    std::optional<glm::quat> hero_rotation;
    const menu::Menu* menu = nullptr;
    const engine::window::Window* window = nullptr;
    const hud::Display* display = nullptr;
    float fps = 0;  // quality::Fps
    const inventory::Inventory* inventory = nullptr;
    const effects::Buffs* buffs = nullptr;
    std::vector<const actors::Actor*> actors;
    const actors::Actor* hovered = nullptr;  // the actor under the pointer (combat::Hovered)
    const ui::Panes* panes = nullptr;
    const windows::Open* open = nullptr;
    const chat::ChatLog* chat = nullptr;
    const player::Rtt* rtt = nullptr;
};

// The sections and summary at `now` (Unix seconds). Reads only.
Snapshot gather(const SnapIn& in, std::uint64_t now);

struct Snap {
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<windows::Hero>> hero_list;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Query<const player::Player, const engine::render::Transform> hero;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<quality::Fps>> fps;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    std::optional<engine::ecs::Res<effects::Buffs>> buffs;
    engine::ecs::Query<engine::ecs::Entity, const actors::Actor> actors;
    std::optional<engine::ecs::Res<combat::Hovered>> hovered;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<chat::ChatLog>> chat;
    std::optional<engine::ecs::Res<player::Rtt>> rtt;

    static Snap from_params(std::optional<engine::ecs::Res<hud::Stats>> stats,
                            std::optional<engine::ecs::Res<windows::Hero>> hero_list,
                            std::optional<engine::ecs::Res<world::Map>> map,
                            engine::ecs::Query<const player::Player, const engine::render::Transform> hero,
                            std::optional<engine::ecs::Res<menu::Menu>> menu,
                            engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
                            std::optional<engine::ecs::Res<hud::Display>> display,
                            std::optional<engine::ecs::Res<quality::Fps>> fps,
                            std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                            std::optional<engine::ecs::Res<effects::Buffs>> buffs,
                            engine::ecs::Query<engine::ecs::Entity, const actors::Actor> actors,
                            std::optional<engine::ecs::Res<combat::Hovered>> hovered,
                            std::optional<engine::ecs::Res<ui::Panes>> panes,
                            std::optional<engine::ecs::Res<windows::Open>> open,
                            std::optional<engine::ecs::Res<chat::ChatLog>> chat,
                            std::optional<engine::ecs::Res<player::Rtt>> rtt) {
        return {stats, hero_list, map, hero, menu, window, display, fps, inventory, buffs, actors, hovered, panes, open, chat,
                rtt};
    }

    Snapshot gather(std::uint64_t now);
};

}  // namespace bugreport
