// windows::WindowsPlugin so far: the window state, the top camera and the OnTop observer.
#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/picking.hpp"
#include "vocab/login/screen.hpp"
#include "online/online.hpp"
#include "windows/windows.hpp"

namespace windows {

engine::render::Color pk_color(std::uint8_t level) {
    struct Rgb {
        std::uint8_t r, g, b;
    };
    static constexpr Rgb BY_LEVEL[] = {{150, 255, 240}, {100, 120, 255}, {140, 180, 255}, {200, 220, 255},
                                       {255, 150, 60},  {255, 80, 30},   {255, 0, 0}};
    static_assert(std::size(BY_LEVEL) == 7);
    const Rgb c = BY_LEVEL[level < 6 ? level : 6];
    return engine::render::Color::linear(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
}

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
    // Until the game windows track the pointer themselves, any hoverable node under it counts.
    app.init_resource<PointerOverUi>();
    app.add_systems(engine::app::PreUpdate,
                    engine::ecs::systems([](std::optional<Res<engine::ui::PointerOverUi>> ui, ResMut<PointerOverUi> over) {
                        over.set_if_neq(PointerOverUi{ui && (*ui)->value});
                    }).after(engine::app::sets::UiFocus));
}

}  // namespace windows
