// The HUD's own nodes and records: the markers hud::setup_hud puts on the nodes it builds, the
// picture sheets, the bar numbers, and the per-game state of hits, target life and damage
// points. The systems that use them are declared in hud/play.hpp; the hits other modules
// read are in vocab/hud/hits.hpp.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/asset/handle.hpp"
#include "engine/ecs/entity.hpp"
#include "vocab/hud/hits.hpp"
#include "vocab/hud/screen.hpp"

namespace engine::render {
struct Image;
}
namespace engine::ui {
struct UiMaterial;
}

namespace hud {

// [SECTION] Pictures

// Resource: the shared HUD picture sheets, in this order: damage digits and the miss mark,
// bar digits, buff icons (two sheets), life orb normal and poisoned.
struct Sheets {
    enum : std::size_t { DAMAGE, DIGITS, ICONS, ICONS2, LIFE, POISONED, COUNT };
    std::array<engine::asset::Handle<engine::render::Image>, COUNT> sheet{};
};

inline constexpr std::array<const char*, Sheets::COUNT> SHEET_FILES{
    "FontTest.OZT",          "newui_number1.OZT",    "newui_statusicon.OZJ",
    "newui_statusicon2.OZJ", "newui_menu_red.OZJ",   "newui_menu_green.OZJ"};

// [SECTION] Markers

// What the bar tip under the pointer shows.
struct Tip {
    enum class Kind : std::uint8_t { Life, Mana, Ag, Sd, Experience, Text };
    Kind kind = Kind::Text;
    std::string label;  // Text only
};
struct ExpGlow {};
struct ExpTenthBig {};
struct BarButton {
    enum class Kind : std::uint8_t { Shop, Character, Inventory, Friend, Window };
    Kind kind = Kind::Shop;
};
struct Readout {};
// Where the position box ends, before its tail (the readout's names fit inside it).
inline constexpr float POSITION_BOX_END = 134;
// A piece of the position box in the upper-left corner (the readout and the box behind it up
// to its end), with the depth it was spawned at: lifted over docked windows that reach under it.
struct PositionBox {
    std::int32_t depth = 0;
};
struct TipBox {};
struct BuffTip {};
struct ArrowLine {};
struct PetFrame {
    std::uint8_t index = 0;
};
struct PetTrack {};
struct PetBar {};
struct RavenMode {};
struct RavenModeTip {};
struct TargetName {};
// Resource: the two gradients of the target bar's life fill.
struct TargetFills {
    engine::asset::Handle<engine::ui::UiMaterial> red, blue;
};

// A part of the target bar: 0 the frame, 1 the life fill, 2 the text.
struct BarPart {
    std::uint8_t kind = 0;
};

// A number drawn on the bar with digit pictures; its digit nodes are owned here.
struct BarNumber {
    enum class Kind : std::uint8_t { Life, Mana, Ag, Sd, ExpTenth, Potion };
    Kind kind = Kind::Life;
    std::uint8_t slot = 0;  // Potion: the quick-potion key 0-3
    std::vector<engine::ecs::Entity> digits;
    bool shown = false;
    std::uint32_t value = 0;
    glm::vec2 at{0, 0};  // centre x and top y, virtual pixels
};

// [SECTION] Hits and target life

// Resource: engine time until which the hero's own cast counts as running.
struct Casting {
    float until = 0;
};

// Resource: the hero's summoned creatures as (object id, display name), one, or two of the
// paired kinds (hud::summon_life keeps it from the summon frames).
struct Summon {
    std::vector<std::pair<std::uint16_t, std::string>> list;
    bool has(std::uint16_t id) const {
        for (const auto& [i, _] : list)
            if (i == id) return true;
        return false;
    }
    friend bool operator==(const Summon&, const Summon&) = default;
};

// Resource: the virtual rectangle of the raven's pet frame, while it shows.
struct RavenFrame {
    std::optional<Virt> rect;
    friend bool operator==(const RavenFrame&, const RavenFrame&) = default;
};

// Resource: remembered life of objects in view, in 250ths.
struct TargetHealth {
    std::unordered_map<std::uint16_t, std::uint8_t> life;
};

// [SECTION] Damage points

// A number (or the miss mark) flying up from a struck object; its pictures are UI nodes.
struct Point {
    std::vector<engine::ecs::Entity> parts;
    bool is_number = true;
    glm::vec3 at{0};
    std::uint32_t number = 0;
    glm::vec3 color{1};
    float size = 15;
    float age = 0;
};

}  // namespace hud
