// UiPlugin build step: stores, resources, the focus and layout systems in the engine's UI sets,
// and the drawing hook on every camera.
#include "engine/ui/plugin.hpp"

#include "engine/asset/plugin.hpp"
#include "engine/render/components.hpp"
#include "engine/render/image.hpp"

namespace engine::ui {

namespace internal {
void draw_ui(ecs::World& w, render::Gpu& gpu, ecs::Entity camera, const render::ViewDesc& view);
}

void UiPlugin::build(app::App& app) const {
    asset::register_asset<UiMaterial>(app);
    if (!app.world().has_resource<asset::Assets<asset::Font>>()) asset::register_asset<asset::Font>(app);
    app.init_resource<TextPipeline>();
    app.init_resource<PointerOverUi>();
    app.init_resource<HoverMap>();
    app.init_resource<UiPipelineStatus>();
    // A button always has its pointer state, from the frame it is spawned.
    app.add_observer([](ecs::Trigger<ecs::OnAdd<Button>> t, ecs::Commands commands) {
        commands.entity(t->entity).insert_if_new(Interaction::None);
    });
    app.add_systems(app::PreUpdate, ecs::systems(&focus_system).in_set(app::sets::UiFocus));
    app.add_systems(app::PostUpdate, ecs::systems(&layout_system).in_set(app::sets::UiLayout));
    app.init_resource<render::ViewHooks>();
    app.world().resource<render::ViewHooks>().hooks.push_back(&internal::draw_ui);
}

}  // namespace engine::ui
