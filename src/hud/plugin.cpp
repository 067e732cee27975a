// hud::HudPlugin's build step: the HUD's table of contents.
#include "hud/plugin.hpp"

#include "engine/app/app.hpp"
#include "hud/buffs.hpp"
#include "hud/extras.hpp"
#include "hud/play.hpp"
#include "online/online.hpp"

namespace hud {

using namespace engine::ecs;

// [SECTION] Plug-in

void HudPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    auto& world = app.world();
    // The resources below that sit behind has_resource keep a value inserted before this build
    // ran, so a caller can supply its own first. Display is initialised without that check.
    app.init_resource<Display>();
    if (!world.has_resource<Stats>()) app.init_resource<Stats>();
    if (!world.has_resource<BoldFont>()) app.init_resource<BoldFont>();
    if (!world.has_resource<Sheets>()) app.init_resource<Sheets>();
    app.add_systems(Startup, fonts);
    // Ordered after TimeUpdate so that the time slide_bar reads belongs to this frame and not the
    // one before.
    app.add_systems(First, systems(slide_bar).after(sets::TimeUpdate));
    app.add_systems(OnEnter(login::Screen::Playing), note_world);
    app.add_systems(OnExit(login::Screen::Playing), note_world);
    if (!world.has_resource<Typing>()) app.init_resource<Typing>();
    if (!world.has_resource<BuffClock>()) app.init_resource<BuffClock>();
    if (!world.has_resource<Runs>()) app.init_resource<Runs>();
    app.add_systems(OnEnter(login::Screen::Playing), stamp_runs);
    if (!world.has_resource<RavenFrame>()) app.init_resource<RavenFrame>();
    if (!world.has_resource<OwnBuffs>()) app.init_resource<OwnBuffs>();
    if (!world.has_resource<BuffAmounts>()) app.init_resource<BuffAmounts>();
    if (!world.has_resource<CornerBottom>()) app.init_resource<CornerBottom>();
    if (!world.has_resource<cashshop::Toggle>()) app.init_resource<cashshop::Toggle>();
    if (!world.has_resource<wiki::Under>()) app.init_resource<wiki::Under>();
    if (!world.has_resource<TargetHealth>()) app.init_resource<TargetHealth>();
    if (!world.has_resource<Casting>()) app.init_resource<Casting>();
    if (!world.has_resource<Held>()) app.init_resource<Held>();
    if (!world.has_resource<Overhead>()) app.init_resource<Overhead>();
    if (!world.has_resource<Summon>()) app.init_resource<Summon>();
    if (!world.has_resource<TargetFills>()) app.init_resource<TargetFills>();
    app.add_message<Struck>();
    app.add_message<Looted>();
    app.add_message<PickupAsked>();
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<ui::Answer>();
    app.add_message<login::ToServerList>();
    // The order is tied to the system, not to the place of this call: buff_tip is registered
    // further down, in the Playing chain, and buff_wear still follows it.
    app.add_systems(Update, systems(buff_wear).after(buff_tip).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Startup, setup_hud);
    // The numbers first, then the HUD's visibility, then what reads both, on every screen.
    app.add_systems(Update, chain(systems(track_stats).in_set(TrackStats), systems(show_hud).in_set(ShowHud)));
    app.add_systems(Update, systems(gauges, target_name).after(show_hud));
    // Runs first so that target_name sees this frame's health memory. Both gauges and target_name
    // wait for show_hud, but have no order between themselves.
    app.add_systems(Update, systems(health_memory).before(target_name));
    app.add_systems(Update, systems(print_screen, exp_tenth_big));
    // The chain fixes one order for these systems, after show_hud has settled visibility.
    // Damage_numbers also joins ShowHits, which gives other systems a set to order against.
    app.add_systems(Update, chain(bar_buttons, bar_tips, systems(damage_numbers).in_set(ShowHits), summon_life, buff_icons,
                                  buff_clock, buff_tip, arrow_count, raven_mode, ale_tint, lost)
                                .after(show_hud)
                                .run_if(in_state(login::Screen::Playing)));
    // Chained, so the flying points are despawned before the game and buff state is reset.
    app.add_systems(OnExit(login::Screen::Playing), chain(clear_points, reset_game, reset_buffs));
    // Node positions written in HudLayout are picked up by the UI layout of the same frame. In
    // turn, sizes that HudLayout reads from computed nodes come from an earlier layout.
    app.configure_sets(PostUpdate, set(HudLayout).before(sets::UiLayout));
    app.add_systems(PostUpdate, systems(layout, place_world_text, place_points).in_set(HudLayout));
    // Limited to Playing, whereas the three systems above run on every screen. Sharing a set gives
    // it no order relative to them.
    app.add_systems(PostUpdate, systems(position_over_windows).in_set(HudLayout).run_if(in_state(login::Screen::Playing)));
}

}  // namespace hud
