// The whole entity-component-system in one include, for .cpp files that define systems.
// Headers that only name ECS types include engine/ecs/fwd.hpp instead.
//
//   struct Hp { int now, max; };                         // any movable type is a component
//   void regen(Query<Mut<Hp>, With<Hero>> q, Res<Time<>> t) {
//       for (auto hp : q) if (hp.read().now < hp.read().max) hp->now += 1;   // -> marks changed
//   }
//   void on_click(Trigger<Click> t, Commands c) { c.entity(t.target()).despawn(); }
//
//   struct HudPlugin { void build(engine::App& app); };  // in the .cpp:
//   app.init_resource<Stats>().add_message<Hit>()
//      .add_systems(app::Update, systems(read_hits, regen).chain().run_if(app::in_state(Screen::Play)))
//      .add_observer(on_click);
//
// Where to look: world.hpp (entities, components, resources, hierarchy), query.hpp (terms
// and filters), system.hpp (system parameters, parameter structs, error values),
// commands.hpp, messages.hpp, observer.hpp, schedule.hpp (ordering, sets, conditions).
#pragma once

#include "engine/ecs/commands.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/messages.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/ecs/observer.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/schedule.hpp"
#include "engine/ecs/system.hpp"
#include "engine/ecs/world.hpp"
