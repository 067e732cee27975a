// events::packets: the server's event-map frames into events::Events, the panes, the walk
// attributes, the Zeruz Ozedar floor's sinking pieces and the sounds. Housekeeping first (map
// switch, closed panes, the waiting result), then the frame's server events in order.
#include <fmt/format.h>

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
    Commands& commands;
    Events& ev;
    std::optional<ResMut<world::Map>>& map_res;  // written only by walk-attribute changes
    ResMut<ui::Panes>& panes;
    ResMut<ui::Asks>& asks;
    net::Net* line;
    float now;
    Query<Entity, const world::MapObject, Mut<engine::render::Visibility>>& objects;
    ResMut<windows::Open>& open;  // written only when a state closes the bag
    const world::Undrawn* undrawn;
    Sounds& sfx;
    bool times_asking;  // the event-times window waits for the opening-time answers

    const world::Map* map() const { return map_res ? &map_res->read() : nullptr; }
    world::Map* map_mut() { return map_res ? &**map_res : nullptr; }
    std::uint16_t shown() const { return shown_map(map(), undrawn); }
    std::uint16_t event() const { return event_map(ev, shown()); }
    void sound(std::string_view path) { sfx.write(audio::Sfx{std::string(path)}); }
    bool walkable(std::int32_t x, std::int32_t y) const {
        const world::Map* m = map();
        if (!m) return false;
        const std::size_t i = std::size_t(y) * 256 + std::size_t(x);
        return i < m->terrain.attr.size() && m->terrain.attr[i] < 2;
    }
};

std::string hex(std::span<const std::uint8_t> f) {
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? " " : "") + fmt::format("{:02X}", f[i]);
    return out;
}

void open_result(ResMut<ui::Panes>& panes, const Outcome& o) {
    if (std::holds_alternative<Square>(o)) panes->open(RESULT, {205, 60}, {230, 348});
    else panes->open(RESULT, {205, 100}, {230, 207});
}

void housekeeping(Run& r, bool map_switched, const ui::Asks& asks) {
    if (map_switched) {
        engine::log::debug("events: map switched, event state cleared");
        r.ev = r.ev.after_map_switch();
        if (r.panes.read().is_open(ENTER)) r.panes->close(ENTER);
    }
    if (r.ev.entry && !r.panes.read().is_open(ENTER)) r.ev.entry.reset();
    if (r.ev.result && !r.panes.read().is_open(RESULT)) r.ev.result.reset();
    if (r.ev.pending && asks.queue.empty()) {
        r.ev.result = std::move(r.ev.pending);
        r.ev.pending.reset();
        open_result(r.panes, *r.ev.result);
    }
}

void set_match(Run& r, std::uint16_t map) {
    r.ev.match_map = is_match_map(map) ? std::optional<std::uint16_t>(map) : std::nullopt;
}

// [SECTION] Decoded events

void hero_died(Run& r) {
    if (!worlds::is_event_map(r.shown())) return;
    engine::log::info("events: the hero died in Zeruz Ozedar: out of the match");
    if (!r.ev.died_in_chaos) {
        r.ev.pending = Outcome{Castle{true, false, 0, 0, 0}};
        engine::log::info("events: Zeruz Ozedar failure box at the death: result {}", debug(*r.ev.pending));
    }
    r.ev.died_in_chaos = true;
}

void entry_window(Run& r, std::uint8_t kind) {
    engine::log::info("events: entry window {} ({})", kind, kind == ENTRY_VADUR ? "Vadur Uvuror" : "Zuzid Ezazod");
    if (r.line) r.line->close_npc();
    r.ev.entry = kind;
    r.panes->side(ENTER);
}

// [SECTION] Raw frames

void sky(Run& r, std::span<const std::uint8_t> f) {
    const bool on = f[3] != 0;
    std::optional<std::uint8_t> bit = 0;
    if (f.size() >= 5) bit = f[4] <= 7 ? std::optional<std::uint8_t>(f[4]) : std::nullopt;
    if (bit) r.ev.sky = on ? std::uint8_t(r.ev.sky | 1u << *bit) : std::uint8_t(r.ev.sky & ~(1u << *bit));
    const std::string shown = r.ev.sky == 0 ? "none" : (r.ev.sky & 8) ? "3" : "1";
    engine::log::info("events: invasion sky {}", shown);
}

// C1 46: walk attributes over rectangles. Only the rectangles the frame holds are read, however
// many its count names.
void tiles(Run& r, std::span<const std::uint8_t> f) {
    if (at(f, 3) != 0) return;
    const std::uint8_t bits = at(f, 4);
    const bool set = at(f, 5) != 1;
    const std::size_t n = at(f, 6);
    const std::size_t there = f.size() > 7 ? (f.size() - 7) / 4 : 0;
    if (n > there) engine::log::warn("events: walk frame names {} rectangles but holds {}: only those are read", n, there);
    const std::size_t used = std::min(n, there);
    if (world::Map* m = used > 0 ? r.map_mut() : nullptr)
        for (std::size_t i = 0; i < used; ++i) {
            const std::size_t o = 7 + 4 * i;
            m->terrain.set_attr(f[o], f[o + 1], f[o + 2], f[o + 3], bits, set);
        }
    if (worlds::is_zuzid_map(r.shown()) && (bits & 8) && !set)
        for (auto [e, object, visibility] : r.objects) {
            using engine::render::Visibility;
            if (object.type == 9 || object.type == 10) visibility.set_if_neq(Visibility::Inherited);
            else if (object.type == 36) visibility.set_if_neq(Visibility::Hidden);
        }
    engine::log::info("events: tiles {:x} {} on {} rectangles; (14,77) walkable {}", bits, set ? "set" : "cleared", used,
                      r.walkable(14, 77));
}

void countdown(Run& r, std::span<const std::uint8_t> f) {
    const std::uint8_t s = f[3];
    engine::log::info("events: countdown {}", s);
    r.ev.countdown = std::pair{s, r.now};
}

void result(Run& r, std::span<const std::uint8_t> f) {
    const std::uint16_t map = r.event();
    std::optional<Outcome> o = outcome(f, map);
    if (!o) return;
    if (worlds::is_event_map(map) && r.ev.died_in_chaos) {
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
    r.ev.pending = std::move(o);
}

void floor_falls(Run& r, std::uint8_t k) {
    if (!worlds::is_event_map(r.shown()) || (r.ev.fallen >> k & 1)) return;
    r.ev.fallen = std::uint8_t(r.ev.fallen | 1u << k);
    r.ev.fall_until = r.now + 0.4f;
    r.sound(FALL_SOUND);
    if (world::Map* m = r.map_mut())
        for (const CellRect& c : FLOOR_STAGES[k]) m->terrain.set_attr(c.x, c.y, c.x + c.w - 1, c.y + c.h - 1, 8, true);
    for (auto [e, object, visibility] : r.objects)
        if (ring_of(object.type) == k) r.commands.entity(e).insert(Sink{0});
    engine::log::info("events: Zeruz Ozedar floor stage {} falls; (24,80) walkable {}", k + 1, r.walkable(24, 80));
}

void castle(Run& r, std::span<const std::uint8_t> f) {
    const std::uint16_t map = r.event();
    if (!is_castle_map(map)) return;
    const std::uint8_t state = f[3];
    if (state == 2 || state == 7) {
        engine::log::info("events: castle timer off (state {})", state);
        r.ev.castle.reset();
        if (state == 7 && worlds::is_event_map(map)) r.sound(CHAOS_END_SOUND);
        return;
    }
    if (state >= 8 && state <= 10) return floor_falls(r, std::uint8_t(state - 8));
    const CastleState next{le16(f, 4), le16(f, 6), le16(f, 8), state};
    if (!r.ev.castle || r.ev.castle->state != state)
        engine::log::info("events: castle state {}, {} s, {}/{}", state, next.seconds, next.count, next.target);
    if (state == 5) {
        r.panes->close_sides();
        if (r.open.read().inventory) r.open->inventory = false;
        if (r.open.read().character) r.open->character = false;
    }
    if (worlds::is_zuzid_map(map) && f.size() >= 13) {
        const std::uint16_t raw = le16(f, 10);
        const std::uint8_t kind = f[12];
        const std::pair<std::uint16_t, std::uint8_t> carrier{std::uint16_t(raw & 0x7FFF), kind};
        if (kind >= 1 && kind <= 3 && raw != 0xFFFF && r.ev.carrier != carrier) {
            engine::log::info("events: the Archangel's weapon is carried by {} (level {})", carrier.first, kind);
            r.ev.carrier = carrier;
        }
    }
    r.ev.castle = next;
}

void gate(Run& r, std::span<const std::uint8_t> f) {
    if (at(f, 4) == 0) return;
    const std::uint16_t raw = std::uint16_t(at(f, 5) << 8 | at(f, 6));
    const std::uint16_t cls = std::uint16_t(at(f, 7) << 8 | at(f, 8));
    if (cls < 152 || cls > 158) return;
    const std::uint16_t kind = std::uint16_t(cls - 151);
    std::string owner;
    if (f.size() >= 24) {
        const auto name = f.subspan(14, 10);
        owner = text::lossy(std::span<const std::uint8_t>(name.begin(), std::find(name.begin(), name.end(), std::uint8_t(0))));
    }
    const std::uint16_t id = std::uint16_t(raw & 0x7FFF);
    const bool fresh = (raw & 0x8000) != 0;
    engine::log::info("events: Dizizi gate {} of {} appears ({})", kind, text::debug(owner), id);
    // Notes wait at most NOTE_SECS for their gates, and only so many at once: a server that
    // announces gates without end cannot grow the list.
    std::erase_if(r.ev.gate_notes, [&](const GateNote& n) { return r.now - n.noted >= NOTE_SECS; });
    if (r.ev.gate_notes.size() >= MAX_GATE_NOTES) {
        engine::log::warn("events: {} gate names wait already: the oldest is dropped", r.ev.gate_notes.size());
        r.ev.gate_notes.erase(r.ev.gate_notes.begin());
    }
    std::string note = i18n::fill(i18n::tr("events.gate_to_dizizi_kind_of"), {{"kind", kind}, {"owner", owner}});
    r.ev.gate_notes.push_back({std::move(note), r.now, id, fresh});
    if (fresh) r.sound(FALL_SOUND);
}

// [SECTION] Message boxes

void entry_answer(Run& r, std::uint8_t code, std::size_t event, std::uint8_t result) {
    if (r.panes.read().is_open(ENTER)) r.panes->close(ENTER);
    engine::log::info("events: enter result {:02X} {}", code, result);
    if (auto text = entry_box(event, result)) r.asks->tell(std::move(*text));
}

void opening(Run& r, std::span<const std::uint8_t> f) {
    engine::log::info("events: open time, event {} at {}:{}", at(f, 3), at(f, 4), at(f, 6));
    if (r.times_asking) return;
    auto shown = open_time(f);
    if (!shown) return;
    if (shown->question) r.asks->ask(ZERUZ_ASK, 0, std::move(shown->text));
    else r.asks->tell(std::move(shown->text));
}

void archangel_says(Run& r, std::span<const std::uint8_t> f) {
    if (f.size() < 5 || f[3] != 0x40 || f[4] != 1) return;
    const std::uint8_t v = at(f, 5);
    engine::log::info("events: Archangel says {}", v);
    r.asks->tell(archangel(v));
}

void raw(Run& r, std::span<const std::uint8_t> f) {
    const std::optional<std::uint8_t> code = head_code(f);
    if (!code) return;
    if (f[0] == 0xC2 || f[0] == 0xC4) {
        if (*code == 0x1F) gate(r, f);
        return;
    }
    if (*code == 0x93 || *code == 0x9A || *code == 0x9B || *code == 0x46) engine::log::info("events: packet {}", hex(f));
    switch (*code) {
        case 0x0B: return sky(r, f);
        case 0x46: return tiles(r, f);
        case 0x92: return countdown(r, f);
        case 0x93: return result(r, f);
        case 0x9B: return castle(r, f);
        case 0x90: return entry_answer(r, 0x90, 0, f[3]);
        case 0x9A: return entry_answer(r, 0x9A, 1, f[3]);
        case 0xAF:
            if (f[3] == 1) entry_answer(r, 0xAF, 2, at(f, 4));
            return;
        case 0x91: return opening(r, f);
        case 0xF3: return archangel_says(r, f);
        default: return;
    }
}

void one(Run& r, const net::Event& e) {
    if (const auto* in = std::get_if<net::Event::EnteredWorld>(&e)) return set_match(r, in->map);
    if (const auto* moved = std::get_if<net::Event::Moved>(&e)) {
        if (moved->who || !moved->map) return;
        const std::uint16_t m = *moved->map;
        if (!r.ev.server_map || *r.ev.server_map != m) {
            set_match(r, m);
            engine::log::info("events: match for map {}: {}", m, text::debug(r.ev.match_map));
        }
        r.ev.server_map = m;
        return;
    }
    if (const auto* back = std::get_if<net::Event::Respawn>(&e)) {
        r.ev.server_map = back->map;
        return;
    }
    if (const auto* death = std::get_if<net::Event::Death>(&e)) {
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
    for (const auto& m : switched.read()) (void)m, map_switched = true;
    auto incoming = net_events.read();
    if (!map_switched && incoming.empty() && !events.read().entry && !events.read().result && !events.read().pending) return;
    net::Net* net = line && (*line)->line ? (*line)->line.get() : nullptr;
    Run r{commands, *events, map, panes, asks, net, clock ? (*clock)->elapsed_secs() : 0.0f, objects, open,
          undrawn ? &**undrawn : nullptr, sfx, asking && (*asking)->on};
    housekeeping(r, map_switched, asks.read());
    for (const online::NetEvent& e : incoming) one(r, e.event);
}

}  // namespace events
