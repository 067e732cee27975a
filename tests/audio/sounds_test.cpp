// The sound cache (read once, a miss recorded and never retried, the ping made in memory, no
// path outside the data folder), playing times measured from bytes, panned copies, the item
// pick-up sound, and the variant and track tables against the written ones.
#include <cmath>
#include <filesystem>

#include "audio/audio.hpp"
#include "engine/audio/source.hpp"
#include "fixture.hpp"
#include "items/item.hpp"
#include "tests/audio/logged.hpp"
#include "vocab/pings/pings.hpp"
#include "support/digest/digest.hpp"

namespace audio::tests {

using namespace logged::audio;
namespace {

using test_sound::Bytes;

// Asks the sound cache directly, without messages or frames in between. The app is started in
// SetUp because the cache and its assets are read as resources of the running world.
class Cache : public AudioApp {
protected:
    void SetUp() override {
        AudioApp::SetUp();
        start();
    }
    // An empty result stands for a miss and for a refused path alike; the log tells the two apart.
    std::optional<SoundHandle> get(std::string_view path) {
        return app.world().resource<Sounds>().get(app.world().resource<SoundAssets>(), path);
    }
    // A view of the bytes held by the asset store, not a copy, so it must not outlive the asset.
    std::span<const std::uint8_t> bytes(SoundHandle h) {
        return app.world().resource<SoundAssets>().get(h).bytes();
    }
};

TEST_F(Cache, AFileIsReadOnceAndKeptForTheRun) {
    wav("Sound/eThunder.wav");
    auto first = get("Sound/eThunder.wav");
    ASSERT_TRUE(first);
    // With the file gone, the second request can succeed only from what the first one kept.
    std::filesystem::remove(root / "Data/Sound/eThunder.wav");
    auto again = get("Sound/eThunder.wav");
    ASSERT_TRUE(again);
    EXPECT_EQ(*first, *again);
    EXPECT_EQ(app.world().resource<SoundAssets>().len(), 1u);
}

TEST_F(Cache, AMissingFileIsLoggedOnceAndNeverRetried) {
    EXPECT_FALSE(get("Sound/eNothing.wav"));
    wav("Sound/eNothing.wav");  // appears later: still a miss for this run
    EXPECT_FALSE(get("Sound/eNothing.wav"));
    EXPECT_EQ(log.count(MISSING, "Sound/eNothing.wav"), 1);
    // The miss takes an entry in the cache like any sound, and that entry is what stops a second
    // look at the disk.
    EXPECT_EQ(app.world().resource<Sounds>().cache.size(), 1u);
}

TEST_F(Cache, ThePingIsMadeInMemory) {
    auto h = get("Synth/ping.wav");
    ASSERT_TRUE(h);
    std::span<const std::uint8_t> b = bytes(*h);
    Bytes want = pings::ping_wav();
    // Given both ends of both ranges, std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(b.begin(), b.end(), want.begin(), want.end()));
    EXPECT_FALSE(log.has(MISSING));
}

TEST_F(Cache, PathsOutsideTheDataFolderAreRefused) {
    // A real file just outside the Data folder, so that a path climbing out of it would find
    // something to read.
    put(root / "secret.wav", "RIFF");
    for (const char* path : {"../secret.wav", "Sound/../../secret.wav", "/etc/passwd", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(get(path));
    }
    // One line for each of the four paths, and as refusals, not as missing files.
    EXPECT_EQ(log.count(REFUSED), 4);
}

// [SECTION] Playing times

TEST(WavSecs, FromTheChunkSizes) {
    using test_sound::WavHeader;
    // The base case is mono at 1000 samples a second, which is 2000 bytes a second with 16-bit
    // samples. Each case changes one thing through f.
    auto header = [](auto f) {
        WavHeader h;
        h.channels = 1;
        h.rate = 1000;
        f(h);
        return h;
    };
    // 4000 bytes at 2000 a second last 2 s. With a header that claims 500 bytes a second they last
    // 8 s.
    Bytes two_seconds(4000, 0);
    // Cuts a file down to n bytes. At 36, the 12 bytes of the RIFF header and the 24 of the format
    // chunk remain, and the data chunk is gone.
    auto cut = [](Bytes b, std::size_t n) {
        b.resize(n);
        return b;
    };
    struct Case {
        const char* name;
        Bytes file;
        std::optional<float> secs;
    } cases[] = {
        {"plain", test_sound::wav_bytes(header([](WavHeader&) {}), two_seconds), 2.0f},
        {"a chunk before the data", test_sound::wav_bytes(header([](WavHeader& h) { h.extra_chunk = "odd"; }), two_seconds), 2.0f},
        {"data chunk past the end", test_sound::wav_bytes(header([](WavHeader& h) { h.data_size = 100000; }), two_seconds), 2.0f},
        {"byte rate from the header", test_sound::wav_bytes(header([](WavHeader& h) { h.byte_rate = 500; }), two_seconds), 8.0f},
        {"byte rate 0", test_sound::wav_bytes(header([](WavHeader& h) { h.byte_rate = 0; }), two_seconds), std::nullopt},
        {"data before the format", test_sound::wav_bytes(header([](WavHeader& h) { h.data_first = true; }), two_seconds), std::nullopt},
        {"no data chunk", cut(test_sound::wav_bytes(header([](WavHeader&) {}), {}), 36), std::nullopt},
        {"not RIFF", Bytes(60, 'x'), std::nullopt},
        {"too short", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Exact comparison is fine here, as 2 and 8 are exact in a float. A data size past the end
        // of the file counts only the bytes that are there: 100000 would otherwise give 50 s.
        EXPECT_EQ(wav_secs(c.file), c.secs);
    }
}

TEST(OggSecs, TheLastGranuleOverTheRate) {
    // Three seconds are 66150 samples. The last page's granule position counts them, and over the
    // rate of 22050 that is 3 s again.
    Bytes file = test_sound::ogg(22050, 1, test_sound::tone(22050, 1, 3.0, 440));
    auto secs = ogg_secs(file);
    ASSERT_TRUE(secs);
    EXPECT_NEAR(*secs, 3.0f, 0.001f);
    EXPECT_FALSE(ogg_secs(test_sound::mp3_silence(10)));
    EXPECT_FALSE(ogg_secs(Bytes{'O', 'g', 'g', 'S', 0, 0, 0}));
    EXPECT_FALSE(wav_secs(file)) << "an Ogg file is no WAV";
}

// [SECTION] Panned copies

std::vector<std::int16_t> samples_of(const Bytes& wav) {
    std::vector<std::int16_t> out;
    // Samples start after the 44-byte header of a plain WAV and are stored low byte first. An odd
    // byte at the end is left out.
    for (std::size_t i = 44; i + 1 < wav.size(); i += 2) out.push_back(std::int16_t(wav[i] | (wav[i + 1] << 8)));
    return out;
}

TEST(Panned, CentreKeepsLeftDoublesPowerAndRightIsClamped) {
    Bytes mono = test_sound::wav(22050, 1, {1000, -1000, 30000});
    auto centre = panned(mono, 0);
    ASSERT_TRUE(centre);
    // Three mono samples become three stereo frames of 4 bytes each, 12 bytes after the header.
    EXPECT_EQ(centre->size(), 44u + 12);
    EXPECT_EQ(samples_of(*centre), (std::vector<std::int16_t>{1000, 1000, -1000, -1000, 30000, 30000}));
    EXPECT_TRUE(wav_secs(*centre)) << "a well-formed stereo WAV";

    // Step -10 is a pan of -1.0, fully left. That side is scaled by the square root of 2, so 1000
    // becomes 1414, and 30000 would become 42426 and is held at 32767. The other side is silent.
    auto left = panned(mono, -10);
    ASSERT_TRUE(left);
    EXPECT_EQ(samples_of(*left), (std::vector<std::int16_t>{1414, 0, -1414, 0, 32767, 0}));
    // Steps beyond 10 count as fully right, so 127 gives the mirror image of -10.
    auto right = panned(mono, 127);
    ASSERT_TRUE(right);
    EXPECT_EQ(samples_of(*right), (std::vector<std::int16_t>{0, 1414, 0, -1414, 0, 32767}));
}

TEST(Panned, StereoSidesAreScaledOnTheirOwn) {
    Bytes stereo = test_sound::wav(44100, 2, {1000, 2000, 3000, 4000, 99});  // the half frame is dropped
    auto half = panned(stereo, 5);
    ASSERT_TRUE(half);
    // Step 5 is a pan of 0.5, an angle of 1.5 * 45 = 67.5 degrees. The left factor is about 0.541
    // and the right 1.307, so the first frame 1000, 2000 becomes 541, 2613. At the centre both
    // factors are 1.
    float l = std::cos(1.5f * 3.14159265f / 4) * std::sqrt(2.0f), r = std::sin(1.5f * 3.14159265f / 4) * std::sqrt(2.0f);
    EXPECT_EQ(samples_of(*half), (std::vector<std::int16_t>{std::int16_t(std::round(1000 * l)), std::int16_t(std::round(2000 * r)),
                                                             std::int16_t(std::round(3000 * l)), std::int16_t(std::round(4000 * r))}));
    // Bytes 24 and 25 are the low half of the sample rate, low byte first, and 44100 still fits in
    // them.
    EXPECT_EQ((*half)[24] | ((*half)[25] << 8), 44100) << "the source's rate";
}

TEST(Panned, OnlySixteenBitPcm) {
    test_sound::WavHeader eight;
    eight.bits = 8;
    // Eight-bit samples, an Ogg file and no bytes at all each give no copy instead of a wrong one.
    EXPECT_FALSE(panned(test_sound::wav_bytes(eight, Bytes(10, 128)), 0));
    EXPECT_FALSE(panned(test_sound::ogg(22050, 1, test_sound::tone(22050, 1, 0.2, 440)), 0));
    EXPECT_FALSE(panned(Bytes{}, 0));
}

TEST(PanStep, RoundsHalvesAwayAndClamps) {
    // A step is a tenth of pan: 0.04 is 0.4 steps and goes to 0, while 0.05 is half a step and
    // goes to 1. Far values stop at the limits of a signed byte, where 300 becomes 127.
    EXPECT_EQ(pan_step(0.04f), 0);
    EXPECT_EQ(pan_step(-0.05f), -1);
    EXPECT_EQ(pan_step(0.05f), 1);
    EXPECT_EQ(pan_step(30.0f), 127);
    EXPECT_EQ(pan_step(-30.0f), -128);
}

// [SECTION] Item sounds

// The five-byte record: group and the index's high nibble, the index's low byte, level,
// durability, flags (none).
Bytes item(std::uint8_t group, std::uint16_t number) {
    // Group 14 with index 13 gives 0xE0, 0x0D. An index above 255 puts its upper bits in the low
    // half of the first byte, so 300 in the same group gives 0xE1, 0x2C.
    return Bytes{std::uint8_t((group << 4) | ((number >> 8) & 0x0F)), std::uint8_t(number & 0xFF), 0, 1, 0};
}

TEST(ItemSound, JewelsRingTheGem) {
    const std::pair<std::pair<int, int>, std::string_view> rows[] = {
        {{14, 13}, "Sound/eGem.wav"}, {{14, 14}, "Sound/eGem.wav"}, {{14, 16}, "Sound/eGem.wav"},
        {{14, 22}, "Sound/eGem.wav"}, {{14, 31}, "Sound/eGem.wav"}, {{12, 15}, "Sound/eGem.wav"},
        {{14, 41}, "Sound/Jewel_Sound.wav"}, {{14, 3}, "fallback"}, {{12, 14}, "fallback"}, {{0, 13}, "fallback"},
    };
    for (const auto& [kind, want] : rows) {
        SCOPED_TRACE(testing::Message() << kind.first << "/" << kind.second);
        Bytes b = item(std::uint8_t(kind.first), std::uint16_t(kind.second));
        // Checks first that the record decodes to the wanted group and number. Otherwise a badly
        // built one would also give the fallback, and those rows would pass for the wrong reason.
        auto decoded = items::decode(b);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->group, kind.first);
        ASSERT_EQ(decoded->number, kind.second);
        EXPECT_EQ(item_sound(b, "fallback"), want);
    }
    EXPECT_EQ(item_sound(Bytes{1, 2}, "fallback"), "fallback") << "bytes that do not decode";
}

// [SECTION] Tables

TEST(Tables, VariantsAsWritten) {
    support::TableDigest d;
    // The first entry of a row is the track's own path and serves as its key, which is also the
    // one path variants() answers to.
    for (auto row : VARIANTS) d.row(row.front(), row);
    EXPECT_EQ(d.rows(), 7u);
    // The digest stands for the table's whole content, so a deliberate change to a row needs a new
    // value here.
    EXPECT_TRUE(d.check("85fe7bf523e97bd3"));
    EXPECT_EQ(variants("Music/dideredorev_fort.ogg").size(), 3u);
    EXPECT_TRUE(variants("Music/dideredorev_fort2.ogg").empty()) << "only the track's own path has variants";
    EXPECT_TRUE(variants("Music/main_theme.mp3").empty());
}

TEST(Tables, TracksAsWritten) {
    support::TableDigest d;
    // The position serves as the key, so moving a track to another place counts as a change too.
    for (std::size_t i = 0; i < TRACKS.size(); ++i) d.row(i, TRACKS[i]);
    EXPECT_EQ(d.rows(), 30u);
    EXPECT_TRUE(d.check("c1303b66bee08983"));
}

}  // namespace
}  // namespace audio::tests
