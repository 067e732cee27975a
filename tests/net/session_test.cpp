// The session thread against the scripted server over loopback: entry exchange, identity
// step, login spellings, the character phase, entering the world, the in-world loop, the
// ways a line ends, and a server that floods big frames at a game that takes none for a while.
#include "net/net.hpp"
#include "net/session.hpp"
#include "net/settings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "line.hpp"
#include "support/server/test_server.hpp"
#include "tests/net/logged.hpp"

namespace {

using namespace logged::net;

using namespace net_test;
using namespace testserver;
using ::testing::IsEmpty;
using net::Event;

// The left script is taken by value, so a chain of additions grows one copy and the steps play in
// the order they are written.
Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The entry exchange and the game connection have separate scripts. The defaults make a
// development server; a product server needs both a product entry script and the product flag,
// because the two are set independently in the config.
std::unique_ptr<Server> serve(Script game, Script entry = dev_entry(), bool product = false) {
    Config c;
    c.entry = std::move(entry);
    c.game = std::move(game);
    c.product_keys = product;
    c.step_timeout = 3s;
    auto s = Server::start(std::move(c));
    EXPECT_TRUE(s) << s.error();
    return std::move(*s);
}

// Up to the character list of one character "Ayla" (class byte 4: class 2, stage 1).
Script to_list(std::string_view account = "hero") {
    // The account is the spelling the server expects on the wire, which can differ from what a
    // test types into the client. Ayla's level of 12 is also a marker: a later list with another
    // level can be told apart from this one.
    return Script{hello()} + login(account, PASSWORD) +
           Script{expect(0xF3, 0x00), send(char_list({Char{"Ayla", 12, 4}}))};
}

// The length is that of the whole character-info frame. A value under 86 cuts the frame short,
// which lets one helper serve both the normal entry and the truncated one.
Script select_ayla(std::size_t info_len = 86) {
    Info in;
    in.map = 0;
    in.x = 130;
    in.y = 121;
    // Eight different bytes, so a dropped, repeated or swapped byte changes the number the client
    // reports.
    in.exp = 0x0102030405060708ull;
    in.life = 90, in.life_max = 110, in.mana = 40, in.mana_max = 60;
    in.shield = 7, in.shield_max = 9, in.value = 77;
    in.stats = {20, 21, 22, 23, 24};
    in.points = 5;
    in.ability = 30, in.ability_max = 31;
    return {expect(0xF3, 0x03,
                   [](const Bytes& f) -> std::optional<std::string> {
                       // Four header bytes and a ten-byte name field padded with zeros make 14,
                       // the 0x0E in the length byte. The whole frame is compared, so stray bytes
                       // after the name fail too.
                       Bytes want{0xC1, 0x0E, 0xF3, 0x03, 'A', 'y', 'l', 'a', 0, 0, 0, 0, 0, 0};
                       if (f != want) return "select packet differs";
                       return std::nullopt;
                   }),
            send(char_info(in, info_len))};
}

// Shared by the tests of the session thread. Besides its own checks, a test built on this fixture
// also has its captured log searched for the password when it ends.
struct Session : ::testing::Test {
    // Debug lines too: the password must not reach a log line at any level.
    support::ScopedLogLevel debug{engine::log::Level::debug};
    LogWatch log;
    // Runs after the test body while the log capture is still alive, since fixture members are
    // destroyed later. The search is for a substring, so a password inside a longer line is found
    // as well.
    void TearDown() override {
        for (const std::string& l : log.lines()) EXPECT_EQ(l.find(PASSWORD), std::string::npos) << "the password reached a log line: " << l;
    }
};

// The reads below follow the order in which the client delivers its events. A read passes over
// events of other kinds, so swapping two reads would throw away the one that came first.
TEST_F(Session, DevelopmentServerLogsInListsAndEntersTheWorld) {
    auto server = serve(to_list() + select_ayla());
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connecting"));
    ASSERT_TRUE(line->until<Event::ServerBack>());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    ASSERT_TRUE(line->status("logged in"));
    auto list = line->until<Event::CharList>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->chars.size(), 1u);
    EXPECT_EQ(list->chars[0].name, "Ayla");
    EXPECT_EQ(list->chars[0].class_, 2u);
    EXPECT_EQ(list->chars[0].level, 12);

    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    auto w = line->until<Event::EnteredWorld>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->name, "Ayla");
    EXPECT_EQ(w->class_, 2u);
    EXPECT_EQ(w->level, 12);
    EXPECT_EQ(w->exp, 0x0102030405060708ull);
    EXPECT_EQ(w->map, 0);
    EXPECT_EQ(w->x, 130);
    EXPECT_EQ(w->y, 121);
    EXPECT_EQ(w->value, 77u);
    auto max = line->until<Event::LifeManaMax>();
    EXPECT_EQ(max->life, 110u);
    EXPECT_EQ(max->mana, 60u);
    auto stats = line->until<Event::Stats>();
    EXPECT_EQ(stats->stats, (std::array<std::uint16_t, 5>{20, 21, 22, 23, 24}));
    EXPECT_EQ(stats->more, 5);
    auto lm = line->until<Event::LifeMana>();
    EXPECT_EQ(lm->life, 90u);
    EXPECT_EQ(lm->mana, 40u);
    auto ab = line->until<Event::Ability>();
    EXPECT_EQ(ab->a, 30);
    EXPECT_EQ(ab->b, 31);
    auto sh = line->until<Event::Shield>();
    EXPECT_EQ(sh->max, 9u);
    EXPECT_EQ(sh->current, 7u);
    // The frame itself is handed on as well, after the typed events decoded from it and before the
    // "playing as" status.
    EXPECT_EQ(line->until<Event::Raw>()->frame.size(), 86u);
    EXPECT_TRUE(line->status("playing as Ayla"));
    EXPECT_TRUE(line->in_world->load());
    // An empty result means the server got through its script without a complaint. This is what
    // proves that the login and select packets were right, not just the events that came back.
    EXPECT_THAT(server->wait(3s), IsEmpty());
    EXPECT_FALSE(line->shared->kessa());
    // The two flags in this log line are both false for a development server, both true for a
    // product server with a good signature, and true then false when the signature is bad.
    EXPECT_TRUE(log.has(PROOF, false, false, "accepted"));
}

// The false passed to the entry script leaves the signature intact; the last true makes the server
// itself use the product keys. With only one side on those keys the login would not get through.
TEST_F(Session, ProductServerWithGoodSignatureIsAcceptedWithProductKeys) {
    auto server = serve(Script{hello()} + login("hero", PASSWORD), product_entry(false), true);
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    // Checked before the login is sent: the choice of keys has to be settled by the time
    // "connected" is reported, since the login already travels under them.
    EXPECT_TRUE(line->shared->kessa());
    line->login("hero");
    ASSERT_TRUE(line->status("logged in"));
    EXPECT_THAT(server->wait(3s), IsEmpty());
    EXPECT_TRUE(log.has(PROOF, true, true, "accepted"));
}

TEST_F(Session, ProductServerWithFlippedSignatureBitIsRefusedBeforeAnyLogin) {
    auto server = serve({}, product_entry(true), true);
    auto line = Line::start(server->address());
    auto refused = line->until<Event::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, net::UNPROVEN);
    // This login is queued after the refusal on purpose. It must go nowhere, which the empty list
    // of received packets below confirms.
    line->login("hero");
    // A quiet end: no "offline" status, and the game server never hears from us.
    for (auto& s : line->statuses_to_end()) EXPECT_FALSE(s.starts_with("offline")) << s;
    EXPECT_FALSE(server->game_connected());
    EXPECT_TRUE(server->received().empty());
    EXPECT_FALSE(line->shared->kessa());
    EXPECT_TRUE(log.has(PROOF, true, false, net::UNPROVEN));
}

TEST_F(Session, BuiltInKeyDoesNotTrustTheTestKey) {
    // The test key's private half is in the tests: a client that trusted it by default
    // would send passwords to anyone who claims to be a product server.
    auto server = serve({}, product_entry(false), true);
    auto s = fast_settings();
    // The settings from the helper accept the test key, as the accepted product server above
    // shows. A default-constructed Settings puts the built-in key back, so the same good signature
    // now counts as unproven.
    s.identity_key = net::Settings{}.identity_key;
    auto line = Line::start(server->address(), s);
    auto refused = line->until<Event::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, net::UNPROVEN);
    EXPECT_FALSE(server->game_connected());
}

// The server plays the plain development entry, which other tests accept. What turns it into a
// refusal is the host name being on the official list: an official name has to prove itself.
TEST_F(Session, OfficialNameOnADevelopmentServerIsRefused) {
    auto server = serve({});
    auto s = fast_settings();
    s.official = {"127.0.0.1"};
    auto line = Line::start(server->address(), s);
    auto refused = line->until<Event::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, net::UPDATING);
    for (auto& st : line->statuses_to_end()) EXPECT_FALSE(st.starts_with("offline")) << st;
    EXPECT_FALSE(server->game_connected());
}

// The server may or may not say which patch it wants. With 9 the message names both numbers, with
// none it falls back to the shorter sentence. Either way the refusal is the final word and no
// "offline" status follows it.
TEST_F(Session, TooOldClientIsToldWhichPatch) {
    struct Case {
        std::optional<std::uint8_t> patch;
        std::string text;
    };
    for (const auto& c : {Case{9, "This Kessa Zuvivaz is older than the server (it wants patch 9, this is 7). Restart it to update."},
                          Case{std::nullopt, "This Kessa Zuvivaz is older than the server. Restart it to update."}}) {
        auto server = serve({}, old_entry(c.patch));
        auto line = Line::start(server->address());
        auto refused = line->until<Event::Refused>();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->text, c.text);
        for (auto& st : line->statuses_to_end()) EXPECT_FALSE(st.starts_with("offline")) << st;
    }
}

// The last argument of each scripted login is the answer code. The first attempt gets 0 for "hero"
// and 2 for "Hero", so the text for 2 is shown. The second gets 0 and then 1, which is success.
// The connection stays up between the attempts.
TEST_F(Session, CapitalisedAccountIsTriedInSmallLettersFirstThenAsTyped) {
    auto server = serve(Script{hello()} + login("hero", PASSWORD, 0) + login("Hero", PASSWORD, 2) +
                        login("hero", PASSWORD, 0) + login("Hero", PASSWORD, 1));
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("Hero");
    auto refused = line->until<Event::Refused>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, "That account doesn't exist.");  // the last refusal wins
    line->login("Hero");
    EXPECT_TRUE(line->status("logged in"));
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

// The script wants the login packet straight after the hello, so a select packet sent early would
// show up as a mismatch in the server's result.
TEST_F(Session, CommandsOtherThanLoginWaitForTheLogin) {
    auto server = serve(Script{hello()} + login("hero", PASSWORD));
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    line->login("hero");
    EXPECT_TRUE(line->status("logged in"));
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

// The reply carries the login code but no result byte after it. Without that byte there is no
// telling success from refusal, so the line ends rather than guessing.
TEST_F(Session, ShortLoginReplyEndsTheLine) {
    auto server = serve({hello(), expect(0xF1, 0x01), send(c1(0xF1, 0x01))});
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    EXPECT_THAT(line->statuses_to_end(), ::testing::Contains("offline: short login reply"));
}

TEST_F(Session, CharacterListOf44ByteRecordsDecodesClassesStagesAndWornPieces) {
    Char a{"Ayla", 12, 0x04 | 0x02};  // class 2, stage 2
    Char b{"Brom", 300, 0x0D};        // raw class 3, low bits 1 -> stage 3
    // The first byte splits into nibbles: 1 is the group and 0xA the top of the index, with 0x23
    // below it. The level comes from the third byte, 0x5F >> 3 = 11.
    a.look[1] = 0x1A, a.look[2] = 0x23, a.look[3] = 0x5F;  // slot 1: group 1, index 0xA23, level 11, flag
    // The last two slots have two bytes each and no level byte, so their level reads as 0.
    a.look[22] = 0x72, a.look[23] = 0x05;                   // slot 8: group 7, index 0x205
    // Here the low nibble 0xB does not go into the index, which stays 9; the extra value comes
    // from it instead.
    a.look[24] = 0x3B, a.look[25] = 0x09;                   // slot 9: group 3, index 9, extra 5
    // The notice frame before the list holds nine bytes and no text. The client has to read past
    // it and still find the list.
    auto server = serve(Script{hello()} + login("hero", PASSWORD) +
                        Script{expect(0xF3, 0x00), send(c1(0x0D, 0x00, Bytes(9, 0))),
                               send(char_list({a, b}, 0x0F))});
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    auto list = line->until<Event::CharList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->class_flags, 0x0F);
    ASSERT_EQ(list->chars.size(), 2u);
    EXPECT_EQ(list->chars[0].class_, 2u);
    EXPECT_EQ(list->chars[0].stage, 2);
    // The worn array counts from 0 while the slots in the set-up comments count from 1, so slot 1
    // is checked at 0, slot 8 at 7 and slot 9 at 8.
    EXPECT_EQ(list->chars[0].worn[0], (net::Worn{0xA23, 1, 11, 0, true}));
    EXPECT_FALSE(list->chars[0].worn[1]);
    EXPECT_EQ(list->chars[0].worn[7], (net::Worn{0x205, 7, 0, 0, false}));
    EXPECT_EQ(list->chars[0].worn[8], (net::Worn{9, 3, 0, 5, false}));
    EXPECT_EQ(list->chars[1].name, "Brom");
    // 300 does not fit in one byte, so this fails if just the low byte of the level is read.
    EXPECT_EQ(list->chars[1].level, 300);
    EXPECT_EQ(list->chars[1].class_, 4u);
    EXPECT_EQ(list->chars[1].stage, 3);
}

// A record of 15 bytes is one short of the smallest usable size. The list still arrives, empty, so
// the game is not left waiting. The log names the frame size, 8 header bytes + 15 = 23, and the
// count of 1.
TEST_F(Session, RecordsTooShortToReadGiveAnEmptyListAndALogLine) {
    auto server = serve(Script{hello()} + login("hero", PASSWORD) +
                        Script{expect(0xF3, 0x00), send(char_list({Char{"Ayla", 12, 4}}, 0, 15))});
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    auto list = line->until<Event::CharList>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->chars.empty());
    EXPECT_TRUE(log.has(LIST_TOO_SHORT, 23, 1));
}

TEST_F(Session, GatesNoticeBeforeTheListIsReportedAfterIt) {
    // Nine bytes stand between the head code and the text; the text then runs to a closing zero.
    Bytes notice(9, 0);
    // The bracketed tag marks the notice as one about the gates and is stripped before the text
    // reaches the game.
    std::string text = "[gates] closed until 20:00";
    notice.insert(notice.end(), text.begin(), text.end());
    notice.push_back(0);
    auto server = serve(Script{hello()} + login("hero", PASSWORD) +
                        Script{expect(0xF3, 0x00), send(c1(0x0D, 0x00, notice)), send(char_list({}))});
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    auto list = line->until<Event::CharList>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->chars.empty());
    // Takes the very next event instead of searching for a kind, so this also proves that nothing
    // comes between the list and the notice.
    auto gates = line->next();
    ASSERT_TRUE(gates);
    ASSERT_TRUE(std::holds_alternative<Event::GatesClosed>(*gates));
    EXPECT_EQ(std::get<Event::GatesClosed>(*gates).text, "closed until 20:00");
}

// The script holds no second list request: after a successful create the client adds the newcomer
// to the list it already has and delivers that list again.
TEST_F(Session, CreateResendsTheListAndARefusalSaysSo) {
    auto create_check = [](const Bytes& f) -> std::optional<std::string> {
        // Four header bytes, ten for the name and one for the class make 15, or 0x0F. The class
        // travels shifted left by two, so 3 becomes 12, and comes back to the game as class 4.
        Bytes want{0xC1, 0x0F, 0xF3, 0x01, 'M', 'i', 'r', 'a', 0, 0, 0, 0, 0, 0, 3 << 2};
        if (f != want) return "create packet differs";
        return std::nullopt;
    };
    auto server = serve(to_list() + Script{expect(0xF3, 0x01, create_check), send(created("Mira", 1, 0x68)),
                                           expect(0xF3, 0x01), send(c1(0xF3, 0x01, {0}))});
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Create{"Mira", 3}});
    auto list = line->until<Event::CharList>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->chars.size(), 2u);
    EXPECT_EQ(list->chars[1].name, "Mira");
    EXPECT_EQ(list->chars[1].class_, 4u);  // 0x68 >> 5 = 3
    EXPECT_EQ(list->chars[1].stage, 3);    // (0x68 >> 3) & 3 = 1 with raw class 3
    line->command(net::Cmd{net::Cmd::Create{"Ayla", 1}});
    auto failed = line->until<Event::CreateFailed>();
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->text, "That name is taken or not allowed.");
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

// The packet is 4 header bytes + 10 for the name + 10 for the password = 24. The password starts
// at offset 14, so "abc" fills 14 to 16 and the zero at 17 shows that the field is padded.
TEST_F(Session, DeleteSendsThePasswordWidthAndDropsTheCharacter) {
    auto check = [](const Bytes& f) -> std::optional<std::string> {
        if (f.size() != 24 || f[1] != 24) return "delete packet not 24 bytes";
        if (std::string(f.begin() + 14, f.begin() + 17) != "abc" || f[17] != 0) return "password field differs";
        return std::nullopt;
    };
    auto server = serve(to_list() + Script{expect(0xF3, 0x02, check), send(c1(0xF3, 0x02, {1}))});
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Delete{"Ayla", "abc"}});
    // The server's answer is passed on first, then the list without the deleted character. Reading
    // the list first would skip over this frame.
    auto raw = line->until<Event::Raw>();
    ASSERT_TRUE(raw);
    EXPECT_TRUE(net::is(raw->frame, 0xF3, 0x02));
    auto list = line->until<Event::CharList>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->chars.empty());
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

// The position and the experience lie within the first 20 bytes and keep their values. Fields past
// the cut read as zero instead of ending the line, and the typed events are still sent.
TEST_F(Session, ShortCharacterInfoStillEntersWithMissingFieldsZero) {
    auto server = serve(to_list() + select_ayla(20));
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    auto w = line->until<Event::EnteredWorld>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->x, 130);
    EXPECT_EQ(w->exp, 0x0102030405060708ull);
    EXPECT_EQ(w->value, 0u);
    EXPECT_EQ(line->until<Event::LifeManaMax>()->life, 0u);
    EXPECT_EQ(line->until<Event::Stats>()->stats[0], 0);
    EXPECT_EQ(line->until<Event::Shield>()->max, 0u);
    EXPECT_TRUE(line->status("playing as Ayla"));
}

TEST_F(Session, SelectOfAnUnknownNameIsIgnored) {
    auto server = serve(to_list() + select_ayla());
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    // Names match by exact case, so the lower-case one finds no character. If it were sent anyway,
    // the packet check would fail, since it wants a capital A.
    line->command(net::Cmd{net::Cmd::Select{"ayla"}});
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    EXPECT_TRUE(line->status("playing as Ayla"));
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

Script in_world() { return to_list() + select_ayla(); }

// Returns once "playing as Ayla" has been read, which comes after the entry events and the raw
// character-info frame. The next raw frame a test reads is therefore one its own script sent.
std::unique_ptr<Line> enter(Server& server) {
    auto line = Line::start(server.address());
    EXPECT_TRUE(line->status("connected"));
    line->login("hero");
    EXPECT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    EXPECT_TRUE(line->status("playing as Ayla"));
    return line;
}

// Both kinds of server are tried, with the entry script and the key flag switched together. The
// account name is one no other test uses, to show that it does not matter here.
TEST_F(Session, TinyWorldOfTheDeveloperServerTakesAnyLogin) {
    for (bool product : {false, true}) {
        auto server = serve(tiny_world("Tess"), product ? product_entry() : dev_entry(), product);
        auto line = Line::start(server->address());
        ASSERT_TRUE(line->status("connected"));
        line->login("anyone");
        auto list = line->until<Event::CharList>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->chars.size(), 1u);
        line->command(net::Cmd{net::Cmd::Select{"Tess"}});
        auto w = line->until<Event::EnteredWorld>();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->map, 0);
        EXPECT_EQ(w->x, 130);
        EXPECT_TRUE(line->status("playing as Tess"));
        EXPECT_THAT(server->wait(3s), IsEmpty());
    }
}

// The test sends no command after the server's frame, so the list request comes from the session
// itself. Level 13 proves that the list is the new one, as the first had 12.
TEST_F(Session, BackToCharacterSelectAsksForTheListAgain) {
    auto server = serve(in_world() + Script{send(c1(0xF1, 0x02, {1})), expect(0xF3, 0x00),
                                            send(char_list({Char{"Ayla", 13, 4}}))});
    auto line = enter(*server);
    auto list = line->until<Event::CharList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->chars[0].level, 13);
    EXPECT_FALSE(line->in_world->load());
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

// A logout frame without a reason byte and one with reason 2 end the line the same way. Reason 1
// is the different case, handled above as a return to character select.
TEST_F(Session, LogoutFramesEndTheLine) {
    for (Bytes logout : {Bytes{0xC1, 0x04, 0xF1, 0x02}, c1(0xF1, 0x02, {2})}) {
        auto server = serve(in_world() + Script{send(logout)});
        auto line = enter(*server);
        EXPECT_THAT(line->statuses_to_end(), ::testing::ElementsAre("offline: logged out"));
        EXPECT_FALSE(line->in_world->load());
    }
}

TEST_F(Session, FinishedZoneMoveIsAcknowledgedThenDelivered) {
    Bytes moved{0xC3, 0, 0x1C, 0x0F, 0x01, 0x00, 0x02, 10, 20};
    // The second byte is the frame's own length, 9, filled in once the size is known.
    moved[1] = std::uint8_t(moved.size());
    // The server waits for the acknowledgement, and the test never sends one, so the script can
    // finish only if the session answers by itself.
    auto server = serve(in_world() + Script{send(moved), expect(0xF3, 0x12)});
    auto line = enter(*server);
    auto raw = line->until<Event::Raw>();
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->frame, moved);
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

TEST_F(Session, WriterSendsQueuedPacketsAndAnEmptyOneClosesOurSide) {
    auto server = serve(in_world() + Script{expect(0x0E, 0x00), expect(0x18, 0x01)});
    auto line = enter(*server);
    line->packets->send(c1(0x0E, 0x00, {1, 2, 3}));
    line->packets->send(testserver::frame(0xC3, {0x18, 0x01, 0x44}));
    EXPECT_THAT(server->wait(3s), IsEmpty());
    line->packets->send({});
    // The writer closes our side on its own time, so the log line is polled for up to 100 x 10 ms,
    // or one second, rather than expected at once.
    for (int i = 0; i < 100 && !log.has(OUR_SIDE_CLOSED); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(log.has(OUR_SIDE_CLOSED));
    auto got = server->received();
    ASSERT_GE(got.size(), 2u);
    // Counted from the end, because the packets of the login and the character phase come earlier
    // in the same record.
    EXPECT_EQ(got[got.size() - 1], (Bytes{0xC3, 0x05, 0x18, 0x01, 0x44}));
}

// At this point the session is waiting for a command from the game, not reading frames, and has to
// notice the closed socket all the same.
TEST_F(Session, ServerThatClosesGivesTheOfflineText) {
    auto server = serve(to_list() + Script{close()});
    auto line = Line::start(server->address());
    ASSERT_TRUE(line->status("connected"));
    line->login("hero");
    EXPECT_THAT(line->statuses_to_end(), ::testing::Contains("offline: server closed the connection"));
}

// In the world the text goes on with the length of the silence, which varies from run to run, so
// only the fixed beginning is compared.
TEST_F(Session, ServerThatClosesInTheWorldSaysHowLongItWasSilent) {
    auto server = serve(in_world() + Script{close()});
    auto line = enter(*server);
    auto st = line->statuses_to_end();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_TRUE(st[0].starts_with("offline: server closed the connection, nothing from it for")) << st[0];
}

// A server that takes the connection and never speaks, at the entry step or before its hello:
// the line gives up after the answer time-out instead of staying at "connecting".
TEST_F(Session, AServerThatNeverSpeaksIsGivenUpOn) {
    for (bool at_entry : {true, false}) {
        SCOPED_TRACE(at_entry ? "entry" : "hello");
        const Script silent_one = {silent(10s)};
        auto server = at_entry ? serve({}, silent_one) : serve(silent_one);
        net::Settings s = fast_settings();
        // Far below the ten seconds of silence and the server's own three-second step limit, so it
        // is the client that gives up first.
        s.answer_timeout = 300ms;
        auto line = Line::start(server->address(), s);
        EXPECT_THAT(line->statuses_to_end(), ::testing::Contains("offline: the server did not answer"));
    }
}

TEST_F(Session, NoServerAtTheAddress) {
    // Port 0 lets the system pick a free port, whose number is kept for the dial below.
    auto l = net::Listener::open(0);
    std::uint16_t port = l->port();
    l = net::Listener{};  // closed again: nothing listens there
    auto line = Line::start(fmt::format("127.0.0.1:{}", port));
    EXPECT_THAT(line->statuses_to_end(), ::testing::ElementsAre("connecting", "offline: no server"));
}

TEST_F(Session, HangUpEndsABlockedReadWithoutAnOfflineStatus) {
    auto server = serve(in_world());
    auto line = enter(*server);
    // Must come before the hang-up. The flag tells the session that the end is our own doing; set
    // later, the woken reader could already have reported an "offline" status.
    line->left->store(true);
    EXPECT_TRUE(net::hang_up(*line->socket));
    EXPECT_THAT(line->statuses_to_end(), IsEmpty());
    EXPECT_FALSE(line->ended.recv_timeout(1s).has_value());  // closed, not a value
    EXPECT_TRUE(line->ended.disconnected());
}

// [SECTION] A server that floods

// Resident memory of this process, in bytes.
std::size_t resident() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, rss = 0;
    statm >> pages >> rss;
    return rss * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Sixteen of the big frames come to about 1 MiB, which keeps a full queue well under the growth
// limit in the flood test.
constexpr std::size_t BOUND = 16;    // the event queue of these tests
constexpr std::size_t FRAMES = 600;  // of 64 KiB each: some 39 MiB
constexpr std::size_t BIG = 65535;

// A C2 frame of the largest size and a head code that has no typed events.
Bytes big_frame() {
    // A C2 frame starts with its type byte and two length bytes. Leaving room for those three
    // brings the whole frame to 65535, the highest value a two-byte length can hold.
    Bytes body(BIG - 3, 0);
    body[0] = 0xFE;
    return testserver::frame(0xC2, body);
}

// Reads the running number of a flooded frame, low byte first, from offset 4: past the three
// header bytes and the head code. Bytes 2C 01 00 00 give 0x2C + 0x100 = 300.
std::uint32_t number_of(const Bytes& f) {
    return std::uint32_t(f[4]) | std::uint32_t(f[5]) << 8 | std::uint32_t(f[6]) << 16 | std::uint32_t(f[7]) << 24;
}

// The small queue fills within a few frames. The leave wait is long, so a session that ends early
// can be told from one that ran into the limit.
net::Settings flood_settings() {
    auto s = fast_settings();
    s.event_queue = BOUND;
    s.leave_wait = 5s;
    return s;
}

// The next event of the line handle, or nullopt after `wait`.
std::optional<Event> next_of(net::Net& line, std::chrono::milliseconds wait = 3s) {
    auto r = line.events()->recv_timeout(wait);
    // A time-out and a closed queue look the same to the caller.
    if (!r) return std::nullopt;
    return std::move(*r);
}

template <class T>
std::optional<T> until_of(net::Net& line, std::function<bool(const T&)> want = {}) {
    // Events that do not match are dropped for good, and the wait starts afresh with each event,
    // so this is a limit on silence and not on the total time.
    while (auto e = next_of(line))
        if (auto* t = std::get_if<T>(&*e); t && (!want || want(*t))) return *t;
    return std::nullopt;
}

// A line handle, as the game holds it, in the world of `server` as Ayla.
std::unique_ptr<net::Net> online(Server& server) {
    auto line = net::Net::connect(server.address(), flood_settings());
    auto status = [&](std::string_view text) {
        return until_of<Event::Status>(*line, [&](const Event::Status& s) { return s.text == text; }).has_value();
    };
    EXPECT_TRUE(status("connected"));
    line->command(net::Cmd{net::Cmd::Login{"hero", PASSWORD}});
    EXPECT_TRUE(until_of<Event::CharList>(*line));
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    // The flood scripts send right after the character info, so big frames may already be queued
    // when this returns.
    EXPECT_TRUE(status("playing as Ayla"));
    return line;
}

// Waits until the queue is full; false when it does not fill within a few seconds.
bool full(net::Net& line) {
    // At most 1000 x 5 ms, about five seconds. The tests below need the queue full before they
    // act, as that is when the session is stuck handing over an event.
    for (int i = 0; i < 1000; ++i) {
        if (line.events()->queued() >= BOUND) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

TEST_F(Session, FloodWaitsOnTheBoundedQueueAndLosesNothing) {
    auto server = serve(in_world() + Script{flood(big_frame(), FRAMES)});
    auto line = online(*server);
    EXPECT_EQ(line->events()->capacity(), BOUND);

    // The game takes nothing for a while: the session waits, memory stays where it was.
    const std::size_t before = resident();
    std::size_t most = 0;
    for (auto end = std::chrono::steady_clock::now() + 300ms; std::chrono::steady_clock::now() < end;) {
        most = std::max(most, line->events()->queued());
        std::this_thread::sleep_for(2ms);
    }
    const std::size_t after = resident();
    // Equality checks two things: the queue did fill up, so the wait was really put to the test,
    // and no sample found it above its bound.
    EXPECT_EQ(most, BOUND);
    EXPECT_LT(after, before + 16 * 1024 * 1024) << "grew from " << before << " to " << after << " bytes";

    // Then every frame arrives once, in order.
    std::uint32_t want = 0;
    while (want < FRAMES) {
        auto e = next_of(*line);
        // Stops after three quiet seconds, so a lost frame ends in a failed count below instead of
        // a test that hangs.
        if (!e) break;
        auto* raw = std::get_if<Event::Raw>(&*e);
        if (!raw || raw->frame.size() != BIG) continue;
        EXPECT_EQ(number_of(raw->frame), want);
        // Continues from the number that arrived, so one lost frame gives one failure. If frame 7
        // were missing, 8 would fail against 7 and the loop would then want 9.
        want = number_of(raw->frame) + 1;
    }
    EXPECT_EQ(want, FRAMES);
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

// The session is blocked on the full queue, not on the socket, so closing the connection alone
// would not wake it. Its final status must still get into the queue although nobody made room.
TEST_F(Session, HangUpEndsASessionWaitingOnAFullQueueWithItsLastWordKept) {
    auto server = serve(in_world() + Script{flood(big_frame(), FRAMES)});
    auto line = online(*server);
    ASSERT_TRUE(full(*line));
    const auto start = std::chrono::steady_clock::now();
    line->cut();
    // Nobody takes events, yet the session ends at once.
    while (!line->events()->disconnected() && std::chrono::steady_clock::now() - start < 3s)
        std::this_thread::sleep_for(5ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    // Drained only after the queue is closed, so the last element really is the last thing the
    // session said.
    auto left = line->events()->drain();
    ASSERT_FALSE(left.empty());
    auto* last = std::get_if<Event::Status>(&left.back());
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->text.starts_with("offline: ")) << last->text;
}

// The app-exit path: leaving stops the game taking events, so the session drops them and
// reads on until the server, having had the logout, closes the line.
TEST_F(Session, LeavingWhileTheQueueIsFullStillHearsTheServerLetUsGo) {
    // The logout is expected behind the whole flood, so the server reaches that step only if the
    // client keeps reading while it leaves.
    auto server = serve(in_world() + Script{flood(big_frame(), FRAMES), expect(0xF1, 0x02), close()});
    auto line = online(*server);
    ASSERT_TRUE(full(*line));
    // The log is checked right after this call without polling, so the call has to last until the
    // session is done.
    line->leave("app exit", true);
    // Not "no answer to the logout": the session ended before the leave wait ran out.
    EXPECT_TRUE(log.has(LET_US_GO));
    EXPECT_THAT(server->wait(3s), IsEmpty());
}

TEST_F(Session, DroppingTheLineHandleEndsASessionWaitingOnAFullQueue) {
    auto server = serve(in_world() + Script{flood(big_frame(), FRAMES)});
    auto line = online(*server);
    ASSERT_TRUE(full(*line));
    // Destroying the handle takes away the one reader of the queue. The session must notice this
    // and let go of its socket, or the server would never see the connection close.
    line.reset();
    EXPECT_TRUE(server->wait_closed(2s)) << "the session still holds the connection";
}

// The bytes go out exactly as given, without being sealed. The name becomes part of the test's
// name, so it must be made of letters and digits, and the text is what follows "offline: ".
struct BadFrame {
    const char* name;
    Bytes wire;
    const char* text;
};

class BadFrames : public Session, public ::testing::WithParamInterface<BadFrame> {};

TEST_P(BadFrames, EndTheLineWithTheirText) {
    auto server = serve(in_world() + Script{send_raw(GetParam().wire)});
    auto line = enter(*server);
    EXPECT_THAT(line->statuses_to_end(), ::testing::ElementsAre(std::string("offline: ") + GetParam().text));
}

// The rows fail at successive checks: the type byte, the size, the checksum, the counter. Thirteen
// bytes leave eleven after the header, which passes the size check and fails the checksum. A bare
// C4 header has nothing to checksum and fails at the counter.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFrames,
    ::testing::Values(BadFrame{"UnknownHeader", {0xC5, 0x04, 0x00, 0x00}, "bad packet type 0xc5"},
                      BadFrame{"EncryptedSize", {0xC3, 0x05, 0x01, 0x02, 0x03}, "bad encrypted packet size"},
                      BadFrame{"Checksum", {0xC3, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "bad block checksum"},
                      BadFrame{"EmptyBody", {0xC4, 0x00, 0x03}, "packet counter out of sync"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Session, CounterOutOfSyncOverTheWire) {
    // A frame sealed by another server (its counter at 5) breaks the line.
    auto other = net::Modulus::from(net::keys::inverted(net::keys::DEFAULT_FROM_SERVER));
    other.counter = 5;
    // Sealed with the inverse of the key the client opens server frames with, so it decrypts
    // properly and the counter is the one thing wrong. It is sent raw to keep the test server from
    // sealing it again.
    Bytes f = net::seal(testserver::frame(0xC3, {0x16, 0, 1, 2, 3, 4}), other);
    auto server = serve(in_world() + Script{send_raw(f)});
    auto line = enter(*server);
    EXPECT_THAT(line->statuses_to_end(), ::testing::ElementsAre("offline: packet counter out of sync"));
}

}  // namespace

namespace {

// A whole key is 65 bytes, or 130 hex digits, starting with 04. The refused strings with the 03
// prefix and the trailing "g" keep the right length, so they reach the checks of the prefix and
// the digits.
TEST(IdentityKeyHex, OnlyAWholeUncompressedPointParses) {
    std::string test_key;
    for (auto b : testserver::PUBLIC_KEY) test_key += fmt::format("{:02X}", b);
    auto parsed = net::identity_key_from_hex(test_key);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(*parsed, testserver::PUBLIC_KEY);

    struct Case { std::string hex; const char* why; };
    const Case refused[] = {
        {test_key.substr(0, 128), "too short"},
        {test_key + "00", "too long"},
        {"03" + test_key.substr(2), "not an uncompressed point"},
        {test_key.substr(0, 129) + "g", "not hex"},
        {"", "empty"},
    };
    for (auto& c : refused) EXPECT_EQ(net::identity_key_from_hex(c.hex), std::nullopt) << c.why;
}

}  // namespace
