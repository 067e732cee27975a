// The item tooltip and the set-options box of the game windows: the pointed item, its context
// (price, pet details, tier), the repair tooltip, the active sets, the box's size and place,
// and the two systems.
//
// Index: [SECTION] Boxes, [SECTION] Pointed item, [SECTION] Context, [SECTION] Lines,
// [SECTION] Sets, [SECTION] Placing, [SECTION] Systems
#include "windows/tips.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "endurance/endurance.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "items/item_info/formulas.hpp"
#include "items/item_info/info.hpp"
#include "items/item_info/price.hpp"
#include "items/kinds.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "vocab/tooltip/line.hpp"
#include "windows/lookup.hpp"
#include "windows/placement.hpp"
#include "windows/pointer.hpp"
#include "worlds/worlds.hpp"

namespace windows {

using namespace engine::ecs;
namespace eui = engine::ui;
using tooltip::Line;
using tooltip::LineColor;
using tooltip::Lines;

// [SECTION] Boxes

namespace {

// The three boxes share this one layer, so spawning order does not decide which lies over the
// windows.
constexpr int Z_TIP = 58;
constexpr std::uint8_t REVI_RARAZ = 1, DARK_RAVEN = 0;  // pet kinds of the details request

// All three boxes get the same look and differ only in Marker, the type by which each system's
// query finds its own box.
template <class Marker>
void spawn_box(Commands& commands) {
    eui::Node node = eui::Node::absolute();
    // The box starts without display and holds no text; show_box turns it on once a system has
    // lines to place.
    node.display = eui::Display::None;
    node.flex_direction = eui::FlexDirection::Column;
    // Opaque: the cells and the world behind would otherwise muddle the text.
    commands.spawn(node, eui::BackgroundColor{engine::render::Color::linear(0, 0, 0, 1)},
                   eui::Outline{eui::Val::px(1), eui::ZERO, engine::render::Color::linear(0, 0, 0, 1)}, eui::GlobalZIndex{Z_TIP},
                   OnTop{}, Marker{});
}

}  // namespace

void spawn_tip_boxes(Commands& commands) {
    spawn_box<Tooltip>(commands);
    spawn_box<SetTip>(commands);
    spawn_box<ButtonTip>(commands);
}

// [SECTION] Pointed item

namespace {

// Pet location codes by grid kind; -3 goes by the shop (a visited store or a trade).
struct PetPlace {
    std::int8_t kind;
    std::uint8_t code;
};
// Kinds missing here get no code, and so no pet request. Kind -3 is absent because one number
// cannot tell its two cases apart.
constexpr PetPlace PET_PLACES[] = {{0, 0}, {1, 2}, {2, 1}, {3, 4}, {4, 0}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {-5, 1}, {-1, 6}};
constexpr std::uint8_t VISITED_STORE = 5, TRADE_PARTNER = 3;

}  // namespace

std::optional<std::uint8_t> pet_place(std::int8_t kind, std::string_view shop_name) {
    // This must come before the table search: kind -3 gives 5 in the shop named "purchase" and 3
    // in any other.
    if (kind == -3) return shop_name == "purchase" ? VISITED_STORE : TRADE_PARTNER;
    for (const PetPlace& p : PET_PLACES)
        if (p.kind == kind) return p.code;
    return std::nullopt;
}

std::optional<Hovered> hovered(const Open& open, const inventory::Inventory& inv, glm::vec2 p) {
    const Docks d = docks(open);
    // The slot found here decides the outcome unless slot_rect has no rectangle for it, in which
    // case the search goes on to the shop grids.
    if (const auto slot = item_at(inv, d, p)) {
        const items::Item& item = inv.items.at(*slot);
        // Inventory items carry no grid kind, which price_of takes as the selling side. Their pet
        // place is 0 and their pet slot is the inventory slot itself.
        if (const auto r = slot_rect(d, *slot, &item))
            return Hovered{item, *r, *slot < inventory::BAG, std::nullopt, std::nullopt, 0, *slot};
    }
    if (!open.shop || !d.shop) return std::nullopt;
    for (const Grid& g : open.shop->grids) {
        const auto at = d.grid(g);
        // A grid without a place in the current docks cannot be pointed at and is skipped.
        if (!at) continue;
        const auto cell = g.item_at(*at, p);
        if (!cell) continue;
        const items::Item& item = g.items.at(*cell);
        // The pet slot counts on from the grid's first slot: cell 3 of a grid whose first slot is
        // 12 gives 15.
        Hovered h{item, g.item_rect(*at, *cell, item), false, g.kind, std::nullopt, pet_place(g.kind, open.shop->name),
                  std::uint8_t(first_slot(g) + *cell)};
        // A cell without a listed price leaves grid_price empty; price_of treats that differently
        // from a price of 0.
        if (const auto price = g.prices.find(*cell); price != g.prices.end()) h.grid_price = price->second;
        return h;
    }
    return std::nullopt;
}

// [SECTION] Context

std::optional<tooltip::TipPrice> price_of(const Open& open, const Hovered& h, std::optional<std::uint16_t> map,
                                          std::uint8_t store_tax, bool zen_stores) {
    if (!open.shop) return std::nullopt;
    const Shop& shop = *open.shop;
    // An item of the hero's own beside the "shop" store shows what it sells for. The listing is
    // keyed by group, number and level, so the same item at another level is a separate entry; a
    // miss is passed on as false with 0.
    if (shop.name == "shop" && !h.grid) {
        const auto listed = shop.prices.find({h.item.group, h.item.number, h.item.level});
        if (listed == shop.prices.end()) return tooltip::TipPrice::sell_value(false, 0);
        return tooltip::TipPrice::sell_value(true, listed->second);
    }
    // Grid kind -1 holds the store's own goods. With a listed price the tax goes along with it;
    // without one only the tax is handed over and no amount.
    if (shop.name == "shop" && h.grid == -1) {
        if (h.grid_price) return tooltip::TipPrice::price_with_tax(*h.grid_price, store_tax);
        return tooltip::TipPrice::value_with_tax(store_tax);
    }
    // From here on only listed prices count. An inventory item has no grid_price, so it shows no
    // price line beside these other shops.
    if (!h.grid_price) return std::nullopt;
    tooltip::Currency c{tooltip::Currency::Zen};
    // The zen switch is tested before the map, so it wins even on the maps that trade in Bless or
    // Soul. An empty map equals none of the map numbers and keeps zen.
    if (zen_stores) c.kind = tooltip::Currency::Zen;
    else if (map == worlds::MAP_DODIDUZE) c.kind = tooltip::Currency::Bless;
    else if (map == worlds::MAP_DEVIAS || map == worlds::MAP_DEVIAS_WASTELAND) c.kind = tooltip::Currency::Soul;
    return tooltip::TipPrice::of_amount(*h.grid_price, c);
}

std::uint8_t tier_of(const hud::Stats& stats, const Hero& hero) {
    // The character list is matched by name and the first match decides; the rank comes from that
    // entry's class code.
    for (const auto& [name, code] : hero.classes)
        if (name == stats.name) return class_rank(code);
    return 1;
}

std::optional<pet::Triple> pet_request(const std::optional<Hovered>& h, bool holding) {
    // Only numbers 4 and 5 of group 13 have details to ask for. An item held on the pointer
    // suppresses the request, as it does the tooltip.
    if (!h || holding || !h->pet_place || h->item.group != 13 || (h->item.number != 4 && h->item.number != 5))
        return std::nullopt;
    // Example: number 4 in inventory slot 8 asks for kind 1, place 0, slot 8.
    return pet::Triple{h->item.number == 4 ? REVI_RARAZ : DARK_RAVEN, *h->pet_place, h->pet_slot};
}

std::optional<tooltip::PetInfo> pet_details(const Hovered& h, const pet::Pets& pets) {
    if (h.item.group != 13 || (h.item.number != 4 && h.item.number != 5) || !h.pet_place) return std::nullopt;
    const bool raraz = h.item.number == 4;
    // The one inventory slot whose details come from the hero's own pets: 8 for number 4, 1 for
    // number 5.
    const std::uint8_t own_slot = raraz ? 8 : 1;
    auto info = [](const pet::Info& i) { return tooltip::PetInfo{i.exp, i.level, i.life}; };
    // A worn pet is read from pets.pets and never from the answer in pets.other. The same pet in a
    // bag slot also has place 0 but fails the slot test and goes on below.
    if (*h.pet_place == 0 && h.pet_slot == own_slot) {
        const auto& worn = pets.pets[raraz ? 0 : 1];
        return worn ? std::optional(info(*worn)) : std::nullopt;
    }
    const pet::Triple want{raraz ? REVI_RARAZ : DARK_RAVEN, *h.pet_place, h.pet_slot};
    // The answer is used only if its kind, place and slot equal those of the pointed item. After
    // the pointer moves to another pet, the old answer must not appear under the new one until its
    // own details arrive.
    if (pets.other && pets.other->at == want) return info(pets.other->info);
    return std::nullopt;
}

// [SECTION] Lines

Lines repair_lines(const items::Item& item, bool surcharge) {
    Lines out{Line::blank()};
    const Line name = tooltip::name_line(item);
    if (item.group <= 13) {
        // The clamp to 0 comes before the unsigned cast below; a negative cost would otherwise
        // turn into a huge number.
        const std::int64_t cost = std::max<std::int64_t>(item_info::repair_cost(item, surcharge), 0);
        out.push_back({tooltip::fmt(238, thousands(std::uint64_t(cost))), true, name.color});
    }
    out.push_back(Line::blank());
    out.push_back(name);
    out.push_back(Line::blank());
    // Durability needs both a definition and a group up to 13. A group 14 item thus ends up with
    // its name alone between blanks, which trim_padding cuts from five lines to three.
    if (item_info::info(item.group, item.number) && item.group <= 13)
        out.push_back({tooltip::fmt(71, item.durability, endurance::max_of(item)), false, LineColor::White});
    out.push_back(Line::blank());
    return out;
}

// [SECTION] Sets

namespace {

std::vector<std::pair<std::uint8_t, items::Item>> worn_list(const std::map<std::uint8_t, items::Item>& items) {
    std::vector<std::pair<std::uint8_t, items::Item>> out;
    // The map is walked in rising slot order, so the "first" worn piece is the one in the lowest
    // slot. Slots from BAG on are not equipment.
    for (const auto& [slot, item] : items)
        if (slot < inventory::BAG) out.emplace_back(slot, item);
    return out;
}

}  // namespace

std::vector<std::pair<const item_info::Set*, items::Item>> active_sets(const std::map<std::uint8_t, items::Item>& items) {
    const item_info::Sets& sets = item_info::set();
    const auto worn = worn_list(items);
    std::vector<std::pair<const item_info::Set*, items::Item>> out;
    for (const item_info::WornSet& w : item_info::worn_sets(sets, worn)) {
        // The index test guards the access to sets.sets below, and a single worn piece does not
        // make a set active.
        if (w.worn < 2 || w.set >= sets.sets.size()) continue;
        const auto piece = std::ranges::find_if(worn, [&](const auto& p) { return item_info::set_of(sets, p.second) == w.set; });
        // The set is a pointer into the table that item_info::set() returns, while the piece is a
        // copy that does not depend on the inventory.
        if (piece != worn.end()) out.emplace_back(&sets.sets[w.set], piece->second);
    }
    return out;
}

Lines set_lines(const std::map<std::uint8_t, items::Item>& items, const hud::Stats& stats) {
    // These three blanks are there even with no active set; set_tip relies on that and shows its
    // box only above three lines.
    Lines out(3, Line::blank());
    const auto worn = worn_list(items);
    // The heading line after which the piece's tooltip lists the set options. It must match the
    // built line exactly, since the search below compares whole texts.
    const std::string marker = tooltip::gt(1089) + " " + tooltip::gt(159);
    for (const auto& [set, piece] : active_sets(items)) {
        out.push_back({set->name + " " + tooltip::gt(1089), true, LineColor::Gold});
        // The piece's full tooltip is built with an empty context and as a worn item, just to take
        // its tail.
        const Lines all = tooltip::item_lines_as(piece, stats, tooltip::TipContext{}, worn, true);
        // Weight and colour are compared as well as text, so a bold line or one in another colour
        // with the same words is not taken for the heading.
        const auto start = std::ranges::find_if(all, [&](const Line& l) {
            return l.text == marker && !l.bold && l.color == LineColor::Gold;
        });
        if (start != all.end()) out.insert(out.end(), std::next(start), all.end());
    }
    return out;
}

std::optional<std::pair<Rect, glm::vec2>> set_strip(const Docks& d) {
    if (!d.two) {
        if (!d.inv) return std::nullopt;
        // With the inventory's left edge at 450 the strip runs from 450 to 545 and the box is
        // placed at (545, 40), the strip's right end.
        const float l = *d.inv;
        return std::pair{Rect{l, 20, l + 95, 35}, glm::vec2{l + 95, 40}};
    }
    const auto i = d.two->showing(Pane::Kind::Equip);
    if (!i) return std::nullopt;
    // In the two-panel layout the strip is centred on the panel that shows the equipment: a panel
    // from 100 to 290 gives centre 195, strip 148 to 242 and point (195, 38).
    const float c = (d.two->panels[*i].x0 + d.two->panels[*i].x1) / 2;
    return std::pair{Rect{c - 47, 23.5f, c + 47, 35}, glm::vec2{c, 38}};
}

// [SECTION] Placing

Lines trim_padding(Lines lines) {
    const auto text = [](const Line& l) { return !l.text.empty(); };
    const auto first = std::ranges::find_if(lines, text);
    if (first == lines.end()) return {};
    // base() of the reverse search points one past the last line with text, so the range below
    // includes that line. Blanks between texts stay: blank, blank, A, blank, B, blank becomes
    // blank, A, blank, B, blank.
    const auto last = std::ranges::find_if(lines.rbegin(), lines.rend(), text).base();
    Lines out{Line::blank()};
    out.insert(out.end(), first, last);
    out.push_back(Line::blank());
    return out;
}

float clear_of_pointer(float top, float box_height, std::optional<glm::vec2> pointer) {
    // Only heights are compared. With the pointer at 100, a box from 90 to 140 moves to 120; a box
    // starting at 120 or lower, or ending at 100 or higher, stays.
    if (!pointer || pointer->y + POINTER_HEIGHT <= top || pointer->y >= top + box_height) return top;
    return pointer->y + POINTER_HEIGHT;
}

float box_width(std::span<const Line> lines, float laid_out) {
    float widest = 0;
    // Bold lines are measured as bold, so a short bold line may be the one that sets the width.
    for (const Line& l : lines) widest = std::max(widest, ui::text_width(l.text, l.bold));
    return std::max(widest + 4, laid_out);
}

namespace {

// Shows the box at `at` (logical pixels) with its side padding; writes the node only on a change.
void show_box(Mut<eui::Node>& node, tooltip::Placed at) {
    // Rounding happens before the comparison, so a shift from 100.2 to 100.4 writes nothing. The
    // padding of 2 units on each side makes up the 4 that box_width adds.
    const eui::Val left = eui::Val::px(std::round(at.x)), top = eui::Val::px(std::round(at.y)), pad = eui::Val::px(2 * at.scale);
    const eui::Node& n = node.read();
    if (n.display == eui::Display::Flex && n.left == left && n.top == top && n.padding.left == pad && n.padding.right == pad &&
        n.padding.top == eui::ZERO && n.padding.bottom == eui::ZERO)
        return;
    node->display = eui::Display::Flex;
    node->left = left;
    node->top = top;
    node->padding = eui::UiRect{pad, pad, eui::ZERO, eui::ZERO};
}

// Hides the box; true when it was shown.
bool hide_box(Mut<eui::Node>& node) {
    // The result lets callers drop their memory exactly when the box goes away, so the next
    // showing spawns its text anew.
    if (node.read().display == eui::Display::None) return false;
    node->display = eui::Display::None;
    return true;
}

// The pointer and the screen as one system run sees them; both points are empty when there is
// nothing to point at.
struct Screen {
    hud::Display display;
    tooltip::Screen screen;
    std::optional<glm::vec2> grid;      // windows::cursor_grid
    std::optional<glm::vec2> uncovered;  // the same without the floating-window test
};

Screen screen_of(TipInputs& in) {
    Screen s;
    if (in.display) s.display = **in.display;
    // Without a window no point is set, so nothing counts as hovered and the systems hide their
    // boxes.
    if (!in.window) return s;
    s.screen = tooltip::Screen::of(**in.window, s.display);
    s.uncovered = cursor_virt(**in.window, s.display);
    if (in.panes) s.grid = cursor_grid(**in.window, s.display, **in.panes);
    return s;
}

// One log line when the pointer comes to rest on an item under a floating window.
void note_blocked(TipInputs& in, const Screen& s, const Open& open, const inventory::Inventory& inv, bool& blocked) {
    // The test needs the uncovered point, because the pointer lies under a floating window. It
    // looks at inventory items only, not at shop grids.
    const bool now = s.uncovered && in.panes && (*in.panes)->floating_covers(*s.uncovered) &&
                     item_at(inv, docks(open), *s.uncovered).has_value();
    if (now && !blocked) engine::log::info("windows: item hover blocked, a floating window covers the pointer");
    // Stored on every run, so the next line is logged only after the pointer has left the blocked
    // item once.
    blocked = now;
}

// The caller adds 20 to this. An equipment slot from 100 to 160 gives 130; elsewhere the item's
// top counts, moved down by 10 scaled units if the item is at most 20 scaled units high, so 200 to
// 220 gives 210.
float anchor_top(const Hovered& h, const Open& open) {
    if (h.worn) return (h.anchor.y0 + h.anchor.y1) / 2;
    const float k = open.opt ? open.opt->cell / CELL : 1.0f;
    return h.anchor.height() <= 20 * k ? h.anchor.y0 + 10 * k : h.anchor.y0;
}

std::string kind_label(const items::Item& item) {
    const auto def = item_info::info(item.group, item.number);
    return def ? std::string(def->name) : "Item";
}

void tell_wiki(std::optional<ResMut<wiki::Under>>& under, const std::optional<Hovered>& h, bool holding) {
    if (!under) return;
    if (!h || holding) return (*under)->set("item", std::nullopt);
    const wiki::Entry e{wiki::Thing{wiki::Thing::Item{h->item.group, h->item.number}}, kind_label(h->item),
                        hud::Virt{h->anchor.x0, h->anchor.y0, h->anchor.x1, h->anchor.y1}};
    const wiki::Entry* was = under->read().try_get("item");
    // The stored entry is compared first, so a resting pointer does not set the same entry again.
    // The anchor is part of the entry, so a moved window does update it.
    if (!was || !(*was == e)) (*under)->set("item", e);
}

void ask_pet(std::optional<ResMut<pet::Pets>>& pets, std::optional<pet::Triple> want) {
    // An empty request is stored too, which withdraws the last one once the pointer leaves the
    // pet.
    if (!pets || pets->read().ask == want) return;
    (*pets)->ask = want;
}

Lines item_tip(TipInputs& in, const Open& open, const inventory::Inventory& inv, const Hovered& h,
               std::optional<tooltip::PetInfo> pet) {
    // Repair mode skips price, pet and tier altogether. The surcharge applies unless the docked
    // shop itself repairs.
    if (open.repair) return repair_lines(h.item, !open.shop || !open.shop->repairs);
    tooltip::TipContext ctx;
    ctx.pet = pet;
    // Absent resources fall back to plain values: no map means zen prices, no siege means a tax of
    // 0.
    ctx.price = price_of(open, h, in.map ? std::optional((*in.map)->number) : std::nullopt,
                         in.siege ? (*in.siege)->store_tax : std::uint8_t{0}, in.zen_stores && (*in.zen_stores)->on);
    ctx.tier = tier_of(*in.stats, in.hero ? **in.hero : Hero{});
    // This points into the resource without copying it, so the context must not outlive this call.
    ctx.shop = in.shop_kinds ? &**in.shop_kinds : nullptr;
    const auto worn = worn_list(inv.items);
    const tooltip::SkillCosts none;
    return tooltip::item_lines_as(h.item, *in.stats, ctx, worn, h.worn, in.costs ? **in.costs : none);
}

}  // namespace

// [SECTION] Systems

void tooltip(TipInputs in, Commands commands, Res<Open> open, Res<inventory::Inventory> inv, TipBoxes boxes,
             std::optional<ResMut<wiki::Under>> under, std::optional<ResMut<pet::Pets>> pets, Local<TipMemory> memory) {
    const Screen s = screen_of(in);
    note_blocked(in, s, *open, *inv, memory->blocked);
    std::optional<Hovered> h;
    // An open "map" pane switches item hovering off entirely, and with it the wiki entry and the
    // pet request below.
    if (s.grid && !(in.panes && (*in.panes)->is_open("map"))) h = hovered(*open, *inv, *s.grid);
    const bool holding = open->held.has_value();
    tell_wiki(under, h, holding);
    ask_pet(pets, pet_request(h, holding));
    for (auto [box, node, computed] : boxes) {
        if (!h || holding) {
            // Forgetting the key on hiding makes a return to the same item rebuild and log the
            // tooltip again.
            if (hide_box(node)) memory->shown.reset();
            continue;
        }
        const auto pet = pets ? pet_details(*h, **pets) : std::nullopt;
        // The lines are built on each run while an item is pointed at; what the key below saves is
        // respawning them.
        const Lines lines = trim_padding(item_tip(in, *open, *inv, *h, pet));
        // The measured size belongs to the text shown last, so it may serve as a minimum width
        // only if the content is still the same. Otherwise a wide old tooltip would stretch a
        // narrow new one.
        const bool same = memory->shown && memory->shown->item == h->item && memory->shown->lines == lines.size() &&
                          memory->shown->repair == open->repair && memory->shown->grid_price == h->grid_price;
        // The computed size is in scaled pixels: 240 at scale 1.5 is 160 virtual units. This has
        // to read the old key before it is replaced below.
        const float laid_out = same && memory->shown->scale > 0 ? computed.size.x / memory->shown->scale : 0;
        const float height = tooltip::box_height(lines);
        const float top = clear_of_pointer(anchor_top(*h, *open) + 20, height, s.grid);
        const tooltip::Placed at = tooltip::place({h->anchor.x0, h->anchor.y0, h->anchor.x1, h->anchor.y1}, s.screen, top,
                                                  box_width(lines, laid_out), height);
        // Placing comes before the key test, because the box can move while its text stays the
        // same.
        show_box(node, at);
        // The scale is part of the key since the text is spawned at that scale, and the pet
        // details are part of it so that a late answer replaces the text.
        const TipKey key{h->item, at.scale, lines.size(), open->repair, h->grid_price, pet};
        if (memory->shown == key) continue;
        memory->shown = key;
        engine::log::info("windows: item tooltip shows {}/{} at {:.0f},{:.0f}", h->item.group, h->item.number, h->anchor.x0,
                          h->anchor.y0);
        tooltip::spawn_lines(commands, box, lines, in.bold ? (*in.bold)->font : engine::asset::Handle<engine::asset::Font>{},
                             at.scale);
    }
}

void set_tip(TipInputs in, Commands commands, Res<Open> open, Res<inventory::Inventory> inv, SetBoxes boxes,
             Local<SetMemory> memory) {
    const Screen s = screen_of(in);
    const auto strip = set_strip(docks(*open));
    const bool over = s.grid && !open->held && strip && strip->first.contains(*s.grid);
    // The set lines are built only while the pointer is on the strip.
    const Lines lines = over ? set_lines(inv->items, *in.stats) : Lines{};
    const bool shows = over && lines.size() > 3;
    for (auto [box, node, computed] : boxes) {
        if (!shows) {
            if (hide_box(node)) memory->shown.reset();
            continue;
        }
        const bool same = memory->shown && memory->shown->first == lines.size();
        const float laid_out = same && memory->shown->second > 0 ? computed.size.x / memory->shown->second : 0;
        // Reading strip is allowed here because shows implies over, which requires it.
        const glm::vec2 a = strip->second;
        // The anchor is a rectangle of no size at the strip's point, with 40 as the preferred top.
        const tooltip::Placed at =
            tooltip::place({a.x, a.y, a.x, a.y}, s.screen, 40, box_width(lines, laid_out), tooltip::box_height(lines));
        show_box(node, at);
        if (memory->shown == std::pair{lines.size(), at.scale}) continue;
        memory->shown = std::pair{lines.size(), at.scale};
        tooltip::spawn_lines(commands, box, lines, in.bold ? (*in.bold)->font : engine::asset::Handle<engine::asset::Font>{},
                             at.scale);
    }
}

std::optional<std::pair<std::string, Rect>> button_name(const Open& open, std::uint16_t level, glm::vec2 p) {
    constexpr float WIDEST_BUTTON = 40;
    const auto hit = dock_report(open, docks(open), level, p);
    // The width limit is what separates buttons from the wider text lines that dock_report also
    // returns.
    if (!hit || hit->rect.width() > WIDEST_BUTTON) return std::nullopt;
    return std::pair{hit->label, Rect{hit->rect.left, hit->rect.top, hit->rect.right, hit->rect.bottom}};
}

void button_tip(TipInputs in, Commands commands, Res<Open> open, ButtonBoxes boxes, Local<std::optional<std::string>> shown) {
    const Screen s = screen_of(in);
    const auto name = s.grid && !open->held ? button_name(*open, in.stats->level, *s.grid) : std::nullopt;
    for (auto [box, node, computed] : boxes) {
        (void)computed;
        if (!name) {
            if (hide_box(node)) shown->reset();
            continue;
        }
        const Lines lines{Line::blank(), {name->first, false, LineColor::White}, Line::blank()};
        const float height = tooltip::box_height(lines);
        // With the button's top at 440 and a box 36 high the preferred top is 400, leaving a gap
        // of 4.
        const Rect& r = name->second;
        // Above the button: the buttons sit on the bottom row, where a box below would be
        // pushed back up over them.
        const tooltip::Placed at = tooltip::place({r.x0, r.y0, r.x1, r.y1}, s.screen, r.y0 - 4 - height, box_width(lines, 0), height);
        show_box(node, at);
        // The name alone decides about new text; show_box above has already handled a changed
        // position.
        if (*shown == name->first) continue;
        *shown = name->first;
        engine::log::info("windows: button tip \"{}\"", name->first);
        tooltip::spawn_lines(commands, box, lines, in.bold ? (*in.bold)->font : engine::asset::Handle<engine::asset::Font>{},
                             at.scale);
    }
}

}  // namespace windows
