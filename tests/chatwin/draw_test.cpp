// The chat window's tables as written (channel colours, name palette, frame colours, the 24
// acts), the speaker colours, the unread badge and the two width cuts.
#include <gtest/gtest.h>

#include <cmath>

#include "chatwin/act.hpp"
#include "chatwin/desktop/body.hpp"
#include "chatwin/draw.hpp"
#include "gm/fit.hpp"
#include "support/digest/digest.hpp"
#include "ui/toolkit.hpp"

namespace {

using chatwin::Act;
using chatwin::Chan;
using chatwin::Color;

// Rounds to the nearest byte, since a plain cast would turn a float just under 140 into 139.
int u8(float v) { return static_cast<int>(std::lround(v * 255)); }

TEST(Tables, ChannelColoursAsWritten) {
    support::TableDigest got, want;
    for (const auto& row : chatwin::CHAN_COLOURS)
        got.row(row.chan.name(), row.label, row.colour.r, row.colour.g, row.colour.b);
    // The second column is the caption the player sees, which can differ from the channel's name:
    // Global is shown as #chatting and Notice as Announcements.
    want.row("General", "General", 205, 220, 239);
    want.row("Party", "Party", 0, 200, 255);
    want.row("Guild", "Guild", 0, 255, 150);
    want.row("Global", "#chatting", 255, 150, 255);
    want.row("Selling", "#selling", 255, 210, 90);
    want.row("Buying", "#buying", 255, 140, 90);
    want.row("Lfp", "#looking-for-party", 200, 160, 255);
    want.row("Notice", "Announcements", 250, 200, 50);
    want.row("System", "System", 100, 150, 255);
    want.row("Whisper", "Whisper", 255, 200, 50);
    EXPECT_TRUE(got.check(want));
    // The labels are the targets' captions too.
    for (const auto& row : chatwin::CHAN_COLOURS) EXPECT_EQ(row.label, row.chan.label());
}

TEST(Tables, NamePaletteAndFrameColoursAsWritten) {
    support::TableDigest palette, palette_want;
    for (const auto& c : chatwin::NAME_PALETTE) palette.row(c.r, c.g, c.b);
    const int written[8][3] = {{255, 140, 120}, {120, 200, 255}, {150, 230, 140}, {240, 180, 255},
                               {255, 175, 90},  {120, 230, 215}, {255, 150, 200}, {190, 200, 255}};
    for (const auto& r : written) palette_want.row(r[0], r[1], r[2]);
    EXPECT_TRUE(palette.check(palette_want));

    support::TableDigest named, named_want;
    for (const auto& n : chatwin::FRAME_COLOURS) named.row(n.name, n.colour.r, n.colour.g, n.colour.b);
    named_want.row("parchment", 230, 220, 200);
    named_want.row("ink", 6, 5, 4);
    named_want.row("sheet", 14, 11, 8);
    named_want.row("band", 26, 20, 14);
    named_want.row("button", 40, 32, 23);
    named_want.row("pressed", 70, 56, 38);
    named_want.row("rim", 84, 64, 34);
    named_want.row("gold rim", 150, 116, 56);
    named_want.row("line grey", 106, 97, 88);
    named_want.row("dim grey", 120, 120, 120);
    named_want.row("send gold", 196, 154, 76);
    named_want.row("send text", 24, 16, 6);
    EXPECT_TRUE(named.check(named_want));
}

TEST(Tables, TheTwentyFourActsInTheirOrder) {
    support::TableDigest got, want;
    // Indexed by the numeric value of the act's `by` field, so this list has to follow the order
    // of that enumeration.
    const char* by[] = {"nobody", "clicks", "tray_acts"};
    // This side runs over the real table while the wanted side is fixed at 24 rows, so an act
    // added to the table without a matching name below shows up as a difference.
    for (std::size_t i = 0; i < chatwin::ACTS.size(); ++i)
        got.row(i, chatwin::ACTS[i].name, by[static_cast<int>(chatwin::ACTS[i].by)]);
    const char* names[] = {"Catch",      "Opacity",  "BottomChat", "FindAll",   "TimeFilter", "ToNewest",
                           "Settings",   "OpenTab",  "CloseTab",   "FriendThread", "SpeakerMenu", "MenuItem",
                           "Scroll",     "NextTarget", "Send",     "Close",     "FindOpen",   "SearchIn",
                           "FindClose",  "Tray",     "PostSaved",  "EditSaved", "DeleteSaved", "SaveLine"};
    // Act 0, Catch, is handled by nobody; 1 to 15, Opacity to Close, belong to clicks; 16 to 23,
    // FindOpen to SaveLine, belong to tray_acts. An act inserted in the middle shifts these bounds
    // as well as the names.
    for (std::size_t i = 0; i < 24; ++i) want.row(i, names[i], i == 0 ? "nobody" : i < 16 ? "clicks" : "tray_acts");
    EXPECT_TRUE(got.check(want));
    // The variant's index is the act's number.
    EXPECT_EQ(Act(Act::SpeakerMenu{"a", 1, 2}).index(), 10u);
    EXPECT_EQ(chatwin::act_name(Act::SaveLine{}), "SaveLine");
}

TEST(Acts, EqualByVariantAndPayload) {
    EXPECT_EQ(Act(Act::SpeakerMenu{"Tarn", 1, 2}), Act(Act::SpeakerMenu{"Tarn", 1, 2}));
    EXPECT_NE(Act(Act::SpeakerMenu{"Tarn", 1, 2}), Act(Act::SpeakerMenu{"tarn", 1, 2})) << "names byte for byte";
    EXPECT_NE(Act(Act::SpeakerMenu{"Tarn", 1, 2}), Act(Act::SpeakerMenu{"Tarn", 1, 2.5f}));
    // The payload is 1 on both sides, so the kind of act alone has to tell them apart.
    EXPECT_NE(Act(Act::OpenTab{1}), Act(Act::CloseTab{1}));
    EXPECT_NE(Act(Act::Scroll{1}), Act(Act::Scroll{-1}));
    for (const Act& a : {Act(Act::Catch{}), Act(Act::FriendThread{"x"}), Act(Act::SpeakerMenu{})})
        EXPECT_TRUE(chatwin::silent(a)) << chatwin::act_name(a);
    EXPECT_FALSE(chatwin::silent(Act::MenuItem{}));
}

TEST(SpeakerColours, PaletteOwnWhisperAndNameColours) {
    // Both are given as linear components, which the contrast formula below uses directly. The
    // alpha of 0.8 is there to show that it survives.
    const Color blue = Color::linear(0, 0, 1, 1), pale = Color::linear(1, 1, 0.6f, 0.8f);
    EXPECT_FALSE(chatwin::row_colour("", false, false, blue)) << "no name: the channel's colour";
    const auto own = chatwin::row_colour("Ayla", true, false, blue);
    // The result is an optional, so it is checked before it is read; an empty one means the caller
    // keeps the channel's colour.
    ASSERT_TRUE(own);
    EXPECT_EQ(u8(own->first.r), 140) << "the hero's own blue, whatever the name colour";
    // The same name in any case picks one palette entry: FNV-1a of "tarn" is 0x0f44e156.
    EXPECT_EQ(chatwin::palette_index("Tarn"), chatwin::palette_index("tARN"));
    // The last hex digit is 6, so the remainder by 8 is 6 and the name takes the seventh palette
    // entry, 255, 150, 200. A change to the hash or to the palette's length would give speakers
    // other colours.
    EXPECT_EQ(chatwin::palette_index("tarn"), 0x0f44e156u % 8);
    const auto plain = chatwin::row_colour("Tarn", false, false, std::nullopt);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->first, chatwin::rgb(chatwin::NAME_PALETTE[chatwin::palette_index("tarn")]));
    // The pair holds the name's colour first and the text's colour second; without a name colour
    // of the speaker's own both come from the palette.
    EXPECT_EQ(plain->first, plain->second);
    EXPECT_EQ(chatwin::row_colour("Tarn", false, true, std::nullopt)->first, chatwin::rgb(chatwin::WHISPER_NAME));
    // A pure blue name colour reads badly on black: the text falls back to the palette.
    const auto dark = chatwin::row_colour("Tarn", false, false, blue);
    // The name itself keeps its dark blue; the fallback touches the second colour alone.
    EXPECT_EQ(dark->first, blue);
    EXPECT_EQ(dark->second, plain->second);
    // Blue weighs 0.0722 in the luminance, so pure blue reaches a contrast of about 2.44 on black.
    // The pale colour below comes to about 20.4 and is used for the text as well.
    EXPECT_NEAR(chatwin::contrast_on_black(blue), (0.0722f + 0.05f) / 0.05f, 1e-4f);
    const auto light = chatwin::row_colour("Tarn", false, false, pale);
    EXPECT_EQ(light->first, pale) << "alpha kept";
    EXPECT_EQ(light->second, pale);
}

TEST(Widths, FitsCutWholeCharactersOnly) {
    // Three letters need 22.656, just over 22 and just under 23, so the pair of checks pins the
    // cut to within one unit.
    EXPECT_EQ(gm::fit("WWW", 22), "WW") << "each W is 7.552 wide";
    EXPECT_EQ(gm::fit("WWW", 23), "WWW");
    EXPECT_EQ(gm::fit("abc", 0), "");
    EXPECT_EQ(gm::fit("", 10), "");
    // é counts 556 like any character outside the table, and is never cut in half.
    const std::string_view accented = "\xC3\xA9\xC3\xA9\xC3\xA9";  // three é
    // One é is 5.56 × 0.8 = 4.448 wide, so the limit is exactly two of them, 8.896: a text that
    // fills the width to the edge still fits. Two characters are four bytes, and a cut counted in
    // bytes could land inside one.
    EXPECT_EQ(gm::fit(accented, 2 * 5.56f * 0.8f), "\xC3\xA9\xC3\xA9");
    // At size 16 one é takes 0.556 × 16 × 10 / 9, about 9.88, so two fill the 19.77 given here.
    // This scale differs from the one gm::fit uses.
    EXPECT_EQ(chatwin::fit_css(accented, 2 * 0.556f * 16 * 10 / 9, 16), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(chatwin::fit_css("", 0, 16), "");
    EXPECT_EQ(chatwin::fit_css("abc", 0, 16), "");
}

class Badge : public toolkit_test::Toolkit {};

TEST_F(Badge, WidthsAndTexts) {
    std::vector<float> widths;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("chat_body");
        for (std::uint32_t n : {9u, 42u, 100u, 4000u}) widths.push_back(chatwin::badge(p, n, 100, 0));
    });
    ASSERT_EQ(widths.size(), 4u);
    // One digit and the padding come to 4.448 + 5 = 9.448, which is raised to 10. Two digits give
    // 13.896 and are past the minimum.
    EXPECT_FLOAT_EQ(widths[0], 10) << "the least width";
    EXPECT_FLOAT_EQ(widths[1], 2 * 5.56f * 0.8f + 5);
    EXPECT_FLOAT_EQ(widths[2], widths[3]) << "both 99+";
    std::vector<std::string> texts;
    for (const engine::ui::Text& t : w().query<const engine::ui::Text>()) texts.push_back(t.text);
    // One each for 100 and 4000; 42 is drawn as it is.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "99+"), 2);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "9"), 1);
}

}  // namespace
