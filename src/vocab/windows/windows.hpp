// The game windows' state as other modules read it: the open windows (windows::Open) with the
// docked shop window and its item grids, the NPC talk, the two-panel layout's panes and
// geometry, the item on the pointer, the hero facts and vault state the windows show, the
// pointer-over-UI flag, the item pictures other windows ask for, the top UI camera with its
// OnTop marker, and the markers of the window nodes and buttons. Geometry over this state
// (columns, grids, slots, hit tests) is in vocab/windows/grids.hpp.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "engine/render/color.hpp"
#include "items/item.hpp"
#include "items/item_display/poses.hpp"
#include "vocab/windows/on_top.hpp"

namespace hud {
struct Stats;
}

namespace windows {

// [SECTION] Geometry

// A rectangle on the virtual screen by its corners (min x, min y, max x, max y); it contains
// its edges.
struct Rect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool contains(glm::vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// [SECTION] Panes of the two-panel layout

// What one panel of the two-panel layout shows.
struct Pane {
    enum class Kind : std::uint8_t { Auto = 0, None = 1, Equip = 2, Stats = 3, Bag = 4, Pack = 5, Dock = 6 };
    Kind kind = Kind::Auto;
    std::int8_t arg = 0;  // Pack: 1 for bags 1-2, 2 for bags 3-4; Dock: the shop grid kind; else 0

    static constexpr Pane of(Kind k) { return {k, 0}; }
    static constexpr Pane pack(std::int8_t n) { return {Kind::Pack, n}; }
    static constexpr Pane dock(std::int8_t grid_kind) { return {Kind::Dock, grid_kind}; }
    bool is(Kind k) const { return kind == k; }
    // Equal panes: same kind and, for Pack and Dock, the same payload.
    friend constexpr bool operator==(const Pane&, const Pane&) = default;
};
// "Auto", "Equip", ..., "Pack(1)", "Dock(-5)".
std::string debug(const Pane& pane);
// "(Equip, Bag)".
std::string debug(const std::array<Pane, 2>& panes);

// The two-panel layout's geometry, chosen by the layout edge: the left and right panel, each
// panel's horizontal inset of an 8-column grid, and the size of one cell (virtual units).
struct TwoPanel {
    std::array<Rect, 2> panels{};
    std::array<float, 2> pads{};
    float cell = 0;
    friend constexpr bool operator==(const TwoPanel&, const TwoPanel&) = default;
};

// [SECTION] Item grids and the docked shop window

// Where a drawn grid stands now (windows::Docks::grid).
struct Place {
    std::optional<Rect> clip;  // items not wholly inside are neither shown nor hit
    glm::vec2 origin{0};       // the top-left corner of cell (0, 0)
    float scale = 1;           // virtual units per grid unit (a cell is 20 grid units)
    friend constexpr bool operator==(const Place&, const Place&) = default;
};

// One item grid of a docked shop window. Kinds: 1 own trade offer, 2 vault, 3 and 5-8 mix
// boxes, 4 own personal store, -1 NPC shop, -3 the other party's goods, -5 vault extension.
struct Grid {
    glm::vec2 at{0};                           // cell (0, 0) in the classic layout: x from the shop column's left
    std::map<std::uint8_t, items::Item> items{};  // by the cell of their top-left corner (row * cols + column)
    std::map<std::uint8_t, std::uint32_t> prices{};  // zen per cell (personal stores)
    std::int32_t cols = 8;                     // at least 1
    std::int32_t rows = 0;
    std::int8_t kind = 0;
    std::uint8_t base = 0;                     // server slot of cell 0 in item requests

    // The item's rectangle at `cell` as drawn at `place`.
    Rect item_rect(const Place& place, std::uint8_t cell, const items::Item& item) const;
    // Whether the item at `cell` is shown: always without a clip, else when it lies inside the
    // clip grown by 0.5.
    bool shown(const Place& place, std::uint8_t cell, const items::Item& item) const;
    // The cell of the first shown item (ascending cells) whose rectangle holds the point.
    std::optional<std::uint8_t> item_at(const Place& place, glm::vec2 p) const;
    // Whether an item of the kind fits at (column, row), the item at `ignore` left out.
    bool fits(std::int32_t column, std::int32_t row, std::uint8_t group, std::uint16_t number,
              std::optional<std::uint8_t> ignore) const;
    friend bool operator==(const Grid&, const Grid&) = default;
};

// The docked shop window: vault, NPC shop, personal stores, trade, mix boxes, market.
struct Shop {
    std::optional<Grid> stash;  // the vault extension, parked while its panel is hidden
    std::string title;          // the NPC's name, or a store owner's; a mix window's title
    std::vector<Grid> grids;    // in drawing order
    std::string name;           // "vault", "shop", "purchase", "store", "trade", "chaos" or "market"
    std::map<std::tuple<std::uint8_t, std::uint16_t, std::uint8_t>, std::uint32_t> prices;  // (group, number, level)
    bool repairs = false;       // the NPC repairs items

    // The first grid of the kind in `grids`.
    const Grid* grid(std::int8_t kind) const;
    Grid* grid(std::int8_t kind);
    friend bool operator==(const Shop&, const Shop&) = default;
};

// [SECTION] The windows' state

// The NPC the hero talks to.
struct Npc {
    std::string name;
    std::uint32_t x = 0, y = 0;  // its map tile
    friend bool operator==(const Npc&, const Npc&) = default;
};

// A place in a grid: the grid kind (0 the hero's inventory, the cell then being the
// inventory slot) and the cell.
struct Held {
    std::int8_t kind = 0;
    std::uint8_t cell = 0;
    friend constexpr bool operator==(const Held&, const Held&) = default;
};

// Whether a held place is an extension bag of the hero's inventory (slots 76 to 203).
bool in_extension_bag(const std::optional<Held>& held);

// Resource: the state of the game windows. The default has every window closed. Every
// change to it rebuilds the window nodes (windows::build).
struct Open {
    std::optional<Shop> shop;               // the docked shop window, while one is open
    std::optional<Npc> npc;                 // set when a talk starts, cleared when it ends
    std::optional<TwoPanel> opt;            // present while the two-panel layout is in use
    std::optional<std::uint16_t> npc_kind;  // the monster kind of that NPC
    std::array<Pane, 2> panes{};            // what the left and right panel show (Auto: the layout chooses)
    float edge = 0;                         // right edge of the docked columns; 0 or less: 640
    float inset = 0;                        // how far a panel's X stands in from the right edge
    std::array<std::uint8_t, 2> scroll{};   // rows scrolled in the left and right panel
    bool inventory = false;                 // the inventory window is open
    bool expanded = false;                  // the expanded inventory (extension bags) is open
    bool character = false;                 // the character window is open
    std::optional<Held> held;               // where the item on the pointer came from
    std::optional<Held> waiting;            // an item request sent and not yet answered
    bool repair = false;                    // repair mode (the hammer pointer)
    bool swing = false;                     // a repair request was just sent
    bool mixing = false;                    // a mix result is awaited; item clicks wait
    std::uint8_t talk_window = 0;           // the NPC window the server named; 255 after a talk
    std::uint16_t service = 0;              // an NPC service under way; 0 while none

    // The right edge of the docked columns: `edge`, or 640 while it is 0 or less.
    float right() const { return edge > 0 ? edge : 640.0f; }
    // Docks `box` as every NPC box opens: the bag beside it, nothing held or waiting, no repair
    // mode or mix, both panels on Auto and scrolled to the top.
    void dock(Shop box);
    // Shows or hides the vault extension grid (moves it between the shop's grids and its
    // stash); only with the vault open. Hiding drops an item held from the extension.
    void show_ext(bool show);
    // Whether the vault extension panel is shown (its grid is among the shop's grids).
    bool ext_shown() const;
    // (grid kind, cell) of the shop item under the point; the stash is never searched.
    std::optional<Held> grid_at(glm::vec2 p) const;
    // The rectangle of the first grid of the kind as drawn (cut to its clip).
    std::optional<Rect> grid_rect(std::int8_t kind) const;
    // The left x of the leftmost docked column or panel; none when nothing is docked.
    std::optional<float> left_edge() const;
    friend bool operator==(const Open&, const Open&) = default;
};

// Resource: hero facts the windows and several other subsystems read.
struct Hero {
    std::vector<std::pair<std::string, std::uint8_t>> classes{};  // the account's characters and class codes
    std::array<std::uint16_t, 4> fruits{};  // stat fruits: added, most to add, taken, most to take
    bool vault_ext = false;                 // the account has the vault extension
    std::uint8_t pk = 3;                    // murderer level: 3 normal, 1 and 2 hero, 4 outlaw, 5 and 6 murderer

    // The character's class code becomes `code` (appended when the name is not listed).
    void promote(std::string_view name, std::uint8_t code);
    friend bool operator==(const Hero&, const Hero&) = default;
};

// The hero's class code: the character list's code for the hero's name, else
// (class number - 1) x 4 (0 while the class is unknown). Code / 4 is the base class (0 Zori
// Vazara to 6 Rage Fighter), code mod 4 the promotion bits.
std::uint8_t class_code(const hud::Stats& stats, std::span<const std::pair<std::string, std::uint8_t>> classes);
// How far a class code is promoted (its class tier), against a class column (0 no, 1 yes,
// 2 from the second class, 3 from the third): 2 or 3 by the low bits, 3 also for the
// gladiator's and the lord's first promotion, else 1.
std::uint8_t class_rank(std::uint8_t code);

// The name colour of a player-killer level (linear RGBA, alpha 1): 0 cyan-white, 1 and 2 blues,
// 3 normal, 4 orange, 5 orange-red, 6 and above red.
engine::render::Color pk_color(std::uint8_t level);

// Resource: the vault's zen and lock as the server reports them.
struct Vault {
    std::uint32_t zen = 0;
    std::uint8_t asking = 255;  // the zen box open: WinButton Deposit (3) or Withdraw (4); 255 none
    bool locked = false;
    friend constexpr bool operator==(const Vault&, const Vault&) = default;
};

// Resource: what a left and a right click would do on the cell under the pointer.
struct Pointed {
    std::optional<std::string> left, right;  // translated verbs
    float left_edge = 0;                     // left x of the leftmost docked window, 640 when none
    friend bool operator==(const Pointed&, const Pointed&) = default;
};

// Resource: the pointer is over a game window; world clicks are then ignored. Written by
// windows::pointer each frame.
struct PointerOverUi {
    bool over = false;
    bool operator==(const PointerOverUi&) const = default;
};

// Resource: item pictures other windows want drawn this frame. An asking window replaces the
// list only when its own entries differ.
struct Pictures {
    struct Entry {
        items::Item item;
        std::string_view source;  // the asking window, a literal ("market_slot")
        Rect rect;
        friend bool operator==(const Entry&, const Entry&) = default;
    };
    std::vector<Entry> entries;
    friend bool operator==(const Pictures&, const Pictures&) = default;

    // The list with a window's own entries replaced: every entry whose source is not one of
    // `owners`, in its order, then `ours`.
    static std::vector<Entry> replaced(const std::vector<Entry>& current, std::span<const std::string_view> owners,
                                       std::vector<Entry> ours) {
        std::vector<Entry> out;
        out.reserve(current.size() + ours.size());
        for (const Entry& e : current) {
            bool own = false;
            for (std::string_view o : owners) own = own || e.source == o;
            if (!own) out.push_back(e);
        }
        out.insert(out.end(), std::make_move_iterator(ours.begin()), std::make_move_iterator(ours.end()));
        return out;
    }
};

// Message: the player used an inventory item by a right click.
struct UseItem {
    std::uint16_t number = 0;
    std::uint8_t slot = 0;
    std::uint8_t group = 0;
};

// Resource: the entity of the top camera, a 2-D camera of order 2 that draws no world layer;
// it lives for the whole run.
struct TopCamera {
    engine::ecs::Entity camera;
};

// [SECTION] Markers of the window nodes

// Every static node of the docked game windows; rebuilt whenever windows::Open changes.
struct WinPart {};
// One item drawn as its 3-D model (its meshes are the entity's children on the item camera's
// render layer): where it stands (virtual units), its turn and cell pose, the scale of the
// window part it is in, a fit that replaces the pose placement, and where it comes from.
struct ItemView {
    Rect rect;
    glm::quat rotation{1, 0, 0, 0};               // the pose's display angles
    item_display::Pose pose;
    float cell_scale = 1;
    std::optional<std::pair<float, glm::vec3>> fitted;  // (scale, model centre)
    bool spins = false;   // pictures: spins under the pointer
    float factor = 1;     // extra scale while `spins`
    std::int8_t kind = 0;  // 0 inventory, a grid kind, -2 a quick-potion box, -4 a picture
    std::uint8_t cell = 0;  // inventory slot, grid cell, quick key or picture index
    std::string_view source;  // pictures: the asking window (a literal), else empty
};
// The cell tints and count digits of the item pictures, and the placement squares.
struct CellTint {};
struct PlaceSquare {};

// A close button of a docked window.
struct ExitButton {
    enum class Code : std::uint8_t { Inventory = 0, Character = 1, Shop = 2, Expand = 3, ExpandInv = 4, Slot = 5 };
    Code code = Code::Inventory;
    std::uint8_t panel = 0;  // Slot: 0 left, 1 right
    friend constexpr bool operator==(const ExitButton&, const ExitButton&) = default;
};
// A window button.
enum class WinButton : std::uint8_t {
    Quest = 0, Pet = 1, Store = 2, Deposit = 3, Withdraw = 4, Lock = 5, Expand = 6, ExpandInv = 7, Character = 8
};
// A tab of the two-panel layout: pressing it shows `pane` in `panel`.
struct Tab {
    std::uint8_t panel = 0;
    Pane pane;
    friend constexpr bool operator==(const Tab&, const Tab&) = default;
};
// A button whose picture holds its normal frame on top and its pressed frame below; the
// frame size in classic pixels (the picture is three times that).
struct TwoFrames {
    float w = 0, h = 0;
    friend constexpr bool operator==(const TwoFrames&, const TwoFrames&) = default;
};
// A repair button: true repairs everything, false switches repair mode.
struct RepairButton {
    bool all = false;
};
// A stat-point button of the character window (stat index 0-4).
struct StatButton {
    std::uint8_t stat = 0;
};
// A text of the character window that the character text system fills: its kind and the two
// numbers some kinds carry (stat box, line).
struct CharLine {
    std::uint8_t kind = 0;
    std::uint8_t p1 = 0, p2 = 0;
    friend constexpr bool operator==(const CharLine&, const CharLine&) = default;
};
// The inventory's zen text, the worn-set header, the vault texts (0 title, 1 zen, 2 lock) and
// the repair-all price.
struct ZenText {};
struct SetHeader {};
struct VaultLine {
    std::uint8_t line = 0;
};
struct RepairSum {};

}  // namespace windows
