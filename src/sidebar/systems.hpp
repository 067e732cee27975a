// The sidebar's systems in the order the plug-in chains them, with the parameter kits they
// share. Each file named in sidebar.hpp holds its own.
#pragma once

#include "combat/hovered.hpp"
#include "engine/app/app.hpp"
#include "hud/parts.hpp"
#include "sidebar/sidebar.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/hits.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"

namespace sidebar {

using PrimaryWindow = engine::ecs::Single<const Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using MouseButtons = engine::input::ButtonInput<engine::input::MouseButton>;
// A resource that may be absent. Test it first, then dereference twice, once for the optional and
// once for the Res, as Around::frame does.
template <class T>
using Maybe = std::optional<engine::ecs::Res<T>>;

// What the geometry reads besides the window.
struct Around {
    Maybe<hud::Display> display;
    Maybe<windows::Open> open;
    Maybe<party::Party> party;
    Maybe<hud::CornerBottom> corner;
    // The braces fill the members in declaration order, so the parameters, the members and this
    // list must change together.
    static Around from_params(Maybe<hud::Display> display, Maybe<windows::Open> open, Maybe<party::Party> party,
                              Maybe<hud::CornerBottom> corner) {
        return {display, open, party, corner};
    }
    // strip_drag, sync and placed each build their Frame here at the time of use, so they work
    // from the same inputs and fallbacks.
    Frame frame(const Window& window, const ui::Panes& panes) const;
};

// file.cpp
void key(engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> keys, Maybe<hud::Typing> typing,
         Maybe<menu::Menu> menu, engine::ecs::ResMut<Sidebar> sidebar);
void dev_open(Clock clock, engine::ecs::ResMut<Sidebar> sidebar, engine::ecs::Local<bool> done);
// One save: remembers the line, writes it when it changed and may be saved; whether it wrote.
bool save_step(const Sidebar& s, std::optional<std::string>& last);
// Last in the chain, so it sees a drop, tab change or panel move made earlier in the same update.
// The Local keeps the last line between runs for save_step to compare.
void save(engine::ecs::Res<Sidebar> sidebar, engine::ecs::Local<std::optional<std::string>> last);
// Runs on leaving play, outside the chain. Unlike sync and placed, it takes the panes as optional.
void leave(engine::ecs::Commands commands, engine::ecs::Query<engine::ecs::Entity, const ui::Part> parts,
           std::optional<engine::ecs::ResMut<ui::Panes>> panes, engine::ecs::ResMut<Sidebar> sidebar);

// tracker.cpp
void track(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::MessageReader<hud::Looted> looted,
           Clock clock, engine::ecs::ResMut<Tracker> tracker);
// Replaces the whole tracker, so entering play again starts a new session with nothing carried
// over.
void enter_reset(Clock clock, engine::ecs::ResMut<Tracker> tracker);
// Looks only at buttons whose interaction changed, so holding one down does not reset again on
// every update. It comes before draw_panel in the chain, which then reads the fresh counters.
void tracker_reset(engine::ecs::Query<const engine::ui::Interaction, engine::ecs::With<ResetButton>,
                                      engine::ecs::Changed<engine::ui::Interaction>>
                       buttons,
                   Clock clock, engine::ecs::ResMut<Tracker> tracker);

// place.cpp
struct DragIn {
    engine::ecs::Res<MouseButtons> mouse;
    // The asks and the cover can only refuse the first press; a drag already under way does not
    // look at them. If either is absent, it blocks nothing.
    Maybe<ui::Asks> asks;
    Maybe<menu::Cover> cover;
    static DragIn from_params(engine::ecs::Res<MouseButtons> mouse, Maybe<ui::Asks> asks, Maybe<menu::Cover> cover) {
        return {mouse, asks, cover};
    }
};
// Chained before sync, so a tab clicked here has its pane opened or closed in the same update.
// Sidebar is written only on release; until then the new dock lives in Grab.
void strip_drag(DragIn in, PrimaryWindow window, Around around, engine::ecs::Res<ui::Panes> panes,
                engine::ecs::ResMut<Sidebar> sidebar, engine::ecs::ResMut<Grab> grab);
struct SyncMemo {
    // The panel the state named when sync last finished. It lets sync tell a pane closed elsewhere
    // from one that was never opened.
    std::optional<Panel> last;
    // Indexed by the Panel value, so it needs a slot for each panel. A slot is empty while its
    // panel is closed or stands at a remembered position.
    std::array<std::optional<glm::vec2>, 2> homes;
};
void sync(PrimaryWindow window, Around around, engine::ecs::Res<Grab> grab, engine::ecs::ResMut<ui::Panes> panes,
          engine::ecs::ResMut<Sidebar> sidebar, engine::ecs::Local<SyncMemo> memo);
// Chained after sync, so sync first meets the new position in the next update. The pane is already
// snapped here, so it does not jump in between.
void placed(engine::ecs::MessageReader<ui::Placed> messages, PrimaryWindow window, Around around,
            engine::ecs::ResMut<ui::Panes> panes, engine::ecs::ResMut<Sidebar> sidebar);

// panels.cpp
void make_icons(engine::ecs::Commands commands, engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images);
using TabPresses = engine::ecs::Query<const engine::ui::Interaction, const StripTab,
                                      engine::ecs::Changed<engine::ui::Interaction>>;
void strip_press(TabPresses tabs, engine::ecs::ResMut<Sidebar> sidebar);
using ToolPresses = engine::ecs::Query<const engine::ui::Interaction, const ToolButton,
                                       engine::ecs::Changed<engine::ui::Interaction>>;
void tool_press(ToolPresses tools, engine::ecs::ResMut<Sidebar> sidebar);
using ActorQuery = engine::ecs::Query<const actors::Actor>;
void aim(Maybe<combat::Hovered> hovered, engine::ecs::Query<const player::Player> heroes, Maybe<actors::Actors> ids,
         ActorQuery actors, engine::ecs::ResMut<Aim> aim);
struct StripMemo {
    std::optional<std::tuple<bool, std::optional<Panel>, std::array<int, 4>, bool, bool>> painted;
};
// Needs Grab as well as Sidebar because during a drag the strip stands at the preview, while the
// saved dock is still the old one.
void draw_strip(ui::Canvas canvas, PrimaryWindow window, Around around, engine::ecs::Res<ui::Panes> panes,
                engine::ecs::Res<Sidebar> sidebar, engine::ecs::Res<Grab> grab, Maybe<Icons> icons,
                engine::ecs::Local<StripMemo> memo);
struct PanelIn {
    Maybe<hud::Stats> stats;
    engine::ecs::Res<Tracker> tracker;
    // The rates and the session time depend on the current time, so the figures can change with no
    // new event.
    Clock clock;
    engine::ecs::Res<Aim> aim;
    Maybe<actors::Actors> ids;
    Maybe<hud::TargetHealth> health;
    static PanelIn from_params(Maybe<hud::Stats> stats, engine::ecs::Res<Tracker> tracker, Clock clock,
                               engine::ecs::Res<Aim> aim, Maybe<actors::Actors> ids, Maybe<hud::TargetHealth> health) {
        return {stats, tracker, clock, aim, ids, health};
    }
};
void draw_panel(ui::Canvas canvas, PrimaryWindow window, Maybe<hud::Display> display, engine::ecs::Res<ui::Panes> panes,
                engine::ecs::Res<Sidebar> sidebar, PanelIn in, ActorQuery actors, Maybe<Icons> icons,
                engine::ecs::Local<std::array<std::optional<View>, 2>> views);

}  // namespace sidebar
