// The module's one painter (friends::build): whenever the panes or the model change, every
// window of the module is thrown away and those that are open are drawn again from the
// model. This file holds the shared frame and hit areas, the friend window with its three
// tabs and the friend-request window; the letter windows are in letters.cpp.
#include <array>

#include "engine/base/text.hpp"
#include "friends/colours.hpp"
#include "friends/systems.hpp"
#include "tooltip/texts.hpp"
#include "ui/legacy.hpp"
#include "ui/text.hpp"
#include "vocab/friends/rooms.hpp"
#include "vocab/windows/windows.hpp"

namespace friends {

using namespace engine::ecs;
using K = Act::Kind;
using ui::Box;
using ui::legacy::label;

namespace {

// Row k of a list starts at r.y + 59 + 13 * k, so the third row (k = 2) starts 85 below the
// window's top. The three tabs paint and place their hit areas by this same sum, which keeps a
// click on the row the player sees.
constexpr float ROW = 13, FIRST_ROW = 59, TAB_W = 53;
// Indexed by tab number, not sorted by text id: friends_window draws friends for 0, letters for 1
// and rooms for the rest, so these captions must keep that order.
constexpr std::array<std::uint32_t, 3> TAB_TEXTS = {1032, 1034, 1033};
// Offsets from the strip's left edge (r.x + 5). They are set by hand and run close to, but not
// equal to, the tab edges at 0, 53 and 106.
constexpr std::array<float, 3> TAB_TEXT_X = {0, 54, 107};

// The window ids in painting order.
constexpr std::array<std::string_view, 12> WINDOWS = {FRIENDS,      FRIEND_ADD,   LETTER_WRITE, LETTER_READ,
                                                      "chat_room0", "chat_room1", "chat_room2", "chat_room3",
                                                      "chat_room4", "chat_room5", "chat_room6", "chat_room7"};

// The chosen tab starts one unit higher and has no line beneath it, so it runs into the page
// below; the other two are closed off by a line at y + 41. Swapping the branches' heights would
// break that join.
void tab_strip(ui::Paint& p, Box r, std::uint8_t tab) {
    const float x = r.x, y = r.y;
    p.quad({x + 5, y + 21, r.w - 10, 20}, DARK, 10);
    for (std::size_t i = 0; i < 3; ++i) {
        const float tx = x + 5 + TAB_W * float(i);
        const bool on = i == tab;
        if (on) {
            p.quad({tx, y + 23, 53, 1}, LINE, 11);
            p.quad({tx - 1, y + 23, 1, 19}, LINE, 11);
            p.quad({tx + 52, y + 23, 1, 19}, LINE, 11);
            p.quad({tx, y + 24, 52, 18}, TAB_ON, 11);
        } else {
            p.quad({tx, y + 24, 53, 1}, LINE, 11);
            p.quad({tx + 52, y + 24, 1, 18}, LINE, 11);
            p.quad({tx, y + 41, 53, 1}, LINE, 11);
            p.quad({tx, y + 25, 52, 16}, TAB_OFF, 11);
        }
        label(p, tooltip::gt(TAB_TEXTS[i]), {x + 5 + TAB_TEXT_X[i], y + 26, 52}, on ? BRIGHT : TEXT, ui::CENTRE, 12);
        // The tab number travels in the act. The chosen tab keeps its hit area too, so picking it
        // again sends the same act.
        hit(p, {tx, y + 23, 53, 19}, {K::Tab, std::int64_t(i)}, 9);
    }
    // Carries the page's top line on from the last tab: 5 + 3 * 53 = 164, and a width of r.w - 169
    // ends it 5 short of the right edge.
    p.quad({x + 164, y + 41, r.w - 169, 1}, LINE, 11);
}

void refuse_box(ui::Paint& p, Box r, bool on) {
    const std::string t = tooltip::gt(1035);
    // The caption's width is estimated at 4.2 per character, not measured. Ten characters give 42,
    // so the hit area starts 58 left of `right` and spans both the check box and its caption.
    const float cw = float(text::char_count(t)) * 4.2f, right = r.x + r.w - 7;
    label(p, t, {right - cw - 10, r.y + 26, cw + 10}, TEXT, ui::RIGHT, 12);
    ui::legacy::check(p, {right - cw - 15, r.y + 27}, on, 9);
    hit(p, {right - cw - 16, r.y + 25, cw + 16, 14}, {K::RefuseChat}, 9);
}

// The tab's scroll bar and its buttons along the bottom.
void list_foot(ui::Paint& p, Box r, const Messenger& m, std::size_t count, std::span<const std::pair<std::uint32_t, K>> buttons,
               float first_x = 7) {
    // The bar starts at 59 and is r.h - 84 high, which leaves 25 at the bottom for the row of
    // buttons. The returned boxes are its two arrows, which scroll by one entry each; first_row is
    // shared by the three tabs and is not clamped here.
    const auto [up, down] = ui::legacy::scrollbar(p, {r.x + r.w - 17, r.y + FIRST_ROW, r.h - 84}, LIST_ROWS, count, m.first_row, 9);
    hit(p, up, {K::Scroll, -1}, 9);
    hit(p, down, {K::Scroll, 1}, 9);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Buttons are 50 wide at a step of 51, leaving a gap of one. With first_x at 7, the fourth
        // one covers 160 to 210.
        const Box b{r.x + first_x + 51 * float(i), r.y + r.h - 20, 50, 14};
        ui::legacy::button(p, tooltip::gt(buttons[i].first), b, 9);
        hit(p, b, {buttons[i].second}, 9);
    }
}

// The rows of the list on screen: (row on screen, entry index).
template <class F>
void rows(const Messenger& m, std::size_t count, F&& each) {
    // Both limits are needed: the first stops at the page's height, the second at the list's end.
    // With 20 entries and first_row 15, at most entries 15 to 19 are visited; a first_row at or
    // past the count visits nothing.
    for (std::size_t k = 0; k < LIST_ROWS && m.first_row + k < count; ++k) each(k, m.first_row + k);
}

// The longest prefix of whole characters that fits one row of `width` at the windows' scale,
// so that a long name never wraps onto the row below.
std::string_view one_line(std::string_view t, float width) {
    // The row's width is divided by the scale because the loop compares it with a text width
    // measured before scaling.
    const float room = width / ui::legacy::TEXT_SCALE;
    while (!t.empty() && ui::text_width(t, false) > room) t = text::cut_chars(t, text::char_count(t) - 1);
    // This is a view into the caller's text, so that text must outlive it; a temporary passed
    // inside a label call lasts until that statement ends. If not even the first character fits,
    // the view is empty.
    return t;
}

void highlight(ui::Paint& p, Box r, float ry, bool on) {
    // Starting at 5 with a width of r.w - 22, the bar ends at r.w - 17, exactly where list_foot
    // puts the scroll bar. Layer 10 keeps it under the row's text on 12.
    if (on) p.quad({r.x + 5, ry, r.w - 22, 13}, HIGHLIGHT, 10);
}

void friends_tab(ui::Paint& p, Box r, const Messenger& m) {
    const float x = r.x, y = r.y;
    const std::array<float, 1> columns{88};
    ui::legacy::list_box(p, {x + 5, y + 42, r.w - 10, r.h - 45}, columns, 9);
    label(p, tooltip::gt(1021), {x + 9, y + 44, 88}, BRIGHT, ui::LEFT, 12);
    label(p, tooltip::gt(1022), {x + 97, y + 44, 60}, TEXT, ui::LEFT, 12);
    rows(m, m.friends.size(), [&](std::size_t k, std::size_t n) {
        const float ry = y + FIRST_ROW + ROW * float(k);
        // friend_row is an entry index, not a row on screen, so the highlight scrolls along with
        // its friend.
        const bool on = m.friend_row == n;
        highlight(p, r, ry, on);
        const Friend& f = m.friends[n];
        label(p, one_line(f.name, 88), {x + 8, ry + 1, 88}, on ? ON_HIGHLIGHT : TEXT, ui::LEFT, 12);
        label(p, state_text(f.state), {x + 100, ry + 1, r.w - 118}, on ? ON_HIGHLIGHT : TEXT, ui::LEFT, 12);
        // The act carries the entry index n. With first_row at 5, a click on the third visible row
        // sends 7, so no later step has to add the scroll offset.
        hit(p, {x + 5, ry, r.w - 23, 13}, {K::PickFriend, std::int64_t(n)}, 9);
    });
    // Each pair is a caption's text id and the act it sends, laid out from left to right by
    // list_foot.
    constexpr std::array<std::pair<std::uint32_t, K>, 4> BUTTONS{
        {{1018, K::AddFriend}, {1019, K::DeleteFriend}, {1020, K::ChatFriend}, {1015, K::Write}}};
    list_foot(p, r, m, m.friends.size(), BUTTONS);
}

void letters_tab(ui::Paint& p, Box r, const Messenger& m) {
    const float x = r.x, y = r.y;
    const std::array<float, 3> columns{25, 70, 130};
    ui::legacy::list_box(p, {x + 5, y + 42, r.w - 10, r.h - 45}, columns, 9);
    // An empty list does not count as all ticked. Comparing sizes first is only a shortcut; the
    // search by key is what decides, since three ticks for three letters prove nothing if one
    // tick's key is not among the letters.
    const bool all = !m.letters.empty() && m.ticked.size() >= m.letters.size() &&
                     std::ranges::all_of(m.letters, [&](const auto& l) { return m.ticked.contains(l.first); });
    ui::legacy::check(p, {x + 6, y + 45}, all, 9);
    hit(p, {x + 5, y + 42, 10, 16}, {K::TickAll}, 9);
    p.crop("win_mail.OZT", {x + 16, y + 45, 13, 9}, {0, 0, 13, 9}, 11);
    label(p, tooltip::gt(1028), {x + 34, y + 44, 60}, TEXT, ui::LEFT, 12);
    label(p, tooltip::gt(1029), {x + 79, y + 44, 60}, TEXT, ui::LEFT, 12);
    label(p, tooltip::gt(1030), {x + 139, y + 44, 60}, TEXT, ui::LEFT, 12);
    // Gives the letters positions, so that rows can reach entry n directly. The pointers lead into
    // m.letters, which stays unchanged while the tab is painted.
    std::vector<std::pair<std::uint16_t, const Letter*>> list;
    for (const auto& [key, l] : m.letters) list.emplace_back(key, &l);
    rows(m, list.size(), [&](std::size_t k, std::size_t n) {
        const float ry = y + FIRST_ROW + ROW * float(k);
        const auto [key, l] = list[n];
        // Letters are chosen and ticked by key, unlike friends, which go by index, so a letter
        // stays chosen when others are added or removed around it.
        const bool on = m.letter_row == key;
        highlight(p, r, ry, on);
        const engine::render::Color c = on ? ON_HIGHLIGHT : TEXT;
        ui::legacy::check(p, {x + 6, ry + 2}, m.ticked.contains(key), 9);
        if (l->read) p.crop("win_mail.OZT", {x + 16, ry + 1, 13, 10}, {0, 9, 13, 19}, 11);
        else p.crop("win_mail.OZT", {x + 16, ry + 2, 13, 9}, {0, 0, 13, 9}, 11);
        label(p, one_line(l->from, 41), {x + 34, ry + 1, 41}, c, ui::LEFT, 12);
        label(p, split_date(l->date).first, {x + 75, ry + 1, 60}, c, ui::CENTRE, 12);
        label(p, one_line(l->subject, r.w - 157), {x + 139, ry + 1, r.w - 157}, c, ui::LEFT, 12);
        // The tick area covers 5 to 15 and the next one starts at 15, so a click ticks a letter or
        // opens its row as the choice, never both.
        hit(p, {x + 5, ry, 10, 13}, {K::Tick, key}, 9);
        hit(p, {x + 15, ry, r.w - 33, 13}, {K::PickLetter, key}, 9);
    });
    constexpr std::array<std::pair<std::uint32_t, K>, 4> BUTTONS{
        {{1015, K::Write}, {1027, K::Read}, {1010, K::Reply}, {1011, K::DeleteTicked}}};
    list_foot(p, r, m, list.size(), BUTTONS);
}

void rooms_tab(ui::Paint& p, Box r, const Messenger& m) {
    const float x = r.x, y = r.y, w = r.w, h = r.h;
    p.quad({x + 5, y + h - 24, w - 10, 21}, DARK, 10);
    p.quad({x + 5, y + 42, w - 10, 16}, TAB_ON, 10);
    p.quad({x + 5, y + 58, w - 10, 1}, LINE, 11);
    p.quad({x + 5, y + h - 25, w - 10, 1}, LINE, 11);
    label(p, tooltip::gt(1026), {x + 9, y + 44, w - 10}, TEXT, ui::LEFT, 12);
    rows(m, m.rooms.size(), [&](std::size_t k, std::size_t n) {
        const float ry = y + FIRST_ROW + ROW * float(k);
        const Room& room = m.rooms[n];
        // A room is known by its window id, both in this comparison and in the act below, where
        // the number is just a 0 filler.
        const bool on = m.room_row == room.window;
        highlight(p, r, ry, on);
        label(p, one_line(room_title(room), w - 26), {x + 8, ry + 1, w - 26}, on ? ON_HIGHLIGHT : TEXT, ui::LEFT, 12);
        hit(p, {x + 5, ry, w - 23, 13}, {K::PickRoom, 0, room.window}, 9);
    });
    constexpr std::array<std::pair<std::uint32_t, K>, 1> BUTTONS{{{1025, K::HideRooms}}};
    list_foot(p, r, m, m.rooms.size(), BUTTONS);
}

}  // namespace

void frame(ui::Paint& p, Box r, std::string_view title, std::int32_t layer, bool resizable) {
    // The see-through frame's body (black at 179/255) at full strength: the world and the
    // windows below do not show through these windows.
    constexpr float SOLID = 255.0f / 179.0f;
    ui::legacy::frame_see(p, r, title, layer, resizable, SOLID);
    // Act a belongs to the left title button, b to the right one. Both close the window by
    // default; the write window changes only the right one, while a chat room hides on the left
    // and leaves on the right.
    Act a{K::Close, 0, p.id}, b{K::Close, 0, p.id};
    if (p.id == LETTER_WRITE) b = {K::CloseWrite};
    if (is_room(p.id)) a = {K::HideRoom, 0, p.id}, b = {K::LeaveRoom, 0, p.id};
    hit(p, {r.x + r.w - 27, r.y + 8, 9, 9}, a, layer);
    hit(p, {r.x + r.w - 16, r.y + 8, 9, 9}, b, layer);
}

Entity hit(ui::Paint& p, Box rect, Act act, std::int32_t layer) {
    // The area lies five layers above the layer given, so callers pass their window's base layer:
    // 9 becomes 14, over labels on 12, and 30 becomes 35, over the name field on 33.
    const Entity e = p.quad(rect, HIT, layer + 5);
    auto c = p.entity(e);
    c.insert(engine::ui::Button{}).insert(act);
    if (!act.silent()) c.insert(ui::Clicks{});
    return e;
}

std::string state_text(std::uint8_t state) {
    // Must be tested before the range below, which would also take 0xFD. The values 0xFC, 0xFE and
    // 0xFF share the second text.
    if (state == 0xFD) return tooltip::gt(1041);
    if (state >= 0xFC) return tooltip::gt(1039);
    std::string t = tooltip::gt(1042);
    // The state counts from 0 but is shown from 1, padded to two places: 0 gives " 1" and 11 gives
    // "12".
    const std::string n = fmt::format("{:>2}", unsigned(state) + 1);
    // The text's placeholder is filled by hand, wherever it occurs; the search goes on after the
    // inserted number, so that is not scanned again.
    for (std::size_t at = t.find("%2d"); at != std::string::npos; at = t.find("%2d", at + n.size())) t.replace(at, 3, n);
    return t;
}

void friends_window(ui::Paint& p, Box r, const Messenger& m) {
    frame(p, r, tooltip::gt(990), 9, true);
    tab_strip(p, r, m.tab);
    refuse_box(p, r, m.refuse_chat);
    // Any tab number above 1 ends up at the rooms.
    if (m.tab == 0) friends_tab(p, r, m);
    else if (m.tab == 1) letters_tab(p, r, m);
    else rooms_tab(p, r, m);
}

void add_window(ui::Paint& p, Box r) {
    frame(p, r, tooltip::gt(1023), 30, false);
    p.quad({r.x + 35, r.y + 35, 80, 14}, DARK, 31);
    p.field("name", {r.x + 37, r.y + 36, 78, 12}, 10, false, 33);
    // Each box serves both the drawn button and its hit area, so the two cannot drift apart.
    const Box ok{r.x + 23, r.y + 61, 50, 20}, cancel{r.x + 78, r.y + 61, 50, 20};
    ui::legacy::button(p, tooltip::gt(228), ok, 30);
    hit(p, ok, {K::AddOk}, 30);
    ui::legacy::button(p, tooltip::gt(229), cancel, 30);
    hit(p, cancel, {K::AddCancel}, 30);
}

void build(ui::Canvas canvas, Res<ui::Panes> panes, Res<Messenger> messenger) {
    // With neither resource changed, the last painting stays. Anything these windows show must
    // therefore come from one of the two, or a change to it will not appear.
    if (!panes.is_changed() && !messenger.is_changed()) return;
    const Messenger& m = *messenger;
    for (std::string_view id : WINDOWS) {
        // Drawn in the registry's order like every window (not on the top camera, which would
        // put them over windows opened later); the item models they overlap are hidden.
        ui::Paint p = canvas.paint(id);
        // Looked up only after canvas.paint, so a window that has just closed loses its old
        // drawing too and is then left empty.
        const std::optional<ui::Rect> at = panes->rect(id);
        if (!at) continue;
        // A chat window that is open but whose id belongs to no room in the model matches no
        // branch below and stays empty.
        const Box r{at->x0, at->y0, at->width(), at->height()};
        if (id == FRIENDS) friends_window(p, r, m);
        else if (id == FRIEND_ADD) add_window(p, r);
        else if (id == LETTER_WRITE) write_window(p, r, m);
        else if (id == LETTER_READ) read_window(p, r, m);
        else if (const auto room = std::ranges::find(m.rooms, id, &Room::window); room != m.rooms.end())
            room_window(p, r, m, *room, room_layer(*panes, id));
    }
}

}  // namespace friends
