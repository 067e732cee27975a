// The item pictures: the item camera, the entries drawn, wear tints and counts, the rebuild
// of every view and the per-frame placing of the models.
//
// Index: [SECTION] Tables, [SECTION] Entries, [SECTION] Tints and counts, [SECTION] Placing,
// [SECTION] Camera, [SECTION] Rebuild
#include "windows/pictures.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <string>

#include "endurance/endurance.hpp"
#include "engine/ecs/world.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/components.hpp"
#include "items/kinds.hpp"
#include "items/look.hpp"
#include "vocab/hud/layout.hpp"
#include "vorn/files.hpp"
#include "windows/fit.hpp"
#include "windows/kinds.hpp"
#include "windows/pointer.hpp"
#include "windows/rules.hpp"
#include "windows/tips.hpp"

namespace windows {

using namespace engine::ecs;
using engine::render::Color;
using internal::KindRun;
using internal::listed;

// [SECTION] Tables

namespace {

// Kinds that wear besides every weapon and armour of groups 0-11 (but arrows and bolts).
constexpr KindRun WEARING[] = {
    {12, 0, 6}, {12, 36, 43}, {12, 49, 49}, {12, 50, 50},
    {13, 0, 5}, {13, 8, 8}, {13, 9, 9}, {13, 10, 10}, {13, 12, 12}, {13, 13, 13}, {13, 21, 28}, {13, 30, 30},
    {13, 20, 20, 0, 0}, {13, 20, 20, 3, 255},
};
// Group 13, number 20 is listed twice, with the extra bounds 0 to 0 and 3 to 255, which leaves out
// 1 and 2. A run added to the table has to be counted here too, or the build stops.
static_assert(std::size(WEARING) == 14, "the wearing kinds beyond groups 0-11 as listed");

// Stacks that show their durability as a count (from 2), and bundles that show (level + 1) x 10.
constexpr KindRun STACKS[] = {{14, 0, 8}, {14, 35, 40}, {14, 46, 50}, {14, 53, 53}, {14, 85, 90}};
constexpr KindRun BUNDLES[] = {{12, 30, 30}, {12, 31, 31}, {12, 136, 143}};

using internal::WearBand;
// Each row holds a limit in tenths of full durability, the colour for a cell and the colour for a
// worn slot. The limits must rise, because wear_band() takes the first row that matches and a
// wider one placed earlier would hide those after it.
constexpr WearBand WEAR[] = {
    {0, {255, 0, 0}, {255, 0, 0}},
    {2, {255, 84, 0}, {255, 38, 0}},
    {3, {255, 168, 0}, {255, 128, 0}},
    {5, {255, 255, 0}, {255, 255, 0}},
};
static_assert(std::size(WEAR) == 4, "broken, a fifth, three tenths, half");
constexpr float CELL_ALPHA = 0.4f, WORN_ALPHA = 64.0f / 255.0f;
// The tint of a cell whose item has no wear band. cell_tint() therefore gives a colour for any
// item, unlike worn_tint(), which may give none.
constexpr Color SOUND_CELL = Color::linear(80.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 0.6f);
// The same red and alpha as the worn colour of the broken band, so an item that cannot be worn and
// a broken one look alike in their slots.
constexpr Color NOT_WEARABLE = Color::linear(1, 0, 0, WORN_ALPHA);

constexpr std::string_view DIGITS = "Interface/newui_number1.OZT";
constexpr std::string_view BODY = "Player/player.bmd";
// An entry whose top is at or below this height belongs to the main bar and is placed with the
// bar's own transform. The quick keys at 443 are such entries.
constexpr float BAR_TOP = 429;

// The band of the item's wear; none for kinds that do not wear or are in good repair.
const WearBand* wear_band(const items::Item& item) {
    if (!wears(item)) return nullptr;
    const std::uint32_t f = endurance::max_of(item), d = item.durability;
    // A maximum of 0 would make any item with durability 0 count as broken, so kinds without a
    // maximum get no band.
    if (f == 0) return nullptr;
    // The comparison stays in whole numbers by multiplying both sides. With a maximum of 50,
    // durability 0 is broken, up to 10 is the second band, up to 15 the third, up to 25 the
    // fourth, and 26 has none.
    for (const WearBand& b : WEAR)
        if (b.tenths == 0 ? d == 0 : d * 10 <= f * b.tenths) return &b;
    return nullptr;
}

Color channels(const std::array<std::uint8_t, 3>& c, float alpha) {
    // The bytes are divided by 255 and used as linear values, so no sRGB curve is applied to them.
    return Color::linear(float(c[0]) / 255, float(c[1]) / 255, float(c[2]) / 255, alpha);
}

}  // namespace

namespace internal {
// These accessors open the tables of the unnamed namespace to other code. The spans stay valid
// because the tables live as long as the program.
std::span<const KindRun> wearing_kinds() { return WEARING; }
std::span<const KindRun> stack_kinds() { return STACKS; }
std::span<const KindRun> bundle_kinds() { return BUNDLES; }
std::span<const WearBand> wear_bands() { return WEAR; }
}  // namespace internal

// [SECTION] Entries

float equip_scale(const Docks& d) {
    // The scale is 1 both in the ordinary layout and when neither panel shows the equipment.
    if (!d.two) return 1;
    const auto i = d.two->showing(Pane::Kind::Equip);
    if (!i) return 1;
    // The panel's width less 16 is compared with a design width of 166. A panel 265 wide gives 249
    // / 166 = 1.5, and the cap stops the growth on wide panels.
    return std::min((d.two->panels[*i].width() - 16) / 166, 2.3013158f);
}

namespace {

void inventory_entries(const inventory::Inventory& inv, const Docks& d, std::vector<Entry>& out) {
    // Worn items and bag items scale separately: a follows the width of the equipment panel, bag
    // follows the size of a cell.
    const float a = equip_scale(d), bag = d.two ? d.two->cell / CELL : 1.0f;
    for (const auto& [slot, item] : inv.items) {
        // Leaving the loop, instead of skipping one item, relies on the items being iterated in
        // rising slot order.
        if (slot >= inventory::EXT_END) break;
        // A pack has 32 slots, 8 x 4 cells. Slot EXT + 40 lies in pack 1 and is drawn only with at
        // least two extensions.
        if (slot >= inventory::EXT && (slot - inventory::EXT) / 32 >= inv.extensions) continue;
        auto r = slot_rect(d, slot, &item);
        // A slot without a place in the current layout, such as one in a pane that is not shown,
        // gets no entry and so no model.
        if (!r) continue;
        if (slot >= inventory::BAG) {
            out.push_back({item, *r, 0, slot, bag, {}});
            continue;
        }
        // A worn item's rectangle is trimmed to sit inside its slot. Tints for worn slots
        // therefore ask slot_rect() again instead of using this one.
        r->x0 += a, r->x1 -= 3 * a, r->y1 -= 4 * a;
        // Both edges move by the same amount, so slot 3 is lifted without changing its height.
        if (slot == 3) r->y0 -= 10 * a, r->y1 -= 10 * a;
        out.push_back({item, *r, 0, slot, a, {}});
    }
}

}  // namespace

// Kind and cell together identify an entry: 0 for the inventory, the grid's own kind for docked
// windows, -2 for the quick keys and -4 for pictures that other windows asked for. place_view()
// and item_views() compare this pair to find the held item.
std::vector<Entry> entries(const Open& open, const inventory::Inventory& inv, const Pictures& pictures) {
    std::vector<Entry> out;
    const Docks d = docks(open);
    inventory_entries(inv, d, out);
    for (const Drawn& s : drawn_items(open, d)) out.push_back({s.item, s.rect, s.kind, s.cell, s.scale, {}});
    for (std::uint8_t key = 0; key < 4; ++key) {
        const inventory::Found f = inv.quick(key);
        if (!f.found) continue;
        const auto it = inv.items.find(f.slot);
        // The quick key yields a slot, while the item is read from the inventory itself. A slot
        // that is no longer there is skipped.
        if (it == inv.items.end()) continue;
        // The four keys stand 38 apart, at x 10, 48, 86 and 124.
        const float x = 10.0f + 38.0f * float(key);
        out.push_back({it->second, {x, 443, x + 20, 463}, -2, key, 1, {}});
    }
    // The index is stored as an 8-bit cell, so entry 256 would wrap round to 0 and share its
    // identity with the first picture. Later pictures are not drawn.
    for (std::size_t i = 0; i < pictures.entries.size() && i < 256; ++i) {
        const Pictures::Entry& p = pictures.entries[i];
        out.push_back({p.item, p.rect, -4, std::uint8_t(i), 1, p.source});
    }
    return out;
}

// [SECTION] Tints and counts

bool wears(const items::Item& item) {
    // All of groups 0 to 11 wear except two numbers of group 4. The table is consulted for the
    // groups above.
    if (item.group <= 11) return !(item.group == 4 && (item.number == 7 || item.number == 15));
    return listed(WEARING, item);
}

Color cell_tint(const items::Item& item) {
    const WearBand* b = wear_band(item);
    return b ? channels(b->cell, CELL_ALPHA) : SOUND_CELL;
}

std::optional<Color> worn_tint(const items::Item& item, std::uint8_t slot, const hud::Stats& stats, std::uint8_t code) {
    // This kind at levels 1 and 2 gets no tint at all in slots 10 and 11, not even the red for an
    // item that cannot be worn, so the test has to come first.
    if ((slot == 10 || slot == 11) && item.group == 13 && item.number == 20 && (item.level == 1 || item.level == 2))
        return std::nullopt;
    // Wear goes before the wearable test: a worn-down item shows the colour of its band even if
    // the character could not wear it.
    if (const WearBand* b = wear_band(item)) return channels(b->worn, WORN_ALPHA);
    if (!wearable(item, slot, stats, code, 0)) return NOT_WEARABLE;
    return std::nullopt;
}

std::optional<std::uint32_t> count_of(const items::Item& item) {
    // A stack with durability 1 shows no number, since a single piece needs none.
    if (listed(STACKS, item.group, item.number)) return item.durability >= 2 ? std::optional<std::uint32_t>(item.durability) : std::nullopt;
    // The count of a bundle comes from its level, not its durability: level 0 gives 10, level 2
    // gives 30.
    if (listed(BUNDLES, item.group, item.number)) return (std::uint32_t(item.level) + 1) * 10;
    return std::nullopt;
}

glm::quat pose_turn(float rot_x, float rot_y, float rot_z) {
    // The rightmost turn applies first, so the model turns about x, then y, then z. place_view()
    // uses the same function with a running y angle, which keeps the tilt of the pose while the
    // item spins.
    return glm::angleAxis(glm::radians(rot_z), glm::vec3(0, 0, 1)) * glm::angleAxis(glm::radians(rot_y), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(rot_x), glm::vec3(1, 0, 0));
}

// [SECTION] Placing

engine::render::Transform place_view(const ItemView& v, const ViewFrame& f) {
    // The held item is recognised by kind and cell, so its view stays the one built for its cell
    // and is merely moved.
    const bool held = f.held && f.held->kind == v.kind && f.held->cell == v.cell;
    // A held item uses the screen transform even when its rectangle lies on the bar, because it
    // follows the cursor across the whole window.
    const hud::Transform& t = held || v.rect.y0 < BAR_TOP ? f.screen : f.bar;
    glm::vec2 lo = t.to_window({v.rect.x0, v.rect.y0}), hi = t.to_window({v.rect.x1, v.rect.y1});
    // The rectangle is shifted so that its centre lies on the cursor. Without a cursor position
    // the item stays at its cell.
    if (held && f.cursor) {
        const glm::vec2 shift = *f.cursor - (lo + hi) * 0.5f;
        lo += shift, hi += shift;
    }
    // The anchor is a fraction of the rectangle, so it moves along with the shift above and has to
    // be worked out after it.
    const glm::vec2 anchor{lo.x + (hi.x - lo.x) * v.pose.anchor_x, lo.y + (hi.y - lo.y) * v.pose.anchor_y};
    float s = t.scale * PIXELS_PER_UNIT * v.cell_scale;
    const bool fitted = v.fitted && !held;
    // The held item drops the fit and the shop factor and takes one common enlargement. It may
    // stand out of its cell then, as no cell bounds it.
    if (held) s = PIXELS_PER_UNIT * f.screen.scale * v.cell_scale * HELD_LARGER;
    else {
        if (v.spins) s *= v.factor;
        if (fitted) s *= v.fitted->first;
    }
    const bool picture = v.kind == -4;
    // A picture turns under the cursor only if it was marked to spin. Items of the other kinds do
    // so whenever the cursor is over their rectangle.
    const bool hovered = f.virt && v.rect.contains(*f.virt) && (!picture || v.spins);
    glm::quat rotation = v.rotation;
    // The clock replaces the pose's y angle and the other two stay. fmod keeps the angle below a
    // full turn.
    if (held || hovered) rotation = pose_turn(v.pose.rot_x, std::fmod(f.seconds * SPIN, 360.0f), v.pose.rot_z);
    const float p = v.pose.scale;
    engine::render::Transform out;
    out.rotation = rotation;
    out.scale = glm::vec3(s * p);
    if (fitted) {
        // The centre is turned by the current rotation, not the resting one, so a hovered item
        // spins about its own middle. It is scaled by s alone because the fit was already worked
        // out with the pose's scale.
        const glm::vec3 c = rotation * v.fitted->second;
        // Window coordinates start at the top left with y down, while the camera's origin is
        // mid-window with y up. In a window of 800 x 600, a centre at (500, 200) becomes (100,
        // 100) before the model's own offset.
        out.translation = {(lo.x + hi.x) / 2 - f.width / 2 - c.x * s, f.height / 2 - (lo.y + hi.y) / 2 - c.y * s, 0};
        return out;
    }
    // Without a fit the model hangs on its anchor. The pivot turns with the model and takes the
    // pose's scale, while the pose's offsets are added unturned and without it.
    const glm::vec3 r = rotation * glm::vec3(0, 0, v.pose.pivot);
    out.translation = {anchor.x - f.width / 2 + v.pose.offset_x * s + r.x * p * s,
                       f.height / 2 - anchor.y + v.pose.offset_y * s + r.y * p * s,
                       (held ? HELD_DEPTH : 0.0f) + v.pose.offset_z * s + r.z * p * s};
    return out;
}

// Gathers the window, both transforms, the cursor and the clock once into a ViewFrame, then places
// every view from it. Nothing is spawned here, so the views have to exist already from
// item_views().
void place_items(std::optional<Single<const engine::window::Window, With<engine::window::PrimaryWindow>>> window,
                 std::optional<Res<hud::Display>> display, std::optional<Res<ui::Panes>> panes,
                 std::optional<Res<engine::time::Time<>>> time, Res<Open> open, Views views) {
    if (!window || views.empty()) return;
    const engine::window::Window& w = **window;
    const hud::Display d = display ? **display : hud::Display{};
    ViewFrame f;
    f.width = w.width();
    // The item camera covers the whole window, its origin mid-window: in the upright layout too,
    // where the interface ends with the game strip at the top.
    f.height = w.height();
    f.screen = hud::scale(w, d);
    f.bar = hud::bar_scale(w, d);
    f.cursor = w.cursor_position();
    f.held = open->held;
    // The hover position is left empty while something is held, so no other item starts to turn as
    // the held one passes over it.
    if (!f.held && panes) f.virt = cursor_grid(w, d, **panes);
    f.seconds = engine::time::now_of(time);
    for (auto [view, transform] : views) {
        // The result is compared first and written only if it differs, so an item at rest is not
        // written anew each frame.
        const engine::render::Transform next = place_view(view, f);
        if (transform.read().translation != next.translation || transform.read().rotation != next.rotation ||
            transform.read().scale != next.scale)
            *transform = next;
    }
}

// [SECTION] Covering windows

std::optional<std::size_t> owner_rank(const ui::Panes& panes, const ItemView& view) {
    // The result is the index from which covered() starts to look. None means the view is never
    // hidden, 0 that any window can hide it, and i + 1 that just the windows after entry i can.
    if (view.kind == -2) return std::nullopt;  // the main bar, below every window
    if (view.kind != -4) return 0;             // the docked windows, which the registry does not hold
    for (std::size_t i = panes.entries.size(); i-- > 0;)
        if (panes.entries[i].id == view.source) return i + 1;
    // The market's list and sell slot: docked, under every window, as its nodes are.
    if (ui::trading(view.source) || view.source == "market_slot") return 0;
    // A picture of a window the registry does not name: the topmost window holding all of it.
    const ui::Rect r{view.rect.x0, view.rect.y0, view.rect.x1, view.rect.y1};
    // The search runs from the end, so with several windows holding the rectangle the topmost
    // becomes the owner. The whole rectangle has to lie inside, with touching edges allowed.
    for (std::size_t i = panes.entries.size(); i-- > 0;) {
        const ui::Rect& p = panes.entries[i].rect;
        if (p.x0 <= r.x0 && p.y0 <= r.y0 && r.x1 <= p.x1 && r.y1 <= p.y1) return i + 1;
    }
    return 0;
}

bool covered(const ui::Panes& panes, const Rect& r, std::size_t owner) {
    // Windows before owner are ignored, the owning one included. With three windows and owner 2
    // only the last is tested, and with owner 3 nothing can cover.
    for (std::size_t i = owner; i < panes.entries.size(); ++i)
        if (ui::overlap(panes.entries[i].rect, r)) return true;
    return false;
}

namespace {

void show(Mut<engine::render::Visibility>& vis, bool hidden) {
    // Inherited is used rather than a forced visible state, so a hidden parent still hides the
    // item.
    const engine::render::Visibility v = hidden ? engine::render::Visibility::Hidden : engine::render::Visibility::Inherited;
    if (vis.read() != v) *vis = v;
}

}  // namespace

namespace {

// The shown nodes over the windows, as virtual rectangles of the windows' own transform, into
// `out` (kept from frame to frame, so a card that shows costs no allocation a frame).
void over_rects(const engine::window::Window* window, const hud::Display& d, const OverItemNodes& over,
                std::vector<Rect>& out) {
    // Clearing comes before the window test. Otherwise rectangles of the last frame would go on
    // hiding items when there is no window.
    out.clear();
    if (!window) return;
    const hud::Transform t = hud::scale(*window, d);
    for (auto [node, vis] : over) {
        // A node without a visibility component counts as shown.
        if (!node.visible || (vis && !vis->visible)) continue;
        const engine::ui::Rect r = node.rect();
        // The node's corners pass through its transform into window coordinates and from there
        // into virtual ones, since the item rectangles they are compared with are virtual.
        const glm::vec2 a = t.to_virtual(glm::vec2(node.transform * glm::vec3(r.min, 1)));
        const glm::vec2 b = t.to_virtual(glm::vec2(node.transform * glm::vec3(r.max, 1)));
        // The corners are sorted, because the transform may swap them and an inverted rectangle
        // would fail the overlap test.
        out.push_back({std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
}

bool under_any(const std::vector<Rect>& over, const Rect& r) {
    return std::ranges::any_of(over, [&](const Rect& o) { return ui::overlap(o, r); });
}

}  // namespace

void cover_items(std::optional<Single<const engine::window::Window, With<engine::window::PrimaryWindow>>> window,
                 std::optional<Res<hud::Display>> display, std::optional<Res<ui::Panes>> panes, OverItemNodes over,
                 CoveredViews views, CoveredDigits digits, Local<std::vector<Rect>> tops_kept) {
    // Without the registry an empty one stands in, so no window covers anything and just the nodes
    // on top can still hide items.
    const ui::Panes none;
    const ui::Panes& p = panes ? **panes : none;
    std::vector<Rect>& tops = *tops_kept;
    over_rects(window ? &**window : nullptr, display ? **display : hud::Display{}, over, tops);
    for (auto [view, vis] : views) {
        const std::optional<std::size_t> owner = owner_rank(p, view);
        // Views without an owner rank stay shown even under the nodes on top, because the rank is
        // tested before both kinds of cover.
        show(vis, owner && (covered(p, view.rect, *owner) || under_any(tops, view.rect)));
    }
    for (auto [virt, vis] : digits) {
        const Rect r{virt.left, virt.top, virt.right, virt.bottom};
        // Digits are spawned for cells of docked windows and the bag, never for pictures or quick
        // keys, so their owner is always 0 and any window may hide them.
        show(vis, covered(p, r, 0) || under_any(tops, r));
    }
}

// [SECTION] Camera

void item_camera(Commands commands) {
    engine::render::Camera cam;
    cam.order = 1;
    // Over the window panels that the main camera drew: the colours stay, the depth is its own.
    cam.clear_color = engine::render::ClearColorConfig::none();
    // Without a fresh depth buffer, depths left by the main camera could reject parts of the
    // items.
    cam.clear_depth = true;
    cam.msaa_samples = 1;
    engine::render::Orthographic lens;
    // At scale 1 the lens works in the window units that place_view() computes. The wide depth
    // range leaves room for deep models and for the extra depth of a held one.
    lens.scale = 1;
    lens.near = -3000;
    lens.far = 3000;
    // The layer has to be the one spawn_view() gives the models, otherwise this camera would not
    // see them.
    commands.spawn(std::move(cam), engine::render::Camera3d{}, engine::render::Projection{lens}, engine::render::Transform{},
                   engine::render::GlobalTransform{}, engine::render::RenderLayers::layer(ITEM_LAYER), ItemCamera{});
    spawn_tip_boxes(commands);
}

// [SECTION] Rebuild

namespace {

hud::Virt virt(const Rect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

void tint_node(Commands& commands, const Rect& r, Color c, int z) {
    // The rectangle is stored in virtual units, so no window size is needed when the tint is
    // spawned.
    commands.spawn(engine::ui::Node::absolute(), virt(r), engine::ui::GlobalZIndex{z}, engine::ui::BackgroundColor{c},
                   CellTint{});
}

void count_digits(Commands& commands, assets::Loader& loader, const Entry& e, std::uint32_t n) {
    const auto sheet = loader.load(vorn::data_dir() / std::string(DIGITS), false);
    // A missing digit sheet costs just the number. The tint and the model of the item are still
    // made.
    if (!sheet) return;
    const std::string digits = std::to_string(n);
    const float s = std::min(e.scale, 1.6f);
    // The start moves left by half a glyph for each digit. At scale 1 with a right edge of 100,
    // one digit starts at 89.8 and two start at 85.6.
    float x = e.rect.x1 - 6 * s - 4.2f * s * float(digits.size());
    for (char ch : digits) {
        const float d = float(ch - '0');
        engine::ui::ImageNode image;
        image.image = sheet->image;
        // Digits lie side by side in the sheet, 36 wide and 42 high. A 7 is cut from x 252 to 288.
        image.rect = engine::ui::Rect{{36 * d, 0}, {36 * d + 36, 42}};
        image.image_mode = engine::ui::NodeImageMode::stretch();
        commands.spawn(engine::ui::Node::absolute(), hud::Virt{x, e.rect.y0 + s, x + 8.4f * s, e.rect.y0 + s + 11.2f * s},
                       engine::ui::GlobalZIndex{2}, std::move(image), OnTop{}, CellTint{},
                       engine::render::Visibility::Inherited);
        // The step of 6.72 is less than the glyph's 8.4, so neighbouring digits overlap by 1.68
        // and the number stays compact.
        x += 6.72f * s;
    }
}

// The fit that replaces the pose placement of a worn wing or a picture; none keeps the pose.
std::optional<std::pair<float, glm::vec3>> fit_for(const Entry& e, const vorn::Bmd& model, std::span<const glm::mat4> bones,
                                                   glm::quat turn, float p, ItemView& view) {
    const glm::vec2 mid{(e.rect.x0 + e.rect.x1) / 2, (e.rect.y0 + e.rect.y1) / 2};
    // The pair that comes back is a scale and the model's centre. place_view() multiplies the
    // first into its own scale and moves the second to the middle of the rectangle.
    auto fit = [&](Rect r) { return fit_in(model.meshes, bones, r, turn, p); };
    if (e.kind == 0 && e.cell == 7) {
        // The wing may reach 30 units, times the slot's scale, beyond its slot on each side before
        // it counts as too large.
        const float g = 30 * e.scale;
        const auto f = fit({e.rect.x0 - g, e.rect.y0 - g, e.rect.x1 + g, e.rect.y1 + g});
        // This is a switch, not a gradual fit: a fit of 0.5 or 0.7 draws the wing at 0.75, while
        // 0.8 keeps the pose.
        const bool shrunk = f && f->first < 0.75f;
        engine::log::debug("windows: worn wing {}/{} in its {:.0f}x{:.0f} slot at {:.2f} of its bag size", e.item.group,
                          e.item.number, e.rect.width(), e.rect.height(), shrunk ? 0.75f : 1.0f);
        if (shrunk) return std::pair{0.75f, f->second};
        return std::nullopt;
    }
    if (e.kind != -4) {
        // An item of the bag, the equipment or a shop grid whose posed model would stand out of
        // its cells is shrunk into them, centred.
        // (The view's scale carries the entry's own scale, which the fit leaves out.)
        auto f = fit(e.rect);
        // place_view() multiplies by the entry's scale again, so it is divided out here. A fit of
        // 1.8 at scale 2 becomes 0.9 and shrinks the item, while 2.4 becomes 1.2 and leaves the
        // pose alone.
        if (f && e.scale > 0) f->first /= e.scale;
        if (f && f->first < 1) return f;
        return std::nullopt;
    }
    // Shop pictures aim at a box in the middle of their rectangle, 55 percent of its width and 45
    // percent of its height.
    const Rect shop{mid.x - e.rect.width() * 0.275f, mid.y - e.rect.height() * 0.225f, mid.x + e.rect.width() * 0.275f,
                    mid.y + e.rect.height() * 0.225f};
    constexpr float CASH = 0.71428573f, BOX = 1.4285715f;
    if (e.source == "market" || e.source == "cashshop" || e.source == "cashshop_box") {
        // These two fields are written into the caller's view and stay set even if the fit fails.
        // The picture then still spins and takes the factor, but keeps its pose placement.
        view.spins = true;
        view.factor = e.source == "market" ? 1.0f : e.source == "cashshop" ? CASH : BOX;
        const auto f = fit(shop);
        if (!f) return std::nullopt;
        // The market only shrinks. The others only enlarge, with the factor divided out because
        // place_view() applies it again: a fit of 1 for the cash shop gives 1.4, drawn at 0.714 *
        // 1.4 = 1, while for the box it gives 0.7, which is raised to 1.
        const float scale = e.source == "market" ? std::min(f->first, 1.0f) : std::max(f->first / view.factor, 1.0f);
        engine::log::info("windows: shop picture {}/{} centred at {:.2f} of its {:.2f} size", e.item.group, e.item.number,
                          scale, view.factor);
        return std::pair{scale, f->second};
    }
    if (e.source == "gm_con") return fit(e.rect);
    // These sources get a margin of 2 on each side. A source that none of the tests names keeps
    // its pose.
    if (e.source == "playergear" || e.source == "market_slot" || e.source == "letter_show")
        return fit({e.rect.x0 + 2, e.rect.y0 + 2, e.rect.x1 - 2, e.rect.y1 - 2});
    return std::nullopt;
}

// The state shared by the views of one rebuild. It holds references to the arguments of
// item_views(), so it must not outlive that call.
struct Rebuild {
    Commands& commands;
    assets::Loader& loader;
    std::optional<std::shared_ptr<const vorn::Bmd>> body;
    std::vector<glm::mat4> body_bones;  // the body's rest pose, which worn pieces are posed by
};

void spawn_view(Rebuild& r, const Entry& e) {
    const auto path = items::model(e.item);
    // An item without a model path, or whose model does not load, gets no view. Its cell tint and
    // count were made before this call and remain.
    if (!path) return;
    const auto model = r.loader.bmd(*path);
    if (!model) return;
    const item_display::Pose pose = items::look(e.item);
    // Groups 7 to 11 are posed with the body's bones instead of their own. If the body did not
    // load, they fall back to their own first pose.
    const bool worn_piece = e.item.group >= 7 && e.item.group <= 11 && r.body;
    const std::vector<glm::mat4> bones =
        worn_piece ? r.body_bones : (*model)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    ItemView view;
    view.rect = e.rect;
    view.rotation = pose_turn(pose.rot_x, pose.rot_y, pose.rot_z);
    view.pose = pose;
    view.cell_scale = e.scale;
    view.kind = e.kind;
    view.cell = e.cell;
    view.source = e.source;
    // fit_for() may also set spins and factor in the view, so it has to run before the view is
    // moved into the spawned entity on the next statement.
    view.fitted = fit_for(e, **model, bones, view.rotation, pose.scale, view);
    const Entity parent = r.commands.spawn(engine::render::Transform{}, engine::render::GlobalTransform{},
                                           engine::render::Visibility::Inherited, std::move(view)).id();
    // Only the low six bits of excellent count here, so an item with nothing but higher bits set
    // does not shine as excellent.
    const assets::Shine shine = assets::Shine::make(e.item.group, e.item.number, e.item.level, (e.item.excellent & 0x3F) != 0,
                                                    e.item.ancient != 0);
    const std::filesystem::path folder = (vorn::data_dir() / std::string(*path)).parent_path();
    r.loader.still_item(r.commands, parent, **model, folder, bones, shine, engine::render::RenderLayers::layer(ITEM_LAYER));
}

// Worn items are left out because item_views() tints their slots separately with worn_tint().
// Quick keys and pictures have no cell tint.
bool tinted_cell(const Entry& e) { return e.kind != -2 && e.kind != -4 && !(e.kind == 0 && e.cell < inventory::BAG); }

}  // namespace

void item_views(ViewInputs in, Commands commands, Res<Open> open, Res<inventory::Inventory> inv, Shown shown,
                assets::Loader loader, Local<std::array<std::uint16_t, 6>> seen) {
    using S = hud::Stats;
    const auto& st = in.stats->stats;
    // The level and these five stats are what triggers a rebuild when the character changes. A
    // change in another part of the stats leaves the views as they are.
    const std::array<std::uint16_t, 6> now{in.stats->level, st[S::STRENGTH], st[S::AGILITY], st[S::VITALITY], st[S::ENERGY],
                                           st[S::COMMAND]};
    if (!open.is_changed() && !inv.is_changed() && !in.pictures.is_changed() && now == *seen) return;
    *seen = now;
    // The rebuild is complete: all old views and tints go before the new ones are made, so nothing
    // is matched or reused between the two sets.
    for (Entity e : shown) commands.entity(e).despawn();
    const Docks d = docks(*open);
    Rebuild r{commands, loader, loader.bmd(BODY), {}};
    // The body's pose is worked out once per rebuild and shared by all worn pieces.
    if (r.body) r.body_bones = (*r.body)->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    const std::uint8_t code = class_code(*in.stats, in.hero ? std::span((*in.hero)->classes)
                                                            : std::span<const std::pair<std::string, std::uint8_t>>{});
    std::size_t vault_tints = 0;
    for (const Entry& e : entries(*open, *inv, *in.pictures)) {
        // The held item's cell gets neither tint nor count and looks empty, but its view is still
        // spawned below, since that is what follows the cursor.
        const bool is_held = open->held && open->held->kind == e.kind && open->held->cell == e.cell;
        if (e.kind == -4)
            engine::log::info("windows: picture of {}/{}+{} for {}", e.item.group, e.item.number, e.item.level, e.source);
        if (tinted_cell(e) && !is_held) {
            tint_node(commands, e.rect, cell_tint(e.item), 5);
            if (e.kind == 2) ++vault_tints;
            if (const auto n = count_of(e.item)) count_digits(commands, loader, e, *n);
        }
        if (e.kind == 0 && e.cell < inventory::BAG)
            if (const auto c = worn_tint(e.item, e.cell, *in.stats, code))
                if (const auto slot = slot_rect(d, e.cell, nullptr)) tint_node(commands, *slot, *c, 6);
        spawn_view(r, e);
    }
    if (vault_tints != 0) engine::log::info("windows: vault cells tinted {}", vault_tints);
}

}  // namespace windows
