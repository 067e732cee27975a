// Entity ids and change ticks: an entity is a 32-bit index (stable while it lives) and a
// 32-bit generation, packed in 64 bits; a tick numbers each system run for change detection.
#pragma once

#include <fmt/format.h>

#include <compare>
#include <cstdint>
#include <functional>

namespace engine::ecs {

struct Entity {
    std::uint32_t index = UINT32_MAX;      // slot, reused after despawn with a new generation
    std::uint32_t generation = UINT32_MAX;

    // The id that stands for "no entity"; never alive.
    static constexpr Entity null() { return {}; }
    constexpr bool is_null() const { return index == UINT32_MAX && generation == UINT32_MAX; }

    // Packed form: generation in the high half, index in the low half.
    constexpr std::uint64_t bits() const { return (std::uint64_t{generation} << 32) | index; }
    static constexpr Entity from_bits(std::uint64_t b) {
        return {static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    }

    constexpr auto operator<=>(const Entity&) const = default;
};

// A point in the world's run of systems. Ticks wrap; compare only through newer().
using Tick = std::uint32_t;

// Ages are clamped to this; the world moves older ticks up to it every CHECK_TICK_THRESHOLD
// ticks (World::check_change_ticks), so a wrapped tick never looks new, even in week-long runs.
inline constexpr Tick CHECK_TICK_THRESHOLD = 518'400'000;
inline constexpr Tick MAX_CHANGE_AGE = UINT32_MAX - (2 * CHECK_TICK_THRESHOLD - 1);

// True when `t` happened after `last_run` and not after `this_run` (wrapping arithmetic).
constexpr bool newer(Tick t, Tick last_run, Tick this_run) {
    Tick since_t = static_cast<Tick>(this_run - t);
    Tick since_last = static_cast<Tick>(this_run - last_run);
    if (since_t > MAX_CHANGE_AGE) since_t = MAX_CHANGE_AGE;
    if (since_last > MAX_CHANGE_AGE) since_last = MAX_CHANGE_AGE;
    return since_t < since_last;
}

// Moves `t` up so that its age at `now` is at most MAX_CHANGE_AGE.
constexpr void clamp_tick(Tick& t, Tick now) {
    if (static_cast<Tick>(now - t) > MAX_CHANGE_AGE) t = static_cast<Tick>(now - MAX_CHANGE_AGE);
}

}  // namespace engine::ecs

template <>
struct std::hash<engine::ecs::Entity> {
    std::size_t operator()(const engine::ecs::Entity& e) const noexcept {
        return std::hash<std::uint64_t>{}(e.bits());
    }
};

template <>
struct fmt::formatter<engine::ecs::Entity> : fmt::formatter<std::string_view> {
    template <class Ctx>
    auto format(const engine::ecs::Entity& e, Ctx& ctx) const {
        if (e.is_null()) return fmt::format_to(ctx.out(), "null");
        return fmt::format_to(ctx.out(), "{}v{}", e.index, e.generation);
    }
};
