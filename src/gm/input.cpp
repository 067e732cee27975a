// The console's input: gm::open (who may open it: /gm, the command window's button, the GM
// mark; /skin), gm::typed (filter and search fields), gm::wheel (the lists under the
// pointer), gm::clicks (gm::Hit nodes) and gm::dev (the VORN_GM script of console steps).
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <iterator>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "gm/systems.hpp"
#include "i18n/i18n.hpp"

namespace gm {

// Turns chat lines, button presses, wheel turns and scripted steps into Act messages, and carries
// edits of the filter and search fields straight into Console. open also sets the skin and closes
// the window once the hero no longer has the GM mark. For scripts, dev takes at most one step per
// call from dev_steps and hands it to dev_step, which looks its name up in STEPS and collects the
// result in a DevOut. Only dev then applies that result to the fields and the message queue.
bool is_gm(const std::optional<ecs::Res<effects::Buffs>>& buffs) { return buffs && (*buffs)->has(HERO, GM_MARK); }

namespace {

// "/skin N": the monster number, or none for any other line.
std::optional<std::optional<std::uint16_t>> skin_line(std::string_view line) {
    // Empty parts are dropped, so several blanks in a row still give two words. The views point
    // into `line`.
    const std::vector<std::string_view> w = [&] {
        std::vector<std::string_view> out;
        for (std::string_view p : text::split(line, ' '))
            if (!p.empty()) out.push_back(p);
        return out;
    }();
    if (w.size() != 2 || !text::iequal_ascii(w[0], "/skin")) return std::nullopt;
    const auto n = text::parse_uint<std::uint16_t>(w[1]);
    if (!n) return std::nullopt;
    // Both cases fill the outer optional. "/skin 0" gives a present value that holds none, which
    // open stores as no monster; a plain nullopt here would instead say that the line is no /skin
    // command.
    return *n == 0 ? std::optional<std::uint16_t>() : std::optional<std::uint16_t>(*n);
}

std::string effects_of(const std::optional<ecs::Res<effects::Buffs>>& buffs) {
    if (!buffs) return "None";
    const auto it = (*buffs)->lists.find(HERO);
    if (it == (*buffs)->lists.end()) return "None";
    return fmt::format("Some({})", text::debug(it->second));
}

}  // namespace

void open(ecs::MessageReader<chat::Said> said, ConsoleButtons buttons, std::optional<ecs::Res<effects::Buffs>> buffs,
          ecs::ResMut<ui::Panes> panes, std::optional<ecs::ResMut<chat::ChatLog>> log, ecs::ResMut<Skin> skin,
          ecs::MessageWriter<Act> acts) {
    const bool gm = is_gm(buffs);
    // Buttons and chat share one flag, so a press and a /gm met in the same call write a single
    // Toggle.
    bool pressed = false;
    for (auto [i, _] : buttons)
        if (i == engine::ui::Interaction::Pressed) pressed = true;
    for (const chat::Said& s : said.read()) {
        // A line with `to` set is passed over before either command is looked for.
        if (s.to) continue;
        if (const auto skinned = skin_line(s.text); skinned && gm) {
            skin->monster = *skinned;
            engine::log::info("gm: /skin -> drawn as {}", text::debug(skin.read().monster));
        }
        if (text::iequal_ascii(text::trim(s.text), "/gm")) pressed = true;
    }
    if (pressed) {
        if (gm) {
            acts.write(Act{act::Toggle{}});
        } else {
            engine::log::info("gm: /gm refused, not a GM (no effect {}: {})", GM_MARK, effects_of(buffs));
            if (log) (*log)->push(std::string(i18n::tr("gm.only_a_game_master_can")), engine::render::Color::linear(1.0f, 30 / 255.0f, 0, 1));
        }
    }
    // Checked on each call, not just after a press, so a console already open closes when the mark
    // goes.
    if (panes.read().is_open(WINDOW) && !gm) {
        engine::log::info("gm: mark gone, console closed");
        panes->close(WINDOW);
    }
}

void typed(ecs::Res<ui::Fields> fields, ecs::ResMut<Console> console, ecs::Local<std::string> texts) {
    if (!fields.is_changed()) return;
    std::string now;
    // Joins the ids and texts of this window's fields into one snapshot. The zero byte after each
    // part keeps neighbours apart: id "x" with text "12" would otherwise read the same as id "x1"
    // with text "2".
    for (const auto& [key, text] : fields->texts)
        if (key.first == WINDOW) now.append(key.second).append(1, '\0').append(text).append(1, '\0');
    // A change in any field of the window marks the console dirty, including fields that are
    // neither filter nor search.
    if (now != *texts) {
        *texts = std::move(now);
        console->dirty = true;
    }
    const std::string_view filter = fields->get(WINDOW, "filter");
    if (filter != console.read().filter) {
        // Kept as typed, neither trimmed nor lowercased, while passes expects both to have been
        // done. The list goes back to its top because the old offset belonged to another set of
        // rows.
        console->filter = filter;
        console->player_top = 0;
        console->dirty = true;
    }
    const std::string_view search = fields->get(WINDOW, "search");
    if (search != console.read().search) {
        engine::log::info("gm: item search {}", text::debug_cut(search));
        console->search = search;
        console->item_top = 0;
        console->dirty = true;
    }
}

void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, PrimaryWindow window,
           std::optional<ecs::Res<hud::Display>> display, ecs::Res<ui::Panes> panes, ecs::Res<Console> console,
           ecs::MessageWriter<Act> acts) {
    // Turns met in one call are added up, so equal turns up and down cancel out and nothing is
    // sent.
    float y = 0;
    for (const engine::input::MouseWheel& w : wheels.read()) y += w.y;
    if (y == 0 || !display) return;
    const engine::window::Window* win = nullptr;
    for (const engine::window::Window& w : window) win = &w;
    if (!win) return;
    const std::optional<glm::vec2> at = ui::pointer(*win, **display);
    const std::optional<ui::Rect> r = panes->rect(WINDOW);
    if (!at || !r) return;
    ui::Box area;
    std::uint8_t list = 0;
    // The areas are offsets from the console's top left corner and have to follow the layout of
    // the lists. On the Commands tab, for example, the list spans x 124 to 274 and y 44 to 310.
    switch (console->tab) {
        case Tab::Players: area = {r->x0 + 8, r->y0 + 64, r->width() - 30, 215}, list = 0; break;
        case Tab::Commands: area = {r->x0 + 124, r->y0 + 44, 150, 266}, list = 1; break;
        case Tab::Items: area = {r->x0 + 8, r->y0 + 80, 196, 198}, list = 2; break;
    }
    // The left and top edges belong to the area, the right and bottom edges do not.
    if (at->x < area.x || at->x >= area.x + area.w || at->y < area.y || at->y >= area.y + area.h) return;
    // Only the sign of the sum counts: 0.5 and 3 both scroll by -2 rows. The list's ends are not
    // considered here.
    acts.write(Act{act::Scroll{list, y > 0 ? -2 : 2}});
}

void clicks(Hits hits, ecs::MessageWriter<Act> acts) {
    // The action comes from the node itself, so a new button needs its own Hit and no extra case
    // here.
    for (auto [i, hit] : hits)
        if (i == engine::ui::Interaction::Pressed) acts.write(hit.act);
}

// [SECTION] Scripted steps

namespace {

constexpr std::array<std::string_view, 10> FIELD_IDS = {"filter", "search", "char", "minutes", "level",
                                                         "zen",    "x",      "y",    "dur",     "count"};

std::optional<std::uint8_t> tab_named(std::string_view arg) {
    const std::string a = text::to_lower(arg);
    if (a.empty()) return std::nullopt;
    for (std::uint8_t i = 0; i < TABS.size(); ++i) {
        const std::string title = text::to_lower(TABS[i]);
        const std::string first = title.substr(0, title.find(' '));
        // Accepts a start of the title or a word that begins with the title's first word. "pl"
        // gives 0 by the first test; "items" is no start of "item maker" but begins with "item",
        // so it gives 2.
        if (title.starts_with(a) || a.starts_with(first)) return i;
    }
    return std::nullopt;
}

std::optional<std::string_view> field_id(std::string_view id) {
    // Returns the table's own view, not `id`, because `id` points into the script text, which dev
    // holds only for one call.
    for (std::string_view f : FIELD_IDS)
        if (f == id) return f;
    return known_name(id);
}

// A step's time: a decimal number of seconds ("2", "+1.5"); none for anything else.
std::optional<double> seconds(std::string_view t) {
    // std::from_chars does not accept a leading plus, so it is removed first.
    if (t.starts_with('+')) t.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole text must be used up, so "1.5x" gives none. Writing !(v >= 0) rather than v < 0
    // also turns away NaN, which from_chars can read.
    if (ec != std::errc() || end != t.data() + t.size() || t.empty() || !(v >= 0)) return std::nullopt;
    return v;
}

}  // namespace

// Splits at semicolons and drops blank parts, so a trailing ";" adds no step. The results are
// views into `script`, which must outlive them.
std::vector<std::string_view> dev_steps(std::string_view script) {
    std::vector<std::string_view> out;
    for (std::string_view s : text::split(script, ';'))
        if (!text::trim(s).empty()) out.push_back(text::trim(s));
    return out;
}

namespace {

// One step being read: its name and argument, the console, and what it comes to.
struct Reading {
    std::string_view name;
    std::string_view a;
    const Console& c;
    bool open;
    DevOut& out;
    void push(ActKind k) { out.acts.push_back(Act{std::move(k)}); }
};

// A step's reader; false when its argument is not understood.
using StepReader = bool (*)(Reading&);

bool open_close(Reading& r) {
    // A misspelt tab is reported rather than opening the console on whatever tab it shows.
    const auto t = tab_named(r.a);
    if (!r.a.empty() && !t) return false;
    // Toggle is pushed only when the wanted state differs from the present one; "open" on an open
    // console would otherwise close it. A named tab is still selected in either case.
    if ((r.name == "open") != r.open) r.push(act::Toggle{});
    if (t) r.push(act::Tab{*t});
    return true;
}
bool tab(Reading& r) {
    const auto t = tab_named(r.a);
    if (t) r.push(act::Tab{*t});
    return t.has_value();
}
// push returns nothing, so the comma supplies the true that marks the step as understood.
bool refresh(Reading& r) { return r.push(act::Refresh{}), true; }
bool player(Reading& r) { return r.push(act::Player{std::string(r.a)}), true; }
bool quick_act(Reading& r) {
    // Labels are compared without regard to ASCII case, first in QUICK, then in FIELD_ACTS, then
    // against "Move". The position found becomes the action's index, so it follows the order of
    // those tables.
    const auto q = std::ranges::find_if(QUICK, [&](const Quick& e) { return text::iequal_ascii(e.label, r.a); });
    const auto f = std::ranges::find_if(FIELD_ACTS, [&](const FieldAct& e) { return text::iequal_ascii(e.label, r.a); });
    if (q != QUICK.end()) r.push(act::Quick{std::uint8_t(q - QUICK.begin())});
    else if (f != FIELD_ACTS.end()) r.push(act::FieldAct{std::uint8_t(f - FIELD_ACTS.begin())});
    else if (text::iequal_ascii(r.a, "Move")) r.push(act::MoveTo{});
    else return false;
    return true;
}
bool group(Reading& r) {
    const std::string want = text::to_lower(r.a);
    // Any start of a title will do and the first match wins; an empty argument therefore picks
    // group 0.
    const auto g = std::ranges::find_if(GROUPS, [&](const Group& e) { return text::to_lower(e.title).starts_with(want); });
    if (g == GROUPS.end()) return false;
    r.push(act::Group{std::uint8_t(g - GROUPS.begin())});
    return true;
}
bool command(Reading& r) {
    // Looks in the group the console has now, so a cmd step for another group relies on an earlier
    // group step having taken effect. The cap at 6 keeps the index inside the seven groups.
    const auto cmds = GROUPS[std::min<std::uint8_t>(r.c.group, 6)].commands;
    const auto k = std::ranges::find_if(cmds, [&](const Cmd& e) { return text::iequal_ascii(e.label, r.a); });
    if (k == cmds.end()) return false;
    r.push(act::Command{std::uint32_t(k - cmds.begin())});
    return true;
}
bool set(Reading& r) {
    const std::size_t eq = r.a.find('=');
    if (eq == std::string_view::npos) return true;
    // Splits at the first "=", so "char=a=b" sets char to "a=b". An unknown id is reported through
    // its own flag and the step still counts as understood.
    if (const auto id = field_id(r.a.substr(0, eq))) r.out.field = std::pair{*id, std::string(r.a.substr(eq + 1))};
    else r.out.unknown_field = true, r.out.id = std::string(r.a.substr(0, eq));
    return true;
}
bool choose(Reading& r) {
    const std::size_t eq = r.a.find('=');
    // Only names used by the catalogue are accepted here, not the wider FIELD_IDS. The number is
    // passed on without a check against the length of the choice list.
    const auto id = eq == std::string_view::npos ? std::nullopt : known_name(r.a.substr(0, eq));
    const auto n = eq == std::string_view::npos ? std::nullopt : text::parse_uint<std::uint32_t>(r.a.substr(eq + 1));
    if (!id || !n) return false;
    r.push(act::Choose{*n, std::string(*id)});
    return true;
}
bool run(Reading& r) { return r.push(act::Run{}), true; }
bool item(Reading& r) {
    const std::size_t slash = r.a.find('/');
    const auto g = slash == std::string_view::npos ? std::nullopt : text::parse_uint<std::uint8_t>(r.a.substr(0, slash));
    const auto i = slash == std::string_view::npos ? std::nullopt : text::parse_uint<std::uint16_t>(r.a.substr(slash + 1));
    if (!g || !i) return false;
    r.push(act::Item{*g, *i});
    return true;
}
bool level_or_option(Reading& r) {
    const auto n = text::parse_uint<std::uint32_t>(r.a);
    if (!n) return false;
    // The script names a target but the action carries a difference: with level 4 now, "level:9"
    // sends 5 and "level:0" sends -4. The cap at 255 keeps the cast in range; it does not enforce
    // the item's own limits.
    const std::int32_t to = std::int32_t(std::min<std::uint32_t>(*n, 255));
    if (r.name == "level") r.push(act::Level{to - r.c.make.level});
    else r.push(act::Option{to - r.c.make.option});
    return true;
}
bool luck(Reading& r) { return r.push(act::Luck{}), true; }
bool skill(Reading& r) { return r.push(act::Skill{}), true; }
bool excellent(Reading& r) {
    const auto b = text::parse_uint<std::uint8_t>(r.a);
    if (b) r.push(act::Excellent{*b});
    return b.has_value();
}
bool ancient(Reading& r) { return r.push(act::Ancient{}), true; }
// Anything but the exact word "picked" means false, an empty argument included.
bool to(Reading& r) { return r.push(act::For{r.a == "picked"}), true; }
bool create(Reading& r) { return r.push(act::Create{}), true; }
bool recent(Reading& r) {
    const auto n = text::parse_uint<std::uint32_t>(r.a);
    if (n) r.push(act::Recent{*n});
    return n.has_value();
}

struct StepRow {
    std::string_view name;
    StepReader read;
};
// Names match exactly, case included. Where two names share a reader, as with level and opt, the
// reader tells them apart by r.name.
constexpr StepRow STEPS[] = {
    {"open", open_close}, {"close", open_close}, {"tab", tab},         {"refresh", refresh},
    {"player", player},   {"act", quick_act},    {"group", group},     {"cmd", command},
    {"set", set},         {"choose", choose},    {"run", run},         {"item", item},
    {"level", level_or_option}, {"opt", level_or_option}, {"luck", luck}, {"skill", skill},
    {"exc", excellent},   {"anc", ancient},      {"to", to},           {"create", create},
    {"press", recent},
};

}  // namespace

DevOut dev_step(std::string_view action, const Console& c, bool open) {
    DevOut out;
    // Only the first colon separates name from argument, so the argument may hold more of them.
    const std::size_t colon = action.find(':');
    const std::string_view name = action.substr(0, colon);
    const std::string_view a = colon == std::string_view::npos ? std::string_view{} : action.substr(colon + 1);
    Reading r{name, a, c, open, out};
    const auto row = std::ranges::find(STEPS, name, &StepRow::name);
    // The row is tested first because the end of the table must not be dereferenced. A failed step
    // drops whatever actions it had pushed, so none is sent in part.
    if (row == std::end(STEPS) || !row->read(r)) out.understood = false, out.acts.clear();
    return out;
}

void dev(ecs::Res<engine::time::Time<>> time, ecs::Local<std::uint32_t> counter, ecs::Res<ui::Panes> panes,
         ecs::Res<Console> console, ecs::ResMut<ui::Fields> fields, ecs::MessageWriter<Act> acts) {
    const std::optional<std::string> script = env::raw("VORN_GM");
    if (!script) return;
    const std::vector<std::string_view> steps = dev_steps(*script);
    if (*counter >= steps.size()) return;
    const std::string_view step = steps[*counter];
    const std::size_t blank = step.find(' ');
    if (blank == std::string_view::npos) return;
    // Times count from the start of the clock, not from the previous step, and "+1.5" means the
    // same as "1.5". A step still waiting holds back those after it.
    if (const auto at = seconds(step.substr(0, blank)); at && time->elapsed_secs_f64() < *at) return;
    // Advances before the step is read, so one that is not understood is warned about once and
    // then passed.
    ++*counter;
    engine::log::info("gm: dev step {}", text::debug_cut(step));
    const DevOut out = dev_step(text::trim(step.substr(blank + 1)), *console, panes->is_open(WINDOW));
    if (out.unknown_field) engine::log::warn("gm: no field {}", text::debug_cut(out.id));
    // Written straight to the fields without an Act; typed notices the change there as it does for
    // typed text.
    if (out.field) fields->set(WINDOW, out.field->first, out.field->second);
    if (!out.understood) engine::log::warn("gm: dev step not understood: {}", text::debug_cut(step));
    for (const Act& a : out.acts) acts.write(a);
}

}  // namespace gm
