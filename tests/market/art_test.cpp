// The market's generated background: its noise table, a picture that tiles from left to right,
// and the brown-grey tint every pixel keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "market/art.hpp"
#include "support/digest/digest.hpp"

namespace {

TEST(MarketArt, NoisesAreTheTable) {
    support::TableDigest d;
    for (const market::Octave& o : market::OCTAVES) d.row(o.frequency, o.weight, std::uint32_t(o.frequency * market::OCTAVE_SEED));
    d.row(4, market::BLOTCH_SEED);
    d.row(64, market::GRAIN_SEED);
    d.row(192, market::FINE_SEED);
    EXPECT_TRUE(d.check("280b6b8f0a517e50"));
}

TEST(MarketArt, EveryNoiseWrapsWithItsPeriodBothWays) {
    struct Noise {
        std::uint32_t period, seed;
    };
    const Noise noises[] = {{3, 3u * market::OCTAVE_SEED}, {96, 96u * market::OCTAVE_SEED}, {4, market::BLOTCH_SEED},
                            {64, market::GRAIN_SEED},      {192, market::FINE_SEED}};
    for (const Noise& n : noises)
        for (double t : {0.0, 0.3, 1.7, 2.5})
            for (double v : {0.0, 0.45, 1.9}) {
                EXPECT_NEAR(market::noise(t + n.period, v, n.period, n.seed), market::noise(t, v, n.period, n.seed), 1e-9)
                    << n.period << " at " << t;
                EXPECT_NEAR(market::noise(t, v + n.period, n.period, n.seed), market::noise(t, v, n.period, n.seed), 1e-9)
                    << n.period << " at " << v;
            }
    EXPECT_DOUBLE_EQ(market::lattice(-1, 0, 4, 7), market::lattice(3, 0, 4, 7)) << "below zero too";
}

// Every pixel's colour, a row of the picture to a digest row, as worked out once from the
// noise's design: the tiling and tint checks below pass with a wrong hash or a wrong mix.
TEST(MarketArt, ThePictureIsTheDesignsToTheLastPixel) {
    const auto px = market::art_pixels();
    ASSERT_EQ(px.size(), 589'824u);
    support::TableDigest d;
    for (std::uint32_t r = 0; r < market::ART_SIZE; ++r) {
        std::vector<unsigned> rgb;
        for (std::size_t i = std::size_t(r) * market::ART_SIZE * 4; i < std::size_t(r + 1) * market::ART_SIZE * 4; i += 4)
            rgb.insert(rgb.end(), {px[i], px[i + 1], px[i + 2]});
        d.row(r, rgb);
    }
    EXPECT_TRUE(d.check("922a213926fabc78"));
}

TEST(MarketArt, PictureTilesFromLeftToRightAndKeepsItsTint) {
    const auto px = market::art_pixels();
    ASSERT_EQ(px.size(), 589'824u);
    for (std::uint32_t r = 0; r < market::ART_SIZE; r += 7)
        EXPECT_EQ(market::art_pixel(r, market::ART_SIZE), market::art_pixel(r, 0)) << "row " << r;
    std::size_t differ = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) {
        ASSERT_EQ(px[i + 3], 255);
        const double r = double(px[i]) - 20;  // R as rounded
        EXPECT_LE(std::abs(px[i + 1] - (0.95 * r + 18.5)), 1.5) << "pixel " << i / 4;
        EXPECT_LE(std::abs(px[i + 2] - (0.85 * r + 16)), 1.5) << "pixel " << i / 4;
        differ += px[i] != px[0];
    }
    EXPECT_GT(differ, px.size() / 8) << "grained, not flat";
}

}  // namespace
