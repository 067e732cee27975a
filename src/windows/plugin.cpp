// windows::WindowsPlugin: its build step, the table of what the game windows own.
#include "windows/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/sets.hpp"
#include "windows/pointer.hpp"
#include "windows/windows.hpp"

namespace windows {

using namespace engine::ecs;

void WindowsPlugin::build(engine::app::App& app) const {
    if (!app.world().has_resource<Open>()) app.init_resource<Open>();
    if (!app.world().has_resource<Hero>()) app.init_resource<Hero>();
    engine::render::Camera cam;
    cam.order = 2;
    // It draws over what the cameras before it left in the window, never clears it.
    cam.clear_color = engine::render::ClearColorConfig::none();
    cam.clear_depth = false;  // the UI pass clears depth for itself
    cam.msaa_samples = 1;
    Entity top = app.world().spawn(std::move(cam), engine::render::Transform{}, engine::render::GlobalTransform{},
                                   engine::render::RenderLayers{0});
    app.insert_resource(TopCamera{top});
    app.add_observer([](Trigger<OnAdd<OnTop>> t, Res<TopCamera> top, Commands commands) {
        commands.entity(t->entity).insert(engine::ui::UiTargetCamera{top->camera});
    });
    app.add_message<online::NetEvent>();
    app.add_systems(engine::app::Update, npc_window);
    // A shop, a talk or an item on the pointer never outlasts the world it belongs to.
    app.add_systems(engine::app::OnExit(login::Screen::Playing), [](ResMut<Open> open) { *open = Open{}; });
    // After the UI's focus, so the nodes' hover states are this frame's and the world's
    // clicks of the same frame see the answer.
    app.init_resource<PointerOverUi>();
    app.add_systems(engine::app::PreUpdate, engine::ecs::systems(pointer).in_set(sets::Pointer).after(engine::app::sets::UiFocus));
}

}  // namespace windows
