// windows::WindowsPlugin: its build step, the table of what the game windows own, then the
// world-map condition and the reset on leaving the world.
#include "windows/plugin.hpp"

#include <set>

#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/state.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "social/social.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/sets.hpp"
#include "ui/fields.hpp"
#include "ui/ui.hpp"
#include "vocab/tooltip/context.hpp"
#include "vocab/wiki/under.hpp"
#include "windows/build.hpp"
#include "windows/character.hpp"
#include "windows/edge.hpp"
#include "windows/interact.hpp"
#include "windows/keys.hpp"
#include "windows/lookup.hpp"
#include "windows/pictures.hpp"
#include "windows/placement.hpp"
#include "windows/pointer.hpp"
#include "windows/repair.hpp"
#include "windows/tips.hpp"
#include "windows/vault.hpp"
#include "windows/windows.hpp"

namespace windows {

using namespace engine::ecs;

namespace {

engine::ecs::Entity top_camera(engine::app::App& app) {
    engine::render::Camera cam;
    cam.order = 2;
    // It draws over what the cameras before it left in the window, never clears it.
    cam.clear_color = engine::render::ClearColorConfig::none();
    cam.clear_depth = false;  // the UI pass clears depth for itself
    cam.msaa_samples = 1;
    // No world layer: it only draws the OnTop nodes.
    return app.world().spawn(std::move(cam), engine::render::Transform{}, engine::render::GlobalTransform{},
                             engine::render::RenderLayers{0});
}

template <class T>
void init(engine::app::App& app) {
    if (!app.world().has_resource<T>()) app.init_resource<T>();
}

}  // namespace

void WindowsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    engine::input::add_input_messages(app);  // Shift+L read from L's own press
    app.insert_resource(TopCamera{top_camera(app)});
    init<Open>(app);
    init<Hero>(app);
    init<Vault>(app);
    init<Pictures>(app);
    init<PointerOverUi>(app);
    init<Pointed>(app);
    init<inventory::Inventory>(app);
    init<hud::Stats>(app);
    init<ui::Panes>(app);
    init<ui::Fields>(app);
    init<ui::Asks>(app);
    init<ui::CursorOverride>(app);
    init<wiki::Under>(app);
    init<tooltip::ZenStores>(app);
    app.add_message<UseItem>();
    app.add_message<npc::Chosen>();
    app.add_message<ui::Answer>();
    app.add_message<online::NetEvent>();
    app.add_message<social::Social>();
    app.add_message<audio::Sfx>();
    app.add_message<engine::input::MouseWheel>();
    app.add_message<ui::Submit>();
    app.add_observer([](Trigger<OnAdd<OnTop>> t, Res<TopCamera> top, Commands commands) {
        commands.entity(t->entity).insert(engine::ui::UiTargetCamera{top->camera});
    });

    // PreUpdate: after the server's messages and the UI's focus, so the hover states are this
    // frame's and the world's clicks of the same frame see the answer.
    app.add_systems(PreUpdate, systems(drop_dangling, pointer)
                                   .chain()
                                   .in_set(windows::sets::Pointer)
                                   .after(online::sets::Pump)
                                   .after(engine::app::sets::InputRead)
                                   .after(engine::app::sets::UiFocus));
    app.add_systems(PreUpdate, systems(edge).after(engine::app::sets::UiFocus));
    app.add_systems(PostUpdate, systems(make_room).run_if(in_state(login::Screen::Playing)));

    app.add_systems(Startup, item_camera);
    // The character list comes on the selection screen: the hero facts are kept in every state.
    app.add_systems(Update, systems(hero_packets).after(online::sets::Pump));
    // The window chain, in this order.
    app.add_systems(Update, systems(npc_window, toggle, windows::build, item_views, place_items, cover_items, systems(interact).run_if(no_map),
                                    placement, systems(stat_buttons).run_if(no_map), systems(exit_buttons).run_if(no_map),
                                    systems(repair_buttons).run_if(no_map), systems(window_buttons).run_if(no_map),
                                    vault_packets, vault_prompt, fruits, char_text, repair_text, hammer, windows::tooltip, set_tip, button_tip)
                                .chain()
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(char_wiki, dock_wiki).after(windows::tooltip).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(pointed).after(interact).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(tab_buttons, scroll_rows).after(interact).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

bool no_map(std::optional<Res<ui::Panes>> panes) { return !panes || !(*panes)->is_open("map"); }

void reset(World& world) {
    if (auto open = world.try_resource_mut<Open>()) **open = Open{};
    if (auto vault = world.try_resource_mut<Vault>()) **vault = Vault{};
    for (auto node : world.query<Mut<engine::ui::Node>, Or<With<Tooltip>, With<SetTip>>>())
        if (node.read().display != engine::ui::Display::None) node->display = engine::ui::Display::None;
    std::set<Entity> gone;
    for (Entity e : world.query<Entity, With<ItemView>>()) gone.insert(e);
    for (Entity e : world.query<Entity, With<CellTint>>()) gone.insert(e);
    for (Entity e : world.query<Entity, With<PlaceSquare>>()) gone.insert(e);
    for (Entity e : world.query<Entity, With<WinPart>>()) gone.insert(e);
    engine::log::info("windows: left the world, {} window and item views removed", gone.size());
    for (Entity e : gone)
        if (world.alive(e)) world.despawn(e);
}

}  // namespace windows
