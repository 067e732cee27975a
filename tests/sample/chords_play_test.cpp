// Chords as a key tool types them (the modifier down, the key down and up, the modifier up, all
// within one frame: the scripted qkey), played on the built client: with the raven worn,
// Shift+2 picks its second command; in the chat line Ctrl+Left goes back a word; in the chat
// window's search field Ctrl+A takes the whole text, which the next letters replace.
// The client's log stays in the build folder as sample-chords.log.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

bool has(const std::string& out, const std::string& pattern) { return std::regex_search(out, std::regex(pattern)); }

TEST(ChordsPlay, QuickChordsActAsChordsOnTheRavenAndInTheTextLines) {
    support::TempDir dir("vorn-chords");
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 24h;  // nobody about
    world.items.push_back({1, 13, 5, 0, 255});  // the Dark Raven in the left hand
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string input =
        "6 qkey Shift+2; "
        // The chat line: "red fox", Ctrl+Left back to the start of "fox", "!", Enter.
        "7 key Enter; 7.4 char r; 7.5 char e; 7.6 char d; 7.7 key Space; 7.8 char f; 7.9 char o; 8 char x; "
        "8.3 qkey Ctrl+Left; 8.6 char !; 9 key Enter; "
        // The chat window (Y), its search field: "gold", Ctrl+A, "fox".
        "10 key y; 11 click 250,79; 11.4 char g; 11.5 char o; 11.6 char l; 11.7 char d; 12 qkey Ctrl+a; "
        "12.4 char f; 12.5 char o; 12.6 char x";
    const fs::path build = support::binary_dir();
    const auto said = [](const std::string& out) { return has(out, "chat: Ayla : red"); };
    const support::Ran r = sample::run_client(
        sample::client_env(dir.path(), *server,
                           {{"VORN_LOG", "debug"},
                            {"VORN_INPUT", input},
                            {"VORN_SHOT", (build / "sample-chords.png").string()},
                            {"VORN_SHOT_AT", "30"}}),
        build / "sample-chords.log", [&](const std::string& out) { return has(out, "pet: command") && said(out) && has(out, "chat: search \"[a-z]*x\""); });
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(has(r.output, "pet: command 1 picked")) << "Shift+2 picks the raven's second command\n" << r.output;
    EXPECT_TRUE(has(r.output, "chat: Ayla : red !fox")) << "Ctrl+Left went back a word\n" << r.output;
    EXPECT_TRUE(has(r.output, "chat: search \"fox\"")) << "Ctrl+A took the whole search text\n" << r.output;
    EXPECT_FALSE(has(r.output, "chat: search \"gold[a-z]+\"")) << r.output;
}

}  // namespace
