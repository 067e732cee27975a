// MP3 from memory through libmpg123 in feed mode: the whole buffer is fed at once and decoded
// to 16-bit samples at the stream's own rate. A stream that changes rate or channels midway
// ends at the change; one with no MPEG audio frame is refused.
#include <mpg123.h>

#include <memory>
#include <mutex>

#include <fmt/format.h>

#include "engine/audio/decode.hpp"

namespace engine::audio {

namespace {

// The library wants one set-up per process (a no-op in newer releases).
void init_library() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

struct Closer {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Handle = std::unique_ptr<mpg123_handle, Closer>;

// A decoder in feed mode holding all of `bytes`, set to give 16-bit samples at whatever rate
// the stream has (the mixer resamples).
std::expected<Handle, std::string> open_decoder(std::span<const std::uint8_t> bytes) {
    init_library();
    int err = MPG123_OK;
    Handle h(mpg123_new(nullptr, &err));
    if (!h) return std::unexpected(fmt::format("no MP3 decoder: {}", mpg123_plain_strerror(err)));
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i)
        mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(h.get()) != MPG123_OK) return std::unexpected(fmt::format("MP3 decoder: {}", mpg123_strerror(h.get())));
    if (!bytes.empty() && mpg123_feed(h.get(), bytes.data(), bytes.size()) != MPG123_OK)
        return std::unexpected(fmt::format("MP3 decoder: {}", mpg123_strerror(h.get())));
    return h;
}

// Takes the stream's format on its first frames; false (with a note) when a later frame
// changes it.
bool take_format(mpg123_handle* h, Decoded& out) {
    long rate = 0;
    int channels = 0, encoding = 0;
    mpg123_getformat(h, &rate, &channels, &encoding);
    if (out.pcm.samples.empty()) {
        out.pcm.rate = std::uint32_t(rate);
        out.pcm.channels = std::uint8_t(channels);
        return true;
    }
    if (std::uint32_t(rate) == out.pcm.rate && channels == out.pcm.channels) return true;
    out.note = fmt::format("stream changes its format after {:.1f} s; played to there", out.pcm.seconds());
    return false;
}

// Appends `bytes` of little-endian 16-bit samples; false (with a note) when they would pass
// the length cap, or come before any format.
bool append_samples(Decoded& out, const unsigned char* buf, std::size_t bytes) {
    std::size_t at = out.pcm.samples.size();
    std::size_t n = bytes / 2;
    if (out.pcm.channels == 0 || at + n > max_frames(out.pcm.rate) * out.pcm.channels) {
        out.note = fmt::format("longer than {} s; cut there", MAX_SECONDS);
        return false;
    }
    out.pcm.samples.resize(at + n);
    for (std::size_t i = 0; i < n; ++i)
        out.pcm.samples[at + i] = std::int16_t(std::uint16_t(buf[2 * i] | (buf[2 * i + 1] << 8)));
    return true;
}

}  // namespace

std::expected<Decoded, std::string> decode_mp3(std::span<const std::uint8_t> bytes, const std::atomic<bool>* cancel) {
    auto h = open_decoder(bytes);
    if (!h) return std::unexpected(std::move(h.error()));
    Decoded out;
    unsigned char buf[16384];
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return std::unexpected(std::string("cancelled"));
        std::size_t done = 0;
        int r = mpg123_read(h->get(), buf, sizeof buf, &done);
        if (r == MPG123_NEW_FORMAT && !take_format(h->get(), out)) break;
        if (done && !append_samples(out, buf, done)) break;
        if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;  // everything was fed: the end
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            out.note = fmt::format("stream broken after {:.1f} s: {}", out.pcm.seconds(), mpg123_strerror(h->get()));
            break;
        }
    }
    if (out.pcm.channels == 0 || out.pcm.samples.empty()) return std::unexpected(std::string("no MPEG audio frames in it"));
    out.pcm.samples.resize(out.pcm.frames() * out.pcm.channels);
    return out;
}

}  // namespace engine::audio
