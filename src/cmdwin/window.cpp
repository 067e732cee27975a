// The command window: the D key, the page rows, the drawing and the presses of its buttons,
// and the hover help of the wiki look-up.
#include <array>

#include "cmdwin/systems.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "party/systems.hpp"
#include "tooltip/texts.hpp"
#include "wiki/open.hpp"

namespace cmdwin {

using namespace engine::ecs;

namespace {

using K = RowKind::Kind;

// A command row; the tool number is not read for this kind.
constexpr RowKind C(Cmd c) { return {K::Command, c, 0}; }
// Only the kind matters: layout turns it into a gap, so its default command is never shown.
constexpr RowKind S{K::Spacer};

// With layout's steps the rows fall at 63 and 93, then after the gap at 138, 168, 198 and 228, and
// Duel after the second gap at 273.
constexpr std::array<RowKind, 9> PLAYER = {C(Cmd::Trade), C(Cmd::Buy), S,  C(Cmd::Party), C(Cmd::Join),
                                           RowKind{K::Rules}, C(Cmd::Follow), S, C(Cmd::Duel)};
constexpr std::array<RowKind, 9> SOCIAL = {C(Cmd::Whisper), C(Cmd::Friend), RowKind{K::GlobalChat}, S,  C(Cmd::Guild),
                                           C(Cmd::Alliance), C(Cmd::Rival),  C(Cmd::RivalOff), C(Cmd::Soccer)};
// The Trade in the tool rows only fills the place before the tool number; row does not read it for
// this kind.
constexpr std::array<RowKind, 5> TOOLS = {RowKind{K::WikiPair}, RowKind{K::Guide}, S, RowKind{K::Tool, Cmd::Trade, 0},
                                          RowKind{K::Tool, Cmd::Trade, 1}};

constexpr std::array<std::string_view, 3> PAGE_KEYS = {"cmdwin.player", "cmdwin.social", "cmdwin.tools"};
// Fixed English names for the log, while the drawn tabs use the translated PAGE_KEYS of the same
// index.
constexpr std::array<std::string_view, 3> PAGE_NAMES = {"Player", "Social", "Tools"};

constexpr float TAB_X = 12, TAB_Y = 33, TAB_W = 56, TAB_H = 22;
// The console row is not part of TOOLS, so its place is fixed by hand: the last tool row is at
// 168, the next would be 198, and one spacer makes 213. Adding a row to TOOLS means moving this
// too.
constexpr float CONSOLE_Y = 213;

// The look of a row that is already active. It inserts no marker, so press has nothing to match
// and a click on the row changes nothing.
void highlighted(ui::Paint& p, std::string_view label, float x, float y) {
    p.img("newui_btn_empty.OZT", {x + ROW_X, y, ROW_W, ROW_H}, 7);
    p.bold(label, {x + ROW_X, y + 9, ROW_W}, ui::WHITE, ui::CENTRE, 8);
}

// Same shape as highlighted but without bold, for a row that is locked.
void plain(ui::Paint& p, std::string_view label, float x, float y) {
    p.img("newui_btn_empty.OZT", {x + ROW_X, y, ROW_W, ROW_H}, 7);
    p.text(label, {x + ROW_X, y + 9, ROW_W}, ui::WHITE, ui::CENTRE, 8);
}

// The marker is what lets a query in press find this button again. text_button may return no
// entity, and then there is nothing to mark.
template <class M>
void button(ui::Paint& p, std::string_view label, ui::Line at, M marker) {
    if (auto b = p.text_button(label, at, 7)) p.entity(*b).insert(marker).insert(ui::Clicks{});
}

// Holds references into the resources, so it is made for one build pass and must not be kept
// beyond it.
struct Drawn {
    const ui::Panes& panes;
    const Armed& armed;
    bool high;
    std::optional<sidebar::Panel> tool;  // the panel the sidebar shows
};

void row(ui::Paint& p, const PlacedRow& r, float x, const Drawn& d) {
    const ui::Line at{x + ROW_X, r.y, ROW_W};
    switch (r.row.kind) {
        case K::Command: {
            const std::string label = name(r.row.cmd);
            // The armed command is drawn without a button, which is why pressing it a second time
            // does not disarm it.
            if (d.armed.armed && d.armed.armed->cmd == r.row.cmd) highlighted(p, label, x, r.y);
            else button(p, label, at, CmdButton{r.row.cmd});
            return;
        }
        case K::GlobalChat: {
            const std::string chat{i18n::tr("cmdwin.global_chat")};
            // The level is tested before the open window, so a low hero sees the locked line even
            // while the chat window is open. The "10" shown matches the test above 9 in build.
            if (!d.high) plain(p, i18n::fill(i18n::tr("cmdwin.chat_lvl"), {{"chat", chat}, {"level", "10"}}), x, r.y);
            else if (d.panes.is_open("chat_win")) highlighted(p, chat, x, r.y);
            else button(p, chat, at, ChatButton{});
            return;
        }
        case K::WikiPair:
            // Two buttons share one row: 52 wide, a gap of 4 and 52 again make the 108 of ROW_W.
            // help_at uses the same numbers.
            button(p, i18n::tr("cmdwin.wiki"), {x + ROW_X, r.y, 52}, WikiPageButton{});
            button(p, i18n::tr("cmdwin.look_up"), {x + ROW_X + 56, r.y, 52}, LookUpButton{});
            return;
        case K::Guide: button(p, i18n::tr("cmdwin.commands"), at, CommandsButton{}); return;
        case K::Tool: {
            const std::string_view label = i18n::tr(r.row.tool == 0 ? "cmdwin.hunting_tracker" : "cmdwin.target_info");
            const sidebar::Panel panel = r.row.tool == 0 ? sidebar::Panel::Xp : sidebar::Panel::Target;
            // An empty `tool` equals no panel, so with no panel shown both tools stay buttons.
            if (d.tool == panel) highlighted(p, label, x, r.y);
            else button(p, label, at, sidebar::ToolButton{panel});
            return;
        }
        case K::Rules:
            if (d.panes.is_open(party::RULES_WINDOW)) highlighted(p, i18n::tr("party.party_rules"), x, r.y);
            else button(p, i18n::tr("party.party_rules"), at, RulesButton{});
            return;
        // layout drops spacers, so this case only completes the switch.
        case K::Spacer: return;
    }
}

}  // namespace

// Both the drawing and help_at take their rows from here, so the help areas stay on the drawn
// rows. Any page above 1 gives the Tools rows.
std::vector<PlacedRow> layout(std::uint8_t page) {
    // The arrays differ in length and so in type; the explicit spans give the conditional one
    // common type.
    std::span<const RowKind> rows = page == 0 ? std::span<const RowKind>(PLAYER)
                                  : page == 1 ? std::span<const RowKind>(SOCIAL)
                                              : std::span<const RowKind>(TOOLS);
    std::vector<PlacedRow> out;
    float y = FIRST_ROW_Y;
    for (const RowKind& r : rows) {
        if (r.kind == K::Spacer) {
            // A gap adds to the step already taken: after Buy at 93, y is 123, and the spacer puts
            // Party at 138.
            y += SPACER;
            continue;
        }
        out.push_back({r, y});
        y += ROW_STEP;
    }
    return out;
}

// The clamp matches layout, where a page above 2 also shows Tools, and keeps at() from throwing.
std::string_view page_name(std::uint8_t page) { return PAGE_NAMES.at(std::min<std::size_t>(page, 2)); }

void key(Keys keys, std::optional<Res<hud::Typing>> typing, std::optional<Res<menu::Menu>> menu,
         std::optional<Res<world::Map>> map, ResMut<ui::Panes> panes) {
    // Reacts to the moment of pressing only, so holding D does not flip the window over and over.
    if (!keys->just_pressed(engine::input::KeyCode::KeyD)) return;
    // A D typed into the chat or a text field is a letter, not a command. A missing Typing, Menu
    // or Map resource simply does not block the key.
    if (typing && ((*typing)->chat || (*typing)->field)) return;
    if (menu && (*menu)->game_open) return;
    if (map && d_stands_aside((*map)->number)) return;
    const bool open = panes->toggle_side(WINDOW);
    engine::log::info("cmdwin: window {}", open ? "opens" : "closes");
}

void build(ui::Canvas canvas, Res<ui::Panes> panes, ResMut<Armed> armed, Res<Page> page, std::optional<Res<hud::Stats>> stats,
           std::optional<Res<effects::Buffs>> buffs, std::optional<Res<sidebar::Sidebar>> sidebar, Local<BuildState> state) {
    // Without stats the hero counts as low, and without buffs as no game master, so both extras
    // stay locked until their data is there.
    const bool high = stats && (*stats)->level > 9;
    const bool gm = buffs && (*buffs)->has(HERO, 28);
    std::optional<sidebar::Panel> tool;
    if (sidebar) tool = (*sidebar)->panel;
    const std::optional<ui::Rect> at = panes->rect(WINDOW);
    const Shown now{at,   armed.read(), page->tab, tool, high, gm, panes->is_open("chat_win"),
                    panes->is_open(party::RULES_WINDOW), panes->is_open("gm_con")};
    // Leaving early keeps the present buttons alive. Anything new that the drawing depends on must
    // also go into Shown, or the window will show the old state.
    if (state->shown == now) return;
    state->shown = now;
    // A command armed from the window ends with it. One armed from the fan never needed the
    // window, so it stays armed.
    if (!at && armed.read().armed && !armed.read().armed->fan) {
        engine::log::info("cmdwin: window closed, {} disarmed", word(armed.read().armed->cmd));
        armed->armed.reset();
        // The snapshot was taken before the disarming. Without this update the next run would find
        // a difference and rebuild for nothing.
        state->shown->armed = armed.read();
    }
    // Opened before the test for a closed window, so closing also passes through the canvas and
    // leaves this paint with nothing drawn.
    ui::Paint p = canvas.paint(WINDOW);
    if (!at) return;
    const float x = at->x0;
    p.frame_on({x, 0, PANE_W, PANE_H}, tooltip::gt(938));
    p.img("newui_guild_tab01.OZT", {x + TAB_X, TAB_Y, 166, TAB_H}, 7);
    // The lit tab slides by one tab width per page: 12, 68 or 124 from the window's left edge.
    p.img("newui_guild_tab02.OZT", {x + TAB_X + TAB_W * float(page->tab), TAB_Y, TAB_W, TAB_H}, 8);
    for (std::uint8_t i = 0; i < 3; ++i) {
        p.text(i18n::tr(PAGE_KEYS[i]), {x + 13 + TAB_W * float(i), 41, TAB_W}, ui::WHITE, ui::CENTRE, 9);
        // A fully transparent quad takes the clicks for the tab, as picture and text carry no
        // button. Its marker tells press which tab was hit.
        const Entity hit = p.quad({x + TAB_X + TAB_W * float(i), TAB_Y, TAB_W, TAB_H}, engine::render::Color::linear(0, 0, 0, 0), 10);
        p.entity(hit).insert(engine::ui::Button{}).insert(engine::ui::Interaction{}).insert(PageTab{i});
    }
    // Reads Armed again, after the possible disarming above, not the earlier snapshot.
    const Drawn d{*panes, armed.read(), high, tool};
    for (const PlacedRow& r : layout(page->tab)) row(p, r, x, d);
    if (page->tab == 2 && gm) {
        const std::string_view label = i18n::tr("cmdwin.gm_console");
        if (panes->is_open("gm_con")) highlighted(p, label, x, CONSOLE_Y);
        else button(p, label, {x + ROW_X, CONSOLE_Y, ROW_W}, ConsoleButton{});
    }
    // The same numbers are written out in help_at for the close button's help and must move
    // together.
    if (auto close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{WINDOW}).insert(ui::Clicks{});
}

// Handles each kind of button in turn. It mostly changes state and leaves the redraw to build,
// which sees the difference on its next run.
void press(Buttons b, ResMut<Page> page, ResMut<Armed> armed, ResMut<ui::Panes> panes, MessageWriter<social::Social> social,
           std::optional<ResMut<wiki::Lookup>> lookup, Log log, std::optional<Res<menu::Menu>> menu) {
    // Passed to wiki::open by both wiki buttons below; it stays empty when there is no menu
    // resource.
    const std::optional<std::string> tag = menu ? (*menu)->wiki_tag : std::nullopt;
    using engine::ui::Interaction;
    for (auto [i, tab] : b.tabs)
        if (i == Interaction::Pressed && tab.tab != page.read().tab) {
            engine::log::info("cmdwin: tab {}", page_name(tab.tab));
            page->tab = tab.tab;
        }
    // A press on the command already armed is ignored. Any other replaces it, since there is room
    // for one armed command.
    for (auto [i, c] : b.cmds)
        if (i == Interaction::Pressed && !(armed.read().armed && armed.read().armed->cmd == c.cmd)) {
            engine::log::info("cmdwin: {} armed", word(c.cmd));
            // The false says the command came from the window and not the fan, which is what makes
            // build disarm it on closing.
            armed->armed = Armed::Command{c.cmd, false};
        }
    // wiki::open needs the chat log, so without one the press does nothing.
    for (auto [i, _] : b.guide)
        if (i == Interaction::Pressed && log) {
            wiki::open({wiki::Thing::Guide{"guide-commands-and-keys.html"}}, i18n::tr("cmdwin.commands_and_shortcuts"), **log, tag);
            engine::log::info("cmdwin: Commands and shortcuts guide");
        }
    for (auto [i, _] : b.rules)
        if (i == Interaction::Pressed) {
            // Opening or closing the rules drops a command still waiting for its target. Testing
            // first avoids writing to Armed when nothing is armed.
            if (armed.read().armed) armed->armed.reset();
            party::toggle_rules(*panes, WINDOW);
            engine::log::info("cmdwin: Party Rules");
        }
    for (auto [i, _] : b.chat)
        if (i == Interaction::Pressed) {
            if (armed.read().armed) armed->armed.reset();
            // Only asks for the chat by message; the row is highlighted once build finds chat_win
            // open.
            social.write(social::Social::Chat{});
            engine::log::info("cmdwin: {}", i18n::tr("cmdwin.global_chat"));
        }
    for (auto [i, _] : b.wiki)
        if (i == Interaction::Pressed && log) wiki::open({wiki::Thing::Guide{"index.html"}}, "", **log, tag);
    // Arms a mode instead of opening a page: hover_help reports what is under the pointer only
    // while this flag is set.
    for (auto [i, _] : b.look_up)
        if (i == Interaction::Pressed && lookup) {
            (*lookup)->armed = true;
            engine::log::info("cmdwin: look-up mode armed");
        }
}

// Takes all waiting messages in order, so with several in one run the last one stays armed.
void arm(MessageReader<Arm> arms, ResMut<Armed> armed) {
    for (const Arm& a : arms.read()) {
        // The true marks it as armed from the fan, so build leaves it armed while the window is
        // closed.
        armed->armed = Armed::Command{a.cmd, true};
        engine::log::info("cmdwin: {} armed from the fan", word(a.cmd));
    }
}

namespace {

// `page` is a guide file with an optional anchor, `label` a translation key and not the text
// itself.
struct Help {
    std::string_view page, label;
};

// Indexed by the value of a Cmd, so it must keep the order of COMMANDS; a swapped pair would open
// the wrong help.
constexpr std::array<Help, COMMAND_COUNT> CMD_HELP = {{
    {"guide-command-window.html#trade-button", "cmdwin.trade"},
    {"guide-command-window.html#buy-button", "cmdwin.buy"},
    {"guide-command-window.html#party-button", "cmdwin.party"},
    {"guide-command-window.html#whisper-button", "cmdwin.whisper"},
    {"guide-command-window.html#guild-button", "cmdwin.guild"},
    {"guide-command-window.html#alliance-button", "cmdwin.alliance"},
    {"guide-command-window.html#rival-button", "cmdwin.rival"},
    {"guide-command-window.html#end-rival-button", "cmdwin.end_rival"},
    {"guide-command-window.html#add-friend-button", "cmdwin.friend"},
    {"guide-command-window.html#follow-button", "cmdwin.follow"},
    {"guide-command-window.html#duel-button", "cmdwin.duel"},
    {"guide-command-window.html#request-to-join-button", "cmdwin.request_to_join"},
    {"guide-command-window.html#battle-soccer-button", "cmdwin.battle_soccer"},
}};
constexpr std::array<std::string_view, 3> TAB_PAGES = {"guide-command-window.html#player-tab",
                                                       "guide-command-window.html#social-tab",
                                                       "guide-command-window.html#tools-tab"};
// Used as they stand, unlike the labels of CMD_HELP, which go through the translation.
constexpr std::array<std::string_view, 3> TAB_LABELS = {"Player tab", "Social tab", "Tools tab"};

// Turns a box of position and size into its corners: {41, 63, 108, 29} becomes 41, 63, 149, 92.
wiki::Entry entry(std::string_view page, std::string label, ui::Box b) {
    return {{wiki::Thing::Guide{std::string(page)}}, std::move(label), hud::Virt{b.x, b.y, b.x + b.w, b.y + b.h}};
}

}  // namespace

// Works by geometry alone, without the drawn nodes, so highlighted and locked rows have help too.
// Only x is needed, because the window is drawn from the top at y 0.
std::optional<wiki::Entry> help_at(glm::vec2 at, float x, std::uint8_t page) {
    for (std::uint8_t i = 0; i < 3; ++i) {
        const ui::Box b{x + TAB_X + TAB_W * float(i), TAB_Y, TAB_W, TAB_H};
        if (b.rect().contains(at)) return entry(TAB_PAGES[i], std::string(TAB_LABELS[i]), b);
    }
    for (const PlacedRow& r : layout(page)) {
        const ui::Box b{x + ROW_X, r.y, ROW_W, ROW_H};
        // Rows are 29 high but 30 apart, and gaps have no row, so a point between two rows matches
        // neither and goes on to the next test.
        if (!b.rect().contains(at)) continue;
        switch (r.row.kind) {
            case K::Command: {
                const Help& h = CMD_HELP[std::size_t(r.row.cmd)];
                return entry(h.page, std::string(i18n::tr(h.label)), b);
            }
            case K::GlobalChat:
                return entry("guide-command-window.html#global-chat", std::string(i18n::tr("cmdwin.global_chat")), b);
            case K::WikiPair: {
                // The 4 wide gap between the pair counts to the right button: a point 54 into the
                // row gives Look Up, though the box reported for it starts at 56.
                const bool left = at.x < x + ROW_X + 52;
                return entry("guide-command-window.html#wiki-and-look-up",
                             std::string(i18n::tr(left ? "cmdwin.wiki" : "cmdwin.look_up")),
                             left ? ui::Box{x + ROW_X, r.y, 52, ROW_H} : ui::Box{x + ROW_X + 56, r.y, 52, ROW_H});
            }
            case K::Guide: return entry("guide-commands-and-keys.html", std::string(i18n::tr("cmdwin.commands")), b);
            case K::Tool:
                return r.row.tool == 0
                           ? entry("guide-in-game-tools.html#hunting-tracker", std::string(i18n::tr("cmdwin.hunting_tracker")), b)
                           : entry("guide-in-game-tools.html#target-info", std::string(i18n::tr("cmdwin.target_info")), b);
            case K::Rules: return entry("guide-party-rules.html", std::string(i18n::tr("party.party_rules")), b);
            // Leaves only the switch; the search goes on with the next row.
            case K::Spacer: break;
        }
    }
    const ui::Box close{x + 13, 392, 36, ROW_H};
    if (close.rect().contains(at)) return entry("guide-command-window.html", std::string(i18n::tr("cmdwin.command_window")), close);
    return std::nullopt;
}

void hover_help(Window window, std::optional<Res<hud::Display>> display, Res<ui::Panes> panes, Res<Page> page,
                std::optional<Res<wiki::Lookup>> lookup, std::optional<ResMut<wiki::Under>> under) {
    if (!under) return;
    const std::optional<ui::Rect> at = panes->rect(WINDOW);
    // Stays empty when the look-up is off, the window is closed or the pointer is on nothing, and
    // that emptiness clears the old entry below.
    std::optional<wiki::Entry> found;
    if (lookup && (*lookup)->armed && at && display)
        for (const auto& w : window)
            if (auto p = ui::pointer(w, **display)) found = help_at(*p, at->x0, page->tab);
    const wiki::Entry* now = (*under).read().try_get("command");
    // Writes only on a difference, so an unmoved pointer does not touch the shared resource every
    // run. Wrapping `now` lets a missing entry equal an empty result.
    if ((now ? std::optional<wiki::Entry>(*now) : std::nullopt) != found) (*under)->set("command", std::move(found));
}

}  // namespace cmdwin
