// End to end: the built client on the sample world with in-game registration switched on. The
// player clicks "Create account", types a name and the password twice, then the e-mail and the
// two answers; the test web front makes the account and the form says so.
#include "logged.hpp"

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(RegisterRun, AnAccountIsMadeFromTheLoginScreen) {
    support::TempDir dir{"vorn-register"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto front = testhttp::Server::start(testserver::front_routes({})).value();
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    const fs::path build = support::binary_dir();
    const support::Ran r = sample::run_client(sample::client_env(dir.path(), *server,
                                                                 {{"VORN_USER", ""},
                                                                  {"VORN_PASS", ""},
                                                                  {"VORN_REGISTER", "1"},
                                                                  {"VORN_INPUT", "0.8 click 100,20"},
                                                                  {"VORN_TYPE", "newbie\tpass1\tpass1|~~~~ann@x.y\tAnn\tElf|"},
                                                                  {"VORN_SHOT", (dir / "register.png").string()},
                                                                  {"VORN_SHOT_AT", "12"},
                                                                  {"VORN_FRONT_HTTPS", front->https_base()},
                                                                  {"VORN_FRONT_CA", front->ca_file().string()}}),
                                              build / "register-run.log");
    std::error_code ec;
    fs::copy_file(dir / "register.png", build / "register-run.png", fs::copy_options::overwrite_existing, ec);
    EXPECT_TRUE(support::logged_in(r.output, logged::login::REGISTERED, "Account newbie made: log in with it."))
        << r.output;
    std::string body;
    for (const auto& q : front->requests())
        if (q.path == "/register") body = q.body;
    EXPECT_EQ(body, "newbie\npass1\nann@x.y\nAnn\nElf");
    EXPECT_EQ(r.output.find("pass1"), std::string::npos) << "the password is never logged";
}

}  // namespace
