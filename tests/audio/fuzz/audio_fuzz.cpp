// libFuzzer target for what the sounds read from bytes: the first byte picks the reader, the
// rest is its input. 0: one raw server frame through the sounds' frame decoder
// (audio::frame_sound), beside the event decoder; 1: a file's playing time (wav_secs,
// ogg_secs); 2: the panned stereo copy of a WAV, the first input byte its pan step. Built only
// with clang (target audio_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a
// finding:
//   - only C1 and C2 frames ask for a sound; drop ids have 15 bits, a listing flags no more
//     drops than it lists, and every drop it flags is one the event decoder puts on the ground
//     from the same frame (when that decoder takes it);
//   - a playing time is finite and not negative, and a WAV's is no more than its bytes last;
//   - a panned copy is a 16-bit stereo WAV whose data fits it, and reads back with a time.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/frames.hpp"
#include "audio/sound_bytes.hpp"
#include "net/parse.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// The session hands the sounds every frame whole and then its typed events.
void frame(std::span<const std::uint8_t> f) {
    const std::vector<net::Event> events = net::parse(f);
    const auto heard = audio::frame_sound(f);
    if (!heard) return;
    check(f.size() >= 3 && (f[0] == 0xC1 || f[0] == 0xC2));
    const auto* drops = std::get_if<audio::FrameSound::Drops>(&*heard);
    if (!drops) return;
    std::vector<std::uint16_t> on_ground;
    for (const net::Event& e : events)
        if (const auto* g = std::get_if<net::Event::OnGround>(&e)) on_ground.push_back(g->id);
    check(drops->ids.size() <= (f[0] == 0xC2 ? f[4] : 1u));
    for (std::uint16_t id : drops->ids) {
        check(id <= 0x7FFF);
        if (!on_ground.empty()) check(std::find(on_ground.begin(), on_ground.end(), id) != on_ground.end());
    }
}

void playing_time(std::span<const std::uint8_t> b) {
    for (const auto secs : {audio::wav_secs(b), audio::ogg_secs(b)})
        if (secs) check(std::isfinite(*secs) && *secs >= 0);
    // Its data never lasts longer than the bytes there are, read at the slowest rate (1 byte a second).
    if (const auto secs = audio::wav_secs(b)) check(*secs <= float(b.size()));
}

void pan(std::span<const std::uint8_t> in) {
    if (in.empty()) return;
    const auto copy = audio::panned(in.subspan(1), std::int8_t(in[0]));
    if (!copy) return;
    const std::vector<std::uint8_t>& c = *copy;
    check(c.size() >= 44 && (c.size() - 44) % 4 == 0);
    const auto u16 = [&](std::size_t at) { return unsigned(c[at] | c[at + 1] << 8); };
    const auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | u16(at + 2) << 16); };
    check(u16(20) == 1 && u16(22) == 2 && u16(34) == 16 && u32(40) == c.size() - 44 && u32(24) != 0);
    check(audio::wav_secs(c).has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0: frame(in); break;
        case 1: playing_time(in); break;
        default: pan(in); break;
    }
    return 0;
}
