// The sound file writers: WAV by hand, Ogg Vorbis through libvorbisenc's analysis loop,
// silent MP3 frames with an all-zero side info (every decoder plays them as silence).
#include "support/sound/sound.hpp"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>

namespace test_sound {

namespace {

// Builds sound files in memory as byte vectors, from interleaved 16-bit samples or, for MP3, from
// a frame count alone. The generators tone and constant make the samples; wav turns them into
// bytes with le16 and passes them to wav_bytes, while ogg feeds them to the encoder itself. The
// small append helpers write numbers low byte first, so the order of calls is the layout of the
// file. wav_bytes finishes each chunk in its own buffer before joining them, which lets sizes be
// taken from bytes already written.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Copies exactly four characters, so `t` must hold at least four; a literal's terminating zero is
// not written.
void tag(Bytes& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));
}

}  // namespace

std::vector<std::int16_t> tone(std::uint32_t rate, std::uint8_t channels, double seconds, double hz, double amplitude,
                               std::optional<double> right_hz) {
    // The fraction of a frame is dropped: 0.5 seconds at 22050 Hz gives 11025 frames, and twice as
    // many samples in stereo.
    std::size_t frames = std::size_t(seconds * rate);
    std::vector<std::int16_t> out(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        double t = double(i) / rate;
        // Scaling by 32767 keeps both peaks inside 16 bits at amplitude 1; at 0.5 the peak of
        // 16383.5 rounds to 16384.
        out[i * channels] = std::int16_t(std::lround(std::sin(2 * std::numbers::pi * hz * t) * amplitude * 32767));
        if (channels == 2) {
            double h = right_hz.value_or(hz);
            out[i * 2 + 1] = std::int16_t(std::lround(std::sin(2 * std::numbers::pi * h * t) * amplitude * 32767));
        }
    }
    return out;
}

std::vector<std::int16_t> constant(std::uint8_t channels, std::size_t frames, std::int16_t value) {
    return std::vector<std::int16_t>(frames * channels, value);
}

Bytes le16(const std::vector<std::int16_t>& samples) {
    Bytes b;
    b.reserve(samples.size() * 2);
    for (std::int16_t s : samples) put16(b, std::uint16_t(s));
    return b;
}

Bytes wav_bytes(const WavHeader& h, const Bytes& data) {
    // Bytes per frame: 2 channels of 16 bits give 4. An override here also feeds the default byte
    // rate below.
    std::uint16_t block = h.block.value_or(std::uint16_t(h.channels * h.bits / 8));
    const bool extensible = h.format == 0xFFFE;
    // An override changes only the size field; the fmt bytes written stay the same. The extensible
    // form has 40: 16 common bytes, 2 for cbSize and the 22 it counts.
    std::uint32_t fmt_size = h.fmt_size.value_or(extensible ? 40 : 16);
    Bytes fmt;
    tag(fmt, "fmt ");
    put32(fmt, fmt_size);
    put16(fmt, h.format);
    put16(fmt, h.channels);
    put32(fmt, h.rate);
    put32(fmt, h.byte_rate.value_or(h.rate * block));
    put16(fmt, block);
    put16(fmt, h.bits);
    if (extensible) {
        // cbSize, valid bits, channel mask, then the PCM sub-format GUID.
        put16(fmt, 22);
        put16(fmt, h.bits);
        // Speaker bits: 3 is front left plus front right, 4 is front centre, used for every
        // channel count other than 2.
        put32(fmt, h.channels == 2 ? 3 : 4);
        const std::uint8_t guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), guid, guid + 16);
    }
    Bytes chunk;
    tag(chunk, "data");
    put32(chunk, h.data_size.value_or(std::uint32_t(data.size())));
    chunk.insert(chunk.end(), data.begin(), data.end());
    // RIFF chunks start at even offsets, and the pad byte is not counted in the size field: 3 data
    // bytes give size 3 and 4 bytes written.
    if (data.size() & 1) chunk.push_back(0);
    Bytes body;
    tag(body, "WAVE");
    // With data_first the order is data, fmt, LIST; otherwise it is fmt, LIST, data.
    if (h.data_first) body.insert(body.end(), chunk.begin(), chunk.end());
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (h.extra_chunk) {
        tag(body, "LIST");
        put32(body, std::uint32_t(h.extra_chunk->size()));
        body.insert(body.end(), h.extra_chunk->begin(), h.extra_chunk->end());
        if (h.extra_chunk->size() & 1) body.push_back(0);
    }
    if (!h.data_first) body.insert(body.end(), chunk.begin(), chunk.end());
    Bytes out;
    tag(out, "RIFF");
    // Counts the bytes really present after this field, whatever the header overrides say: two
    // mono 16-bit samples give 4 + 24 + 12 = 40, in a file of 48 bytes.
    put32(out, std::uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

Bytes wav(std::uint32_t rate, std::uint8_t channels, const std::vector<std::int16_t>& samples) {
    WavHeader h;
    h.channels = channels;
    h.rate = rate;
    return wav_bytes(h, le16(samples));
}

Bytes ogg(std::uint32_t rate, std::uint8_t channels, const std::vector<std::int16_t>& samples) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // There is no error return, so a rate and channel count the encoder refuses ends the program.
    if (vorbis_encode_init_vbr(&vi, channels, long(rate), 0.1f) != 0) std::abort();
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);

    Bytes out;
    // A page only points into the stream's own buffers, so its bytes are copied out before the
    // next call on the stream.
    auto write_page = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing forces out a page even when it is not full, so the three header packets end on
    // their own page and audio starts on a fresh one, as Vorbis in Ogg requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) write_page(og);

    const std::size_t frames = samples.size() / channels;
    const std::size_t chunk = 4096;
    // 10000 frames go in as 4096, 4096 and 1808, then a pass with n = 0 ends the stream. Empty
    // input reaches that last pass at once.
    for (std::size_t at = 0;; at += chunk) {
        std::size_t n = at < frames ? std::min(chunk, frames - at) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (std::size_t i = 0; i < n; ++i)
                for (std::uint8_t c = 0; c < channels; ++c) buf[c][i] = float(samples[(at + i) * channels + c]) / 32768.0f;
        }
        vorbis_analysis_wrote(&vd, int(n));  // 0 marks the end
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) write_page(og);
            }
        }
        // The break comes after the block loop because the end mark releases the encoder's last
        // buffered blocks, which must still be packed.
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og)) write_page(og);
    // Torn down in reverse order of setup: the block and the encoder state refer to `vi`, so it is
    // cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

Bytes mp3_silence(std::size_t frames, bool id3) {
    Bytes out;
    if (id3) {
        // ID3v2.3 tag with 10 bytes of padding (synch-safe size).
        const std::uint8_t head[] = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 10};
        // The size of 10 leaves out the tag's own 10-byte header, so the first frame starts at
        // byte 20.
        out.insert(out.end(), head, head + sizeof head);
        out.insert(out.end(), 10, 0);
    }
    // MPEG-1 Layer III, no CRC, 128 kbit/s, 44.1 kHz, no padding, stereo: 417 bytes a frame.
    const std::size_t size = 144 * 128000 / 44100;
    for (std::size_t f = 0; f < frames; ++f) {
        const std::uint8_t head[] = {0xFF, 0xFB, 0x90, 0x00};
        out.insert(out.end(), head, head + 4);
        // The header takes 4 of the 417 bytes and 413 zeros fill the rest, so the next sync word
        // falls where a decoder expects it.
        out.insert(out.end(), size - 4, 0);
    }
    return out;
}

}  // namespace test_sound
