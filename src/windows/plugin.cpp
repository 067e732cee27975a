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
#include "windows/build.hpp"
#include "windows/edge.hpp"
#include "windows/keys.hpp"
#include "windows/pointer.hpp"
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
    app.add_message<UseItem>();
    app.add_message<online::NetEvent>();
    app.add_message<social::Social>();
    app.add_message<audio::Sfx>();
    app.add_message<engine::input::MouseWheel>();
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

    // The window chain, in this order; the item clicks, placement, character, vault, repair
    // and tooltip systems of the chain come with the windows that own them.
    app.add_systems(Update, systems(npc_window, toggle, windows::build, item_views, systems(exit_buttons).run_if(no_map),
                                    systems(window_buttons).run_if(no_map), zen_text, name_tip)
                                .chain()
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(tab_buttons, scroll_rows).after(exit_buttons).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

bool no_map(std::optional<Res<ui::Panes>> panes) { return !panes || !(*panes)->is_open("map"); }

void reset(World& world) {
    if (auto open = world.try_resource_mut<Open>()) **open = Open{};
    if (auto vault = world.try_resource_mut<Vault>()) **vault = Vault{};
    for (auto node : world.query<Mut<engine::ui::Node>, With<NameTip>>()) node->display = engine::ui::Display::None;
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
