// Built-in glow rows of item kinds: which meshes of an item model take the level, chrome and
// ancient passes, their colours, how the item level becomes the shine level and which key
// selects a model-specific shine script. Pure constant data; no dependencies.
// No plug-in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace item_glow {

using Rgb = std::array<float, 3>;            // red, green, blue, 0-1
using MeshList = std::span<const std::uint8_t>;  // always static data

// A set of mesh numbers of one model.
struct Meshes {
    enum class Kind : std::uint8_t { All, Only, Except };
    Kind kind = Kind::All;
    MeshList only{};         // the listed meshes (Only)
    std::uint8_t except = 0;  // the one excluded mesh (Except)

    static constexpr Meshes All() { return {}; }
    static constexpr Meshes Only(MeshList list) { return {Kind::Only, list, 0}; }
    static constexpr Meshes Except(std::uint8_t mesh) { return {Kind::Except, {}, mesh}; }

    constexpr bool has(std::size_t mesh) const {
        switch (kind) {
        case Kind::All: return true;
        case Kind::Except: return mesh != except;
        case Kind::Only:
            for (auto m : only)
                if (m == mesh) return true;
            return false;
        }
        return false;
    }
};

// How the item's level becomes the shine level.
struct Level {
    enum class Kind : std::uint8_t { ItemLevel, Fixed, ByLevel };
    Kind kind = Kind::ItemLevel;
    std::uint8_t fixed = 0;                  // Fixed
    std::array<std::uint8_t, 16> table{};    // ByLevel, indexed by min(item level, 15)

    static constexpr Level ItemLevel() { return {}; }
    static constexpr Level Fixed(std::uint8_t n) { return {Kind::Fixed, n, {}}; }
    static constexpr Level ByLevel(std::array<std::uint8_t, 16> t) { return {Kind::ByLevel, 0, t}; }

    constexpr std::uint8_t of(std::uint8_t item_level) const {
        switch (kind) {
        case Kind::ItemLevel: return item_level;
        case Kind::Fixed: return fixed;
        case Kind::ByLevel: return table[item_level < 15 ? item_level : 15];
        }
        return item_level;
    }
};

// One row of the table; rows state only what differs from the default record below.
struct Glow {
    std::optional<std::string_view> key{};      // selects the shine script and the item-view rules
    std::optional<std::string_view> alt_key{};  // "potion", "fruits", "devilsEye" act; others only name
    MeshList bare_meshes{};                   // no level, chrome, ancient or most scripted passes
    Meshes level_meshes{};                    // take the two level passes
    Meshes chrome_meshes{};                   // take the high-level chrome passes and the ancient pass
    Rgb level_colour{1.0f, 0.5f, 0.0f};
    Rgb chrome_colour{1.0f, 1.0f, 1.0f};      // times the base colour and 0.9
    Rgb ancient_colour{0.1f, 0.6f, 1.0f};     // times a slow pulse
    Level shine_level{};
    std::optional<std::uint8_t> excellent_mesh{};        // the only mesh of the excellent pass
    std::optional<std::uint8_t> alone_excellent_mesh{};  // the same for a model drawn by itself
    bool white_chrome = false;                // chrome passes plain white
    bool excellent = true;                    // false: no excellent pass for this kind
};

// The glow row of item kind (group 0-15, index), or the default record. Constant time, no allocation.
Glow glow(std::uint8_t group, std::uint16_t index);

}  // namespace item_glow
