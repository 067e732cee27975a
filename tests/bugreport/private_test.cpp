// What never leaves the machine in a report: paths below the home folder shortened to "~",
// the session's password wherever it was typed (log lines and the snapshot's chat lines), and
// the account's names in the log lines a report ends with.
#include "bugreport/bugreport.hpp"
#include "bugreport/report.hpp"
#include "bugreport/snap.hpp"

#include "engine/base/env.hpp"
#include "vocab/chat/log.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

bool any_has(const std::vector<std::string>& lines, std::string_view word) {
    return std::ranges::any_of(lines, [&](const std::string& l) { return l.find(word) != std::string::npos; });
}

TEST(Private, HomePathsStartWithATilde) {
    struct Case { std::string_view line, home, want; };
    const Case cases[] = {
        {"vorn: /home/ann/.local/share/vorn-client/x.txt: no such file", "/home/ann", "vorn: ~/.local/share/vorn-client/x.txt: no such file"},
        {"from /home/ann/a to /home/ann/b", "/home/ann/", "from ~/a to ~/b"},
        {"the folder /home/ann", "/home/ann", "the folder ~"},
        {"/home/anna/x is someone else's", "/home/ann", "/home/anna/x is someone else's"},
        {"no home known: /home/ann/x", "", "no home known: /home/ann/x"},
        {"a root home: /etc/x", "/", "a root home: /etc/x"},
    };
    for (const Case& c : cases) EXPECT_EQ(bugreport::home_short(c.line, c.home), c.want) << c.line;
}

// The password goes wherever it is typed; a name only where it stands as a name (in quotes, or
// as a field's value), so an account named like a module or a word leaves those lines whole.
TEST(Private, ThePasswordAnywhereAndNamesWhereTheyStandAsNames) {
    struct Case { std::string_view line, password; std::vector<std::string> names; std::string_view want; };
    const Case cases[] = {
        {"chat: Ayla: hunter22", "hunter22", {}, "chat: Ayla: (left out)"},
        {"typed xhunter22x here", "hunter22", {}, "typed x(left out)x here"},
        {"a short pw and pwned", "pw", {}, "a short (left out) and pwned"},
        {"select: characters: Ayla, Bo, Ayla2", "", {"Ayla", "Bo"}, "select: characters: (left out), (left out), Ayla2"},
        {"login: characters: [\"Ayla\", \"Bo\"], unlocked 0", "", {"Ayla", "Bo"},
         "login: characters: [\"(left out)\", \"(left out)\"], unlocked 0"},
        {"nothing kept", "", {}, "nothing kept"},
        {"hunter22hunter22", "hunter22", {}, "(left out)(left out)"},
        // An account named like the GM console's module.
        {"gm: /gm typed, the gm console opens", "", {"gm"}, "gm: /gm typed, the gm console opens"},
        {"chat: gm: hello", "", {"gm"}, "chat: (left out): hello"},
        {"wikisync: share=gm on 50x", "", {"gm"}, "wikisync: share=(left out) on 50x"},
        {"server: playing as Ayla", "", {"Ayla"}, "server: playing as (left out)"},
        {"bugreport: saved /tmp/reports/2026-03-05_14-07-09-Ayla", "", {"Ayla"}, "bugreport: saved /tmp/reports/2026-03-05_14-07-09-(left out)"},
        {"chat: said \"meet gm at the gate\" twice", "", {"gm"}, "chat: said \"meet (left out) at the gate\" twice"},
        {"ui: \"an \\\" inch\" then gm alone", "", {"gm"}, "ui: \"an \\\" inch\" then gm alone"},
    };
    for (const Case& c : cases) EXPECT_EQ(bugreport::left_out(c.line, c.password, c.names), c.want) << c.line;
}

// The session's password typed into chat, and a path below the home folder in a warning, reach
// neither the log lines a report ends with nor its chat lines; the names stay out of the log lines.
TEST(Private, ReportsCarryNoPasswordHomeOrNames) {
    env::Scoped home{"HOME", "/home/zq9login"};
    bugreport::keep_out_password("Zq9Secret!");
    bugreport::keep_out_names({"Zq9Hero", "zq9account"});
    const auto hook = bugreport::log_layer();
    hook(engine::log::Level::warn, "vorn: /home/zq9login/.local/share/vorn-client/chat.txt: cannot be read");
    hook(engine::log::Level::info, "chat: Zq9Hero: Zq9Secret!");
    hook(engine::log::Level::info, "login: characters: Zq9Hero");
    chat::ChatLog chat;
    chat.add_to(chat::Kind{}, "Zq9Hero", "", "my pass is Zq9Secret! ok");
    bugreport::SnapIn in;
    in.chat = &chat;
    const auto snap = bugreport::gather(in, 0);
    std::vector<std::string> chat_lines;
    for (const auto& s : snap.sections)
        if (s.title == "Chat and system lines") chat_lines = s.lines;
    std::vector<std::string> log = bugreport::recent();
    const auto crash = bugreport::try_recent();
    ASSERT_TRUE(crash);
    const std::vector<const std::vector<std::string>*> all{&log, &*crash, &chat_lines};
    for (const std::vector<std::string>* lines : all) {
        EXPECT_FALSE(any_has(*lines, "Zq9Secret")) << "the password";
        EXPECT_FALSE(any_has(*lines, "zq9login")) << "the home folder";
    }
    EXPECT_TRUE(any_has(log, "~/.local/share/vorn-client/chat.txt"));
    EXPECT_FALSE(any_has(log, "Zq9Hero")) << "the names";
    EXPECT_FALSE(any_has(*crash, "Zq9Hero"));
    bugreport::keep_out_password("");
}

// A line that needs no scrubbing is kept as it is, without the copy; every other kind is still
// scrubbed, and the kept lines stay the last RECENT_MAX in order.
TEST(Private, OnlyLinesWithSomethingToHideAreScrubbed) {
    env::Scoped home{"HOME", "/home/zq8login"};
    bugreport::keep_out_password("Zq8Secret!");
    struct Case { std::string_view line; bool hides; };
    const Case cases[] = {
        {"world: loading screen lifted after 0.80s", false},
        {"chat: whisper to Bo: meet me", true},
        {"login: password=abc", true},
        {"web: token: xyz", true},
        {"chat: Ayla: Zq8Secret! typed", true},
        {"vorn: /home/zq8login/x.txt: cannot be read", true},
        {"vorn: /home/zq8loginner/x.txt is another's", true},  // scrub decides; it stays as it was
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bugreport::needs_scrub(c.line), c.hides) << c.line;
        if (!bugreport::needs_scrub(c.line)) {
            EXPECT_EQ(bugreport::scrub(c.line), c.line);
        }
    }
    const auto hook = bugreport::log_layer();
    for (std::size_t i = 0; i < bugreport::RECENT_MAX + 7; ++i)
        hook(engine::log::Level::info, i % 2 ? "ring: line " + std::to_string(i) : "ring: password=x " + std::to_string(i));
    const std::vector<std::string> log = bugreport::recent();
    ASSERT_EQ(log.size(), bugreport::RECENT_MAX);
    for (std::size_t k = 0; k < log.size(); ++k) {
        const std::size_t i = k + 7;
        EXPECT_TRUE(log[k].ends_with(i % 2 ? " ring: line " + std::to_string(i) : " ring: password=(left out) " + std::to_string(i)))
            << log[k];
    }
    bugreport::keep_out_password("");
}

}  // namespace
