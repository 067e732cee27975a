// The market window's background: a dark, grained, leather-like 384 x 384 picture made at
// start-up from tiling value noise on a thread of its own at a low weight, nothing read from
// the data folder.
#include <cmath>
#include <future>
#include <thread>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/sync/thread.hpp"
#include "market/art.hpp"
#include "market/systems.hpp"

namespace market {

namespace {

// Rounds half away from zero into 0..255.
std::uint8_t channel(double v) {
    const double r = std::round(v);  // std::round rounds halves away from zero
    return std::uint8_t(std::clamp(r, 0.0, 255.0));
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

double lattice(std::int64_t i, std::int64_t j, std::uint32_t period, std::uint32_t seed) {
    const auto wrap = [period](std::int64_t v) { return std::uint32_t(((v % period) + period) % period); };
    std::uint32_t n = (wrap(i) * 374761393u) ^ (wrap(j) * 668265263u) ^ seed;
    n ^= n >> 13;
    n *= 1274126177u;
    return double((n >> 16) ^ (n & 0xFFFFu)) / 65535.0;
}

double noise(double u, double v, std::uint32_t period, std::uint32_t seed) {
    const double fu = std::floor(u), fv = std::floor(v);
    const auto i = std::int64_t(fu), j = std::int64_t(fv);
    const double fx = u - fu, fy = v - fv;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = lerp(lattice(i, j, period, seed), lattice(i + 1, j, period, seed), sx);
    const double b = lerp(lattice(i, j + 1, period, seed), lattice(i + 1, j + 1, period, seed), sx);
    return lerp(a, b, sy);
}

std::array<std::uint8_t, 4> art_pixel(std::uint32_t row, std::uint32_t column) {
    const double x = double(column) / ART_SIZE, y = double(row) / ART_SIZE;
    double sum = 0;
    for (const Octave& o : OCTAVES) sum += o.weight * noise(o.frequency * x, o.frequency * y, o.frequency, o.frequency * OCTAVE_SEED);
    const double blotch = noise(4 * x, 4 * y, 4, BLOTCH_SEED);
    const double grain = noise(64 * (x + 0.35 * y), 64 * y, 64, GRAIN_SEED);
    const double fine = noise(192 * x, 192 * y, 192, FINE_SEED);
    const double r = (fine - 0.5) * 7 + (blotch * grain - 0.25) * 10 + (sum - 0.5) * 30;
    return {channel(r + 20), channel(0.95 * r + 18.5), channel(0.85 * r + 16), 255};
}

std::vector<std::uint8_t> art_pixels() {
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(ART_SIZE) * ART_SIZE * 4);
    for (std::uint32_t r = 0; r < ART_SIZE; ++r)
        for (std::uint32_t c = 0; c < ART_SIZE; ++c)
            for (std::uint8_t b : art_pixel(r, c)) out.push_back(b);
    return out;
}

void make_art(ecs::Commands commands) {
    // Either policy: where no thread can be started the picture is made when first taken.
    // Made on a thread of its own, it weighs little: it is only needed once the game is
    // entered, and at an even weight it took its part of a busy machine from the first frame.
    const std::thread::id starter = std::this_thread::get_id();
    commands.insert_resource(ArtWork{std::async(std::launch::async | std::launch::deferred, [starter] {
                                         if (std::this_thread::get_id() != starter) engine::sync::yield_to_frames();
                                         return art_pixels();
                                     }).share()});
}

void take_art(ecs::Commands commands, ecs::ResMut<assets::Images> images, std::optional<ecs::Res<ArtWork>> work) {
    if (!work) return;
    std::vector<std::uint8_t> px = (*work)->pixels.get();
    commands.remove_resource<ArtWork>();
    auto image = engine::render::Image::from_rgba(ART_SIZE, ART_SIZE, std::move(px), engine::render::Sampler::linear_repeat());
    if (!image) return engine::log::info("market: the background picture could not be made");
    commands.insert_resource(Art{images->add(std::move(*image))});
}

}  // namespace market
