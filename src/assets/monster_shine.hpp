// Monster shine: how a monster's body and every part model are drawn beyond the bare model
// (golden metal, pulsing Dizizi meshes, red event tints, chrome and icy layers, additive,
// flickering, scrolling or hidden meshes). Settings are kept in the monster list's own
// terms (MonsterShine) and turned into the renderer's Shine on request.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "assets/shine.hpp"

namespace assets {

// A mesh field value meaning every mesh of the model.
inline constexpr std::uint8_t EVERY_MESH = 254;

// One monster's shine as listed; everything unset is the plain record.
struct MonsterShine {
    std::optional<std::uint8_t> blend_mesh{};   // mesh drawn additively; EVERY_MESH for all
    std::optional<float> blend_light{};         // constant brightness of the blended mesh
    std::optional<Breath> pulse{};      // (amplitude, base) of the blended mesh's brightness
    std::optional<float> pulse_rate{};          // rate of the pulse; absent means 0.001
    bool flicker = false;                     // brightness jumps every 40 ms
    bool rising = false;                      // blended light rises while attacking
    std::optional<Rgb> tint{};          // multiplies the body's texture colour
    std::optional<UvScroll> scroll{};   // texture slide of one mesh per ms
    std::optional<std::uint8_t> hidden_mesh{};  // mesh not drawn; EVERY_MESH for all
    std::span<const MeshColour> own_light{};  // drawn in their own light even when hidden
    std::span<const MeshPath> textures{};     // texture overrides; mesh -2 for every mesh
    std::span<const Layer> bodies{};          // extra passes over the model, in order
    bool flat = false;         // Vud Ovuva's renderer flag: meshes in flat colour
    bool statue_look = false;  // Wolf Statue's renderer flag; the shine record has no field for it
    std::uint8_t glow_level = 0;                      // item-style glow level (Golden Archer)
    const ShineScript* script = nullptr;      // built-in script (Gateway Machine)
};

// The shine record of a monster number: the same for its body and every part model. The
// plain record for numbers without settings. Pure; allocates nothing.
Shine monster_shine(std::uint16_t number);

// Settings of a number, none for the plain ones.
const MonsterShine* monster_shine_settings(std::uint16_t number);

// The record built from settings (exposed so the mapping can be checked on its own).
Shine to_shine(const MonsterShine& settings);

}  // namespace assets
