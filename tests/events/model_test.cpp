// The pure side of the event maps: the map groups, the reading of frames, result frames,
// printf-style filling, word packing, the level brackets and floor stages against the design
// tables, the clock text.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "events/events.hpp"
#include "events/systems.hpp"
#include "support/sample/internal.hpp"
#include "support/texts/data_env.hpp"
#include "support/digest/digest.hpp"

namespace {

using events::Bytes;

// Both frame builders write their numbers through this, low byte first: 200 becomes C8 00 00 00.
Bytes le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

// A C1 93 frame of a castle or chaos result: won, type, the three numbers at 17, 21 and 25.
Bytes castle_frame(std::uint8_t won, std::uint8_t type, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    // The last number starts at byte 25 and takes four, so 29 bytes is the exact size. One byte
    // fewer cuts into it, which the short-frame check relies on.
    Bytes f(29, 0);
    f[0] = 0xC1, f[1] = 29, f[2] = 0x93, f[3] = won, f[4] = type;
    // The three numbers go in by position only. Their meaning depends on the type byte, since a
    // chaos result reads the first two in another order than a castle result.
    for (std::size_t i = 0; i < 4; ++i) f[17 + i] = le32(a)[i], f[21 + i] = le32(b)[i], f[25 + i] = le32(c)[i];
    return f;
}

// A C1 93 Vadur Uvuror frame: my rank, the count byte, then the rows given.
Bytes square_frame(std::uint8_t my, std::uint8_t count, const std::vector<events::Row>& rows) {
    // The length byte is left at zero here and set once the rows are in. The count byte is
    // whatever the caller gives, so a frame can claim more rows than it holds.
    Bytes f{0xC1, 0, 0x93, my, count};
    for (const events::Row& r : rows) {
        // The name field is 12 bytes but at most ten are copied, so at least two zeros follow each
        // name. With the three numbers a row takes 12 + 12 = 24 bytes.
        Bytes name(12, 0);
        std::copy_n(r.name.begin(), std::min<std::size_t>(10, r.name.size()), name.begin());
        f.insert(f.end(), name.begin(), name.end());
        for (std::uint32_t v : {r.score, r.exp, r.zen}) {
            const Bytes b = le32(v);
            f.insert(f.end(), b.begin(), b.end());
        }
    }
    // The size is cut to one byte. Ten rows make 5 + 240 = 245 and fit, but twelve make 293, which
    // is stored as 37. The twelve-row check still expects ten rows, so it counts on the reader
    // going by the bytes handed over and not by this field.
    f[1] = std::uint8_t(f.size());
    return f;
}

TEST(EventMaps, MatchMapsAreTheThreeGroupsAndMapTenIsNotOne) {
    for (std::uint16_t m : {9, 11, 17, 18, 23, 32, 52, 53}) EXPECT_TRUE(events::is_match_map(m)) << m;
    // 8, 10, 24, 31, 33 and 54 sit right beside accepted maps, so a range widened by one fails
    // here. Map 24 still has gate frames of its own, although it holds no match.
    for (std::uint16_t m : {0, 8, 10, 24, 31, 33, 34, 36, 54}) EXPECT_FALSE(events::is_match_map(m)) << m;
}

TEST(EventResults, CastleAndChaosResultsByMapAndType) {
    struct Case {
        std::uint16_t map;
        std::uint8_t type;
        std::optional<events::Outcome> want;
    };
    // All the cases carry the same numbers 7, 200 and 300, so only the map and the type byte
    // decide the outcome. Type 255 gives a castle result, whose first flag is set on map 18 and
    // clear on map 11; type 254 gives a chaos result.
    const std::vector<Case> cases = {
        {11, 255, events::Castle{false, true, 7, 200, 300}},
        {18, 255, events::Castle{true, true, 7, 200, 300}},
        {18, 254, events::Chaos{true, 200, 7, 300}},  // kills come first in the frame
        {11, 254, std::nullopt},                       // a chaos result only on Zeruz Ozedar
        {0, 255, std::nullopt},
        {11, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(events::outcome(castle_frame(1, c.type, 7, 200, 300), c.map), c.want) << c.map << " " << int(c.type);
    // Only the last byte is dropped; the length byte still says 29. The frame has to be refused
    // for the bytes really there.
    Bytes short_frame = castle_frame(1, 255, 7, 200, 300);
    short_frame.pop_back();
    EXPECT_EQ(events::outcome(short_frame, 11), std::nullopt) << "28 bytes are too few";
    // The score is signed, so four FF bytes read as -1 and not as 4294967295.
    EXPECT_EQ(events::outcome(castle_frame(0, 255, 0xFFFFFFFF, 0, 0), 11), (events::Outcome{events::Castle{false, false, -1, 0, 0}}));
}

// What a frame reads as depends on the map it is tested against and on what it holds.
TEST(EventFrames, AFrameReadsByItsHeadTheMapAndWhatItHolds) {
    using F = events::Frame;
    using events::FrameKinds;
    // The carrier's id comes low byte first with its top bit masked off: 34 92 is 0x9234, and
    // without 0x8000 that is 0x1234. The seconds before it, 10 0, are low byte first too.
    const Bytes carried{0xC1, 13, 0x9B, 4, 10, 0, 0xFF, 0xFF, 4, 0, 0x34, 0x92, 2};  // object 0x1234 carries kind 2
    Bytes gate{0xC2, 0, 24, 0x1F, 1, 0x81, 0x02, 0, 153, 0, 0, 0, 0, 0, 'V', 'e', 'y', 0, 'x', 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes frame;
        std::uint16_t map;
        std::optional<F> want;
    } cases[] = {
        {"castle state on Zuzid Ezazod, with its carrier", carried, 11, F{FrameKinds::Castle{{10, 0xFFFF, 4, 4}, std::pair{0x1234, 2}}}},
        {"the same on Zeruz Ozedar: no carrier", carried, 18, F{FrameKinds::Castle{{10, 0xFFFF, 4, 4}, std::nullopt}}},
        {"a castle state off the castle maps", carried, 0, std::nullopt},
        {"a gate, its owner cut at the first zero", gate, 24, F{FrameKinds::Gate{2, "Vey", 0x0102, true}}},
        {"a gate of no gate class", [&] { Bytes g = gate; g[8] = 151; return g; }(), 24, std::nullopt},
        {"a walk frame naming three rectangles, holding one", {0xC1, 11, 0x46, 0, 8, 0, 3, 1, 2, 3, 4}, 0,
         F{FrameKinds::Tiles{8, true, 3, {{1, 2, 3, 4}}}}},
        {"a sky without its event byte", {0xC1, 4, 0x0B, 1}, 0, F{FrameKinds::Sky{true, 0}}},
        {"Zeruz Ozedar's entry answer", {0xC1, 5, 0xAF, 1, 6}, 0, F{FrameKinds::Entry{0xAF, 2, 6}}},
        {"another AF sub-code", {0xC1, 5, 0xAF, 2, 6}, 0, std::nullopt},
        {"too short for a head code", {0xC1, 3, 0x92}, 0, std::nullopt},
    };
    // In the gate frame the id is high byte first, unlike the carrier's: 81 02 without the top bit
    // is 0x0102. Class byte 153 gives kind 2, and 151 is refused. The walk frame has 11 bytes, 7
    // of head and 4 for one rectangle, yet the result keeps the named count of 3 beside the single
    // rectangle read.
    for (const Case& c : cases) EXPECT_EQ(events::read_frame(c.frame, c.map), c.want) << c.what;
}

TEST(EventResults, SquareRowsThatDoNotFitAreSkippedAndAtMostTenAreRead) {
    const events::Row a{"Ayla", 10, 20, 30}, b{"Rosk", 1, 2, 3};
    auto two = square_frame(2, 2, {a, b});
    EXPECT_EQ(events::outcome(two, 9), (events::Outcome{events::Square{{a, b}, 2}}));
    // Two rows make 5 + 48 = 53 bytes. With one byte gone the second row is dropped whole, not
    // read in part, while the hero's rank stays 2 even though no such row is left.
    two.pop_back();
    EXPECT_EQ(events::outcome(two, 32), (events::Outcome{events::Square{{a}, 2}})) << "the cut second row";
    const std::vector<events::Row> many(12, a);
    EXPECT_EQ(std::get<events::Square>(*events::outcome(square_frame(1, 12, many), 9)).rows.size(), 10u);
    EXPECT_EQ(events::outcome(square_frame(1, 200, {a}), 9), (events::Outcome{events::Square{{a}, 1}}))
        << "a count past the rows reads only the rows there";
    // The rows start at byte 5, so a frame of four bytes lacks even the count and gives no result,
    // rather than an empty table.
    EXPECT_EQ(events::outcome(Bytes{0xC1, 4, 0x93, 1}, 9), std::nullopt);
    // A name of invalid bytes comes out as replacement characters, not raw bytes.
    Bytes bad = square_frame(1, 1, {a});
    // Byte 5 is the first letter of the first row's name, the A of Ayla. One bad byte becomes the
    // three bytes of U+FFFD, so a name can come out longer than its ten bytes in the frame.
    bad[5] = 0xFF;
    EXPECT_EQ(std::get<events::Square>(*events::outcome(bad, 9)).rows[0].name, "\xEF\xBF\xBDyla");
}

TEST(EventResults, DebugTextsNameTheVariantAndFields) {
    EXPECT_EQ(events::debug(events::Outcome{events::Castle{true, false, 0, 0, 0}}),
              "Castle { cc: true, won: false, score: 0, exp: 0, zen: 0 }");
    EXPECT_EQ(events::debug(events::Outcome{events::Square{{{"A\"b", 1, 2, 3}}, 1}}),
              "Square { rows: [Row { name: \"A\\\"b\", score: 1, exp: 2, zen: 3 }], my: 1 }");
}

TEST(EventTexts, FillTakesPlaceholdersInOrder) {
    struct Case {
        std::string_view templ;
        std::vector<std::string> values;
        std::string_view want;
    };
    // A placeholder runs from the percent sign through flags, width and length letters to its
    // conversion character, and takes the next value as it stands. A doubled percent sign prints
    // one and takes no value. Values left over are ignored.
    const std::vector<Case> cases = {
        {"no placeholders", {"1", "2"}, "no placeholders"},
        {"%d of %s", {"3", "x"}, "3 of x"},
        {"%d and %d", {"3"}, "3 and "},              // the extra placeholder vanishes
        {"%5.2lf%% done", {"7"}, "7% done"},         // flags and width ignored
        {"%-10s|", {"ab"}, "ab|"},
        {"cut %", {"9"}, "cut 9"},                   // cut short by the end: still takes a value
        {"cut %12", {"9"}, "cut 9"},
        {"Zeruz \xC3\xA9 %d", {"1"}, "Zeruz \xC3\xA9 1"},
        {"%\xC3\xA9x", {"v"}, "vx"},                 // a multi-byte conversion is taken whole
    };
    for (const Case& c : cases) EXPECT_EQ(events::fill(c.templ, c.values), c.want) << c.templ;
}

TEST(EventTexts, WordsArePackedIntoLinesOfAtMostTheWidth) {
    // The joining space counts towards the width: "aa bb" is exactly 5 and still fits. Runs of
    // spaces and tabs separate words and are not kept.
    EXPECT_EQ(events::pack_words("aa bb  cc\tdd", 5), (std::vector<std::string>{"aa bb", "cc dd"}));
    // A word longer than the width is neither split nor dropped. These 16 letters get a line of
    // their own despite the limit of 6.
    EXPECT_EQ(events::pack_words("a verylongwordhere b", 6), (std::vector<std::string>{"a", "verylongwordhere", "b"}));
    EXPECT_TRUE(events::pack_words("   ", 38).empty());
}

TEST(EventBrackets, TablesAgreeWithTheDesign) {
    support::TableDigest d;
    // Class 4 stands for 4 and 5, and class 1 for the others. The digest is checked over the text
    // of the rows, so labels and separators count as much as the level ranges. Class 5 is not
    // walked here and gets its own check below.
    for (std::uint8_t entry : {events::ENTRY_VADUR, events::ENTRY_ZUZID})
        for (std::uint32_t cls : {1u, 4u}) {
            std::string list;
            for (const events::Bracket& b : events::brackets(entry, cls))
                list += fmt::format("{}{}-{}", list.empty() ? "" : ",", b.min, b.max);
            d.row(entry == events::ENTRY_VADUR ? "Vadur Uvuror (6)" : "Zuzid Ezazod (7)", cls == 4 ? "4 or 5" : "other", list);
        }
    EXPECT_EQ(d.rows(), 4u);
    EXPECT_TRUE(d.check("e8f95dfdbf468de0"));
    EXPECT_EQ(events::brackets(events::ENTRY_ZUZID, 5).front().min, 10) << "class 5 takes the second row too";
}

TEST(EventBrackets, TheHerosBracketIsTheFirstThatHoldsHisLevel) {
    struct Case {
        std::uint8_t entry;
        std::uint32_t cls;
        std::uint16_t level;
        std::size_t want;
    };
    // The wanted value is an index from zero, and upper bounds are inclusive: 60 is still in
    // bracket 0 and 61 is in 1. Index 0 is also the answer when no bracket fits, so it alone does
    // not prove that the level lies in the first bracket.
    const std::vector<Case> cases = {
        {events::ENTRY_ZUZID, 4, 5, 0},      // below every bracket: the first
        {events::ENTRY_ZUZID, 4, 60, 0},
        {events::ENTRY_ZUZID, 4, 61, 1},
        {events::ENTRY_ZUZID, 1, 81, 1},
        {events::ENTRY_VADUR, 1, 400, 5},
        {events::ENTRY_VADUR, 1, 401, 0},    // above every bracket: the first
        {events::ENTRY_VADUR, 5, 111, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(events::bracket_of(events::brackets(c.entry, c.cls), c.level), c.want) << c.level;
}

TEST(EventFloor, StagesAgreeWithTheDesignAndRingsCoverTheirTypes) {
    support::TableDigest d;
    // Index k is shown as stage k + 1 and state k + 8, so the three stages belong to states 8, 9
    // and 10.
    for (std::size_t k = 0; k < events::FLOOR_STAGES.size(); ++k) {
        std::string rects;
        for (const events::CellRect& r : events::FLOOR_STAGES[k])
            rects += fmt::format("{}({},{},{},{})", rects.empty() ? "" : ", ", r.x, r.y, r.w, r.h);
        d.row(fmt::format("{} (state {})", k + 1, k + 8), rects);
    }
    EXPECT_EQ(d.rows(), 3u);
    EXPECT_TRUE(d.check("4e94b875bdc50f9e"));
    // The types probe the ends of each run and the gaps beside them. Ring numbers do not rise with
    // the types: 24 to 29 belong to ring 2, while 30 to 35 belong to ring 1.
    const std::vector<std::pair<std::int32_t, std::optional<std::uint8_t>>> rings = {
        {0, 0}, {5, 0}, {6, std::nullopt}, {11, 0}, {17, 0}, {18, std::nullopt}, {24, 2}, {29, 2}, {30, 1}, {35, 1}, {36, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [type, ring] : rings) EXPECT_EQ(events::ring_of(type), ring) << type;
}

TEST(EventTimer, ClockTextHasTwoDigitMinutesAndSeconds) {
    // 299 is 4 * 60 + 59. Minutes do not roll over into hours, and two digits are a minimum: 65535
    // is 1092 * 60 + 15.
    EXPECT_EQ(events::clock_text(299), "04:59");
    EXPECT_EQ(events::clock_text(0), "00:00");
    EXPECT_EQ(events::clock_text(65535), "1092:15");
}

}  // namespace

namespace {

TEST(EventBoxes, EntryAnswersAgreeWithTheDesign) {
    // An id of 0 marks an answer without a box. Otherwise the cell names the text and what fills
    // it, so a change to either alters the digest.
    const auto cell = [](const events::BoxText& b) -> std::string {
        if (b.id == 0) return "none";
        switch (b.fill) {
            case events::Fill::None: return fmt::format("gt {}", b.id);
            case events::Fill::Name: return fmt::format("gt {} with n", b.id);
            case events::Fill::NameTen: return fmt::format("gt {} with n, 10", b.id);
            case events::Fill::NameHundred: return fmt::format("gt {} with n, 100", b.id);
            case events::Fill::Six: return fmt::format("gt {} with 6", b.id);
        }
        return "?";
    };
    support::TableDigest d;
    for (std::size_t r = 0; r < events::ENTRY_BOXES.size(); ++r)
        d.row(r + 1, cell(events::ENTRY_BOXES[r][0]), cell(events::ENTRY_BOXES[r][1]), cell(events::ENTRY_BOXES[r][2]));
    EXPECT_EQ(d.rows(), 8u);
    EXPECT_TRUE(d.check("487bfa5972220d5c"));
}

TEST(EventBoxes, TextsOfAnswersTimesAndTheArchangel) {
    // The same answer, 5, is filled with 10 for event 1 and with 100 for event 2.
    EXPECT_EQ(events::entry_box(1, 5), "Zuzid Ezazod lets in at most 10 fighters.");
    EXPECT_EQ(events::entry_box(2, 5), "Zeruz Ozedar lets in at most 100 fighters.");
    EXPECT_EQ(events::entry_box(0, 7), std::nullopt);
    EXPECT_EQ(events::entry_box(2, 9), std::nullopt);
    EXPECT_EQ(events::entry_box(2, 0), std::nullopt);
    EXPECT_EQ(events::archangel(19), "The Archangel: hold the line!");
    EXPECT_EQ(events::archangel(20), "The Archangel: my weapon is back!");
    struct Case {
        Bytes frame;
        std::optional<std::string> text;
        bool question = false;
    };
    // For kind 4 the last byte holds the minutes here and the one before it the places taken. 90
    // splits into 1 hour and 30 minutes, while below 60 the hours are left out. Zero minutes means
    // open and makes the text a question; a frame that ends before these bytes reads as open with
    // 0 taken. Kinds 1 and 2 have the minutes in byte 4.
    const std::vector<Case> cases = {
        {{0xC1, 0x07, 0x91, 4, 0, 0, 90}, "1 hours and 30 minutes until Zeruz Ozedar opens."},
        {{0xC1, 0x07, 0x91, 4, 0, 0, 30}, "30 minutes until Zeruz Ozedar opens."},
        {{0xC1, 0x04, 0x91, 4}, "Zeruz Ozedar is open now.\nEnter Zeruz Ozedar? 0 of 100 places are taken.", true},
        {{0xC1, 0x07, 0x91, 4, 0, 7, 0}, "Zeruz Ozedar is open now.\nEnter Zeruz Ozedar? 7 of 100 places are taken.", true},
        {{0xC1, 0x05, 0x91, 1, 0}, "Vadur Uvuror is open now: hurry!"},
        {{0xC1, 0x05, 0x91, 1, 12}, "Vadur Uvuror opens in 12 minutes."},
        {{0xC1, 0x05, 0x91, 2, 12}, "12 minutes until Zuzid Ezazod opens."},
        {{0xC1, 0x05, 0x91, 3, 12}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = events::open_time(c.frame);
        EXPECT_EQ(got ? std::optional<std::string>(got->text) : std::nullopt, c.text);
        if (got) {
            EXPECT_EQ(got->question, c.question) << *c.text;
        }
    }
}

TEST(EventRequests, TicketsVornEnterAndTheAutomaticEntry) {
    using P = std::pair<std::uint8_t, std::uint8_t>;
    // For this ticket the second number is the level less one, held at 0, so levels 0 and 1 ask
    // alike. The two tickets below hand their level on unchanged: 3 stays 3 and 2 stays 2.
    EXPECT_EQ(events::ticket_question(13, 18, 0), P(2, 0)) << "level 0 asks like level 1";
    EXPECT_EQ(events::ticket_question(13, 18, 1), P(2, 0));
    EXPECT_EQ(events::ticket_question(14, 19, 3), P(1, 3));
    EXPECT_EQ(events::ticket_question(13, 29, 2), P(4, 2));
    EXPECT_EQ(events::ticket_question(14, 13, 0), std::nullopt);
    // Both halves must be present and fit a byte, which rules out 256 and -1, and a third part
    // spoils the value.
    for (std::string_view bad : {"6", "6:x", ":2", "6:256", "-1:2", "6:2:3"}) EXPECT_EQ(events::parse_enter(bad), std::nullopt) << bad;
    EXPECT_EQ(events::parse_enter("+6:+2"), P(6, 2));
    bool sent = false;
    // The flag is read and written by the call, so these steps share one flag and depend on their
    // order. A refusal at 2 must leave it clear, or the request at 3 would be held back.
    EXPECT_EQ(events::auto_request("6:2", 2, sent), std::nullopt);
    EXPECT_FALSE(sent);
    EXPECT_EQ(events::auto_request("6", 10, sent), std::nullopt);
    EXPECT_FALSE(sent) << "an invalid value keeps the flag clear";
    EXPECT_EQ(events::auto_request("6:2", 3, sent), (Bytes{0xC1, 0x05, 0x9A, 0x03, 0xFF}));
    EXPECT_TRUE(sent);
    EXPECT_EQ(events::auto_request("6:2", 10, sent), std::nullopt) << "once a run";
    bool other = false;
    EXPECT_EQ(events::auto_request("4:1", 49, other), (Bytes{0xC1, 0x05, 0x90, 0x01, 0xFF}));
    // A fresh flag makes sure that the refusal comes from the number 50, just past the accepted
    // 49, and not from the request already sent.
    bool late = false;
    EXPECT_EQ(events::auto_request("4:1", 50, late), std::nullopt);
    // The bracket index counts from zero but goes out counted from one, so 0 is sent as 01.
    EXPECT_EQ(events::entry_request(events::ENTRY_ZUZID, 0), (Bytes{0xC1, 0x05, 0x9A, 0x01, 0xFF}));
    EXPECT_EQ(events::entry_request(5, 0), std::nullopt);
}

}  // namespace
