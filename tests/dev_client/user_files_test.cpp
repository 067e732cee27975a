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
#include "i18n/i18n.hpp"
#include "login/account.hpp"
#include "menu/menu.hpp"
#include "server_host/server_host.hpp"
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
    UserFiles() : Sandbox("vorn-user-files", {"VORN_PAD_LAYOUT", "VORN_CHAT_LAYOUT", "VORN_PHONE", "VORN_SERVER"}) {}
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
bool no_language() { return !i18n::language_file(); }
bool no_server_file() { return unshifted_server_host() == "127.0.0.1"; }

// The warnings of the user files' readers, as the client promises them.
using L = support::Logged;
constexpr L NOT_A_FILE{"is not a regular file; read as missing"};
constexpr L UNREADABLE{"cannot be read ("};

TEST_F(UserFiles, EachBadFileGivesItsWarningAndTheReaderGoesOnAsForAMissingOne) {
    struct Case {
        const char* file;   // below the user folder
        const char* what;
        Make make;
        std::vector<support::Logged> warnings;  // each said once
        bool (*fallback)();
    };
    const std::vector<Case> cases = {
        {"options.txt", "pipe", PIPE, {NOT_A_FILE}, default_options},
        {"options.txt", "too large", past(vorn::SETTINGS_LIMIT), {L{"is larger than 1048576 bytes; read as missing"}}, default_options},
        {"chat_window.txt", "link to /dev/zero", ZERO, {NOT_A_FILE, UNREADABLE, L{"kept as chat_window.txt.broken"}}, default_place},
        {"chat_window.txt", "folder", FOLDER, {NOT_A_FILE, UNREADABLE, L{"kept as chat_window.txt.broken"}}, default_place},
        {"chat_window.txt", "not numbers", text("nan nan nan nan 1 1"),
         {L{"is out of range; the default place"}, L{"holds no window place; kept as chat_window.txt.broken"}}, default_place},
        {"chat_window.txt", "beyond any screen", text("1e38 0 480 340 0 1"), {L{"is out of range; the default place"}, L{"kept as"}}, default_place},
        {"chat_window.txt", "words", text("left top wide\x01"), {L{"holds no window place; kept as chat_window.txt.broken"}}, default_place},
        {"chat/Hero.txt", "pipe", PIPE, {NOT_A_FILE, L{"cannot be read; kept as Hero.txt.broken"}}, fresh_history},
        {"chat/Hero.txt", "too large", past(vorn::HISTORY_LIMIT), {L{"is larger than 67108864 bytes; read as missing"}, L{"cannot be read; kept as"}}, fresh_history},
        {"macro.txt", "link to /dev/zero", ZERO, {NOT_A_FILE, UNREADABLE, L{"kept as macro.txt.broken"}}, empty_macros},
        {"macro.txt", "folder", FOLDER, {NOT_A_FILE, UNREADABLE, L{"kept as macro.txt.broken"}}, empty_macros},
        {"macro.txt", "not UTF-8", text("hi\xff\xfe\n"), {L{"is not UTF-8 text, the macros start empty; kept as macro.txt.broken"}}, empty_macros},
        {"account.txt", "pipe", PIPE, {NOT_A_FILE, UNREADABLE, L{"kept as account.txt.broken"}}, no_account},
        {"account.txt", "not UTF-8", text("\xff\xfe\n"), {L{"holds no account name; kept as account.txt.broken"}}, no_account},
        {"account.txt", "a control in the name", text("he\x1bro\n"), {L{"holds no account name"}}, no_account},
        {"language.txt", "folder", FOLDER, {NOT_A_FILE, L{"language.txt cannot be read"}}, no_language},
        {"language.txt", "not UTF-8", text("\xff\xfe"), {L{"language.txt names no language the client has"}}, no_language},
        {"language.txt", "no language of the client", text("klingon"), {L{"names no language the client has (\"klingon\")"}}, no_language},
        {"server.txt", "folder", FOLDER, {L{"server.txt is not a regular file; the next source"}}, no_server_file},
        {"server.txt", "not UTF-8", text("\xff\xfe:44405"), {L{"server.txt holds no address"}}, no_server_file},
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

// The address is asked for at every dial: an unusable server.txt is said once all the same.
TEST_F(UserFiles, AnUnusableServerFileIsSaidOnceHoweverOftenTheClientDials) {
    support::put_file(vorn::user_dir() / "server.txt", "\n  \nplay.example:44405\n");
    support::LogCapture log;
    for (int dial = 0; dial < 11; ++dial) EXPECT_EQ(server_host(0), "127.0.0.1");
    EXPECT_EQ(log.count(L{"server.txt holds no address"}), 1);
}

// A bad file that the client writes anew is set aside first, so the player's own is not lost:
// the next save writes a fresh file beside it.
TEST_F(UserFiles, ABadFileIsKeptAsideBeforeItIsWrittenAnew) {
    support::put_file(vorn::user_dir() / "account.txt", "\xff\xfehero\n");
    support::put_file(vorn::user_dir() / "chat_window.txt", "nowhere at all");
    (void)login::read_account(login::Keyring{});
    (void)chatwin::read_place();
    ASSERT_TRUE(login::save_account(login::Keyring{}, "hero", ""));
    chatwin::save_place(chatwin::Place{std::array<float, 4>{40, 60, 480, 340}, 1});
    EXPECT_EQ(support::read_file(vorn::user_dir() / "account.txt.broken"), "\xff\xfehero\n");
    EXPECT_EQ(support::read_file(vorn::user_dir() / "chat_window.txt.broken"), "nowhere at all");
    EXPECT_EQ(login::read_account(login::Keyring{}).user, "hero");
    EXPECT_TRUE(chatwin::read_place().rect);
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
