// The tests' web front on loopback: HTTPS with the test CA's leaf for 127.0.0.1 and
// localhost, and plain HTTP beside it, both on cpp-httplib. A table of routes answers; every
// request is recorded. A reply can be scripted: its status and headers, a delay before it, a
// body cut short or trickled out slowly, a redirect; HEAD and Range requests are answered as
// HTTP says (the head alone; 206 with the part asked).
//
//     auto srv = testhttp::Server::start({
//         {"GET", "/version", [](const testhttp::Request&) { return testhttp::Reply{200, "maintenance-left\t60\n"}; }},
//         {"POST", "/kudos", kudos},
//     }).value();
//     testhttp::OverHttps https(*srv);  // VORN_FRONT_HTTPS=https://127.0.0.1:<port>, VORN_FRONT_CA=<its CA>
//     // or plain HTTP: env::Scoped plain("VORN_FRONT", srv->host_port());  // "127.0.0.1:<port>"
//     ... web::http("GET", "/version", "") ...
//     EXPECT_EQ(srv->requests().at(0).path, "/version");
//
// Every server of a process serves the same test CA's leaf, so one VORN_FRONT_CA (which the
// client reads once) trusts them all; Options::folder writes the set where a test wants it.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/env.hpp"

namespace testhttp {

struct Request {
    std::string method;                          // "HEAD" as it came
    std::string path;                            // as sent: percent-encoded, with its query string
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
    bool secure = false;                         // came over HTTPS
};

struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};  // wait before answering
    std::vector<std::pair<std::string, std::string>> headers{};  // besides the length and type
    std::string type = "text/plain";
    // The body stops after this many bytes and the connection closes, the head having
    // announced it whole.
    std::optional<std::size_t> cut{};
    // The body goes out `piece` bytes at a time, this long apart.
    std::chrono::milliseconds trickle{0};
    std::size_t piece = 1024;

    // A redirect to `location`.
    static Reply redirect(std::string location, int status = 302);
};

using Handler = std::function<Reply(const Request&)>;

struct Route {
    std::string method;   // "GET" also answers HEAD; empty: any method
    std::string pattern;  // a regular expression the path (without its query) matches whole
    Handler handler;
};

struct Options {
    // Where the CA's certificate, the leaf's and its key are written as <stem>-ca.pem,
    // <stem>-cert.pem and <stem>-key.pem; none: a folder of the process's own, removed at exit.
    std::optional<std::filesystem::path> folder;
    std::string stem = "front";
    std::size_t most_body = 8u << 20;  // requests with a longer body are refused (413)
};

class Server {
public:
    // Listens on 127.0.0.1 at two free ports, HTTPS and HTTP; the error text when that fails.
    // A request no route takes is answered 404 with an empty body.
    static std::expected<std::unique_ptr<Server>, std::string> start(std::vector<Route> routes, Options options = {});
    // One handler for every method and path.
    static std::expected<std::unique_ptr<Server>, std::string> start(Handler handler, Options options = {});
    ~Server();  // stops and joins; replies still waiting or trickling end at once

    std::uint16_t port() const;        // plain HTTP
    std::uint16_t https_port() const;
    // "127.0.0.1:<plain port>", the form VORN_FRONT takes.
    std::string host_port() const;
    // "https://127.0.0.1:<port>", the form VORN_FRONT_HTTPS takes.
    std::string https_base() const;
    // The CA's certificate, for VORN_FRONT_CA.
    const std::filesystem::path& ca_file() const;
    // Every request so far, in the order they came (recorded before they are answered).
    std::vector<Request> requests() const;
    // Waits until at least `n` requests came (or `timeout` passes); whether they did.
    bool wait_requests(std::size_t n, std::chrono::milliseconds timeout) const;

    struct Impl;

private:
    Server() = default;
    std::unique_ptr<Impl> impl_;
};

// While it lives the client's web requests go to `server` over HTTPS with the test CA
// trusted: VORN_FRONT cleared, VORN_FRONT_HTTPS and VORN_FRONT_CA set.
class OverHttps {
public:
    explicit OverHttps(const Server& server);

private:
    env::Scoped plain_, https_, ca_;
};

}  // namespace testhttp
