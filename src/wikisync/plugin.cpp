// The wiki-sharing plug-in: the answer channel, wikisync::ask then wikisync::receive in Update
// while playing, wikisync::leave on leaving play.
#include "wikisync/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "net/addr.hpp"
#include "net/net.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/login/screen.hpp"
#include "wikisync/wikisync.hpp"

namespace wikisync {

void WikiSyncPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Link>()) app.init_resource<Link>();
    app.add_systems(Update, engine::ecs::systems(ask, receive).chain().run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), leave);
}

}  // namespace wikisync
