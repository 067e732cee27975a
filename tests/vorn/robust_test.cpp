// Truncated and corrupted files for every decoder: none may crash, and none may allocate
// more than the file could hold (counted through a replaced operator new).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

#include "engine/base/bytes.hpp"
#include "fuzz/parse_all.hpp"
#include "support/formats/formats.hpp"

// The replaced operators pair malloc with free; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<std::size_t> allocated{0};
}  // namespace

void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocated.fetch_add(n, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc{};
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

namespace tf = test_formats;
using formats_fuzz::Parser;

// Bytes allocated by one parse.
std::size_t measure(Parser p, std::span<const std::uint8_t> data) {
    allocated = 0;
    counting = true;
    bool kept = true;
    formats_fuzz::parse(p, data, [&](bool k) { kept = kept && k; });
    counting = false;
    EXPECT_TRUE(kept) << "a decoder result breaks its promise";
    return allocated;
}

// What a file of n bytes may make a decoder allocate: a generous multiple of its size, plus
// a little; the world decoders also fill fixed planes (light and heights about 1 MiB).
std::size_t budget(Parser p, std::size_t n) {
    const bool world = p == Parser::Heights || p == Parser::Walk || p == Parser::Terrain;
    return 64 * n + (world ? (4u << 20) : (64u << 10));
}

struct Sample {
    const char* name;
    Parser parser;
    tf::Bytes file;
};

std::vector<Sample> samples() {
    tf::Model m = tf::tiny_model(3);
    m.actions[0].lock = true;
    m.meshes.push_back(tf::pieces_mesh(14, 2));
    tf::Bone dummy;
    dummy.dummy = true;
    m.bones.push_back(dummy);
    const tf::Pic pic = tf::Pic::pattern(7, 5);
    tf::Bytes rle = tf::ozt_rle(tf::Pic::solid(40, 3, 1, 2, 3));
    tf::Bytes rle_packets(rle.begin() + 22, rle.end());
    rle_packets.insert(rle_packets.begin(), {0x01, 0xE0});
    const std::vector<tf::Obj> objs{{1, {1, 2, 3}, {4, 5, 6}, 1}, {2, {7, 8, 9}, {0, 0, 0}, 2}};
    return {
        {"ozj png", Parser::Ozj, tf::ozj(pic)},
        {"ozj jpeg", Parser::Ozj, tf::ozj(pic, tf::Payload::Jpeg)},
        {"ozt raw", Parser::Ozt, tf::ozt(pic)},
        {"ozt rle", Parser::Ozt, tf::ozt_rle(pic)},
        {"rle packets", Parser::Rle, rle_packets},
        {"bmd 10", Parser::Bmd, tf::bmd10(m)},
        {"bmd 12", Parser::Bmd, tf::bmd12(m)},
        {"objects", Parser::Objects, tf::objects_file(5, objs)},
        {"att narrow", Parser::Att, tf::att_file(tf::att_narrow_plain(tf::Bytes(300, 7)))},
        {"ozt by its extension", Parser::Texture, [&] {
             tf::Bytes f{3};  // "Ozt"
             const auto ozt = tf::ozt(pic);
             f.insert(f.end(), ozt.begin(), ozt.end());
             return f;
         }()},
    };
}

TEST(Robust, EveryTruncationIsRefusedOrParsedWithinBudget) {
    for (const auto& s : samples()) {
        for (std::size_t n = 0; n <= s.file.size(); ++n) {
            const std::span<const std::uint8_t> cut(s.file.data(), n);
            const std::size_t used = measure(s.parser, cut);
            ASSERT_LE(used, budget(s.parser, n)) << s.name << " cut to " << n;
        }
    }
}

TEST(Robust, CorruptedBytesNeverCrashOrOverallocate) {
    std::mt19937 rng(1234);
    for (const auto& s : samples()) {
        for (int round = 0; round < 400; ++round) {
            tf::Bytes f = s.file;
            const int flips = 1 + int(rng() % 4);
            for (int i = 0; i < flips; ++i) {
                auto& b = f[rng() % f.size()];
                b = (round % 3 == 0) ? std::uint8_t(0xFF) : (round % 3 == 1) ? std::uint8_t(0x80) : std::uint8_t(rng());
            }
            ASSERT_LE(measure(s.parser, f), budget(s.parser, f.size())) << s.name << " round " << round;
        }
    }
}

TEST(Robust, LargeWorldFilesWithinBudget) {
    const tf::Bytes height(vorn::CELLS + 7, 3);
    const tf::Bytes walk = tf::walk_map(tf::Bytes(vorn::CELLS, 1));
    EXPECT_LE(measure(Parser::Heights, height), budget(Parser::Heights, height.size()));
    EXPECT_LE(measure(Parser::Walk, walk), budget(Parser::Walk, walk.size()));
    EXPECT_LE(measure(Parser::Terrain, tf::Bytes(200'000, 9)), budget(Parser::Terrain, 200'000));
}

TEST(Robust, CraftedCountsAreRefusedBeforeAllocating) {
    // Maximal counts in tiny files: a BMD claiming 32767 meshes, an OZT of 65535 x 65535,
    // run-length data asking for 256 KiB from five bytes, an object file of 32767 records.
    bytes::Writer bmd;
    bmd.text("BMD").u8(10).zeros(32).i16le(32767).i16le(32767).i16le(32767);
    struct Case {
        const char* name;
        Parser parser;
        tf::Bytes file;
    } cases[] = {
        {"bmd counts", Parser::Bmd, bmd.take()},
        {"ozt size", Parser::Ozt, tf::ozt_rle_raw(65535, 65535, tf::Bytes{0xFF, 1, 2, 3, 4})},
        {"rle wanted", Parser::Rle, tf::Bytes{0xFF, 0xFF, 0xFF, 1, 2, 3, 4}},
        {"objects", Parser::Objects, tf::scramble_a(tf::Bytes{5, 0, 0xFF, 0x7F, 1, 2, 3})},
    };
    for (const auto& c : cases) EXPECT_LE(measure(c.parser, c.file), budget(c.parser, c.file.size())) << c.name;
}

}  // namespace
