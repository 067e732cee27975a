// A small plain-HTTP server on a loopback port for tests of the web front client.
// Each request is answered by the test's handler and recorded; connections close after
// one exchange. Usage:
//
//     auto srv = testhttp::Server::start([](const testhttp::Request& r) {
//         return testhttp::Reply{200, "maintenance-left\t60\n"};
//     }).value();
//     env::Scoped front("VORN_FRONT", srv->host_port());   // "127.0.0.1:<port>"
//     ... web::http("GET", "/version", "") ...
//     EXPECT_EQ(srv->requests().at(0).path, "/version");
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testhttp {

struct Request {
    std::string method;
    std::string path;                            // with its query string
    std::map<std::string, std::string> headers;  // names lower-cased
    std::string body;
};

struct Reply {
    int status = 200;
    std::string body;
    std::chrono::milliseconds delay{0};  // wait before answering
};

using Handler = std::function<Reply(const Request&)>;

class Server {
public:
    // Listens on 127.0.0.1 at a free port; the error text when that fails.
    static std::expected<std::unique_ptr<Server>, std::string> start(Handler handler);
    ~Server();  // stops and joins

    std::uint16_t port() const { return port_; }
    // "127.0.0.1:<port>", the form VORN_FRONT takes.
    std::string host_port() const;
    // Every request answered so far, in order.
    std::vector<Request> requests() const;
    // Waits until at least `n` requests arrived (or `timeout` passes); whether they did.
    bool wait_requests(std::size_t n, std::chrono::milliseconds timeout) const;

private:
    Server() = default;
    void loop();
    void serve(int fd);

    Handler handler_;
    int listen_fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex lock_;
    mutable std::condition_variable_any arrived_;
    std::vector<Request> requests_;
};

}  // namespace testhttp
