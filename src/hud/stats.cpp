// The hero's numbers from the server events that carry them.
#include "hud/stats.hpp"

#include <algorithm>

#include "engine/ecs/ecs.hpp"
#include "online/online.hpp"

namespace hud {

// Copies the values a server event carries into Stats, one event type per branch, and leaves Stats
// alone for any other type. keep_stats runs each event of the frame through it in order, so a
// later event overrides an earlier one.
void note(Stats& s, const net::Event& event) {
    using E = net::Event;
    if (const auto* e = std::get_if<E::LifeMana>(&event)) {
        s.life = e->life;
        s.mana = e->mana;
    } else if (const auto* m = std::get_if<E::LifeManaMax>(&event)) {
        s.max_life = m->life;
        s.max_mana = m->mana;
    } else if (const auto* w = std::get_if<E::EnteredWorld>(&event)) {
        s.name = w->name;
        s.experience = w->exp;
        s.class_ = w->class_;
        s.level = w->level;
    } else if (const auto* l = std::get_if<E::LevelUp>(&event)) {
        // Held at 65535 because the field has 16 bits: 70000 would otherwise wrap to 4464.
        s.level = std::uint16_t(std::min<std::uint32_t>(l->level, 0xFFFF));
    } else if (const auto* x = std::get_if<E::Exp>(&event)) {
        s.experience = x->exp;
    } else if (const auto* z = std::get_if<E::Money>(&event)) {
        s.zen = z->zen;
    }
}

void keep_stats(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Stats> stats) {
    for (const online::NetEvent& e : events.read()) note(*stats, e.event);
}

}  // namespace hud
