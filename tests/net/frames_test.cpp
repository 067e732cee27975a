// Frames and ciphers: round trips against the test server's side of the key sets, the
// failure texts of the frame reader, the counter, the XOR chain and the line-wide switches.
#include "net/frames.hpp"
#include "net/session.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <random>

#include "mem_stream.hpp"
#include "support/server/test_server.hpp"

namespace {

using net::Bytes;
using net_test::MemStream;

Bytes packet(std::uint8_t kind, std::size_t body, std::mt19937& rng) {
    Bytes b(body);
    for (auto& x : b) x = std::uint8_t(rng());
    return testserver::frame(kind, b);
}

// A fresh line's switches for each test.
struct Switches : ::testing::Test {
    std::shared_ptr<net::Shared> line = std::make_shared<net::Shared>();
    net::Conn fresh() const { return net::Conn::fresh(false, line); }
};

struct RoundTrip : ::testing::TestWithParam<bool> {};

TEST_P(RoundTrip, ClientToServerAndBackPastCounterWrap) {
    bool kessa = GetParam();
    std::mt19937 rng(kessa ? 7 : 11);
    auto client_out = net::Modulus::to_server(kessa);
    auto client_in = net::Modulus::from_server(kessa);
    testserver::ServerCipher server(kessa);
    for (int i = 0; i < 300; ++i) {
        bool c4 = rng() % 2;
        // A C3 frame's one-byte length caps the body at 183 plain bytes once enciphered.
        std::size_t body = c4 ? rng() % 601 : rng() % 184;
        Bytes plain = packet(c4 ? net::C4 : net::C3, body, rng);

        MemStream up(net::encrypt(plain, client_out));
        auto got = server.read(up);
        ASSERT_TRUE(got) << "frame " << i << ": " << got.error();
        ASSERT_EQ(*got, plain) << "frame " << i;

        MemStream down(server.seal(plain));
        auto back = net::read_frame(down, client_in, std::nullopt);
        ASSERT_TRUE(back) << "frame " << i << ": " << back.error();
        ASSERT_EQ(*back, plain) << "frame " << i;
    }
    EXPECT_EQ(client_out.counter, 300 % 256);
    EXPECT_EQ(client_in.counter, 300 % 256);
}

TEST_P(RoundTrip, PlainFramesOnlyCarryTheChain) {
    bool kessa = GetParam();
    std::mt19937 rng(3);
    auto client_out = net::Modulus::to_server(kessa);
    testserver::ServerCipher server(kessa);
    for (std::uint8_t kind : {net::C1, net::C2}) {
        Bytes plain = packet(kind, 40, rng);
        Bytes wire = net::encrypt(plain, client_out);
        EXPECT_NE(wire, plain);
        EXPECT_EQ(wire.size(), plain.size());
        MemStream up(wire);
        EXPECT_EQ(server.read(up).value(), plain);
    }
    EXPECT_EQ(client_out.counter, 0);
}

INSTANTIATE_TEST_SUITE_P(Families, RoundTrip, ::testing::Values(false, true));

TEST(Encrypt, ShortPlainPacketsAreSentUnchanged) {
    auto keys = net::Modulus::to_server(false);
    Bytes c2{0xC2, 0x00, 0x04, 0xF3};
    Bytes c1{0xC1, 0x03, 0xF3};
    EXPECT_EQ(net::encrypt(c2, keys), c2);
    EXPECT_EQ(net::encrypt(c1, keys), c1);
}

TEST(Encrypt, ChainRunsOverEncipheredBytes) {
    auto keys = net::Modulus::to_server(false);
    Bytes p{0xC1, 0x05, 0x11, 0x22, 0x33};
    Bytes w = net::encrypt(p, keys);
    EXPECT_EQ(w[2], 0x11);  // the head code is never touched
    EXPECT_EQ(w[3], std::uint8_t(0x22 ^ 0x11 ^ keys.table[3]));
    EXPECT_EQ(w[4], std::uint8_t(0x33 ^ w[3] ^ keys.table[4]));
}

TEST(Encrypt, CounterByteLeadsTheBody) {
    auto keys = net::Modulus::to_server(false);
    auto server_in = net::Modulus::from(net::keys::inverted(net::keys::DEFAULT_TO_SERVER));
    for (int i = 0; i < 257; ++i) {
        Bytes w = net::encrypt({0xC3, 0x03, 0x0E}, keys);
        auto first = net::decipher_block(std::span(w).subspan(2).first<11>(), server_in);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->bytes[0], std::uint8_t(i)) << i;  // the 257th carries 0 again
    }
}

// Blocks worked out by hand from the cipher's steps with the default outgoing set, so a
// slip in the bit stream or the two check bytes shows even though both ends of the round
// trips above share the packing. Each row has a value with its bits 17-16 set.
TEST(Block, ElevenBytesWorkedOutByHand) {
    struct Case { Bytes chunk; std::array<std::uint8_t, 11> block; };
    const Case cases[] = {
        {{0x07, 0xC3, 0x11, 0x42, 0x99}, {0x1A, 0x66, 0x18, 0x2E, 0xD4, 0x45, 0xB1, 0xD9, 0x20, 0xCE, 0xF6}},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0x3C, 0x58, 0x92, 0xF4, 0xCC, 0xEF, 0x0D, 0xCA, 0x54, 0xCD, 0xF8}},
        {{0x00}, {0x11, 0xC7, 0x21, 0x87, 0x50, 0x8D, 0xB2, 0x68, 0x08, 0xC4, 0xF8}},
    };
    const auto out = net::Modulus::to_server(false);
    const auto in = net::Modulus::from(net::keys::inverted(net::keys::DEFAULT_TO_SERVER));
    for (const Case& c : cases) {
        EXPECT_EQ(net::encipher_block(c.chunk, out), c.block) << c.chunk.size() << " bytes";
        auto back = net::decipher_block(c.block, in);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->count, c.chunk.size());
        EXPECT_TRUE(std::equal(c.chunk.begin(), c.chunk.end(), back->bytes.begin()));
    }
}

TEST(Encrypt, OversizedC3IsDroppedNotWrapped) {
    auto keys = net::Modulus::to_server(false);
    Bytes p(300, 0);
    p[0] = 0xC3;
    EXPECT_TRUE(net::encrypt(p, keys).empty());
    // The dropped packet used no counter number: the next one still carries 0.
    EXPECT_EQ(keys.counter, 0);
    auto server_in = net::Modulus::from(net::keys::inverted(net::keys::DEFAULT_TO_SERVER));
    Bytes w = net::encrypt({0xC3, 0x03, 0x0E}, keys);
    EXPECT_EQ(net::decipher_block(std::span(w).subspan(2).first<11>(), server_in)->bytes[0], 0);
}

// The writer's form with scratch kept from packet to packet gives the very bytes of encrypt,
// whatever the scratch held before (a longer packet, a dropped one, a plain one).
TEST(Encrypt, IntoKeptScratchGivesTheSameBytes) {
    Bytes big(300, 0);
    big[0] = 0xC3;
    Bytes long_c4(40, 7);
    long_c4[0] = 0xC4;
    const std::vector<Bytes> packets = {{0xC3, 0x0C, 0x0E, 0x00, 1, 2, 3, 4, 5, 6, 0, 0}, long_c4, {0xC1, 0x04, 0xF1, 0x02}, big,
                                        {0xC3, 0x04, 0x0E, 0x01}, {}, {0xC3, 0x02}};
    auto plain_keys = net::Modulus::to_server(false), kept_keys = plain_keys;
    Bytes body, out;
    for (const Bytes& p : packets) {
        Bytes in = p;
        net::encrypt_into(in, kept_keys, body, out);
        EXPECT_EQ(out, net::encrypt(p, plain_keys)) << p.size();
        EXPECT_EQ(kept_keys.counter, plain_keys.counter);
    }
}

// A C3 frame of the server with one plain byte 0x42 behind the counter `counter`.
Bytes sealed(std::uint8_t counter, Bytes body = {0x42}) {
    auto out = net::Modulus::from(net::keys::inverted(net::keys::DEFAULT_FROM_SERVER));
    out.counter = counter;
    return net::seal(testserver::frame(net::C3, body), out);
}

struct ReadCase {
    const char* name;
    Bytes wire;
    const char* error;
};

class ReadFailures : public Switches, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadFailures, GiveTheirText) {
    net::Conn conn = fresh();
    MemStream s(GetParam().wire);
    auto f = conn.read(s);
    ASSERT_FALSE(f);
    EXPECT_EQ(f.error(), GetParam().error);
}

Bytes bad_count() {
    Bytes w = sealed(0);
    w[2 + 9] = std::uint8_t(w[2 + 10] ^ 0x3D ^ 9);  // count 9, check byte still right
    return w;
}
Bytes bad_check() {
    Bytes w = sealed(0);
    w[2 + 10] ^= 0x01;
    w[2 + 9] ^= 0x01;  // keep the count, break the check
    return w;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadFailures,
    ::testing::Values(ReadCase{"Closed", {}, "server closed the connection"},
                      ReadCase{"ClosedAfterOneByte", {0xC1}, "server closed the connection"},
                      ReadCase{"UnknownHeader", {0xC5, 0x04}, "bad packet type 0xc5"},
                      ReadCase{"ZeroHeader", {0x00, 0x04}, "bad packet type 0x00"},
                      ReadCase{"EmptyC3Body", {0xC3, 0x02}, "packet counter out of sync"},
                      ReadCase{"C3BodyOfTen", {0xC3, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "bad encrypted packet size"},
                      ReadCase{"C4BodyOfTwelve", {0xC4, 0, 15, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "bad encrypted packet size"},
                      ReadCase{"CountAboveEight", bad_count(), "bad block checksum"},
                      ReadCase{"CheckByteWrong", bad_check(), "bad block checksum"},
                      ReadCase{"CounterAhead", sealed(5), "packet counter out of sync"},
                      ReadCase{"TruncatedInsideFrame", {0xC1, 0x08, 0x01}, "end of stream inside a frame"},
                      ReadCase{"TruncatedLengthField", {0xC2, 0x00}, "end of stream inside a frame"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Switches, ReadErrorsBeforeAHeaderTellHowLongTheServerWasSilent) {
    // The silence goes on while the test runs: a loaded machine may add a tenth of a second.
    using ::testing::MatchesRegex;
    line->heard(std::chrono::steady_clock::now() - std::chrono::milliseconds(2460));
    net::Conn conn = fresh();
    MemStream closed;
    EXPECT_THAT(conn.read(closed).error(), MatchesRegex("server closed the connection, nothing from it for 2\\.[5-9] s"));
    MemStream reset;
    reset.error = "Connection reset by peer";
    EXPECT_THAT(conn.read(reset).error(), MatchesRegex("Connection reset by peer, nothing from it for 2\\.[5-9] s"));
    // Inside a frame the system's text stands alone.
    MemStream cut(Bytes{0xC1, 0x09, 0x00});
    cut.error = "Connection reset by peer";
    EXPECT_EQ(conn.read(cut).error(), "Connection reset by peer");
}

TEST_F(Switches, ReadShortLengthsGiveTheHeaderAlone) {
    for (std::uint8_t len : {0, 1}) {
        net::Conn conn = fresh();
        MemStream s(Bytes{0xC1, len, 0xC1, 0x03, 0x07});
        EXPECT_EQ(conn.read(s).value(), (Bytes{0xC1, len}));
        EXPECT_EQ(conn.read(s).value(), (Bytes{0xC1, 0x03, 0x07}));  // the next frame starts right after
    }
}

TEST_F(Switches, ReadDecipheredFrameKeepsItsHeaderAndNewLength) {
    net::Conn conn = fresh();
    MemStream s(sealed(0, {0xF3, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(conn.read(s).value(), (Bytes{0xC3, 13, 0xF3, 0x03, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(conn.recv_keys.counter, 1);
}

TEST_F(Switches, ReadBlockWithCountZeroAddsNothingButIsChecked) {
    auto server_out = net::Modulus::from(net::keys::inverted(net::keys::DEFAULT_FROM_SERVER));
    Bytes w = sealed(0);
    auto empty = net::encipher_block({}, server_out);
    w.insert(w.end(), empty.begin(), empty.end());
    w[1] = std::uint8_t(w.size());
    net::Conn conn = fresh();
    MemStream s(w);
    EXPECT_EQ(conn.read(s).value(), (Bytes{0xC3, 0x03, 0x42}));

    w[w.size() - 1] ^= 0x01;
    w[w.size() - 2] ^= 0x01;
    net::Conn again = fresh();
    MemStream bad(w);
    EXPECT_EQ(again.read(bad).error(), "bad block checksum");
}

// One buffer and one cipher scratch kept from frame to frame give each frame exactly as a
// fresh read does: a short frame after a long one keeps none of its bytes.
TEST_F(Switches, ReadIntoKeptBuffersGivesEachFrameAlone) {
    std::mt19937 rng(5);
    testserver::ServerCipher server(false);
    const std::vector<Bytes> plain = {packet(net::C1, 200, rng), packet(net::C1, 2, rng),  packet(net::C3, 150, rng),
                                      packet(net::C3, 1, rng),   packet(net::C2, 900, rng), Bytes{0xC1, 0x00},
                                      packet(net::C4, 600, rng), packet(net::C3, 3, rng),   packet(net::C1, 5, rng)};
    Bytes wire;
    for (const Bytes& p : plain) {
        const Bytes sent = p[0] == net::C3 || p[0] == net::C4 ? server.seal(p) : p;
        wire.insert(wire.end(), sent.begin(), sent.end());
    }
    net::Conn kept = fresh(), once = fresh();
    MemStream a(wire), b(wire);
    Bytes out;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        ASSERT_TRUE(kept.read_into(a, out)) << i;
        EXPECT_EQ(out, once.read(b).value()) << i;
        EXPECT_EQ(out, plain[i]) << i;
    }
}

// The pools of buffers handed between threads: a bounded count, a bounded room, and what
// comes out is empty whatever went in.
TEST(Spares, KeepAtMostTheirCountOfBuffersWithinTheirRoom) {
    net::Spares<Bytes> pool(2, 64);
    struct Case {
        std::size_t room;
        bool kept;
    };
    const Case cases[] = {{0, false}, {65, false}, {64, true}, {8, true}, {8, false}};  // the last one is past the count
    for (const Case& c : cases) {
        Bytes b;
        b.reserve(c.room);
        b.assign(c.room, 0xAB);
        EXPECT_EQ(pool.give(std::move(b)), c.kept) << c.room;
    }
    EXPECT_EQ(pool.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        Bytes b = pool.take();
        EXPECT_TRUE(b.empty());
        EXPECT_GE(b.capacity(), 8u);
    }
    EXPECT_EQ(pool.take().capacity(), 0u);
}

TEST_F(Switches, WaitDropsOtherFramesAndNeedsBothBytes) {
    net::Conn conn = fresh();
    MemStream s(Bytes{0xC1, 0x03, 0xF1, 0xC1, 0x04, 0xF1, 0x02, 0xC1, 0x05, 0xF1, 0x01, 0x01});
    EXPECT_EQ(conn.wait(s, 0xF1, 0x01).value(), (Bytes{0xC1, 0x05, 0xF1, 0x01, 0x01}));
    EXPECT_TRUE(conn.wait(s, 0xF1, 0x01).error().starts_with("server closed the connection, nothing from it for"));
}

TEST_F(Switches, MutedLineDropsFramesWithoutHearingThem) {
    line->mute();
    net::Conn conn = fresh();
    MemStream s(Bytes{0xC1, 0x03, 0x00, 0xC1, 0x03, 0x01});
    EXPECT_EQ(conn.read(s).error(), "server closed the connection");
    EXPECT_FALSE(line->heard_at());
    EXPECT_EQ(line->heard_count(), 0u);
    // Muting one line leaves the next one alone.
    auto next = std::make_shared<net::Shared>();
    net::Conn other = net::Conn::fresh(false, next);
    MemStream t(Bytes{0xC1, 0x03, 0x00});
    EXPECT_TRUE(other.read(t));
    EXPECT_TRUE(next->heard_at());
    EXPECT_EQ(next->heard_count(), 1u);
}

TEST(Send, WriteToAClosedPeerIsAnErrorNotASignal) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    net::Socket a(fds[0]);
    ::close(fds[1]);
    net::Conn conn = net::Conn::fresh(false, std::make_shared<net::Shared>());
    auto r = conn.send(a, Bytes{0xC1, 0x04, 0x0E, 0x00});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Broken pipe");
}

TEST(Xor3, CutsOrPadsThenScramblesEveryByte) {
    auto k = net::keys::CREDENTIALS;
    Bytes long_name = net::xor3("abcdefghijk", 10);
    ASSERT_EQ(long_name.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(long_name[i], std::uint8_t("abcdefghij"[i] ^ k[i % 3]));
    Bytes short_name = net::xor3("abc", 10);
    ASSERT_EQ(short_name.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(short_name[i], std::uint8_t((i < 3 ? "abc"[i] : 0) ^ k[i % 3]));
}

}  // namespace

namespace {

TEST_F(Switches, MutedWriterDropsQueuedPacketsAndAnEmptyOneStillClosesOurSide) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    net::Socket ours(fds[0]), peer(fds[1]);
    auto [tx, rx] = engine::sync::channel<Bytes>();
    line->mute();
    std::thread w(net::writer, std::move(rx), std::move(ours), net::Modulus::to_server(false), line);
    tx.send(Bytes{0xC1, 0x04, 0x0E, 0x00});
    tx.send(Bytes{0xC3, 0x04, 0x0E, 0x00});
    tx.send(Bytes{});
    w.join();
    std::uint8_t b = 0;
    auto r = peer.read_exact(std::span(&b, 1));
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().eof);
}

TEST(Writer, EndsWhenEverySenderIsGone) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    net::Socket ours(fds[0]), peer(fds[1]);
    auto [tx, rx] = engine::sync::channel<Bytes>();
    std::thread w(net::writer, std::move(rx), std::move(ours), net::Modulus::to_server(false),
                  std::make_shared<net::Shared>());
    tx.send(Bytes{0xC1, 0x04, 0x0E, 0x00});
    { auto gone = std::move(tx); }
    w.join();
    testserver::ServerCipher server(false);
    EXPECT_EQ(server.read(peer).value(), (Bytes{0xC1, 0x04, 0x0E, 0x00}));
    EXPECT_TRUE(server.read(peer).error().starts_with("server closed"));  // the handle was closed
}

}  // namespace
