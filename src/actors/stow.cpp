// Players in view put their main-hand weapon away while the spinning skill's swing plays,
// counted on the effect clock's ticks; part entities spawned while it is away stay hidden.
#include <variant>

#include "actors/main_hand.hpp"
#include "actors/systems.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/log/log.hpp"
#include "vocab/online/online.hpp"

namespace actors {

using namespace engine::ecs;
namespace log = engine::log;

// Turns skill messages into a pending mark on the caster's figure, then steps each figure that has
// a look and applies the result to its meshes. Messages are drained before the loop, so a cast
// read this frame already counts in this frame's step.
void hide_weapons(std::optional<Res<effects::Clock>> clock, MessageReader<online::NetEvent> events,
                  Res<Actors> actors, Query<const Actor, const assets::Animated, Mut<WeaponHide>> figures,
                  MeshVisibility meshes) {
    const auto cast = [&](std::uint16_t caster, std::uint16_t skill) {
        const auto e = actors->try_get(caster);
        if (!e) return;
        // Any other skill clears the mark, so the last one read wins: 41 then 40 in one batch
        // leaves it false.
        if (auto got = figures.try_get(*e)) std::get<2>(*got)->pending = skill == 41;
    };
    for (const online::NetEvent& m : events.read()) {
        if (const auto* u = std::get_if<net::Event::SkillUsed>(&m.event)) cast(u->caster, u->skill);
        if (const auto* u = std::get_if<net::Event::AreaSkill>(&m.event)) cast(u->caster, u->skill);
    }
    // Without a clock the step still runs, at tick 0.
    const std::uint32_t ticks = clock ? (*clock)->ticks : 0;
    for (auto [a, anim, hide] : figures) {
        if (!a.look) continue;
        WeaponHide w = hide.read();
        const bool changed = stow_step(w, ticks, anim.action, anim.frame);
        // The step works on a copy, written back only when something differs, so idle figures
        // aren't flagged as modified.
        if (w.put_away != hide.read().put_away || w.pending != hide.read().pending || changed) *hide = w;
        if (changed)
            log::info("actors: {} weapon[0] {} (action {} frame {:.1f})", a.id, w.hidden ? "hidden" : "shown",
                      anim.action, anim.frame);
        // Runs every frame while hidden, but just once on the return to shown.
        if (changed || w.hidden) show_main_hand(anim, meshes, !w.hidden);
    }
}

}  // namespace actors
