// MP3 from memory through libmpg123 in feed mode: the whole buffer is fed at once and decoded
// to 16-bit samples at the stream's own rate. A stream that changes rate or channels midway
// ends at the change; one with no MPEG audio frame is refused.
#include <mpg123.h>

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

}  // namespace

std::expected<Decoded, std::string> decode_mp3(std::span<const std::uint8_t> bytes, const std::atomic<bool>* cancel) {
    init_library();
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return std::unexpected(fmt::format("no MP3 decoder: {}", mpg123_plain_strerror(err)));
    struct Closer {
        mpg123_handle* h;
        ~Closer() {
            mpg123_close(h);
            mpg123_delete(h);
        }
    } closer{h};
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // 16-bit samples at whatever rate the stream has; the mixer resamples.
    mpg123_format_none(h);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open_feed(h) != MPG123_OK) return std::unexpected(fmt::format("MP3 decoder: {}", mpg123_strerror(h)));
    if (!bytes.empty() && mpg123_feed(h, bytes.data(), bytes.size()) != MPG123_OK)
        return std::unexpected(fmt::format("MP3 decoder: {}", mpg123_strerror(h)));

    Decoded out;
    unsigned char buf[16384];
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return std::unexpected(std::string("cancelled"));
        std::size_t done = 0;
        int r = mpg123_read(h, buf, sizeof buf, &done);
        if (r == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0, encoding = 0;
            mpg123_getformat(h, &rate, &channels, &encoding);
            if (out.pcm.samples.empty()) {
                out.pcm.rate = std::uint32_t(rate);
                out.pcm.channels = std::uint8_t(channels);
            } else if (std::uint32_t(rate) != out.pcm.rate || channels != out.pcm.channels) {
                out.note = fmt::format("stream changes its format after {:.1f} s; played to there", out.pcm.seconds());
                break;
            }
        }
        if (done) {
            std::size_t at = out.pcm.samples.size();
            std::size_t n = done / 2;
            if (out.pcm.channels == 0 || at + n > max_frames(out.pcm.rate) * out.pcm.channels) {
                out.note = fmt::format("longer than {} s; cut there", MAX_SECONDS);
                break;
            }
            out.pcm.samples.resize(at + n);
            for (std::size_t i = 0; i < n; ++i)
                out.pcm.samples[at + i] = std::int16_t(std::uint16_t(buf[2 * i] | (buf[2 * i + 1] << 8)));
        }
        if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;  // everything was fed: the end
        if (r != MPG123_OK && r != MPG123_NEW_FORMAT) {
            out.note = fmt::format("stream broken after {:.1f} s: {}", out.pcm.seconds(), mpg123_strerror(h));
            break;
        }
    }
    if (out.pcm.channels == 0 || out.pcm.samples.empty()) return std::unexpected(std::string("no MPEG audio frames in it"));
    out.pcm.samples.resize(out.pcm.frames() * out.pcm.channels);
    return out;
}

}  // namespace engine::audio
