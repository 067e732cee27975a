// The desktop chat body: building the list's rows newest first until the list is full, and
// drawing the body's parts in their order (sidebar, header, hit-back lines, rows, empty text,
// "new" marker, scroll bar, target button, posting wait, overlays).
#include "chatwin/desktop/body.hpp"

#include <algorithm>
#include <cmath>

#include "chatwin/draw.hpp"
#include "chatwin/desktop/sidebar.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "gm/fit.hpp"
#include "i18n/i18n.hpp"
#include "ui/legacy.hpp"
#include "ui/text.hpp"

namespace chatwin {

namespace {

// ROW and GAP must equal what LogRow::height() returns (13 and 5). rows_of adds up the total with
// height(), while trim takes away or adds these constants; if they differed, the total would drift
// and rows would be cut too early or too late.
constexpr float ROW = 13;
constexpr float GAP = 5;
constexpr float TEXT_DROP = 2.18f;    // a text's top below its row's top (6.5 - 4.32)
constexpr float TIME_W = 26.016f;     // the time label's column
constexpr float SYSTEM_WRAP = 32.52f; // a system line's wrap keeps clear of its time label

std::string tr(std::string_view key) { return std::string(i18n::tr(key)); }
std::string tr_fill(std::string_view key, std::initializer_list<i18n::Arg> args) { return i18n::fill(i18n::tr(key), args); }

// The toolkit's wrap never breaks a word; a run without spaces (a pasted link, a row of
// digits) would then run out of the window, so such a line is cut by characters as well.
std::vector<std::string> wrap_rows(std::string_view text, float width) {
    std::vector<std::string> out;
    for (std::string& line : ui::wrap_px(text, width, false)) {
        std::string_view rest = line;
        // Two units meet here: text_width measures the unscaled font, as `width` does, while fit
        // is given the width at the chat's drawn scale. `rest` is a view into `line`, so each
        // piece is copied into `out` before the view moves on.
        while (ui::text_width(rest, false) > width) {
            std::string_view head = gm::fit(rest, width * TEXT_SCALE);
            // Without this branch an empty head would remove nothing from `rest` and the loop
            // would never end. next_char finds the length of one whole character, so a multi-byte
            // character is not split.
            if (head.empty()) {  // one character wider than the row: it stands alone
                std::size_t next = 0;
                text::next_char(rest, next);
                head = rest.substr(0, next);
            }
            out.emplace_back(head);
            rest.remove_prefix(head.size());
        }
        out.emplace_back(rest);
    }
    return out;
}

// Builds the row that names a speaker. For the hero the text is the translated "you" and there is
// no click, so no menu opens on oneself, yet `name` still holds the real speaker because draw_row
// looks up colours by it. `entry` is kept so that trim can find the message again.
LogRow head_row(const Entry& e, bool own, std::size_t index) {
    LogRow r;
    r.text = own ? tr("chatwin.you") : e.speaker;
    r.name = e.speaker;
    r.time = e.clock;
    if (!own) r.click = e.speaker;
    r.own = own;
    r.kind = RowKind::Head;
    r.chan = e.chan;
    r.entry = index;
    return r;
}

void add_entry(std::vector<LogRow>& rows, const Entry& e, const Entry* older, std::size_t index, float wrap,
               std::string_view me) {
    const bool own = own_of(e, me);
    if (chat_style(e)) {
        // The 16 and 8 are the indents that draw_row gives the hero's lines and other speakers'
        // lines. Change them in both places, or the wrapped text no longer matches the room it is
        // drawn in.
        const std::vector<std::string> lines = wrap_rows(e.text, wrap - (own ? 16 : 8));
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            rows.push_back(LogRow{*it, e.speaker, std::nullopt, std::nullopt, own, false, RowKind::Line, e.chan, index});
        // A message grouped with the older one gets neither head nor gap, so a run of messages
        // shares the head above its oldest one. The test is made even when the older message will
        // not fit in the list; trim then supplies a head.
        if (grouped(e, older)) return;
        rows.push_back(head_row(e, own, index));
        if (older) rows.push_back(LogRow{{}, {}, std::nullopt, std::nullopt, false, false, RowKind::Gap, e.chan, index});
        return;
    }
    const std::vector<std::string> lines = wrap_rows(e.text, wrap - SYSTEM_WRAP);
    std::optional<std::string> click;
    // A speaker that starts with '[' gets no menu, nor does the hero or an empty speaker. The
    // result is shared by all rows of this message, so a press on a wrapped line works like one on
    // the first.
    if (!e.speaker.empty() && e.speaker.front() != '[' && !own) click = e.speaker;
    for (std::size_t i = lines.size(); i-- > 1;)
        rows.push_back(LogRow{lines[i], {}, std::nullopt, click, own, false, RowKind::Line, e.chan, index});
    rows.push_back(LogRow{lines.front(), {}, e.clock, click, own, false, RowKind::Timed, e.chan, index});
    // The space is added only where a system line follows a chat message; system lines in a row
    // stay close together.
    if (older && chat_style(*older))
        rows.push_back(LogRow{{}, {}, std::nullopt, std::nullopt, false, false, RowKind::Gap, e.chan, index});
}

// Over-full rows leave from the top; a gap never stays on top, and a cut message gets its
// head back when 13 px remain (else its lines leave until one does).
void trim(std::vector<LogRow>& rows, float& total, float avail, std::span<const Entry* const> shown) {
    // rows.back() is the top row, so the oldest content leaves first. With 50 px and a head over
    // four lines (65 px), the head and one line go, leaving 39. A new head would make 52, so
    // another line goes (26), and then the head fits: the result is a head over two lines, 39 px.
    while (total > avail && !rows.empty()) {
        total -= rows.back().height();
        rows.pop_back();
    }
    while (!rows.empty()) {
        const LogRow& top = rows.back();
        if (top.kind == RowKind::Gap) {
            total -= GAP;
            rows.pop_back();
            continue;
        }
        // Only a chat line can be missing its head. A Head or Timed row is complete as it stands,
        // and a system line has no name, so each of them ends the loop.
        if (top.kind != RowKind::Line || top.name.empty()) break;
        if (total + ROW <= avail) {
            // `top` refers into `rows`, so the head is built from it before push_back, which may
            // move the elements and leave the reference dangling. The head comes from the cut
            // message's own entry and so shows that message's time, even when its group began with
            // an earlier one.
            LogRow head = head_row(*shown[top.entry], top.own, top.entry);
            head.pinned = true;
            rows.push_back(std::move(head));
            total += ROW;
            break;
        }
        total -= ROW;
        rows.pop_back();
    }
}

}  // namespace

// [SECTION] Rows

std::vector<LogRow> rows_of(std::span<const Entry* const> shown, std::size_t scroll, float avail, float row_w,
                            std::string_view me) {
    std::vector<LogRow> rows;
    // This also covers an empty list, as 0 >= 0, and keeps the subtraction below from wrapping
    // around.
    if (scroll >= shown.size()) return rows;
    const float wrap = (row_w - 8) / TEXT_SCALE;  // in pixels of the unscaled font
    float total = 0;
    // Walks from the newest entry not skipped back to the oldest. With 10 entries and a scroll of
    // 2, k runs from 7 down to 0. It stops once the height is filled, so the cost follows the
    // window's size and not the length of the log.
    for (std::size_t k = shown.size() - scroll; k-- > 0;) {
        const std::size_t before = rows.size();
        add_entry(rows, *shown[k], k > 0 ? shown[k - 1] : nullptr, k, wrap, me);
        for (std::size_t i = before; i < rows.size(); ++i) total += rows[i].height();
        if (total >= avail) break;
    }
    trim(rows, total, avail, shown);
    if (!rows.empty() && rows.back().pinned)
        engine::log::info("chat: pinned head {} {}", rows.back().text, rows.back().time.value_or(""));
    return rows;
}

std::vector<std::size_t> matches(std::string_view text, std::string_view needle) {
    std::vector<std::size_t> out;
    // An empty needle would be found at every position without moving the search forward, so the
    // loop below would not end.
    if (needle.empty()) return out;
    std::string lower(text);
    // Only ASCII letters are changed, one byte for one byte, so positions found in the lowered
    // copy are also valid in the original text. The needle is not lowered here; view_of does that.
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // The search resumes after the whole match: "aa" in "aaaa" gives 0 and 2, not 1.
    for (std::size_t at = lower.find(needle); at != std::string::npos; at = lower.find(needle, at + needle.size()))
        out.push_back(at);
    return out;
}

// A caption 30 px wide gives 44, raised to 52; one of 200 px is held at 130, and target_button
// then shortens the text to fit.
float target_width(const ChatWin& chat) { return std::clamp(advance_w(chat.target().caption()) + 14, 52.0f, 130.0f); }

float opacity_of(std::uint8_t level) {
    constexpr float FACTORS[] = {1.0f, 0.75f, 0.5f, 0.25f};
    return level < 4 ? FACTORS[level] : 1.0f;
}

// [SECTION] Body

namespace {

// What the rows are drawn against: the view, the find text, the layout.
struct View {
    // The view holds a reference to the input and a pointer into the chat's tabs, so it is valid
    // for one draw only and must not be kept while the tabs can change.
    const BodyIn& in;
    ListBox l;
    const Tab* tab = nullptr;   // none: every channel
    bool whisper = false;       // a whisper thread
    bool several = false;       // two or more channels
    std::string needle{};       // the find text, trimmed and lower-cased; empty: no highlights
    std::size_t hit_backs = 0;  // lines reserved for self-defence (m)
    float avail = 0;            // height left for the rows (A)
};

View view_of(const BodyIn& in) {
    View v{in, ListBox::of(in.rect)};
    const ChatWin& c = in.chat;
    // A selection beyond the last tab is not an error: `tab` stays null, and the view counts as
    // showing every channel.
    if (c.selected < c.tabs.size()) v.tab = &c.tabs[c.selected];
    v.whisper = v.tab && v.tab->is_thread();
    v.several = !v.whisper && (!v.tab || v.tab->chans()->size() >= 2);
    v.needle = std::string(text::trim(c.find));
    for (char& ch : v.needle)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    v.hit_backs = std::min<std::size_t>(c.hit_back.size(), 3);
    // For a window 300 px high, rt is 37 and rb is 279 below its top, which gives 242 px; two
    // hit-back lines leave 216. The rows, the scroll bar and the empty text all allow for these
    // reserved lines.
    v.avail = v.l.rb - v.l.rt - ROW * static_cast<float>(v.hit_backs);
    return v;
}

void header(ui::Paint& p, const View& v) {
    const ListBox& l = v.l;
    const ChatWin& c = v.in.chat;
    const ui::Box scope{l.lr - 70, l.lt + 1, 33, 13}, since{l.lr - 35, l.lt + 1, 33, 13};
    ui::legacy::button(p, c.search_all ? tr("chatwin.all_ch") : tr("chatwin.view"), scope, 3);
    hit(p, scope, Act::FindAll{}, 3);
    constexpr std::string_view SINCE[] = {"10m", "1h", "Any"};
    ui::legacy::button(p, SINCE[c.since % 3], since, 3);
    hit(p, since, Act::TimeFilter{}, 3);
    // The raw find text is tested, not the trimmed needle, so typing just spaces already removes
    // the hint although nothing is highlighted yet.
    if (c.find.empty()) label(p, tr("chatwin.search"), {l.lx + 15, l.lt + 1 + TEXT_DROP, 60}, rgb(DIM_GREY), ui::LEFT, 6);
}

void hit_back_lines(ui::Paint& p, const View& v) {
    const ChatWin& c = v.in.chat;
    const ListBox& l = v.l;
    // The names and their seconds are two separate lists, so the shorter one sets the limit and
    // neither is read past its end.
    const std::size_t n = std::min({c.hit_back.size(), c.hit_back_secs.size(), std::size_t{3}});
    for (std::size_t k = 0; k < n; ++k) {
        const float y = l.rt + ROW * static_cast<float>(k);
        const std::string& name = c.hit_back[k].first;
        p.quad({l.lx, y, l.rw, ROW}, Color::linear8(110, 20, 10, 230), 5);
        label(p, tr_fill("chatwin.you_can_hit_back_name", {{"name", name}, {"secs", c.hit_back_secs[k]}}),
              {l.lx + 4, y + TEXT_DROP, l.rw - 8}, Color::linear8(255, 200, 150), ui::LEFT, 6);
        hit(p, {l.lx, y, l.rw, ROW}, Act::SpeakerMenu{name, l.lx + 4, y + ROW}, 3);
    }
}

void highlights(ui::Paint& p, const View& v, std::string_view text, float x, float y) {
    // Each drawn row is searched on its own, so a match broken across two wrapped lines is not
    // marked. Offsets are measured as the width of the text before the match, which places the box
    // correctly in a proportional font.
    for (std::size_t at : matches(text, v.needle)) {
        const float before = advance_w(text.substr(0, at)), m = advance_w(text.substr(at, v.needle.size()));
        p.quad({x + before - 1, y + 2, m + 2, 10}, Color::linear8(255, 220, 0, 90), 7);
    }
}

void draw_row(ui::Paint& p, const View& v, const LogRow& row, float y) {
    const ListBox& l = v.l;
    const float x0 = l.lx + 3;
    const bool system_like = row.chan == Chan::Notice || row.chan == Chan::System;
    // System lines are dimmed to half only when several channels are mixed; in a view of one
    // channel they keep full strength.
    const float alpha = row.chan == Chan::System && v.several ? 0.5f : 1.0f;
    const Color chan = chan_colour(row.chan, alpha);
    float start = x0;
    // A wrapped notice or system line starts after the time column, in line with the Timed row
    // above it. A chat line is indented by 16 when it is the hero's and by 8 otherwise.
    if (row.kind == RowKind::Line) start = system_like ? x0 + TIME_W : x0 + (row.own ? 16.0f : 8.0f);
    std::optional<Color> named;
    if (v.in.names && !row.name.empty()) named = v.in.names->try_get(row.name);
    const auto colours = row_colour(row.name, row.own, v.whisper, named);
    const Color time_colour = rgb(PARCHMENT, 0.45f);
    float text_x = start;
    switch (row.kind) {
        case RowKind::Gap: return;
        case RowKind::Head: {
            label(p, row.text, {x0, y + TEXT_DROP, l.rw - 8}, colours ? colours->first : chan, ui::LEFT, 6);
            const float w = advance_w(row.text);
            label(p, row.time.value_or(""), {x0 + w + 7, y + TEXT_DROP, TIME_W}, time_colour, ui::LEFT, 6);
            // A head's hit covers just the name, not the time beside it. The menu position is the
            // row's bottom edge, which menu_corner counts on when it has to flip the menu upward.
            if (row.click) hit(p, {l.lx + 2, y + 1, w + 4, 12}, Act::SpeakerMenu{*row.click, x0, y + ROW}, 3);
            return;
        }
        case RowKind::Line:
            label(p, row.text, {start, y + TEXT_DROP, l.lx + l.rw - start - 5}, colours ? colours->second : chan,
                  ui::LEFT, 6);
            break;
        case RowKind::Timed:
            label(p, row.time.value_or(""), {x0, y + TEXT_DROP, TIME_W}, time_colour, ui::LEFT, 6);
            text_x = x0 + TIME_W;
            label(p, row.text, {text_x, y + TEXT_DROP, l.rw - TIME_W - 8}, chan, ui::LEFT, 6);
            break;
    }
    // Head and Gap rows have returned by now, so names are not highlighted. On a Timed row the
    // highlight starts at text_x, after the clock, while the hit starts at `start` and so includes
    // the clock.
    highlights(p, v, row.text, text_x, y);
    if (row.click) hit(p, {start - 1, y + 1, l.lx + l.rw - start - 5, 12}, Act::SpeakerMenu{*row.click, start, y + ROW}, 3);
}

void empty_text(ui::Paint& p, const View& v) {
    const ListBox& l = v.l;
    std::string text;
    const auto* list = v.tab ? v.tab->chans() : nullptr;
    // The order matters: a find that matches nothing is reported first, whatever the tab, since
    // the tab may well hold messages. The quiet text is kept for a tab with exactly one public
    // channel.
    if (!v.needle.empty()) text = tr_fill("chatwin.no_lines_with_find", {{"find", text::trim(v.in.chat.find)}});
    else if (v.whisper) text = tr_fill("chatwin.no_messages_yet_write_below", {{"who", *v.tab->partner()}});
    else if (list && list->size() == 1 && list->front().is_public()) text = tr("chatwin.quiet_for_now_what_the");
    else text = tr("chatwin.nothing_here_yet");
    label(p, text, {l.lx + 6, l.rt + ROW * static_cast<float>(v.hit_backs) + 4, l.rw - 12}, rgb(DIM_GREY), ui::LEFT, 6);
}

void new_marker(ui::Paint& p, const View& v) {
    const ChatWin& c = v.in.chat;
    // Both conditions are needed: at the bottom of the list new lines are already in view, and
    // after scrolling up there may be none.
    if (c.scroll == 0 || c.unseen == 0) return;
    const std::string text = tr_fill("chatwin.unseen_new", {{"unseen", c.unseen}});
    const float t = advance_w(text);
    const float x = v.l.lx + v.l.rw - (t + 22) - 3, y = v.l.rb - 17;
    p.quad({x - 1, y - 1, t + 24, 17}, rgb(BROWN_EDGE), 13);
    p.quad({x, y, t + 22, 15}, rgb(DARK_PANEL), 14);
    label(p, text, {x + 4, y + 1 + TEXT_DROP, t + 2}, rgb(GOLD), ui::LEFT, 16);
    p.crop("win_scrollbar.OZJ", {x + t + 8, y + 1, 13, 13}, {0, 16, 13, 29}, 16);
    // The marker lies over the lowest rows, so its hit is given 13 where theirs have 3.
    hit(p, {x, y, t + 22, 15}, Act::ToNewest{}, 13);
}

void scroll_bar(ui::Paint& p, const View& v, std::size_t shown) {
    const ListBox& l = v.l;
    // A window too low for its contents makes avail negative; it is raised to 0 before the cast to
    // an unsigned type.
    const auto visible = static_cast<std::size_t>(std::max(std::floor(v.avail / ROW), 0.0f));
    const std::size_t top = shown > visible ? shown - visible : 0;
    // chat.scroll counts entries back from the newest, while the bar counts from the top, so the
    // value is reversed. With 40 entries and 16 visible, top is 24; a scroll of 5 gives position
    // 19, and a scroll of 30 gives 0.
    const std::size_t position = top > v.in.chat.scroll ? top - v.in.chat.scroll : 0;
    const auto [up, down] = ui::legacy::scrollbar(p, {l.lr - 13, l.lt + 17, l.rb - l.lt - 18}, visible, shown, position, 3);
    hit(p, up, Act::Scroll{+1}, 3);
    hit(p, down, Act::Scroll{-1}, 3);
}

void target_button(ui::Paint& p, const BodyIn& in) {
    const ui::Box r = in.rect;
    const Target target = in.chat.target();
    const std::string caption = target.caption();
    const float b = target_width(in.chat);
    const ui::Box button{r.x + 7, r.y + r.h - 19, b, 13};
    ui::legacy::button(p, gm::fit(caption, b - 6), button, 3);
    // The partner must be tested first: std::get<Chan> throws if the target holds something other
    // than a channel.
    const Color stripe = target.partner() ? rgb(GOLD) : chan_colour(std::get<Chan>(target.to));
    p.quad({r.x + 8, r.y + r.h - 18, 2, 11}, stripe, 7);
    hit(p, button, Act::NextTarget{}, 3);
}

void post_wait(ui::Paint& p, const BodyIn& in) {
    if (!in.chat.wait_shown) return;
    const ui::Box r = in.rect;
    label(p, tr_fill("chatwin.post_in_left_s", {{"left", *in.chat.wait_shown}}),
          {r.x + r.w - 97, r.y + r.h - 19 + TEXT_DROP, 46}, Color::linear8(255, 160, 80), ui::RIGHT, 7);
}

}  // namespace

void body(ui::Paint& p, const BodyIn& in) {
    draw_sidebar(p, {in.rect, in.chat, in.friends});
    const View v = view_of(in);
    header(p, v);
    hit_back_lines(p, v);
    // rows_of stores indices into this vector, so it is computed once and the same one serves the
    // rows, the empty text and the bar.
    const std::vector<const Entry*> shown = in.chat.shown();
    const std::vector<LogRow> rows = rows_of(shown, in.chat.scroll, v.avail, v.l.rw, in.chat.owner);
    float bottom = v.l.rb;
    for (const LogRow& row : rows) {
        // The rows come bottom first, so the height is taken off before drawing: draw_row expects
        // a row's top edge.
        bottom -= row.height();
        draw_row(p, v, row, bottom);
    }
    // The test is on the entries, not the rows, so a list too low to show a row does not claim
    // that there are no messages.
    if (shown.empty()) empty_text(p, v);
    new_marker(p, v);
    scroll_bar(p, v, shown.size());
    target_button(p, in);
    post_wait(p, in);
    if (in.chat.settings_open) settings_panel(p, in.rect, in.hidden, in.opacity);
    if (in.chat.menu_for) speaker_menu(p, in.rect, *in.chat.menu_for, in.chat.menu_at, in.mutes);
}

}  // namespace chatwin
