// A flood of 100,000 server lines of every kind, from ever new names, through the frame
// reader into the log and on into the window's model: every store stays at its limit.
#include <gtest/gtest.h>

#include "chat/receive.hpp"
#include "chatwin/chatwin.hpp"
#include "engine/log/log.hpp"
#include "frames.hpp"

namespace {

using namespace chat_test;
using chatwin::Chan;

TEST(Flood, AHundredThousandLinesKeepEveryStoreAtItsLimit) {
    engine::log::set_level(engine::log::Level::warn);
    chat::ChatLog log;
    chat::Notices notices;
    chat::Gms gms;
    chat::Scene scene{log, notices, gms, false, "Hero", false, true};
    chatwin::ChatWin win;
    win.owner = "Hero";
    // Seven texts meet ten frame kinds, and 7 and 10 share no factor, so the default branch below
    // reaches every text: n = 4 takes texts[4], n = 7 takes texts[0].
    const std::string_view texts[] = {"~party on", "@guild up", "@@allies", "#shout out", "hello there",
                                      "/post [#selling] bow", "a long line of chat that the chat box has to cut in two"};
    // 3,000 different frames (300 whisperers, 300 game masters), sent over and over.
    std::vector<Bytes> frames;
    for (int n = 0; n < 3000; ++n) {
        const std::string name = "p" + std::to_string(n);
        switch (n % 10) {
            case 0: frames.push_back(said(0x02, name, "whisper")); break;
            case 1: frames.push_back(notice(static_cast<std::uint8_t>(n % 3), "notice " + name)); break;
            case 2: frames.push_back(in_view(name, {28})); break;
            // The sender field is the same in all of these; the changing name travels in the text,
            // as in "p3: [#buying] x".
            case 3: frames.push_back(said(0x00, "[POST]", name + ": [#buying] x")); break;
            default: frames.push_back(said(0x00, name, texts[n % 7])); break;
        }
    }
    std::size_t sounds = 0;
    chat::Heard heard;
    for (int n = 0; n < 100'000; ++n) {
        // take adds to heard, so without this clear the limit of one balloon per frame would
        // break; the sound count is left to add up over the whole run.
        heard.balloons.clear();
        chat::take(*chat::decode(frames[n % frames.size()]), scene, heard);
        ASSERT_LE(heard.balloons.size(), 1u);
        // Runs after n = 999, 1999 and so on up to 99,999, the very last frame, which is why
        // nothing may be left waiting at the end.
        if (n % 1000 == 999) chatwin::ingest(log, win, "Hero");
    }
    sounds = heard.sounds;
    engine::log::set_level(engine::log::Level::info);

    EXPECT_EQ(log.lines.size(), chat::MAX_LINES);
    EXPECT_EQ(log.strip.size(), chat::MAX_STRIP);
    EXPECT_TRUE(log.waiting.empty());
    EXPECT_EQ(notices.rows.size(), chat::MAX_NOTICES);
    EXPECT_EQ(gms.size(), chat::MAX_GMS);
    // 3,000 is a multiple of ten, so repeating the frames keeps one whisper in ten: 100,000 / 10.
    EXPECT_EQ(sounds, 10'000u) << "every whisper, no filter words";
    EXPECT_EQ(win.entries.in_chan(Chan::Whisper), 500u);
    EXPECT_EQ(win.entries.in_chan(Chan::Notice), 2000u);
    EXPECT_EQ(win.entries.in_group(Chan(Chan::Global).group()), 1000u);
    EXPECT_EQ(win.entries.size(), 4900u) << "every group full";
    EXPECT_EQ(win.tabs.size(), 10u + chatwin::MAX_THREADS);
    // The bound is the 2,000 notices kept, the largest count expected above for one channel.
    for (const auto& t : win.tabs) EXPECT_LE(t.unread, 2000u);
}

}  // namespace
