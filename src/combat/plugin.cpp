// The fighting's build step: its resources (each only when missing), messages and systems:
// the actor under the pointer in PreUpdate; in Update the server's events, the PK levels, the
// arrows' release and flight, the hover outline, the fight loop and the walk to an NPC (between the hero's
// click-to-move and control), the stuck action watch before click-to-move, the Arena log, and
// the pointer's picture in PostUpdate.
#include "combat/plugin.hpp"

#include "combat/arrows.hpp"
#include "combat/cursor.hpp"
#include "combat/fight.hpp"
#include "combat/hover.hpp"
#include "combat/pacing.hpp"
#include "combat/pk.hpp"
#include "combat/rules.hpp"
#include "combat/server.hpp"
#include "drops/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"
#include "vocab/windows/sets.hpp"

namespace combat {

using namespace engine::ecs;

namespace {

void leave(Commands commands, ResMut<Tokens> tokens, ResMut<Stuck> stuck, ResMut<Quiver> quiver, ResMut<Landed> landed,
           Query<Entity, With<Nock>> nocks, Query<Entity, With<Arrow>> arrows);

template <class R>
void insert_missing(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

}  // namespace

void CombatPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    insert_missing<Hovered>(app);
    insert_missing<Tokens>(app);
    insert_missing<Stuck>(app);
    insert_missing<Quiver>(app);
    insert_missing<Landed>(app);
    insert_missing<PkStates>(app);
    insert_missing<effects::Roll>(app);  // shared with the effects and the actors
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<audio::SfxAt>();
    app.add_message<effects::Bomb>();
    app.add_message<voveved::AltarClick>();
    app.add_systems(PreUpdate, systems(hover).after(windows::sets::Pointer).after(sets::UiFocus).after(drops::hover));
    app.add_systems(Update, chain(systems(on_server).before(hud::TrackStats), pk_states, release, arrows, edge, fight, approach)
                                .after(player::sets::ClickToMove)
                                .before(player::sets::Control)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(unstick)
                                .before(player::sets::ClickToMove)
                                .run_if(resource_exists<world::Map>() && in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(free_arena).run_if(resource_exists<world::Map>()));
    app.add_systems(PostUpdate, systems(cursor).run_if(resource_exists<world::Map>()));
    app.add_systems(OnExit(login::Screen::Playing), leave);
}

namespace {

// The fight's per-game state goes with the game; the PK levels stay for the whole run.
void leave(Commands commands, ResMut<Tokens> tokens, ResMut<Stuck> stuck, ResMut<Quiver> quiver, ResMut<Landed> landed,
           Query<Entity, With<Nock>> nocks, Query<Entity, With<Arrow>> arrows) {
    *tokens = Tokens{};
    *stuck = Stuck{};
    *quiver = Quiver{};
    *landed = Landed{};
    for (Entity e : nocks) commands.entity(e).despawn();
    for (Entity e : arrows) commands.entity(e).despawn();
}

}  // namespace

}  // namespace combat
