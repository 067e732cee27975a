// The session's pure steps: character records and appearance, the create answer, login
// packet and answers, account spellings, the proof name and identity answer, dialing.
#include <gtest/gtest.h>

#include "net/session.hpp"
#include "support/server/test_server.hpp"

namespace {

using net::Bytes;

// A list frame of `count` records of `size` bytes with the class byte `c` at record offset 15.
Bytes list_frame(std::size_t count, std::size_t size, std::uint8_t c) {
    // The header is eight bytes with the count at offset 6; the records follow directly.
    Bytes f{0xC1, 0, 0xF3, 0x00, 0, 0, std::uint8_t(count), 0};
    for (std::size_t i = 0; i < count; ++i) {
        Bytes r(size, 0);
        r[1] = 'A';
        // Records under 16 bytes have no room for the class byte, and writing it would run past
        // the end.
        if (size > 15) r[15] = c;
        f.insert(f.end(), r.begin(), r.end());
    }
    // The length is a single byte, so a frame built here must stay within 255. Three records of 44
    // bytes give 8 + 132 = 140.
    f[1] = std::uint8_t(f.size());
    return f;
}

// The byte is as it stands in the record. The raw class is what it holds before being mapped to
// the class number the game uses.
struct ClassCase {
    std::size_t size;
    std::uint8_t byte;
    std::uint32_t class_;
    std::uint8_t stage;
    std::uint8_t raw;
};

// For 0x0D the raw class is 13 >> 2 = 3, which gives class 4, and its low bits of 1 mean stage 3.
// With raw class 1 the same low bits mean stage 1. Raw classes 5 and 12 both come out as class 2.
TEST(Roster, ClassAndStageRules) {
    const ClassCase cases[] = {
        {16, 0x00, 1, 1, 0},  {16, 0x06, 2, 2, 1},  {16, 0x07, 2, 3, 1},  {16, 0x05, 2, 1, 1},
        {16, 0x0D, 4, 3, 3},  {16, 0x11, 5, 3, 4},  {16, 0x14, 2, 1, 5},  {16, 0x30, 2, 1, 12},
        {34, 0x0D << 3, 4, 3, 3},  // 34-byte records carry the class byte shifted left by 3
        {44, 0x09, 3, 1, 2},
    };
    for (const auto& c : cases) {
        auto l = net::roster(list_frame(1, c.size, c.byte));
        ASSERT_TRUE(l);
        ASSERT_EQ(l->size(), 1u) << int(c.byte);
        EXPECT_EQ((*l)[0].info.class_, c.class_) << int(c.byte);
        EXPECT_EQ((*l)[0].info.stage, c.stage) << int(c.byte);
        EXPECT_EQ((*l)[0].raw_class, c.raw) << int(c.byte);
    }
}

TEST(Roster, RecordsMustFitAndBeLongEnough) {
    EXPECT_TRUE(net::roster(list_frame(3, 15, 0))->empty());  // records under 16 bytes are not used
    Bytes f = list_frame(2, 44, 0);
    // The frame has 96 bytes, so (96 - 8) / 3 = 29. The second record then starts 29 bytes into
    // the first 44-byte one, where the name bytes are zero.
    f[6] = 3;  // the record size follows from the count: three records of 29 bytes
    auto three = net::roster(f);
    ASSERT_EQ(three->size(), 3u);
    EXPECT_EQ((*three)[1].info.name, "");  // the second record starts inside the first one's bytes
    // A count of zero must not be used as a divisor; the answer is an empty list, not an error.
    Bytes none = list_frame(0, 44, 0);
    EXPECT_TRUE(net::roster(none)->empty());
}

TEST(Roster, FrameTooShortForRecordsIsRefusedNotWrapped) {
    // Seven bytes are one fewer than the header, so an unsigned size minus 8 would wrap to a huge
    // number. With a count of 0, as below, no records are needed and the same length is accepted.
    Bytes seven{0xC1, 0x07, 0xF3, 0x00, 0x00, 0x00, 0x02};
    EXPECT_FALSE(net::roster(seven));
    Bytes empty{0xC1, 0x07, 0xF3, 0x00, 0x00, 0x00, 0x00};
    EXPECT_TRUE(net::roster(empty)->empty());
}

TEST(Roster, NamesStopAtZeroAndReplaceBadUtf8) {
    Bytes f = list_frame(1, 16, 0);
    // The literal is split so that the "a" is not taken as another hex digit of the escape before
    // it.
    const char name[] = "Ze\xff" "a\0zz";
    // Six bytes take in the zero and one "z" after it, which must not show up in the name. The bad
    // byte turns into U+FFFD, three bytes in UTF-8.
    std::copy_n(name, 6, f.begin() + 8 + 1);
    EXPECT_EQ((*net::roster(f))[0].info.name, "Ze\xEF\xBF\xBD" "a");
}

TEST(Appearance, SlotsDecodeAndEmptyOnesStayEmpty) {
    // The slots start at offset 2. Seven slots of three bytes reach offset 22, and two slots of
    // two bytes fill 23 to 26, which makes 27.
    std::array<std::uint8_t, 27> q;
    q.fill(0xFF);
    q[2] = 0x2F, q[3] = 0x01, q[4] = 0x0F;  // group 2, index 0xF01, level code 0 (under 16), flag set
    q[5] = 0x10, q[6] = 0x02, q[7] = 0x18;  // group 1, index 2, level (0x18 >> 3) | 1 = 3
    q[23] = 0xFF, q[24] = 0x00;             // only one byte 0xFF: not empty
    auto w = net::appearance_equip(q);
    EXPECT_EQ(w[0], (net::Worn{0xF01, 2, 0, 0, true}));
    EXPECT_EQ(w[1], (net::Worn{2, 1, 3, 0, true}));
    for (int i = 2; i < 7; ++i) EXPECT_FALSE(w[i]) << i;
    // 0xFF 0x00 is read like other data: group 15, and index 0xF00 from the low nibble and the
    // zero byte.
    EXPECT_EQ(w[7], (net::Worn{0xF00, 15, 0, 0, false}));
    EXPECT_FALSE(w[8]);
    // A block cut short leaves the missing slots empty.
    auto cut = net::appearance_equip(std::span(q).first(6));
    EXPECT_TRUE(cut[0]);
    EXPECT_FALSE(cut[1]);
}

// 0xA8 >> 5 = 5 is the raw class and (0xA8 >> 3) & 3 = 1 the low bits. The level of 400 needs two
// bytes.
TEST(Created, DecodesTheNewCharacter) {
    auto c = net::created(testserver::created("Nadi", 400, 0xA8));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->info.name, "Nadi");
    EXPECT_EQ(c->info.level, 400);
    EXPECT_EQ(c->raw_class, 5);
    EXPECT_EQ(c->info.class_, 2u);  // 0xA0 and up
    EXPECT_EQ(c->info.stage, 1);
    EXPECT_FALSE(net::created(testserver::c1(0xF3, 0x01, {1, 'x'})));  // too short
}

// The account is at 4 to 13, the password at 14 to 33, the version at 38 to 42 and the serial at
// 43 to 58. The two credentials are scrambled separately, each padded to its full width first.
TEST(Login, PacketLayout) {
    Bytes p = net::login_packet("hero", "pw");
    ASSERT_EQ(p.size(), 60u);
    EXPECT_EQ(p[1], 60);
    EXPECT_EQ(Bytes(p.begin() + 4, p.begin() + 14), net::xor3("hero", 10));
    EXPECT_EQ(Bytes(p.begin() + 14, p.begin() + 34), net::xor3("pw", 20));
    EXPECT_EQ(std::string(p.begin() + 38, p.begin() + 43), net::keys::LOGIN_VERSION);
    EXPECT_EQ(std::string(p.begin() + 43, p.begin() + 59), net::keys::SERIAL);
}

TEST(Select, NameIsCutAtACharacterBoundary) {
    EXPECT_EQ(net::select_packet("Ayla"), (Bytes{0xC1, 0x0E, 0xF3, 0x03, 'A', 'y', 'l', 'a', 0, 0, 0, 0, 0, 0}));
    // Ten bytes would end inside the two-byte letter: it is left out whole.
    EXPECT_EQ(net::select_packet("abcdefghi\xC3\xA9"),
              (Bytes{0xC1, 0x0E, 0xF3, 0x03, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 0}));
}

// There are two layers: an error means the reply could not be read, while a value holds either the
// refusal text or nothing when the login succeeded. Codes without a text of their own, 9 among
// them, show their number.
TEST(Login, AnswerCodes) {
    struct Case {
        std::uint8_t code;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {0, "Wrong password."},
        {1, std::nullopt},
        {2, "That account doesn't exist."},
        {3, "That account is already connected."},
        {4, "The server is full."},
        {5, "That account is blocked."},
        {6, "This client version is not accepted."},
        {7, "The server couldn't log you in (connection error). Try again."},
        {8, "Too many failed attempts."},
        {9, "Login refused (code 9)."},
        {10, "The High XP Playground is for Golden Members. Become one in the Kessa Gold shop."},
        {11, "Login refused (code 11)."},
        {255, "Login refused (code 255)."},
    };
    for (const auto& c : cases) EXPECT_EQ(net::login_refused(testserver::c1(0xF1, 0x01, {c.code})).value(), c.text);
    EXPECT_EQ(net::login_refused(Bytes{0xC1, 0x04, 0xF1, 0x01}).error(), "short login reply");
}

// A name already in small letters gives one spelling, so it is not sent twice.
TEST(Login, Spellings) {
    EXPECT_EQ(net::login_names("Hero"), (std::vector<std::string>{"hero", "Hero"}));
    EXPECT_EQ(net::login_names("hero"), (std::vector<std::string>{"hero"}));
}

// Letters become small, while blanks and non-ASCII bytes are dropped even in the middle. The port
// stays part of the name, and the result is cut at 74 bytes.
TEST(Identity, ProofName) {
    EXPECT_EQ(net::proof_name("  Play.Example.NET:45406 \n"), "play.example.net:45406");
    EXPECT_EQ(net::proof_name("a b\tc\xc3\xa9"), "abc");
    EXPECT_EQ(net::proof_name(std::string(100, 'x')).size(), 74u);
}

TEST(Identity, RequestLayout) {
    net::Nonce n{};
    // Marks where the nonce starts: offset 6. Sixteen bytes later, at 22, comes the name, and
    // "host" brings the total to 26.
    n[0] = 9;
    Bytes r = net::proof_request(n, "host");
    ASSERT_EQ(r.size(), 26u);
    EXPECT_EQ(r[1], 26);
    EXPECT_EQ((Bytes{r[2], r[3], r[4], r[5], r[6]}), (Bytes{0xF4, 0x4D, 0, 0, 9}));
    EXPECT_EQ(std::string(r.begin() + 22, r.end()), "host");
}

// A well-formed answer that proves nothing still gives a value, with verified false. A wrong
// length or code gives an error instead. The cases change one input at a time, so each failure has
// a single cause.
TEST(Identity, AnswerIsCheckedAgainstNonceNamePortAndKey) {
    net::Nonce n = net::nonce();
    testserver::Context ctx{4321, net::proof_request(n, "host")};
    Bytes good = testserver::identity_answer(ctx, false);
    auto p = net::proof_reply(good, n, "host", testserver::PUBLIC_KEY);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->port, 4321);
    EXPECT_TRUE(p->verified);

    EXPECT_FALSE(net::proof_reply(good, n, "other", testserver::PUBLIC_KEY)->verified);
    net::Nonce m = n;
    m[3] ^= 1;
    EXPECT_FALSE(net::proof_reply(good, m, "host", testserver::PUBLIC_KEY)->verified);
    Bytes moved = good;
    moved[4] ^= 1;  // another port than the one signed
    EXPECT_FALSE(net::proof_reply(moved, n, "host", testserver::PUBLIC_KEY)->verified);
    auto other_key = testserver::PUBLIC_KEY;
    other_key[10] ^= 1;  // not a point on the curve any more
    EXPECT_FALSE(net::proof_reply(good, n, "host", other_key)->verified);
    EXPECT_FALSE(net::proof_reply(testserver::identity_answer(ctx, true), n, "host", testserver::PUBLIC_KEY)->verified);

    EXPECT_EQ(net::proof_reply(std::span(good).first(69), n, "host", testserver::PUBLIC_KEY).error(), "bad server info");
    Bytes wrong = good;
    wrong[3] = 0x4E;
    EXPECT_EQ(net::proof_reply(wrong, n, "host", testserver::PUBLIC_KEY).error(), "bad server info");
}

TEST(Identity, NoncesDiffer) { EXPECT_NE(net::nonce(), net::nonce()); }

TEST(Dial, MainHostFallsBackToItsFallbackAddress) {
    auto l = net::Listener::open(0);
    ASSERT_TRUE(l);
    net::Settings s;
    s.connect_timeout = std::chrono::milliseconds(1000);
    s.main_host = "127.0.0.2";  // nothing listens there: the listener is bound to 127.0.0.1
    s.fallback = "127.0.0.1";
    EXPECT_TRUE(net::dial("127.0.0.2", l->port(), s));
    EXPECT_TRUE(net::dial("127.0.0.2", l->port(), s)->valid());
    // The dialled host is no longer the main host, so the fallback does not apply and the same
    // call fails.
    s.main_host = "elsewhere";
    EXPECT_FALSE(net::dial("127.0.0.2", l->port(), s));
}

// Waiting for a command also means watching the socket, in turns of the poll time. The three
// blocks cover a command arriving, the server closing and the game dropping its end.
TEST(Command, ClosedChannelAndClosedServer) {
    net::Settings s;
    s.command_poll = std::chrono::milliseconds(10);
    auto l = net::Listener::open(0);
    auto sock = net::connect_tcp("127.0.0.1", l->port(), std::chrono::milliseconds(1000));
    ASSERT_TRUE(sock);
    auto peer = l->accept(std::chrono::milliseconds(1000));
    ASSERT_TRUE(peer);
    {
        auto [tx, rx] = engine::sync::channel<net::Cmd>();
        tx.send(net::Cmd{net::Cmd::Select{"x"}});
        EXPECT_TRUE(std::holds_alternative<net::Cmd::Select>(net::command(rx, *sock, s).value()));
        // Data waiting on the socket is not a close, and it stays unread.
        ASSERT_TRUE(peer->write_all(Bytes{0xC1}));
        auto [tx2, rx2] = engine::sync::channel<net::Cmd>();
        std::thread later([tx2 = std::move(tx2)]() mutable {
            // Five poll turns go by with a byte waiting on the socket, long enough for a check
            // that consumes data or takes it for a close to show itself.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            tx2.send(net::Cmd{net::Cmd::Login{"a", "b"}});
        });
        EXPECT_TRUE(net::command(rx2, *sock, s));
        later.join();
        std::uint8_t b = 0;
        ASSERT_TRUE(sock->read_exact(std::span(&b, 1)));
        EXPECT_EQ(b, 0xC1);
    }
    {
        auto [tx, rx] = engine::sync::channel<net::Cmd>();
        // The sender is still alive here, so the error can only come from the socket. The waiting
        // byte was read above, leaving nothing in front of the close.
        peer->close();
        EXPECT_EQ(net::command(rx, *sock, s).error(), "server closed the connection");
    }
    {
        auto [tx, rx] = engine::sync::channel<net::Cmd>();
        { auto drop = std::move(tx); }
        // The peer closed in the block before, so both ends are gone by now; the dropped channel
        // is the one reported.
        EXPECT_EQ(net::command(rx, *sock, s).error(), "closed");
    }
}

}  // namespace
