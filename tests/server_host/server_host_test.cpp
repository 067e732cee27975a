// The game-server address: its sources, the split into host and port, and the world offset.
#include "net/addr.hpp"
#include "server_host/server_host.hpp"
#include "startup/plugin.hpp"

#include "tests/startup/fixture.hpp"

namespace {

using Clean = startup_test::Clean;

// A port that is missing or unusable gives 44406 but keeps the host, so "h:70000" is still "h".
// Only a text with exactly one colon is split. Blanks around the text are dropped, and a plus sign
// before the port is accepted.
TEST(Addr, SplitTable) {
    struct Case { const char* in; const char* host; std::uint16_t port; };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", 44406},
        {"example.test:50000", "example.test", 50000},
        {"  192.0.2.7:50000 \r", "192.0.2.7", 50000},
        {"h:+7", "h", 7},
        {"h:70000", "h", 44406},   // not a 16-bit port
        {"h:", "h", 44406},
        {"h:x1", "h", 44406},
        {"::1", "::1", 44406},     // more than one colon: all host
        {"a:b:c", "a:b:c", 44406},
        {"", "", 44406},
    };
    for (auto& c : cases) {
        auto [host, port] = net::addr(c.in);
        EXPECT_EQ(host, c.host) << c.in;
        EXPECT_EQ(port, c.port) << c.in;
    }
}

// An absent result means the file names no server: the first line is empty once trimmed, or the
// bytes are not valid text.
TEST(ServerHost, FirstLineOfServerTxtTable) {
    struct Case { std::string file; std::optional<std::string> out; };
    const Case cases[] = {
        {"play.example.test\n", "play.example.test"},
        {"  192.0.2.7:50000 \r\nsecond\n", "192.0.2.7:50000"},
        {"\u00A0host\u3000", "host"},  // Unicode white space trims too
        {"\nplay.example.test\n", std::nullopt},  // empty first line: later lines not looked at
        {"   \r\n", std::nullopt},
        {"", std::nullopt},
        {"h\xFF", std::nullopt},  // not UTF-8
    };
    for (auto& c : cases) {
        // The span only views the bytes of c.file, and its explicit length lets the empty file
        // through as zero bytes.
        std::span<const std::uint8_t> b(reinterpret_cast<const std::uint8_t*>(c.file.data()), c.file.size());
        EXPECT_EQ(server_host_internal::first_line(b), c.out) << c.file;
    }
}

// 65000 + 1000 is 66000, which wraps to 464. A missing or bad port counts as 44406 before the
// offset is added, so "h:bad" with offset 1 ends in 44407.
TEST(ServerHost, ShiftAddsTheOffsetModulo65536) {
    struct Case { const char* in; std::uint16_t world; const char* out; };
    const Case cases[] = {
        {"192.0.2.7:65000", 1000, "192.0.2.7:464"},
        {"play.example.test", 1000, "play.example.test:45406"},
        {"play.example.test:50000", 0, "play.example.test:50000"},
        {" h ", 0, " h "},  // unchanged text without an offset
        {"h:bad", 1, "h:44407"},
    };
    for (auto& c : cases) EXPECT_EQ(server_host_internal::shifted(c.in, c.world), c.out) << c.in;
}

// The local address takes offset 0, so the host text carries no port and net::addr fills in 44406.
TEST_F(Clean, NothingConfiguredIsLocalAndUnshifted) {
    EXPECT_EQ(unshifted_server_host(), "127.0.0.1");
    const std::uint16_t world = startup::world().offset;
    EXPECT_EQ(world, 0);
    EXPECT_EQ(net::addr(server_host(world)), (std::pair<std::string, std::uint16_t>("127.0.0.1", 44406)));
}

// The file's text is trimmed first, then the offset goes onto its own port: 50000 + 1000 is 51000.
TEST_F(Clean, RemoteServerTxtGetsTheDefaultWorld) {
    put(user() / "server.txt", " 192.0.2.7:50000 \r\n");
    EXPECT_EQ(unshifted_server_host(), "192.0.2.7:50000");
    const std::uint16_t world = startup::world().offset;
    EXPECT_EQ(world, 1000);
    EXPECT_EQ(server_host(world), "192.0.2.7:51000");
}

// A variable set to nothing still counts as set and gives an empty host; one that is not valid
// UTF-8 counts as unset, and the file is asked instead.
TEST_F(Clean, VornServerWinsEvenWhenEmptyButNotWhenInvalid) {
    put(user() / "server.txt", "from-file\n");
    set("VORN_SERVER", "from-env:1");
    EXPECT_EQ(unshifted_server_host(), "from-env:1");
    set("VORN_SERVER", "");
    EXPECT_EQ(unshifted_server_host(), "");
    set("VORN_SERVER", "bad\xFF");
    EXPECT_EQ(unshifted_server_host(), "from-file");
}

// The address must not be cached: a file written between two calls has to show in the second.
TEST_F(Clean, ServerTxtIsReadAgainAtEveryCall) {
    EXPECT_EQ(unshifted_server_host(), "127.0.0.1");
    put(user() / "server.txt", "later.example.test\n");
    EXPECT_EQ(unshifted_server_host(), "later.example.test");
}

TEST_F(Clean, WorldVariableTable) {
    struct Case { const char* server; std::optional<std::string> world; std::uint16_t out; };
    const Case cases[] = {
        {"play.example.test", std::nullopt, 1000},
        {"play.example.test", "0", 0},
        {"play.example.test", "+3", 3},
        {"play.example.test", "70000", 1000},
        {"play.example.test", "abc", 1000},
        {"play.example.test", " 3", 1000},
        {"play.example.test", "3\xFF", 1000},  // not valid text: absent
        {"127.0.0.1", "70000", 0},
        {"localhost:44406", "abc", 0},
        {"10.0.2.2", std::nullopt, 0},
        {"LOCALHOST", std::nullopt, 1000},  // byte comparison
        {"127.0.0.1", "5", 5},
    };
    // Both variables are set anew for each row, so no row sees the values of the one before.
    for (auto& c : cases) {
        set("VORN_SERVER", c.server);
        set("VORN_WORLD", c.world);
        EXPECT_EQ(startup::world().offset, c.out) << c.server << " " << c.world.value_or("(unset)");
    }
}

}  // namespace
