// Gestures, facing, operable places and gates of the hero (the pure parts; the systems that use
// them are in systems.cpp). Depends on net (the packets) and tooltip (the gate level text).
#include "player/actions.hpp"

#include <cmath>

#include "assets/animated.hpp"
#include "engine/base/num.hpp"
#include "engine/log/log.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/screen.hpp"
#include "net/net.hpp"
#include "player/internal.hpp"
#include "vocab/player/stance.hpp"
#include "tooltip/texts.hpp"

namespace player {

using namespace internal;
namespace log = engine::log;

std::uint8_t facing(const glm::quat& rotation) {
    // fmod keeps the sign, hence the shift below: -90 degrees becomes 270, and (270 + 22.5) / 45
    // truncates to 6, giving direction 7. The added 22.5 centres each sector on its direction, so
    // yaw 0 and yaw 350 both give 1, the latter as (8 + 1) mod 8.
    float yaw = std::fmod(yaw_of(rotation) * 57.29578f, 360.0f);
    if (yaw < 0) yaw += 360.0f;
    return std::uint8_t((num::saturate<std::uint32_t>(std::trunc((yaw + 22.5f) / 45.0f)) + 1) % 8);
}

std::vector<std::uint8_t> gesture_packet(std::uint8_t dir, std::uint8_t code) { return {0xC1, 0x05, 0x18, dir, code}; }

// Either pointer may be null: without a figure only the packet goes out, without a line only the
// animation plays.
void gesture(net::Net* line, assets::Animated* anim, std::uint8_t dir, std::uint64_t action, std::uint8_t code) {
    log::info("gesture: {} ({})", action, code);
    if (anim) {
        float speed = 8.0f;
        // Tested before the 233 to 240 range that contains both numbers; the other way round they
        // would play at 10 instead of 5.
        if (action == 237 || action == 238) speed = 5.0f;
        else if (action >= 233 && action <= 240) speed = 10.0f;
        else if (action == 205 || action == 206) speed = 7.0f;
        switch_action(*anim, std::size_t(action), speed, action >= 233 && action <= 240);
    }
    if (line) line->send(gesture_packet(dir, code));
}

void kneel(net::Net* line, Player& hero, const glm::quat& rotation, assets::Animated* anim) {
    const std::uint64_t action = hero.class_ == 3 ? 238 : 237;
    // Keeps repeated calls from restarting the animation and sending the packet again.
    if (hero.pose == action) return;
    gesture(line, anim, facing(rotation), action, 130);
    hero.pose = action;
    log::info("player: kneels healing at ({}, {})", hero.tile.x, hero.tile.y);
}

std::string_view operate_cursor(worlds::Pose pose, std::uint16_t map) {
    switch (pose) {
        case worlds::Pose::Lean: return map <= worlds::MAP_DEVIAS ? "CursorLeanAgainst.ozt" : "CursorSitDown.ozt";
        case worlds::Pose::Heal: return "CursorLeanAgainst.ozt";
        default: return "CursorSitDown.ozt";
    }
}

// Throne shares the default branch with Sit, so both play the same action and send code 128. The
// Heal pair must stay in step with kneel, which writes the same numbers out itself.
std::pair<std::uint64_t, std::uint8_t> pose_action(worlds::Pose pose, std::uint32_t class_) {
    const bool elf = class_ == 3;
    switch (pose) {
        case worlds::Pose::Lean: return {elf ? 240 : 239, 129};
        case worlds::Pose::Heal: return {elf ? 238 : 237, 130};
        default: return {elf ? 235 : 233, 128};
    }
}

std::string_view pose_name(worlds::Pose pose) {
    // Indexed by the enum's value, so the order must follow worlds::Pose; the assertion guards
    // only the count, which the mask with 3 relies on.
    constexpr std::string_view NAMES[] = {"Sit", "Lean", "Heal", "Throne"};
    static_assert(std::size(NAMES) == 4);
    return NAMES[std::size_t(pose) & 3];
}

void go_operate(Player& hero, const world::Map& map, const world::Operate& place) {
    // Comes first so that nothing it drops can belong to the new path and place set below.
    hero.stop_errands();
    hero.path = hero.path_any(map, place.cell.col, place.cell.row);
    hero.operate = place;
    log::info("player: to the {} at ({}, {})", pose_name(place.pose), place.cell.col, place.cell.row);
}

// Both refusals come before any change or packet, so a false result leaves the hero, the rotation
// and the position as they were.
bool operate(net::Net* line, Player& hero, glm::quat& rotation, glm::vec3& position, assets::Animated* anim,
             const world::Operate& place, glm::vec3 seat, bool may_throne) {
    const worlds::Pose pose = place.pose;
    if (pose == worlds::Pose::Throne && !may_throne) {
        log::info("player: the throne seats only a guild or alliance master");
        return false;
    }
    const auto& pet = hero.look[PET];
    const bool mounted = pet && pet->group == 13 &&
                         (pet->index == 2 || pet->index == 3 || pet->index == 4 || pet->index == 37);
    // Only sitting and the throne are barred to a mounted hero, and only while hero.safe is unset;
    // leaning and healing go ahead.
    if ((pose == worlds::Pose::Sit || pose == worlds::Pose::Throne) && mounted && !hero.safe) {
        log::info("player: no sitting on a mount");
        return false;
    }
    // Must happen before facing is taken, since both packets carry the direction. A place without
    // a direction leaves the hero turned as he arrived.
    if (place.directed) rotation = turn(place.angle * PI / 180.0f);
    hero.face.reset();
    const std::uint8_t d = facing(rotation);
    const auto [action, code] = pose_action(pose, hero.class_);
    // Healing happens where the hero stands: no place packet, no move to the seat, just the
    // gesture.
    if (pose != worlds::Pose::Heal) {
        const Tile t{place.cell.col, place.cell.row};
        if (line)
            line->send({0xC1, 0x06, 0xD4, std::uint8_t(t.x), std::uint8_t(t.y), std::uint8_t(d * 16)});
        // The hero is moved at once, without waiting for an answer to the packet.
        hero.tile = t;
        hero.last_step.reset();
        position = seat;
    }
    gesture(line, anim, d, action, code);
    hero.pose = action;
    log::info("player: {} at ({}, {}) facing {}", pose_name(pose), hero.tile.x, hero.tile.y, d);
    return true;
}

glm::vec3 way_of(glm::vec2 virt, const glm::quat& camera_rotation) {
    // The cap applies to the result's z and to the way itself: a pointer at y 600 counts as 480,
    // which is 300 behind the hero.
    const float v = std::min(virt.y, 480.0f);
    // Drops the vertical part and restores unit length, so the camera's tilt does not shorten the
    // way ahead. An axis with no ground part, as when looking straight down, gives zero instead of
    // a division by zero.
    const auto flat = [](glm::vec3 a) {
        const glm::vec2 g(a.x, a.y);
        const float l = glm::length(g);
        return l > 0 && std::isfinite(l) ? g / l : glm::vec2(0.0f);
    };
    const glm::vec2 right = flat(camera_rotation * glm::vec3(1, 0, 0));
    const glm::vec2 ahead = flat(camera_rotation * glm::vec3(0, 0, -1));
    // Screen y grows downwards, hence 180 - v. A pointer at (420, 80) gives 100 to the right plus
    // 100 ahead.
    const glm::vec2 w = right * (virt.x - 320.0f) + ahead * (180.0f - v);
    return {w.x, w.y, v};
}

std::optional<glm::vec3> cursor_way(const engine::window::Window& window, const hud::Display& display,
                                    const glm::quat& camera_rotation) {
    const auto at = window.cursor_position();
    if (!at) return std::nullopt;
    return way_of(hud::scale(window, display).to_virtual(*at), camera_rotation);
}

GateCall gate_call(worlds::Gate gate, std::uint32_t class_, std::uint16_t level, std::optional<std::string> refusal) {
    std::uint16_t need = gate.level;
    // Divides before multiplying, so the share is rounded down in steps of two: 100 becomes 66,
    // and 50 becomes 32 rather than 33.
    if (class_ == 4 || class_ == 5) need = std::uint16_t(need / 3 * 2);
    // The refusal wins over the level check: a hero who fails both is told about the gear.
    if (refusal) return {std::nullopt, std::move(refusal)};
    if (level >= need) return {gate.gate, std::nullopt};
    // The text names the reduced level for classes 4 and 5, the same number the check used.
    return {std::nullopt, tooltip::fmt(350, need)};
}

}  // namespace player
