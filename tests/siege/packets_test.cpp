// The siege windows' packets: the answers' layouts and lengths, the list caps, the requests'
// bytes, the outcome lines and what each answer changes.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "siege/internal.hpp"
#include "siege/siege.hpp"
#include "support/digest/digest.hpp"

namespace {

using siege::Bytes;
using siege::In;

// A C1 frame of `body` (code first), its length filled in; padded with zeros to `size`.
Bytes c1(Bytes body, std::size_t size = 0) {
    // The header goes in before the length is written, because the length counts the header too:
    // the body B2 1A 02 03 becomes C1 06 B2 1A 02 03. A `size` below the real length changes
    // nothing. The length is one byte, so a frame built here has to stay within 255 bytes.
    body.insert(body.begin(), {0xC1, 0});
    if (body.size() < size) body.resize(size, 0);
    body[1] = std::uint8_t(body.size());
    return body;
}
Bytes c2(Bytes body) {
    // A C2 frame has two length bytes, high byte first, and they count all three header bytes. The
    // list of 210 gate records is 3 + 6 + 210 * 27 = 5679 bytes long, which gives 16 2F.
    body.insert(body.begin(), {0xC2, 0, 0});
    body[1] = std::uint8_t(body.size() >> 8);
    body[2] = std::uint8_t(body.size());
    return body;
}
void le(Bytes& b, std::uint32_t v) {
    // Lowest byte first: 277 is 0x115 and becomes 15 01 00 00.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void be(Bytes& b, std::uint64_t v, int bytes = 4) {
    // Highest byte first, in as many bytes as asked: 258 in the usual four is 00 00 01 02. The
    // money fields ask for eight.
    for (int i = bytes - 1; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// `body` with what `put` appends to it.
Bytes with(Bytes body, auto put) {
    // `put` has to take its argument by reference, since what it appends must land in this local
    // copy, which is then returned.
    put(body);
    return body;
}
Bytes npc_record(std::uint32_t number, std::uint32_t index) {
    Bytes r;
    // The order is number, index, defence, recovery, most life and life. With the three bytes
    // after them, the last being the alive flag, a record is 27 bytes, and the list test's tails
    // are chosen against that size.
    for (std::uint32_t v : {number, index, 1u, 2u, 100u, 50u}) le(r, v);
    r.insert(r.end(), {0, 0, 1});
    return r;
}
// A B3 list of `n` records of `number`, its count field saying `count`, and `tail` more bytes.
Bytes npc_list(std::uint32_t number, std::size_t n, std::uint32_t count, std::size_t tail = 0) {
    // `n` and `count` are separate so that a list can claim more or fewer records than it holds.
    Bytes b{0xB3, 1};
    le(b, count);
    for (std::size_t i = 0; i < n; ++i) {
        const Bytes r = npc_record(number, std::uint32_t(i));
        b.insert(b.end(), r.begin(), r.end());
    }
    // The filler is not zero, so a reader that took the tail for a record would produce visible
    // values.
    b.resize(b.size() + tail, 0xEE);
    return c2(b);
}
Bytes status_frame(std::size_t size, std::string_view owner) {
    // After the four bytes of header, length, code and sub-code come the result at 4, the state at
    // 5 and the start date from 6 to 11. 07 EB is the year 2027, high byte first.
    Bytes f = c1({0xB2, 0x00, 1, 4, 0x07, 0xEB, 1, 2, 20, 30}, size);
    // The owner's name stands at 24 and is eight bytes wide. This loop stops at the frame's end
    // but not at the field's, so a longer name would run into the master's name at 32.
    for (std::size_t i = 0; i < owner.size() && 24 + i < f.size(); ++i) f[24 + i] = std::uint8_t(owner[i]);
    // The seconds left are the big-endian number at 42 to 45, so setting its last byte alone gives
    // 16. A frame of 45 bytes has no such byte, hence the test of the size.
    if (f.size() >= 46) f[45] = 0x10;  // 16 seconds left
    return f;
}

TEST(SiegeDecode, AnswersAreReadOnlyFromTheirHeaderCodeAndLength) {
    struct Case {
        const char* what;
        Bytes frame;
        std::optional<std::size_t> record;  // the variant index, none when passed over
    };
    // The cases come mostly in pairs on either side of a limit: a length that is just enough and
    // one byte less, or a right code under the right and the wrong header. A frame that fails must
    // give no record at all, not a partly filled one.
    const Case cases[] = {
        {"status of 46 bytes", status_frame(46, "Wolves"), std::size_t(siege::Record::Status)},
        {"status of 45 bytes", status_frame(45, "Wolves"), std::nullopt},
        {"registration of 19 bytes", c1({0xB2, 0x03, 1}, 19), std::size_t(siege::Record::Registration)},
        {"registration of 18 bytes, although it reads up to byte 17", c1({0xB2, 0x03, 1}, 18), std::nullopt},
        {"a C2 frame with code B2", c2({0xB2, 0x01, 1, 0, 0, 0, 0, 0}), std::nullopt},
        {"a C1 frame with code B3", c1({0xB3, 0x01, 1}, 20), std::nullopt},
        {"a C3 frame is read as C1", Bytes{0xC3, 5, 0xB2, 0x01, 1}, std::size_t(siege::Record::Register)},
        {"a C4 list", Bytes{0xC4, 0, 9, 0xB4, 0, 0, 0, 0, 0}, std::size_t(siege::Record::Registered)},
        {"an unknown sub-code", c1({0xB2, 0x0B, 1}, 30), std::nullopt},
        {"a battle sub-code of B9", c1({0xB9, 0x01, 1}, 30), std::nullopt},
        {"the hunt record", c1({0xB9, 0x03, 1, 1}, 18), std::size_t(siege::Record::Hunt)},
        {"the store tax", c1({0xB2, 0x1A, 2, 3}), std::size_t(siege::Record::StoreTax)},
        {"two bytes", Bytes{0xC1, 0x02}, std::nullopt},
        {"a C2 head cut after its length", Bytes{0xC2, 0, 3}, std::nullopt},
        {"another header", Bytes{0xC5, 5, 0xB2, 0x01, 1}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto in = siege::decode(c.frame);
        // The record is compared by its position in the variant, so siege::Record has to keep the
        // order of the variant's alternatives.
        EXPECT_EQ(in ? std::optional(in->what.index()) : std::nullopt, c.record) << c.what;
    }
}

TEST(SiegeDecode, FieldsComeFromTheirOffsetsAndNamesAreCutAtTheirWidth) {
    // "LongName" fills the field to its last byte and leaves no room for a closing zero, so the
    // reader has to stop at the width and not search on into the master's name.
    const auto status = siege::decode(status_frame(46, "LongName"));
    ASSERT_TRUE(status);
    const auto& s = std::get<In::Status>(status->what);
    EXPECT_EQ(s.status.owner, "LongName") << "8 bytes without a zero are read whole";
    EXPECT_EQ(s.status.state, 4);
    EXPECT_EQ(s.status.start, (siege::Date{2027, 1, 2, 20, 30}));
    EXPECT_EQ(s.status.left, 16u);

    // The eight money bytes start at 7 and have a 1 in their upper half. A reader that took only
    // four bytes would get 0 or 2, and one with the wrong byte order a far larger number.
    Bytes taxes = c1({0xB2, 0x08, 1, 3, 7, 0, 0, 0, 1, 0, 0, 0, 2});
    const auto t = std::get<In::Taxes>(siege::decode(taxes)->what);
    EXPECT_EQ(t.money, 0x1'0000'0002ull) << "money is a big-endian 64-bit number";
    EXPECT_EQ(t.second, 7);

    Bytes sides{0xB5, 1};
    le(sides, 1);
    // One record of 14 bytes: the side, a byte of 1, eight bytes of name padded with zeros, then
    // the little-endian number added below. 0xFF can't occur in UTF-8, so the name needs repair
    // before it can be shown or logged.
    sides.insert(sides.end(), {2, 1, 'H', 0xFF, 'w', 'k', 0, 0, 0, 0});
    le(sides, 9);
    const auto g = std::get<In::Sides>(siege::decode(c2(sides))->what);
    ASSERT_EQ(g.list.size(), 1u);
    EXPECT_EQ(g.list[0].name, "H\uFFFDwk") << "invalid UTF-8 is replaced";
    EXPECT_EQ(g.list[0].side, 2);
    EXPECT_EQ(g.list[0].number, 9u);
}

TEST(SiegeDecode, EveryFieldIsReadFromItsOffsetInItsByteOrder) {
    // Each field a value of its own, several bytes wide where it can be: a field read from
    // the wrong offset or in the wrong byte order shows in the debug form.
    const Bytes pad8(8, 0);
    struct Case {
        const char* what;
        Bytes frame;
        std::string debug;
    };
    const Case cases[] = {
        {"registration: marks big-endian at 13, giving up at 17",
         c1(with(Bytes{0xB2, 0x03, 2}, [&](Bytes& b) {
             // The result ends at byte 4, and these eight zeros fill 5 to 12, so the marks land at
             // 13 to 16 and the flag at 17. The frame is then padded to the 19 bytes its layout
             // asks for.
             b.insert(b.end(), pad8.begin(), pad8.end());
             be(b, 258);
             b.push_back(1);
         }),
            19),
         "Registration { result: 2, marks: 258, giving_up: true }"},
        {"a mark: marks big-endian at 13",
         c1(with(Bytes{0xB2, 0x04, 1}, [&](Bytes& b) {
             // The same eight bytes of filler as in the registration, but here the frame may end
             // with the marks, at 17 bytes.
             b.insert(b.end(), pad8.begin(), pad8.end());
             be(b, 300);
         })),
         "Mark(1, 300)"},
        {"buy: little-endian number and index", c1(with(Bytes{0xB2, 0x05, 1}, [](Bytes& b) { le(b, 277); le(b, 5); })),
         "Buy(1, 277, 5)"},
        {"repair", c1(with(Bytes{0xB2, 0x06, 1}, [](Bytes& b) { le(b, 283); le(b, 2); le(b, 7); le(b, 900); })),
         "Repair(1, 283, 2, 7, 900)"},
        {"upgrade", c1(with(Bytes{0xB2, 0x07, 3}, [](Bytes& b) { le(b, 277); le(b, 3); le(b, 1); le(b, 500); })),
         "Upgrade(3, 277, 3, 1, 500)"},
        {"taxes: money big-endian 64-bit", c1(with(Bytes{0xB2, 0x08, 1, 3, 7}, [](Bytes& b) { be(b, 0x1'0000'0102, 8); })),
         "Taxes(1, 3, 7, 4294967554)"},
        {"a tax change: its value big-endian", c1(with(Bytes{0xB2, 0x09, 1, 2}, [](Bytes& b) { be(b, 261); })),
         "TaxChange(1, 2, 261)"},
        {"a withdrawal: money big-endian 64-bit", c1(with(Bytes{0xB2, 0x10, 1}, [](Bytes& b) { be(b, 0x1'0000'0300, 8); })),
         "Withdraw(1, 4294968064)"},
        {"the hunt made public", c1({0xB2, 0x1F, 1, 1}), "HuntPublic(1, true)"},
        {"the hunt: little-endian price, most and unit",
         c1(with(Bytes{0xB9, 0x03, 2, 1}, [](Bytes& b) { le(b, 1000); le(b, 5000); le(b, 50); })),
         "Hunt { role: 2, open: true, price: 1000, max: 5000, unit: 50 }"},
        {"the hunt's entry", c1({0xB9, 0x05, 3}), "HuntEnter(3)"},
        {"a gate record: six little-endian fields and the alive flag at 26",
         c2(with(Bytes{0xB3, 1}, [](Bytes& b) {
             // The count is little-endian like the fields of the record, which starts at byte 9 of
             // the frame. The two zeros before the flag belong to the record: leaving them out
             // would put the flag at 24 instead of 26.
             le(b, 1);
             for (std::uint32_t v : {283u, 4u, 3u, 2u, 900u, 450u}) le(b, v);
             b.insert(b.end(), {0, 0, 1});
         })),
         "Npcs(1, [Npc { number: 283, index: 4, def: 3, regen: 2, max: 900, hp: 450, alive: true }])"},
        {"a registered guild: marks big-endian at 8 of its record",
         c2(with(Bytes{0xB4, 0}, [](Bytes& b) {
             // This frame mixes byte orders: the count is little-endian and the marks are
             // big-endian. The record is 14 bytes: eight of name, four of marks, the flag and one
             // more byte.
             le(b, 1);
             b.insert(b.end(), {'W', 'o', 'l', 'v', 'e', 's', 0, 0});
             be(b, 259);
             b.insert(b.end(), {1, 0});
         })),
         "Registered([(\"Wolves\", 259, true)])"},
    };
    for (const Case& c : cases) {
        const auto in = siege::decode(c.frame);
        // A frame that is passed over gives "(none)", so a failed decode shows as a plain
        // difference in the text and the optional is not read while empty.
        EXPECT_EQ(in ? siege::describe(*in) : std::string("(none)"), c.debug) << c.what;
    }

    Bytes status = status_frame(46, "Wolves");
    // Two more dates of six bytes each: the year high byte first, then month, day, hour and
    // minute. They follow the start date, so they go to 12 and 18. All three dates differ, so a
    // mix-up between them would show.
    const Bytes dates{0x07, 0xEB, 1, 9, 18, 5, 0x07, 0xEC, 2, 10, 20, 15};
    std::ranges::copy(dates, status.begin() + 12);
    std::ranges::copy(std::string_view("Rosk"), status.begin() + 32);
    // This sets the highest byte of the seconds left, whose lowest is already 0x10: 0x01000010 is
    // 16777232. Read in the other byte order it would be 268435457.
    status[42] = 1;
    const auto s = siege::decode(status);
    ASSERT_TRUE(s);
    EXPECT_EQ(siege::describe(*s), "Status(1, Status { state: 4, start: [2027, 1, 2, 20, 30], end: [2027, 1, 9, 18, 5], "
                                   "siege: [2028, 2, 10, 20, 15], owner: \"Wolves\", master: \"Rosk\", left: 16777232 })");
}

TEST(SiegeDecode, ListsAreCutToTheirWholeRecordsAndTwoHundred) {
    struct Case {
        std::size_t records;
        std::uint32_t count;
        std::size_t tail;
        std::size_t read;
    };
    // The number read is the smallest of the count, the whole records present and 200. In turn: a
    // count of 500 with three records and ten stray bytes gives 3, a count of 2 cuts three records
    // to 2, 26 bytes are one short of a record and give 0, and 210 are capped at 200.
    const Case cases[] = {{3, 500, 10, 3}, {3, 2, 0, 2}, {0, 7, 26, 0}, {210, 210, 0, 200}};
    for (const Case& c : cases) {
        const auto in = siege::decode(npc_list(siege::GATE, c.records, c.count, c.tail));
        ASSERT_TRUE(in) << c.records;
        EXPECT_EQ(std::get<In::Npcs>(in->what).list.size(), c.read) << c.records << " records, count " << c.count;
    }
}

TEST(SiegeRequests, EveryRequestHasItsLabelAndBytes) {
    using namespace siege::request;
    // Byte order differs between requests: NPC numbers, indexes and the hunt's entry price go out
    // little-endian, but tax rates and withdrawals big-endian. The hunt fee is a tax request of
    // kind 3. list_again picks the list by NPC number, statues for 283 and gates for 277.
    const std::pair<siege::Request, Bytes> cases[] = {
        {status(), {0xC1, 0x04, 0xB2, 0x00}},
        {registration_state(), {0xC1, 0x04, 0xB2, 0x03}},
        {sign_up(), {0xC1, 0x04, 0xB2, 0x01}},
        {give_up(), {0xC1, 0x05, 0xB2, 0x02, 0x01}},
        {register_mark(7), {0xC1, 0x05, 0xB2, 0x04, 0x07}},
        {registered_guilds(), {0xC1, 0x03, 0xB4}},
        {siege_guilds(), {0xC1, 0x03, 0xB5}},
        {gate_list(), {0xC1, 0x04, 0xB3, 0x01}},
        {statue_list(), {0xC1, 0x04, 0xB3, 0x02}},
        {list_again(283), {0xC1, 0x04, 0xB3, 0x02}},
        {list_again(277), {0xC1, 0x04, 0xB3, 0x01}},
        {tax_info(), {0xC1, 0x04, 0xB2, 0x08}},
        {buy(277, 0x01020304), {0xC1, 0x0C, 0xB2, 0x05, 0x15, 0x01, 0, 0, 0x04, 0x03, 0x02, 0x01}},
        {repair(283, 5), {0xC1, 0x0C, 0xB2, 0x06, 0x1B, 0x01, 0, 0, 5, 0, 0, 0}},
        {improve(277, 5, 2, 3), {0xC1, 0x14, 0xB2, 0x07, 0x15, 0x01, 0, 0, 5, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}},
        {tax(2, 0x0102), {0xC1, 0x09, 0xB2, 0x09, 0x02, 0, 0, 0x01, 0x02}},
        {withdraw(0x01020304), {0xC1, 0x08, 0xB2, 0x10, 0x01, 0x02, 0x03, 0x04}},
        {hunt_fee(0x0A0B), {0xC1, 0x09, 0xB2, 0x09, 0x03, 0, 0, 0x0A, 0x0B}},
        {hunt_public(true), {0xC1, 0x05, 0xB2, 0x1F, 0x01}},
        {hunt_public(false), {0xC1, 0x05, 0xB2, 0x1F, 0x00}},
        {hunt_enter(0x0A0B), {0xC1, 0x08, 0xB9, 0x05, 0x0B, 0x0A, 0, 0}},
    };
    support::TableDigest d;
    for (const auto& [r, bytes] : cases) {
        EXPECT_EQ(r.bytes, bytes) << r.label;
        // The comparison above covers only the bytes. The labels, which the client writes to its
        // log, are held by the digest alone.
        d.row(r.label, fmt::format("{:02X}", fmt::join(r.bytes, " ")));
    }
    // The row count tells a case lost or added apart from a changed value, which would show only
    // as a different digest.
    EXPECT_EQ(d.rows(), 21u);
    EXPECT_TRUE(d.check("6abd9548eeaec639"));
}

TEST(SiegeTables, TheAnswerLayoutsAgreeWithTheDesign) {
    support::TableDigest d;
    // A layout without a sub-code gives its code alone, since `sub` is empty there and must not be
    // read. The least length and the record are part of the row, so changing either in the table
    // changes the digest.
    for (const siege::Layout& l : siege::LAYOUTS)
        d.row(l.short_head ? "C1/C3" : "C2/C4", l.sub ? fmt::format("{:02X} {:02X}", l.code, *l.sub) : fmt::format("{:02X}", l.code),
              l.least, std::uint32_t(l.record));
    EXPECT_EQ(d.rows(), 18u);
    EXPECT_TRUE(d.check("41e7706440faca61"));
}

TEST(SiegeTables, TheOutcomeLinesAgreeWithTheDesign) {
    // Each record's text for result codes 0 to 10, "-" for none, and its colour for codes 1 and 2.
    const In records[] = {In{In::Status{}}, In{In::Register{}}, In{In::GiveUp{}},    In{In::Mark{}},      In{In::Buy{}},
                          In{In::Repair{}}, In{In::Upgrade{}},  In{In::Taxes{}},     In{In::TaxChange{}}, In{In::Withdraw{}}};
    support::TableDigest d;
    // Each record is taken by copy, because the loop below writes result codes into it and the
    // array is const.
    for (In in : records) {
        std::vector<std::string> texts;
        std::string colours;
        for (std::uint8_t code = 0; code <= 10; ++code) {
            // std::visit compiles this lambda for each alternative of the variant. The check lets
            // those without a `result` member through untouched; without it they would not
            // compile.
            std::visit([&](auto& r) {
                if constexpr (requires { r.result; }) r.result = code;
            }, in.what);
            const auto line = siege::outcome(in);
            texts.push_back(line ? std::to_string(line->text) : "-");
            // Only codes 1 and 2 add to the colours, so a change of colour at another code does
            // not show here.
            if (code == 1 || code == 2) colours += line ? (line->blue ? "blue " : "red ") : "- ";
        }
        d.row(in.what.index(), fmt::format("{}", fmt::join(texts, ",")), colours);
    }
    EXPECT_EQ(d.rows(), 10u);
    EXPECT_TRUE(d.check("0158443a87773aa6"));
}

TEST(SiegeOutcome, ResultCodesPickTheirTexts) {
    struct Case {
        In in;
        std::optional<siege::Line> line;
    };
    // Codes that look alike can have different texts, as 7 and 8 do for an upgrade. A status or a
    // registration gives no line for the player even with a result set, so the caller has to
    // expect an empty optional.
    const Case cases[] = {
        {In{In::Register{1}}, siege::Line{1504, true}},
        {In{In::Register{9}}, siege::Line{1503, false}},
        {In{In::Upgrade{7}}, siege::Line{1524, false}},
        {In{In::Upgrade{8}}, siege::Line{1519, false}},
        {In{In::Status{2, {}}}, std::nullopt},
        {In{In::Buy{4}}, siege::Line{1616, false}},
        {In{In::Registration{1}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(siege::outcome(c.in), c.line) << siege::describe(c.in);
}

TEST(SiegeApply, AnswersChangeTheStateAndAskOnlyWhatTheyShould) {
    using siege::request::list_again;
    using siege::request::registered_guilds;
    using siege::request::registration_state;
    const siege::Npc statue{283, 1, 0, 0, 10, 10, true};
    struct Case {
        const char* what;
        siege::Siege before;
        In in;
        siege::Siege after;
        siege::Applied applied;
    };
    // The change sets only the first rate: 3 becomes 9, while the second rate of 5 and the money
    // of 100 have to stay.
    siege::Siege taxed;
    taxed.taxes = siege::Taxes{3, 5, 100};
    siege::Siege taxed_after = taxed;
    taxed_after.taxes->first = 9;
    // An accepted status ends the asking, puts the Guardsman's tab back to its first value and
    // keeps the time it came. The refused status further down leaves all of this as it was.
    siege::Siege asking;
    asking.asking = true;
    asking.guard_tab = 2;
    siege::Siege answered;
    answered.status = siege::Status{1};
    answered.status_at = 4;
    siege::Siege registered;
    registered.registration = siege::Registration{4, true};
    siege::Siege hunting;
    // The price of 500 is above the 100 zen passed to apply below. That makes a refused entry give
    // text 1628, the missing fee, where a state without a hunt record gives 1627.
    hunting.hunt = siege::Hunt{500, 10, 1, 500, 1, false};
    siege::Siege gates;
    gates.gates = {{277, 1, 0, 0, 10, 10, true}};
    siege::Siege statues;
    statues.statues = {statue};
    // An Applied holds, in order, the requests to send, the window to open, the text to tell and
    // the store tax. A gate or statue list replaces only its own kind, told by the NPC number in
    // its records. An empty list names no kind, so the lists already held stay.
    const Case cases[] = {
        {"a tax change before the taxes", {}, In{In::TaxChange{1, 1, 9}}, {}, {}},
        {"a tax change of the first rate", taxed, In{In::TaxChange{1, 1, 9}}, taxed_after, {}},
        {"the status while asking", asking, In{In::Status{1, {1}}}, answered, {{registration_state()}, siege::GUARD}},
        {"the status refused", asking, In{In::Status{3, {1}}}, asking, {}},
        {"a statue bought", {}, In{In::Buy{1, 283, 1}}, {}, {{list_again(283)}}},
        {"a gate repair failed", {}, In{In::Repair{3, 277, 1}}, {}, {}},
        {"given up", registered, In{In::GiveUp{1}}, {}, {{registration_state(), registered_guilds()}}},
        {"a gate list", {}, In{In::Npcs{1, gates.gates}}, gates, {}},
        {"a statue list", gates, In{In::Npcs{1, {statue}}}, [&] { auto s = gates; s.statues = {statue}; return s; }(), {}},
        {"a list of another kind", statues, In{In::Npcs{1, {{100, 1}}}}, statues, {}},
        {"an empty list", statues, In{In::Npcs{1, {}}}, statues, {}},
        {"a mark while not registered", {}, In{In::Mark{1, 5}}, {}, {}},
        {"entering without the fee", hunting, In{In::HuntEnter{0}}, hunting, {{}, {}, 1628}},
        {"entering refused otherwise", {}, In{In::HuntEnter{0}}, {}, {{}, {}, 1627}},
        {"a hunt record with no role", {}, In{In::Hunt{0, true, 1}}, {}, {{}, {}, 1627}},
        {"the store tax of kind 1", {}, In{In::StoreTax{1, 3}}, {}, {}},
        {"the store tax of kind 2", {}, In{In::StoreTax{2, 3}}, {}, {{}, {}, {}, 3}},
    };
    for (const Case& c : cases) {
        siege::Siege s = c.before;
        // apply changes the state in place, hence the copy. The 4 is the time, which comes back as
        // status_at, and 100 is the hero's zen.
        const siege::Applied a = siege::apply(s, c.in, 4, 100);
        EXPECT_EQ(s, c.after) << c.what;
        EXPECT_EQ(a, c.applied) << c.what;
    }
}

}  // namespace
