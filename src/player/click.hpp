// Pointer picking and click-to-move: the camera ray in the map's frame, the actor and the ground
// under it, and what one frame of the left button means for the hero's intentions.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include <glm/vec3.hpp>

#include "vocab/player/player.hpp"

namespace actors {
struct Actor;
}
namespace combat {
struct PkStates;
}

namespace player {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// One actor as picking sees it.
struct Pickable {
    std::uint64_t entity = 0;  // entity bits
    const actors::Actor* actor = nullptr;
    glm::vec3 at{0.0f};        // translation in the map's frame
};

// The actor under the ray as the fighting's hover picks it (combat::pick): the figure whose
// body the ray passes, else whose box it meets, nearest to its origin; none when the hero,
// standing at `hero`, covers it. Dead, mute and trap monsters are never picked; 216 only while
// the castle crown is open.
std::optional<std::uint64_t> actor_under(const Ray& ray, std::span<const Pickable> actors, bool crown_open = false,
                                         std::optional<glm::vec3> hero = std::nullopt);

// The first of 1000 samples 20 units apart along the ray at or below the ground.
std::optional<glm::vec3> ground_under(const Ray& ray, const std::function<float(float, float)>& height_at);

// The ground tile of a ground point.
Tile ground_tile(glm::vec3 p);

// An NPC: not a fighter and no look block.
bool is_npc(const actors::Actor& a);

// What click_to_move sees this frame.
struct ClickInput {
    bool left_down = false, left_pressed = false, right_pressed = false;
    bool escape = false, shift = false, ctrl = false, alt = false;
    bool over_ui = false;
    bool cursor_inside = false;
    glm::vec2 pointer{0.0f};                 // logical pixels
    std::optional<glm::vec2> virt;           // in the 640 x 480 virtual screen
    std::optional<std::uint64_t> actor;      // entity bits under the pointer
    const actors::Actor* actor_rec = nullptr;
    bool hovered = false;  // the fighting's hover named an actor
    std::optional<Tile> ground;              // tile under the pointer
    std::optional<world::Operate> hovered_operate;
    std::optional<std::pair<std::uint16_t, Tile>> drop;  // the ground drop under the pointer
    bool busy = false;
    std::size_t action = 0;
    float frame = 0;
    bool mix_open = false, daredor_open = false, shop_open = false;
    float now = 0;                           // elapsed game seconds
    const combat::PkStates* pk = nullptr;    // what the attack rule knows of other players
};

// One frame of click-to-move.
void click_frame(Player& hero, Press& press, ClickQueue& queue, MoveMarker& marker, const world::Map& map,
                 const ClickInput& in);

}  // namespace player
