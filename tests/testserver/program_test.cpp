// The vorn-testserver program: a bad script file or bad options stop it before it listens, with
// the line at fault named; with --port 0 it picks a free loopback port and writes it down; with
// --front its web front's addresses and test CA, which an HTTPS client then trusts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "net/socket.hpp"
#include "support/sandbox/temp_dir.hpp"

namespace {

using namespace std::chrono_literals;

// Starts the real program as a child process and judges it from outside, by exit code, stderr and
// the files it writes. Runs meant to fail are waited for to their end; runs meant to serve are
// polled through the file they write, used, then stopped with SIGTERM and reaped before the
// checks. read() gives an empty string for a file that does not exist yet, which the polling loops
// take as not ready.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the program with `args` (no shell) until it ends; its exit code and what it wrote to stderr.
std::pair<int, std::string> run(const support::TempDir& dir, std::vector<std::string> args) {
    // Runs in one directory share this file; opening it with "w" empties it, so each case reads
    // its own output.
    const auto err = dir / "stderr.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(VORN_TESTSERVER)};
        // These pointers reach into args, which must not change before execv.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // _exit ends the child without running the test program's exit handlers or flushing its
        // copied buffers; 127 keeps a failed start apart from the expected 2.
        if (!std::freopen(err.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A program killed by a signal has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(err)};
}

TEST(Program, BadScriptsAndOptionsStopItWithTheReason) {
    support::TempDir dir;
    std::ofstream(dir / "bad.txt") << "# timed frames\n0.5 C1 03 00\n1 C1 09 D4\n";
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Compared as prefixes, so the usage text and the reason after "cannot read" may run on.
    const Case cases[] = {
        {{"--script", (dir / "bad.txt").string()},
         "vorn-testserver: script " + (dir / "bad.txt").string() + ": line 3: length field says 9 bytes, the line has 3\n"},
        {{"--script", (dir / "none.txt").string()}, "vorn-testserver: script " + (dir / "none.txt").string() + ": cannot read"},
        {{"--script"}, "usage: vorn-testserver"},
        {{"--port", "70000"}, "usage: vorn-testserver"},
        {{"--name", "Al"}, "usage: vorn-testserver"},
        {{"--loud"}, "usage: vorn-testserver"},
        {{"--map", "66000"}, "usage: vorn-testserver"},
        {{"--map", "Rovan="}, "usage: vorn-testserver"},
        {{"--at", "130"}, "usage: vorn-testserver"},
        {{"--at", "Rovan=130,300"}, "usage: vorn-testserver"},
        {{"--front"}, "usage: vorn-testserver"},
    };
    for (const auto& c : cases) {
        auto [code, err] = run(dir, c.args);
        EXPECT_EQ(code, 2) << c.args[0];
        EXPECT_TRUE(err.starts_with(c.error)) << err;
    }
}

TEST(Program, PortZeroPicksAFreeLoopbackPortAndWritesItDown) {
    support::TempDir dir;
    const auto port_file = dir / "port.txt";
    std::ofstream(dir / "good.txt") << "0.5 C1 03 00\n";
    pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
        ::execl(VORN_TESTSERVER, VORN_TESTSERVER, "--port", "0", "--port-file", port_file.c_str(), "--script",
                (dir / "good.txt").c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string text;
    // Waits about 3 s at most (300 x 10 ms) and ends as soon as the file holds text.
    for (int i = 0; i < 300 && (text = read(port_file)).empty(); ++i) std::this_thread::sleep_for(10ms);
    // 0 stands for no port written; std::stoi would throw on an empty string.
    const int port = text.empty() ? 0 : std::stoi(text);
    bool reached = false;
    // The range is checked first, since the cast to 16 bits would turn 65537 into 1.
    if (port > 0 && port < 65536) reached = net::connect_tcp("127.0.0.1", std::uint16_t(port), 1s).has_value();
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_GT(port, 0) << "port file: \"" << text << "\"";
    EXPECT_TRUE(reached) << "the entry port takes a connection";
}

// Starts the program with `args` (stdout to /dev/null) and waits until `file` holds text; its
// pid and that text.
std::pair<pid_t, std::string> start_until_written(std::vector<std::string> args, const std::filesystem::path& file) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(VORN_TESTSERVER)};
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout)) ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    std::string text;
    // After about 5 s the text comes back empty with the child not reaped, so the caller must stop
    // and reap it either way.
    for (int i = 0; i < 500 && (text = read(file)).empty(); ++i) std::this_thread::sleep_for(10ms);
    return {pid, text};
}

TEST(Program, FrontWritesItsAddressesAndTheCaBesideThem) {
    support::TempDir dir;
    const auto file = dir / "front.txt";
    auto [pid, text] = start_until_written({"--port", "0", "--front", file.string()}, file);
    std::map<std::string, std::string> said;
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);)
        if (auto eq = l.find('='); eq != std::string::npos) said[l.substr(0, eq)] = l.substr(eq + 1);
    std::optional<int> status;
    // Without both entries no request is made and status stays empty, which fails the last check.
    if (said.contains("https") && said.contains("ca")) {
        httplib::Client c(said["https"]);
        c.set_ca_cert_path(said["ca"]);
        // With verification on, a certificate the written CA does not vouch for makes Get fail,
        // and status stays empty.
        c.enable_server_certificate_verification(true);
        if (auto r = c.Get("/version")) status = r->status;
    }
    ::kill(pid, SIGTERM);
    int ended = 0;
    ::waitpid(pid, &ended, 0);
    // A missing key reads as an empty string, so these checks fail with the whole text shown.
    EXPECT_TRUE(said["https"].starts_with("https://127.0.0.1:")) << text;
    EXPECT_TRUE(said["http"].starts_with("127.0.0.1:")) << text;
    EXPECT_EQ(said["ca"], (dir / "front-ca.pem").string()) << text;
    EXPECT_EQ(status, std::optional<int>(200)) << "the version check over HTTPS, trusting the written CA";
}

}  // namespace
