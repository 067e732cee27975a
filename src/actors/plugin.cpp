// actors::ActorsPlugin: the registry, the messages the actors read and write, and the frame's
// chain of actor systems: the map's forgetting, the server intake, then walks, looks and tags.
#include "actors/plugin.hpp"

#include "actors/ball.hpp"
#include "actors/fly.hpp"
#include "actors/frame.hpp"
#include "actors/looks.hpp"
#include "actors/npc.hpp"
#include "actors/systems.hpp"
#include "actors/tags.hpp"
#include "chat/chat.hpp"
#include "engine/app/app.hpp"
#include "hud/parts.hpp"
#include "online/online.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/world/world.hpp"

namespace actors {

using namespace engine::ecs;

void ActorsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Actors>();
    app.add_message<Fell>();
    app.add_message<chat::NpcSay>();
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<audio::SfxAt>();
    app.add_message<effects::Bomb>();
    app.add_message<effects::PersonaSpirits>();
    // The actors draw from the effects' random state; tests build the actors without effects.
    if (!app.world().has_resource<effects::Roll>()) app.init_resource<effects::Roll>();
    app.add_systems(Update,
                    systems(forget_map, systems(on_server).in_set(sets::OnServer), unseen,
                            systems(deaths).in_set(sets::Deaths).after(hud::ShowHits), walk, fly, skins, balls, redress, corpses,
                            shadows, drop_tags, name_tags, npc_idles, npc_chatter, hide_weapons, turn_heads)
                        .chain());
}

}  // namespace actors
