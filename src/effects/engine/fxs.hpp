// effects::Fxs: the system parameter through which effect systems spawn effect entities and
// push scene records: the commands, the asset loader, the current map and the scene; with its
// three ways of showing a model file as an effect model (models.cpp): still, playing its own
// animation, or a held item.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/render/transform.hpp"
#include "net/event.hpp"
#include "vocab/world/map.hpp"

namespace effects {

// How a still effect model looks (Fxs::still_with); the defaults show it plain in the ground
// light.
struct StillLook {
    std::optional<std::uint8_t> blend_mesh{};  // meshes forced blended: 254 every mesh, else that index
    glm::vec3 light_add{0.0f};                 // added to the ground light
    bool dark = false;                         // blended meshes darken (every mesh blended)
    float alpha = 1;                           // scales the blended meshes' colour (their alpha when dark)
    bool hide_first = false;                   // mesh 0 is not shown
    std::optional<std::string_view> texture{};  // one texture for every mesh, under the data folder
    std::optional<glm::vec3> tint{};         // light used instead of the ground light
};

struct Fxs {
    engine::ecs::Commands commands;
    assets::Loader loader;
    const world::Map& map;
    Scene& scene;  // taken through ResMut, so every system that has it marks the scene changed

    // A model file (under the data folder) in its rest pose, as a child of the map root at
    // `transform`; its meshes are built once per file and kept in the scene, its materials
    // are its own. None, with nothing spawned, when the file cannot be read.
    std::optional<engine::ecs::Entity> still_with(std::string_view path, const engine::render::Transform& transform,
                                                  const StillLook& look = {});
    // A model playing its `action` (0 unless said) at `speed` animation frames per effect tick
    // (looping or not); a speed not above 0 shows it still. None when the file cannot be read.
    std::optional<engine::ecs::Entity> model_playing(std::string_view path, const engine::render::Transform& transform,
                                                     std::optional<std::uint8_t> blend_mesh, glm::vec3 light_add,
                                                     bool looping, float alpha, float speed, std::size_t action = 0);
    // The model of a held item with its shine, at a size chosen per item kind, translucent
    // below an alpha of 1. None for a kind without a model or a model that cannot be read.
    std::optional<engine::ecs::Entity> weapon(const net::Worn& item, const engine::render::Transform& transform,
                                              float alpha);

    static Fxs from_params(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::Res<world::Map> map,
                           engine::ecs::ResMut<Scene> scene) {
        return {commands, loader, map.get(), *scene};
    }
};

}  // namespace effects
