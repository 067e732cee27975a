// The server's frames of the tower event read into daredor::Frame: a pure function of the
// bytes, so that any frame a server sends reads the same here, in daredor::packets and in the
// event-map frames' fuzz target.
#include <array>

#include "daredor/daredor.hpp"
#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"

namespace daredor {

namespace {

using Span = std::span<const std::uint8_t>;

// The shortest D1 frame of each sub-code.
constexpr std::array<std::size_t, 8> SHORTEST{12, 5, 6, 6, 5, 8, 7, 6};

// Length checked by the caller.
std::uint32_t le32(Span f, std::size_t at) { return bytes::le<std::uint32_t>(f, at).value_or(0); }

std::optional<Frame> d1(Span f) {
    const std::uint8_t sub = f[3];
    if (sub >= SHORTEST.size()) return std::nullopt;
    if (f.size() < SHORTEST[sub]) {
        engine::log::info("daredor: D1 {:02X} frame of {} bytes dropped (at least {})", sub, f.size(), SHORTEST[sub]);
        return std::nullopt;
    }
    switch (sub) {
        case 0: return Info{f[4], f[5], f[6] == 1, f[7], le32(f, 8)};
        case 1: return FrameKinds::Refused{f[4]};
        case 2:
        case 3: return FrameKinds::Report{sub == 3, f[4], f[5]};
        case 4: return FrameKinds::Battle{f[4]};
        case 5: return FrameKinds::Limit{le32(f, 4) / 1000};
        case 6: return FrameKinds::Wide{f[6] == 0};
        default: return FrameKinds::Count{f[4], f[5]};
    }
}

}  // namespace

std::optional<Frame> read_frame(Span f) {
    if (f.size() < 3 || f[0] != 0xC1) return std::nullopt;
    if (f[2] == 0x46) return FrameKinds::Walk{};
    if (f[2] == 0xD1 && f.size() >= 4) return d1(f);
    return std::nullopt;
}

}  // namespace daredor
