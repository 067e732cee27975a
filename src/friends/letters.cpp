// The letter windows: "letter_write" with its three fields and five shown-item slots, and
// "letter_read" with the letter's header, body and the items it shows; and the item pictures
// of both (friends::shown_items).
#include "friends/colours.hpp"
#include "friends/systems.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/legacy.hpp"
#include "ui/text.hpp"

namespace friends {

using K = Act::Kind;
using ui::Box;
using ui::legacy::label;

namespace {

constexpr std::string_view LETTER_SHOW = "letter_show";  // the owner of the letters' item pictures
// place_read keeps the reading window inside SCREEN_W by PLAY_H by limiting its left and top
// edges. STAFF_W is 120 wider than READ_W, the same 120 that read_window takes off the text width
// for a staff letter, so both kinds wrap their text at 234.
constexpr float READ_W = 250, STAFF_W = 370, SCREEN_W = 640, PLAY_H = 429;
constexpr float CELL = 30, CELL_STEP = 34, BODY_LINE = 10;
constexpr Color SLOT = Color::linear(0, 0, 0, 0.55f);
constexpr Color SLOT_EDGE = Color::linear8(120, 110, 90);
constexpr Color PICK_HINT = Color::linear8(255, 210, 100);
constexpr Color STAFF_BOX = Color::linear(0, 0, 0, 0.92f);
constexpr Color STAFF_EDGE = Color::linear8(120, 100, 50);
constexpr Color HELD_EDGE = Color::linear8(70, 170, 60);
constexpr Color GONE_EDGE = Color::linear8(170, 50, 40);
constexpr Color GONE_MARK = Color::linear8(150, 80, 70);

// The four strips lie inside the box, so an edge does not enlarge a slot or spill into the gap
// beside it.
void border(ui::Paint& p, Box c, Color colour, std::int32_t layer) {
    p.quad({c.x, c.y, c.w, 1}, colour, layer);
    p.quad({c.x, c.y + c.h - 1, c.w, 1}, colour, layer);
    p.quad({c.x, c.y, 1, c.h}, colour, layer);
    p.quad({c.x + c.w - 1, c.y, 1, c.h}, colour, layer);
}

// from_bottom reaches from the window's bottom edge up to the slot's top edge. shown_items places
// the pictures with this same helper, so its distances (59 for writing, 60 for reading) must match
// those in the two window functions. Slot 2 starts at 8 + 34 * 2 = 76 from the window's left.
Box cell(Box r, std::size_t i, float from_bottom) { return {r.x + 8 + CELL_STEP * float(i), r.y + r.h - from_bottom, CELL, CELL}; }

// Null when nothing is being read or when the box has no header under that key; the body is kept
// apart in m.reading, so it can be there without a header. The pointer leads into the map and must
// not be held past an erase of that letter.
const Letter* letter_of(const Messenger& m) {
    if (!m.reading) return nullptr;
    auto it = m.letters.find(m.reading->key);
    return it == m.letters.end() ? nullptr : &it->second;
}

// A list of shown items can be stored for a letter other than the open one, so the keys are
// compared before it is used.
const ShownList* shown_with_reading(const Messenger& m) {
    return m.reading && m.shown && m.shown->key == m.reading->key ? &*m.shown : nullptr;
}

// Word-wrapped lines at 0.8 of the font, as many as fit the box's height.
void body(ui::Paint& p, std::string_view text, Box box, std::int32_t layer) {
    // The text is drawn scaled down but measured at full size, so the width is enlarged first: a
    // box 234 wide wraps at 234 / 0.8 = 292.5.
    const std::vector<std::string> lines = ui::wrap_px(text, box.w / ui::legacy::TEXT_SCALE, false);
    // A line is drawn if its whole height fits: a box 116 high takes 11 lines, since a twelfth
    // would need 120. Text beyond that is left out.
    for (std::size_t i = 0; i < lines.size() && BODY_LINE * float(i + 1) <= box.h; ++i)
        label(p, lines[i], {box.x, box.y + BODY_LINE * float(i), box.w}, TEXT, ui::LEFT, layer);
}

}  // namespace

// The marker for the chosen items shares MAX_TEXT with the typed body, so its size is taken off
// the field's limit. The sizes are unsigned, and without the test a marker longer than MAX_TEXT
// would wrap round to a huge limit instead of 0.
static std::size_t body_limit(const Messenger& m) {
    const std::size_t mark = marker(shown_bag_slots(m)).size();
    return mark > MAX_TEXT ? 0 : MAX_TEXT - mark;
}

// Draws the window and registers its click areas together, so each button's picture and hit box
// share one Box. The item pictures are not drawn here but come from shown_items.
void write_window(ui::Paint& p, Box r, const Messenger& m) {
    const float x = r.x, y = r.y, w = r.w, h = r.h;
    frame(p, r, tooltip::fmt(1071, 1000), 23, false);
    p.quad({x + 5, y + 21, w - 10, 29}, DARK, 24);
    p.quad({x + 5, y + 35, w - 10, 1}, LINE, 25);
    p.quad({x + 5, y + 50, w - 10, 1}, LINE, 25);
    p.quad({x + 5, y + h - 24, w - 10, 19}, DARK, 24);
    p.quad({x + 5, y + h - 24, w - 10, 1}, LINE, 25);
    label(p, tooltip::gt(1000), {x + 8, y + 23, 45}, TEXT, ui::RIGHT, 26);
    label(p, tooltip::gt(1005), {x + 8, y + 38, 45}, TEXT, ui::RIGHT, 26);
    p.field("to", {x + 56, y + 23, 100, 12}, 10, false, 26);
    p.field("title", {x + 56, y + 38, w - 66, 12}, 59, false, 26);
    // The limit is worked out anew at each draw, so choosing or clearing an item changes how much
    // can be typed.
    p.field("body", {x + 10, y + 54, w - 20, h - 132}, body_limit(m), false, 26);
    p.quad({x + 5, y + h - 76, w - 10, 1}, LINE, 25);
    if (m.armed_slot) label(p, i18n::tr("friends.show_pick"), {x + 8, y + h - 73, w - 16}, PICK_HINT, ui::LEFT, 26);
    else
        label(p, i18n::fill(i18n::tr("friends.show_items"), {{"n", std::to_string(SHOW_SLOTS)}}), {x + 8, y + h - 73, w - 16},
              TEXT, ui::LEFT, 26);
    for (std::size_t i = 0; i < SHOW_SLOTS; ++i) {
        const Box c = cell(r, i, 59);
        // An empty armed_slot equals no index, so with none armed each slot gets the plain colour.
        p.quad(c, m.armed_slot == i ? HIGHLIGHT : SLOT, 24);
        border(p, c, SLOT_EDGE, 25);
        hit(p, c, {K::ShowSlot, std::int64_t(i)}, 23);
    }
    const Box send{x + 17, y + h - 21, 50, 14}, close{x + 68, y + h - 21, 50, 14};
    ui::legacy::button(p, tooltip::gt(1001), send, 23);
    hit(p, send, {K::Send}, 23);
    ui::legacy::button(p, tooltip::gt(1002), close, 23);
    hit(p, close, {K::CloseWrite}, 23);
}

// A missing header gives empty sender, subject and date, while the body and the buttons are still
// drawn.
void read_window(ui::Paint& p, Box r, const Messenger& m) {
    if (!m.reading) return;
    const float x = r.x, y = r.y, w = r.w, h = r.h;
    const Letter* l = letter_of(m);
    const std::string from = l ? l->from : std::string(), date = l ? l->date : std::string();
    frame(p, r, tooltip::fmt(1054, l ? l->subject : std::string()), 16, false);
    p.quad({x + 5, y + 21, w - 10, 14}, DARK, 17);
    p.quad({x + 5, y + 35, w - 10, 1}, LINE, 18);
    const auto [day, time] = split_date(date);
    label(p, tooltip::fmt(1014, from, day, time), {x + 8, y + 23, w - 52}, TEXT, ui::LEFT, 19);
    const Box wiki{x + w - 41, y + 21, 34, 13};
    ui::legacy::button(p, i18n::tr("wiki.letter_button"), wiki, 16);
    hit(p, wiki, {K::LetterWiki}, 16);
    const bool staff = from == STAFF;
    if (staff) {
        const Box box{x + w - 120, y + 38, 114, h - 65};
        p.quad(box, STAFF_BOX, 17);
        border(p, box, STAFF_EDGE, 18);
    }
    const ShownList* shown = shown_with_reading(m);
    const bool items = shown && !shown->items.empty();
    // Items take 52 more from the height, exactly what the taller window adds in packets.cpp: 182
    // - 66 and 234 - 118 both leave 116, so the same 11 lines fit either way.
    body(p, m.reading->body, {x + 8, y + 39, w - 16 - (staff ? 120.0f : 0.0f), items ? h - 118 : h - 66}, 19);
    if (items) {
        p.quad({x + 5, y + h - 77, w - 10, 1}, LINE, 18);
        // The label counts the full list, while the loop below draws no more than SHOW_SLOTS of
        // it.
        const auto held = std::ranges::count_if(shown->items, [](const Shown& s) { return s.with_sender; });
        label(p,
              i18n::fill(i18n::tr("friends.shown_items"),
                         {{"held", std::to_string(held)}, {"n", std::to_string(shown->items.size())}, {"name", from}}),
              {x + 8, y + h - 74, w - 16}, TEXT, ui::LEFT, 19);
        for (std::size_t i = 0; i < shown->items.size() && i < SHOW_SLOTS; ++i) {
            const Box c = cell(r, i, 60);
            const bool with = shown->items[i].with_sender;
            p.quad(c, SLOT, 17);
            border(p, c, with ? HELD_EDGE : GONE_EDGE, 18);
            // An item the sender no longer has gets a question mark here, because pictures() adds
            // no picture for it.
            if (!with) label(p, "?", {c.x, c.y + 9, CELL}, GONE_MARK, ui::CENTRE, 19);
        }
    }
    p.quad({x + 5, y + h - 25, w - 10, 1}, LINE, 18);
    p.quad({x + 5, y + h - 24, w - 10, 18}, DARK, 17);
    // Each row holds the offset from the window's left edge, the width, the text number and the
    // action. The last button ends at 191 + 50 = 241, inside the narrower window.
    const std::array<std::tuple<float, float, std::uint32_t, Act>, 5> buttons{{
        {7, 50, 1010, {K::ReplyRead}},
        {58, 50, 1011, {K::DeleteRead}},
        {109, 40, 1012, {K::Previous}},
        {150, 40, 1013, {K::Next}},
        {191, 50, 1002, {K::Close, 0, LETTER_READ}},
    }};
    for (const auto& [bx, bw, t, act] : buttons) {
        const Box b{x + bx, y + h - 21, bw, 14};
        ui::legacy::button(p, tooltip::gt(t), b, 16);
        hit(p, b, act, 16);
    }
}

// The width depends on the letter in m.reading, so that must be set before this is called. A
// window already at the right size is left where it is; otherwise it is opened again at its old
// corner, pulled left or up if needed. One at x 350 that grows to 370 wide moves to 640 - 370 =
// 270.
void place_read(ui::Panes& panes, const Messenger& m, float h) {
    bool staff = false;
    if (m.reading)
        if (auto it = m.letters.find(m.reading->key); it != m.letters.end()) staff = it->second.from == STAFF;
    const float w = staff ? STAFF_W : READ_W;
    if (const std::optional<ui::Rect> at = panes.rect(LETTER_READ)) {
        if (at->width() == w && at->height() == h) return;
        panes.open(LETTER_READ, {std::min(at->x0, SCREEN_W - w), std::min(at->y0, PLAY_H - h)}, {w, h});
        return;
    }
    panes.open(LETTER_READ, {std::min(100.0f, SCREEN_W - w), 100}, {w, h});
}

// Works from the pane rectangles and the model alone, so a window that has no rectangle gives no
// pictures. Without an inventory the writing slots stay bare, but the items of a received letter
// still appear, as they come from the letter's own list.
std::vector<Picture> shown_items(const Messenger& m, const ui::Panes& panes, const inventory::Inventory* inventory) {
    std::vector<Picture> out;
    if (const std::optional<ui::Rect> at = panes.rect(LETTER_WRITE)) {
        const Box r{at->x0, at->y0, at->width(), at->height()};
        for (std::size_t i = 0; i < SHOW_SLOTS; ++i) {
            const auto& s = m.show_slots[i];
            if (!s || !inventory) continue;
            const auto it = inventory->items.find(s->bag);
            // The slot remembers both the bag place and the item chosen, and the picture is shown
            // while the two still agree. The slot itself is not cleared here.
            if (it == inventory->items.end() || it->second != s->item) continue;  // moved, used or changed
            const Box c = cell(r, i, 59);
            out.push_back({LETTER_WRITE, c.x, c.y, CELL, CELL, s->item, std::nullopt});
        }
    }
    if (const std::optional<ui::Rect> at = panes.rect(LETTER_READ))
        if (const ShownList* shown = shown_with_reading(m)) {
            const Box r{at->x0, at->y0, at->width(), at->height()};
            for (std::size_t i = 0; i < shown->items.size() && i < SHOW_SLOTS; ++i) {
                const Shown& s = shown->items[i];
                const Box c = cell(r, i, 60);
                // An item no longer with the sender still gets an entry, with its item empty, so
                // the result keeps one entry for each drawn slot.
                out.push_back({LETTER_READ, c.x, c.y, CELL, CELL, s.with_sender ? s.item : std::nullopt, s.with_sender});
            }
        }
    return out;
}

void pictures(ecs::Res<Messenger> messenger, ecs::Res<ui::Panes> panes, std::optional<ecs::Res<inventory::Inventory>> inventory,
              std::optional<ecs::ResMut<windows::Pictures>> out) {
    if (!out) return;
    const std::vector<Picture> wanted = shown_items(*messenger, *panes, inventory ? &**inventory : nullptr);
    // Works on a copy: the entries owned by LETTER_SHOW are replaced and those of other owners
    // kept. The result is written back if it differs, so an unchanged set of pictures does not
    // count as a change.
    windows::Pictures next = (*out).read();
    std::erase_if(next.entries, [](const windows::Pictures::Entry& e) { return e.source == LETTER_SHOW; });
    for (const Picture& p : wanted)
        if (p.item) next.entries.push_back({*p.item, LETTER_SHOW, windows::Rect{p.x, p.y, p.x + p.w, p.y + p.h}});
    out->set_if_neq(std::move(next));
}

}  // namespace friends
