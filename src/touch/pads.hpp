// touch::draw_pads: the eleven round touch pads on screen while the touch scheme is in use,
// each with its face, glyph (and the glyph's card) and caption dressed from the game state.
// The dressing is a pure function (look) of the pad and a PadState; the system creates the
// nodes once and then writes only values that differ.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "engine/app/state.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "skills/bar.hpp"
#include "touch/fingers.hpp"
#include "vocab/touch/layout.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/touch_hud/icons.hpp"

namespace drops {
struct ShowNames;
}
namespace menu {
struct Cover;
}
namespace ui {
struct Panes;
}
namespace windows {
struct Open;
}

namespace touch {

using engine::render::Color;

// [SECTION] Components of a pad's children

struct Face {};
struct Glyph {};
struct GlyphCard {};
struct Caption {};
// On the pad entity: its four children.
struct PadParts {
    engine::ecs::Entity face, glyph, card, caption;
};

// [SECTION] Tints

enum class Tint : std::uint8_t { Calm, Pvp, PvpFace, PvpWeapon, Lock, White };
struct TintRow {
    Tint tint;
    bool srgb;  // the numbers are sRGB; else linear
    std::uint8_t r, g, b;
};
inline constexpr TintRow TINTS[] = {
    {Tint::Calm, true, 236, 217, 172},       // glyphs and captions in the monsters mode
    {Tint::Pvp, true, 255, 155, 144},        // glyphs and "PVP" in players-only mode
    {Tint::PvpFace, false, 255, 155, 144},   // faces but Attack's and Target's in players-only mode
    {Tint::PvpWeapon, false, 255, 179, 168}, // the weapon glyph in players-only mode
    {Tint::Lock, true, 255, 226, 160},       // the locked Target, shown item names
    {Tint::White, true, 255, 255, 255},      // skill and potion pictures, the count, faces
};
static_assert(std::size(TINTS) == 6, "six pad tints");
Color tint(Tint t);

// [SECTION] Weapon word

// The picture name of the weapon glyph from the hands' items: "sword" when neither hand holds
// a weapon (or without an inventory).
std::string_view weapon_word(const inventory::Inventory* inventory);
// The word for one hand's item kind and English name; none for ammunition and non-weapons.
std::optional<std::string_view> weapon_of(std::uint8_t group, std::string_view name);

struct ShareRow {
    std::string_view word;
    std::uint8_t share;  // of a 72-pixel pad
};
inline constexpr ShareRow WEAPON_SHARES[] = {
    {"axe", 32}, {"bow", 36}, {"spear", 33}, {"staff", 42}, {"scythe", 41}, {"scepter", 39},
};
static_assert(std::size(WEAPON_SHARES) == 6, "six weapons have a share of their own");
inline constexpr std::uint8_t OTHER_SHARE = 37;
std::uint8_t weapon_share(std::string_view word);

// [SECTION] Potions

// The kinds a quick-potion key counts and their level filter.
struct PotionKinds {
    std::array<inventory::Kind, 4> kinds{};
    std::size_t count = 0;
    std::uint8_t level = 0;
    std::span<const inventory::Kind> list() const { return {kinds.data(), count}; }
};
PotionKinds potion_kinds(std::uint8_t key, const std::optional<inventory::QuickKind>& quick);
// How many potions quick key `key` counts; 0 without an inventory.
std::uint32_t potion_count(const inventory::Inventory* inventory, std::uint8_t key);

// [SECTION] Dressing

struct PadState {
    float s = 1;                // the layout scale
    bool upright_phone = false;
    bool pvp = false;           // Fingers::ctrl
    bool locked = false;        // a target is locked
    bool names = false;         // item names on the ground are shown
    std::optional<std::uint64_t> programming;
    std::string_view weapon = "sword";
    std::optional<skills::SlotIcon> main_skill;
    std::array<std::optional<skills::SlotIcon>, 3> slots{};
    std::array<std::uint32_t, 2> potions{};
};

struct Look {
    std::string_view face;
    Color face_tint = engine::render::WHITE;
    enum class Glyph : std::uint8_t { None, Picture, Skill } glyph = Glyph::None;
    std::string_view picture;  // Picture
    skills::SlotIcon skill;    // Skill
    float glyph_size = 0;
    Color glyph_tint = engine::render::WHITE;
    struct Text {
        std::string text;
        Color color;
        float size = 0;
        friend bool operator==(const Text&, const Text&) = default;
    };
    std::optional<Text> caption;
};
// How pad `pad` of diameter `d` is dressed.
Look look(Pad pad, float d, const PadState& state);

// The label of a pad in log lines: "Attack", "Skill", "Slot 1", "Potion Q", ...
std::string pad_label(Pad pad);

// Whether a pad with centre `at` and radius `r` is covered: the centre or one of 24 points
// on its rim lies under a window.
bool covered(const engine::window::Window& window, const hud::Display& display, const windows::Open& open,
             const ui::Panes& panes, const menu::Cover* cover, glm::vec2 at, float r);

// [SECTION] The system

using PadWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using PadNodes = engine::ecs::Query<engine::ecs::Entity, const Pad, const PadParts, engine::ecs::Mut<engine::ui::Node>,
                                    engine::ecs::Mut<engine::render::Visibility>>;
using PadImages = engine::ecs::Query<engine::ecs::Mut<engine::ui::ImageNode>, engine::ecs::Mut<engine::ui::Node>,
                                     engine::ecs::Mut<engine::ui::BorderRadius>>;
using PadTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextColor>,
                                    engine::ecs::Mut<engine::ui::TextFont>, engine::ecs::Mut<engine::ui::Node>,
                                    engine::ecs::With<Caption>>;
using BarIcons = engine::ecs::Query<const engine::render::Visibility, engine::ecs::With<skills::SkillIcon>>;

// What draw_pads reads of the game besides the fingers and the pictures.
struct PadGame {
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<menu::Cover>> cover;
    std::optional<engine::ecs::Res<skills::SlotIcons>> slot_icons;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    std::optional<engine::ecs::Res<drops::ShowNames>> names;
    BarIcons bar_icons;
    static PadGame from_params(std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
                               std::optional<engine::ecs::Res<windows::Open>> open,
                               std::optional<engine::ecs::Res<ui::Panes>> panes,
                               std::optional<engine::ecs::Res<menu::Cover>> cover,
                               std::optional<engine::ecs::Res<skills::SlotIcons>> slot_icons,
                               std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                               std::optional<engine::ecs::Res<drops::ShowNames>> names, BarIcons bar_icons) {
        return {screen, open, panes, cover, slot_icons, inventory, names, bar_icons};
    }
};

// Update, every frame: creates the pads on the first active frame, removes them when the
// scheme is not active, and otherwise places, hides and dresses each one.
void draw_pads(engine::ecs::Commands commands, engine::ecs::Res<Fingers> fingers,
               std::optional<engine::ecs::Res<touch_hud::Icons>> icons, engine::ecs::Res<hud::Display> display,
               PadWindow window, PadGame game, PadNodes pads, PadImages images, PadTexts texts,
               engine::ecs::Local<std::optional<glm::vec2>> logged_size);

}  // namespace touch

namespace touch_hud {
struct RoundIcons;
}
namespace pet {
struct Pets;
}

namespace touch {

// PostUpdate: the three touch slot pads take the round skill pictures of the prepared sheets
// where there are any (touch_hud::RoundIcons); the others keep the skill bar's square ones.
void round_slots(engine::ecs::Res<skills::Skills> skills, std::optional<engine::ecs::Res<pet::Pets>> pets,
                 engine::ecs::ResMut<skills::SlotIcons> icons, engine::ecs::ResMut<touch_hud::RoundIcons> round,
                 engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images);

}  // namespace touch
