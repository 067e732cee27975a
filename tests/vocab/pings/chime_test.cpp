// The ping chime: a WAV file any reader takes as 22,050 Hz mono 16-bit of 3,307 samples, a
// silent first sample, and the jump to the second tone with the pulse back at its top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/decode.hpp"
#include "vocab/pings/pings.hpp"

namespace pings {
namespace {

TEST(Chime, AWellFormedShortWav) {
    std::vector<std::uint8_t> wav = ping_wav();
    EXPECT_EQ(wav.size(), 6658u);
    auto got = engine::audio::read_wav(wav);
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(got->pcm.rate, 22050u);
    EXPECT_EQ(got->pcm.channels, 1);
    EXPECT_EQ(got->pcm.frames(), 3307u);
    EXPECT_FALSE(got->note);
    EXPECT_EQ(ping_wav(), wav) << "the same bytes every time";
}

TEST(Chime, ThreePulsesThatStartFromTheTop) {
    auto pcm = engine::audio::read_wav(ping_wav())->pcm;
    const auto& s = pcm.samples;
    EXPECT_EQ(s[0], 0);
    auto peak = [&](std::size_t from, std::size_t to) {
        int p = 0;
        for (std::size_t i = from; i < to; ++i) p = std::max(p, std::abs(int(s[i])));
        return p;
    };
    // Sample 1102 is the last of the first tone (t < 0.05 s); each 50-ms pulse decays, then
    // the next starts near the top again.
    int first = peak(0, 200), end_of_first = peak(1000, 1103), second = peak(1103, 1303), third = peak(2205, 2405);
    EXPECT_GT(first, int(0.6 * 32767));
    EXPECT_LE(first, int(0.8 * 32767) + 1);
    EXPECT_LT(end_of_first, first / 3);
    EXPECT_GT(second, 2 * end_of_first);
    EXPECT_LT(third, second) << "under the overall decay";
    // 1,400 Hz before 0.05 s, 2,100 Hz after: counted by zero crossings.
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    EXPECT_NEAR(crossings(100, 1100), 2 * 1400 * 1000 / 22050.0, 3);
    EXPECT_NEAR(crossings(1200, 2200), 2 * 2100 * 1000 / 22050.0, 3);
}

}  // namespace
}  // namespace pings
