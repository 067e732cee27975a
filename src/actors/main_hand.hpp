// The main-hand weapon put away and brought back: which entities of a figure draw it, and the
// put-away rule of the spinning skill's swing. Header-only, so the hero's own system and the
// title showcase share it without linking the actors' systems.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"

namespace actors {

inline constexpr std::size_t MAIN_HAND_BONE = 33;
inline constexpr std::uint32_t STOW_TICKS = 15;  // effect ticks the weapon stays away (0.6 s)

using MeshVisibility = engine::ecs::Query<const engine::render::Mesh3d, engine::ecs::Mut<engine::render::Visibility>>;

// Which part (index into parts) draws mesh `mesh`, its extra passes included.
inline std::optional<std::size_t> part_of(const assets::Animated& a, const assets::MeshHandle& mesh) {
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        for (const auto& m : a.parts[i].meshes)
            if (m && *m == mesh) return i;
    for (const auto& o : a.overlays)
        if (o.mesh == mesh) return o.part;
    return std::nullopt;
}

// The range [first, last) of `a.entities` that draws the main hand: the first part hung on the
// right-hand bone, from its first entity up to the first later entity of a later part. The
// entities are spawned in part order, so a second copy of the same weapon in the other hand
// stays out. `mesh_of(entity)` answers an entity's mesh, if it has one. None when no part
// hangs there or no entity draws it.
template <class MeshOf>
std::optional<std::pair<std::size_t, std::size_t>> main_hand_range(const assets::Animated& a, MeshOf&& mesh_of) {
    std::optional<std::size_t> hand;
    for (std::size_t i = 0; i < a.parts.size() && !hand; ++i)
        if (a.parts[i].part.bone == MAIN_HAND_BONE) hand = i;
    if (!hand) return std::nullopt;
    const auto part_at = [&](std::size_t k) -> std::optional<std::size_t> {
        const std::optional<assets::MeshHandle> m = mesh_of(a.entities[k]);
        return m ? part_of(a, *m) : std::nullopt;
    };
    std::size_t first = 0;
    while (first < a.entities.size() && part_at(first) != hand) ++first;
    if (first == a.entities.size()) return std::nullopt;
    std::size_t last = first + 1;
    while (last < a.entities.size()) {
        const auto p = part_at(last);
        if (p && *p > *hand) break;
        ++last;
    }
    return std::pair{first, last};
}

// Shows (inherited visibility) or hides the figure's main-hand weapon; nothing without one.
inline void show_main_hand(const assets::Animated& a, MeshVisibility& meshes, bool show) {
    const auto mesh_of = [&](engine::ecs::Entity e) -> std::optional<assets::MeshHandle> {
        if (auto got = meshes.try_get(e)) return std::get<0>(*got).mesh;
        return std::nullopt;
    };
    const auto range = main_hand_range(a, mesh_of);
    if (!range) return;
    const auto want = show ? engine::render::Visibility::Inherited : engine::render::Visibility::Hidden;
    for (std::size_t k = range->first; k < range->second; ++k)
        if (auto got = meshes.try_get(a.entities[k])) std::get<1>(*got).set_if_neq(want);
}

// One frame of the put-away rule with `ticks` effect ticks, the figure's action and frame: once
// the spinning swing (action 65) of skill 41 reaches frame 5 the weapon goes away for 15 ticks,
// and it is away during the first five frames of action 66. True when `hidden` changed.
inline bool stow_step(WeaponHide& w, std::uint32_t ticks, std::size_t action, float frame) {
    const bool before = w.hidden;
    const auto count_down = [&] { w.put_away = w.put_away > ticks ? w.put_away - ticks : 0; };
    if (action == 65 && w.pending) {
        if (frame >= 5.0f) {
            w.pending = false;
            w.put_away = STOW_TICKS > ticks ? STOW_TICKS - ticks : 0;
            w.hidden = STOW_TICKS > ticks;
        } else {
            w.hidden = w.put_away > ticks;
            count_down();
        }
    } else {
        w.hidden = w.put_away > ticks || (action == 66 && frame <= 4.0f);
        count_down();
    }
    return w.hidden != before;
}

}  // namespace actors
