// The guild window ("guild") with its guild page, member page and alliance page, the security
// code prompt, the rank chooser and the war score box: the G key, the repaint, the presses and
// the member page's wheel.
#include <cmath>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "guild/systems.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"

namespace guild {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;

namespace {

constexpr float WIDTH = 190, HEIGHT = 429;
// Member rows are 13 high, so 18 of them from y 123 end at 357, the lower edge of the member
// page's dark panel (125 + 232).
constexpr std::size_t ROWS = 18, ALLY_ROWS = 6, NOTICES_SHOWN = 6;
constexpr Color BEIGE = Color::linear(0.902f, 0.863f, 0.784f, 1);
constexpr Color PICKED = Color::linear(0.784f, 0.784f, 0.784f, 0.902f);
constexpr Color FAINT = Color::linear(0.784f, 0.784f, 0.784f, 0.235f);
constexpr Color DARK = Color::linear(0.082f, 0.082f, 0.082f, 0.588f);
constexpr Color BAND = Color::linear(0.231f, 0.231f, 0.231f, 0.588f);
constexpr Color ORANGE = Color::linear(1, 0.769f, 0, 1);
constexpr Color NOTICE_TAB = Color::linear(1, 0.725f, 0.004f, 1);
constexpr Color GREEN = Color::linear(200.0f / 255, 1, 100.0f / 255, 1);
constexpr Color WHITE = Color::linear(1, 1, 1, 1);
constexpr Color BLACK = Color::linear(0, 0, 0, 1);
constexpr Color NONE = Color::linear(0, 0, 0, 0);
constexpr glm::vec2 RANK_SIZE{230, 160};
constexpr std::array<std::uint32_t, 3> TAB_TEXTS = {180, 1330, 1352};
// Text number and y of each help line; the gaps between the y values set the paragraphs apart.
constexpr std::array<std::pair<std::uint32_t, float>, 11> ALLY_HELP = {
    {{1257, 106}, {1258, 121}, {1259, 136}, {1260, 151}, {1261, 166}, {1262, 191}, {1263, 206}, {1264, 221},
     {1265, 241}, {1266, 256}, {1267, 271}}};

using Kind = Btn::Kind;

// Scales the font down only when the text is too wide: 96 wide with room for 48 gives a scale of
// 0.5. Text that fits is left as it is.
void shrink(Paint& p, Entity e, std::string_view text, float most) {
    const float w = ui::text_width(text, false);
    if (w > most) p.entity(e).insert(hud::FontScale{most / w});
}

// 0 means the role has no title, and member_page then draws none.
std::uint32_t role_text(std::uint8_t role) {
    return role == MASTER ? 1300 : role == ASSISTANT ? 1301 : role == BATTLE_MASTER ? 1302 : 0;
}

// The pick is an index into a list the server can replace, so it is checked against the present
// size. The pointer leads into `g` and is good only while that list stays unchanged.
const Member* picked(const Guild& g) {
    if (!g.picked_member || *g.picked_member >= g.list.members.size()) return nullptr;
    return &g.list.members[*g.picked_member];
}

// A hero without a guild counts as no master, so callers need not test `own` first.
bool master(const Guild& g) { return g.own && g.own->role == MASTER; }

// Puts a line break before a line once there is text: "a" and "b" give "a\nb". Empty lines at the
// start leave no break.
std::string joined(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += (s.empty() ? "" : "\n") + l;
    return s;
}

// [SECTION] Pages

void guild_page(Paint& p, float x, const Guild& g, const Known& mine, const std::optional<Res<hud::Stats>>& stats) {
    table(p, {x + 70, 104, 49, 48}, 7);
    picture(p, mine.mark, {x + 74, 106, 39, 39}, 8);
    table(p, {x + 10, 159, 171, 70}, 7);
    const std::size_t count = g.list.members.size();
    // Stays 0 without the hero's stats. It appears only in the master's text; others see the bare
    // count.
    std::uint32_t limit = 0;
    if (stats) limit = member_limit((*stats)->level, (*stats)->class_, (*stats)->stats[4]);
    const std::string lines[] = {
        tooltip::gt(1332) + " :",
        tooltip::fmt(1256, g.list.score),
        master(g) ? tooltip::fmt(1362, count, limit) : tooltip::fmt(1310, count),
        tooltip::gt(1321) + " : " + (g.list.rival.empty() ? tooltip::gt(1361) : g.list.rival),
    };
    for (std::size_t i = 0; i < 4; ++i) p.text(lines[i], {x + 22, 169 + 13 * float(i), 150}, BEIGE, ui::LEFT, 8);
    p.quad({x + 11, 260, 165, 84}, DARK, 6);
    table(p, {x + 10, 260, 171, 88}, 7);
    p.img("newui_guild_tab03.OZT", {x + 11, 237, 63, 25}, 7);
    std::string label = tooltip::gt(1323);
    // The tab has little room, so the leading word is cut: "Guild notice" becomes "Notice". The
    // size test keeps label[0] within the text, and a label that does not start this way, as in
    // another language, passes unchanged.
    if (label.starts_with("Guild ") && label.size() > 6) {
        label = label.substr(6);
        if (label[0] >= 'a' && label[0] <= 'z') label[0] = char(label[0] - 'a' + 'A');
    }
    shrink(p, p.text(label, {x - 18, 249, 120}, NOTICE_TAB, ui::CENTRE, 8), label, 48);
    (void)p.scrollbar({x + 167, 262, 79}, 0, 8);
    // Shows the newest notices at the end of the list: with 8 of them `from` is 2, and rows 2 to 7
    // are drawn at y 264 to 329.
    const std::size_t from = g.notices.size() > NOTICES_SHOWN ? g.notices.size() - NOTICES_SHOWN : 0;
    // One row a notice: a long one is cut to the row, or it would wrap over the rows below it.
    for (std::size_t i = from; i < g.notices.size(); ++i)
        p.text(ui::ellipsize(g.notices[i], false, 150), {x + 15, 264 + 13 * float(i - from), 150}, BEIGE, ui::LEFT, 8);
    // The caption depends on the role but the button is the same; out_press decides again between
    // disbanding and leaving.
    if (auto b = p.text_button(tooltip::gt(master(g) ? 188 : 189), {x + 100, 350, 64}, 8)) p.entity(*b).insert(Btn{Kind::Out}).insert(ui::Clicks{});
}

void member_page(Paint& p, float x, const Guild& g) {
    p.quad({x + 12, 125, 165, 232}, DARK, 6);
    p.quad({x + 12, 105, 165, 20}, BAND, 6);
    table(p, {x + 8, 105, 174, 256}, 7);
    p.text(tooltip::gt(1389), {x + 24, 112, 50}, BEIGE, ui::LEFT, 8);
    p.text(tooltip::gt(1307), {x + 89, 112, 50}, BEIGE, ui::LEFT, 8);
    p.text(tooltip::gt(1022), {x + 126, 112, 50}, BEIGE, ui::LEFT, 8);
    const std::vector<Member>& rows = g.list.members;
    // A window onto the list: with scroll 5 and enough members, rows 5 to 22 are drawn.
    for (std::size_t k = 0; k < ROWS && g.scroll + k < rows.size(); ++k) {
        const std::size_t i = g.scroll + k;
        const Member& m = rows[i];
        const float y = 123 + 13 * float(k);
        // With nothing picked the optional is empty and equals no index, so no row is marked.
        const bool is_picked = g.picked_member == i;
        // The pick goes before the role's faint band, so a picked officer gets one background, not
        // two. The bright one needs the black text chosen below.
        if (is_picked) p.quad({x + 13, y, 155, 13}, PICKED, 7);
        else if (m.role != 0) p.quad({x + 13, y, 155, 13}, FAINT, 7);
        const Color c = is_picked ? BLACK : BEIGE;
        p.text(m.name, {x + 21, y + 3, 60}, c, ui::LEFT, 8);
        if (const std::uint32_t r = role_text(m.role)) p.text(tooltip::gt(r), {x + 66, y + 3, 70}, c, ui::CENTRE, 8);
        if (m.online) p.text(std::to_string(m.index + 1), {x + 143, y + 3, 20}, ORANGE, ui::LEFT, 8);
        // The button carries the index in the list, not the place on screen, so a pick stays on
        // its member when the page is scrolled.
        hit(p, {x + 13, y, 155, 13}, Btn{Kind::Row, std::uint32_t(i)});
    }
    const std::size_t most = scroll_max(rows.size());
    // When the list fits the page `most` is 0, and the test avoids dividing by it.
    p.scrollbar_grip(WINDOW, {x + 170, 125, 230}, most == 0 ? 0 : float(g.scroll) / float(most), 8);
    // Hiding the buttons is not the only check: member_press tests for the master again where it
    // opens the chooser or asks about a release or dissolve.
    if (!master(g)) return;
    const std::pair<std::uint32_t, Kind> buttons[] = {{1307, Kind::Position}, {1308, Kind::Dissolve}, {1309, Kind::Release}};
    for (std::size_t i = 0; i < 3; ++i)
        if (auto b = p.text_button(tooltip::gt(buttons[i].first), {x + 3 + 61 * float(i), 360, 64}, 8))
            p.entity(*b).insert(Btn{buttons[i].second}).insert(ui::Clicks{});
}

void alliance_page(Paint& p, float x, const Guild& g, const Known& mine) {
    // Without an alliance the page is just the help text, with no rows and no buttons.
    if (mine.alliance.empty()) {
        for (const auto& [text, y] : ALLY_HELP) p.text(tooltip::gt(text), {x + 25, y, 160}, BEIGE, ui::LEFT, 8);
        return;
    }
    p.quad({x + 12, 125, 165, 85}, DARK, 6);
    p.quad({x + 12, 110, 165, 15}, BAND, 6);
    table(p, {x + 10, 109, 171, 106}, 7);
    p.text(tooltip::gt(182), {x + 34, 115, 60}, BEIGE, ui::LEFT, 8);
    p.text(tooltip::gt(1330), {x + 140, 115, 40}, BEIGE, ui::LEFT, 8);
    for (std::size_t i = 0; i < ALLY_ROWS && i < g.allies.size(); ++i) {
        const Ally& a = g.allies[i];
        const float y = 133 + 13 * float(i);  // the row's text line; its box starts 3 above
        const bool is_picked = g.picked_ally == i;
        if (is_picked) p.quad({x + 13, y - 3, 160, 13}, PICKED, 7);
        // The mark is taken from the ally's own entry, so it does not depend on the guild being
        // among the known ones.
        picture(p, a.mark, {x + 19, y, 8, 8}, 8);
        p.text(a.name, {x + 31, y, 80}, is_picked ? BLACK : BEIGE, ui::LEFT, 8);
        p.text(std::to_string(a.number), {x + 117, y, 40}, is_picked ? BLACK : BEIGE, ui::RIGHT, 8);
        hit(p, {x + 13, y - 3, 160, 13}, Btn{Kind::AllyRow, std::uint32_t(i)});
    }
    if (auto b = p.text_button(tooltip::gt(1422), {x + 30, 230, 64}, 8)) p.entity(*b).insert(Btn{Kind::AllyKick}).insert(ui::Clicks{});
    if (auto b = p.text_button(tooltip::gt(1324), {x + 100, 230, 64}, 8)) p.entity(*b).insert(Btn{Kind::AllyLeave}).insert(ui::Clicks{});
}

void guild_window(Paint& p, float x, const DrawWorld& w) {
    const Guild& g = *w.guild;
    p.frame_on({x, 0, WIDTH, HEIGHT}, tooltip::gt(180));
    if (auto close = p.img("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{WINDOW}).insert(eui::Button{}).insert(ui::Clicks{});
    const std::optional<Known> mine = g.mine();
    // A hero without a guild gets the texts 185 to 187 and no tabs, so the pages below can rely on
    // having his guild.
    if (!mine) {
        for (std::size_t i = 0; i < 3; ++i)
            p.text(tooltip::gt(185 + std::uint32_t(i)), {x + 25, 46 + 15 * float(i), 160}, BEIGE, ui::LEFT, 8);
        return;
    }
    p.text(i18n::fill(i18n::tr("guild.name_score_score"), {{"name", mine->name}, {"score", std::to_string(g.list.score)}}),
           {x + 35, 48, 120}, GREEN, ui::CENTRE, 8);
    p.img("newui_guild_tab01.OZT", {x + 12, 68, 166, 22}, 7);
    // The lit tab is laid over the strip drawn just before it, 56 further right for each tab: tab
    // 2 stands at x + 124.
    p.img("newui_guild_tab02.OZT", {x + 12 + 56 * float(g.tab), 68, 56, 22}, 7);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string label = tooltip::gt(TAB_TEXTS[i]);
        // Tabs are 56 wide; the limit of 52 leaves a little air on both sides.
        shrink(p, p.text(label, {x + 13 + 56 * float(i), 76, 56}, WHITE, ui::CENTRE, 9), label, 52);
        hit(p, {x + 12 + 56 * float(i), 68, 56, 22}, Btn{Kind::Tab, std::uint32_t(i)});
    }
    if (g.tab == 0) guild_page(p, x, g, *mine, w.stats);
    else if (g.tab == 1) member_page(p, x, g);
    else alliance_page(p, x, g, *mine);
}

void ok_cancel(Paint& p, float bottom, Kind ok, Kind cancel, float cancel_x) {
    // OK is drawn only for the code prompt. rank_box passes RankCancel for both kinds and so gets
    // a lone cancel button.
    if (ok == Kind::CodeOk)
        if (auto b = p.crop("newui_button_ok.OZT", {235, bottom, 54, 30}, {0, 0, 54, 30}, 4))
            p.entity(*b).insert(Btn{ok}).insert(eui::Button{}).insert(ui::Clicks{});
    if (auto b = p.crop("newui_button_cancel.OZT", {cancel_x, bottom, 54, 30}, {0, 0, 54, 30}, 4))
        p.entity(*b).insert(Btn{cancel}).insert(eui::Button{}).insert(ui::Clicks{});
}

void code_box(Paint& p) {
    // Above the score box, which is painted at 40.
    p.z = 42;
    const float bottom = msgbox(p, 2);
    p.text(tooltip::gt(427), {205, 135, 230}, WHITE, ui::CENTRE, 1);
    p.text(i18n::tr("guild.enter_your_security_code_if"), {205, 151, 230}, WHITE, ui::CENTRE, 1);
    p.quad({270, 170, 100, 16}, BLACK, 1);
    p.field(CODE_FIELD, {275, 172, 90, 14}, 10, true, 1);
    ok_cancel(p, bottom, Kind::CodeOk, Kind::CodeCancel, 350);
}

void rank_box(Paint& p) {
    p.z = 42;
    const float bottom = msgbox(p, 3);
    // The button's value is the role to give; member_press packs it into the question, and answers
    // sends it.
    if (auto b = p.text_button(tooltip::gt(1311), {230, 130, 180}, 1)) p.entity(*b).insert(Btn{Kind::Appoint, ASSISTANT}).insert(ui::Clicks{});
    if (auto b = p.text_button(tooltip::gt(1312), {230, 165, 180}, 1)) p.entity(*b).insert(Btn{Kind::Appoint, BATTLE_MASTER}).insert(ui::Clicks{});
    // 293 centres the 54 wide button in the 230 wide box: 205 + (230 - 54) / 2.
    ok_cancel(p, bottom, Kind::RankCancel, Kind::RankCancel, 293);
}

void score_row(Paint& p, float y, std::uint8_t score, const Known* g, std::string_view name, Color c) {
    // The dark plate is fitted to the bold text, rounded up with one to spare: a width of 20.3
    // gives a plate of 22.
    const auto box = [&](std::string_view s, float x) {
        const float w = std::ceil(ui::text_width(s, true)) + 1;
        p.quad({x, y, w, 12}, Color::linear(0, 0, 0, 128.0f / 255), 1);
        p.bold(s, {x, y, w}, c, ui::LEFT, 2);
    };
    box(std::to_string(score), 539);
    // The mark is left out when the guild is not known; score and name still show, and their
    // places do not shift.
    if (g) picture(p, g->mark, {560, y + 2, 8, 8}, 2);
    box(name, 572);
}

void score_box(Paint& p, const Guild& g) {
    const std::optional<Known> mine = g.mine();
    // Both the war and the hero's own guild are needed, as the upper row shows his name and mark.
    if (!g.war || !mine) return;
    const auto [ours, theirs] = score_colours(g.war->team);
    p.z = 40;  // over the side column it stands in
    p.img("newui_Figure_ground.OZT", {509, 359, 131, 70}, 0);
    // The war holds the enemy by name, so the mark is found by searching the known guilds. It
    // stays null when none has that name.
    const Known* enemy = nullptr;
    for (const auto& [n, k] : g.known)
        if (k.name == g.war->enemy) enemy = &k;
    score_row(p, 392, g.war->ours, &*mine, mine->name, ours);
    score_row(p, 414, g.war->theirs, enemy, g.war->enemy, theirs);
}

}  // namespace

// [SECTION] Shared drawing

void hit(Paint& p, ui::Box rect, Btn b) {
    // A transparent quad that takes the presses. Layer 9 puts it over the rows' backgrounds and
    // texts, which use 7 and 8.
    const Entity e = p.quad(rect, NONE, 9);
    auto c = p.entity(e);
    c.insert(b).insert(eui::Button{});
    // Rows of the two lists go without ui::Clicks, which the other buttons of these windows carry.
    if (b.kind != Kind::Row && b.kind != Kind::AllyRow) c.insert(ui::Clicks{});
}

void table(Paint& p, ui::Box r, std::int32_t z) {
    // Corners keep their size of 14 and the edges are stretched between them: a frame 171 by 88
    // gets edges 143 and 60 long. A frame therefore needs more than 28 each way.
    constexpr float C = 14;
    p.img("newui_item_table01(L).OZT", {r.x, r.y, C, C}, z);
    p.img("newui_item_table01(R).OZT", {r.x + r.w - C, r.y, C, C}, z);
    p.img("newui_item_table02(L).OZT", {r.x, r.y + r.h - C, C, C}, z);
    p.img("newui_item_table02(R).OZT", {r.x + r.w - C, r.y + r.h - C, C, C}, z);
    p.stretch("newui_item_table03(Up).OZT", {r.x + C, r.y, r.w - 2 * C, C}, z);
    p.stretch("newui_item_table03(Dw).OZT", {r.x + C, r.y + r.h - C, r.w - 2 * C, C}, z);
    p.stretch("newui_item_table03(L).OZT", {r.x, r.y + C, C, r.h - 2 * C}, z);
    p.stretch("newui_item_table03(R).OZT", {r.x + r.w - C, r.y + C, C, r.h - 2 * C}, z);
}

float msgbox(Paint& p, int lines) {
    p.stretch("newui_msgbox_back.OZJ", {205, 102, 222, 107 + 15 * float(lines)}, 0);
    p.img("newui_msgbox_top.OZT", {205, 100, 230, 67}, 0);
    p.img("newui_msgbox_middle.OZT", {205, 167, 230, 15}, 0);
    p.img("newui_msgbox_middle.OZT", {205, 182, 230, 15}, 0);
    // The middle pieces are 15 high and must reach the bottom piece: two lines end at 197, three
    // at 212. That y is returned, and ok_cancel puts the buttons on it.
    if (lines != 2) p.img("newui_msgbox_middle.OZT", {205, 197, 230, 15}, 0);
    const float bottom = 167 + 15 * float(lines);
    p.img("newui_msgbox_bottom.OZT", {205, bottom, 230, 50}, 0);
    return bottom;
}

eui::ImageNode image_node(Picture image) {
    eui::ImageNode n;
    n.image = image;
    return n;
}

Entity picture(Paint& p, Picture image, ui::Box rect, std::int32_t z) {
    // Marks are handles in the image store, not files, so a transparent quad is made first and
    // then given the image.
    const Entity e = p.quad(rect, NONE, z);
    p.entity(e).insert(image_node(image));
    return e;
}

// [SECTION] Systems

void keys(Keys pressed, std::optional<Res<hud::Typing>> typing, std::optional<Res<menu::Menu>> menu, ResMut<ui::Panes> panes,
          ResMut<Guild> guild, Line line, Local<bool> was_open) {
    // While the player types, G is a letter, and while the game menu is open the key does nothing
    // here.
    const bool stand_aside = (typing && ((*typing)->chat || (*typing)->field)) || (menu && (*menu)->game_open);
    if (!stand_aside && pressed->just_pressed(engine::input::KeyCode::KeyG)) {
        if (panes.read().is_open(WINDOW)) panes->close(WINDOW);
        else panes->side(WINDOW);
    }
    // Read after the key was handled, so an opening by G is seen in the same run, and one from
    // elsewhere is seen too.
    const bool open = panes.read().is_open(WINDOW);
    if (open && !*was_open) {
        // Each opening starts at the top of the member page with nothing picked. Clearing
        // allies_asked lets the alliance tab ask the server again. Working on a copy leaves the
        // guild unmarked when nothing differs.
        Guild g = guild.read();
        g.picked_member.reset();
        g.tab = 1;
        g.scroll = 0;
        g.allies_asked = false;
        guild.set_if_neq(std::move(g));
        if (net::Net* net = line_of(line)) net->send(list_request());
    }
    *was_open = open;
}

namespace {

void tab_press(const Btn& b, Guild& g, net::Net* net) {
    // Values above 2 are held to the last tab, so the tab picture cannot slide off the strip.
    g.tab = std::uint8_t(std::min<std::uint32_t>(b.value, 2));
    if (g.tab == 1 && net) net->send(list_request());
    const std::optional<Known> mine = g.mine();
    // The allies are asked for once per opening of the window; `keys` clears the flag when it
    // opens again.
    if (g.tab == 2 && !g.allies_asked && mine && !mine->alliance.empty()) {
        g.allies_asked = true;
        if (net) net->send(alliance_request());
    }
}

// Out: a master disbands (unless his guild heads an alliance), a member leaves by his code.
void out_press(Guild& g, Pressing& p) {
    const std::string_view hero = p.stats ? std::string_view((*p.stats)->name) : std::string_view();
    const std::optional<Known> mine = g.mine();
    // A guild whose name is also the alliance's name heads it, and its master gets a message
    // instead of the question.
    if (master(g) && mine && mine->name == mine->alliance) {
        p.asks->tell(tooltip::gt(1270));
    } else if (master(g)) {
        // Kept for send_code, which runs only after the question and the code prompt. The box
        // needs no row, so its code is 0.
        g.pending_name = std::string(hero);
        p.asks->ask("guild.disband", 0, joined({tooltip::gt(1363), tooltip::gt(1364), tooltip::gt(1365), tooltip::gt(1366)}));
    } else {
        g.pending_name = std::string(hero);
        // Leaving asks no question first: the code prompt opens at once, and cancelling it is the
        // way back.
        open_code(*p.panes, *p.focus);
    }
}

// The master's buttons on the picked member: a rank, a rank taken back, a release.
void member_press(const Btn& b, Guild& g, Pressing& p) {
    // Null when nothing valid is picked. The cases that use the pick test it; Appoint and
    // RankCancel work on the open chooser instead.
    const Member* m = picked(g);
    switch (b.kind) {
        case Kind::Position:
            if (!m || m->role == MASTER || !master(g)) return;
            engine::log::info("guild: rank chooser for {}", text::debug(m->name));
            // Kept apart from the pick, which can still change in the window while the chooser is
            // open.
            g.rank_for = *g.picked_member;
            p.panes->open(RANK, {205, 100}, RANK_SIZE);
            return;
        case Kind::Appoint:
            p.panes->close(RANK);
            // The list may have shrunk since the chooser opened.
            if (g.rank_for >= g.list.members.size()) return;
            // Row in the low byte, role in the next: row 5 with role r gives r * 256 + 5. answers
            // takes the two apart in the same way, so both places must change together.
            p.asks->ask("guild.appoint", std::uint32_t(g.rank_for & 0xFF) | (b.value & 0xFF) << 8,
                        tooltip::fmt(1314, g.list.members[g.rank_for].name, tooltip::gt(b.value == ASSISTANT ? 1301 : 1302)) +
                            "\n" + tooltip::gt(1315));
            return;
        case Kind::RankCancel: p.panes->close(RANK); return;
        case Kind::Dissolve:
            // Only a member holding one of the two ranks has something to take back.
            if (!m || (m->role != ASSISTANT && m->role != BATTLE_MASTER) || !master(g)) return;
            p.asks->ask("guild.dissolve", std::uint32_t(*g.picked_member & 0xFF),
                        tooltip::fmt(1367, m->name) + "\n" + tooltip::gt(1368));
            return;
        case Kind::Release:
            if (!m || m->role == MASTER || !master(g)) return;
            // A yes does not release the member yet: answers stores his name and opens the code
            // prompt, and send_code sends the frame.
            p.asks->ask("guild.kick", std::uint32_t(*g.picked_member & 0xFF), tooltip::fmt(1367, m->name) + "\n" + tooltip::gt(1369));
            return;
        default: return;
    }
}

// The alliance's buttons: a guild sent out of it, or the hero's guild leaving it.
void ally_press(const Btn& b, Guild& g, Pressing& p, net::Net* net) {
    if (!master(g)) return;
    const std::optional<Known> mine = g.mine();
    if (b.kind == Kind::AllyKick) {
        if (!g.picked_ally || *g.picked_ally >= g.allies.size()) return;
        const Ally& a = g.allies[*g.picked_ally];
        // The hero's own guild cannot be sent out this way; it goes by the leave button.
        if (mine && a.name == mine->name) return;
        p.asks->ask("guild.allykick", std::uint32_t(*g.picked_ally), tooltip::fmt(1423, a.name) + "\n" + tooltip::gt(1369));
    } else if (mine && mine->name == mine->alliance) {
        // A guild that heads the alliance cannot leave it here and gets a message.
        p.asks->tell(tooltip::gt(1271));
    } else if (net) {
        // Sent at once, without a question box.
        net->send(relation());
    }
}

}  // namespace

// `g` and `maker` are copies that the caller compares and writes back; the panes, asks, fields and
// images are changed directly.
void press(const Btn& b, Guild& g, Maker& maker, Pressing& p, assets::Images& images, net::Net* net) {
    engine::log::info("guild: button {}", int(b.kind));
    switch (b.kind) {
        case Kind::Create: case Kind::Back: case Kind::Next: maker_press(b, maker, p, images, net); return;
        case Kind::Tab: tab_press(b, g, net); return;
        case Kind::Row:
            // Pressing the picked row again clears the pick; the alliance rows below work alike.
            g.picked_member = g.picked_member == b.value ? std::nullopt : std::optional<std::size_t>(b.value);
            return;
        case Kind::AllyRow:
            g.picked_ally = g.picked_ally == b.value ? std::nullopt : std::optional<std::size_t>(b.value);
            return;
        case Kind::Out: out_press(g, p); return;
        case Kind::Position: case Kind::Appoint: case Kind::RankCancel: case Kind::Dissolve: case Kind::Release:
            member_press(b, g, p);
            return;
        case Kind::AllyKick: case Kind::AllyLeave: ally_press(b, g, p, net); return;
        case Kind::CodeOk: send_code(g, *p.fields, *p.panes, net); return;
        // The typed code is taken out of the field and dropped, and nothing is sent.
        case Kind::CodeCancel:
            (void)p.fields->take(CODE, CODE_FIELD);
            p.panes->close(CODE);
            return;
    }
}

void buttons(Presses presses, ResMut<Guild> guild, ResMut<Maker> maker, Pressing p, ResMut<assets::Images> images, Line line) {
    for (auto [interaction, b] : presses) {
        if (interaction != eui::Interaction::Pressed) continue;
        // The press works on copies, and set_if_neq then marks guild or maker as changed only when
        // something differs, which spares a repaint.
        Guild g = guild.read();
        Maker m = maker.read();
        press(b, g, m, p, *images, line_of(line));
        guild.set_if_neq(std::move(g));
        maker.set_if_neq(std::move(m));
        // One press a frame is handled; the guild's rows may have moved after it.
        return;
    }
}

void wheel(MessageReader<engine::input::MouseWheel> wheels, MessageReader<ui::ScrollTo> scrolls, PrimaryWindow windows,
           std::optional<Res<hud::Display>> display, Res<ui::Panes> panes, ResMut<Guild> guild) {
    int steps = 0;
    // Counts one step per event whatever its size: y of 3 and -0.5 together give 0. Both readers
    // are emptied before the return below, so turns made while the window is shut do not scroll it
    // later.
    for (const engine::input::MouseWheel& e : wheels.read()) steps += e.y > 0 ? 1 : e.y < 0 ? -1 : 0;
    std::optional<float> to;
    // The last position in the frame wins.
    for (const ui::ScrollTo& s : scrolls.read())
        if (s.id == WINDOW) to = s.value;
    const std::optional<ui::Rect> at = panes->rect(WINDOW);
    if (!at || guild.read().tab != 1) return;
    const std::size_t most = scroll_max(guild.read().list.members.size());
    std::size_t scroll = guild.read().scroll;
    // The bar's value is a share of the range: 0.5 with `most` at 7 is 3.5 and rounds to 4.
    if (to) scroll = std::size_t(std::lround(std::clamp(*to, 0.0f, 1.0f) * float(most)));
    if (steps != 0)
        for (const engine::window::Window& w : windows) {
            const std::optional<glm::vec2> v = ui::pointer(w, display ? **display : hud::Display{});
            // The pointer must be right of the window's left edge and above the buttons at 360.
            // Turning up lowers the scroll, and the signed arithmetic lets 0 - 1 clamp to 0
            // instead of wrapping round.
            if (v && v->x >= at->x0 && v->y < 360)
                scroll = std::size_t(std::clamp<std::int64_t>(std::int64_t(scroll) - steps, 0, std::int64_t(most)));
        }
    // Written only when it moved, as a write marks the guild as changed and causes a repaint.
    if (scroll != guild.read().scroll) guild->scroll = scroll;
}

void draw(ui::Canvas canvas, DrawWorld w, Local<std::optional<std::uint8_t>> step) {
    // Of the maker only its step counts, so a change to its drawing alone does not repaint the
    // windows. The kept step starts empty and differs from any real one, so the first run paints.
    const bool changed = w.panes.is_changed() || w.guild.is_changed() || *step != w.maker->step;
    *step = w.maker->step;
    if (!changed) return;
    {
        // The Paint is taken whether or not the pane is open; only the content depends on it. Each
        // block ends the life of one Paint before the next is taken.
        Paint p = canvas.paint(MAKER);
        if (const std::optional<ui::Rect> at = w.panes->rect(MAKER)) maker_window(p, at->x0, w);
    }
    {
        Paint p = canvas.paint(WINDOW);
        if (const std::optional<ui::Rect> at = w.panes->rect(WINDOW)) guild_window(p, at->x0, w);
    }
    {
        Paint p = canvas.paint(CODE);
        if (w.panes->is_open(CODE)) code_box(p);
    }
    {
        Paint p = canvas.paint(RANK);
        if (w.panes->is_open(RANK)) rank_box(p);
    }
    // The score box does not depend on an open pane: score_box draws it whenever there is a war
    // and the hero has a guild.
    Paint p = canvas.paint(SCORE);
    score_box(p, *w.guild);
}

}  // namespace guild
