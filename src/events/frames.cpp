// The server's event-map frames read into events::Frame: pure functions of the bytes and the
// map they are tested against, so that any frame a server sends reads the same here, in
// events::packets and in the fuzz target.
#include <fmt/format.h>

#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "events/events.hpp"

namespace events {

namespace {

using Span = std::span<const std::uint8_t>;

// Two digits a byte with single spaces between: the bytes 193 and 5 read "C1 05".
std::string hex(Span f) {
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? " " : "") + fmt::format("{:02X}", f[i]);
    return out;
}

// Without an event byte: event 0.
std::optional<Frame> sky(Span f) { return FrameKinds::Sky{f[3] != 0, at(f, 4)}; }

// Only the rectangles the frame holds are read, however many its count names.
std::optional<Frame> tiles(Span f) {
    if (at(f, 3) != 0) return std::nullopt;
    // Only a byte 5 of exactly 1 clears the attribute; any other value sets it.
    FrameKinds::Tiles t{at(f, 4), at(f, 5) != 1, at(f, 6), {}};
    // Rectangles start at byte 7 and take four bytes each. The size test keeps the unsigned
    // subtraction from wrapping on a short frame. A frame of 16 bytes holds two, its last byte
    // being left over.
    const std::size_t there = f.size() > 7 ? (f.size() - 7) / 4 : 0;
    if (t.named > there) engine::log::warn("events: walk frame names {} rectangles but holds {}: only those are read", t.named, there);
    for (std::size_t i = 0; i < std::min(t.named, there); ++i) {
        const std::size_t o = 7 + 4 * i;
        t.rects.push_back({f[o], f[o + 1], f[o + 2], f[o + 3]});
    }
    return t;
}

// A Result is made only with an outcome inside, which its handler in packets.cpp counts on when it
// dereferences it.
std::optional<Frame> result(Span f, std::uint16_t map) {
    if (auto o = outcome(f, map)) return FrameKinds::Result{std::move(*o)};
    return std::nullopt;
}

std::optional<Frame> castle(Span f, std::uint16_t map) {
    if (!is_castle_map(map)) return std::nullopt;
    FrameKinds::Castle c{{le16(f, 4), le16(f, 6), le16(f, 8), f[3]}, std::nullopt};
    if (worlds::is_zuzid_map(map) && f.size() >= 13) {
        const std::uint16_t raw = le16(f, 10);
        const std::uint8_t kind = f[12];
        // 0xFFFF stands for no carrier and has to be tested on the raw value, as the mask would
        // turn it into 0x7FFF. The mask drops the top bit: 0x8005 gives 5.
        if (kind >= 1 && kind <= 3 && raw != 0xFFFF) c.carrier = std::pair{std::uint16_t(raw & 0x7FFF), kind};
    }
    return c;
}

std::optional<Frame> gate(Span f) {
    if (at(f, 4) == 0) return std::nullopt;
    // High byte first here, unlike the castle frame, which is read with le16.
    const std::uint16_t raw = std::uint16_t(at(f, 5) << 8 | at(f, 6));
    const std::uint16_t cls = std::uint16_t(at(f, 7) << 8 | at(f, 8));
    // 152 to 158 become the gate kinds 1 to 7; any other class is no gate and the frame is
    // dropped.
    if (cls < 152 || cls > 158) return std::nullopt;
    // The top bit of the raw id is a flag and the rest the id: 0x8123 gives id 0x0123 with the
    // flag set.
    FrameKinds::Gate g{std::uint16_t(cls - 151), {}, std::uint16_t(raw & 0x7FFF), (raw & 0x8000) != 0};
    // The name fills bytes 14 to 23, up to its first zero or all ten of them. A shorter frame
    // still gives a gate, with an empty owner.
    if (f.size() >= 24) {
        const auto name = f.subspan(14, 10);
        g.owner = text::lossy(Span(name.begin(), std::find(name.begin(), name.end(), std::uint8_t(0))));
    }
    return g;
}

std::optional<Frame> opening(Span f) {
    return FrameKinds::Opening{at(f, 3), at(f, 4), at(f, 6), open_time(f)};
}

// Code 0xF3 alone does not tell this message: bytes 3 and 4 must match too, or the frame is left
// unread.
std::optional<Frame> archangel_says(Span f) {
    if (f.size() < 5 || f[3] != 0x40 || f[4] != 1) return std::nullopt;
    return FrameKinds::Archangel{at(f, 5)};
}

}  // namespace

std::optional<Frame> read_frame(Span f, std::uint16_t event_map) {
    const std::optional<std::uint8_t> code = head_code(f);
    // A code means at least four bytes, so f[3] may be read below without a further check.
    if (!code) return std::nullopt;
    // In these longer heads the code itself sits in f[3], so the readers in the switch, which take
    // f[3] as data, must not see such frames.
    if (f[0] == 0xC2 || f[0] == 0xC4) return *code == 0x1F ? gate(f) : std::nullopt;
    // Logged before the reading, so frames that a reader then refuses appear in the log as well.
    if (*code == 0x93 || *code == 0x9A || *code == 0x9B || *code == 0x46) engine::log::info("events: packet {}", hex(f));
    switch (*code) {
        case 0x0B: return sky(f);
        case 0x46: return tiles(f);
        case 0x92: return FrameKinds::Countdown{f[3]};
        case 0x93: return result(f, event_map);
        case 0x9B: return castle(f, event_map);
        case 0x90: return FrameKinds::Entry{0x90, 0, f[3]};
        case 0x9A: return FrameKinds::Entry{0x9A, 1, f[3]};
        // Here f[3] only marks the answer and the result follows in byte 4, while 0x90 and 0x9A
        // carry the result in f[3].
        case 0xAF: return f[3] == 1 ? std::optional<Frame>(FrameKinds::Entry{0xAF, 2, at(f, 4)}) : std::nullopt;
        case 0x91: return opening(f);
        case 0xF3: return archangel_says(f);
        default: return std::nullopt;
    }
}

}  // namespace events
