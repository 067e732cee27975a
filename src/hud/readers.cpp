// The server frames the HUD's books read, apart from the systems that keep the books: the buff
// frames (C1 2D with the time left, C1 07 for the hero) and the buffs the hero cast on itself
// into the buff clocks and the server's amounts (hud::buff_event), the ale's drink and its
// stack (hud::ale_events), and the summons the server names the hero's (hud::summon_of).
#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "hud/buffs.hpp"
#include "hud/extras.hpp"
#include "net/event.hpp"
#include "net/ids.hpp"

namespace hud {

namespace log = engine::log;

namespace {

constexpr float ALE_SECS = 80;

using net::HERO_ID;
constexpr double LOGIN_SECS = 20.0;

// One buff frame, read as far as its minimum length allows.
struct BuffFrame {
    std::uint8_t type = 0;
    bool on = false;
    std::uint32_t amount = 0;
    std::uint32_t left = 0;  // seconds, 0: not given
};

// Picks out the two frames that switch a buff. Other frames give nothing without a log line; a
// short one of these two is logged and dropped.
std::optional<BuffFrame> buff_frame(std::span<const std::uint8_t> f) {
    if (f.size() < 3 || f[0] != 0xC1) return std::nullopt;
    // These lengths cover the highest byte read below, f[16] and f[6].
    if ((f[2] == 0x2D && f.size() < 17) || (f[2] == 0x07 && f.size() < 7)) {
        log::info("hud: buff frame too short, dropped: {}", text::debug(f));
        return std::nullopt;
    }
    if (f[2] == 0x2D && f.size() >= 17) {
        // Little-endian: bytes 2C 01 00 00 give 300 seconds. The casts keep the top byte's shift
        // out of signed arithmetic.
        const std::uint32_t left = std::uint32_t(f[12]) | std::uint32_t(f[13]) << 8 | std::uint32_t(f[14]) << 16 |
                                   std::uint32_t(f[15]) << 24;
        // The two frames mark "on" in opposite ways: here a 1 in f[8] means off, while in the
        // other frame a zero in f[3] does.
        return BuffFrame{f[16], f[8] != 1, std::uint32_t(f[9] | f[10] << 8), left};
    }
    if (f[2] == 0x07 && f.size() >= 7) {
        const auto id = net::id_be(f, 4);
        if (id != HERO_ID) return std::nullopt;
        // No amount and no time are given, so buff_frame_seen drops a stored amount and works out
        // the length itself.
        return BuffFrame{f[6], f[3] != 0, 0, 0};
    }
    return std::nullopt;
}

// Integer division drops the remainder: energy 100 gives 17 for type 1 and 14 otherwise.
std::uint32_t own_bonus(std::uint8_t type, const Stats& s) {
    const std::uint32_t energy = s.stats[Stats::ENERGY];
    return type == 1 ? energy / 7 + 3 : energy / 8 + 2;
}

void log_ours(std::uint8_t type, const Stats& s) {
    log::info("hud: buff {} is ours, adds {} (energy {})", type, own_bonus(type, s), s.stats[Stats::ENERGY]);
}

void skill_used(BuffBooks b, const net::Event::SkillUsed& u, const BuffNow& n) {
    if (u.target != HERO_ID) return;
    const bool ours = u.caster == HERO_ID;
    // Casts by others on the hero are kept too, so that a buff frame that follows them is not
    // taken for the hero's own.
    b.last = LastSkill{u.skill, ours};
    if (!ours || (u.skill != 27 && u.skill != 28)) return;
    const std::uint8_t type = u.skill == 28 ? 1 : 2;
    const auto c = b.clock.clocks.find(type);
    if (c == b.clock.clocks.end()) return;
    // Covers a buff frame that arrived before its skill event: a clock under a second old is this
    // cast's, so only ownership is noted. An older clock on an owned buff means a re-cast, and it
    // restarts with a fresh length.
    if (n.now - c->second.started < 1.0) {
        b.own.types.insert(type);
        log_ours(type, *n.stats);
    } else if (b.own.types.contains(type)) {
        const BuffLength len = buff_secs(type, u.skill, 1, n.stats->stats);
        c->second = {n.now, len.secs};
        log::info("hud: buff {} re-cast by us, clock restarts at {} for {}s", type, n.now, len.secs);
    }
}

// Brings clocks, ownership and amounts in line with one frame. Returns true only when the kept
// runs changed; switching a buff off leaves the runs alone.
bool buff_frame_seen(BuffBooks b, const BuffFrame& f, const BuffNow& n) {
    const std::uint8_t type = f.type;
    if (!f.on) {
        b.clock.clocks.erase(type);
        b.own.types.erase(type);
        b.amounts.amounts.erase(type);
        log::debug("hud: buff {} off at {:.1f}s", type, n.now);
        return false;
    }
    // Zero stands for no amount given, so an older server amount is removed and not left to look
    // current.
    if (f.amount != 0) {
        b.amounts.amounts[type] = f.amount;
        log::info("hud: buff {} adds {} (server)", type, f.amount);
    } else {
        b.amounts.amounts.erase(type);
    }
    // The buff counts as the hero's when the last skill used on the hero was its own and has this
    // effect. Any other "on" frame takes ownership away.
    if (b.last && b.last->ours && effects::skill_effect(b.last->skill) == type) {
        b.own.types.insert(type);
        log_ours(type, *n.stats);
    } else {
        b.own.types.erase(type);
    }
    bool changed = false;
    BuffLength len;
    if (f.left != 0) {
        len = {true, f.left};
        if (lasting(type, true, f.left)) {
            // The runs have to be loaded before seen and find use them.
            load_runs(b.runs);
            const bool login = n.now - b.runs.login_at < LOGIN_SECS;
            const bool was_on = std::ranges::find(n.was_on, type) != n.was_on.end();
            changed = b.runs.seen({n.stats->name, type, f.left, n.unix, login, was_on});
            const Run* r = b.runs.find(n.stats->name, type);
            if (r)
                log::debug("hud: buff {} kept run on {}: since {}, ends {}, uses {} (login {}, was on {})", type,
                          text::debug(n.stats->name),
                          r->since ? fmt::format("Some({})", text::debug(date_text(*r->since))) : std::string("None"),
                          date_text(r->ends), text::debug(r->uses), login, was_on);
        }
    } else {
        // Tells buff_secs who cast: 2 when no skill has been seen yet, 1 for the hero, 0 for
        // someone else.
        const std::uint8_t caster = !b.last ? 2 : b.last->ours ? 1 : 0;
        len = buff_secs(type, b.last ? b.last->skill : 0, caster, n.stats->stats);
    }
    // Replaces a running clock. An unknown length is stored as an empty value, so the buff still
    // counts as on.
    b.clock.clocks[type] = {n.now, len.known ? std::optional(len.secs) : std::nullopt};
    if (len.known) log::debug("hud: buff {} for {}s at {:.1f}s", type, len.secs, n.now);
    else log::debug("hud: buff {} for unknown time", type);
    return changed;
}

// Restarts the full time from now; what was left of the previous drink is not added.
void drunk_again(Ale& ale, std::uint8_t slot, float now) {
    log::info("hud: ale drunk again from slot {}, {}s from now", slot, ALE_SECS);
    ale.until = now + ALE_SECS;
}

// The pointer goes into ale.slots and holds only while that container is unchanged; null means the
// slot has no ale entry.
const std::pair<std::uint8_t, std::uint8_t>* ale_slot(const Ale& ale, std::uint8_t slot) {
    const auto it = std::ranges::find_if(ale.slots, [&](const auto& s) { return s.first == slot; });
    return it == ale.slots.end() ? nullptr : &*it;
}

}  // namespace

// [SECTION] Buffs

bool buff_event(BuffBooks books, const net::Event& e, const BuffNow& now) {
    if (const auto* u = std::get_if<net::Event::SkillUsed>(&e)) {
        skill_used(books, *u, now);
        return false;
    }
    const auto* raw = std::get_if<net::Event::Raw>(&e);
    if (!raw) return false;
    const std::optional<BuffFrame> f = buff_frame(raw->frame);
    return f && buff_frame_seen(books, *f, now);
}

// [SECTION] Ale

void ale_event(Ale& ale, const online::NetEvent& ne, float now) {
    const net::Event& e = ne.event;
    if (const auto* sp = std::get_if<net::Event::Ability>(&e)) {
        if (ale.speeds) {
            const auto [a, m] = *ale.speeds;
            // The ale shows as both speeds moving by 20 together: from 100 and 90 to 120 and 110
            // starts it, the reverse ends it. The first event has nothing to compare with and is
            // only remembered.
            if (sp->a == a + 20 && sp->b == m + 20) ale.until = now + ALE_SECS;
            else if (sp->a + 20 == a && sp->b + 20 == m) ale.until = 0;
        }
        ale.speeds = std::pair{sp->a, sp->b};
    } else if (const auto* d = std::get_if<net::Event::SlotValue>(&e)) {
        // Two bytes in one value: 0x0305 is slot 5 with durability 3.
        const auto slot = std::uint8_t(d->value & 0xFF), durability = std::uint8_t(d->value >> 8);
        // A stack that shrinks during the effect means another drink. Outside the effect the
        // change is ignored, as the speeds reveal a first drink.
        if (now < ale.until)
            if (const auto* s = ale_slot(ale, slot); s && durability < s->second) drunk_again(ale, slot, now);
    } else if (const auto* gone = std::get_if<net::Event::SlotCleared>(&e)) {
        // The last ale of a stack clears its slot instead of lowering its durability.
        if (now < ale.until && ale_slot(ale, gone->byte)) drunk_again(ale, gone->byte, now);
    } else if (const auto* raw = std::get_if<net::Event::Raw>(&e)) {
        const auto& f = raw->frame;
        if (f.size() < 3 || f[0] != 0xC1 || f[2] != 0x29) return;
        if (f.size() < 6) log::info("hud: ale frame too short, dropped: {}", text::debug(std::span<const std::uint8_t>(f)));
        else if (f[3] == 0) ale.until = now + float(f[4]);
    }
}

// Events are applied in the order given, since a speed change is judged against the speeds left by
// the one before.
void ale_events(Ale& ale, std::span<const online::NetEvent> events, float now) {
    for (const online::NetEvent& e : events) ale_event(ale, e, now);
}

// [SECTION] Summons

std::optional<std::pair<std::uint16_t, std::uint16_t>> summon_of(std::span<const std::uint8_t> f, std::string_view hero) {
    // The length covers the name's last byte, f[23]. An empty hero name is refused because it
    // would equal an empty owner field.
    if (f.size() < 24 || f[0] != 0xC2 || f[3] != 0x1F || f[4] == 0 || hero.empty()) return std::nullopt;
    const auto id = net::id_be(f, 5);
    const auto kind = std::uint16_t(f[7] << 8 | f[8]);
    if (kind == 700 || kind == 701) return std::nullopt;
    std::string owner;
    // The owner's name takes up to ten bytes and ends early at a zero, so a full ten-letter name
    // needs no terminator.
    for (std::size_t i = 14; i < 24 && f[i] != 0; ++i) owner.push_back(char(f[i]));
    if (owner != hero) return std::nullopt;
    return std::pair{id, kind};
}

}  // namespace hud
