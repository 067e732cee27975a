// The sidebar file: reading bad and good lines, the written line, and saving only changes.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/env.hpp"
#include "support/sandbox/log_capture.hpp"
#include "sidebar/systems.hpp"
#include "tests/sidebar/logged.hpp"
#include "vorn/files.hpp"

namespace {

using namespace logged::sidebar;

using sidebar::Dock;
using sidebar::Panel;
using sidebar::Sidebar;

// Fields of want in order: the places of the two panels, the dock, no_save and the shown panel. A
// Dock is its offset, then right, bottom and row.
struct Case {
    const char* text;
    Sidebar want;
    bool bad = false;  // a line that is worth a warning
};

TEST(SidebarFile, ReadsWhatItCanAndDropsTheRest) {
    // The want and bad columns are independent. A word in the dock's numbers costs only the dock,
    // while a wrong version or a missing fourth place number costs the whole line, even the panel
    // named earlier. The offset -5 becomes 0 and the trailing "extra" is ignored, both without a
    // warning.
    const Case cases[] = {
        {"v1 1 1 1 xp xp 400 60 NaN NaN", {{glm::vec2{400, 60}, std::nullopt}, std::nullopt, false, Panel::Xp}},
        {"v1 1 1 1 xp target 1 2 3 4 r b word 0 row", {{glm::vec2{1, 2}, glm::vec2{3, 4}}, std::nullopt, false, Panel::Target}, true},
        {"v1 1 1 1 xp - NaN NaN NaN NaN l t inf 3 col", {}, true},
        {"v1 1 1 1 xp - NaN NaN NaN NaN l b -5 7 col", {{}, Dock{{0, 7}, false, true, false}, false, std::nullopt}},
        {"v1 1 1 1 xp target 400 60 NaN NaN r b 12 0 row extra", {{glm::vec2{400, 60}, std::nullopt}, Dock{{12, 0}, true, true, true}, false, Panel::Target}},
        {"v2 1 1 1 xp xp 400 60 NaN NaN", {}, true},
        {"v1 1 1 1 xp xp 400 60 NaN", {}, true},  // truncated
        {"v1 1 1 1 xp xp 400 60 NaN NaN r b", {{glm::vec2{400, 60}, std::nullopt}, std::nullopt, false, Panel::Xp}, true},
        {"", {}, true},
        {"v1 1 1 1 xp xp 1e38x 60 NaN NaN", {{}, std::nullopt, false, Panel::Xp}, true},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from an earlier line cannot count for a later one.
        std::string problem;
        EXPECT_EQ(sidebar::parse(c.text, &problem), c.want) << c.text;
        EXPECT_EQ(!problem.empty(), c.bad) << c.text << ": " << problem;
    }
}

TEST(SidebarFile, WritesTheLineThatReadsBack) {
    // Unset places are written as NaN and an unset panel as "-", but an unset dock adds no words
    // at all.
    EXPECT_EQ(sidebar::line_of({}), "v1 1 1 1 xp - NaN NaN NaN NaN");
    // 12.5 has an exact float value, so the comparison after reading back can be exact.
    const Sidebar s{{glm::vec2{400, 60}, glm::vec2{12.5f, 0}}, Dock{{12, 0}, true, true, true}, false, Panel::Target};
    EXPECT_EQ(sidebar::line_of(s), "v1 1 1 1 xp target 400 60 12.5 0 r b 12 0 row");
    EXPECT_EQ(sidebar::parse(sidebar::line_of(s)), s);
}

TEST(SidebarFile, SavesOnlyRealChangesAndNeverUnderNoSave) {
    // The memory between calls, owned by the caller; while it is empty, save_step has nothing to
    // compare with.
    std::optional<std::string> last;
    Sidebar s;
    EXPECT_FALSE(sidebar::save_step(s, last));  // the first run only remembers
    s.panel = Panel::Xp;
    s.panel.reset();
    EXPECT_FALSE(sidebar::save_step(s, last));  // changed and changed back
    s.panel = Panel::Target;
    EXPECT_TRUE(sidebar::save_step(s, last));
    EXPECT_EQ(sidebar::load().panel, Panel::Target);
    // The flag wins over a real change: Xp differs from the saved Target, yet the file still reads
    // Target.
    s.no_save = true;
    s.panel = Panel::Xp;
    EXPECT_FALSE(sidebar::save_step(s, last));
    EXPECT_EQ(sidebar::load().panel, Panel::Target);
    {
        // With this variable set, load() gives no_save and no panel, although Target was saved
        // above. The setting must end with the block, as the last check expects no_save to be
        // false.
        env::Scoped user("VORN_USER", "someone");
        Sidebar none;
        none.no_save = true;
        EXPECT_EQ(sidebar::load(), none);
    }
    // A file that is no sidebar at all loads as the defaults.
    std::ofstream(sidebar::file()) << "\x01\xff garbage";
    // The unnamed stream is closed at the end of its own statement, so the bytes are in the file
    // before this reads it.
    EXPECT_EQ(sidebar::load(), Sidebar{});
}

TEST(SidebarFile, AFailedWriteIsLoggedOnceAndLeavesNoPieces) {
    std::filesystem::remove_all(sidebar::file());
    // The inner folder keeps the outer one from being empty, so a plain remove or rename cannot
    // clear it away.
    std::filesystem::create_directories(sidebar::file() / "blocked");  // a folder where the file goes
    support::LogCapture log;
    std::optional<std::string> last;
    Sidebar s;
    (void)sidebar::save_step(s, last);
    // The first call only remembered the state, so a change is needed before a write is tried.
    s.panel = Panel::Xp;
    EXPECT_FALSE(sidebar::save_step(s, last));
    EXPECT_FALSE(sidebar::save_step(s, last)) << "the same state is not retried";
    EXPECT_EQ(log.count(NOT_SAVED), 1);
    std::filesystem::remove_all(sidebar::file());
    // The failed Xp counts as handled, so it takes another state to cause a write once the way is
    // free.
    s.panel = Panel::Target;
    EXPECT_TRUE(sidebar::save_step(s, last));
    // The dot at the end of the prefix leaves out "sidebar.txt" itself, which the save above has
    // just made.
    for (const auto& e : std::filesystem::directory_iterator(sidebar::file().parent_path()))
        EXPECT_FALSE(e.path().filename().string().starts_with("sidebar.txt.")) << "a temporary file was left: " << e.path();
}

TEST(SidebarFile, Thousands) {
    const std::pair<std::uint64_t, const char*> cases[] = {{0, "0"}, {100, "100"}, {999, "999"}, {1000, "1,000"},
                                                           {1234567, "1,234,567"}};
    for (auto [n, want] : cases) EXPECT_EQ(sidebar::thousands(n), want);
}

}  // namespace
