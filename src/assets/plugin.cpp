// The asset plug-in's build step and its small start-up system.
#include "assets/plugin.hpp"

#include "assets/ahead.hpp"
#include "assets/cache.hpp"
#include "assets/edges.hpp"
#include "assets/enlarging.hpp"
#include "assets/fades.hpp"
#include "assets/kinds.hpp"
#include "assets/skeletons.hpp"
#include "assets/still.hpp"
#include "engine/app/labels.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/skin.hpp"
#include "vocab/world/map.hpp"
#include "shaders/shaders.hpp"

namespace assets {

namespace {

// Last, every frame, with work on the first after the start-up schedules only: the pictures
// decoded ahead handed over. The boot screen's frames come before those schedules, and the
// list closed on them would hold none of the start's pictures.
void ahead_done(engine::ecs::ResMut<Cache> cache) {
    if (cache.read().ahead && cache.read().started) finish_ahead(cache.bypass_change_detection());
}

void start_ran(engine::ecs::ResMut<Cache> cache) { cache.bypass_change_detection().started = true; }

}  // namespace

void AssetsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Cache>()) app.init_resource<Cache>();
    // Begun as early as the plug-in is: the start-up systems ask for these pictures.
    if (auto& cache = app.world().resource_mut<Cache>().bypass_change_detection(); !cache.ahead)
        cache.ahead = start_ahead();
    if (!app.world().has_resource<engine::render::SkinStages>()) app.init_resource<engine::render::SkinStages>();
    app.init_resource<Skeletons>();
    if (const auto skin = env::raw("VORN_SKIN"); skin && *skin == "cpu") {
        app.world().resource_mut<Cache>().bypass_change_detection().gpu_figures = false;
        engine::log::info("assets: figures posed on the CPU (VORN_SKIN=cpu)");
    }
    // The material kinds need no registration: each is the standard material with its
    // extension (kinds.hpp), kept in the one standard-material store.
    app.add_systems(Startup, engine::ecs::systems(&shadow_apply_setup, &skin_looks_setup, &start_ran));
    // Interface pictures enlarged on the workers take their images' place as they come.
    app.add_systems(PreUpdate, engine::ecs::systems(&enlarged));
    app.add_systems(Last, &ahead_done);
    // The model systems as one chain, published by the engine's asset events in the same frame;
    // before transform propagation too, so entities they spawn or show are drawn this frame.
    app.add_systems(PostUpdate, engine::ecs::chain(&shadow_ground, &shadow_meshes, &animate, &fades, &still_shine, &edges)
                                    .before(sets::TransformPropagate)
                                    .before(sets::AssetEvents));
}

void shadow_apply_setup(engine::ecs::Commands commands,
                        engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials) {
    commands.insert_resource(ShadowApply{materials->add(shadow_apply_material())});
}

void skin_looks_setup(engine::ecs::Commands commands, engine::ecs::ResMut<engine::render::SkinStages> stages,
                      engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images) {
    SkinLooks looks;
    looks.heights = images->add(ground_picture({}));
    looks.blob = images->add(blob_picture());
    looks.figure = stages->add({std::string(shaders::FIGURE_LOOK), {}});
    looks.shadow = stages->add({std::string(shaders::SHADOW_CAST), {looks.heights}});
    looks.box = stages->add({std::string(shaders::SHADOW_BOX), {}});
    commands.insert_resource(looks);
}

}  // namespace assets
