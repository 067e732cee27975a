// The tab sidebar's rows and drawing, the touch build's tab strip count, and the wheel.
#include "chatwin/desktop/sidebar.hpp"

#include <algorithm>
#include <cmath>

#include "chatwin/draw.hpp"
#include "gm/fit.hpp"
#include "i18n/i18n.hpp"
#include "ui/text.hpp"

namespace chatwin {

using engine::ecs::Entity;

namespace {

// A one-channel tab of a public channel: listed under "Global".
bool public_tab(const Tab& t) {
    const auto* list = t.chans();
    return list && list->size() == 1 && list->front().is_public();
}

bool online_friend(std::span<const friends::Friend> friends, std::string_view name) {
    // An offline friend and a stranger both give false, so their threads get the same grey dot and
    // sort together.
    return std::any_of(friends.begin(), friends.end(),
                       [&](const friends::Friend& f) { return f.online() && same_name(f.name, name); });
}

constexpr float ROW = 13;
constexpr float HEADING_GAP = 5;
constexpr float TOP = 21, BOTTOM = 21;  // the column below the title bar and above the input row

}  // namespace

// [SECTION] Rows

std::vector<Row> sidebar(std::span<const Tab> tabs, std::span<const friends::Friend> friends) {
    // The three passes over the tabs split them without overlap: plain channel tabs, whisper
    // threads, and tabs of one public channel. Each row keeps its tab's index in the original
    // list, so sorting does not change what a press opens or closes. The indices hold only until
    // the tabs change, so the rows are built anew for each use.
    std::vector<Row> rows;
    rows.push_back(Row::Heading{std::string(i18n::tr("chatwin.channels"))});
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (!tabs[i].is_thread() && !public_tab(tabs[i])) rows.push_back(Row::TabRow{i, false});
    std::vector<Row::TabRow> threads;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (const std::string* p = tabs[i].partner()) threads.push_back({i, online_friend(friends, *p)});
    if (!threads.empty()) {
        rows.push_back(Row::Heading{std::string(i18n::tr("chatwin.whispers"))});
        // Online threads move up while both groups keep their tab order: A offline, B online, C
        // offline, D online becomes B, D, A, C. A plain partition could shuffle names within a
        // group from one frame to the next.
        std::stable_partition(threads.begin(), threads.end(), [](const Row::TabRow& t) { return t.online; });
        for (const Row::TabRow& t : threads) rows.push_back(t);
    }
    rows.push_back(Row::Heading{std::string(i18n::tr("chatwin.global"))});
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (public_tab(tabs[i])) rows.push_back(Row::TabRow{i, false});
    if (!friends.empty()) {
        rows.push_back(Row::Heading{std::string(i18n::tr("chatwin.friends"))});
        std::vector<Row::FriendRow> listed;
        for (const friends::Friend& f : friends) listed.push_back({f.name, f.online()});
        std::stable_partition(listed.begin(), listed.end(), [](const Row::FriendRow& f) { return f.online; });
        for (Row::FriendRow& f : listed) rows.push_back(std::move(f));
    }
    return rows;
}

// [SECTION] Tab strip

std::vector<TabItem> tab_items(std::span<const Tab> tabs) {
    std::vector<TabItem> items;
    std::optional<std::size_t> first_thread, first_unread;
    std::uint32_t thread_unread = 0;
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const Tab& t = tabs[i];
        if (t.is_thread()) {
            // All threads fold into one item, which leads to the first thread with unread lines,
            // or to the first thread if there are none. Threads at 3, 5 and 7 with 0, 2 and 1
            // unread give target 5 and a count of 3.
            if (!first_thread) first_thread = i;
            if (!first_unread && t.unread > 0) first_unread = i;
            thread_unread += t.unread;
            continue;
        }
        const auto& list = *t.chans();
        items.push_back({t.title, i, list.size() == 1 ? CHAN_COLOURS[list.front()].colour : PARCHMENT, t.unread});
    }
    if (first_thread) {
        // The whispers item takes at most the seventh place: with four other tabs it comes last,
        // with nine it goes in at index 6 and pushes the rest back.
        const std::size_t at = std::min<std::size_t>(items.size(), 6);
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at),
                     TabItem{std::string(i18n::tr("chatwin.whispers")), first_unread.value_or(*first_thread), GOLD,
                             thread_unread});
    }
    return items;
}

std::vector<Flowed> tab_flow(std::span<const TabItem> items, float width) {
    std::vector<Flowed> out;
    std::size_t row = 0;
    float x = 0;
    for (const TabItem& item : items) {
        // The width is the scaled label plus 18 px, and 16 more when there is an unread count, so
        // an arriving message can push later items onto another row.
        float w = std::ceil(ui::text_width(item.label, false) * TEXT_SCALE + 18 + (item.unread > 0 ? 16 : 0));
        w = std::min(w, width);
        // The x > 0 test keeps an item that fills the whole width from leaving an empty row before
        // it. With a width of 200, items of 90, 80 and 60 give the first two on row 0 and the
        // third at the start of row 1.
        if (x > 0 && x + w > width) {
            ++row;
            x = 0;
        }
        out.push_back({row, x, w});
        x += w;
    }
    return out;
}

std::size_t tab_rows(const ChatWin& chat, float width, bool phone) {
    if (!phone) return 0;
    if (chat.selected < chat.tabs.size() && chat.tabs[chat.selected].is_thread()) return 0;
    const std::vector<Flowed> flow = tab_flow(tab_items(chat.tabs), width - 10);
    // Without any items one row is still reserved. Otherwise the last item's row number plus one
    // is the count, since the flow never goes back to an earlier row.
    return flow.empty() ? 1 : flow.back().row + 1;
}

// [SECTION] Drawing

namespace {

struct RowAt {
    float x, y;  // the window's left edge, the row's top
    float yc() const { return y + ROW / 2; }
};

void dot(ui::Paint& p, const RowAt& r, Color colour) { round(p, p.quad({r.x + 9, r.yc() - 3, 6, 6}, colour, 6)); }

void heading(ui::Paint& p, const RowAt& r, std::string_view text) {
    p.quad({r.x + 5, r.y, 104, ROW}, rgb(DARK_PANEL), 5);
    label(p, text, {r.x + 9, r.y + 2.18f, 96}, engine::render::WHITE, ui::LEFT, 6);
}

// A whisper thread's close mark; the right limit its label keeps clear of.
float close_mark(ui::Paint& p, const RowAt& r, std::size_t tab) {
    round(p, p.quad({r.x + 97, r.yc() - 5, 10, 10}, rgb(BROWN_EDGE), 6));
    constexpr float ANGLES[] = {45, -45};
    cross(p, r.x + 102, r.yc(), 12, 0.5f, rgb(PARCHMENT), 7, ANGLES);
    hit(p, {r.x + 97, r.yc() - 5, 10, 10}, Act::CloseTab{tab}, 3);
    // The limit is 3 px left of the mark, so the row's own hit, which ends there, does not overlap
    // the close hit.
    return r.x + 94;
}

void tab_row(ui::Paint& p, const RowAt& r, const ChatWin& chat, const Row::TabRow& row) {
    const Tab& tab = chat.tabs[row.tab];
    const bool selected = row.tab == chat.selected;
    if (selected) p.quad({r.x + 5, r.y, 104, ROW}, rgb(SELECTION_GREY), 5);
    float right = r.x + 106;
    if (tab.is_thread()) {
        right = close_mark(p, r, row.tab);
        dot(p, r, rgb(row.online ? ONLINE_GREEN : DIM_GREY));
    } else {
        const auto& list = *tab.chans();
        dot(p, r, list.size() == 1 ? chan_colour(list.front()) : rgb(PARCHMENT));
    }
    // The badge is placed against the current limit and then moves it left by its width plus 2, so
    // this must come after close_mark and before the room is measured. The selected tab shows no
    // badge.
    if (tab.unread > 0 && !selected) right -= badge(p, tab.unread, right, r.y) + 2;
    // For a channel tab without a badge, room is 106 - 5 = 101, so the title is cut at 88 px;
    // starting at 17 it ends at 105, inside the limit. In a thread the limit is 94, which leaves
    // 76 px for the title.
    const float room = right - (r.x + 5);
    label(p, gm::fit(tab.title, room - 13), {r.x + 17, r.yc() - 4.32f, room - 12},
          selected ? engine::render::BLACK : rgb(PARCHMENT), ui::LEFT, 6);
    hit(p, {r.x + 5, r.y, room, ROW}, Act::OpenTab{row.tab}, 3);
}

void friend_row(ui::Paint& p, const RowAt& r, const Row::FriendRow& row) {
    const Color colour = rgb(row.online ? PARCHMENT : DIM_GREY);
    dot(p, r, rgb(row.online ? ONLINE_GREEN : DIM_GREY));
    label(p, gm::fit(row.name, 88), {r.x + 17, r.yc() - 4.32f, 90}, colour, ui::LEFT, 6);
    hit(p, {r.x + 5, r.y, 104, ROW}, Act::FriendThread{row.name}, 3);
}

}  // namespace

void draw_sidebar(ui::Paint& p, const SidebarIn& in) {
    const std::vector<Row> rows = sidebar(in.chat.tabs, in.friends);
    const float bottom = in.rect.y + in.rect.h - BOTTOM;
    float y = in.rect.y + TOP;
    bool first = true;
    // Scrolling skips whole rows, so the first row shown may belong to a heading that is no longer
    // in view. An offset beyond the end simply draws nothing.
    for (std::size_t i = in.chat.tab_scroll; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const auto* head = std::get_if<Row::Heading>(&row);
        // The step is taken before a row rather than after it, because the space depends on what
        // comes next: 18 px to a heading, 13 to another row. The first row drawn gets none, so it
        // sits at the top even when it is a heading.
        if (!first) y += ROW + (head ? HEADING_GAP : 0);
        // A row that would only partly fit is left out, which keeps the column clear of the input
        // row.
        if (y + ROW > bottom) break;
        first = false;
        const RowAt at{in.rect.x, y};
        if (head) heading(p, at, head->text);
        else if (const auto* t = std::get_if<Row::TabRow>(&row)) tab_row(p, at, in.chat, *t);
        else friend_row(p, at, std::get<Row::FriendRow>(row));
    }
}

// [SECTION] Wheel

WheelAreas WheelAreas::of(ui::Box w) {
    // These areas repeat the drawing's layout by hand: the list begins at 110 and 37 like
    // ListBox's rows and ends 18 px before the right edge, which leaves out the scroll bar. The
    // side area is the 104 px of the sidebar's rows. A change of layout must be made here as well.
    return {ui::Rect{w.x + 110, w.y + 37, w.x + 110 + (w.w - 128), w.y + w.h - BOTTOM},
            ui::Rect{w.x + 5, w.y + TOP, w.x + 109, w.y + w.h - BOTTOM}};
}

namespace {

// scroll moved by `by` entries, kept between the newest and the oldest shown entry.
void scroll_list(ChatWin& chat, std::int64_t by) {
    const auto shown = static_cast<std::int64_t>(chat.shown().size());
    const std::int64_t now = static_cast<std::int64_t>(chat.scroll);
    // The sum is signed, so a step past the newest entry becomes 0 instead of wrapping around. The
    // upper limit is one less than the number shown, so at least one entry stays in view; with
    // none shown the result is 0.
    const auto next = static_cast<std::size_t>(std::clamp<std::int64_t>(now + by, 0, std::max<std::int64_t>(shown - 1, 0)));
    if (next != chat.scroll) {
        chat.scroll = next;
        chat.rows_changed = true;
    }
    // This stands outside the change test, so a wheel step toward newer lines clears the unseen
    // count even when the list is already at the bottom.
    if (next == 0) chat.unseen = 0;
}

void scroll_side(ChatWin& chat, std::span<const friends::Friend> friends, float height, std::int64_t by) {
    const auto rows = static_cast<std::int64_t>(sidebar(chat.tabs, friends).size());
    // The 42 is TOP plus BOTTOM. A window 300 px high has room for 19 whole rows, so a sidebar of
    // 25 rows can scroll by 6 at most.
    const auto visible = static_cast<std::int64_t>(std::floor((height - 42) / ROW));
    const auto next = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(chat.tab_scroll) + by, 0, std::max<std::int64_t>(rows - visible, 0)));
    if (next == chat.tab_scroll) return;
    chat.tab_scroll = next;
    chat.rows_changed = true;
}

}  // namespace

void wheel_step(ChatWin& chat, std::span<const friends::Friend> friends, ui::Box window, const WheelInput& in,
                std::optional<float>& drag) {
    const WheelAreas areas = WheelAreas::of(window);
    if (in.wheel != 0) {
        // Only the direction counts: however large the wheel amount, one call moves the list by
        // two entries or the sidebar by one row. The sign is turned for the sidebar, because its
        // offset grows downward while the list's grows toward older lines.
        const std::int64_t s = in.wheel > 0 ? 1 : -1;  // away from the player: older lines
        if (areas.list.contains(in.at)) scroll_list(chat, 2 * s);
        else if (areas.side.contains(in.at)) scroll_side(chat, friends, window.h, -s);
    }
    // A drag can begin only inside the list, but once begun it goes on when the pointer leaves it,
    // until the button is released.
    if (in.pressed_now && areas.list.contains(in.at)) drag = in.at.y;
    if (!in.held) {
        drag.reset();
        return;
    }
    if (!drag || std::abs(in.at.y - *drag) < ROW) return;
    // Whole rows are used up and the rest is kept for the next frame: from 100 to 130 is 30 px, so
    // the list moves two entries and the start becomes 126, with 4 px left over. Setting the start
    // to the pointer instead would lose slow movement.
    const auto n = static_cast<std::int64_t>((in.at.y - *drag) / ROW);  // dragging down goes back in time
    scroll_list(chat, n);
    *drag += ROW * static_cast<float>(n);
}

void wheel(WheelWorld w, engine::ecs::ResMut<ChatWin> chat, engine::ecs::Local<std::optional<float>> drag) {
    float amount = 0;
    for (const engine::input::MouseWheel& m : w.wheels.read()) amount += m.y;
    if (!w.display || (*w.display)->touch_build) return;
    const auto rect = w.panes ? (*w.panes)->rect("chat_win") : std::nullopt;
    const auto at = w.window ? ui::pointer(**w.window, **w.display) : std::nullopt;
    // Without the window or a pointer the drag is dropped, so the list does not jump by the
    // distance covered in the meantime when they return.
    if (!rect || !at) {
        drag->reset();
        return;
    }
    using engine::input::MouseButton;
    const WheelInput in{*at, amount, w.mouse->just_pressed(MouseButton::Left), w.mouse->pressed(MouseButton::Left)};
    // Holding the button matters only if a drag has begun in the list. Since wheel_step is skipped
    // here, the release must clear the drag in this branch too, or a later hold would carry on
    // from the old position.
    if (in.wheel == 0 && !in.pressed_now && !(in.held && *drag)) {
        if (!in.held) drag->reset();
        return;  // nothing to do: the model is not even looked at
    }
    const std::span<const friends::Friend> friends =
        w.messenger ? std::span<const friends::Friend>((*w.messenger)->friends) : std::span<const friends::Friend>();
    wheel_step(*chat, friends, {rect->x0, rect->y0, rect->width(), rect->height()}, in, *drag);
}

}  // namespace chatwin
