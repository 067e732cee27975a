// Turns a monster's listed shine settings into the renderer's shine record. The monster
// list names things by what they look like; the record names them by how they are drawn.
#include "assets/monster_shine.hpp"

namespace assets {

namespace {

// Mesh numbers of the record are signed, with -2 for every mesh.
constexpr std::int8_t record_mesh(std::uint8_t mesh) {
    return mesh == EVERY_MESH ? std::int8_t{-2} : static_cast<std::int8_t>(mesh);
}

// The Golden Archer glows like an item of level 8, orange (the first colour group).
constexpr item_glow::Glow archer_glow() {
    item_glow::Glow g{};
    g.level_colour = {1.0f, 0.5f, 0.0f};
    g.shine_level = item_glow::Level::Fixed(8);
    g.excellent = false;
    return g;
}

}  // namespace

Shine to_shine(const MonsterShine& s) {
    Shine r{};
    if (s.blend_mesh) r.glow_mesh = record_mesh(*s.blend_mesh);
    r.brightness = s.blend_light;
    r.breath = s.pulse;
    r.pulse_speed = s.pulse_rate;
    r.flicker = s.flicker;
    r.attack_glow = s.rising;
    r.light = s.tint;
    r.uv_scroll = s.scroll;
    // A hidden mesh is gated on the own-light list: listed meshes still draw in their colour.
    if (s.hidden_mesh) r.colour_gate = record_mesh(*s.hidden_mesh);
    r.mesh_colours = s.own_light;
    r.inventory_textures = s.textures;
    r.layers = s.bodies;
    r.flat = s.flat;
    if (s.glow_level != 0) {
        r.level = s.glow_level;
        r.glow = archer_glow();
    }
    r.script = s.script;
    return r;
}

Shine monster_shine(std::uint16_t number) {
    const MonsterShine* s = monster_shine_settings(number);
    return s ? to_shine(*s) : Shine{};
}

}  // namespace assets
