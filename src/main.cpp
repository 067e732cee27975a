// The client's entry point: hand-over to a newer release, crash hooks, world port offset,
// window description and logging, then the engine with the client's plug-ins in their one
// fixed order. Every subsystem's own start-up happens inside its plug-in.
#include "actors/plugin.hpp"
#include "ambience/plugin.hpp"
#include "assets/plugin.hpp"
#include "audio/plugin.hpp"
#include "awake/plugin.hpp"
#include "bone_lights/plugin.hpp"
#include "boot/plugin.hpp"
#include "cashshop/plugin.hpp"
#include "bugreport/plugin.hpp"
#include "chaos/plugin.hpp"
#include "chat/plugin.hpp"
#include "chatwin/plugin.hpp"
#include "cmdwin/plugin.hpp"
#include "cloth/plugin.hpp"
#include "combat/plugin.hpp"
#include "dev/plugin.hpp"
#include "daredor/plugin.hpp"
#include "drops/plugin.hpp"
#include "duel/plugin.hpp"
#include "effects/plugin.hpp"
#include "endurance/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/log_plugin.hpp"
#include "engine/log/log.hpp"
#include "engine/platform/signals.hpp"
#include "engine/render/plugin.hpp"
#include "engine/window/window.hpp"
#include "event_times/plugin.hpp"
#include "events/plugin.hpp"
#include "evil_spirit/plugin.hpp"
#include "fan/plugin.hpp"
#include "fire/plugin.hpp"
#include "founder_pet/plugin.hpp"
#include "freeze/plugin.hpp"
#include "gm/gm.hpp"
#include "gm_map/gm_map.hpp"
#include "gold_look/plugin.hpp"
#include "guild/plugin.hpp"
#include "help/plugin.hpp"
#include "helper/plugin.hpp"
#include "helper_ui/plugin.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "login/plugin.hpp"
#include "main_plugins.hpp"
#include "market/plugin.hpp"
#include "mapview/plugin.hpp"
#include "menu/plugin.hpp"
#include "npc/plugin.hpp"
#include "online/plugin.hpp"
#include "pad_layout/plugin.hpp"
#include "phone_app/plugin.hpp"
#include "paste/plugin.hpp"
#include "friends/plugin.hpp"
#include "party/plugin.hpp"
#include "pet/plugin.hpp"
#include "pings/plugin.hpp"
#include "player/plugin.hpp"
#include "player_info/plugin.hpp"
#include "quality/plugin.hpp"
#include "quest/plugin.hpp"
#include "safe/plugin.hpp"
#include "select_forest/plugin.hpp"
#include "showcase/plugin.hpp"
#include "sidebar/plugin.hpp"
#include "siege/plugin.hpp"
#include "siege_war/plugin.hpp"
#include "skills/plugin.hpp"
#include "startup/plugin.hpp"
#include "telemetry/telemetry.hpp"
#include "touch/plugin.hpp"
#include "trade/plugin.hpp"
#include "ui/plugin.hpp"
#include "update/plugin.hpp"
#include "update_ui/plugin.hpp"
#include "upright/plugin.hpp"
#include "voveved/plugin.hpp"
#include "voveved_hud/plugin.hpp"
#include "voveved_intro/plugin.hpp"
#include "vorn/files.hpp"
#include "voyage/plugin.hpp"
#include "warps/plugin.hpp"
#include "web/plugin.hpp"
#include "wiki/plugin.hpp"
#include "wikisync/plugin.hpp"
#include "wikizones/plugin.hpp"
#include "windows/plugin.hpp"
#include "world/plugin.hpp"

#include <algorithm>
#include <span>
#include <tuple>

namespace {

// The client's own plug-ins in the order they are added. None is added conditionally;
// each decides in its build step what it registers.
using OwnPlugins = std::tuple<
    assets::AssetsPlugin,
    world::WorldPlugin,
    online::OnlinePlugin,
    player::PlayerPlugin,
    actors::ActorsPlugin,
    combat::CombatPlugin,
    drops::DropsPlugin,
    inventory::InventoryPlugin,
    windows::WindowsPlugin,
    login::LoginPlugin,
    skills::SkillsPlugin,
    hud::HudPlugin,
    audio::VornAudioPlugin,
    ambience::AmbiencePlugin,
    dev::DevPlugin,
    menu::MenuPlugin,
    fire::FirePlugin,
    effects::EffectsPlugin,
    ui::UiPlugin,
    bone_lights::BoneLightsPlugin,
    help::HelpPlugin,
    pet::PetPlugin,
    npc::NpcPlugin,
    chaos::ChaosPlugin,
    quest::QuestPlugin,
    select_forest::SelectForestPlugin,
    touch::TouchPlugin,
    phone::PhonePlugin,
    // 29 webgl2: another platform only, no effect here
    chatwin::ChatWinPlugin,
    endurance::EndurancePlugin,
    founder_pet::FounderPetPlugin,
    chat::ChatPlugin,
    friends::FriendsPlugin,
    party::PartyPlugin,
    trade::TradePlugin,
    guild::GuildPlugin,
    mapview::MapViewPlugin,
    cmdwin::CommandPlugin,
    events::EventsPlugin,
    cloth::ClothPlugin,
    gm::GmPlugin,
    bugreport::BugReportPlugin,
    web::WebPlugin,
    daredor::DaredorPlugin,
    update::UpdatePlugin,
    update_ui::UpdateUiPlugin,  // the update screen, in the updater's chain
    showcase::ShowcasePlugin,
    cashshop::CashShopPlugin,
    phone_app::PhoneAppPlugin,
    boot::BootPlugin,
    helper::HelperPlugin,
    helper_ui::HelperUiPlugin,  // the helper's window, beside it in its place
    safe::SafePlugin,
    pings::PingsPlugin,
    gold_look::GoldLookPlugin,
    voyage::VoyagePlugin,
    awake::AwakePlugin,
    quality::QualityPlugin,
    wiki::WikiPlugin,
    wikizones::WikiZonesPlugin,
    // 60 android: another platform only, no effect here
    event_times::EventTimesPlugin,
    fan::FanPlugin,
    freeze::FreezePlugin,
    telemetry::TelemetryPlugin,
    siege::SiegePlugin,
    siege_war::SiegeWarPlugin,
    sidebar::SidebarPlugin,
    upright::UprightPlugin,
    paste::PastePlugin,
    warps::WarpsPlugin,
    wikisync::WikiSyncPlugin,
    player_info::PlayerInfoPlugin,
    duel::DuelPlugin,
    voveved::VovevedPlugin,
    voveved_hud::VovevedHudPlugin,
    voveved_intro::VovevedIntroPlugin,
    market::MarketPlugin,
    gm_map::GmMapPlugin,
    pad_layout::PadLayoutPlugin,
    evil_spirit::EvilSpiritPlugin
>;
static_assert(std::tuple_size_v<OwnPlugins> == 80, "80 places, two of them belong to other platforms, the helper's window beside the helper and the update screen beside the updater");

// The other platforms' places (main_plugins.hpp) have no build step here and are skipped; they only hold their place.
template <class P>
void add_own(engine::app::App& app) {
    if constexpr (engine::app::Plugin<P>) app.add_plugins(P{});
}

template <class... P>
void add_all(engine::app::App& app, std::tuple<P...>*) {
    (add_own<P>(app), ...);
}

// The engine's default primary window with the description's fields changed.
engine::window::Window primary_window(const startup::WindowDesc& d) {
    engine::window::Window w;
    w.title = d.title;
    // Scale factor 1 and no override: physical equals logical until the display says otherwise.
    w.resolution.base_scale = d.scale_factor;
    w.resolution.scale_override = std::nullopt;
    w.resolution.physical_width = std::max<std::uint32_t>(d.size.width, 1);
    w.resolution.physical_height = std::max<std::uint32_t>(d.size.height, 1);
    w.name = d.name;
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all: a file-size limit must make a write fail, not end the client, and the log
    // may go to a file from the first line on.
    engine::platform::survive_file_size_limit();
    // The folders as this run found them: an update may swap the install folder under it.
    vorn::keep_folders();
    update::hand_over(std::span<char* const>(argv + (argc > 0 ? 1 : 0), argc > 1 ? static_cast<std::size_t>(argc - 1) : 0));
    bugreport::hook();
    const net::World world = startup::world();
    const startup::WindowDesc window = startup::window_desc();
    engine::app::LogPlugin log{.layer = bugreport::log_layer(), .level = std::nullopt};

    engine::app::App app;
    app.set_error_handler(engine::ecs::error_handler::warn);  // log a warning and carry on
    // This engine has no gamepad input plug-in, so there is nothing to disable.
    app.add_plugins(engine::render::DefaultPlugins()
                        .set(engine::window::WindowPlugin{.primary_window = primary_window(window)})
                        .set(std::move(log)));
    // Before the plug-ins, whose init_resource then keeps it.
    app.insert_resource(world);
    add_all(app, static_cast<OwnPlugins*>(nullptr));
    // A stop inside the client (missing game data, a map that cannot be loaded) ends the run
    // with its own exit code.
    return app.run();
}
