// Bad files in the user folder: a pipe, a link to /dev/zero, a folder, a runaway size or
// values no screen can show in place of each file the client reads there. Every reader gives
// its warning and goes on as for a missing file (the options, the chat window's place, a
// character's history, the macros, the account), and nothing waits on a pipe.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "chat/chat.hpp"
#include "tests/chat/logged.hpp"
#include "chatwin/files.hpp"
#include "tests/chatwin/logged.hpp"
#include "login/account.hpp"
#include "menu/menu.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vorn/files.hpp"
#include "tests/vorn/logged.hpp"

namespace {

using namespace logged::chat;
using namespace logged::chatwin;
using namespace logged::vorn;

namespace fs = std::filesystem;

class UserFiles : public support::Sandbox {
protected:
    UserFiles() : Sandbox("vorn-user-files", {"VORN_PAD_LAYOUT", "VORN_CHAT_LAYOUT", "VORN_PHONE"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("XDG_DATA_HOME", (root / "xdg").string());
        fs::create_directories(vorn::user_dir() / "chat");
    }
};

using Make = std::function<void(const fs::path&)>;

const Make PIPE = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
const Make ZERO = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
const Make FOLDER = [](const fs::path& p) { fs::create_directories(p / "inside"); };
// A sparse file one byte past the limit: the size alone refuses it, nothing is read.
Make past(std::uint64_t limit) {
    return [limit](const fs::path& p) {
        support::put_file(p, "x");
        fs::resize_file(p, limit + 1);
    };
}
Make text(std::string body) {
    return [body](const fs::path& p) { support::put_file(p, body); };
}

bool default_options() {
    const menu::Menu got = menu::load();
    const menu::Menu none = menu::read_options("", {});
    return got.pad == none.pad && got.master == none.master && got.effects == none.effects &&
           got.split_chat == none.split_chat && got.fps == none.fps;
}
bool default_place() { return chatwin::read_place() == chatwin::Place{}; }
bool fresh_history() {
    const chatwin::Saved s = chatwin::load_history("Hero");
    return s.entries.empty() && s.tabs == chatwin::default_tabs() && s.muted.empty();
}
bool empty_macros() {
    const chat::Macros m = chat::Macros::load();
    return std::ranges::all_of(m.slots, [](const std::string& s) { return s.empty(); });
}
bool no_account() {
    const login::SavedAccount a = login::read_account(login::Keyring{});
    return a.user.empty() && a.pass.empty();
}

TEST_F(UserFiles, EachBadFileGivesItsWarningAndTheReaderGoesOnAsForAMissingOne) {
    struct Case {
        const char* file;   // below the user folder
        const char* what;
        Make make;
        std::vector<support::Logged> warnings;  // each said once
        bool (*fallback)();
    };
    const std::vector<Case> cases = {
        {"options.txt", "pipe", PIPE, {READ_AS_MISSING}, default_options},
        {"options.txt", "too large", past(vorn::SETTINGS_LIMIT), {READ_AS_MISSING}, default_options},
        {"chat_window.txt", "link to /dev/zero", ZERO, {READ_AS_MISSING}, default_place},
        {"chat_window.txt", "folder", FOLDER, {READ_AS_MISSING}, default_place},
        {"chat_window.txt", "not numbers", text("nan nan nan nan 1 1"), {PLACE_OUT_OF_RANGE}, default_place},
        {"chat_window.txt", "beyond any screen", text("1e38 0 480 340 0 1"), {PLACE_OUT_OF_RANGE}, default_place},
        {"chat/Hero.txt", "pipe", PIPE, {READ_AS_MISSING, HISTORY_KEPT_ASIDE}, fresh_history},
        {"chat/Hero.txt", "too large", past(vorn::HISTORY_LIMIT), {READ_AS_MISSING, HISTORY_KEPT_ASIDE}, fresh_history},
        {"macro.txt", "link to /dev/zero", ZERO, {READ_AS_MISSING, MACROS_NOT_READ}, empty_macros},
        {"macro.txt", "folder", FOLDER, {READ_AS_MISSING, MACROS_NOT_READ}, empty_macros},
        {"account.txt", "pipe", PIPE, {READ_AS_MISSING}, no_account},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ", " + c.what);
        const fs::path p = vorn::user_dir() / c.file;
        fs::remove_all(p);
        for (const auto& e : fs::directory_iterator(p.parent_path()))
            if (e.path().filename().string().starts_with(p.filename().string() + ".broken")) fs::remove_all(e.path());
        c.make(p);
        support::LogCapture log;
        EXPECT_TRUE(c.fallback());
        for (const support::Logged& w : c.warnings) EXPECT_EQ(log.count(w), 1) << w.text;
    }
}

// A history that cannot be read is kept aside whole, never rewritten: the next save starts a
// new file beside it.
TEST_F(UserFiles, AHistoryThatIsAPipeIsKeptAsideNotRead) {
    const fs::path p = chatwin::history_path("Hero");
    PIPE(p);
    (void)chatwin::load_history("Hero");
    EXPECT_FALSE(fs::exists(p));
    fs::path aside = p;
    aside += ".broken";
    EXPECT_TRUE(fs::is_fifo(aside));
}

}  // namespace
