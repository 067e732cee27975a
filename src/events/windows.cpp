// events::draw: the countdown bar "ev_count", the castle timer "ev_timer", the result box
// "ev_result" and the entry pane "ev_enter", each painted again only when what it shows changed.
#include <fmt/format.h>

#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "events/systems.hpp"
#include "tooltip/texts.hpp"
#include "ui/under.hpp"
#include "vocab/hud/layout.hpp"

namespace events {

using namespace engine::ecs;
using engine::render::Color;

namespace {

constexpr Color LIGHT_BLUE = Color::linear8(128, 128, 255);
constexpr Color BAR_BACK = Color::linear8(0, 0, 0, 128);
constexpr Color ORANGE = Color::linear8(255, 150, 0);
constexpr Color RED = Color::linear8(255, 32, 32);
constexpr Color LIGHT_GREEN = Color::linear(0.5f, 1.0f, 0.5f);
constexpr Color PALE_GREEN = Color::linear8(210, 255, 210);
constexpr Color PALE_RED = Color::linear8(255, 210, 210);
constexpr Color PALE_BLUE = Color::linear8(210, 210, 255);
constexpr Color GREEN = Color::linear(0, 1, 0);
constexpr Color OWN_ROW = Color::linear8(200, 120, 0);
constexpr Color YELLOW = Color::linear(1, 1, 0);
constexpr Color GREY = Color::linear8(150, 150, 150);

// count_key treats the countdown as over once this many seconds have passed since
// ev.countdown->second.
constexpr float COUNTDOWN_SECS = 30;

// Looks up the text for the id and hands fill the values in the order given. The list is copied
// into a vector first, so callers can write the values inline in braces.
std::string filled(std::uint32_t id, std::initializer_list<std::string> values) {
    const std::vector<std::string> v(values);
    return fill(tooltip::gt(id), v);
}
std::string num(std::int64_t v) { return std::to_string(v); }

// Hands the entity back so that the call can be nested, as paint_timer does when it wraps a scaled
// text in under().
Entity scaled(ui::Paint& p, Entity e, float f) {
    p.entity(e).insert(hud::FontScale{f});
    return e;
}

// [SECTION] Countdown bar

void paint_count(ui::Paint& p, const std::string& text) {
    // An empty text is count_key's way of saying that there is no countdown, so neither bar nor
    // text is painted.
    if (text.empty()) return;
    // The bar widens with the byte length of the text and stays centred on x 320: 20 bytes give a
    // width of 100 and a left edge at 270.
    const float w = float(text.size()) * 4.6f + 8;
    p.quad({320 - w / 2, 409, w, 13}, BAR_BACK, 6);
    p.text(text, {0, 410, 640}, LIGHT_BLUE, ui::CENTRE, 7);
}

// Returns the finished text, which draw uses both as the change key and as what to paint. It is
// empty without a countdown, off the match maps, after the last second, and for a kind that
// countdown_text does not know.
std::string count_key(const Events& ev, std::uint16_t shown, float now) {
    if (!ev.countdown || !is_match_map(shown)) return {};
    const float since = now - ev.countdown->second;
    if (since >= COUNTDOWN_SECS) return {};
    // Elapsed time is floored, so the number runs from 30 down to 1 and never shows 0: 0.5 s gives
    // 30, 29.9 s gives 1. A start time ahead of the clock is clamped and still reads 30.
    return countdown_text(ev.countdown->first, std::int32_t(COUNTDOWN_SECS) - std::int32_t(std::floor(std::max(since, 0.0f))));
}

// [SECTION] Castle timer

struct Timer {
    std::string count, time;
    bool red = false;
};

// Gives nullopt without a castle state or away from the castle maps; draw turns that into an empty
// key.
std::optional<Timer> timer_of(const Events& ev, std::uint16_t shown) {
    if (!ev.castle || !is_castle_map(shown)) return std::nullopt;
    const CastleState& c = *ev.castle;
    // The event map test comes first, so on such a map the state has no say in the label.
    const std::uint32_t label = worlds::is_event_map(shown) ? 1161 : c.state == 4 ? 866 : 864;
    Timer t;
    // Without a target the count line stays empty while the clock is still shown.
    if (c.target != NO_TARGET) t.count = filled(label, {num(c.count), num(c.target)});
    t.time = clock_text(c.seconds);
    // Strictly below five minutes: 300 seconds is still orange, 299 is red.
    t.red = c.seconds < 300;
    return t;
}

// The timer is part of the screen, not a window: the bag or a side window opened over its
// corner covers it whole, rather than its picture and lines mixing with the window's.
void paint_timer(ui::Paint& p, const Timer& t) {
    engine::log::info("events: timer box rebuilt ({})", t.time);
    // Each entity of the box goes through this. One left out would lack the UnderWindows mark and
    // would not be covered along with the rest.
    const auto under = [&p](Entity e) { p.entity(e).insert(ui::UnderWindows{}); };
    if (const auto back = p.img("newui_Figure_blood.OZT", {513, 348, 124, 81}, 1)) under(*back);
    under(p.text(t.count, {513, 361, 124}, ORANGE, ui::CENTRE, 2));
    under(p.text(tooltip::gt(865), {513, 386, 124}, ORANGE, ui::CENTRE, 2));
    under(scaled(p, p.text(t.time, {513, 398, 124}, t.red ? RED : ORANGE, ui::CENTRE, 2), 1.4f));
}

// [SECTION] Result box

// The header lines of a castle result; the y below them.
float sentences(ui::Paint& p, float x, float y, bool cc, bool won) {
    // The ids are painted from top to bottom in list order. The cc variant has a third line, first
    // when won and last when lost, which moves everything below it down by 16.
    std::vector<std::uint32_t> ids;
    if (!cc) ids = won ? std::vector<std::uint32_t>{858, 857} : std::vector<std::uint32_t>{860, 859};
    else ids = won ? std::vector<std::uint32_t>{1151, 858, 857} : std::vector<std::uint32_t>{860, 859, 1153};
    const std::string zuzid = tooltip::gt(56), zeruz = tooltip::gt(57);
    for (const std::uint32_t id : ids) {
        std::string line = tooltip::gt(id);
        // The empty check matters: an empty search word matches at every position and the loop
        // would not end. Searching resumes behind the inserted word, so a replacement that
        // contains the search word is not replaced again.
        if (cc && (id == 857 || id == 859) && !zuzid.empty())
            for (std::size_t at = line.find(zuzid); at != std::string::npos; at = line.find(zuzid, at + zeruz.size()))
                line.replace(at, zuzid.size(), zeruz);
        // A width of 350 starting at x - 60 is centred on x + 115, the middle of the 230 wide
        // frame. The other centred result lines use the same box.
        p.text(line, {x - 60, y, 350}, LIGHT_GREEN, ui::CENTRE, 7);
        y += 16;
    }
    return y;
}

// Columns are the left edges chosen by the caller; cells, columns and WIDTHS match index by index,
// so a new cell needs an entry in all three.
void rank_row(ui::Paint& p, float y, const std::array<float, 5>& columns, std::size_t rank, const Row& row, Color colour) {
    const std::array<std::string, 5> cells{num(std::int64_t(rank)), row.name, num(row.score), num(row.exp), num(row.zen)};
    constexpr std::array<float, 5> WIDTHS{15, 60, 45, 45, 45};
    for (std::size_t i = 0; i < cells.size(); ++i) p.text(cells[i], {columns[i], y, WIDTHS[i]}, colour, ui::LEFT, 7);
}

void result_frame(ui::Paint& p, float x, float y, float h) {
    (void)p.img("newui_msgbox_back.OZJ", {x, y + 2, 222, h - 10}, 4);
    (void)p.img("newui_msgbox_top.OZT", {x, y, 230, 67}, 5);
    // 117 is the top piece (67) plus the bottom piece (50). Rounding up avoids a gap: h = 300
    // leaves 183, which takes 13 pieces, and the last one runs 12 into the bottom piece. At h of
    // 117 or less the loop draws none.
    const int pieces = int(std::ceil((h - 117) / 15));
    for (int i = 0; i < pieces; ++i) (void)p.img("newui_msgbox_middle.OZT", {x, y + 67 + 15 * float(i), 230, 15}, 5);
    (void)p.img("newui_msgbox_bottom.OZT", {x, y + h - 50, 230, 50}, 5);
    if (auto ok = p.picture_button("newui_button_ok.OZT", {x + 88, y + h - 50, 54, 30}, 8))
        p.entity(*ok).insert(ui::Close{RESULT}).insert(ui::Clicks{});
}

void castle_result(ui::Paint& p, float x, float y, const Castle& c) {
    float at = sentences(p, x, y + 40, c.cc, c.won);
    // Without cc there are two header lines, so a won castle has its values at y + 72, 96 and 120.
    // With cc there are three, and the values stand at y + 88 and 108.
    const float step = c.cc ? 20 : 24;
    p.bold(filled(861, {num(c.exp)}), {x - 60, at, 350}, PALE_GREEN, ui::CENTRE, 7);
    at += step;
    // A lost castle without cc skips this row, and its score moves up into the place.
    if (c.won || c.cc) {
        p.bold(filled(862, {num(c.zen)}), {x - 60, at, 350}, PALE_RED, ui::CENTRE, 7);
        at += step;
    }
    if (!c.cc) p.bold(filled(863, {num(c.score)}), {x - 60, at, 350}, PALE_BLUE, ui::CENTRE, 7);
}

void chaos_result(ui::Paint& p, float x, float y, const Chaos& c) {
    float at = sentences(p, x, y + 40, true, c.won);
    // The three pairs must have the same type for the braced list to compile, so exp, kills and pk
    // have to share one integer type.
    for (const auto& [id, v] : {std::pair{861u, c.exp}, std::pair{1162u, c.kills}, std::pair{1163u, c.pk}}) {
        p.bold(filled(id, {num(v)}), {x - 60, at, 350}, PALE_GREEN, ui::CENTRE, 7);
        at += 20;
    }
}

void square_result(ui::Paint& p, float x, float y, const Square& s, std::string_view hero) {
    // The headings from the second column on and both uses of rank_row take their x from here,
    // which keeps them aligned.
    const std::array<float, 5> columns{x + 15, x + 30, x + 90, x + 140, x + 178};
    p.text(tooltip::gt(647), {x + 30, y + 40, 310}, ui::WHITE, ui::LEFT, 7);
    p.text(filled(648, {std::string(hero)}), {x + 30, y + 56, 310}, ui::WHITE, ui::LEFT, 7);
    p.text(tooltip::gt(680), {x + 30, y + 80, 75}, GREEN, ui::CENTRE, 7);
    p.text(tooltip::gt(682), {columns[2], y + 80, 50}, GREEN, ui::CENTRE, 7);
    p.text(tooltip::gt(683), {columns[3], y + 80, 38}, GREEN, ui::CENTRE, 7);
    p.text(tooltip::gt(684), {columns[4], y + 80, 32}, GREEN, ui::CENTRE, 7);
    // Ranks count from 1, as s.my does, while rows counts from 0. Rank 1 stands at y + 100 and
    // rank 10 at y + 244, just above the caption at y + 260.
    for (std::size_t i = 1; i <= s.rows.size(); ++i)
        rank_row(p, y + 100 + 16 * float(i - 1), columns, i, s.rows[i - 1], s.my == i ? OWN_ROW : YELLOW);
    // The hero's row is repeated at the foot only when his rank lies inside the list. The lower
    // bound also keeps rank 0 from indexing rows[-1].
    if (s.my >= 1 && s.my <= s.rows.size()) {
        p.text(tooltip::gt(685), {x - 60, y + 260, 350}, OWN_ROW, ui::CENTRE, 7);
        rank_row(p, y + 280, columns, s.my, s.rows[s.my - 1], OWN_ROW);
    }
}

void paint_result(ui::Paint& p, const Outcome& o, ui::Rect pane, std::string_view hero) {
    const float x = pane.x0, y = pane.y0, h = pane.height();
    result_frame(p, x, y, h);
    // The last branch takes Square for granted, and std::get throws on anything else, so a new
    // kind of Outcome needs its own branch before it.
    if (const auto* c = std::get_if<Castle>(&o)) castle_result(p, x, y, *c);
    else if (const auto* c = std::get_if<Chaos>(&o)) chaos_result(p, x, y, *c);
    else square_result(p, x, y, std::get<Square>(o), hero);
}

// [SECTION] Entry pane

void paint_enter(ui::Paint& p, std::uint8_t entry, float x, const hud::Stats& stats) {
    engine::log::info("events: entry window {} drawn at x {}", entry, text::shortest(x));
    const bool zuzid = entry == ENTRY_ZUZID;
    p.frame_on({x, 0, 190, 429}, tooltip::gt(zuzid ? 846 : 39));
    if (auto close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{ENTER}).insert(ui::Clicks{});
    if (!zuzid) {
        for (std::uint32_t i = 0; i < 6; ++i)
            scaled(p, p.text(tooltip::gt(670 + i), {x - 57, 45 + 15 * float(i), 310}, ui::WHITE, ui::CENTRE, 7), 0.75f);
    } else {
        std::vector<std::string> lines = pack_words(tooltip::gt(832), 38);
        // The lines are squeezed to span at most 54: three lines keep a step of 20, four get 18,
        // seven get 9. The size test avoids a division by zero for one line and an unsigned wrap
        // for none.
        const float step = lines.size() <= 1 ? 20 : std::min(20.0f, 54.0f / float(lines.size() - 1));
        for (std::size_t i = 0; i < lines.size() && i < 7; ++i)
            p.text(lines[i], {x - 57, 55 + step * float(i), 310}, ui::WHITE, ui::CENTRE, 7);
    }
    const auto list = brackets(entry, stats.class_);
    const std::size_t mine = bracket_of(list, stats.level);
    const float top = zuzid ? 125 : 155;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ui::Box row{x + 6, top + 33 * float(i), 180, 29};
        const std::string label = filled(zuzid ? 847 : 645, {num(std::int64_t(i + 1)), num(list[i].min), num(list[i].max)});
        // Only the hero's own bracket becomes a button; the others are a plain crop of the same
        // picture with a grey label. EnterButton carries the index from 0, while the label counts
        // from 1.
        if (i == mine) {
            if (auto b = p.picture_button("newui_btn_empty_big.OZT", row, 7))
                p.entity(*b).insert(EnterButton{std::uint8_t(i)}).insert(ui::Clicks{});
        } else {
            (void)p.crop("newui_btn_empty_big.OZT", row, {0, 0, 180, 29}, 7);
        }
        p.bold(label, {row.x, row.y + 9, 180}, i == mine ? ui::WHITE : GREY, ui::CENTRE, 8);
    }
}

}  // namespace

// Kinds 0 to 2 use texts 640 to 642 with the seconds alone, 3 to 6 use 824 to 827, and 10 to 13 go
// through a table because their ids are not in sequence: 11 gives 828. Other kinds give an empty
// text.
std::string countdown_text(std::uint8_t s, std::int32_t left) {
    if (s <= 2) return filled(640u + s, {num(left)});
    if (s >= 3 && s <= 6) return filled(821u + s, {tooltip::gt(56), num(left)});
    if (s >= 10 && s <= 13) {
        constexpr std::array<std::uint32_t, 4> IDS{824, 828, 826, 827};
        return filled(IDS[s - 10], {tooltip::gt(57), num(left)});
    }
    return {};
}

// Each of the four windows follows the same steps: build a key from what it shows, compare it with
// the one in Drawn, and on a difference store it and paint. An empty key means not shown. A change
// that is not part of the key does not repaint the window.
void draw(ui::Canvas canvas, Res<Events> events, Res<ui::Panes> panes, std::optional<Res<hud::Stats>> stats,
          std::optional<Res<world::Map>> map, std::optional<Res<world::Undrawn>> undrawn,
          std::optional<Res<engine::time::Time<>>> clock, Local<Drawn> drawn) {
    const Events& ev = *events;
    const std::uint16_t shown = shown_map(map ? &**map : nullptr, undrawn ? &**undrawn : nullptr);
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    // Stands in when there are no stats. It must be a named local, since hero refers to it until
    // the end of the function.
    const hud::Stats none{};
    const hud::Stats& hero = stats ? **stats : none;

    const std::string count = count_key(ev, shown, now);
    if (drawn->count != count) {
        drawn->count = count;
        ui::Paint p = canvas.paint(COUNT);
        paint_count(p, count);
    }

    const std::optional<Timer> timer = timer_of(ev, shown);
    const std::string timer_key = timer ? fmt::format("{}|{}|{}", timer->count, timer->time, timer->red) : "";
    if (drawn->timer != timer_key) {
        drawn->timer = timer_key;
        // The paint is opened even without a timer and is then left empty; the result box and the
        // entry pane do the same.
        ui::Paint p = canvas.paint(TIMER);
        if (timer) paint_timer(p, *timer);
    }

    // The panes are copied out of their optionals: g++ 12 cannot follow the has-value test
    // through the inlined painters and warns of an uninitialised read.
    const std::optional<ui::Rect> result_at = ev.result ? panes->rect(RESULT) : std::nullopt;
    const ui::Rect result_pane = result_at.value_or(ui::Rect{});
    // The pane's position and height are in the key because the painter works them into its
    // coordinates, so a moved pane is painted again.
    const std::string result_key =
        result_at ? fmt::format("{}|{}|{}|{}", debug(*ev.result), result_pane.x0, result_pane.y0, result_pane.height()) : "";
    if (drawn->result != result_key) {
        drawn->result = result_key;
        ui::Paint p = canvas.paint(RESULT);
        if (result_at) paint_result(p, *ev.result, result_pane, hero.name);
    }

    const std::optional<ui::Rect> enter_at = ev.entry ? panes->rect(ENTER) : std::nullopt;
    const float enter_x = enter_at ? enter_at->x0 : 0.0f;
    const std::string enter_key =
        enter_at ? fmt::format("{}|{}|{}|{}", text::debug(ev.entry), hero.level, hero.class_, enter_x) : "";
    if (drawn->enter != enter_key) {
        drawn->enter = enter_key;
        ui::Paint p = canvas.paint(ENTER);
        if (enter_at) paint_enter(p, *ev.entry, enter_x, hero);
    }
}

}  // namespace events
