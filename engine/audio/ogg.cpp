// Ogg Vorbis from memory through libvorbisfile: the stream is read through callbacks over the
// byte buffer, decoded whole into 16-bit samples. A broken page ends the sound where it broke;
// a stream whose later links change rate or channels ends at the change.
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

#include <fmt/format.h>

#include "engine/audio/decode.hpp"

namespace engine::audio {

namespace {

struct Memory {
    std::span<const std::uint8_t> bytes;
    std::size_t pos = 0;
};

std::size_t read_cb(void* out, std::size_t size, std::size_t count, void* src) {
    auto* m = static_cast<Memory*>(src);
    if (size == 0) return 0;
    std::size_t n = std::min(count, (m->bytes.size() - m->pos) / size);
    if (n) std::memcpy(out, m->bytes.data() + m->pos, n * size);
    m->pos += n * size;
    return n;
}

int seek_cb(void* src, ogg_int64_t offset, int whence) {
    auto* m = static_cast<Memory*>(src);
    ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(m->pos) : ogg_int64_t(m->bytes.size());
    ogg_int64_t to = base + offset;
    if (to < 0 || to > ogg_int64_t(m->bytes.size())) return -1;
    m->pos = std::size_t(to);
    return 0;
}

long tell_cb(void* src) { return long(static_cast<Memory*>(src)->pos); }

// Frames worth reserving up front: the stream's own total when it is believable; a real
// stream does not hold more than a few dozen frames per byte, so a header that claims more
// reserves no more than that.
std::size_t reserve_frames(OggVorbis_File& vf, std::uint32_t rate, std::size_t size) {
    ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (total <= 0) return 0;
    return std::min({std::size_t(total), max_frames(rate), size * 64});
}

// Why a stream's first link cannot play; none when it can.
std::optional<std::string> unplayable(const vorbis_info* info) {
    if (!info) return std::string("Ogg Vorbis stream without stream information");
    if (info->channels != 1 && info->channels != 2) return fmt::format("{} channels (1 or 2 play)", info->channels);
    if (info->rate < 1000 || info->rate > 192000) return fmt::format("{} frames per second", info->rate);
    return std::nullopt;
}

// Appends `bytes` of little-endian 16-bit samples, no more than `max_samples` in all; true
// when the cap was reached.
bool append_samples(std::vector<std::int16_t>& samples, const char* buf, std::size_t bytes, std::size_t max_samples) {
    std::size_t n = bytes / 2;
    std::size_t at = samples.size();
    if (at + n > max_samples) n = max_samples - at;
    samples.resize(at + n);
    for (std::size_t i = 0; i < n; ++i)
        samples[at + i] = std::int16_t(std::uint16_t(std::uint8_t(buf[2 * i]) | (std::uint8_t(buf[2 * i + 1]) << 8)));
    return samples.size() >= max_samples;
}

// Decodes the stream into `out` until its end, a break, a change of format or the length cap
// (the last three with a note). An error only when cancelled.
std::expected<void, std::string> read_stream(OggVorbis_File& vf, const vorbis_info& info, Decoded& out,
                                             const std::atomic<bool>* cancel) {
    const std::size_t max_samples = max_frames(out.pcm.rate) * out.pcm.channels;
    char buf[16384];
    int first_link = -1;
    bool gap = false;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return std::unexpected(std::string("cancelled"));
        int link = 0;
        long got = ov_read(&vf, buf, sizeof buf, 0 /* little-endian */, 2, 1, &link);
        if (got == 0) break;
        if (got == OV_HOLE) {
            gap = true;
            continue;
        }
        if (got < 0) {
            out.note = fmt::format("stream broken after {:.1f} s (code {})", out.pcm.seconds(), got);
            break;
        }
        if (first_link < 0) first_link = link;
        if (link != first_link) {
            const vorbis_info* li = ov_info(&vf, link);
            if (!li || li->rate != info.rate || li->channels != info.channels) {
                out.note = fmt::format("stream changes its format after {:.1f} s; played to there", out.pcm.seconds());
                break;
            }
        }
        if (append_samples(out.pcm.samples, buf, std::size_t(got), max_samples)) {
            out.note = fmt::format("longer than {} s; cut there", MAX_SECONDS);
            break;
        }
    }
    if (gap && !out.note) out.note = std::string("gaps in the stream were skipped");
    return {};
}

}  // namespace

std::expected<Decoded, std::string> decode_ogg(std::span<const std::uint8_t> bytes, const std::atomic<bool>* cancel) {
    Memory mem{bytes};
    OggVorbis_File vf;
    const ov_callbacks callbacks{read_cb, seek_cb, nullptr, tell_cb};
    if (int r = ov_open_callbacks(&mem, &vf, nullptr, 0, callbacks); r < 0)
        return std::unexpected(fmt::format("not an Ogg Vorbis stream (code {})", r));
    struct Closer {
        OggVorbis_File* vf;
        ~Closer() { ov_clear(vf); }
    } closer{&vf};

    const vorbis_info* info = ov_info(&vf, -1);
    if (auto why = unplayable(info)) return std::unexpected(std::move(*why));
    Decoded out;
    out.pcm.rate = std::uint32_t(info->rate);
    out.pcm.channels = std::uint8_t(info->channels);
    out.pcm.samples.reserve(reserve_frames(vf, out.pcm.rate, bytes.size()) * out.pcm.channels);
    if (auto read = read_stream(vf, *info, out, cancel); !read) return std::unexpected(std::move(read.error()));
    // A partial last frame (a cut stream) is dropped.
    out.pcm.samples.resize(out.pcm.frames() * out.pcm.channels);
    return out;
}

}  // namespace engine::audio
