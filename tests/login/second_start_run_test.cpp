// End to end: the built client's second start, as a player meets it. The account file holds the
// account, so the form opens with it filled in and the caret in the password field; Enter with
// the password still empty says what is missing, a wrong password says the server's refusal,
// and the right one logs in.
#include "logged.hpp"

#include <fstream>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(SecondStartRun, TheRememberedAccountWaitsForItsPasswordAndEveryRefusalIsSaid) {
    support::TempDir dir{"vorn-second-start"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto accounts = std::make_shared<testserver::Accounts>("Ayla");
    accounts->add("hero", "secret");
    auto server = sample::small_server(accounts);
    ASSERT_TRUE(server);
    fs::create_directories(dir / "user" / "vorn-client");
    std::ofstream(dir / "user" / "vorn-client" / "account.txt") << "hero\n";
    const fs::path build = support::binary_dir();
    // Not a developer run (the account file is read only then): the window is SDL's offscreen
    // one. Enter picks the server; Enter again with the password empty; a wrong password; then
    // it rubbed out and the right one.
    std::string input = "1 key Enter; 2.5 key Enter; 3.5 char w; 3.6 char r; 3.7 char o; 3.8 char n; 3.9 char g; 4.2 key Enter";
    double t = 6;
    for (int i = 0; i < 5; ++i, t += 0.1) input += fmt::format("; {:.1f} key Backspace", t);
    for (char c : std::string("secret")) {
        input += fmt::format("; {:.1f} char {}", t, c);
        t += 0.1;
    }
    input += fmt::format("; {:.1f} key Enter", t + 0.2);
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_USER", ""},
                                                                  {"VORN_PASS", ""},
                                                                  {"VORN_OFFSCREEN", ""},
                                                                  {"VORN_INPUT", input},
                                                                  {"VORN_SHOT", (build / "second-start-run.png").string()},
                                                                  {"VORN_SHOT_AT", "11"}}),
                                              build / "second-start-run.log");
    const std::size_t empty = r.output.find("login: login not sent, the password is empty: \"Enter your password.\"");
    ASSERT_NE(empty, std::string::npos) << "the form says the password is missing\n" << r.output;
    const std::size_t wrong = r.output.find("login: refused: Wrong password.", empty);
    EXPECT_NE(wrong, std::string::npos) << "the server's refusal is the form's line\n" << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::login::CHARACTERS, "[\"Ayla\"]")) << r.output;
    EXPECT_EQ(r.output.find("secret"), std::string::npos) << "the password is never logged";
}

}  // namespace
