// The console's actions at work: gm::run applies every gm::Act, filling command lines from
// the fields and choices and sending them as chat lines of the hero (gm::send); gm::ask_who
// keeps the Players tab's /who list fresh; gm::answers takes the yes or no of a confirmation.
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "gm/systems.hpp"
#include "items/item_info/info.hpp"
#include "net/net.hpp"

namespace gm {

namespace {

// The id under which carry asks its question. answers compares it to skip answers meant for other
// askers.
constexpr std::string_view ASKER = "gm";
// Left, top, width and height. build_frame and build_body place rows at fixed offsets from the
// top, down to T + 336 in the item maker, so a much lower window would run them into the answer
// line at B - 24.
constexpr ui::Box PLACE{20, 24, 600, 392};

// next_char moves i forward itself, which is why the loop has no step. It reads whole characters,
// so blanks of more than one byte are found too.
bool blank_inside(std::string_view v) {
    for (std::size_t i = 0; i < v.size();) {
        if (text::is_whitespace(text::next_char(v, i))) return true;
    }
    return false;
}

}  // namespace

// [SECTION] Filling and sending

std::expected<std::string, std::string> fill(std::string_view line, const Values& values) {
    std::string out;
    for (std::string_view w : text::split(line, ' ')) {
        // Doubled spaces in a template give empty words, which are skipped so that the result has
        // single spaces.
        if (w.empty()) continue;
        std::string word(w);
        // More than two characters are needed, so a bare "{}" stays in the line as plain text.
        std::string_view name = w.size() > 2 && w.front() == '{' && w.back() == '}' ? w.substr(1, w.size() - 2) : "";
        const bool optional = name.ends_with('?');
        while (name.ends_with('?')) name.remove_suffix(1);
        if (!name.empty()) {
            // raw must stay alive while v is in use, because trim gives a view into it.
            const std::string raw = values(name);
            const std::string_view v = text::trim(raw);
            if (v.empty()) {
                // Ends the line, not just this word, because arguments are told apart by position.
                // "/move {char} {map} {x?} {y?}" with x empty and y 50 stops after the map;
                // passing 50 on would make it the x.
                if (optional) break;
                return std::unexpected(fmt::format("{} is needed", arg_label(name)));
            }
            // One word per argument, so a typed value cannot add arguments of its own.
            if (name != "text" && blank_inside(v)) return std::unexpected(fmt::format("{} takes one word", arg_label(name)));
            word = std::string(v);
        }
        if (!out.empty()) out += ' ';
        out += word;
    }
    // Measured on the filled line in bytes, so accented or Asian letters count more than once.
    // Exactly LINE_MOST bytes still pass.
    if (out.size() > LINE_MOST) return std::unexpected(fmt::format("too long for chat ({} of {} characters)", out.size(), LINE_MOST));
    return out;
}

bool Sending::chat(std::string_view line) const {
    if (!server || !(*server)->line) return false;
    (*server)->get().chat(hero(), line);
    return true;
}

void send(const Sending& out, Console& c, std::string_view label, std::string_view line, double now) {
    engine::log::info("gm: {} -> {}", label, text::debug_cut(line));
    out.chat(line);
    // Opens the window in which take_notice shows other notices as the answer. Each new command
    // moves its end forward.
    c.answer_until = now + ANSWER_WINDOW;
    c.say(fmt::format("Sent {}", line), SENT);
}

std::uint8_t byte_field(std::string_view t) { return text::parse_uint<std::uint8_t>(text::trim(t)).value_or(0); }

// "50" becomes 20, but "300" doesn't fit a byte, so it counts as no number and becomes 1.
std::uint8_t count_field(std::string_view t) {
    const auto n = text::parse_uint<std::uint8_t>(text::trim(t));
    if (!n || *n == 0) return 1;
    return std::min<std::uint8_t>(*n, 20);
}

namespace {

// "char" is its own field id; other names go through known_name. An unknown name gives empty text,
// which fill treats as a missing value.
std::string field_of(const ui::Fields& f, std::string_view name) {
    const std::optional<std::string_view> id = name == "char" ? std::optional<std::string_view>("char") : known_name(name);
    return id ? std::string(f.get(WINDOW, *id)) : std::string();
}

// Puts defaults into empty fields only, so text typed for an earlier command with the same
// argument is kept. Map and choice arguments are skipped because their values live in
// Console::choices, not in a field.
void pick_cmd(std::uint32_t group, std::uint32_t command, ui::Fields& fields) {
    const Cmd& cmd = command_at(group, command);
    engine::log::info("gm: command {} ({})", cmd.label, cmd.line);
    for (std::string_view k : keys(cmd.line)) {
        if (k == "map" || choices(k)) continue;
        if (fields.get(WINDOW, k).empty() && !default_of(k).empty()) fields.set(WINDOW, k, std::string(default_of(k)));
    }
    // The field that had the focus may not exist for the new command, as build_frame lays the
    // fields out again.
    fields.focus.reset();
}

// The shared steps of Quick, FieldAct, MoveTo and Run.
struct Line {
    // Both views point at text owned by the caller, here tables and literals. quick adds the "pick
    // a player" hint to errors, asks puts a yes or no question before sending, and run marks a
    // line from the Commands tab.
    std::string_view label, line;
    bool quick = false, asks = false, run = false;
};

void carry(const Line& l, Console& c, ui::Fields& fields, ui::Asks& asks, const Sending& out, double now,
           const std::function<std::string(std::string_view)>& values) {
    // Filled before any question is asked, so a confirmed command is the line as it stood at the
    // click, whatever is typed into the fields meanwhile.
    const auto filled = fill(l.line, values);
    if (!filled) {
        c.say(l.quick ? fmt::format("{}: {} (pick a player)", l.label, filled.error())
                      : fmt::format("{}: {}", l.label, filled.error()),
              ERROR);
        return;
    }
    if (l.asks) {
        engine::log::info("gm: {} asks first: {}", l.label, text::debug_cut(*filled));
        // There is one slot for a waiting line. A second question replaces the first line, and
        // answers takes it out when the reply comes.
        c.confirm = *filled;
        asks.ask(ASKER, 0, fmt::format("{} {}?", l.label, text::trim(fields.get(WINDOW, "char"))));
        return;
    }
    // A /who run from the Commands tab must be marked as asked too, or take_notice would drop its
    // reply as one nobody asked for.
    if (l.run && l.line == "/who") c.asked_at = now;
    send(out, c, l.label, *filled, now);
}

// Builds its line without fill, so it repeats the checks for a missing name, a name with blanks
// and the length. Nothing is sent and no recent entry is made when one of them fails.
void create(Console& c, const ui::Fields& fields, const Sending& out, double now) {
    if (!c.item_picked) return c.say("Create: pick an item from the list first", ERROR);
    // Works on a copy: durability and count are read from the fields at this moment and reach the
    // recent list without changing c.make.
    Make m = c.make;
    m.durability = byte_field(fields.get(WINDOW, "dur"));
    m.count = count_field(fields.get(WINDOW, "count"));
    std::optional<std::string> target;
    if (c.for_picked) {
        target = std::string(text::trim(fields.get(WINDOW, "char")));
        if (target->empty()) return c.say("Create: pick a player on the Players tab first", ERROR);
        if (blank_inside(*target)) return c.say("Create: Character takes one word", ERROR);
    }
    // item_create builds its preview with the same two calls, so change both together or the
    // window will show another line than the one sent.
    const std::string line = with_me(item_command(m, target), out.hero());
    // The state becomes NoAnswer only after a /who went unanswered. Until then a /give is sent
    // without this check.
    if (line.starts_with("/give") && c.who_state == WhoState::NoAnswer)
        return c.say("This server has no /give yet (gm-console.patch): only for yourself, durability 0, count 1", ERROR);
    if (line.size() > LINE_MOST) return c.say("Create: the line is too long for chat", ERROR);
    engine::log::info("gm: create {} for {}", make_name(m), target ? text::debug_cut(*target) : std::string("myself"));
    send(out, c, "Create", line, now);
    // Erasing the equal entry first moves a repeated item to the front instead of listing it
    // twice: making C again turns A, B, C into C, A, B.
    std::erase(c.recent, m);
    c.recent.insert(c.recent.begin(), m);
    if (c.recent.size() > 5) c.recent.resize(5);
}

// Counts rows as the tabs draw them, after filter, search and kind, so that Scroll stops at the
// end of what is shown. List 0 is players, 1 commands and 2 items.
std::size_t scroll_rows(const Console& c, std::uint8_t list) {
    if (list == 0) return c.rows().size();
    if (list == 1) return GROUPS[std::min<std::uint8_t>(c.group, 6)].commands.size();
    return found(c.search, c.kind).size();
}

// Refreshes what the item takes and marks it as picked, but leaves c.make alone. Callers set
// c.make themselves, before or after a preset or a click in the list.
void pick_item(Console& c, std::uint8_t group, std::uint16_t index) {
    c.takes = takes(group, index);
    c.item_picked = true;
    const auto def = item_info::info(group, index);
    engine::log::info("gm: item {}/{} {} takes {}", group, index, def ? def->name : std::string_view(), debug(c.takes));
}

// One overload per kind of act, called through std::visit in run. It holds references only and
// lives for a single act. A new alternative in Act needs an overload here, or the visit won't
// compile.
struct Apply {
    Console& c;
    ui::Fields& fields;
    ui::Panes& panes;
    ui::Asks& asks;
    const Sending& out;
    double now;

    void operator()(const act::Toggle&) {
        if (panes.is_open(WINDOW)) {
            panes.close(WINDOW);
            engine::log::info("gm: console closed");
            return;
        }
        panes.open(WINDOW, PLACE);
        engine::log::info("gm: console open on {}", tab_name(c.tab));
        // Starting values go into empty fields only, so reopening the console keeps what was
        // typed.
        for (auto [id, v] : {std::pair{"minutes", "60"}, {"level", "100"}, {"zen", "10000000"}})
            if (fields.get(WINDOW, id).empty()) fields.set(WINDOW, id, v);
        // Both times must go: ask_who sends nothing while asked_at is waiting or who_at is set.
        if (c.tab == Tab::Players) c.who_at.reset(), c.asked_at.reset();
    }
    void operator()(const act::Tab& t) {
        const std::uint8_t i = std::min<std::uint8_t>(t.index, 2);
        c.tab = Tab(i);
        engine::log::info("gm: tab {}", TABS[i]);
        // A list read at 100 s is kept when the tab is chosen at 108 s, and asked for again at 112
        // s, since 12 is more than WHO_OLD.
        if (c.tab == Tab::Players && c.who_at && now - *c.who_at > WHO_OLD) c.who_at.reset();
        fields.focus.reset();
    }
    void operator()(const act::Refresh&) { c.who_at.reset(), c.asked_at.reset(); }
    // The commands take the name from the "char" field, so a typed name works as well as a click.
    // c.picked serves to mark the row in the list.
    void operator()(const act::Player& p) {
        engine::log::info("gm: picked {}", text::debug_cut(p.name));
        fields.set(WINDOW, "char", p.name);
        c.picked = p.name;
    }
    void operator()(const act::Quick& q) {
        const Quick& e = QUICK[std::min<std::size_t>(q.index, QUICK.size() - 1)];
        // Quick lines can take the character and nothing else; another argument would come out
        // empty and, if required, stop the line with an error.
        carry({e.label, e.line, true, e.asks, false}, c, fields, asks, out, now,
              [&](std::string_view n) { return n == "char" ? std::string(fields.get(WINDOW, "char")) : std::string(); });
    }
    void operator()(const act::FieldAct& f) {
        const FieldAct& e = FIELD_ACTS[std::min<std::size_t>(f.index, FIELD_ACTS.size() - 1)];
        // The flags left out stay false, so these lines go out without a question.
        carry({e.label, e.line}, c, fields, asks, out, now, [&](std::string_view n) { return field_of(fields, n); });
    }
    void operator()(const act::MoveTo&) {
        // The map comes from the picker, the rest from fields. Leaving x empty also leaves out y.
        carry({"Move", "/move {char} {map} {x?} {y?}"}, c, fields, asks, out, now,
              [&](std::string_view n) { return n == "map" ? c.choice("map") : field_of(fields, n); });
    }
    void operator()(const act::Scroll& s) {
        // The order here, in top below and in scroll_rows must be the same: players, commands,
        // items.
        const std::uint32_t visible[] = {VISIBLE_PLAYERS, VISIBLE_COMMANDS, VISIBLE_ITEMS};
        const std::uint8_t list = std::min<std::uint8_t>(s.list, 2);
        std::uint32_t* top[] = {&c.player_top, &c.command_top, &c.item_top};
        // The last useful top row: 40 players with 15 visible give 25. Signed arithmetic keeps a
        // list shorter than the view at 0 instead of wrapping round.
        const std::int64_t most = std::max<std::int64_t>(std::int64_t(scroll_rows(c, list)) - visible[list], 0);
        *top[list] = std::uint32_t(std::clamp<std::int64_t>(std::int64_t(*top[list]) + s.rows, 0, most));
    }
    // Another group starts at its first command, unscrolled, because the old positions belong to a
    // different table.
    void operator()(const act::Group& g) {
        c.group = std::min<std::uint8_t>(g.index, 6);
        c.command = 0;
        c.command_top = 0;
        pick_cmd(c.group, 0, fields);
    }
    void operator()(const act::Command& k) {
        c.command = k.index;
        pick_cmd(c.group, k.index, fields);
    }
    void operator()(const act::Run&) {
        const Cmd& cmd = command_at(c.group, c.command);
        // Picker arguments come from the stored choices and the others from the fields, the same
        // split by which build_frame decides which arguments get a field.
        carry({cmd.label, cmd.line, false, false, true}, c, fields, asks, out, now, [&](std::string_view n) {
            return n == "map" || choices(n) ? c.choice(n) : field_of(fields, n);
        });
    }
    void operator()(const act::Pick& p) {
        // A click on the open picker closes it. This works because run leaves open_pick alone for
        // Pick; if it were cleared first, the list would open again.
        if (c.open_pick == p.name) c.open_pick.reset();
        else c.open_pick = p.name;
    }
    void operator()(const act::Choose& ch) {
        // Choices are kept by argument name, so commands that share an argument also share its
        // choice.
        c.choices[ch.name] = ch.index;
        c.open_pick.reset();
        engine::log::info("gm: {} = {}", text::debug_cut(ch.name), c.choice(ch.name));
    }
    void operator()(const act::Item& i) {
        // A newly picked item starts plain: level, option, luck, skill, excellent and ancient from
        // the last one are dropped, as the new item may not take them.
        c.make = Make{.index = i.index, .group = i.group, .ancient_stat = 1, .count = std::max<std::uint8_t>(c.make.count, 1)};
        pick_item(c, i.group, i.index);
    }
    void operator()(const act::Kinds& k) {
        // Adding the size first lets a step back from 0 wrap: with n kinds, (0 + n - 1) % n is n -
        // 1.
        c.kind = std::uint8_t((c.kind + KINDS.size() + (k.step < 0 ? -1 : 1)) % KINDS.size());
        c.item_top = 0;
    }
    // Added as a signed number and then clamped, so "-" at level 0 stays at 0 rather than wrapping
    // to 255.
    void operator()(const act::Level& l) { c.make.level = std::uint8_t(std::clamp<std::int64_t>(std::int64_t(c.make.level) + l.step, 0, 15)); }
    void operator()(const act::Option& o) { c.make.option = std::uint8_t(std::clamp<std::int64_t>(std::int64_t(c.make.option) + o.step, 0, 7)); }
    void operator()(const act::Luck&) { c.make.luck = !c.make.luck; }
    void operator()(const act::Skill&) { c.make.skill = !c.make.skill; }
    // Flips one of the six low bits: bit 2 has the value 4, so 5 becomes 1 and a second click
    // makes it 5 again.
    void operator()(const act::Excellent& e) { c.make.excellent ^= std::uint8_t(1u << std::min<std::uint8_t>(e.bit, 5)); }
    // Goes through the item's sets and back to none: with sets 1 and 2 the clicks give 0, 1, 2, 0.
    // A set the item doesn't have moves to the first one.
    void operator()(const act::Ancient&) {
        const auto& sets = c.takes.sets;
        const auto it = std::ranges::find(sets, c.make.ancient, &std::pair<std::uint8_t, std::string>::first);
        if (sets.empty()) c.make.ancient = 0;
        else if (it == sets.end()) c.make.ancient = sets.front().first;
        else c.make.ancient = it + 1 == sets.end() ? 0 : (it + 1)->first;
    }
    void operator()(const act::AncientStat&) { c.make.ancient_stat = c.make.ancient_stat == 2 ? 1 : 2; }
    void operator()(const act::For& f) { c.for_picked = f.picked; }
    void operator()(const act::Create&) { create(c, fields, out, now); }
    void operator()(const act::Recent& r) {
        // The index is tested here because c.recent can be shorter than a given index, even empty.
        if (r.index >= c.recent.size()) return;
        c.make = c.recent[r.index];
        engine::log::info("gm: preset {}: {}", r.index, make_name(c.make));
        pick_item(c, c.make.group, c.make.index);
        // create reads durability and count from the fields, so a preset must write them back or
        // the old texts would be used. Durability 0 is written as an empty field, which byte_field
        // reads as 0 again.
        fields.set(WINDOW, "dur", c.make.durability == 0 ? std::string() : std::to_string(c.make.durability));
        fields.set(WINDOW, "count", std::to_string(std::max<std::uint8_t>(c.make.count, 1)));
    }
};

}  // namespace

// [SECTION] Systems

void run(ecs::MessageReader<Act> acts, ecs::ResMut<Console> console, ecs::ResMut<ui::Fields> fields,
         ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks, Sending out, ecs::Res<engine::time::Time<>> time) {
    const double now = time->elapsed_secs_f64();
    for (const Act& a : acts.read()) {
        Console& c = *console;
        c.dirty = true;
        // Any act other than Pick or Choose closes an open list, so it can't stay over a tab or
        // command it doesn't belong to.
        if (!std::holds_alternative<act::Pick>(a.what) && !std::holds_alternative<act::Choose>(a.what)) c.open_pick.reset();
        std::visit(Apply{c, *fields, *panes, *asks, out, now}, a.what);
    }
}

void answers(ecs::MessageReader<ui::Answer> answers, ecs::ResMut<Console> console, Sending out,
             ecs::Res<engine::time::Time<>> time) {
    for (const ui::Answer& a : answers.read()) {
        if (a.id != ASKER) continue;
        // Takes the line out as it is read, so a second answer to the same question finds nothing
        // and sends nothing.
        const std::optional<std::string> line = std::exchange(console->confirm, std::nullopt);
        if (!line) continue;
        if (a.yes) {
            send(out, *console, "confirmed", *line, time->elapsed_secs_f64());
        } else {
            engine::log::info("gm: cancelled {}", text::debug_cut(*line));
            console->say("Cancelled", CANCELLED);
        }
    }
}

// Sends /who once when the open Players tab has neither a list time nor a waiting question. It
// does not repeat by itself: Refresh, opening the console or returning to the tab clears the times
// that hold it back.
void ask_who(ecs::ResMut<Console> console, ecs::Res<ui::Panes> panes, Sending out, ecs::Res<engine::time::Time<>> time) {
    if (!panes->is_open(WINDOW) || console.read().tab != Tab::Players) return;
    const double now = time->elapsed_secs_f64();
    // Looks through read() and takes the writable console only when something changes, so idle
    // frames don't mark it as changed.
    const Console& r = console.read();
    if (r.asked_at) {
        // Asked at 100 s with no answer since, the question is given up just after 106 s.
        if (now - *r.asked_at > WHO_LOST && (!r.who_at || *r.asked_at > *r.who_at)) {
            Console& c = *console;
            c.asked_at.reset();
            // Set although no list came. Otherwise who_at would be empty and the next frame would
            // send /who again.
            c.who_at = now;
            // Once the server has answered, a lost question is dropped silently and the state
            // stays Answers, so /give is not refused because of one missing reply.
            if (c.who_state != WhoState::Answers) {
                c.who_state = WhoState::NoAnswer;
                engine::log::info("gm: no /who answer: the server lacks gm-console.patch");
                c.say("No answer to /who: this server doesn't have it yet (gm-console.patch). Type a name below.", ERROR);
            }
        }
        return;
    }
    if (r.who_at) return;
    out.chat("/who");
    // Must be set with the send: it stops the next frame from asking again and lets take_notice
    // accept the reply.
    console->asked_at = now;
    console->dirty = true;
    engine::log::info("gm: -> /who");
}

}  // namespace gm
