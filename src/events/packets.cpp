// events::packets: the server's event-map frames, read by events::read_frame (frames.cpp),
// applied to events::Events, the panes, the walk attributes, the Zeruz Ozedar floor's sinking
// pieces and the sounds. Housekeeping first (map switch, closed panes, the waiting result), then
// the frame's server events in order.
#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "events/systems.hpp"
#include "i18n/i18n.hpp"

namespace events {

using namespace engine::ecs;

namespace {

constexpr std::string_view FALL_SOUND = "Sound/eWallFall.wav", CHAOS_END_SOUND = "Sound/aChaosEnd.wav";

// Everything one run works with.
struct Run {
    // Mostly references to the parameters and locals of packets(), so a Run must not outlive that
    // one call.
    Commands& commands;
    Events& ev;
    std::optional<ResMut<world::Map>>& map_res;  // written only by walk-attribute changes
    ResMut<ui::Panes>& panes;
    ResMut<ui::Asks>& asks;
    // Null while there is no connection; entry_window tests it before use.
    net::Net* line;
    float now;
    Query<Entity, const world::MapObject, Mut<engine::render::Visibility>>& objects;
    ResMut<windows::Open>& open;  // written only when a state closes the bag
    const world::Undrawn* undrawn;
    Sounds& sfx;
    bool times_asking;  // the event-times window waits for the opening-time answers

    // Reading and writing are kept apart: read() serves the lookups, and only map_mut() takes the
    // map for a change. Both give null while no map is loaded.
    const world::Map* map() const { return map_res ? &map_res->read() : nullptr; }
    world::Map* map_mut() { return map_res ? &**map_res : nullptr; }
    std::uint16_t shown() const { return shown_map(map(), undrawn); }
    // The map that frames are read against: the match's map if there is one, else the shown map.
    std::uint16_t event() const { return event_map(ev, shown()); }
    void sound(std::string_view path) { sfx.write(audio::Sfx{path}); }
    // Cells lie in rows of 256, so (14,77) is index 77 * 256 + 14 = 19726. Attribute values of 2
    // and up block the cell, and without a map nothing is walkable. Only the log lines use the
    // answer.
    bool walkable(std::int32_t x, std::int32_t y) const {
        const world::Map* m = map();
        if (!m) return false;
        const std::size_t i = std::size_t(y) * 256 + std::size_t(x);
        return i < m->terrain.attr.size() && m->terrain.attr[i] < 2;
    }
};

// The ranking of a Square holds up to ten rows and gets the taller pane.
void open_result(ResMut<ui::Panes>& panes, const Outcome& o) {
    if (std::holds_alternative<Square>(o)) panes->open(RESULT, {205, 60}, {230, 348});
    else panes->open(RESULT, {205, 100}, {230, 207});
}

// Brings the event state in line with the panes. A window that was closed elsewhere shows only as
// a pane no longer open, so entry and result are dropped here. The old result goes before a
// pending one is promoted.
void housekeeping(Run& r, bool map_switched, const ui::Asks& asks) {
    if (map_switched) {
        engine::log::debug("events: map switched, event state cleared");
        // The reset also forgets entry, so its pane is closed with it.
        r.ev = r.ev.after_map_switch();
        if (r.panes.read().is_open(ENTER)) r.panes->close(ENTER);
    }
    if (r.ev.entry && !r.panes.read().is_open(ENTER)) r.ev.entry.reset();
    if (r.ev.result && !r.panes.read().is_open(RESULT)) r.ev.result.reset();
    // The result box waits until the queue of message boxes is empty.
    if (r.ev.pending && asks.queue.empty()) {
        r.ev.result = std::move(r.ev.pending);
        // A moved-from optional still counts as holding a value, so without the reset the emptied
        // result would open again on a later run.
        r.ev.pending.reset();
        open_result(r.panes, *r.ev.result);
    }
}

void set_match(Run& r, std::uint16_t map) {
    // A map that is no match map ends the match, and event_map falls back to the shown map.
    r.ev.match_map = is_match_map(map) ? std::optional<std::uint16_t>(map) : std::nullopt;
}

// [SECTION] Decoded events

void hero_died(Run& r) {
    if (!worlds::is_event_map(r.shown())) return;
    engine::log::info("events: the hero died in Zeruz Ozedar: out of the match");
    // Only the first death in the match makes the failure box. The mark set below also tells the
    // Result handler that this box exists.
    if (!r.ev.died_in_chaos) {
        r.ev.pending = Outcome{Castle{true, false, 0, 0, 0}};
        engine::log::info("events: Zeruz Ozedar failure box at the death: result {}", debug(*r.ev.pending));
    }
    r.ev.died_in_chaos = true;
}

void entry_window(Run& r, std::uint8_t kind) {
    engine::log::info("events: entry window {} ({})", kind, kind == ENTRY_VADUR ? "Vadur Uvuror" : "Zuzid Ezazod");
    if (r.line) r.line->close_npc();
    // The pane is opened in the same step, as housekeeping drops an entry whose pane is not open.
    r.ev.entry = kind;
    r.panes->side(ENTER);
}

// [SECTION] Read frames

void on(Run& r, const Frame::Sky& s) {
    // The bound keeps the shift in range, and events beyond it are ignored. Each event has its own
    // bit, so ending one leaves the others on: event 3 on top of event 0 gives 9, and 1 again when
    // it ends.
    if (s.event < SKY_EVENTS) r.ev.sky = s.on ? std::uint8_t(r.ev.sky | 1u << s.event) : std::uint8_t(r.ev.sky & ~(1u << s.event));
    const std::string shown = r.ev.sky == 0 ? "none" : (r.ev.sky & 8) ? "3" : "1";
    engine::log::info("events: invasion sky {}", shown);
}

// Walk attributes over the frame's rectangles.
void on(Run& r, const Frame::Tiles& t) {
    const std::uint8_t bits = t.bits;
    const bool set = t.set;
    const std::size_t used = t.rects.size();
    // With no rectangles the map is not taken for writing at all.
    if (world::Map* m = used > 0 ? r.map_mut() : nullptr)
        for (const auto& [x1, y1, x2, y2] : t.rects) m->terrain.set_attr(x1, y1, x2, y2, bits, set);
    // Clearing bit 8 on a Zuzid map also changes the scene: types 9 and 10 appear and type 36
    // goes. Setting the bit does not turn this back.
    if (worlds::is_zuzid_map(r.shown()) && (bits & 8) && !set)
        for (auto [e, object, visibility] : r.objects) {
            using engine::render::Visibility;
            if (object.type == 9 || object.type == 10) visibility.set_if_neq(Visibility::Inherited);
            else if (object.type == 36) visibility.set_if_neq(Visibility::Hidden);
        }
    engine::log::info("events: tiles {:x} {} on {} rectangles; (14,77) walkable {}", bits, set ? "set" : "cleared", used,
                      r.walkable(14, 77));
}

void on(Run& r, const Frame::Countdown& c) {
    engine::log::info("events: countdown {}", c.state);
    // The arrival time is stored with the state, so the time since then can be worked out later.
    r.ev.countdown = std::pair{c.state, r.now};
}

void on(Run& r, const Frame::Result& read) {
    const std::uint16_t map = r.event();
    // A copy, as the frame is const and the outcome is moved on below.
    std::optional<Outcome> o = read.outcome;
    if (worlds::is_event_map(map) && r.ev.died_in_chaos) {
        // After a death the box made by hero_died already stands for the castle result, so only a
        // Chaos outcome may replace it.
        if (!std::holds_alternative<Chaos>(*o)) {
            engine::log::info("events: Zeruz Ozedar result after the hero's death skipped: its box came at the death");
            return;
        }
        engine::log::info("events: Zeruz Ozedar box from the server at the death: result {}", debug(*o));
        // The failure box made at the death gives way to the server's, also when on screen.
        if (r.ev.result) r.ev.result = std::move(o);
        else r.ev.pending = std::move(o);
        return;
    }
    engine::log::info("events: result {}", debug(*o));
    // Only stored here. Housekeeping has already run by now, so the box opens on the next run at
    // the earliest.
    r.ev.pending = std::move(o);
}

void floor_falls(Run& r, std::uint8_t k) {
    // A repeated frame for a stage that already fell does nothing, so the sound, the shake and the
    // sinking start once for each stage. k must be 0 to 2, as it also indexes FLOOR_STAGES.
    if (!worlds::is_event_map(r.shown()) || (r.ev.fallen >> k & 1)) return;
    r.ev.fallen = std::uint8_t(r.ev.fallen | 1u << k);
    r.ev.fall_until = r.now + 0.4f;
    r.sound(FALL_SOUND);
    // The far corner is passed as the last cell, hence the minus one: x = 10 with a width of 4
    // covers 10 to 13. Attribute 8 makes these cells fail walkable().
    if (world::Map* m = r.map_mut())
        for (const CellRect& c : FLOOR_STAGES[k]) m->terrain.set_attr(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, 8, true);
    // The elapsed time starts at 0, which sink takes as the sign for the first puff.
    for (auto [e, object, visibility] : r.objects)
        if (ring_of(object.type) == k) r.commands.entity(e).insert(Sink{0});
    engine::log::info("events: Zeruz Ozedar floor stage {} falls; (24,80) walkable {}", k + 1, r.walkable(24, 80));
}

void on(Run& r, const Frame::Castle& c) {
    const std::uint16_t map = r.event();
    const std::uint8_t state = c.state.state;
    // Both states end the timer. Dropping castle also ends the ring warnings, as ring_at_risk
    // needs its count.
    if (state == 2 || state == 7) {
        engine::log::info("events: castle timer off (state {})", state);
        r.ev.castle.reset();
        if (state == 7 && worlds::is_event_map(map)) r.sound(CHAOS_END_SOUND);
        return;
    }
    // States 8, 9 and 10 are the falls of stages 0, 1 and 2. They return before the timer is
    // stored, so the last real state and count stay in place.
    if (state >= 8 && state <= 10) return floor_falls(r, std::uint8_t(state - 8));
    const CastleState& next = c.state;
    // Timer frames repeat the same state, so only a change of state is logged.
    if (!r.ev.castle || r.ev.castle->state != state)
        engine::log::info("events: castle state {}, {} s, {}/{}", state, next.seconds, next.count, next.target);
    if (state == 5) {
        r.panes->close_sides();
        // Tested through read() first, so that open is written only if a window really closes.
        if (r.open.read().inventory) r.open->inventory = false;
        if (r.open.read().character) r.open->character = false;
    }
    // A frame without a carrier leaves the last known one in place.
    if (c.carrier && r.ev.carrier != c.carrier) {
        engine::log::info("events: the Archangel's weapon is carried by {} (level {})", c.carrier->first, c.carrier->second);
        r.ev.carrier = c.carrier;
    }
    r.ev.castle = next;
}

void on(Run& r, const Frame::Gate& g) {
    const auto& [kind, owner, id, fresh] = g;
    engine::log::info("events: Dizizi gate {} of {} appears ({})", kind, text::debug(owner), id);
    // Notes wait at most NOTE_SECS for their gates, and only so many at once: a server that
    // announces gates without end cannot grow the list.
    std::erase_if(r.ev.gate_notes, [&](const GateNote& n) { return r.now - n.noted >= NOTE_SECS; });
    // Dropping one is enough, as each call adds a single note. Expired notes went first, so a live
    // one is lost only when the list is truly full.
    if (r.ev.gate_notes.size() >= MAX_GATE_NOTES) {
        engine::log::warn("events: {} gate names wait already: the oldest is dropped", r.ev.gate_notes.size());
        r.ev.gate_notes.erase(r.ev.gate_notes.begin());
    }
    std::string note = i18n::fill(i18n::tr("events.gate_to_dizizi_kind_of"), {{"kind", kind}, {"owner", owner}});
    r.ev.gate_notes.push_back({std::move(note), r.now, id, fresh});
    if (fresh) r.sound(FALL_SOUND);
}

// [SECTION] Message boxes

// A text the game data lacks comes back empty, and an empty box tells the player nothing:
// it is logged and no box opens.
bool has_text(const std::string& text, std::string_view frame) {
    if (!text.empty()) return true;
    engine::log::warn("events: {}: its text is missing from the game data, no box shown", frame);
    return false;
}

void on(Run& r, const Frame::Entry& e) {
    // Any answer closes the window, whatever the result. The entry itself is dropped by the next
    // housekeeping, which finds the pane closed.
    if (r.panes.read().is_open(ENTER)) r.panes->close(ENTER);
    engine::log::info("events: enter result {:02X} {}", e.code, e.result);
    // Some pairs of event and result have no box, and then nothing is shown.
    if (auto text = entry_box(e.event, e.result); text && has_text(*text, "enter result"))
        r.asks->tell(std::move(*text));
}

void on(Run& r, const Frame::Opening& o) {
    engine::log::info("events: open time, event {} at {}:{}", o.event, o.hour, o.minute);
    // While the event-times window waits for these answers, they must not open boxes of their own.
    // An answer with nothing to show opens none either.
    if (r.times_asking || !o.shown || !has_text(o.shown->text, "open time")) return;
    if (o.shown->question) r.asks->ask(ZERUZ_ASK, 0, o.shown->text);
    else r.asks->tell(o.shown->text);
}

void on(Run& r, const Frame::Archangel& a) {
    engine::log::info("events: Archangel says {}", a.message);
    if (std::string text = archangel(a.message); has_text(text, "Archangel message")) r.asks->tell(std::move(text));
}

// A raw frame, read against the map the frames are tested on now, then applied.
void raw(Run& r, std::span<const std::uint8_t> f) {
    // The map is worked out anew for each frame, so a move earlier in the same batch already
    // counts for the frames after it.
    std::optional<Frame> read = read_frame(f, r.event());
    if (!read) return;
    // Each kind of frame needs an on() overload, or the visit does not compile.
    std::visit([&r](const auto& frame) { on(r, frame); }, static_cast<const Frame::variant&>(*read));
}

void one(Run& r, const net::Event& e) {
    if (const auto* in = std::get_if<net::Event::EnteredWorld>(&e)) return set_match(r, in->map);
    if (const auto* moved = std::get_if<net::Event::Moved>(&e)) {
        // Moves of others, and those that name no map, do not touch the match.
        if (moved->who || !moved->map) return;
        const std::uint16_t m = *moved->map;
        // The match is set anew only when the server's map really changes.
        if (!r.ev.server_map || *r.ev.server_map != m) {
            set_match(r, m);
            engine::log::info("events: match for map {}: {}", m, text::debug(r.ev.match_map));
        }
        r.ev.server_map = m;
        return;
    }
    // Only the server's map is noted and the match is kept, so a result that comes after the
    // respawn is still read against the match's map. A later move on that same map does not change
    // it either.
    if (const auto* back = std::get_if<net::Event::Respawn>(&e)) {
        r.ev.server_map = back->map;
        return;
    }
    if (const auto* death = std::get_if<net::Event::Death>(&e)) {
        // A death without a victim id is the hero's own.
        if (!death->victim) hero_died(r);
        return;
    }
    if (const auto* window = std::get_if<net::Event::WindowOpened>(&e)) {
        if (window->byte == ENTRY_VADUR || window->byte == ENTRY_ZUZID) entry_window(r, window->byte);
        return;
    }
    if (const auto* frame = std::get_if<net::Event::Raw>(&e)) raw(r, frame->frame);
}

}  // namespace

// While undrawn is marked as shown, its map number wins over the loaded map's. With neither, the
// number is 0.
std::uint16_t shown_map(const world::Map* map, const world::Undrawn* undrawn) {
    if (undrawn && undrawn->shown) return undrawn->map;
    return map ? map->number : 0;
}

std::uint16_t event_map(const Events& ev, std::uint16_t shown) { return ev.match_map.value_or(shown); }

void packets(Commands commands, ResMut<Events> events, MessageReader<online::NetEvent> net_events,
             MessageReader<world::MapSwitched> switched, std::optional<ResMut<world::Map>> map, Boxes boxes,
             Context context, Query<Entity, const world::MapObject, Mut<engine::render::Visibility>> objects, Sounds sfx) {
    const auto& [line, clock, undrawn, asking] = context;
    auto& [asks, panes, open] = boxes;
    bool map_switched = false;
    // Several switches in one run count as one.
    for (const auto& m : switched.read()) (void)m, map_switched = true;
    auto incoming = net_events.read();
    // An idle run ends before events is taken for writing. An open window or a waiting result
    // keeps the runs going without any message, as housekeeping has to notice closed panes and an
    // empty queue.
    if (!map_switched && incoming.empty() && !events.read().entry && !events.read().result && !events.read().pending) return;
    net::Net* net = line && (*line)->line ? (*line)->line.get() : nullptr;
    Run r{commands, *events, map, panes, asks, net, clock ? (*clock)->elapsed_secs() : 0.0f, objects, open,
          undrawn ? &**undrawn : nullptr, sfx, asking && (*asking)->on};
    // Must come before the events: after a map switch it clears the state, and running it later
    // would wipe what this batch's frames have just set for the new map.
    housekeeping(r, map_switched, asks.read());
    for (const online::NetEvent& e : incoming) one(r, e.event);
}

}  // namespace events
