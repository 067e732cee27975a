// The hero's numbers from the server events and frames that carry them.
#include "vocab/hud/stats.hpp"

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "net/event.hpp"

namespace hud {

namespace {

// Clamps instead of wrapping: 70000 becomes 65535, where a plain cast would give 4464.
std::uint16_t saturate16(std::uint64_t v) { return std::uint16_t(std::min<std::uint64_t>(v, 0xFFFF)); }

// Reads that find no value give 0, which looks like a real number, so note_frame tests the length
// before it stores a field.
struct Frame {
    std::span<const std::uint8_t> f;
    std::uint32_t u32(std::size_t at) const { return bytes::le<std::uint32_t>(f, at).value_or(0); }
    std::uint16_t u16(std::size_t at) const { return bytes::le<std::uint16_t>(f, at).value_or(0); }
    std::uint8_t u8(std::size_t at) const { return at < f.size() ? f[at] : 0; }
};

}  // namespace

// An event holds one alternative, so at most one branch runs. Each branch overwrites or adjusts
// just its own fields.
void note(Stats& s, const net::Event& event) {
    using E = net::Event;
    if (const auto* e = std::get_if<E::LifeMana>(&event)) {
        s.life = e->life;
        s.mana = e->mana;
    } else if (const auto* m = std::get_if<E::LifeManaMax>(&event)) {
        s.max_life = m->life;
        s.max_mana = m->mana;
    } else if (const auto* w = std::get_if<E::EnteredWorld>(&event)) {
        // Life, mana, speeds and base stats are not part of this event and keep their values until
        // their own events arrive.
        s.name = w->name;
        s.experience = w->exp;
        s.class_ = w->class_;
        s.level = w->level;
        s.zen = w->value;
    } else if (const auto* a = std::get_if<E::Ability>(&event)) {
        if (a->a != s.attack_speed || a->b != s.magic_speed)
            engine::log::info("hud: speeds attack {} magic {}", a->a, a->b);
        s.attack_speed = a->a;
        s.magic_speed = a->b;
    } else if (const auto* g = std::get_if<E::Shield>(&event)) {
        // The line's "shield" event carries AG: the current value, or the maximum alone.
        if (g->current != 0xFFFF'FFFFu) s.ag = g->current;
        // An event without a maximum keeps the old one.
        if (g->max) s.max_ag = *g->max;
    } else if (const auto* l = std::get_if<E::LevelUp>(&event)) {
        // The frame's 32 bits hold the new level and, above it, the points it left to spend.
        s.level = std::uint16_t(l->level & 0xFFFF);
        // For example 0x0005012C gives level 300 and 5 points.
        s.points = std::uint16_t(l->level >> 16);
    } else if (const auto* x = std::get_if<E::ExpGained>(&event)) {
        if (x->exp != 0) engine::log::debug("experience +{}", x->exp);
        // A gain is added to the total, while the Exp event below replaces it.
        s.experience += x->exp;
    } else if (const auto* x = std::get_if<E::Exp>(&event)) {
        engine::log::info("hud: experience {} -> {} on respawn", s.experience, x->exp);
        s.experience = x->exp;
    } else if (const auto* b = std::get_if<E::Stats>(&event)) {
        s.stats = b->stats;
        s.points = b->more;
        engine::log::debug("class {} stats {}/{}/{}/{}/{}, {} points", s.class_, s.stats[0], s.stats[1], s.stats[2],
                          s.stats[3], s.stats[4], s.points);
    } else if (const auto* r = std::get_if<E::StatRaised>(&event)) {
        // The index test keeps the write inside the five stats. The sum is formed in 64 bits and
        // then clamped.
        if (r->stat <= 4) s.stats[r->stat] = saturate16(std::uint64_t(s.stats[r->stat]) + r->value);
        // Points stop at 0: spending 5 with 3 left must not wrap around to 65534.
        s.points = std::uint16_t(s.points > r->value ? s.points - r->value : 0);
    } else if (const auto* z = std::get_if<E::Money>(&event)) {
        // The comparison also guards the unsigned subtraction in the log line; a loss of zen is
        // stored without logging.
        if (z->zen > s.zen) engine::log::info("hud: money +{}", z->zen - s.zen);
        s.zen = z->zen;
    }
}

bool note_frame(Stats& s, std::span<const std::uint8_t> bytes) {
    const Frame f{bytes};
    const std::size_t n = bytes.size();
    if (n < 4 || (f.u8(0) != 0xC1 && f.u8(0) != 0xC3)) return false;
    // Kept from before the rules run, to tell at the end whether either number moved.
    const std::uint32_t sd = s.sd, max_sd = s.max_sd;
    const std::uint8_t head = f.u8(2), sub = f.u8(3);
    if (head == 0xF3) {
        // The second value occupies bytes 56 to 59, so at least 60 bytes are needed.
        if (sub == 0x03 && n > 59) {
            s.sd = f.u32(52);
            s.max_sd = f.u32(56);
        } else if (sub == 0x04 && n >= 20) {
            s.sd = f.u32(16);
        } else if (sub == 0x05 && n >= 20) {
            s.max_sd = f.u32(16);
        } else if (sub == 0x32 && n >= 24 && f.u8(0) == 0xC1) {  // base stats after a change
            // The five values are 32 bits each at offsets 4, 8, 12, 16 and 20, ending at byte 23,
            // hence the minimum of 24.
            for (std::size_t i = 0; i < 5; ++i) s.stats[i] = saturate16(f.u32(4 + 4 * i));
            engine::log::info("hud: base stats now [{}, {}, {}, {}, {}]", s.stats[0], s.stats[1], s.stats[2],
                              s.stats[3], s.stats[4]);
        }
    } else if (head == 0x26 && sub == 0xFE && n >= 20) {
        s.max_sd = f.u32(8);
    } else if (head == 0x26 && sub == 0xFF && n >= 24) {
        s.sd = f.u32(8);
    } else if (head == 0x11 && f.u8(0) == 0xC1 && n >= 16 && (f.u16(4) & 0x7FFF) == 512) {
        // The test above masks off the id's top bit, so 0x0200 and 0x8200 both match 512.
        const std::uint32_t hit = f.u32(12);
        s.sd = s.sd > hit ? s.sd - hit : 0;
    }
    // Base stats do not count as a change here: a frame that alters only those returns false.
    const bool changed = s.sd != sd || s.max_sd != max_sd;
    if (changed) engine::log::info("hud: sd {}/{}", s.sd, s.max_sd);
    return changed;
}

}  // namespace hud
