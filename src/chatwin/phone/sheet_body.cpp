// The phone sheet's body: the list kept in place when new messages arrive, the stack drawn
// around the visible part, and the banners, empty views, "new" pill and speaker menu.
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "chatwin/entries.hpp"
#include "chatwin/draw.hpp"
#include "chatwin/phone/phone.hpp"
#include "engine/base/text.hpp"
#include "engine/ecs/world.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "i18n/i18n.hpp"
#include "vocab/chatwin/rules.hpp"

namespace chatwin {

using engine::ecs::Entity;

namespace {

constexpr Rgb OWN_FILL{15, 27, 43}, OWN_BORDER{52, 82, 122};
constexpr Rgb HIT_BACK_TEXT{255, 200, 150};
// Both are in px, as are the bare numbers below; Sheet::px multiplies them by u to get virtual
// units.
constexpr float STRIP = 56, INPUT = 64;  // the strip above the rows, the input row under them
constexpr float BANNER = 52;             // the thread banner at the top of the rows
constexpr float MARGIN_MIN = 320;        // rows drawn beyond the visible part, at least
constexpr float ANCHOR_MORE = 2000;      // the anchoring pass measures this much further

Color faint() { return rgb(PARCHMENT, 0.55f); }

std::string tr(std::string_view key) { return std::string(i18n::tr(key)); }
std::string tr_fill(std::string_view key, std::initializer_list<i18n::Arg> args) { return i18n::fill(i18n::tr(key), args); }

// What the body is drawn against.
struct Sheet {
    ui::Paint& p;
    const SheetBodyIn& in;
    ChatWin& chat;
    // The rectangle as given, in virtual units. u is virtual units per px; f is the factor handed
    // to the node helpers.
    float x, y, w, h, u, f;
    float vh = 0;               // the rows' viewport, virtual units
    float W = 0, V = 0, M = 0;  // its width and height, the drawn margin (px)
    const Tab* tab = nullptr;   // none: every channel
    // Oldest first: the newest entry is at the back, while the stack's items run newest first, so
    // the two are indexed from opposite ends.
    std::vector<const Entry*> shown{};

    float px(float n) const { return n * u; }
    bool thread() const { return tab && tab->is_thread(); }
    // The thread test comes first, so chans() is dereferenced only for a tab that is not a thread.
    bool several() const { return !thread() && (!tab || tab->chans()->size() >= 2); }
};

// Derives the sizes the other steps share. u divides below, so a zero or negative one becomes 1.
// With u = 2, a 720 by 1000 rectangle gives vh = 1000 - 240 = 760, W = 360, V = 380 and M = 380; a
// viewport under 320 px still gets a margin of 320.
Sheet sheet_of(ui::Paint& p, const SheetBodyIn& in, ChatWin& chat) {
    Sheet k{p, in, chat, in.rect.x, in.rect.y, in.rect.w, in.rect.h, in.u > 0 ? in.u : 1, in.f > 0 ? in.f : 1};
    k.vh = std::max(k.h - k.px(STRIP + INPUT), 0.0f);
    k.W = k.w / k.u;
    k.V = k.vh / k.u;
    k.M = std::max(k.V, MARGIN_MIN);
    // A selected index past the last tab leaves tab null, which the rest of the code reads as the
    // view of every channel.
    if (chat.selected < chat.tabs.size()) k.tab = &chat.tabs[chat.selected];
    k.shown = chat.shown();
    return k;
}

// [SECTION] Bookkeeping

// New messages below a list read back: the list moves up by their heights and gaps.
void anchor(Sheet& k) {
    Feel& feel = k.chat.feel;
    if (feel.added == 0) return;
    // pos has not moved yet, so the stack is measured well past the usual margin to take in the
    // new messages too.
    const Stack s = phone_stack(k.shown, k.chat.owner, k.W, k.V + feel.pos + k.M + ANCHOR_MORE);
    // Items run newest first, so the first `added` of them are the arrivals. The count is capped
    // at what was measured; arrivals beyond that add nothing to pos.
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(feel.added), s.items.size());
    // With pos 300 and two arrivals of 48 and 70 px, each with a gap of 6, pos becomes 430 and the
    // same older rows stay in view.
    for (std::size_t i = 0; i < n; ++i) feel.pos += s.items[i].msg.height() + s.items[i].msg.gap();
    // Cleared once applied, or the next build would shift the list again for the same messages.
    feel.added = 0;
}

// Records how far the list can scroll. That is known only when the stack reached the oldest entry;
// otherwise both values are emptied rather than left stale. A content of 1000 px in a 680 px
// viewport gives a maximum of 320, and a list shorter than the viewport gives 0.
void measure(Sheet& k, const Stack& s, float scroll) {
    Feel& feel = k.chat.feel;
    if (s.complete) {
        const float content = s.items.empty() ? 0 : s.items.back().top() + 8;
        feel.list_content = content;
        feel.list_max = std::max(content - k.V, 0.0f);
    } else {
        feel.list_content.reset();
        feel.list_max.reset();
    }
    // The scroll the rows are laid out for; rows() subtracts this same value from each item's
    // bottom.
    feel.list_built_scroll = scroll;
}

std::optional<Color> name_colour(const Sheet& k, const std::string& speaker) {
    if (!k.in.names) return std::nullopt;
    return k.in.names->try_get(speaker);
}

// The first colour is for the speaker's name, the second for the text. Lines that are not chat use
// one colour for both, and system lines are drawn at half strength where several channels share
// the view. Chat rows without a row colour fall back to their channel's.
std::pair<Color, Color> colours_of(const Sheet& k, const PMsg& m) {
    if (!m.chat()) {
        const float alpha = m.chan == Chan::System && k.several() ? 0.5f : 1.0f;
        const Color c = chan_colour(m.chan, alpha);
        return {c, c};
    }
    if (auto c = row_colour(m.speaker, m.mine, k.thread(), name_colour(k, m.speaker))) return *c;
    return {chan_colour(m.chan), chan_colour(m.chan)};
}

std::string display_name(const PMsg& m) { return m.mine ? tr("chatwin.you") : m.speaker; }

// Runs of one speaker's messages under their heads, newest first.
void sticky_groups(Sheet& k, const Stack& s) {
    Feel& feel = k.chat.feel;
    feel.sticky_groups.clear();
    std::optional<PRun> open;
    for (const Stacked& item : s.items) {
        const PMsg& m = item.msg;
        if (!m.chat()) {
            // A line that is not chat ends the run; one that has not met its head by then is
            // dropped.
            open.reset();
            continue;
        }
        if (!open) {
            const auto c = row_colour(m.speaker, m.mine, k.thread(), name_colour(k, m.speaker));
            open = PRun{display_name(m), c ? c->first : rgb(PARCHMENT), {}, item.bottom, 0};
        }
        // Overwritten at each older message, so the run ends up with the time of its head.
        open->time = m.clock;
        if (!m.head) continue;
        // The 26 is the 18 px name row plus 8 px, and each text line takes 22. A head with two
        // lines whose bottom is at 100 gives 100 + 26 + 44 = 170.
        open->head_top = item.bottom + 26 + 22 * static_cast<float>(m.lines.size());
        // Moving out of the optional leaves it engaged, so the reset after this is what lets the
        // next message open a new run.
        feel.sticky_groups.push_back(std::move(*open));
        open.reset();
    }
    if (open && !s.complete) {
        // The run goes on above the measured lines, its head among the older entries: the bar
        // must name it all the way down to its newest line, with the time of that head.
        for (std::size_t j = k.shown.size() - s.items.size(); j-- > 0;) {
            // The walk starts just above the measured items: with 100 entries and 30 items, at
            // index 69. It stops at the first entry not grouped with the one before it, which is
            // the run's head.
            open->time = k.shown[j]->clock;
            if (!grouped(*k.shown[j], j > 0 ? k.shown[j - 1] : nullptr)) break;
        }
        // The head's place was not measured, so the run is taken to reach up without end.
        open->head_top = std::numeric_limits<float>::infinity();
        feel.sticky_groups.push_back(std::move(*open));
    }
    // The groups were just rebuilt, so a choice made among the old ones no longer holds.
    feel.sticky_group.reset();
}

// [SECTION] Drawing

void hit_backs(Sheet& k) {
    const ChatWin& c = k.chat;
    // Names and seconds are read by the same index, so the shorter list sets the limit, with two
    // bars at most.
    const std::size_t n = std::min({c.hit_back.size(), c.hit_back_secs.size(), std::size_t{2}});
    for (std::size_t i = 0; i < n; ++i) {
        const float top = k.y + k.px(STRIP) + k.px(24) * static_cast<float>(i);
        const std::string& name = c.hit_back[i].first;
        k.p.quad({k.x, top, k.w, k.px(24)}, Color::linear8(110, 20, 10, 230), 7);
        ptext(k.p, tr_fill("chatwin.you_can_hit_back_name", {{"name", name}, {"secs", c.hit_back_secs[i]}}),
              {k.x + k.px(12), top + k.px(4.2f), k.w - k.px(24)}, rgb(HIT_BACK_TEXT), ui::LEFT, 8, 13, k.u);
        // A tap opens the speaker menu from the bar's lower edge; speaker_menu then keeps it
        // inside the sheet.
        hit(k.p, {k.x, top, k.w, k.px(24)}, Act::SpeakerMenu{name, k.x + k.px(12), top + k.px(24)}, 4);
    }
}

// The sticky bar's top in the viewport: under the thread banner when it will show.
float sticky_top(const Sheet& k) {
    // Repeats the test of thread_banner, because feel.thread_banner still holds the previous
    // build's answer when the bar is made. The two tests must stay alike, or the bar would lie
    // under the banner or leave a gap.
    if (!k.thread()) return 0;
    const std::string& partner = *k.tab->partner();
    for (const Entry* e : k.shown)
        if (chat_style(*e) && !same_name(e->speaker, partner)) return BANNER;
    return 0;
}

void sticky_bar(Sheet& k, Entity viewport) {
    engine::ecs::Commands& cmd = k.p.commands();
    const float t = sticky_top(k);
    // A layer of its own over the viewport: texts right under the viewport's laid-out node
    // would be sized as that node's text spans.
    engine::ui::Node layer = engine::ui::Node::absolute();
    layer.left = layer.top = engine::ui::Val::px(0);
    layer.width = layer.height = engine::ui::Val::percent(100);
    const Entity bar = cmd.entity(viewport).with_child(layer).id();
    // The parts are built hidden, with empty texts. Role 0 marks the background and its lower
    // edge, 1 the name and 2 the time.
    auto mark = [&](Entity e, std::uint8_t role) {
        cmd.entity(e).insert(Sticky{role}).insert(engine::render::Visibility::Hidden);
    };
    mark(cbox(cmd, bar, {0, t, k.W, 26}, false, rgb(INK), std::nullopt, 0, k.f), 0);
    mark(cbox(cmd, bar, {0, t + 25, k.W, 1}, false, rgb(RIM), std::nullopt, 0, k.f), 0);
    mark(ctext(cmd, bar, k.p.font, std::string_view(), {24, t, k.W / 2, 26}, false, rgb(PARCHMENT), 13, k.f), 1);
    mark(ctext(cmd, bar, std::nullopt, std::string_view(), {24, t, 60, 26}, false, faint(), 12, k.f), 2);
}

// Heights count up from the viewport's bottom edge, so later lines have smaller offsets: with the
// top at 140, the first line sits at 120 and the second at 100. The text column begins where the
// 41.36 px clock column ends.
void system_item(Sheet& k, Entity rows, const PMsg& m, float d, Color colour) {
    engine::ecs::Commands& cmd = k.p.commands();
    const float t = d + m.height();
    if (!m.clock.empty()) ctext(cmd, rows, std::nullopt, std::string_view(m.clock), {12, t - 20, 41.36f, 20}, true, faint(), 12, k.f);
    for (std::size_t i = 0; i < m.lines.size(); ++i)
        ctext(cmd, rows, std::nullopt, std::string_view(m.lines[i]),
              {53.36f, t - 20 * static_cast<float>(i + 1), k.W - 65.36f, 20}, true, colour, 14, k.f);
}

void chat_item(Sheet& k, Entity rows, const Stacked& item, float d, std::pair<Color, Color> colours) {
    engine::ecs::Commands& cmd = k.p.commands();
    const PMsg& m = item.msg;
    // The bubble has 12 px of padding on either side. Own messages stand at the right: with W =
    // 360 and a text width of 200, bw is 224 and bx is 124.
    const float bw = m.width + 24, bx = m.mine ? k.W - 12 - bw : 12;
    cbox(cmd, rows, {bx, d, bw, m.height()}, true, rgb(m.mine ? OWN_FILL : BAND), rgb(m.mine ? OWN_BORDER : RIM), 16,
         k.f);
    // A cursor moving down from the bubble's top padding. The name row takes 18 px of it, so
    // messages without a head start their text right at the padding.
    float it = d + m.height() - 8;
    if (m.head) {
        const float nw = m.name_w();
        ctext(cmd, rows, k.p.font, std::string(fit_css(display_name(m), m.width, 13)), {bx + 12, it - 18, nw + 4, 18},
              true, colours.first, false, 13, k.f);
        ctext(cmd, rows, std::nullopt, std::string_view(m.clock), {bx + 12 + nw + 8, it - 18, text_px(m.clock, 12) + 4, 18},
              true, faint(), 12, k.f);
        it -= 18;
    }
    for (std::size_t i = 0; i < m.lines.size(); ++i)
        ctext(cmd, rows, std::nullopt, std::string_view(m.lines[i]), {bx + 12, it - 22 * static_cast<float>(i + 1), m.width + 4, 22},
              true, colours.second, 16, k.f);
    // Stored with the bottom in list coordinates, not the scrolled d, so the area does not depend
    // on the scroll of this build.
    if (!m.mine) k.chat.feel.name_areas.push_back({m.speaker, bx, item.bottom, bw, m.height()});
}

void rows(Sheet& k, Entity rows_node, const Stack& s, float scroll) {
    for (const Stacked& item : s.items) {
        // Only items wholly inside the viewport plus its margin get nodes. With scroll 500 and V
        // and M both 680, that means tops from -180 and bottoms up to 1860.
        if (item.top() < scroll - k.M || item.bottom > scroll + k.V + k.M) continue;
        const float d = item.bottom - scroll;
        const auto colours = colours_of(k, item.msg);
        if (item.msg.chat()) chat_item(k, rows_node, item, d, colours);
        else system_item(k, rows_node, item.msg, d, colours.first);
    }
}

void thread_banner(Sheet& k) {
    Feel& feel = k.chat.feel;
    // Cleared first, so that each early return leaves it false.
    feel.thread_banner = false;
    if (!k.thread() || k.shown.empty()) return;
    const std::string& partner = *k.tab->partner();
    const Entry* newest = nullptr;
    for (auto it = k.shown.rbegin(); it != k.shown.rend() && !newest; ++it)
        if (chat_style(**it) && !same_name((*it)->speaker, partner)) newest = *it;
    if (!newest) return;
    feel.thread_banner = true;
    const float top = k.y + k.px(STRIP);
    k.p.quad({k.x, top, k.w, k.px(BANNER)}, rgb(BAND), 7);
    k.p.quad({k.x, top + k.px(BANNER) - 1, k.w, 1}, rgb(RIM), 8);
    const std::string to = tr_fill("chatwin.to_name", {{"name", partner}});
    ptext(k.p, to, {k.x + k.px(12), top + k.px(7.2f), (std::ceil(text_px(to, 13, true)) + 4) * k.u}, rgb(GOLD), ui::LEFT,
          8, 13, k.u, true);
    const std::string preview = fmt::format("{}  {}", newest->clock, plain_emoji(newest->text));
    ptext(k.p, fit_css(preview, k.W - 32, 14), {k.x + k.px(12), top + k.px(25.6f), k.w - k.px(24)}, rgb(PARCHMENT),
          ui::LEFT, 8, 14, k.u);
}

// The title and subtitle of an empty view.
std::pair<std::string, std::string> empty_texts(const Sheet& k) {
    // The order decides the text: a search wins over the kind of tab, so a thread with no matches
    // says nothing was found instead of inviting a first message.
    const ChatWin& c = k.chat;
    const std::string_view find = text::trim(c.find);
    if (!find.empty()) {
        const std::string a(fit_css(find, 160, 14));
        const std::string scope = c.search_all ? std::string() : tr("chatwin.in_this_view");
        return {tr("chatwin.nothing_found"), tr_fill("chatwin.no_messages_with_a_find", {{"a", a}, {"find_all", scope}})};
    }
    if (k.thread())
        return {tr_fill("chatwin.say_hi_to_who", {{"who", *k.tab->partner()}}), tr("chatwin.whispers_are_only_between_you")};
    // Null without a tab, so the check below must come before the size is read.
    const auto* list = k.tab ? k.tab->chans() : nullptr;
    if (list && list->size() == 1 && list->front().is_public())
        return {tr_fill("chatwin.no_posts_in_title_yet", {{"title", k.tab->title}}),
                tr("chatwin.posts_here_reach_every_player")};
    return {tr("chatwin.nothing_here_yet_2"), {}};
}

void empty_view(Sheet& k) {
    const auto [title, subtitle] = empty_texts(k);
    const float m = k.y + k.px(STRIP) + k.vh / 2;
    // The tag lets chatwin::ride move the texts without a rebuild.
    const Ride centred{Ride::Kind::Centred};
    k.p.entity(ptext(k.p, title, {k.x + k.px(24), m - k.px(24.2f), k.w - k.px(48)}, rgb(PARCHMENT), ui::CENTRE, 6, 17,
                     k.u, true, true))
        .insert(centred);
    if (subtitle.empty()) return;
    k.p.entity(ptext(k.p, subtitle, {k.x + k.px(24), m + k.px(2.6f), k.w - k.px(48)}, rgb(DIM_GREY), ui::CENTRE, 6, 14,
                     k.u, false, true))
        .insert(centred);
}

void new_pill(Sheet& k) {
    // Needs both a list scrolled more than 1 px from its newest end and unseen messages.
    if (!(k.chat.feel.pos > 1) || k.chat.unseen == 0) return;
    const std::string text = tr_fill("chatwin.unseen_new", {{"unseen", k.chat.unseen}});
    const float pw = text_px(text, 13, true) + 32;
    // The pill ends 12 px from the right edge and, at 36 px high, 12 px above the input row.
    const ui::Box at{k.x + k.w - k.u * (pw + 12), k.y + k.px(STRIP) + k.vh - k.px(48), pw * k.u, k.px(36)};
    const Ride input{Ride::Kind::Input};
    k.p.entity(pill(k.p, at, rgb(BAND), rgb(GOLD_RIM), 14, k.f)).insert(input);
    k.p.entity(ptext(k.p, text, {at.x, at.y + k.px(10.2f), at.w}, rgb(GOLD), ui::CENTRE, 16, 13, k.u, true)).insert(input);
    // The catcher lies above the pill and its text, and all three carry the same ride so that the
    // tap area moves with the drawing.
    k.p.entity(catcher(k.p, at, Act::ToNewest{}, 18)).insert(input);
}

void speaker_menu(Sheet& k, const std::string& name) {
    const auto [ax, ay] = k.chat.menu_at;
    // The menu is 192 by 232 px and keeps 8 px from the edges. In a 360 px wide sheet at x = 0
    // with u = 1, a tap at 300 puts it at 160. The inner max keeps the upper bound from falling
    // under the lower one in a small sheet, which std::clamp does not allow.
    const float mx = std::clamp(ax, k.x + k.px(8), std::max(k.x + k.w - k.px(200), k.x + k.px(8)));
    const float my = std::clamp(ay, k.y + k.px(8), std::max(k.y + k.h - k.px(240), k.y + k.px(8)));
    rbox(k.p, {mx, my, k.px(192), k.px(232)}, rgb(SHEET), rgb(GOLD_RIM), {12, 12, 12, 12}, 13, k.f);
    // Inset by one unit so that the menu's border stays visible around the title band.
    rbox(k.p, {mx + 1, my + 1, k.px(192) - 2, k.px(40) - 1}, rgb(BAND), std::nullopt, {12, 12, 0, 0}, 14, k.f);
    ptext(k.p, fit_css(name, 168, 16), {mx + k.px(16), my + k.px(10.4f), k.px(168)}, rgb(GOLD), ui::LEFT, 16, 16, k.u,
          true);
    // Act::MenuItem carries the row's index, not its label, so a change of order here changes what
    // each label sends.
    const char* items[] = {"chatwin.whisper", "chatwin.add_friend",
                           muted(k.in.mutes, name) ? "chatwin.unmute" : "chatwin.mute", "chatwin.party_invite"};
    for (std::size_t i = 0; i < 4; ++i) {
        const float top = my + k.px(40) + k.px(48) * static_cast<float>(i);
        k.p.quad({mx + k.px(8), top, k.px(176), 1}, rgb(RIM), 15);
        ptext(k.p, i18n::tr(items[i]), {mx + k.px(16), top + k.px(14.4f), k.px(168)}, rgb(PARCHMENT), ui::LEFT, 16, 16, k.u);
        hit(k.p, {mx, top, k.px(192), k.px(48)}, Act::MenuItem{i, name}, 13);
    }
}

}  // namespace

// Builds the body for the current scroll. anchor must run before scroll is read, since it moves
// pos, and the stack is then measured again for the new position. A pos below 0 is laid out as 0.
void sheet_body(ui::Paint& p, const SheetBodyIn& in, ChatWin& chat) {
    Sheet k = sheet_of(p, in, chat);
    hit_backs(k);
    anchor(k);
    const float scroll = std::max(chat.feel.pos, 0.0f);
    const Stack s = phone_stack(k.shown, chat.owner, k.W, k.V + scroll + k.M);
    measure(k, s, scroll);
    const auto [viewport, rows_node] = clip_box(p, {k.x, k.y + k.px(STRIP), k.w, k.vh}, Ride{Ride::Kind::Rows});
    // The outer node rides as the viewport, with the height it was built for, while the rows
    // inside it ride on their own.
    p.entity(viewport).insert(Ride{Ride::Kind::Viewport, k.vh});
    // Must come before rows, which fills the list again for the bubbles it draws.
    chat.feel.name_areas.clear();
    sticky_groups(k, s);
    sticky_bar(k, viewport);
    rows(k, rows_node, s, scroll);
    thread_banner(k);
    if (k.shown.empty()) empty_view(k);
    new_pill(k);
    if (chat.menu_for) speaker_menu(k, *chat.menu_for);
}

}  // namespace chatwin
