// The 47 touch HUD pictures: name and size in picture pixels (three times the logical size),
// in the order they are loaded, and where they lie: "Touch/<name>.png" in the high-resolution
// folder. The loader (touch_hud::load) and the sample writer that draws them share this table.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

namespace touch_hud {

enum class Group : std::uint8_t { Weapon, Glyph, Face, Tab, Aim };

struct Picture {
    std::string_view name;
    std::uint16_t width, height;  // picture pixels
    Group group;
};

inline constexpr std::string_view PICTURE_FOLDER = "Touch";  // under vorn::hd_dir()

// clang-format off
inline constexpr Picture PICTURES[] = {
    {"axe", 144, 144, Group::Weapon},       {"bow", 144, 144, Group::Weapon},
    {"crossbow", 144, 144, Group::Weapon},  {"mace", 144, 144, Group::Weapon},
    {"spear", 144, 144, Group::Weapon},     {"scythe", 144, 144, Group::Weapon},
    {"staff", 144, 144, Group::Weapon},     {"scepter", 144, 144, Group::Weapon},
    {"sword", 144, 144, Group::Weapon},
    {"map", 72, 72, Group::Glyph},          {"chat", 72, 72, Group::Glyph},
    {"menu", 72, 72, Group::Glyph},         {"pin", 72, 72, Group::Glyph},
    {"tag", 72, 72, Group::Glyph},          {"hand", 72, 72, Group::Glyph},
    {"crosshair", 72, 72, Group::Glyph},    {"swords", 72, 72, Group::Glyph},
    {"plus", 72, 72, Group::Glyph},         {"more", 72, 72, Group::Glyph},
    {"look", 72, 72, Group::Glyph},         {"wiki", 72, 72, Group::Glyph},
    {"chatw", 72, 72, Group::Glyph},        {"party", 72, 72, Group::Glyph},
    {"trade", 72, 72, Group::Glyph},        {"quest", 72, 72, Group::Glyph},
    {"command", 72, 72, Group::Glyph},      {"guild", 72, 72, Group::Glyph},
    {"potion_red", 72, 72, Group::Glyph},   {"potion_blue", 72, 72, Group::Glyph},
    {"up", 72, 72, Group::Glyph},           {"down", 72, 72, Group::Glyph},
    {"face_38", 210, 210, Group::Face},     {"face_38_pvp", 210, 210, Group::Face},
    {"face_44", 228, 228, Group::Face},     {"face_50", 246, 246, Group::Face},
    {"face_50_held", 246, 246, Group::Face}, {"face_54", 258, 258, Group::Face},
    {"face_88", 360, 360, Group::Face},     {"face_88_pvp", 360, 360, Group::Face},
    {"face_soft", 204, 204, Group::Face},   {"face_soft_lit", 204, 204, Group::Face},
    {"tab_up", 192, 42, Group::Tab},        {"tab_down", 192, 42, Group::Tab},
    {"aim_wheel", 456, 456, Group::Aim},    {"aim_halo", 228, 228, Group::Aim},
    {"aim_dead", 228, 228, Group::Aim},     {"aim_knob", 186, 186, Group::Aim},
};
// clang-format on
static_assert(std::size(PICTURES) == 47, "the touch HUD has 47 pictures");

}  // namespace touch_hud
