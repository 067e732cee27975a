// The three siege windows as they are drawn: the Senior's gates, statues and taxes, the
// Guardsman's calendar, sign-up and guild lists, the Vido ve Zuzeze's entry and fee.
#include <cmath>

#include <fmt/format.h>

#include "siege/systems.hpp"
#include "siege/windows.hpp"
#include "tooltip/texts.hpp"
#include "vocab/sidebar/sidebar.hpp"

namespace siege {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;

namespace {

// The channels are given as fractions of 1, so a value on the 0 to 255 scale is divided by 255:
// the green of GOLD is 200 / 255, about 0.78.
constexpr Color WHITE = Color::linear(1, 1, 1, 1);
constexpr Color GOLD = Color::linear(1, 200 / 255.0f, 0, 1);
constexpr Color GREY = Color::linear(181 / 255.0f, 181 / 255.0f, 181 / 255.0f, 1);
constexpr Color LAVENDER = Color::linear(148 / 255.0f, 123 / 255.0f, 187 / 255.0f, 1);
constexpr Color RED = Color::linear(1, 0, 0, 1);
constexpr Color DARK = Color::linear(60 / 255.0f, 60 / 255.0f, 60 / 255.0f, 1);
// The two greys of a switched-off button: this one tints its picture, OFF_LABEL colours its text.
constexpr Color OFF_TINT = Color::linear(150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1);
constexpr Color OFF_LABEL = Color::linear(130 / 255.0f, 130 / 255.0f, 130 / 255.0f, 1);
// The base layer. The map picture goes one below it, labels over buttons one above, and the red
// part of a life bar two above so that it covers its white background.
constexpr std::int32_t Z = 7;

// Drawing helpers for one window. The pen holds the paint by reference and so must not outlive it;
// build makes a new pen for each open window. Positions are offsets from l across and plain window
// heights down.
struct Pen {
    ui::Paint& p;
    float l;  // the pane's left edge

    // Turns a drawn entity into a button by attaching a copy of the control it stands for. Since
    // the Ctl is copied, callers can pass a temporary.
    void button(Entity e, const Ctl& ctl) { p.entity(e).insert(eui::Button{}).insert(Ctl{ctl}).insert(ui::Clicks{}); }
    // A centred line 240 wide from l - 25.
    void wide(std::string_view s, float y, Color c = WHITE) { p.text(s, {l - 25, y, 240}, c, ui::CENTRE, Z); }
    // A small labelled button. Passing no control draws it switched off: the picture is tinted,
    // the label greyed, and no button parts are attached, so it cannot be pressed. Callers express
    // their enabling conditions through this optional.
    void small(std::string_view label, float x, float y, std::optional<Ctl> ctl) {
        const auto e = p.img("newui_btn_empty_very_small.OZT", {x, y, 53, 23}, Z);
        if (e && ctl) button(*e, *ctl);
        else if (e) p.tint(*e, OFF_TINT);
        p.text(label, {x, y + 6, 53}, ctl ? WHITE : OFF_LABEL, ui::CENTRE, Z + 1);
    }
    // Two buttons stacked without a gap: the lower one starts 13 below the upper, which is the
    // height of the picture.
    void arrows(float x, float y, const Ctl& up, const Ctl& down) {
        if (auto e = p.img("newui_Bt_scroll_up.OZJ", {x, y, 15, 13}, Z)) button(*e, up);
        if (auto e = p.img("newui_Bt_scroll_dn.OZJ", {x, y + 13, 15, 13}, Z)) button(*e, down);
    }
    // Draws three tabs side by side; with i = 2 the left edge is l + 12 + 112 = l + 124. The guard
    // flag decides whether a press carries a GuardTab or a SeniorTab, as both windows share this
    // helper.
    void tabs(float y, std::uint8_t selected, const std::array<std::string, 3>& labels, bool guard) {
        for (std::uint8_t i = 0; i < 3; ++i) {
            const float x = l + 12 + 56 * float(i);
            // The picture holds both looks one above the other, and the selected tab is cropped
            // from height 22 down.
            const ui::Rect source = i == selected ? ui::Rect{0, 22, 56, 44} : ui::Rect{0, 0, 56, 22};
            if (auto e = p.crop("newui_guild_tab04.OZT", {x, y, 56, 22}, source, Z))
                button(*e, guard ? Ctl{Ctl::GuardTab{i}} : Ctl{Ctl::SeniorTab{i}});
            // The label box is 4 wider than the tab on both sides, so a long label has more room
            // and stays centred on the tab.
            p.text(labels[i], {x - 4, y + 6, 64}, i == selected ? WHITE : GREY, ui::CENTRE, Z + 1);
        }
    }
    // The close button carries the id of its window in ui::Close instead of a siege control.
    void close(std::string_view id) {
        if (auto e = p.picture_button("newui_exit_00.OZT", {l + 13, 392, 36, 29}, Z))
            p.entity(*e).insert(ui::Close{id}).insert(ui::Clicks{});
    }
};

// The text after the last space, or the whole text if it has none: "one two" gives "two".
std::string last_word(std::string s) {
    const auto at = s.find_last_of(' ');
    return at == std::string::npos ? s : s.substr(at + 1);
}

// Turns each "%%" into "%", for texts that are shown without going through a formatter. The search
// goes on after the percent sign that was kept, so "%%%%" becomes "%%" and not "%".
std::string percent(std::string s) {
    for (std::size_t at = s.find("%%"); at != std::string::npos; at = s.find("%%", at + 1)) s.erase(at, 1);
    return s;
}

// [SECTION] The Senior

void entry_bars(Pen& d, const Npc& n, float x, float y) {
    // The white bar is the full 24 wide background; the red one is laid over it at the width of
    // the remaining life.
    d.p.quad({x, y - 8, 24, 3}, WHITE, Z + 1);
    // With hp 50 of max 200 the bar is 24 * 50 / 200 = 6 wide. Capping hp at max keeps it inside
    // the background, and the test for max 0 avoids a division by zero. A dead entry gets width 0.
    const float life = n.alive && n.max != 0 ? 24.0f * float(std::min(n.hp, n.max)) / float(n.max) : 0.0f;
    d.p.quad({x, y - 8, life, 3}, Color::linear(1, 0, 0, 1), Z + 2);
    // The green bar grows by 8 for each defence level and stops at level 3, which fills the same
    // 24 as the life bar.
    d.p.quad({x, y - 4, float(std::min<std::uint32_t>(n.def, 3)) * 8, 3}, Color::linear(0, 1, 0, 1), Z + 1);
}

// The upgrade rows for a living gate or statue, as text and button. The text shows the gain of the
// next step, not the total.
void upgrade_rows(Pen& d, const Npc& n) {
    const Kind& k = kind_of(n);
    const bool gate = n.number == GATE;
    struct Row {
        std::uint8_t kind;
        std::uint32_t text;
    };
    // The first number is the upgrade kind sent with the button, the second the text. Kind 2 is
    // added for anything that is not a gate.
    std::vector<Row> rows{{3, 1563}, {1, 1564}};
    if (!gate) rows.push_back({2, 1565});
    float y = 316;
    for (const Row& r : rows) {
        // No level means that this kind cannot be raised: the row then shows "-" and its button is
        // off. When there is a level, the tables are read at level + 1 as well, so the level must
        // have a successor in them.
        const std::optional<std::uint8_t> level = raisable(n, r.kind);
        std::string text = "-";
        // The gain is the difference between two neighbouring table entries: with 100 at the
        // current level and 150 at the next, the row shows 50. Kind 2 has a fixed gain of 1.
        if (level && r.kind == 3) text = tooltip::fmt(r.text, k.life[*level + 1] - k.life[*level]);
        else if (level && r.kind == 1) text = tooltip::fmt(r.text, k.defence[*level + 1] - k.defence[*level]);
        else if (level) text = tooltip::fmt(r.text, 1);
        d.p.text(text, {d.l + 20, y + 6, 100}, WHITE, ui::LEFT, Z);
        d.small(tooltip::gt(1550), d.l + 120, y, level ? std::optional(Ctl{Ctl::Improve{r.kind}}) : std::nullopt);
        y += 25;
    }
}

// Draws the map for either the gates or the statues, with the details of the picked one below. The
// same index links a spot, its list entry and the pick, so the lists have to stay in the order of
// the spot tables.
void senior_map(Pen& d, const Siege& s, bool gates) {
    (void)d.p.stretch("senatusmap.OZJ", {d.l + 15, 73, 160, 165}, Z - 1);
    const auto& list = gates ? s.gates : s.statues;
    const std::size_t pick = gates ? s.gate_pick : s.statue_pick;
    const auto spots = gates ? std::span<const Spot>(GATE_SPOTS) : std::span<const Spot>(STATUE_SPOTS);
    // The loop runs over the spots and not the list, so the spots can be picked before the list
    // has arrived; the bars are drawn where an entry exists.
    for (std::size_t i = 0; i < spots.size(); ++i) {
        const float x = d.l + 15 + spots[i].x, y = 73 + spots[i].y;
        const std::string name = fmt::format("{}_button{}.OZJ", gates ? "gate" : "suho", i == pick ? 2 : 1);
        if (auto e = d.p.img(name, {x, y, 24, 24}, Z)) d.button(*e, gates ? Ctl{Ctl::Gate{i}} : Ctl{Ctl::Statue{i}});
        if (i < list.size()) entry_bars(d, list[i], x, y);
    }
    // Covers the empty list as well as a pick beyond its end; without it the next line would read
    // outside the vector.
    if (pick >= list.size()) return;
    const Npc& n = list[pick];
    // A dead entry offers the purchase and nothing else, so repair and upgrades are reached for
    // living ones.
    if (!n.alive) {
        d.wide(tooltip::gt(gates ? 1551 : 1610), 250);
        d.small(tooltip::gt(1558), d.l + 68, 270, Ctl{Ctl::Buy{}});
        return;
    }
    d.p.text(tooltip::fmt(1560, n.hp, n.max), {d.l + 20, 250, 150}, WHITE, ui::LEFT, Z);
    // The level is capped at 3 before it indexes the defence table, so a larger number from the
    // server cannot read past entry 3.
    d.p.text(tooltip::fmt(1561, kind_of(n).defence[std::min<std::uint32_t>(n.def, 3)]), {d.l + 20, 264, 100}, WHITE, ui::LEFT, Z);
    if (!gates) d.p.text(tooltip::fmt(1562, n.regen), {d.l + 20, 278, 100}, WHITE, ui::LEFT, Z);
    // Repair is on as long as some life is missing.
    d.small(tooltip::gt(1559), d.l + 120, 268, n.hp < n.max ? std::optional(Ctl{Ctl::Repair{}}) : std::nullopt);
    d.p.bold(tooltip::gt(1550), {d.l + 20, 300, 150}, GOLD, ui::LEFT, Z);
    upgrade_rows(d, n);
}

// The rates shown are the edited ones, not those last confirmed. The arrows carry the tax number,
// 1 or 2, and a step of one up or down; the array is indexed with that number less 1.
void senior_taxes(Pen& d, const Siege& s) {
    const float l = d.l;
    d.p.bold(tooltip::gt(1572), {l + 20, 63, 150}, GOLD, ui::LEFT, Z);
    for (std::uint8_t w = 1; w <= 2; ++w) {
        const float y = w == 1 ? 79 : 107;
        d.p.text(tooltip::fmt(w == 1 ? 1573 : 1574, s.rate_edits[w - 1]), {l + 14, y, 160}, WHITE, ui::LEFT, Z);
        d.arrows(l + 158, y - 6, Ctl{Ctl::Tax{w, +1}}, Ctl{Ctl::Tax{w, -1}});
    }
    // Before the tax answer has come, the confirmed rates count as 0 and 0. Apply is on when the
    // edits differ from them, and goes off again once the confirmed rates match.
    const std::array<std::uint8_t, 2> known = s.taxes ? std::array{s.taxes->first, s.taxes->second} : std::array<std::uint8_t, 2>{};
    d.small(tooltip::gt(1619), l + 120, 133, s.rate_edits != known ? std::optional(Ctl{Ctl::ApplyTax{}}) : std::nullopt);
    // Nine consecutive texts, 1575 to 1583, 13 apart. They are shown unformatted, hence the
    // percent call.
    for (std::uint32_t k = 0; k < 9; ++k) d.wide(percent(tooltip::gt(1575 + k)), 168 + 13 * float(k), LAVENDER);
    (void)d.p.stretch("newui_item_money2.OZT", {l + 10, 300, 170, 24}, Z);
    d.p.text(sidebar::thousands(s.taxes ? s.taxes->money : 0), {l + 40, 306, 132}, WHITE, ui::RIGHT, Z + 1);
    d.p.quad({l + 15, 328, 95, 18}, Color::linear(0, 0, 0, 0.6f), Z);
    (void)d.p.field(WITHDRAW_FIELD, {l + 18, 331, 90, 14}, 10, false, Z + 1);
    // Withdrawing needs a received tax record with money in it; with none, the amount above reads
    // 0 and the button is off.
    const bool money = s.taxes && s.taxes->money != 0;
    d.small(tooltip::gt(236), l + 120, 325, money ? std::optional(Ctl{Ctl::Withdraw{}}) : std::nullopt);
    for (std::uint32_t k = 0; k < 3; ++k) d.wide(tooltip::gt(1585 + k), 352 + 12 * float(k), LAVENDER);
}

// Tab 0 shows the gates, tab 1 the statues and tab 2 the taxes. The frame goes first, then the
// tabs and the close button that the three views share.
void senior(Pen& d, const Siege& s) {
    d.p.frame_on({d.l, 0, 190, 429}, tooltip::gt(1588));
    d.tabs(32, s.senior_tab, {tooltip::gt(1589), last_word(tooltip::gt(1590)), tooltip::gt(1591)}, false);
    d.close(SENIOR);
    if (s.senior_tab == 2) senior_taxes(d, s);
    else senior_map(d, s, s.senior_tab == 0);
}

// [SECTION] The Guardsman

std::uint32_t period_text(std::uint8_t s) { return s >= 1 && s <= 9 ? 1535u + s : 1535u; }

// The dates, the current period and, up to state 6, the countdown to the siege. Reads the status
// without a check: build calls guard once a status is there.
void guard_calendar(Pen& d, const Siege& s, float now) {
    const Status& st = *s.status;
    const auto date = [](std::uint32_t text, const Date& t) { return tooltip::fmt(text, t[0], t[1], t[2], t[3], t[4]); };
    d.wide(date(1533, st.start), 125);
    d.wide(date(1534, st.end), 139);
    d.wide(tooltip::gt(period_text(st.state)), 153);
    if (st.state > 6) return;
    d.wide(tooltip::gt(1545), 188);
    d.wide(date(1546, st.siege), 202);
    // The server's remaining seconds counted from the moment the answer arrived: left 100,
    // received at 20 and now 50 gives 70. Clamping at 0 keeps the conversion to an unsigned number
    // below from going wrong after the time has run out.
    const double left = std::max(0.0, double(st.left) + double(s.status_at) - double(now));
    const auto secs = std::uint64_t(std::floor(left));
    // Hours, minutes and seconds: 3725 gives 1, 2 and 5.
    d.wide(tooltip::fmt(1421, secs / 3600, secs % 3600 / 60, secs % 60), 237);
}

// The middle tab, whose content follows the period: signing up in state 1, handing in marks in
// state 3, fixed notices otherwise. The early returns each leave one line of explanation in place
// of the button.
void guard_period(Pen& d, const Siege& s, const Hero& hero) {
    const Status& st = *s.status;
    const bool signed_up = s.registration && s.registration->signed_up;
    if (st.state == 1) {
        // This return also comes before the guild name is dereferenced further down, so that line
        // is reached by guild masters alone.
        if (!hero.master()) return d.wide(tooltip::gt(1320), 125);
        if (signed_up) return d.wide(tooltip::gt(1547), 125);
        d.wide(tooltip::gt(1431), 125);
        d.wide(tooltip::fmt(1432, 200), 141);
        d.wide(tooltip::fmt(1434, 20), 155);
        // The owner's own guild or alliance cannot sign up, so their button is off. The check for
        // an empty owner comes first so that a missing owner counts as nobody's.
        const bool ours = !st.owner.empty() && (st.owner == *hero.guild || st.owner == hero.alliance.value_or(""));
        d.small(tooltip::gt(1435), d.l + 68, 180, ours ? std::nullopt : std::optional(Ctl{Ctl::Announce{}}));
    } else if (st.state == 3) {
        if (!signed_up) return d.wide(tooltip::gt(1514), 125);
        d.wide(tooltip::gt(1436), 125);
        // The first number is what the bag holds, the second what has been registered so far.
        d.wide(tooltip::fmt(1437, hero.marks ? hero.marks->count : 0), 155);
        d.wide(tooltip::fmt(1438, s.registration ? s.registration->marks : 0), 169);
        d.small(tooltip::gt(1439), d.l + 68, 200, hero.marks ? std::optional(Ctl{Ctl::RegisterMark{}}) : std::nullopt);
    } else if (st.state == 4) {
        d.p.bold(tooltip::gt(1440), {d.l, 125, 190}, WHITE, ui::CENTRE, Z);
        d.p.bold(tooltip::gt(1441), {d.l, 139, 190}, WHITE, ui::CENTRE, Z);
    } else {
        // States 1, 3 and 4 were handled above, so 2 and 5 to 9 pick their own text here, for
        // example 1537 for state 2, and the rest get 1535.
        d.wide(tooltip::gt(st.state == 2 || (st.state >= 5 && st.state <= 9) ? 1535u + st.state : 1535u), 125);
    }
}

// The third tab. In states 1 to 3 it lists the hero's own guild and alliance among the registered
// ones, in states 5 and 6 the sides of the siege, and otherwise one line about the period.
void guard_lists(Pen& d, const Siege& s, const Hero& hero) {
    const std::uint8_t st = s.status->state;
    const float l = d.l;
    if (st >= 1 && st <= 3) {
        const std::array<std::pair<std::uint32_t, float>, 4> heads{{{182, 15}, {1528, 73}, {1529, 113}, {1530, 160}}};
        for (const auto& [text, x] : heads) d.p.text(tooltip::gt(text), {l + x, 125, 45}, GOLD, ui::LEFT, Z);
        float y = 141;
        // True for the hero's guild or a named alliance. Without a guild nothing matches, so the
        // list stays empty below its headings.
        const auto ours = [&](const std::string& n) {
            return hero.guild && (n == *hero.guild || (hero.alliance && !hero.alliance->empty() && n == *hero.alliance));
        };
        for (const RegisteredGuild& g : s.registered) {
            if (!ours(g.name)) continue;
            // The last column is the guild's position in the complete list, counted from 1, not
            // its row on screen. A guild found at index 4 shows 5 even if it is the first row
            // drawn.
            const auto first = std::ranges::find(s.registered, g.name, &RegisteredGuild::name);
            d.p.text(g.name, {l + 15, y, 58}, WHITE, ui::LEFT, Z);
            d.p.text(fmt::format("{}", g.marks), {l + 73, y, 30}, WHITE, ui::LEFT, Z);
            d.p.text(tooltip::gt(g.flag ? 1531 : 1532), {l + 113, y, 50}, WHITE, ui::LEFT, Z);
            d.p.text(fmt::format("{}", first - s.registered.begin() + 1), {l + 160, y, 15}, WHITE, ui::LEFT, Z);
            y += 13;
        }
        if (s.registration && s.registration->signed_up && hero.master())
            if (auto b = d.p.text_button(tooltip::gt(1549), {l + 41, 355, 108}, Z)) d.button(*b, Ctl{Ctl::GiveUp{}});
    } else if (st == 5 || st == 6) {
        // A sides answer with a result other than 1 is stored too, so the result has to be tested
        // here before the list is used.
        if (!s.sides || s.sides->result != 1) return d.wide(tooltip::gt(1609), 125);
        for (const auto& [text, x] : std::array<std::pair<std::uint32_t, float>, 3>{{{182, 15}, {1603, 90}, {1604, 145}}})
            d.p.text(tooltip::gt(text), {l + x, 125, 60}, GOLD, ui::LEFT, Z);
        float y = 141;
        // At most 15 rows are drawn, 13 apart, so the last starts at 141 + 14 * 13 = 323 and stays
        // above the close button at 392.
        for (std::size_t i = 0; i < s.sides->list.size() && i < 15; ++i, y += 13) {
            const SiegeGuild& g = s.sides->list[i];
            // Side 1 is set apart by gold text and its own label; other sides are white and share
            // one label.
            const Color c = g.side == 1 ? GOLD : WHITE;
            d.p.text(g.name, {l + 15, y, 75}, c, ui::LEFT, Z);
            d.p.text(tooltip::gt(g.side == 1 ? 1606 : 1605), {l + 90, y, 60}, c, ui::LEFT, Z);
            d.p.text(tooltip::gt(g.flag ? 1607 : 1608), {l + 145, y, 40}, c, ui::LEFT, Z);
        }
    } else {
        // Reached for 0, 4 and anything above 6. State 4 gives text 1539 and state 7 gives 1542.
        d.wide(tooltip::gt(st >= 4 && st <= 9 ? 1535u + st : 1535u), 125);
    }
}

// The frame, the two names and the tabs are common to the three views. An empty name is replaced
// by text 1361.
void guard(Pen& d, const Siege& s, const Hero& hero, float now) {
    const Status& st = *s.status;
    d.p.frame_on({d.l, 0, 190, 429}, tooltip::gt(1445));
    const auto named = [](const std::string& n) { return n.empty() ? tooltip::gt(1361) : n; };
    d.p.bold(tooltip::fmt(1446, named(st.master)), {d.l, 50, 190}, GOLD, ui::CENTRE, Z);
    d.p.bold(tooltip::fmt(1447, named(st.owner)), {d.l, 64, 190}, GOLD, ui::CENTRE, Z);
    // The middle tab is named after what it offers: text 1435 in state 1, the same as its sign-up
    // button, and 1439, the mark button's, in the others.
    d.tabs(84, s.guard_tab, {tooltip::gt(1448), tooltip::gt(st.state == 1 ? 1435 : 1439), tooltip::gt(1449)}, true);
    d.close(GUARD);
    if (s.guard_tab == 0) guard_calendar(d, s, now);
    else if (s.guard_tab == 1) guard_period(d, s, hero);
    else guard_lists(d, s, hero);
}

// [SECTION] The Vido ve Zuzeze

void trials(Pen& d, const Hunt& h, const Hero& hero) {
    const float l = d.l;
    d.p.frame_on({l, 0, 190, 429}, tooltip::gt(1596));
    d.close(TRIALS);
    const std::string enter = tooltip::gt(1593);
    if (h.role == 1 && h.open) {
        // The price turns red when the hero has less zen than it asks. The button below stays on
        // all the same, and a refused entry is told through the answer.
        d.wide(tooltip::fmt(1602, sidebar::thousands(h.price)), 60, hero.zen < h.price ? RED : GOLD);
        d.wide(tooltip::gt(1633), 80);
        d.wide(tooltip::gt(1634), 94);
        // Below the second line, where the closed ground's greyed button stands: at y 100 it
        // hid the lower half of that line.
        d.small(enter, l + 68, 130, Ctl{Ctl::Enter{}});
    } else if (h.role == 1) {
        float y = 60;
        // The comma makes the step part of the loop body, so the four lines stand at 60, 74, 88
        // and 102.
        for (std::uint32_t t : {1627, 1629, 1630, 1631}) d.wide(tooltip::gt(t), y), y += 14;
        d.small(enter, l + 68, 130, std::nullopt);
    } else if (h.role == 2) {
        d.wide(tooltip::gt(1634), 60);
        d.small(enter, l + 68, 100, Ctl{Ctl::Enter{}});
    } else {
        d.p.bold(tooltip::gt(1597), {l, 60, 190}, GOLD, ui::CENTRE, Z);
        d.wide(tooltip::gt(1624), 76);
        d.wide(tooltip::gt(1625), 90);
        // The small square is the switch itself, gold while the ground is open to the public and
        // dark while it is closed.
        d.button(d.p.quad({l + 35, 112, 10, 10}, h.open ? GOLD : DARK, Z), Ctl{Ctl::Public{}});
        d.p.text(tooltip::gt(1598), {l + 50, 111, 120}, WHITE, ui::LEFT, Z);
        d.wide(tooltip::fmt(1632, sidebar::thousands(h.price)), 140, GOLD);
        d.p.bold(tooltip::gt(1599), {l, 165, 190}, WHITE, ui::CENTRE, Z);
        // fee is the value being edited and price the one in force. Set fee is on while they
        // differ; a successful change makes them equal again.
        d.p.text(sidebar::thousands(h.fee), {l + 30, 186, 80}, WHITE, ui::RIGHT, Z);
        d.arrows(l + 118, 180, Ctl{Ctl::Fee{+1}}, Ctl{Ctl::Fee{-1}});
        d.small(tooltip::gt(1619), l + 68, 220, h.fee != h.price ? std::optional(Ctl{Ctl::SetFee{}}) : std::nullopt);
        d.wide(tooltip::fmt(1600, sidebar::thousands(h.max)), 255);
        d.wide(tooltip::fmt(1618, sidebar::thousands(h.unit)), 269);
        d.small(enter, l + 68, 320, Ctl{Ctl::Enter{}});
    }
}

}  // namespace

// Redraws the open windows when something they show has changed, and once a second while the
// Guardsman's window is open because of its countdown. The inputs in std::optional may be absent
// and are tested before use.
void build(ui::Canvas canvas, std::optional<Res<ui::Panes>> panes, Res<Siege> siege, std::optional<Res<guild::Guild>> guild,
           std::optional<Res<hud::Stats>> stats, std::optional<Res<inventory::Inventory>> bag,
           std::optional<Res<engine::time::Time<>>> time, Local<std::optional<std::uint32_t>> second) {
    const float now = time ? (*time)->elapsed_secs() : 0.0f;
    // Time is reduced to whole seconds, so frames within the same second compare equal and cause
    // no redraw. On the first run the stored second is empty and differs from any number.
    const auto whole = std::uint32_t(std::max(0.0f, std::floor(now)));
    const bool guard_open = panes && (*panes)->is_open(GUARD);
    const bool tick = guard_open && *second != whole;
    *second = whole;
    const bool changed = (panes && (*panes).is_changed()) || siege.is_changed() || (bag && (*bag).is_changed()) ||
                         (guild && (*guild).is_changed());
    if (!changed && !tick) return;
    const Hero hero = hero_of(guild, stats, bag);
    for (std::string_view id : WINDOWS) {
        ui::Paint p = canvas.paint(id);
        const auto rect = panes ? (*panes)->rect(id) : std::nullopt;
        // A window without a rectangle is skipped, as are, below, the Guardsman's without a status
        // and the trials without a hunt record; guard and trials rely on that.
        if (!rect) continue;
        Pen d{p, rect->x0};
        if (id == SENIOR) senior(d, *siege);
        else if (id == GUARD && siege->status) guard(d, *siege, hero, now);
        else if (id == TRIALS && siege->hunt) trials(d, *siege->hunt, hero);
    }
}

}  // namespace siege
