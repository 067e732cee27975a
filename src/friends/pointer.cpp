// The friend windows' pointer: the field an action asked for takes the keyboard once the
// button is up, windows are dragged by their title bars, a clicked room window comes on top,
// the armed shown-item slot takes the bag item clicked next, and the main bar's friend button
// lights while letters wait.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "friends/colours.hpp"
#include "friends/systems.hpp"
#include "i18n/i18n.hpp"
#include "vocab/friends/rooms.hpp"
#include "ui/text.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/on_top.hpp"

namespace friends {

using namespace engine::ecs;
using engine::input::MouseButton;

namespace {

constexpr std::array<std::string_view, 4> DRAGGED = {FRIENDS, FRIEND_ADD, LETTER_READ, LETTER_WRITE};
// A drag starts in the top 20 units of a window, except for the 40 at the right end, which are
// left to the boxes there.
constexpr float TITLE_H = 20, TITLE_BOXES = 40;
// Six periods of 0.96 s make up the 5.76 s, and the button is lit for the first half of each.
constexpr float BLINK_FOR = 5.76f, BLINK_PERIOD = 0.96f, BLINK_ON = 0.48f;
// The ROW values are y offsets into the picture, whose frames are 41 high: 41 is the second frame
// and 123 the fourth.
constexpr float ALERT_X = 579, ALERT_Y = 429, ALERT_W = 30, ALERT_H = 41, ROW_OPEN = 123, ROW_SHUT = 41;
constexpr std::string_view ALERT_PICTURE = "partCharge1/newui_menu_Bt03.OZJ", ALERT = "friend_alert";

bool ours(std::string_view id) { return is_room(id) || std::ranges::find(DRAGGED, id) != DRAGGED.end(); }

// Needs both the window and the display scale; without either there is no pointer position and the
// callers treat the pointer as absent.
std::optional<glm::vec2> pointer_of(std::optional<Win>& window, const std::optional<Res<hud::Display>>& display) {
    if (!window || !display) return std::nullopt;
    return ui::pointer(**window, **display);
}

}  // namespace

// Walks from the top pane down and returns the first friend window whose title strip holds the
// point, with the offset of the point from its corner. For a window with its corner at (100, 50)
// and right edge at 300, a press at (150, 60) gives the offset (50, 10), while one at x = 270 lies
// past 260 and does not count.
std::optional<Dragging> drag_start(const ui::Panes& panes, glm::vec2 p) {
    for (auto it = panes.entries.rbegin(); it != panes.entries.rend(); ++it) {
        if (!ours(it->id)) continue;
        const ui::Rect& r = it->rect;
        if (p.x >= r.x0 && p.x <= r.x1 - TITLE_BOXES && p.y >= r.y0 && p.y <= r.y0 + TITLE_H)
            return Dragging{it->id, p - glm::vec2{r.x0, r.y0}};
    }
    return std::nullopt;
}

// Keeps the window's corner under the same grab point, then holds it on the screen. With grab (50,
// 10), a pointer at (30, 200) asks for (-20, 190) and gets (0, 190). The right and bottom limits
// are applied last, so they win for a window larger than the screen.
glm::vec2 dragged_to(glm::vec2 p, glm::vec2 grab, glm::vec2 size) {
    const glm::vec2 at = p - grab;
    return {std::min(std::max(at.x, 0.0f), ui::RIGHT_EDGE - size.x), std::min(std::max(at.y, 0.0f), ui::GAME_HEIGHT - size.y)};
}

// `drag` lives across frames: it is set on the press, followed while the button is held, and
// dropped on release or when its window closes.
void mouse(Res<engine::input::ButtonInput<MouseButton>> buttons, Pointer at, ResMut<ui::Panes> panes, Local<std::optional<Dragging>> drag,
           Res<ui::Asks> asks, ResMut<Messenger> messenger, ResMut<ui::Fields> fields) {
    const bool held = buttons->pressed(MouseButton::Left);
    // messenger.focus is a request, handed over to the fields once and then cleared. While the
    // button is down it stays pending, so the press that caused it is over before the field takes
    // the keyboard.
    if (messenger.read().focus && !held) {
        fields->focus = messenger.read().focus;
        messenger->focus.reset();
        if (at.keyboard) phone_app::raise_because(**at.keyboard, "a window's field takes typing");
    }
    const std::optional<glm::vec2> p = pointer_of(at.window, at.display);
    if (!p) return;
    // A press while a question box is up neither starts a drag nor raises a room.
    if (buttons->just_pressed(MouseButton::Left) && !asks->busy()) {
        *drag = drag_start(panes.read(), *p);
        if (const auto top = panes.read().under(*p); top && is_room(*top)) {
            if (panes.read().top() != top) {
                const ui::Rect r = *panes.read().rect(*top);
                // Opening a window that is already open, at its own place and size, is how it is
                // brought to the top.
                panes->open(*top, {r.x0, r.y0}, {r.width(), r.height()});
            }
            // Set during the press, so the branch at the head of this function passes it on in a
            // later frame, after release.
            messenger->focus = {{*top, "line"}};
        }
    }
    if (!*drag) return;
    const std::optional<ui::Rect> r = panes.read().rect((*drag)->id);
    if (!r || !held) {
        drag->reset();
        return;
    }
    const glm::vec2 size{r->width(), r->height()};
    const glm::vec2 to = dragged_to(*p, (*drag)->grab, size);
    // Reopened just when the position changes; holding the button still leaves the panes
    // untouched.
    if (to != glm::vec2{r->x0, r->y0}) panes->open((*drag)->id, to, size);
}

// The item under the pointer with its slot number, taken from the hero's inventory window or,
// outside it, from the open store. Both give numbers on one common scale, so the caller need not
// know which window was clicked.
std::optional<std::pair<std::uint8_t, items::Item>> picked_item(const windows::Open& open, const inventory::Inventory& inv,
                                                               glm::vec2 p) {
    const windows::Docks docks = windows::docks(open);
    // The inventory area decides by itself: an empty cell there yields nothing rather than going
    // on to the store's grids.
    if (windows::inv_zone(docks, p) && p.y < ui::GAME_HEIGHT) {
        if (const auto slot = windows::item_at(inv, docks, p))
            if (const auto it = inv.items.find(*slot); it != inv.items.end()) return std::pair{*slot, it->second};
        return std::nullopt;
    }
    if (!open.shop || open.shop->name != "store") return std::nullopt;
    const std::optional<windows::Held> cell = open.grid_at(p);
    if (!cell) return std::nullopt;
    const auto grid = std::ranges::find(open.shop->grids, cell->kind, &windows::Grid::kind);
    // A slot has to fit in one byte. Base 250 with cell 6 would be 256 and wrap to 0, so it is
    // refused before the cast.
    if (grid == open.shop->grids.end() || std::size_t(grid->base) + cell->cell > 255) return std::nullopt;
    const auto slot = std::uint8_t(grid->base + cell->cell);
    // The two maps have different keys: the inventory goes by the full slot number, a grid by the
    // cell counted from its own base. The inventory's entry is preferred when both hold one.
    if (const auto it = inv.items.find(slot); it != inv.items.end()) return std::pair{slot, it->second};
    if (const auto it = grid->items.find(cell->cell); it != grid->items.end()) return std::pair{slot, it->second};
    return std::nullopt;
}

// Works while a shown-item slot of the letter is armed. A click on an item ends the arming,
// whether it is accepted or a duplicate; a click on nothing, or on a floating window, leaves the
// slot armed for another try.
void pick(ResMut<engine::input::ButtonInput<MouseButton>> buttons, Pointer at, ResMut<Messenger> messenger,
          Res<ui::Panes> panes, std::optional<Res<windows::Open>> open, std::optional<Res<inventory::Inventory>> inventory,
          std::optional<ResMut<player::Press>> press, std::optional<ResMut<chat::ChatLog>> log) {
    const std::optional<std::size_t> armed = messenger.read().armed_slot;
    if (!armed) return;
    // Checked before the left button, so closing the letter or a right click disarms the slot even
    // when the pointer is not over an item.
    if (!panes->is_open(LETTER_WRITE) || buttons.read().just_pressed(MouseButton::Right)) {
        messenger->armed_slot.reset();
        engine::log::info("friends: show slot {} disarmed", *armed);
        return;
    }
    if (!buttons.read().just_pressed(MouseButton::Left) || !open || !inventory) return;
    std::optional<glm::vec2> p = pointer_of(at.window, at.display);
    if (p && panes->floating_covers(*p)) p.reset();
    if (!p) return;
    const std::optional<std::pair<std::uint8_t, items::Item>> found = picked_item(**open, **inventory, *p);
    if (!found) return;
    const std::optional<std::uint8_t> slot = found->first;
    // The press is taken out of the input, and the player's press locked, so that the same click
    // does not also act on the bag or the world.
    buttons->clear_just_pressed(MouseButton::Left);
    if (press) (*press)->lock = true;
    Messenger& m = *messenger;
    m.armed_slot.reset();
    // One bag slot may be shown once in a letter. The armed slot then keeps whatever it held
    // before.
    if (std::ranges::any_of(m.show_slots, [&](const auto& s) { return s && s->bag == *slot; })) {
        engine::log::info("friends: bag slot {} is shown already", *slot);
        if (log) (*log)->push(std::string(i18n::tr("friends.show_twice")), SYSTEM);
        return;
    }
    const items::Item& item = found->second;
    // `armed` is a local copy, so the index is still at hand after the reset above. It must be a
    // valid index into show_slots, as it is not checked here.
    m.show_slots[*armed] = ShowSlot{*slot, item};
    engine::log::info("friends: show slot {} = bag slot {} ({}/{}+{})", *armed, *slot, item.group, item.number, item.level);
}

// Picks the picture row for the lit button, or nullopt for dark. Blinking takes precedence over
// unread letters. With m.alert = 10, at 11.2 the phase is 1.2 mod 0.96 = 0.24, lit; at 11.5 it is
// 0.54, dark. From 15.76 on it is lit steadily as long as a letter is unread.
std::optional<float> alert_row(const Messenger& m, float now, bool friends_open) {
    const bool unread = std::ranges::any_of(m.letters, [](const auto& l) { return !l.second.read; });
    const bool blink = m.alert && now - *m.alert < BLINK_FOR;
    const bool lit = blink ? std::fmod(now - *m.alert, BLINK_PERIOD) < BLINK_ON : unread;
    if (!lit) return std::nullopt;
    return friends_open ? ROW_OPEN : ROW_SHUT;
}

// `drawn` remembers the row last painted, so the button is painted again just when the light, or
// the state of the friend window, changes.
void alert(ui::Canvas canvas, Res<ui::Panes> panes, Res<Messenger> messenger, std::optional<Res<engine::time::Time<>>> clock,
           Local<std::optional<float>> drawn) {
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    const std::optional<float> row = alert_row(*messenger, now, panes->is_open(FRIENDS));
    if (row == *drawn) return;
    *drawn = row;
    // Opened before the check on `row`, so that going dark also counts as a paint, one with
    // nothing in it.
    ui::Paint p = canvas.paint(ALERT);
    if (!row) return;
    // Laid over the main bar's button; Pass lets the pointer through, otherwise the light would
    // catch the clicks meant for what is beneath.
    if (const auto e = p.crop(ALERT_PICTURE, {ALERT_X, ALERT_Y, ALERT_W, ALERT_H}, {0, *row, ALERT_W, *row + ALERT_H}, 4))
        p.entity(*e).insert(engine::ui::FocusPolicy::Pass);
}

}  // namespace friends

namespace friends {

namespace eui = engine::ui;

namespace {

constexpr int Z_TIP = 58;

// Empty when no letter is being read or when it has been removed from the list meanwhile.
std::string sender_of(const Messenger& m) {
    if (!m.reading) return {};
    const auto it = m.letters.find(m.reading->key);
    return it == m.letters.end() ? std::string() : it->second.from;
}

}  // namespace

std::vector<tooltip::Line> tip_lines(const Picture& shown, const Messenger& m, const hud::Stats& stats,
                                     const inventory::Inventory* inventory) {
    std::vector<tooltip::Line> out;
    const std::string name = sender_of(m);
    // with_sender has three states. An empty optional equals neither false nor true, so a picture
    // without that knowledge gets neither line.
    if (shown.with_sender == false)
        out.push_back({i18n::fill(i18n::tr("friends.no_longer_with"), {{"name", name}}), true, tooltip::LineColor::Red});
    if (shown.with_sender == true) {
        out.push_back({i18n::fill(i18n::tr("friends.still_with"), {{"name", name}}), true, tooltip::LineColor::Green});
        out.push_back(tooltip::Line::blank());
    }
    if (shown.item) {
        // The items in slots 0 to 11 are handed to the item text as the worn ones; without an
        // inventory the list stays empty.
        std::vector<std::pair<std::uint8_t, items::Item>> worn;
        if (inventory)
            for (const auto& [slot, item] : inventory->items)
                if (slot < 12) worn.emplace_back(slot, item);
        const tooltip::Lines lines = tooltip::item_lines_as(*shown.item, stats, tooltip::TipContext{}, worn, false);
        out.insert(out.end(), lines.begin(), lines.end());
    }
    return out;
}

// The tooltip box is spawned at the first hover and reused from then on: its lines are replaced
// and its Node is inserted anew, shown or hidden.
void tip(Commands commands, TipIn in, Res<Messenger> messenger, Res<ui::Panes> panes,
         std::optional<Res<inventory::Inventory>> inventory, Local<TipKept> kept) {
    const std::optional<glm::vec2> p = pointer_of(in.window, in.display);
    const inventory::Inventory* inv = inventory ? &**inventory : nullptr;
    std::optional<Picture> hovered;
    if (p)
        for (const Picture& s : shown_items(*messenger, *panes, inv))
            if ((s.item || s.with_sender) && p->x >= s.x && p->x <= s.x + s.w && p->y >= s.y && p->y <= s.y + s.h) {
                hovered = s;
                break;
            }
    // Nothing is rebuilt while the pointer stays on the same picture. Picture's comparison decides
    // this, so a change in the shown item also leads to a rebuild.
    if (hovered == kept->shown) return;
    if (!kept->box) {
        eui::Node node = eui::Node::absolute();
        node.display = eui::Display::None;
        node.flex_direction = eui::FlexDirection::Column;
        kept->box = commands.spawn(node, eui::BackgroundColor{Color::linear(0, 0, 0, 0.8f)},
                                   eui::Outline{eui::Val::px(1), eui::ZERO, Color::linear(0, 0, 0, 1)}, eui::GlobalZIndex{Z_TIP},
                                   windows::OnTop{}, ShowTip{})
                        .id();
    }
    kept->shown = hovered;
    // The insert replaces the whole Node, so the column direction has to be set again along with
    // the display state.
    eui::Node node = eui::Node::absolute();
    node.flex_direction = eui::FlexDirection::Column;
    if (!hovered || !in.window || !in.display) {
        node.display = eui::Display::None;
        commands.entity(*kept->box).insert(node);
        return;
    }
    const hud::Stats none;
    const std::vector<tooltip::Line> lines = tip_lines(*hovered, *messenger, in.stats ? **in.stats : none, inv);
    float widest = 0;
    for (const tooltip::Line& l : lines) widest = std::max(widest, ui::text_width(l.text, l.bold));
    const tooltip::Anchor anchor{hovered->x, hovered->y, hovered->x + hovered->w, hovered->y + hovered->h};
    // Asks for a place 4 below the picture. The 4 added to the width are the paddings of 2 on the
    // left and right set further down, both before scaling.
    const tooltip::Placed at = tooltip::place(anchor, tooltip::Screen::of(**in.window, **in.display), anchor.y1 + 4, widest + 4,
                                              tooltip::box_height(lines));
    tooltip::spawn_lines(commands, *kept->box, lines, in.bold ? (*in.bold)->font : engine::asset::Handle<engine::asset::Font>{},
                         at.scale);
    node.display = eui::Display::Flex;
    node.left = eui::Val::px(std::round(at.x));
    node.top = eui::Val::px(std::round(at.y));
    node.padding = eui::UiRect{eui::Val::px(2 * at.scale), eui::Val::px(2 * at.scale), eui::ZERO, eui::ZERO};
    commands.entity(*kept->box).insert(node);
}

}  // namespace friends
