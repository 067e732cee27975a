// The helper window's systems: Shift+Z and the side pane's housekeeping, the presses of its
// controls and level bars, its number fields, the debounced sending of the settings, the
// redraw on change, the black field texts and the developer switches.
//
// Index: [SECTION] Keys, [SECTION] Presses, [SECTION] Bars and fields, [SECTION] Keep,
// [SECTION] Build, [SECTION] Developer switches
#include "helper_ui/systems.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/input/chord.hpp"
#include "engine/log/log.hpp"
#include "helper/run.hpp"
#include "helper_ui/wide/window.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/names.hpp"

namespace helper_ui {

namespace log = engine::log;
using engine::input::KeyCode;

namespace {

// A borrowed pointer, null without a server resource; it is handed on to send_save and not kept.
net::Net* line_of(const Maybe<online::Server>& server) { return server ? (*server)->line.get() : nullptr; }

// The side pane's place beside the window in either layout.
std::optional<ui::Box> side_box(const ui::Panes& panes, const Ui& ui) {
    // None while the window is closed. In the wide layout the side pane lies over the window's own
    // rectangle; otherwise it stands directly to the left, its right edge on the window's left
    // one.
    const auto r = panes.rect(PANE);
    if (!r) return std::nullopt;
    if (ui.span) return ui::Box{r->x0, 0, r->width(), HEIGHT};
    return ui::Box{r->x0 - WIDTH, 0, WIDTH, HEIGHT};
}

// Leaves ui.saved alone on purpose of order: keep still needs it after the closing to see whether
// a change remains to be sent.
void close_both(ui::Panes& panes, Ui& ui) {
    panes.close(PANE);
    panes.close(SIDE);
    ui.page.reset();
    ui.slot.reset();
}

}  // namespace

// A running helper gets no refusal whatever the level, so its settings can still be opened. The
// value is the text to show, none meaning allowed.
std::optional<std::string> gate(const helper::Helper& h, std::uint16_t level) {
    if (h.running) return std::nullopt;
    return helper::refusal(level, false);
}

// The same decision as gate without making the text, cheap enough for each frame. The two must
// agree, or a button would be grey and still open the window, or the reverse.
bool shut(const helper::Helper& h, std::uint16_t level) { return !h.running && helper::refuses(level, false); }

// [SECTION] Keys

void keys(KeysIn in, ecs::MessageReader<engine::input::KeyboardInput> presses, ecs::ResMut<ui::Panes> panes,
          ecs::ResMut<Ui> ui, std::optional<ecs::ResMut<chat::ChatLog>> chat) {
    // Shift as it went with Z's own press: a quick chord has let it go by the frame's key state.
    const auto z = engine::input::press_modifiers(presses.read(), KeyCode::KeyZ);
    if (in.keys) {
        const auto& k = **in.keys;
        const bool shift = engine::input::modifiers_with(z, k).shift;
        // The chord is ignored while a text field has the keyboard or the game menu is open. A
        // resource that is absent does not block it.
        const bool free = !(in.typing && (*in.typing)->any()) && !(in.menu && (*in.menu)->game_open);
        if (shift && k.just_pressed(KeyCode::KeyZ) && free) {
            const helper::Helper h = in.helper ? **in.helper : helper::Helper{};
            const std::optional<std::string> refusal = gate(h, in.stats ? (*in.stats)->level : 0);
            open_or_refuse(*panes, *ui, refusal, chat ? &**chat : nullptr);
            log::info("helper: Shift+Z, settings {}", panes.read().is_open(PANE) ? "open" : "closed");
        }
    }
    const ui::Panes& p = panes.read();
    const Ui& u = ui.read();
    // Runs each frame, key or not, because the window can also be closed elsewhere. The side pane,
    // the page and the slot pick may not outlive it.
    if (!p.is_open(PANE) && (p.is_open(SIDE) || u.slot)) {
        panes->close(SIDE);
        ui->page.reset();
        ui->slot.reset();
    }
    // A page left set after its side pane closed would make the next press on its control close it
    // again instead of opening it, since open_setting toggles on ui.page.
    if (ui.read().page && !panes.read().is_open(SIDE)) ui->page.reset();
    if (panes.read().is_open(PANE) && panes.read().is_open(SIDE)) {
        // The side pane follows the window when that moves or changes layout. It is opened again
        // only when its rectangle differs from the wanted one.
        const auto want = side_box(panes.read(), ui.read());
        if (want && panes.read().rect(SIDE) != want->rect()) panes->open(SIDE, *want);
    }
}

// [SECTION] Presses

namespace {

bool& flag_of(helper::Config& c, const Flag& f) {
    using K = Flag::Kind;
    // Two caps for two array sizes: i serves the three skill slots, r the four gear rows. An index
    // of 7 therefore means slot 2 or row 3 and stays in bounds.
    const std::size_t i = std::min<std::size_t>(f.i, 2), r = std::min<std::size_t>(f.i, 3);
    switch (f.kind) {
        case K::Potion: return c.potion;
        case K::Heal: return c.heal;
        case K::Home: return c.home;
        case K::Delay: return c.delay[i];
        case K::Cond: return c.cond[i];
        case K::Combo: return c.combo;
        case K::Swing: return c.swing;
        case K::PartyBuff: return c.party_buff;
        case K::PartyHeal: return c.party_heal;
        case K::Row: return c.gear[r].on;
        case K::Tick: return f.j == 0 ? c.gear[r].skill : f.j == 1 ? c.gear[r].luck : c.gear[r].option;
        case K::BuffSummon: return c.buff_summon;
        case K::AutoSummon: return c.auto_summon;
        case K::Repair: return c.repair;
        case K::PickAll: return c.pick_all;
        case K::Jewel: return c.jewel;
        case K::Set: return c.set;
        case K::Zen: return c.zen;
        case K::Exc: return c.exc;
        case K::Extra: return c.extra;
        case K::Raven: return c.raven;
    }
    // Reached only by a value outside the enumeration; a reference has to be returned in any case.
    return c.potion;
}

// The first three of the candidates that the hero knows, the rest 0.
std::array<std::uint16_t, 3> known_of(std::initializer_list<std::uint16_t> candidates, const std::vector<std::uint16_t>& known) {
    std::array<std::uint16_t, 3> out{};
    std::size_t n = 0;
    // The order of the candidates is their priority, not the order of the known list. Candidates
    // 26, 27, 28, 16, 48, 64 with 16 and 28 known give 28, 16, 0.
    for (std::uint16_t s : candidates)
        if (n < 3 && std::ranges::find(known, s) != known.end()) out[n++] = s;
    return out;
}

template <class T>
T stepped(T value, std::int32_t d, std::int32_t lo, std::int32_t hi) {
    // Widened to a signed 32-bit number before adding, so a step of -1 from 0 gives -1 and is
    // clamped to the lower bound, where a small unsigned type would wrap to its top.
    return T(std::clamp(std::int32_t(value) + d, lo, hi));
}

void toggle_flag(helper::Config& c, const Flag& f, const std::vector<std::uint16_t>& known) {
    bool& v = flag_of(c, f);
    // Flipped before exclusive is called, so that it judges the settings with the new value in
    // place. Only Home, Delay and Cond belong to such a group.
    v = !v;
    log::info("helper: {} {}", to_string(f), v ? "on" : "off");
    std::optional<helper::Excl> group;
    if (f.kind == Flag::Kind::Home) group = helper::Excl{1, 0};
    if (f.kind == Flag::Kind::Delay) group = helper::Excl{4, std::min<std::uint8_t>(f.i, 2)};
    if (f.kind == Flag::Kind::Cond) group = helper::Excl{5, std::min<std::uint8_t>(f.i, 2)};
    if (group)
        if (auto said = helper::exclusive(c, *group)) log::info("helper: {}", *said);
    // Turning the party buff on with all three choices empty fills them from the known skills. A
    // choice made earlier, even a single one, is left as it is.
    if (f.kind == Flag::Kind::PartyBuff && c.party_buff && c.party_buffs == std::array<std::uint16_t, 3>{})
        c.party_buffs = known_of({26, 27, 28, 16, 48, 64}, known);
}

void choose(helper::Config& c, Ui& ui, std::uint16_t id, const skills::Skills* skills, std::uint16_t level) {
    if (!ui.slot) return;
    const Slot s = *ui.slot;
    const std::size_t k = std::min<std::size_t>(s.index, 2);
    // Only the attack skill slots refuse a greyed skill; the buff, party and summon slots take it.
    // An id of 0 passes too and empties the slot. A refusal still ends the pick.
    if (s.kind == Slot::Kind::Skill && id != 0 && skills && skills->is_known(id) && skills->is_greyed(id)) {
        // The book's level figure only scales the energy need; no skill waits for a level.
        log::info("{}", helper::cant_yet(tooltip::skill_name(id), 0, level));
        ui.slot.reset();
        return;
    }
    switch (s.kind) {
        case Slot::Kind::Skill: c.skills[k] = id; break;
        case Slot::Kind::Buff: c.buffs[k] = id; break;
        case Slot::Kind::Party: c.party_buffs[k] = id; break;
        case Slot::Kind::Summon: c.summon = id; break;
    }
    ui.slot.reset();
}

// [SECTION] The controls that take more than a line

// A tab: its slot pick goes; in the wide panel an open setting page closes with its side pane.
void open_tab(const Ctl& ctl, Ui& ui, bool side_open, Pressed& out) {
    ui.tab = std::uint8_t(std::clamp(ctl.n, 0, 2));
    ui.slot.reset();
    if (ui.span && ui.page) {
        ui.page.reset();
        out.close_side = side_open;
    }
}

void set_mode(helper::Mode mode, helper::Config& c, const skills::SkillBook* book) {
    // Choosing the current mode again changes nothing and logs nothing. Otherwise each flag is set
    // from its own comparison, so at most one of the four is true afterwards, and the price is
    // read after the change.
    if (mode == mode_of(c)) return;
    c.home = mode == helper::Mode::Stand;
    c.roam = mode == helper::Mode::Roam;
    c.gather = mode == helper::Mode::Gather;
    c.follow = mode == helper::Mode::Follow;
    log::info("helper: mode {} (price {} %)", to_string(mode), c.rate(helper::area_basic(c, book)));
}

void pick_slot(const Ctl& ctl, Ui& ui) {
    if (ui.slot == ctl.slot) ui.slot.reset();
    else ui.slot = ctl.slot;
}

// A setting page: pressed again it closes; else it opens (with the window open) in the side pane.
void open_setting(const Ctl& ctl, Ui& ui, bool window_open, Pressed& out) {
    if (ui.page == ctl.page) {
        ui.page.reset();
        out.close_side = true;
    } else if (window_open) {
        ui.page = ctl.page;
        out.open_side = ctl.page;
        // In the wide panel a page and a slot pick are not open together; open_tab clears both for
        // the same reason.
        if (ui.span) ui.slot.reset();
    }
}

// The settings back to their defaults, the names kept and the known buffs chosen.
void reset(helper::Config& c, Ui& ui, const std::vector<std::uint16_t>& known) {
    // The names must be moved out before the settings are overwritten, or they would be lost with
    // the rest.
    std::vector<std::string> names = std::move(c.names);
    c = helper::Config{};
    c.names = std::move(names);
    c.buffs = known_of({16, 27, 28, 48, 64, 77}, known);
    // Makes fields write the default numbers into the text fields, even into one being typed in.
    ui.refill = true;
}

void delete_row(helper::Config& c, Ui& ui) {
    // The chosen row can lie past the end of the list, hence the size test. The choice is dropped
    // afterwards, so a second press does not delete the name that moved up into its place.
    if (ui.row && *ui.row < c.names.size()) c.names.erase(c.names.begin() + std::ptrdiff_t(*ui.row));
    ui.row.reset();
}

void scroll_names(const helper::Config& c, Ui& ui, std::int32_t by) {
    // Signed arithmetic, because a list shorter than the visible part would wrap an unsigned
    // difference. Such a list gives 0 and cannot scroll; with three names more than fit, the
    // scroll runs from 0 to 3.
    const std::int64_t most = std::max<std::int64_t>(std::int64_t(c.names.size()) - std::int64_t(NAMES_SHOWN), 0);
    ui.scroll = std::size_t(std::clamp<std::int64_t>(std::int64_t(ui.scroll) + by, 0, most));
}

}  // namespace

Pressed apply(const Ctl& ctl, helper::Config& c, Ui& ui, ui::Fields& fields, const std::vector<std::uint16_t>& known,
              const skills::Skills* skills, const skills::SkillBook* book, std::uint16_t level, bool window_open,
              bool side_open) {
    using K = Ctl::Kind;
    // Settings and window state are changed here directly. What needs the panes, the server, the
    // hero or a message is only noted in out and carried out by clicks.
    Pressed out;
    // The meaning of ctl.n depends on the kind: an index for Tab and Row, a signed step for the
    // ranges and Scroll, a skill id for Choose. k is its reading as a slot index, used by
    // Attacking and More.
    const std::size_t k = std::size_t(std::clamp(ctl.n, 0, 2));
    switch (ctl.kind) {
        case K::Tab: open_tab(ctl, ui, side_open, out); break;
        case K::Hunt:
            c.hunt_range = stepped(c.hunt_range, ctl.n, 0, 6);
            log::info("helper: hunting range {}", c.hunt_range);
            break;
        case K::Pick:
            c.pick_range = stepped(c.pick_range, ctl.n, 1, 8);
            log::info("helper: obtaining range {}", c.pick_range);
            break;
        case K::Roam:
            c.roam_size = stepped(c.roam_size, ctl.n, 1, 5);
            log::info("helper: roam size {}", c.roam_size);
            break;
        case K::Stack:
            c.stack = stepped(c.stack, ctl.n, 2, 8);
            log::info("helper: stack {}", c.stack);
            break;
        case K::Mode: set_mode(ctl.mode, c, book); break;
        case K::Flag: toggle_flag(c, ctl.flag, known); break;
        case K::Slot: pick_slot(ctl, ui); break;
        case K::Choose: choose(c, ui, std::uint16_t(std::clamp(ctl.n, 0, 0xFFFF)), skills, level); break;
        case K::Setting: open_setting(ctl, ui, window_open, out); break;
        case K::Attacking: c.cond_attacked[k] = ctl.on; break;
        case K::Ee: c.ee = ctl.on; break;
        case K::More: c.near[k] = std::uint8_t(std::clamp(ctl.m, 0, 3)); break;
        case K::Save: out.save = out.close = true; break;
        case K::Reset: reset(c, ui, known); break;
        case K::Close: out.close = true; break;
        case K::Add: (void)add_name(c, fields); break;
        case K::Delete: delete_row(c, ui); break;
        case K::Row: ui.row = std::size_t(std::max(ctl.n, 0)); break;
        case K::Scroll: scroll_names(c, ui, ctl.n); break;
        case K::Recast: c.recast_early = ctl.on; break;
        case K::SetHome: out.set_home = true; break;
        case K::Play: out.play = true; break;
        case K::Raven: c.raven_mode = std::uint8_t(std::clamp(ctl.n, 0, 3)); break;
    }
    return out;
}

void clicks(Presses presses, ClickIn in, ClickOut out) {
    std::vector<Ctl> pressed;
    for (auto [interaction, ctl] : presses)
        if (interaction == engine::ui::Interaction::Pressed) pressed.push_back(ctl);
    // Frames without a press end here, before the list of known skills is built.
    if (pressed.empty()) return;
    const skills::Skills* sk = in.skills ? &**in.skills : nullptr;
    const std::vector<std::uint16_t> known = sk ? sk->listed() : std::vector<std::uint16_t>{};
    const std::uint16_t level = in.stats ? (*in.stats)->level : 0;
    for (const Ctl& ctl : pressed) {
        log::info("helper: clicked {}", to_string(ctl));
        // Whether the panes are open is read anew for each control, so a second press in the same
        // frame sees what the first one did.
        const Pressed r = apply(ctl, out.setup->config, *out.ui, *out.fields, known, sk, in.book ? &**in.book : nullptr, level,
                                out.panes.read().is_open(PANE), out.panes.read().is_open(SIDE));
        if (r.close_side) out.panes->close(SIDE);
        if (r.open_side) {
            if (auto box = side_box(out.panes.read(), out.ui.read())) out.panes->open(SIDE, *box);
        }
        if (r.save) {
            helper::Setup& setup = *out.setup;
            // Worked out before sending, because send_save is given the whole setup, and used
            // again for the block below.
            setup.area_basic = helper::area_basic(setup.config, in.book ? &**in.book : nullptr);
            helper::send_save(line_of(in.server), setup);
            // Remembers the block just sent, so keep finds no difference and does not send it a
            // second time. This comes before the closing, which Save also asks for.
            out.ui->saved = setup.config.save(setup.area_basic);
            log::info("helper: Save Setting closed the window");
        }
        if (r.close) close_both(*out.panes, *out.ui);
        if (r.set_home) {
            for (const player::Player& p : in.hero)
                helper::set_home(*out.helper, std::int32_t(p.tile.x), std::int32_t(p.tile.y));
        }
        if (r.play) {
            out.play.write(helper::Play{});
            log::info("helper: play button (the wide panel's)");
        }
    }
}

// [SECTION] Bars and fields

std::uint8_t level_at(const Bar& bar, float x) {
    // The bar has ten steps and the pointer's place is rounded up: on a bar 100 wide, 23 from its
    // left edge gives 2.3, so 3, stored as 30 %. The clamp comes before the cast, since a negative
    // float does not convert to an unsigned byte. A bar without width gives 0, and the party level
    // stays within 1 to 9.
    const float step = bar.width / 10;
    const float v = step > 0 ? std::ceil((x - bar.x) / step) : 0;
    const std::uint8_t tenths = std::uint8_t(std::clamp(v, 0.0f, 10.0f));
    return bar.level == Level::Party ? std::clamp<std::uint8_t>(tenths, 1, 9) : tenths;
}

void levels(Bars bars, PrimaryWindow window, Maybe<hud::Display> display, ecs::ResMut<helper::Setup> setup) {
    for (auto [interaction, bar] : bars) {
        // There is no test for a new press, so while a bar is held the level follows the pointer.
        if (interaction != engine::ui::Interaction::Pressed || !window || !display) continue;
        const std::optional<glm::vec2> at = ui::pointer(**window, **display);
        if (!at) continue;
        const std::uint8_t v = level_at(bar, at->x);
        helper::Config& c = setup->config;
        switch (bar.level) {
            case Level::Potion: c.potion_at = v; break;
            case Level::Mana: c.mana_at = v; break;
            case Level::Heal: c.heal_at = v; break;
            case Level::Party: c.party_heal_at = v; break;
        }
        log::info("helper: {} at {}%", to_string(bar.level), 10 * unsigned(v));
    }
}

namespace {

struct NumberField {
    std::string_view id;
    std::uint16_t most;
};
// Each id must be known to both number_of, which reads the setting, and store, which writes it.
// The number is the highest value the field accepts.
constexpr std::array<NumberField, 7> NUMBER_FIELDS = {{
    {"away", 999}, {"d1", 999}, {"d2", 999}, {"every", 999}, {"lv0", 15}, {"lv1", 15}, {"lv2", 15},
}};

void store(helper::Config& c, std::string_view id, std::uint16_t v) {
    // An id outside the list changes nothing. The fields d1 and d2 write entries 1 and 2 of every,
    // while entry 0 has no field. The digit after lv is the gear row, so lv1 sets the level of row
    // 1.
    if (id == "away") c.home_after = v;
    else if (id == "d1") c.every[1] = v;
    else if (id == "d2") c.every[2] = v;
    else if (id == "every") c.recast_every = v;
    else if (id.starts_with("lv")) c.gear[std::size_t(std::min(id[2] - '0', 2))].level = std::uint8_t(v);
}

}  // namespace

void submitted(ecs::MessageReader<ui::Submit> submits, ecs::ResMut<ui::Fields> fields, ecs::ResMut<helper::Setup> setup) {
    for (const ui::Submit& s : submits.read()) {
        if (s.window != PANE) continue;
        if (s.field == "name") (void)add_name(setup->config, *fields);
        const std::string typed(fields.read().get(PANE, s.field));
        // With the focus gone, fields, the next system in the chain, shows the stored number
        // again, so a number field left empty by Enter gets its value back.
        fields->focus.reset();
        log::info("helper: Enter in {} = {}, the field lets go of the keyboard", s.field, text::debug_cut(typed, 40));
    }
}

void fields(ecs::ResMut<ui::Fields> fields, ecs::ResMut<helper::Setup> setup, ecs::ResMut<Ui> ui, ecs::Res<ui::Panes> panes) {
    if (!panes->is_open(PANE)) return;
    // The request waits while the window is closed, since the return above comes first. It
    // overrides a focused field as well, which the normal pass below would read from instead.
    if (ui.read().refill) {
        for (const NumberField& f : NUMBER_FIELDS) fields->set(PANE, f.id, std::to_string(number_of(setup.read().config, f.id)));
        ui->refill = false;
        return;
    }
    for (const NumberField& f : NUMBER_FIELDS) {
        const std::uint16_t now = number_of(setup.read().config, f.id);
        const std::string text(fields.read().get(PANE, f.id));
        if (fields.read().focused(PANE, f.id)) {
            // An empty field or one that does not parse keeps the old setting and is left as
            // typed, so a number can be deleted and written anew.
            if (text.empty()) continue;
            const auto typed = text::parse_uint<std::uint16_t>(text);
            if (!typed) continue;
            // Typing 1500 into away stores 999 and rewrites the text to match; 007 becomes 7.
            const std::uint16_t v = std::min(*typed, f.most);
            if (text != std::to_string(v)) fields->set(PANE, f.id, std::to_string(v));
            if (v != now) {
                store(setup->config, f.id, v);
                log::info("helper: field {} = {}", f.id, v);
            }
        } else if (text != std::to_string(now) || !fields.read().texts.contains({PANE, f.id})) {
            // A field without the focus shows the setting, so a change made elsewhere appears in
            // it.
            fields->set(PANE, f.id, std::to_string(now));
        }
    }
}

// [SECTION] Keep

void keep(ecs::Res<ui::Panes> panes, ecs::ResMut<Ui> ui, ecs::ResMut<helper::Setup> setup, Maybe<online::Server> server,
          Maybe<skills::SkillBook> book,
          Maybe<engine::time::Time<>> time, ecs::Local<Pending> pending) {
    const bool open = panes->is_open(PANE);
    if (!open && !ui.read().saved) return;
    const skills::SkillBook* b = book ? &**book : nullptr;
    const Block block = setup.read().config.save(helper::area_basic(setup.read().config, b));
    // The first pass with the window open takes the present settings as the baseline, so opening
    // alone sends nothing.
    if (!ui.read().saved) {
        ui->saved = block;
        return;
    }
    // A change taken back before it was sent cancels the wait. With the window closed the baseline
    // goes too, and the next opening takes a new one.
    if (block == *ui.read().saved) {
        pending->block.reset();
        if (!open) ui->saved.reset();
        return;
    }
    const float now = time ? (*time)->elapsed_secs() : 0;
    if (open) {
        // Each further change restarts the second: changes at 10.0 and 10.6 go out together at
        // about 11.6. A closed window skips the wait and sends at once. Without a clock now stays
        // 0, so nothing is sent until the window closes.
        if (!pending->block || pending->block->first != block) {
            pending->block = std::pair{block, now};
            return;
        }
        if (now - pending->block->second < 1.0f) return;
    }
    helper::Setup& s = *setup;
    s.area_basic = helper::area_basic(s.config, b);
    helper::send_save(line_of(server), s);
    log::info("helper: settings stored {}", open ? "a second after the last change" : "as the window closed");
    // An open window goes on with the sent block as its baseline. A closed one forgets it, which
    // ends the work of this system until the next opening.
    ui->saved = open ? std::optional<Block>(block) : std::nullopt;
    pending->block.reset();
}

// [SECTION] Build

std::optional<View> view_of(const ui::Panes& panes, const Ui& ui, const helper::Config& config, const BuildIn& in,
                            bool golden_env) {
    const auto r = panes.rect(PANE);
    if (!r) return std::nullopt;
    // The view holds copies of all that the drawing depends on, so build can compare it with the
    // last one. A value drawn but not gathered here would not cause a redraw when it changes.
    View v{ui, config, {}, std::nullopt};
    Inputs& i = v.in;
    i.left = r->x0;
    i.book = in.book ? &**in.book : nullptr;
    if (in.skills) {
        i.known = (*in.skills)->listed();
        for (std::uint16_t s : i.known)
            if ((*in.skills)->is_greyed(s)) i.greyed.push_back(s);
    }
    if (in.stats) {
        i.class_code = (*in.stats)->class_;
        i.level = (*in.stats)->level;
    }
    if (auto side = panes.rect(SIDE)) v.side_left = side->x0;
    if (in.helper) {
        const helper::Helper& h = **in.helper;
        const float now = in.time ? (*in.time)->elapsed_secs() : 0;
        // Cut to whole minutes by integer division, 125 seconds giving 120, so a running helper
        // changes the view once a minute and not each frame. The lower bound of 0 keeps a start
        // time ahead of the clock from becoming a negative number cast to unsigned.
        if (h.running) i.run.seconds = std::uint32_t(std::max(0.0f, now - h.started)) / 60 * 60;
        i.run.running = h.running;
        i.run.home = h.home;
        if (h.area) {
            i.extra.area_known = true;
            i.extra.centre = h.area->centre;
        }
    }
    i.extra.golden = golden_env || (in.buffs && (*in.buffs)->has(helper::HERO, 41));
    // The raven controls need class code 5 and the item of group 13, number 5 in slot 1. The order
    // is read only when they are shown, so a hidden one causes no redraw.
    if (i.class_code == 5 && in.inventory) {
        const auto& items = (*in.inventory)->items;
        const auto worn = items.find(1);
        i.raven.shown = worn != items.end() && worn->second.group == 13 && worn->second.number == 5;
    }
    if (i.raven.shown && in.pets) i.raven.order = std::min<std::uint8_t>((*in.pets)->raven_mode, 3);
    return v;
}

void build(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Ui> ui, ecs::Res<helper::Setup> setup, BuildIn in,
           ecs::Local<Built> built) {
    if (!built->golden_env) built->golden_env = env::present("VORN_HELPER_GOLDEN");
    std::optional<View> view = view_of(*panes, *ui, setup->config, in, *built->golden_env);
    // Nothing is painted while the view equals the last one, which includes a window that stays
    // closed.
    if (view == built->last) return;
    built->last = view;
    ui::Paint p = canvas.paint(PANE);
    ui::Paint side = canvas.paint(SIDE);
    if (!view) return;
    if (view->ui.span) wide::window(p, view->ui, view->config, view->in);
    else window(p, view->ui, view->config, view->in);
    const Inputs& i = view->in;
    const std::uint64_t price =
        cost_per_minute(i.level, view->config, helper::area_basic(view->config, i.book), i.extra.golden, i.run.seconds);
    // Logged only when the price differs from the last one, not at each redraw.
    if (built->priced != price) log::info("helper_ui: the window prices a minute at {} zen", price);
    built->priced = price;
    // In the wide layout the page belongs to the panel; the side pane stays empty.
    if (!view->ui.span && view->ui.page && view->side_left) side_page(side, *view->ui.page, view->config, view->in.left - WIDTH);
}

void dark(DarkFields fields, TextColours colours) {
    // Runs last in the chain, after build, and colours the children that carry a text colour; the
    // others are passed over.
    for (const ecs::Children& children : fields)
        for (ecs::Entity child : children)
            if (auto c = colours.try_get(child)) (*c)->color = engine::render::Color::linear(0, 0, 0, 1);
}

// [SECTION] Developer switches

bool names_window(std::string_view list) {
    // A whole item has to equal the window's name; a longer name that contains it does not count.
    for (std::string_view item : text::split(list, ','))
        if (item == PANE) return true;
    return false;
}

void dev_open(ecs::ResMut<ui::Panes> panes, ecs::ResMut<Ui> ui) {
    const auto open = env::text("VORN_OPEN");
    if (!open || !names_window(*open)) return;
    panes->side(PANE);
    // A tab that does not parse leaves the present one, and a number above 2 opens the last.
    if (const auto tab = env::text("VORN_HELPER_TAB"))
        if (const auto t = text::parse_uint<std::uint8_t>(*tab)) ui->tab = std::min<std::uint8_t>(*t, 2);
    ui->refill = true;
    log::info("helper: settings opened (VORN_OPEN), tab {}", ui.read().tab);
}

void dev_state(ecs::ResMut<helper::Setup> setup, ecs::ResMut<Ui> ui, Maybe<online::Server> server, Maybe<skills::SkillBook> book,
               ecs::Local<bool> acted) {
    // Until the settings have settled this returns without marking itself done, so it tries again
    // on the next frame.
    if (*acted || !setup.read().settled) return;
    *acted = true;  // the environment is read once, when the settings have come
    const std::optional<std::string> mode = env::text("VORN_HELPER_MODE");
    const auto basic_text = env::text("VORN_HELPER_BASIC");
    const std::optional<std::uint16_t> basic = basic_text ? text::parse_uint<std::uint16_t>(*basic_text) : std::nullopt;
    bool others = false;
    for (std::string_view name : {"VORN_HELPER_ROWS", "VORN_HELPER_LEAST", "VORN_HELPER_NAMES", "VORN_HELPER_PICK_ALL",
                                  "VORN_HELPER_ACTS", "VORN_HELPER_RAVEN"})
        others = others || env::present(name);
    if (!mode && !basic && !others) return;
    helper::Setup& s = *setup;
    s.sent = true;
    ui->refill = true;
    // The sending comes before the presets below are put in, so it carries the settings as they
    // were on arrival.
    if (env::present("VORN_HELPER_SAVE")) {
        s.area_basic = helper::area_basic(s.config, book ? &**book : nullptr);
        helper::send_save(line_of(server), s);
        log::info("helper: settings stored (VORN_HELPER_SAVE)");
    }
    if (basic) s.config.skills[0] = *basic;
    (void)helper::dev_lord(s);
    helper::Config& c = s.config;
    // An absent mode or another word matches none of these and leaves the four flags alone. A
    // match sets one and clears the other three, as set_mode does.
    if (mode == "roam") c.roam = true, c.home = c.follow = c.gather = false;
    else if (mode == "stand") c.home = true, c.roam = c.follow = c.gather = false;
    else if (mode == "gather") c.gather = true, c.roam = c.home = c.follow = false;
    else if (mode == "follow") c.follow = true, c.roam = c.home = c.gather = false;
    log::info("helper: window set to mode {}, basic skill {} (VORN_HELPER_MODE, VORN_HELPER_BASIC)", to_string(mode_of(c)),
              c.skills[0]);
}

// The remembered block goes with the rest, so keep takes a fresh baseline after the next entry
// into the game.
void reset(ecs::ResMut<Ui> ui) { *ui = Ui{}; }

}  // namespace helper_ui
