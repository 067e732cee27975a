// The battle packets: their reader, their debug form, the requests, the sides, what each
// packet changes and the mini-map's geometry.
#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "siege_war/war.hpp"
#include "tooltip/texts.hpp"

namespace siege_war {

namespace {

using Frame = std::span<const std::uint8_t>;

// Callers check the frame's length first.
std::uint16_t be16(Frame f, std::size_t at) { return bytes::be<std::uint16_t>(f, at).value_or(0); }
// Little-endian, unlike the ids read with be16(); the Seal time and the Members count use it.
std::uint32_t le32(Frame f, std::size_t at) { return bytes::le<std::uint32_t>(f, at).value_or(0); }

// C1/C3 frames of B2, B7 and B9 by sub-code: minimum length.
struct Row {
    std::uint8_t code, sub;
    // Whole frame length, with the four bytes of type, length, code and sub-code included.
    std::size_t least;
};
// The minimum reaches the last byte short_head() reads for that packet. B2/18 needs 13: four head
// bytes, the kind and an 8-byte name. A new packet needs a row here as well as a branch below.
constexpr std::array<Row, 16> SHORT_HEAD = {{
    {0xB2, 0x11, 7}, {0xB2, 0x12, 8}, {0xB2, 0x13, 7}, {0xB2, 0x14, 9}, {0xB2, 0x15, 9}, {0xB2, 0x16, 5},
    {0xB2, 0x17, 5}, {0xB2, 0x18, 13}, {0xB2, 0x19, 5}, {0xB2, 0x1D, 8}, {0xB2, 0x1E, 6}, {0xB2, 0x20, 27},
    {0xB7, 0x00, 8}, {0xB7, 0x01, 10}, {0xB7, 0x02, 7}, {0xB9, 0x01, 7},
}};

std::optional<W> short_head(Frame f) {
    const std::uint8_t code = f[2], sub = f[3];
    const auto row = std::ranges::find_if(SHORT_HEAD, [&](const Row& r) { return r.code == code && r.sub == sub; });
    // This test covers the fixed offsets used below, so it must stay ahead of them. Longer frames
    // pass and their extra bytes are ignored; unknown codes give none.
    if (row == SHORT_HEAD.end() || f.size() < row->least) return std::nullopt;
    if (code == 0xB7) {
        if (sub == 0x00) return W{W::Machine{f[4], f[5], be16(f, 6)}};
        if (sub == 0x01) return W{W::Fire{f[4], be16(f, 5), f[7], f[8], f[9]}};
        // Only sub-code 0x02 gets here, since the table has no other B7 row left.
        return W{W::Incoming{f[4], f[5], f[6]}};
    }
    if (code == 0xB9) return W{W::Build{be16(f, 4), f[6]}};
    switch (sub) {
        case 0x11: return W{W::Lever{f[4], be16(f, 5)}};
        case 0x12: return W{W::Operate{f[4], f[5] != 0, be16(f, 6)}};
        case 0x13: return W{W::Gate{f[4] != 0, be16(f, 5)}};
        case 0x14: return W{W::Switch{be16(f, 4), be16(f, 6), f[8]}};
        case 0x15: return W{W::Seal{f[4], le32(f, 5)}};
        case 0x16: return W{W::Crown{f[4]}};
        case 0x17: return W{W::Battle{f[4] != 0}};
        case 0x18: return W{W::Process{f[4], name(f.subspan(5, 8))}};
        case 0x19: return W{W::Side{f[4]}};
        case 0x1D: return W{W::Command{f[4], f[5], f[6], f[7]}};
        case 0x1E: return W{W::Left{f[4], f[5]}};
        // Sub-code 0x20 is the one row without a case of its own. Its names take bytes 8 to 15 and
        // 16 to 26, hence the minimum of 27.
        default: return W{W::SwitchInfo{be16(f, 4), f[6] != 0, f[7], name(f.subspan(8, 8)), name(f.subspan(16, 11))}};
    }
}

// These frames have a two-byte length, which moves the code to f[3].
std::optional<W> long_head(Frame f) {
    if (f[3] == 0xB6 && f.size() >= 8) {
        // The announced count is cut to the whole records present: a count of 10 in a 14-byte
        // frame yields (14 - 8) / 2 = 3. The size test above keeps the subtraction from wrapping.
        const std::size_t n = std::min<std::size_t>(le32(f, 4), (f.size() - 8) / 2);
        W::Members m;
        for (std::size_t i = 0; i < n; ++i) m.list.push_back({f[8 + 2 * i], f[9 + 2 * i]});
        return W{std::move(m)};
    }
    if (f[3] == 0xBB && f.size() >= 5) {
        // Same cut for three-byte records, with a one-byte count and a five-byte head.
        const std::size_t n = std::min<std::size_t>(f[4], (f.size() - 5) / 3);
        W::Npcs m;
        for (std::size_t i = 0; i < n; ++i) m.list.push_back({f[5 + 3 * i], f[6 + 3 * i], f[7 + 3 * i]});
        return W{std::move(m)};
    }
    return std::nullopt;
}

}  // namespace

// Strips the zero padding of fixed-width name fields; zeros inside the text remain.
std::string name(std::span<const std::uint8_t> bytes) {
    std::string s = text::lossy(bytes);
    while (!s.empty() && s.back() == '\0') s.pop_back();
    return s;
}

std::optional<W> decode(Frame f) {
    // Both readers look at f[3] before they check a length of their own.
    if (f.size() < 4) return std::nullopt;
    if (f[0] == 0xC1 || f[0] == 0xC3) return short_head(f);
    if (f[0] == 0xC2 || f[0] == 0xC4) return long_head(f);
    return std::nullopt;
}

// [SECTION] Debug form

namespace {

// Serves both describe() overloads. std::visit needs an overload for each alternative, so a new
// packet or control does not compile until it is added here.
struct Describe {
    std::string operator()(const W::Lever& w) const { return fmt::format("Lever({}, {})", w.result, w.gate); }
    std::string operator()(const W::Operate& w) const { return fmt::format("Operate({}, {}, {})", w.result, w.open, w.gate); }
    std::string operator()(const W::Gate& w) const { return fmt::format("Gate({}, {})", w.open, w.gate); }
    std::string operator()(const W::Switch& w) const { return fmt::format("Switch({}, {}, {})", w.id, w.actor, w.kind); }
    std::string operator()(const W::Seal& w) const { return fmt::format("Seal({}, {})", w.kind, w.ms); }
    std::string operator()(const W::Crown& w) const { return fmt::format("Crown({})", w.kind); }
    std::string operator()(const W::Battle& w) const { return fmt::format("Battle({})", w.running); }
    std::string operator()(const W::Process& w) const { return fmt::format("Process({}, {})", w.kind, text::debug(w.name)); }
    std::string operator()(const W::Side& w) const { return fmt::format("Side({})", w.side); }
    std::string operator()(const W::Command& w) const {
        return fmt::format("Command({}, {}, {}, {})", w.group, w.x, w.y, w.kind);
    }
    std::string operator()(const W::Left& w) const { return fmt::format("Left({}, {})", w.hours, w.minutes); }
    std::string operator()(const W::SwitchInfo& w) const {
        return fmt::format("SwitchInfo({}, {}, {}, {}, {})", w.id, w.active, w.value, text::debug(w.first), text::debug(w.second));
    }
    // Lists are given by size, which keeps the text short in a large battle.
    std::string operator()(const W::Members& w) const { return fmt::format("Members({} fighters)", w.list.size()); }
    std::string operator()(const W::Npcs& w) const { return fmt::format("Npcs({} records)", w.list.size()); }
    std::string operator()(const W::Machine& w) const { return fmt::format("Machine({}, {}, {})", w.result, w.kind, w.id); }
    std::string operator()(const W::Fire& w) const {
        return fmt::format("Fire({}, {}, {}, {}, {})", w.result, w.id, w.number, w.x, w.y);
    }
    std::string operator()(const W::Incoming& w) const { return fmt::format("Incoming({}, {}, {})", w.stone, w.x, w.y); }
    std::string operator()(const W::Build& w) const { return fmt::format("Build({}, {})", w.id, w.level); }

    std::string operator()(const Ctl::Toggle&) const { return "Toggle"; }
    std::string operator()(const Ctl::Area& c) const { return fmt::format("Area({})", c.area); }
    std::string operator()(const Ctl::Shoot&) const { return "Shoot"; }
    std::string operator()(const Ctl::Zoom&) const { return "Zoom"; }
    std::string operator()(const Ctl::Alpha&) const { return "Alpha"; }
    std::string operator()(const Ctl::Group& c) const { return fmt::format("Group({})", c.group); }
    std::string operator()(const Ctl::Order& c) const { return fmt::format("Order({})", c.kind); }
    std::string operator()(const Ctl::Map&) const { return "Map"; }
};

}  // namespace

std::string describe(const W& w) { return std::visit(Describe{}, w.what); }
std::string describe(const Ctl& c) { return std::visit(Describe{}, c.what); }

// [SECTION] Buttons and requests

std::uint8_t next_alpha(std::uint8_t alpha) { return alpha < 51 ? 100 : std::uint8_t(alpha - 10); }

// Changes display and order state on the client. Controls that may lead to a request to the server
// are handled by act().
void press(War& war, const Ctl& c) {
    if (std::holds_alternative<Ctl::Zoom>(c.what)) war.whole_map = !war.whole_map;
    else if (std::holds_alternative<Ctl::Alpha>(c.what)) war.alpha = next_alpha(war.alpha);
    else if (const auto* g = std::get_if<Ctl::Group>(&c.what)) {
        // Must be worked out before the group is overwritten. Pressing the group that is already
        // on turns it off, while pressing another one switches to it and leaves it on.
        war.group_on = !(war.group_on && war.group == g->group);
        war.group = g->group;
        // Choosing a group drops an order still waiting for its place on the map.
        war.order_pending = false;
    } else if (const auto* o = std::get_if<Ctl::Order>(&c.what)) {
        war.order_pending = true;
        war.order_kind = o->kind;
    }
}

std::span<const Area> areas_of(std::uint8_t kind) {
    // Relies on AREAS listing the entries with gate_kind set first; the first one without it
    // splits the table. Kind 1 gets the front part and any other kind the rest.
    const auto first = std::ranges::find(AREAS, false, &Area::gate_kind) - AREAS.begin();
    return kind == 1 ? std::span(AREAS).first(std::size_t(first)) : std::span(AREAS).subspan(std::size_t(first));
}

// Returns a request for a toggled gate or a shot; choosing an area only records it in war. Without
// a lever or a machine the matching controls do nothing.
std::optional<Request> act(War& war, const Ctl& c) {
    if (std::holds_alternative<Ctl::Toggle>(c.what) && war.lever) {
        const auto it = war.gates.find(*war.lever);
        const bool open = it != war.gates.end() && it->second;  // an unknown gate counts as shut
        return gate(!open, *war.lever);
    }
    if (const auto* a = std::get_if<Ctl::Area>(&c.what); a && war.machine) war.area = a->area;
    // Area 0 means none chosen. A Machine packet resets it, so a shot needs a choice made after
    // the catapult was opened.
    if (std::holds_alternative<Ctl::Shoot>(c.what) && war.machine && war.area != 0) return fire(war.machine->id, war.area);
    return std::nullopt;
}

std::optional<std::uint8_t> mark_kind(std::uint8_t side, bool alliance_master) {
    // Keeps the row index within the table; side 0, no side, gives no mark.
    if (side < 1 || side > 4) return std::nullopt;
    return MARK_KINDS[side - 1][alliance_master ? 1 : 0];
}

// The second byte is the frame's own length and must follow any change to the bytes. The id goes
// high byte first, as be16() reads it.
Request gate(bool open, std::uint16_t id) {
    return {open ? "open the gate" : "close the gate",
            {0xC1, 0x07, 0xB2, 0x12, std::uint8_t(open ? 1 : 0), std::uint8_t(id >> 8), std::uint8_t(id)}};
}
Request fire(std::uint16_t id, std::uint8_t area) {
    return {"fire the catapult", {0xC1, 0x07, 0xB7, 0x01, std::uint8_t(id >> 8), std::uint8_t(id), area}};
}
Request order(std::uint8_t group, std::uint8_t x, std::uint8_t y, std::uint8_t kind) {
    return {"guild order", {0xC1, 0x08, 0xB2, 0x1D, group, x, y, kind}};
}

// [SECTION] Sides

std::uint8_t side_of(std::span<const std::uint8_t> buffs) {
    const auto has = [&](std::uint8_t b) { return std::ranges::find(buffs, b) != buffs.end(); };
    // Buffs 14 to 17 stand for sides 1 to 4; if several are present the lowest side wins.
    for (std::uint8_t s = 1; s <= 4; ++s)
        if (has(std::uint8_t(13 + s))) return s;
    return 0;
}

// Returns 2 for someone to leave alone, 1 for a foe and 0 for a foe who is cloaked by buff 18. The
// own side is tested first, so a cloaked ally still gives 2.
std::uint8_t siege_target(std::uint8_t our, std::span<const std::uint8_t> buffs) {
    const auto has = [&](std::uint8_t b) { return std::ranges::find(buffs, b) != buffs.end(); };
    if (our == 1) return has(14) ? 2 : has(18) ? 0 : 1;
    // Sides 2 to 4 count as one camp against side 1: for side 2, a fighter with buff 17 is no foe.
    if (our >= 2 && our <= 4) return has(15) || has(16) || has(17) ? 2 : has(18) ? 0 : 1;
    return 2;
}

// [SECTION] Applying

namespace {

std::string gt(std::uint32_t n) { return tooltip::gt(n); }

// One overload per packet: state goes into war, while what the caller must show, play or open is
// collected in out.
struct Applier {
    War& war;
    float now;
    const NameOf& name_of;
    Effects out;

    void box(std::vector<std::string> lines) { out.box = std::move(lines); }

    void operator()(const W::Lever& w) {
        // Another result leaves an earlier lever in place and opens nothing.
        if (w.result != 1) return;
        war.lever = w.gate;
        out.open = LEVER;
    }
    void operator()(const W::Operate& w) {
        if (w.result == 1) war.gates[w.gate] = w.open;
    }
    void operator()(const W::Gate& w) {
        const auto it = war.gates.find(w.gate);
        // Compared before the write below; afterwards the old and new states would be equal.
        // Repeats of a known state are thus not logged.
        out.logged = it == war.gates.end() || it->second != w.open;
        war.gates[w.gate] = w.open;
    }
    void operator()(const W::Machine& w) {
        if (w.result != 1) {
            out.red_line = gt(1458);
            return;
        }
        war.machine = Machine{w.id, w.kind};
        // An area chosen for an earlier machine must not carry over, since the areas differ by
        // kind.
        war.area = 0;
        out.open = CATAPULT;
    }
    void operator()(const W::Fire& w) {
        if (w.result == 0) out.red_line = gt(1459);
        else out.sound = "Sound/BattleCastle/oSWFire.wav";
    }
    void operator()(const W::Incoming&) {}
    void operator()(const W::SwitchInfo& w) {
        const auto it = war.switches.find(w.id);
        const SwitchRecord r{w.value, w.first, w.second};
        if (w.active) {
            out.logged = it == war.switches.end() || it->second != r;
            war.switches[w.id] = r;
        } else {
            // A switch going inactive is logged only if it was known, and the iterator may be
            // erased only in that case.
            out.logged = it != war.switches.end();
            if (out.logged) war.switches.erase(it);
        }
    }
    void operator()(const W::Switch& w) {
        if (w.kind == 0) {
            war.switches.erase(w.id);
            box({gt(1484)});
        } else if (w.kind == 1) {
            box({gt(1485)});
        } else {
            // The top bit is not part of the id used for looking up names: 0x8123 is looked up as
            // 0x0123. An unknown actor or owner gets a stock text instead.
            const auto actor = name_of(std::uint16_t(w.actor & 0x7FFF));
            const auto owner = name_of(std::uint16_t(w.id & 0x7FFF));
            box({actor ? tooltip::fmt(1486, *actor) : gt(1487), tooltip::fmt(1488, owner ? *owner : gt(1981))});
        }
    }
    void operator()(const W::Seal& w) {
        // The texts show at most 59 seconds: 45,500 ms reads as 45, and 75,000 ms as 59.
        const std::uint32_t secs = std::min<std::uint32_t>(w.ms / 1000, 59);
        switch (w.kind) {
            case 0:
                box({tooltip::fmt(1980, gt(1489), secs)});
                out.box_secs = 30;
                // Limited to the box's 30 seconds, but keeps fractions: 12,500 ms gives 12.5.
                out.box_back = float(std::min<std::uint32_t>(w.ms, 30000)) / 1000.0f;
                break;
            case 1: box({gt(1490)}); break;
            case 2: box({tooltip::fmt(1980, gt(1491), secs)}); break;
            case 3: box({gt(1492)}); break;
            default: box({gt(1982)}); break;
        }
    }
    void operator()(const W::Crown& w) {
        war.crown_open = w.kind == 0;
        if (w.kind == 0) {
            box({gt(1493)});
            out.sound = "Sound/BattleCastle/oProtectionDis.wav";
        } else {
            box({gt(w.kind == 1 ? 1494 : 1495)});
        }
    }
    void operator()(const W::Battle& w) {
        war.running = w.running;
        // The end of a battle clears what belongs to it; a start changes just the running flag.
        // Gates, stone levels and the member lists are kept.
        if (w.running) return;
        war.left.reset();
        war.crown_open = false;
        war.side = 0;
        war.switches.clear();
        war.orders.clear();
        out.close_frame = true;
    }
    void operator()(const W::Process& w) { out.notice = tooltip::fmt(w.kind == 0 ? 1496 : 1497, w.name); }
    void operator()(const W::Side& w) { war.side = w.side; }
    void operator()(const W::Command& w) {
        // A group has one order at a time, so a new one replaces the old and moves to the end of
        // the list with a fresh time.
        std::erase_if(war.orders, [&](const Order& o) { return o.group == w.group; });
        war.orders.push_back({w.group, w.x, w.y, w.kind, now});
    }
    // Stored in minutes with the time of arrival, so that a countdown can be worked out from it: 1
    // hour 30 becomes 90.
    void operator()(const W::Left& w) { war.left = Left{std::uint32_t(w.hours) * 60 + w.minutes, now}; }
    void operator()(const W::Members& w) {
        out.logged = false;
        war.members = w.list;
    }
    void operator()(const W::Npcs& w) {
        out.logged = false;
        war.npcs = w.list;
    }
    // The top bit is removed so that stone_bars() finds the level under the actor's id.
    void operator()(const W::Build& w) { war.builds[std::uint16_t(w.id & 0x7FFF)] = w.level; }
};

}  // namespace

// The Applier holds references to war and name_of, so it lives for this one call; only its effects
// are handed out.
Effects apply(War& war, const W& w, float now, const NameOf& name_of) {
    Applier a{war, now, name_of, {}};
    std::visit(a, w.what);
    return std::move(a.out);
}

// [SECTION] Mini-map geometry

View view(bool whole_map, int hero_x, int hero_y) {
    if (whole_map) return {2, 0, 0};
    // The close view shows 128 of 256 tiles with the hero in the middle, and stops at the edges.
    // The map's y runs downwards, hence 256 - hero_y: a hero at (100, 200) gives 36 and, from -8,
    // 0.
    return {1, std::clamp(hero_x - 64, 0, 128), std::clamp((256 - hero_y) - 64, 0, 128)};
}

std::optional<std::pair<int, int>> pixel(const View& v, int x, int y) {
    // With the whole map shown two tiles share a pixel, so tile (100, 200) lands on (50, 28).
    // Points outside the 128 by 128 picture give none.
    const int px = x / v.scale - v.xoff, py = (256 - y) / v.scale - v.yoff;
    if (px < 0 || px >= 128 || py < 0 || py >= 128) return std::nullopt;
    return std::pair{px, py};
}

// The reverse of pixel(), after moving the origin to (511, 262). On the whole map (561, 290)
// becomes (50, 28) and then tile (100, 200).
std::pair<std::uint8_t, std::uint8_t> tile_at(const View& v, float vx, float vy) {
    const int mx = int(std::trunc(vx - 511)), my = int(std::trunc(vy - 262));
    // The top row works out to 256, which does not fit a byte, so the clamp makes it 255 rather
    // than 0.
    return {std::uint8_t(std::clamp((mx + v.xoff) * v.scale, 0, 255)), std::uint8_t(std::clamp(256 - (my + v.yoff) * v.scale, 0, 255))};
}

}  // namespace siege_war
