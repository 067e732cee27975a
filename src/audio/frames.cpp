// The sounds' raw-frame decoder; see audio/frames.hpp.
#include "audio/frames.hpp"

#include "engine/base/bytes.hpp"
#include "items/item.hpp"
#include "net/parse.hpp"

namespace audio {

namespace {

using F = FrameSound;

// High byte first, with its top bit masked off because it is a flag: 0x81 0x02 gives 258. The
// caller must make sure both bytes exist.
std::uint16_t id_be(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t((b[at] & 0x7F) * 256 + b[at + 1]);
}

// C2 20: the records flagged new, as far as whole records reach.
F::Drops ground_list(std::span<const std::uint8_t> b) {
    F::Drops d;
    const std::size_t count = b[4];
    std::size_t at = 5;
    // The count is only an upper limit. A record cut short ends the walk, and the ids found before
    // it are kept.
    for (std::size_t i = 0; i < count && at + 4 <= b.size(); ++i) {
        const net::ItemLen item = net::item_len(b.subspan(at + 4));
        if (!item.complete) break;
        if (b[at] & 0x80) d.ids.push_back(id_be(b, at));
        at += 4 + item.len;
    }
    return d;
}

std::optional<FrameSoundVariant> c1(std::span<const std::uint8_t> b) {
    const std::size_t n = b.size();
    const std::uint8_t head = b[2];
    if (head == 0xF3 && n >= 4 && b[3] == 0x40) {
        if (n >= 7 && (b[4] == 0x3B || b[4] == 0)) return F::Firecracker{b[5], b[6]};
    } else if (head == 0x2F) {
        // Here the low byte comes first, the reverse of id_be(): 0x02 0x81 gives 258.
        if (n >= 6 && b[3] != 0) return F::Drops{{std::uint16_t(b[4] + (b[5] & 0x7F) * 256)}};
    } else if (head == 0x07) {
        if (n >= 7 && b[6] == 0x3A) return F::Bleeding{id_be(b, 4), b[3] != 0};
    } else if (head == 0x0F) {
        // The high half must be 1 and the low half not 0: 0x13 gives true, 0x10 and 0x23 give
        // false.
        if (n == 4) return F::Rain{(b[3] & 0x0F) != 0 && (b[3] & 0xF0) == 0x10};
    } else if (head == 0x1B) {
        if (n >= 7 && b[3] == 0 && b[4] == 0x37) return F::Bleeding{id_be(b, 5), false};
    } else if (head == 0x32) {
        if (n > 4) return F::Bought{false};
        if (n == 4 && b[3] == 0xFF) return F::Bought{true};
    } else if (head == 0x9B) {
        if (n < 4) return std::nullopt;
        if (b[3] == 0) return F::EventLoops{"Sound/iBloodCastle.wav"};
        if (b[3] == 5) return F::EventLoops{"Sound/iChaosCastle.wav"};
        // An EventLoops without a file is still a result, unlike the nullopt at the end, which
        // means the frame has no sound event.
        if (b[3] == 2 || b[3] == 7) return F::EventLoops{std::nullopt};
    } else if (head == 0xF3 && n >= 4 && b[3] == 0x14) {
        // With exactly 5 bytes the subspan is empty but valid. Whatever does not decode to this
        // one item gets the general sound below.
        if (n >= 5)
            if (auto item = items::decode(b.subspan(5)); item && item->group == 14 && item->number == 28)
                return F::ItemChanged{"Sound/rirevoitem.wav"};
        return F::ItemChanged{"Sound/eGem.wav"};
    }
    return std::nullopt;
}

}  // namespace

std::optional<FrameSoundVariant> frame_sound(std::span<const std::uint8_t> b) {
    // c1() reads b[2] without a check of its own, so it relies on this one.
    if (b.size() < 3) return std::nullopt;
    if (b[0] == 0xC2) {
        if (b.size() >= 5 && b[3] == 0x20 && b[4] != 0) return ground_list(b);
        return std::nullopt;
    }
    if (b[0] != 0xC1) return std::nullopt;
    return c1(b);
}

}  // namespace audio
