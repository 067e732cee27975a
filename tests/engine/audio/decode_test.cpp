// The decoders: a table of good and bad WAV headers, Ogg Vorbis and MP3 written by the test
// writers, and broken or cut files of every format, which are refused or played as far as
// they go, never more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/audio/decode.hpp"
#include "support/sound/sound.hpp"

namespace engine::audio {
namespace {

using test_sound::Bytes;
using test_sound::WavHeader;

// One row of the header table: what to build, how much to cut off and what read_wav must answer.
// In a refused row only the reason is compared, so its channels, rate and first sample are mere
// fillers.
struct WavCase {
    const char* name;
    WavHeader header;
    Bytes data;
    std::size_t cut = 0;  // bytes cut off the end of the file
    // Expected: frames (none = refused), channels, rate, first sample, whether a note comes.
    std::optional<std::size_t> frames;
    std::uint8_t channels = 1;
    std::uint32_t rate = 22050;
    std::int16_t first = 0;
    // True where the sound is decoded but the file holds less than its header promised.
    bool note = false;
    // Searched for as a substring of the error. An empty string is found in any text, so a refused
    // row must give a reason or it checks nothing beyond the refusal.
    const char* reason = "";  // part of the refusal
};

// Sets the three fields that nearly every row varies and leaves the others at the defaults of
// WavHeader.
WavHeader hdr(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    WavHeader h;
    h.channels = channels;
    h.rate = rate;
    h.bits = bits;
    return h;
}
// Takes the header by value and returns the changed copy, so a row can bend a single field inside
// the table's initializer.
template <class F>
WavHeader with(WavHeader h, F f) {
    f(h);
    return h;
}

// Eight bytes, which make four mono frames or two stereo frames at 16 bits; that is why the same
// data counts as 4 or 2 in the table.
Bytes four_frames16 = test_sound::le16({1000, -1000, 2000, -2000});
// 8-bit WAV samples are unsigned with 0x80 as the midpoint, so the first sample decodes to 0; 0xFF
// and 0x00 are the two extremes.
Bytes four_frames8 = {0x80, 0xFF, 0x00, 0x90};

TEST(ReadWav, GoodAndBadHeaders) {
    // Only whole frames count. Six bytes of 16-bit stereo hold one frame of 4 bytes, and the 2
    // bytes left over are dropped without a note. Eight bytes of mono with 3 cut off leave 5,
    // which is 2 frames, and a note is due because the header still announces 8 bytes.
    const WavCase cases[] = {
        {"16-bit mono", hdr(1, 22050, 16), four_frames16, 0, 4, 1, 22050, 1000},
        {"16-bit stereo", hdr(2, 48000, 16), four_frames16, 0, 2, 2, 48000, 1000},
        {"8-bit mono", hdr(1, 11025, 8), four_frames8, 0, 4, 1, 11025, 0},
        {"8-bit stereo", hdr(2, 8000, 8), four_frames8, 0, 2, 2, 8000, 0},
        {"extensible PCM", with(hdr(1, 44100, 16), [](WavHeader& h) { h.format = 0xFFFE; }), four_frames16, 0, 4, 1,
         44100, 1000},
        {"a chunk before the data", with(hdr(1, 22050, 16), [](WavHeader& h) { h.extra_chunk = "INFOabc"; }),
         four_frames16, 0, 4, 1, 22050, 1000},
        {"half a frame at the end", hdr(2, 22050, 16), Bytes{1, 0, 2, 0, 3, 0}, 0, 1, 2, 22050, 1},
        {"data chunk longer than the file", with(hdr(1, 22050, 16), [](WavHeader& h) { h.data_size = 1000; }),
         four_frames16, 0, 4, 1, 22050, 1000, true},
        {"file cut inside the data", hdr(1, 22050, 16), four_frames16, 3, 2, 1, 22050, 1000, true},
        {"no samples", hdr(1, 22050, 16), Bytes{}, 0, 0, 1, 22050, 0},
        {"24-bit", hdr(1, 22050, 24), Bytes(12, 0), 0, std::nullopt, 1, 0, 0, false, "24-bit"},
        {"three channels", hdr(3, 22050, 16), Bytes(12, 0), 0, std::nullopt, 1, 0, 0, false, "3 channels"},
        {"floating point", with(hdr(1, 22050, 32), [](WavHeader& h) { h.format = 3; }), Bytes(8, 0), 0, std::nullopt,
         1, 0, 0, false, "not PCM"},
        {"ADPCM", with(hdr(1, 22050, 4), [](WavHeader& h) { h.format = 2; }), Bytes(8, 0), 0, std::nullopt, 1, 0, 0,
         false, "not PCM"},
        {"rate 0", hdr(1, 0, 16), four_frames16, 0, std::nullopt, 1, 0, 0, false, "frames per second"},
        {"absurd rate", hdr(1, 5'000'000, 16), four_frames16, 0, std::nullopt, 1, 0, 0, false, "frames per second"},
        {"wrong block align", with(hdr(2, 22050, 16), [](WavHeader& h) { h.block = 2; }), four_frames16, 0,
         std::nullopt, 1, 0, 0, false, "block align"},
        {"format chunk too small", with(hdr(1, 22050, 16), [](WavHeader& h) { h.fmt_size = 14; }), four_frames16, 0,
         std::nullopt, 1, 0, 0, false, "16 at least"},
        {"format chunk past the end", with(hdr(1, 22050, 16), [](WavHeader& h) { h.fmt_size = 100000; }),
         four_frames16, 0, std::nullopt, 1, 0, 0, false, "past the end"},
        {"data before the format", with(hdr(1, 22050, 16), [](WavHeader& h) { h.data_first = true; }), four_frames16,
         0, std::nullopt, 1, 0, 0, false, "before the format"},
        {"cut inside the format chunk", hdr(1, 22050, 16), Bytes{}, 24, std::nullopt, 1, 0, 0, false, "past the end"},
        {"cut after the format chunk", hdr(1, 22050, 16), Bytes{}, 8, std::nullopt, 1, 0, 0, false, "no data chunk"},
        {"cut inside the RIFF header", hdr(1, 22050, 16), Bytes{}, 40, std::nullopt, 1, 0, 0, false, "RIFF header"},
    };
    for (const WavCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = test_sound::wav_bytes(c.header, c.data);
        // The min keeps the unsigned subtraction from wrapping if a cut is larger than the file.
        // For the rows without data the plain header is 44 bytes: a cut of 24 leaves 20, the
        // format chunk's own header without its body; a cut of 8 leaves 36, everything before the
        // data chunk; a cut of 40 leaves just the 4 magic bytes.
        file.resize(file.size() - std::min(c.cut, file.size()));
        auto got = read_wav(file);
        if (!c.frames) {
            // A failed ASSERT leaves the whole test, not just this round of the loop, so the rows
            // after it are not tried.
            ASSERT_FALSE(got.has_value());
            EXPECT_NE(got.error().find(c.reason), std::string::npos) << got.error();
            continue;
        }
        ASSERT_TRUE(got.has_value()) << got.error();
        EXPECT_EQ(got->pcm.frames(), *c.frames);
        EXPECT_EQ(got->pcm.channels, c.channels);
        EXPECT_EQ(got->pcm.rate, c.rate);
        // The row without samples decodes to an empty vector, where reading element 0 would be out
        // of bounds.
        if (*c.frames > 0) {
            EXPECT_EQ(got->pcm.samples[0], c.first);
        }
        EXPECT_EQ(got->note.has_value(), c.note);
    }
}

TEST(ReadWav, EightBitSamplesAreCentred) {
    auto got = read_wav(test_sound::wav_bytes(hdr(1, 8000, 8), four_frames8));
    ASSERT_TRUE(got);
    // Each byte is lowered by 128 and scaled by 256: 0xFF gives 127 * 256 = 32512, 0x00 gives
    // -32768 and 0x90, which is 144, gives 16 * 256 = 4096.
    EXPECT_EQ(got->pcm.samples, (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, 16 * 256}));
}

TEST(ReadWav, NotRiffOrNotWave) {
    Bytes file = test_sound::wav(22050, 1, {1, 2, 3});
    Bytes rifx = file;
    rifx[3] = 'X';
    Bytes avi = file;
    // Offset 8 is the form type, behind the 4 magic bytes and the 4-byte size, so this stays a
    // valid RIFF start that is not WAVE.
    std::copy_n("AVI ", 4, avi.begin() + 8);
    EXPECT_FALSE(read_wav(rifx));
    EXPECT_FALSE(read_wav(avi));
    // The .wav name does not help: bytes with an unknown magic are refused whatever the file is
    // called.
    EXPECT_FALSE(decode(rifx, "x.wav")) << "neither WAV, Ogg Vorbis nor MP3";
}

TEST(DecodeOgg, AToneComesBackAtItsRateChannelsAndLength) {
    struct Case {
        const char* name;
        std::uint32_t rate;
        std::uint8_t channels;
        double seconds, hz;
        std::optional<double> right_hz;
        std::size_t frames;
    };
    // The last column is rate times seconds, so 22050 * 0.5 gives 11025 frames.
    const Case cases[] = {
        {"stereo at 44.1 kHz", 44100, 2, 1.0, 440, 660, 44100},
        {"mono at 22.05 kHz", 22050, 1, 0.5, 300, std::nullopt, 11025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto samples = test_sound::tone(c.rate, c.channels, c.seconds, c.hz, 0.5, c.right_hz);
        auto got = decode_ogg(test_sound::ogg(c.rate, c.channels, samples));
        ASSERT_TRUE(got) << got.error();
        EXPECT_EQ(got->pcm.rate, c.rate);
        EXPECT_EQ(got->pcm.channels, c.channels);
        // The length must match exactly although Vorbis is lossy: sample values may shift, which
        // is why the peak below gets a tolerance around the tone's amplitude of 0.5, but no frame
        // may be added or lost.
        EXPECT_EQ(got->pcm.frames(), c.frames);
        EXPECT_FALSE(got->note);
        auto peak = *std::max_element(got->pcm.samples.begin(), got->pcm.samples.end());
        EXPECT_NEAR(peak / 32767.0, 0.5, 0.1);
    }
}

TEST(DecodeOgg, ACutFilePlaysWhatIsThereAndGarbageIsRefused) {
    // Long enough for several pages of audio behind the header pages.
    Bytes file = test_sound::ogg(44100, 2, test_sound::tone(44100, 2, 8.0, 440, 0.5, 1234));
    // The cut falls at half the bytes, not at half the time, so the checks ask only for more than
    // one second and less than the full eight.
    Bytes cut(file.begin(), file.begin() + std::ptrdiff_t(file.size() / 2));
    auto got = decode(cut, "cut.ogg");
    ASSERT_TRUE(got) << got.error();
    EXPECT_GT(got->pcm.frames(), 44100u);
    EXPECT_LT(got->pcm.frames(), 8 * 44100u);

    // Forty bytes end inside the first page: its 28-byte page header and the 30-byte Vorbis
    // identification packet need 58, so not even the rate is complete.
    Bytes headers_only(file.begin(), file.begin() + 40);
    EXPECT_FALSE(decode(headers_only, "short.ogg"));
    // The right magic followed by a constant filler, so a match on the first four bytes must not
    // be enough.
    Bytes garbage = {'O', 'g', 'g', 'S'};
    garbage.resize(5000, 0x5A);
    EXPECT_FALSE(decode(garbage, "garbage.ogg"));
}

TEST(DecodeMp3, SilentFramesDecodeToSilence) {
    for (bool id3 : {false, true}) {
        SCOPED_TRACE(id3 ? "behind an ID3 tag" : "bare");
        Bytes file = test_sound::mp3_silence(20, id3);
        EXPECT_EQ(sniff(file), Format::Mp3);
        auto got = decode(file, "quiet.mp3");
        ASSERT_TRUE(got) << got.error();
        EXPECT_EQ(got->pcm.rate, 44100u);
        EXPECT_EQ(got->pcm.channels, 2);
        // An MPEG-1 Layer III frame holds 1152 samples per channel, so 20 frames make 23040. Two
        // frames of leeway allow for what a decoder drops or adds at the ends.
        EXPECT_NEAR(double(got->pcm.frames()), 20.0 * 1152, 2 * 1152.0);
        EXPECT_TRUE(std::all_of(got->pcm.samples.begin(), got->pcm.samples.end(), [](std::int16_t s) { return s == 0; }));
    }
}

TEST(DecodeMp3, NoFramesIsRefused) {
    // Zeros contain no frame sync, and the .mp3 name alone must not get them accepted.
    EXPECT_FALSE(decode(Bytes(3000, 0), "zeros.mp3"));
    EXPECT_FALSE(decode(Bytes{}, "empty.mp3"));
}

TEST(Decode, UnknownFormatsAreRefused) {
    Bytes text = {'h', 'e', 'l', 'l', 'o'};
    auto got = decode(text, "hello.txt");
    ASSERT_FALSE(got);
    EXPECT_NE(got.error().find("neither"), std::string::npos);
}

// Random bytes behind each format's magic: every decoder answers, none crashes.
TEST(Decode, RandomBytesNeverCrash) {
    // The fixed seed yields the same bytes on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    // The four zeros fill the RIFF size field, which puts WAVE at offset 8 where a reader looks
    // for it; 0xFF 0xFB is how an MP3 frame header begins.
    const Bytes magics[] = {{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, {'O', 'g', 'g', 'S'}, {'I', 'D', '3'}, {0xFF, 0xFB}};
    for (const Bytes& magic : magics) {
        for (int round = 0; round < 30; ++round) {
            Bytes b = magic;
            std::size_t n = rng() % 4000;
            for (std::size_t i = 0; i < n; ++i) b.push_back(std::uint8_t(rng()));
            auto got = decode(b, "noise");
            // Noise may decode by chance, so success is no failure here; what must hold then is
            // that the samples divide into whole frames.
            if (got) {
                EXPECT_EQ(got->pcm.samples.size(), got->pcm.frames() * got->pcm.channels);
            }
        }
    }
}

}  // namespace
}  // namespace engine::audio
