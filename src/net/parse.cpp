// Typed decoding of in-world frames into net::Event values, one table of cases per frame kind.
// A case whose reads run past the frame voids the whole frame; the explicit length tests
// ("stops") keep what was decided before them. The session delivers every frame whole as
// net::Event::Raw regardless. Index:
//   [SECTION] Reading
//   [SECTION] C1 frames
//   [SECTION] C2 frames
//   [SECTION] C3 and C4 frames
//   [SECTION] Dispatch
#include "net/parse.hpp"

#include "engine/log/log.hpp"

#include <algorithm>
#include <bit>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "net/frames.hpp"
#include "net/ids.hpp"
#include "net/session.hpp"

namespace net {

std::string cstr(std::span<const std::uint8_t> b) {
    auto end = std::find(b.begin(), b.end(), std::uint8_t{0});
    return text::lossy(b.first(std::size_t(end - b.begin())));
}

std::vector<std::uint8_t> padded(std::string_view t, std::size_t width) {
    // Never a broken character on the wire; the rest of the field is zeros.
    std::string_view cut = text::cut_bytes(t, width);
    std::vector<std::uint8_t> out(width, 0);
    std::copy(cut.begin(), cut.end(), out.begin());
    return out;
}

ItemLen item_len(std::span<const std::uint8_t> b) {
    if (b.size() < 5) return {false, 5};
    const std::uint8_t flags = b[4];
    const std::size_t base = 5 + std::size_t(std::popcount(unsigned(flags & 0b0011'1001)));
    if ((flags & 0x80) == 0) return {base <= b.size(), base};
    if (base >= b.size()) return {false, base};
    const std::size_t len = base + 1 + (b[base] & 0x0F);
    return {len <= b.size(), len};
}

namespace {

// [SECTION] Reading

// Bounds-checked reads of one frame. A read past the end gives 0 and marks the frame short,
// which voids every event decided from it.
struct In {
    std::span<const std::uint8_t> f;
    bool bad = false;

    std::size_t size() const { return f.size(); }
    bool has(std::size_t n) const { return f.size() >= n; }

    std::uint8_t u8(std::size_t at) {
        if (at >= f.size()) return miss<std::uint8_t>();
        return f[at];
    }
    template <class T>
    T le(std::size_t at) {
        if (auto v = bytes::le<T>(f, at)) return *v;
        return miss<T>();
    }
    template <class T>
    T be(std::size_t at) {
        if (auto v = bytes::be<T>(f, at)) return *v;
        return miss<T>();
    }
    std::uint16_t id_be(std::size_t at) { return has(at + 2) ? net::id_be(f, at) : miss<std::uint16_t>(); }
    std::uint16_t id_le(std::size_t at) { return has(at + 2) ? net::id_le(f, at) : miss<std::uint16_t>(); }
    // Absent when the server names the hero.
    static std::optional<std::uint16_t> other(std::uint16_t id) {
        if (id == HERO_ID) return std::nullopt;
        return id;
    }
    // Text in bytes a..b-1, up to the first zero byte.
    std::string text(std::size_t a, std::size_t b) {
        if (b > f.size()) return miss<std::string>();
        return cstr(f.subspan(a, b - a));
    }
    std::string text_from(std::size_t a) {
        if (a > f.size()) return miss<std::string>();
        return cstr(f.subspan(a));
    }
    Bytes from(std::size_t a) {
        if (a > f.size()) return miss<Bytes>();
        return Bytes(f.begin() + std::ptrdiff_t(a), f.end());
    }

    void fail() { bad = true; }
    template <class T>
    T miss() {
        bad = true;
        return T{};
    }
};

using EventList = std::vector<Event>;

template <class T>
void add(EventList& out, T value) {
    out.emplace_back(std::move(value));
}

std::uint32_t class_of(std::uint8_t c) { return c < 20 ? c / 4u + 1 : 2u; }

std::uint8_t stage_of(std::uint8_t c) {
    const std::uint8_t raw = c >> 2;
    switch (c & 3) {
        case 2: return 2;
        case 3: return 3;
        case 1: return (raw == 3 || raw == 4) ? 3 : 1;
        default: return 1;
    }
}

// A slot byte and an item record, repeated `count` times from `at`; nullopt when one does not fit.
std::optional<std::vector<std::pair<std::uint8_t, Bytes>>> slot_items(std::span<const std::uint8_t> f, std::size_t at,
                                                                      std::size_t count) {
    std::vector<std::pair<std::uint8_t, Bytes>> out;
    for (std::size_t i = 0; i < count; ++i) {
        if (at >= f.size()) return std::nullopt;
        auto item = item_len(f.subspan(at + 1));
        if (!item.complete) return std::nullopt;
        auto rec = f.subspan(at + 1, item.len);
        out.emplace_back(f[at], Bytes(rec.begin(), rec.end()));
        at += 1 + item.len;
    }
    return out;
}

// [SECTION] C1 frames

void c1_f3(In& in, EventList& out) {
    switch (in.u8(3)) {
        case 0x04: {
            if (!in.has(16)) return in.fail();
            add(out, Event::Respawn{in.u8(6), in.u8(4), in.u8(5)});
            add(out, Event::LifeMana{in.le<std::uint32_t>(8), in.le<std::uint32_t>(12)});
            if (!in.has(36)) return;
            add(out, Event::Exp{in.le<std::uint64_t>(24)});
            add(out, Event::Money{in.le<std::uint32_t>(32)});
            return;
        }
        case 0x05:
            if (!in.has(16)) return in.fail();
            add(out, Event::LevelUp{in.le<std::uint32_t>(4)});
            add(out, Event::LifeManaMax{in.le<std::uint32_t>(8), in.le<std::uint32_t>(12)});
            return;
        case 0x06:
            if (!in.has(8)) return;
            add(out, Event::StatRaised{in.le<std::uint16_t>(6), in.u8(4)});
            return;
        case 0x11: {
            const std::uint8_t kind = in.u8(4);
            if (kind == 0xFE) {
                if (!in.has(9)) return in.fail();
                add(out, Event::SkillAdded{in.u8(6), in.le<std::uint16_t>(7)});
            } else if (kind == 0xFF) {
                if (!in.has(9)) return in.fail();
                add(out, Event::SkillRemoved{in.u8(6)});
            } else if (!in.bad) {
                Event::Skills s;
                for (std::size_t i = 0; i < kind && 9 + 4 * i <= in.size(); ++i)
                    s.list.emplace_back(in.u8(6 + 4 * i), in.le<std::uint16_t>(7 + 4 * i));
                add(out, std::move(s));
            }
            return;
        }
        case 0x14: add(out, Event::ItemChanged{in.from(5), in.u8(4)}); return;
        default: return;
    }
}

// 11: a hit, in two halves of the damage; the server splits large hits.
void hit(In& in, EventList& out) {
    if (!in.has(16)) return;
    std::uint32_t amount = in.le<std::uint32_t>(8) + in.le<std::uint32_t>(12);
    add(out, Event::Hit{In::other(in.id_le(4)), amount, std::uint8_t(in.u8(3) & 0x0F), in.u8(6)});
}

// 14: objects that left the view; ids beyond the frame are left out.
void left_view(In& in, EventList& out) {
    Event::LeftView l;
    const std::size_t count = in.u8(3);
    for (std::size_t i = 0; i < count && 6 + 2 * i <= in.size(); ++i) l.ids.push_back(in.id_be(4 + 2 * i));
    if (!in.bad) add(out, std::move(l));
}

// 18: an attack (78) or a skill (79), with its target when the frame names one.
void action(In& in, EventList& out) {
    const std::uint8_t what = in.u8(6);
    if (in.bad || (what != 0x78 && what != 0x79)) return;
    std::optional<std::uint16_t> target;
    if (in.has(9))
        if (std::uint16_t t = in.id_be(7); t != 0) target = t;
    add(out, Event::Action{target, in.id_be(3)});
}

// 25: one worn slot of a player changed; the level and option bytes are optional.
void look_changed(In& in, EventList& out) {
    Event::LookChanged l;
    l.id = in.id_le(4);
    l.slot = in.u8(6);
    l.group = in.u8(7);
    l.index = in.le<std::uint16_t>(8);
    if (in.has(11)) l.level = in.u8(10);
    if (in.has(12)) {
        const std::uint8_t m = in.u8(11);
        l.mode = (m & 4) ? 3 : (m & 2) ? 2 : (m & 1);
        l.options = m != 0;
    }
    l.no_item = l.group == 0xFF;
    add(out, l);
}

// 26 FE: the maxima of life and mana, then the shield's; 26 FF: the current values, then the
// ability and the shield.
void life_mana(In& in, EventList& out) {
    const std::uint8_t kind = in.u8(3);
    if (in.bad || (kind != 0xFE && kind != 0xFF)) return;
    if (!in.has(16)) return in.fail();
    if (kind == 0xFE) {
        add(out, Event::LifeManaMax{in.le<std::uint32_t>(4), in.le<std::uint32_t>(12)});
        if (!in.has(20)) return;
        add(out, Event::Shield{in.le<std::uint32_t>(16), 0xFFFF'FFFFu});
    } else {
        add(out, Event::LifeMana{in.le<std::uint32_t>(4), in.le<std::uint32_t>(12)});
        if (!in.has(24)) return;
        add(out, Event::Ability{in.le<std::uint16_t>(20), in.le<std::uint16_t>(22)});
        add(out, Event::Shield{std::nullopt, in.le<std::uint32_t>(16)});
    }
}

// D4: another object walks; the hero's own walk is his to know.
void walk(In& in, EventList& out) {
    const std::uint16_t id = in.id_be(3);
    std::array<std::uint8_t, 4> b{in.u8(5), in.u8(6), in.u8(7), in.u8(8)};
    if (id == HERO_ID) return;
    add(out, Event::Walk{id, b});
}

void c1(In& in, EventList& out) {
    switch (in.u8(2)) {
        case 0x00:
        case 0x02: add(out, Event::Chat{in.text(3, 13), in.text_from(13)}); return;
        case 0x0D: add(out, Event::Notice{in.text_from(13)}); return;
        case 0x11: hit(in, out); return;
        case 0x14: left_view(in, out); return;
        case 0x15: add(out, Event::Moved{In::other(in.id_be(3)), std::nullopt, in.u8(5), in.u8(6)}); return;
        case 0x17: add(out, Event::Death{In::other(in.id_be(3)), in.id_be(7)}); return;
        case 0x18: action(in, out); return;
        case 0x23: add(out, Event::PickUp{in.u8(3) == 1, in.u8(4)}); return;
        case 0x25: look_changed(in, out); return;
        case 0x26: life_mana(in, out); return;
        case 0x28: add(out, Event::SlotCleared{in.u8(3)}); return;
        case 0x2A: add(out, Event::SlotValue{in.le<std::uint16_t>(3)}); return;
        case 0x2F:
            add(out, Event::OnGround{std::nullopt, in.le<std::uint32_t>(8), in.id_le(4), in.u8(6), in.u8(7)});
            return;
        case 0x32:
            if (!in.has(5)) return;
            add(out, Event::ItemChanged{in.from(4), in.u8(3)});
            return;
        case 0xD4: walk(in, out); return;
        case 0xF3: c1_f3(in, out); return;
        default: return;
    }
}

// [SECTION] C2 frames

// The player form of net::Event::InView, from a class byte and the appearance block at `cls`.
Event::InView player(In& in, std::size_t cls) {
    Event::InView v;
    const std::uint8_t c = in.u8(cls);
    v.class_ = class_of(c);
    v.stage = stage_of(c);
    if (in.has(cls + 27)) v.worn = appearance_equip(in.f.subspan(cls, 27));
    else in.fail();
    return v;
}

// 12: a player in view, with name and appearance.
void player_in_view(In& in, EventList& out) {
    if (!in.has(53)) return in.fail();
    Event::InView v = player(in, 26);
    v.id = in.id_le(4);
    if (v.id == HERO_ID) return;
    v.x = in.u8(6);
    v.y = in.u8(7);
    v.more = {in.u8(8), in.u8(9)};
    v.dir = in.u8(10) >> 4;
    v.value = in.le<std::uint32_t>(12);
    v.name = in.text(16, 26);
    add(out, std::move(v));
}

// 13: creatures in view, ten bytes each; a count beyond the frame voids them all.
void creatures_in_view(In& in, EventList& out) {
    const std::size_t count = in.u8(4);
    if (in.bad || count == 0) return;
    if (!in.has(5 + 10 * count)) return in.fail();
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t r = 5 + 10 * i;
        Event::InView v;
        v.id = in.id_be(r);
        std::uint16_t kind = in.be<std::uint16_t>(r + 2);
        // Two creature kinds travel under stand-in numbers.
        if (kind == 0x02DA) kind = 150;
        else if (kind == 0x02DB) kind = 151;
        v.kind = kind;
        v.x = in.u8(r + 4);
        v.y = in.u8(r + 5);
        v.more = {in.u8(r + 6), in.u8(r + 7)};
        v.dir = in.u8(r + 8) >> 4;
        add(out, std::move(v));
    }
}

// 1F: a named creature: its name, then its view.
void named_creature(In& in, EventList& out) {
    if (!in.has(24)) return in.fail();
    if (in.u8(4) == 0) return;
    const std::uint16_t id = in.id_be(5);
    add(out, Event::ObjectName{in.text(14, 24), id});
    Event::InView v;
    v.id = id;
    v.kind = in.be<std::uint16_t>(7);
    v.x = in.u8(9);
    v.y = in.u8(10);
    v.more = {in.u8(11), in.u8(12)};
    v.dir = in.u8(13) >> 4;
    add(out, std::move(v));
}

// 20: items on the ground; a record that does not fit voids them all.
void ground_items(In& in, EventList& out) {
    const std::size_t count = in.u8(4);
    if (in.bad || count == 0) return;
    std::size_t at = 5;
    for (std::size_t i = 0; i < count; ++i) {
        if (!in.has(at + 4)) return in.fail();
        auto item = item_len(in.f.subspan(at + 4));
        if (!item.complete) return in.fail();
        auto rec = in.f.subspan(at + 4, item.len);
        add(out, Event::OnGround{Bytes(rec.begin(), rec.end()), std::nullopt, in.id_be(at), in.u8(at + 2), in.u8(at + 3)});
        at += 4 + item.len;
    }
}

// 21: ground items gone; ids beyond the frame are left out.
void ground_gone(In& in, EventList& out) {
    Event::GroundGone g;
    const std::size_t count = in.u8(4);
    for (std::size_t i = 0; i < count && 7 + 2 * i <= in.size(); ++i) g.ids.push_back(in.id_be(5 + 2 * i));
    if (!in.bad) add(out, std::move(g));
}

// 31: the items of an opened window.
void window_items(In& in, EventList& out) {
    if (!in.has(6)) return in.fail();
    if (in.u8(4) != 0) return;
    auto items = slot_items(in.f, 6, in.u8(5));
    if (!items) return in.fail();
    add(out, Event::WindowItems{std::move(*items)});
}

// 45: a player in view under another figure's look.
void changed_player_in_view(In& in, EventList& out) {
    if (!in.has(51)) return in.fail();
    if (in.u8(4) == 0) return;
    Event::InView v = player(in, 24);
    v.id = in.id_be(5);
    if (v.id == HERO_ID) return;
    v.x = in.u8(7);
    v.y = in.u8(8);
    v.look_as = in.be<std::uint16_t>(9);
    v.name = in.text(11, 21);
    v.more = {in.u8(21), in.u8(22)};
    v.dir = in.u8(23) >> 4;
    v.value = 0;
    add(out, std::move(v));
}

void c2(In& in, EventList& out) {
    switch (in.u8(3)) {
        case 0x12: player_in_view(in, out); return;
        case 0x13: creatures_in_view(in, out); return;
        case 0x1F: named_creature(in, out); return;
        case 0x20: ground_items(in, out); return;
        case 0x21: ground_gone(in, out); return;
        case 0x31: window_items(in, out); return;
        case 0x45: changed_player_in_view(in, out); return;
        default: return;
    }
}

// [SECTION] C3 and C4 frames

void c3(In& in, EventList& out) {
    switch (in.u8(2)) {
        case 0x16: add(out, Event::ExpGained{in.le<std::uint32_t>(4)}); return;
        case 0x19:
            if (!in.has(9)) return;
            add(out, Event::SkillUsed{in.be<std::uint16_t>(3), in.id_be(5), in.id_be(7)});
            return;
        case 0x1C: {
            if (in.u8(3) != 0x0F || in.bad) return;
            add(out, Event::Moved{std::nullopt, in.be<std::uint16_t>(5), in.u8(7), in.u8(8), in.u8(4) == 1});
            return;
        }
        case 0x1E:
            if (!in.has(10)) return;
            add(out, Event::AreaSkill{in.be<std::uint16_t>(3), in.id_be(5), in.u8(7), in.u8(8), in.u8(9)});
            return;
        case 0x22: {
            if (in.size() == 4) return;
            const std::uint8_t slot = in.u8(3);
            if (in.size() == 8 && slot == 0xFE) add(out, Event::Money{in.be<std::uint32_t>(4)});
            else add(out, Event::ItemAdded{in.from(4), slot});
            return;
        }
        case 0x24: {
            const std::uint8_t from = in.u8(3);
            if (in.bad) return;
            if (from == 0xFF) add(out, Event::ItemMoved{0, 0, std::nullopt});
            else add(out, Event::ItemMoved{from, in.u8(4), in.from(5)});
            return;
        }
        case 0x30: add(out, Event::WindowOpened{in.u8(3)}); return;
        case 0x33: add(out, Event::WindowAmount{in.le<std::uint32_t>(4), in.u8(3) == 1}); return;
        default: return;
    }
}

void c4(In& in, EventList& out) {
    if (in.u8(3) != 0xF3 || in.u8(4) != 0x10 || in.bad) return;
    if (!in.has(6)) return in.fail();
    auto items = slot_items(in.f, 6, in.u8(5));
    if (!items) return in.fail();
    add(out, Event::Inventory{std::move(*items)});
}

}  // namespace

// [SECTION] Dispatch

void parse_into(std::span<const std::uint8_t> frame, std::vector<Event>& out) {
    out.clear();
    if (frame.empty()) return;
    const std::uint8_t kind = frame[0];
    const std::size_t head = head_at(kind);
    if (head == 0 || frame.size() <= head) return;
    In in{frame};
    switch (kind) {
        case C1: c1(in, out); break;
        case C2: c2(in, out); break;
        case C3: c3(in, out); break;
        case C4: c4(in, out); break;
        default: break;
    }
    if (in.bad) {
        // Still handed over whole as a raw frame; only its typed events are dropped.
        engine::log::debug("net: frame {:02X} {:02X} of {} bytes too short for its kind, no typed events", kind,
                           frame[head], frame.size());
        out.clear();
    }
}

std::vector<Event> parse(std::span<const std::uint8_t> frame) {
    std::vector<Event> out;
    parse_into(frame, out);
    return out;
}

}  // namespace net
