// Character records of the account: the list frame (F3 00), the class and stage rules shared
// with the create answer, and the character info (F3 03) that enters the world. The
// appearance block of worn pieces is read in net/appearance.cpp.
#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "net/session.hpp"

namespace net {

namespace {

// The low two bits of `bits` pick the stage; value 1 gives stage 3 for raw classes 3 and 4 and
// stage 1 for the others.
std::uint8_t stage_of(std::uint8_t bits, std::uint8_t raw_class) {
    switch (bits & 3) {
        case 2: return 2;
        case 3: return 3;
        case 1: return (raw_class == 3 || raw_class == 4) ? 3 : 1;
        default: return 1;
    }
}

}  // namespace

// Nullopt, for a frame too short for its header, ends the session in Phase::list; an empty list
// lets it go on.
std::optional<std::vector<Listed>> roster(std::span<const std::uint8_t> f) {
    std::vector<Listed> out;
    if (f.size() < 7) return std::nullopt;
    std::size_t count = f[6];
    if (count == 0) return out;
    if (f.size() < 8) return std::nullopt;
    // The record size is derived from the frame: 96 bytes with 2 records give (96 - 8) / 2 = 44.
    // The early return on a zero count keeps this division valid.
    std::size_t s = (f.size() - 8) / count;
    if (s < 16) return out;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t at = 8 + i * s;
        if (at + s > f.size()) break;
        auto r = f.subspan(at, s);
        std::uint8_t c = r[15];
        // Records of 34 bytes carry the class byte three bits higher: 0x50 becomes 10, so raw
        // class 2 (class 3) and stage 2.
        if (s == 34) c = std::uint8_t(c >> 3);
        Listed l;
        l.raw_class = std::uint8_t(c >> 2);
        l.info.name = cstr(r.subspan(1, 10));
        l.info.level = bytes::le<std::uint16_t>(r, 12).value_or(0);
        l.info.class_ = c < 20 ? c / 4u + 1 : 2;
        l.info.stage = stage_of(c, l.raw_class);
        if (s == 44) l.info.worn = appearance_equip(r.subspan(15));
        out.push_back(std::move(l));
    }
    return out;
}

}  // namespace net

namespace net {

std::optional<Listed> created(std::span<const std::uint8_t> a) {
    if (a.size() < 19 || a[4] != 1) return std::nullopt;
    std::uint8_t b = a[18];
    Listed l;
    l.raw_class = std::uint8_t(b >> 5);
    l.info.name = cstr(a.subspan(5, 10));
    l.info.level = bytes::le<std::uint16_t>(a, 16).value_or(0);
    // The same bound as `c < 20` in roster, before the shift: 0xA0 >> 3 is 20.
    l.info.class_ = b < 0xA0 ? l.raw_class + 1u : 2u;
    l.info.stage = stage_of(std::uint8_t(b >> 3), l.raw_class);
    return l;
}

// Name, class, level and stage come from the chosen list entry; numbers beyond the end of a short
// frame read as 0.
std::optional<std::vector<Event>> entered(std::span<const std::uint8_t> f, const CharInfo& chosen) {
    if (f.size() <= 7) return std::nullopt;
    auto u16 = [&](std::size_t at) { return bytes::le<std::uint16_t>(f, at).value_or(0); };
    auto u32 = [&](std::size_t at) { return bytes::le<std::uint32_t>(f, at).value_or(0); };
    Event::EnteredWorld w;
    w.name = chosen.name;
    w.class_ = chosen.class_;
    w.level = chosen.level;
    w.stage = chosen.stage;
    w.exp = bytes::be<std::uint64_t>(f, 8).value_or(0);
    w.map = u16(6);
    w.x = f[4];
    w.y = f[5];
    w.value = u32(68);
    std::vector<Event> out;
    out.emplace_back(std::move(w));
    out.emplace_back(Event::LifeManaMax{u32(40), u32(48)});
    out.emplace_back(Event::Stats{{u16(26), u16(28), u16(30), u16(32), u16(34)}, u16(24)});
    out.emplace_back(Event::LifeMana{u32(36), u32(44)});
    out.emplace_back(Event::Ability{u16(82), u16(84)});
    // The maximum goes first, then the current value.
    out.emplace_back(Event::Shield{u32(64), u32(60)});
    // This frame never passes through the in_world loop, so its Raw event is added here.
    out.emplace_back(Event::Raw{Bytes(f.begin(), f.end())});
    return out;
}

}  // namespace net
