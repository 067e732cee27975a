// The built client given switch values of the wrong form: each numeric and enumerated switch
// is logged once, by name, whatever reads it, and what holds while it is unset holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ranges>
#include <string>
#include <string_view>

#include "dev/switches.hpp"
#include "engine/base/text.hpp"
#include "fixture.hpp"
#include "run.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/dev/logged.hpp"

namespace {

using dev_client::ClientRun;
using dev_client::Outcome;
using dev_client::png_size;

// The lines of `output` that hold both texts.
std::size_t lines_naming(std::string_view output, std::string_view a, std::string_view b) {
    std::size_t n = 0;
    for (const auto line : std::views::split(output, '\n')) {
        const std::string_view l(line.begin(), line.end());
        n += l.find(a) != std::string_view::npos && l.find(b) != std::string_view::npos;
    }
    return n;
}

TEST_F(ClientRun, UnreadableLogSizeAndShotTimeAreSaidAndTheirDefaultsHold) {
    const std::filesystem::path shot = root / "shot.png";
    const Outcome r = client({{"VORN_LOG", "chatty"}, {"VORN_SIZE", "800X600"}, {"VORN_SHOT_AT", "abc"}, {"VORN_SHOT", shot.string()}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    for (const auto& [name, value, holds] : {std::tuple{"VORN_LOG", "chatty", "info"}, {"VORN_SIZE", "800X600", "1024x768"},
                                             {"VORN_SHOT_AT", "abc", "4.0"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(lines_naming(r.output, name, value), 1u) << r.output;
        EXPECT_TRUE(support::logged_in(r.output, logged::dev::UNREADABLE, name, text::debug(value), support::any_text, holds));
    }
    EXPECT_EQ(png_size(shot), std::pair(1024u, 768u)) << "the window keeps its default size";
    EXPECT_TRUE(r.output.find(" info ") != std::string::npos) << "info lines are still written";
}

// Every switch that takes a number, a whole number, a word or a size at once: one line each,
// and no feature that reads it logs the value a second time, up to ten seconds in the world.
TEST_F(ClientRun, EveryNumericAndEnumeratedSwitchLogsABadValueOnceByName) {
    std::map<std::string, std::string> vars;
    for (const dev::Switch& s : dev::SWITCHES) {
        using dev::Reads;
        const char* bad = s.reads == Reads::number ? "abc"
                          : s.reads == Reads::whole ? "1.5"
                          : s.reads == Reads::word  ? "chatty"
                          : s.reads == Reads::size  ? "800X600"
                                                    : nullptr;
        if (bad) vars[std::string(s.name)] = bad;
    }
    ASSERT_FALSE(vars.empty());
    // The sidebar opens the panel VORN_SIDEBAR names ten seconds in (none, here).
    const Outcome r = client(vars, dev_client::Quit{{"sidebar: VORN_SIDEBAR opens"}});
    ASSERT_FALSE(r.timed_out) << r.output;
    ASSERT_TRUE(r.close_secs) << "the sidebar's line never showed\n" << r.output;
    for (const dev::Switch& s : dev::SWITCHES) {
        const auto bad = vars.find(std::string(s.name));
        if (bad == vars.end()) continue;
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(support::logged_in(r.output, logged::dev::UNREADABLE, s.name, text::debug(bad->second),
                                       support::any_text, s.unset));
        EXPECT_EQ(lines_naming(r.output, std::string(s.name) + "=", bad->second) +
                      lines_naming(r.output, std::string(s.name) + ":", bad->second) +
                      lines_naming(r.output, std::string(s.name) + " ", bad->second),
                  1u)
            << "the value is logged once";
    }
}

}  // namespace
