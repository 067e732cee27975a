// The siege NPC windows' systems: the answers applied, the talk that opens the windows, the
// button presses, the watch that ends the talk with the windows and the windows' frames.
#include "siege/systems.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "npc/npc.hpp"
#include "siege/internal.hpp"
#include "tooltip/texts.hpp"

namespace siege {

using namespace engine::ecs;

namespace {

// The two colours a system line can take in the chat log: packets uses BLUE when Line::blue is set
// and RED otherwise. Channels are fractions of 255, so 30 becomes about 0.118.
constexpr chat::Colour RED = chat::Colour::linear(1.0f, 30 / 255.0f, 0, 1);
constexpr chat::Colour BLUE = chat::Colour::linear(100 / 255.0f, 150 / 255.0f, 1.0f, 1);
constexpr std::size_t LOGGED_BYTES = 6;

// Yields a borrowed pointer, null when the server resource or its line is absent. send takes null,
// so callers pass the result on unchecked.
net::Net* line_of(const Server& server) { return server && (*server)->line ? (*server)->line.get() : nullptr; }

// An answer of ours that is cut short: one line, then the next frame.
void short_answer(std::span<const std::uint8_t> f) {
    const Layout* l = layout_of(f);
    // decode returns none both for foreign frames and for cut-off ones; a frame without a layout
    // here is foreign and passes silently.
    if (!l) return;
    engine::log::warn("siege: answer {:02X}{} of {} bytes is too short (at least {}), dropped", l->code,
                      l->sub ? fmt::format(" {:02X}", *l->sub) : std::string{}, f.size(), l->least);
}

}  // namespace

// The log line comes before the check of the line, so it also appears for a request that is then
// dropped and does not prove that anything was sent.
void send(net::Net* line, const Request& r) {
    // first(n) needs n to be within the span: a request of 4 bytes logs 4, one of 10 logs 6.
    const std::size_t n = std::min(r.bytes.size(), LOGGED_BYTES);
    engine::log::info("siege: {} ([{:02X}])", r.label, fmt::join(std::span(r.bytes).first(n), ", "));
    if (line && line->in_world()) line->send(r.bytes);
}

// Handles the frames one by one in arrival order, each applied to the state the previous one left
// behind.
void packets(MessageReader<online::NetEvent> events, ResMut<Siege> siege, std::optional<ResMut<ui::Panes>> panes, Server server,
             std::optional<Res<engine::time::Time<>>> time, std::optional<ResMut<chat::ChatLog>> log,
             std::optional<ResMut<ui::Asks>> asks, std::optional<Res<hud::Stats>> stats,
             std::optional<ResMut<siege_war::Siege>> war) {
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const std::optional<In> in = decode(raw->frame);
        if (!in) {
            short_answer(raw->frame);
            continue;
        }
        if (!std::holds_alternative<In::StoreTax>(in->what)) engine::log::info("siege: {}", describe(*in));
        if (const std::optional<Line> line = outcome(*in)) {
            const std::string text = tooltip::gt(line->text);
            engine::log::info("siege: system line {}", text::debug(text));
            if (log) (*log)->push(text, line->blue ? BLUE : RED);
        }
        // apply works on a copy and set_if_neq writes it back only if it differs. An answer that
        // repeats known values thus leaves the resource unchanged, and build, which watches it,
        // has no reason to rebuild.
        Siege next = siege.read();
        const Applied a = apply(next, *in, time ? (*time)->elapsed_secs() : 0.0f, stats ? (*stats)->zen : 0);
        siege.set_if_neq(std::move(next));
        for (const Request& r : a.sends) send(line_of(server), r);
        if (a.open && panes) (*panes)->side(*a.open);
        if (a.tell && asks) (*asks)->tell(tooltip::gt(*a.tell));
        // Compared through read() first, so announcing the rate already held causes no write.
        if (a.store_tax && war && war->read().store_tax != *a.store_tax) (*war)->store_tax = *a.store_tax;
    }
}

void talks(MessageReader<online::NetEvent> events, ResMut<Siege> siege, std::optional<ResMut<ui::Panes>> panes, Server server) {
    for (const online::NetEvent& e : events.read()) {
        const auto* w = std::get_if<net::Event::WindowOpened>(&e.event);
        if (!w) continue;
        if (w->byte == SENIOR_KIND) {
            engine::log::info("siege: the Senior's window");
            // Lists and taxes of an earlier talk are dropped before the pane opens, so old records
            // are not shown while the three requests below are under way.
            siege->gates.clear();
            siege->statues.clear();
            siege->taxes.reset();
            siege->senior_tab = 0;
            if (panes) (*panes)->side(SENIOR);
            for (const Request& r : {request::gate_list(), request::statue_list(), request::tax_info()}) send(line_of(server), r);
        } else if (w->byte == GUARD_KIND) {
            engine::log::info("siege: the Guardsman's window, asking the status");
            // Unlike the Senior's branch this opens no pane; it only marks the wait and asks. A
            // pane can follow from packets, when apply names one in Applied::open.
            siege->asking = true;
            send(line_of(server), request::status());
        }
    }
}

// Each source is optional: without it, or without a guild place from siege_me, the matching fields
// keep Hero's defaults.
Hero hero_of(const std::optional<Res<guild::Guild>>& guild, const std::optional<Res<hud::Stats>>& stats,
             const std::optional<Res<inventory::Inventory>>& bag) {
    Hero h;
    if (stats) h.level = (*stats)->level, h.zen = (*stats)->zen;
    if (guild)
        if (const auto me = (*guild)->siege_me()) h.guild = me->name, h.alliance = me->alliance, h.role = me->role;
    if (bag) h.marks = marks((*bag)->items);
    return h;
}

namespace {

// Carries out what press or yes decided, for clicks and answers alike. Requests go out first, and
// the withdraw field is emptied before it may receive the focus. Parts whose resource is absent
// are skipped.
void carry_out(const Acts& o, const Server& server, std::optional<ResMut<ui::Asks>>& asks,
               std::optional<ResMut<ui::Fields>>& fields) {
    for (const Request& r : o.sends) send(line_of(server), r);
    if (o.ask && asks) (*asks)->ask(ASKER, o.ask->code, o.ask->text);
    if (o.tell && asks) (*asks)->tell(*o.tell);
    // take is called for its emptying effect; the text it returns is not needed.
    if (o.empty_withdraw && fields) (void)(*fields)->take(SENIOR, WITHDRAW_FIELD);
    if (o.focus_withdraw && fields) (*fields)->focus = ui::FieldKey{SENIOR, WITHDRAW_FIELD};
}

}  // namespace

void clicks(Buttons buttons, ResMut<Siege> siege, std::optional<ResMut<ui::Asks>> asks, std::optional<ResMut<ui::Fields>> fields,
            std::optional<Res<guild::Guild>> guild, std::optional<Res<hud::Stats>> stats,
            std::optional<Res<inventory::Inventory>> bag, Server server) {
    for (auto [interaction, ctl] : buttons) {
        // The query reports every change of interaction, so other states are filtered out here. A
        // button held down does not change again and acts once.
        if (interaction != engine::ui::Interaction::Pressed) continue;
        engine::log::info("siege: {}", describe(ctl));
        const std::string typed = fields ? std::string((*fields)->get(SENIOR, WITHDRAW_FIELD)) : std::string{};
        Siege next = siege.read();
        const Acts o = press(next, ctl, hero_of(guild, stats, bag), typed);
        siege.set_if_neq(std::move(next));
        carry_out(o, server, asks, fields);
    }
}

void answers(MessageReader<ui::Answer> answers, ResMut<Siege> siege, std::optional<ResMut<ui::Fields>> fields, Server server) {
    // Passed to carry_out in place of the real boxes: an ask or tell returned by yes would not be
    // shown, only its requests and field changes take effect.
    std::optional<ResMut<ui::Asks>> no_asks;
    for (const ui::Answer& a : answers.read()) {
        if (a.id != ASKER) continue;
        if (!a.yes) {
            // Refusing the withdraw question forgets the amount it named; a no to other questions
            // changes nothing. The check avoids touching the state when no amount is held.
            if (a.code == ASK_WITHDRAW && siege.read().withdraw_asked) siege->withdraw_asked.reset();
            continue;
        }
        engine::log::info("siege: yes to question {}", a.code);
        Siege next = siege.read();
        const Acts o = yes(next, a.code);
        siege.set_if_neq(std::move(next));
        carry_out(o, server, no_asks, fields);
    }
}

void throne(std::optional<Res<guild::Guild>> guild, ResMut<siege_war::Throne> throne) {
    if (!guild || !(*guild).is_changed()) return;
    const auto me = (*guild)->siege_me();
    // A guild under another guild's alliance sits whatever the hero's role; in its own alliance
    // (or in none) only its master does.
    const bool under_another = me && !me->alliance.empty() && me->alliance != me->name;
    // With name A and alliance B any role sits; with alliance A or an empty one only GUILD_MASTER
    // does. Without a guild record entry or name the throne refuses.
    const bool seats = me && !me->name.empty() && (me->role == GUILD_MASTER || under_another);
    if (seats == throne.read().seats) return;
    engine::log::info("siege: the throne {} the hero", seats ? "seats" : "refuses");
    throne->seats = seats;
}

// Keeps talk and windows in step both ways: a talk that ends closes the windows, and closing the
// last window ends the talk. Either way the hunt record is dropped.
void closing(std::optional<ResMut<windows::Open>> open, Server server, std::optional<ResMut<ui::Panes>> panes,
             ResMut<Siege> siege, WasOpen was_open) {
    std::array<bool, 3> now{};
    for (std::size_t i = 0; i < WINDOWS.size(); ++i) now[i] = panes && panes->read().is_open(WINDOWS[i]);
    const bool any = std::ranges::any_of(now, std::identity{});
    // Without this memory a talk with no window yet, as while the Guardsman's status is awaited,
    // or one with another NPC, would be ended at once. Only a change from some window open to none
    // counts.
    const bool was_any = std::ranges::any_of(*was_open, std::identity{});
    const bool talking = open && open->read().npc.has_value();
    if (!talking && any) {
        engine::log::info("siege: the talk ended, the windows close");
        // any can be true only when panes exists, so it is dereferenced without a further check.
        for (std::string_view id : WINDOWS) (*panes)->close(id);
        // Recorded as closed already. Otherwise a new talk starting before the next run would look
        // like one whose window had just been closed, and would be ended.
        now = {};
        if (siege.read().hunt) siege->hunt.reset();
    } else if (talking && !any && was_any) {
        engine::log::info("siege: window closed, the talk ends");
        npc::end_talk(**open, line_of(server));
        if (siege.read().hunt) siege->hunt.reset();
    }
    *was_open = now;
}

// Runs on leaving the playing screen. Both resources are compared first, so values already at
// their defaults are not written again.
void reset(ResMut<Siege> siege, std::optional<ResMut<siege_war::Siege>> war) {
    // The throne follows the guild record, which changes on leaving: it is not reset here.
    if (siege.read() != Siege{}) *siege = Siege{};
    if (war && war->read().store_tax != 0) (*war)->store_tax = 0;
}

}  // namespace siege
