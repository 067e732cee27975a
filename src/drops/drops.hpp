// Ground drops: the items and money the server says lie in view (drops::Drop on each label,
// the index drops::Drops), the models' rest pose and fall, the drop under the pointer and the
// names toggle; and the pure rules the systems use (fresh ids, coins, looks, the fall step).
// The plug-in (plugin.hpp) registers the systems; fighting and the pet read what is kept here.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"
#include "items/item.hpp"

namespace drops {

// [SECTION] Components, resources, messages

// Component on a drop's label entity; a plain value.
struct Drop {
    std::optional<items::Item> item;  // none for money and for bytes that do not decode
    glm::ivec2 tile{0};
    glm::vec2 pos{0};   // map-frame centre of the tile
    float z = 0;        // rest height
    std::uint16_t id = 0;
    bool ours = false;  // fresh and dropped by the hero himself less than 3 s ago
};

// Drops kept in view at once: every one is a model and a label, and a server listing every
// id on the ground would otherwise take gigabytes and the frame rate with it.
inline constexpr std::size_t MAX_DROPS = 500;

// Resource: drop id to (label, model root when one was loaded).
struct Drops {
    std::unordered_map<std::uint16_t, std::pair<engine::ecs::Entity, std::optional<engine::ecs::Entity>>> by_id;
    bool full = false;  // a drop past MAX_DROPS was turned away and said (until the view clears)
};

// Component on a model root: its rest pose.
struct Lying {
    glm::vec2 pos{0};
    float rest = 0;
    glm::vec3 angles{0};  // degrees about X, Y, Z
    float scale = 1;
    float lift = 0;       // along the model's own up axis
    bool shield = false;  // group 6 tilts about Y while falling
};

// Component on a model root while it is in the air.
struct Fall {
    float z = 0;
    float speed = 0;  // units per step, up positive
    float ticks = 0;  // 25 Hz steps not yet simulated
};

// Message: the drop should hop, the bag has no room for it.
struct Hop {
    std::uint16_t id = 0;
};

// Resource: the drop under the pointer, rewritten every frame.
struct HoveredDrop {
    struct At {
        std::uint16_t id = 0;
        glm::ivec2 tile{0};
        friend bool operator==(const At&, const At&) = default;
    };
    std::optional<At> at;
};

// Resource: names always shown (toggled by a short press of Alt); never stored.
struct ShowNames {
    bool on = false;
};

// [SECTION] Wire

// Ids of the records of a C2 20 frame marked as just dropped; stops at the first record that
// does not fit.
std::vector<std::uint16_t> fresh_items(std::span<const std::uint8_t> frame);
// The id of a fresh C1 2F money frame (byte 3 non-zero, at least 6 bytes).
std::optional<std::uint16_t> fresh_money(std::span<const std::uint8_t> frame);

// [SECTION] Looks

// Copies of a drop's model: coins by the amount of money, else one.
std::size_t copies(std::optional<std::uint32_t> money);
// The map-frame offsets of the copies of drop `id`, deterministic per id.
std::vector<glm::vec2> coin_offsets(std::uint16_t id, std::size_t n);
// The scale of a kind when its ground look gives none.
float kind_scale(std::uint8_t group, std::uint16_t index);
// Rest height above the ground: weapons (groups below 6) lie higher.
float rest_above(std::uint8_t group);
// Kinds whose label is bold.
bool bold_kind(std::uint8_t group, std::uint16_t index);
// An ancient item of a set tier 1 or 2 whose set exists; blue label.
bool set_item(const items::Item& item);
// q = qZ(az) qY(ay) qX(ax) for angles in degrees.
glm::quat rest_rotation(glm::vec3 angles);
// The root's translation at height z with rotation q.
glm::vec3 pose_at(const Lying& l, float z, const glm::quat& q);
// The name, colour (0-255) and model path of a drop.
struct Look {
    std::string name;
    glm::u8vec3 colour{179, 179, 179};
    std::optional<std::string> model;
};
Look look_of(const std::optional<items::Item>& item, std::optional<std::uint32_t> money);

// [SECTION] The fall

// Runs the whole 25 Hz steps in `f` (after adding dt × 25); true when it landed.
bool fall_step(Fall& f, float rest, float dt);

// [SECTION] Picking

// The drop whose 60-unit box the ray (map frame) meets; lowest id wins.
struct RayBox {
    std::uint16_t id = 0;
    glm::vec3 centre{0};  // (pos.x, pos.y, z)
};
std::optional<std::uint16_t> under_ray(glm::vec3 origin, glm::vec3 direction, std::span<const RayBox> boxes);
// Whether the ray meets the box of a character, monster or NPC that could be picked: they win
// over drops. `actors`: (actor, its map-frame place).
struct InWay {
    glm::vec3 at{0};
    bool player_look = false;
    bool pickable = true;  // not dead, mute or a trap
};
bool actor_in_way(glm::vec3 origin, glm::vec3 direction, std::span<const InWay> actors);
// Lowest id among drops strictly within 300 units of `hero` (map frame x, y).
std::optional<std::uint16_t> nearest(glm::vec2 hero, std::span<const std::pair<std::uint16_t, glm::vec2>> drops);

}  // namespace drops
