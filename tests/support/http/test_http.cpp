// The loopback HTTP test server: one thread accepts and serves connections one at a time.
#include "support/http/test_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <condition_variable>
#include <cstring>
#include <string_view>

namespace testhttp {
namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return std::string{s};
}

// Reads until the head is complete and the body has Content-Length bytes (or 2 s pass).
bool read_request(int fd, Request& out) {
    std::string data;
    char buf[4096];
    std::size_t head_end = std::string::npos, want = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (true) {
        if (head_end != std::string::npos && data.size() >= head_end + 4 + want) break;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        data.append(buf, static_cast<std::size_t>(n));
        if (head_end == std::string::npos && (head_end = data.find("\r\n\r\n")) != std::string::npos) {
            std::string_view head{data.data(), head_end};
            std::size_t line_end = head.find("\r\n");
            std::string_view first = head.substr(0, line_end);
            auto sp1 = first.find(' '), sp2 = first.rfind(' ');
            if (sp1 == std::string_view::npos || sp2 <= sp1) return false;
            out.method = std::string{first.substr(0, sp1)};
            out.path = std::string{first.substr(sp1 + 1, sp2 - sp1 - 1)};
            std::size_t at = line_end == std::string_view::npos ? head.size() : line_end + 2;
            while (at < head.size()) {
                std::size_t e = head.find("\r\n", at);
                if (e == std::string_view::npos) e = head.size();
                std::string_view line = head.substr(at, e - at);
                if (auto colon = line.find(':'); colon != std::string_view::npos)
                    out.headers[lower(std::string{line.substr(0, colon)})] = trim(line.substr(colon + 1));
                at = e + 2;
            }
            if (auto it = out.headers.find("content-length"); it != out.headers.end()) want = std::stoul(it->second);
        }
    }
    out.body = data.substr(head_end + 4, want);
    return true;
}

void write_all(int fd, std::string_view s) {
    while (!s.empty()) {
        ssize_t n = ::send(fd, s.data(), s.size(), MSG_NOSIGNAL);
        if (n <= 0) return;
        s.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

std::expected<std::unique_ptr<Server>, std::string> Server::start(Handler handler) {
    std::unique_ptr<Server> s(new Server());
    s->handler_ = std::move(handler);
    s->listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s->listen_fd_ < 0) return std::unexpected(std::string{"socket: "} + std::strerror(errno));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s->listen_fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s->listen_fd_, 16) != 0)
        return std::unexpected(std::string{"bind: "} + std::strerror(errno));
    socklen_t len = sizeof a;
    ::getsockname(s->listen_fd_, reinterpret_cast<sockaddr*>(&a), &len);
    s->port_ = ntohs(a.sin_port);
    s->thread_ = std::thread([p = s.get()] { p->loop(); });
    return s;
}

Server::~Server() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) ::close(listen_fd_);
}

std::string Server::host_port() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<Request> Server::requests() const {
    std::lock_guard g(lock_);
    return requests_;
}

bool Server::wait_requests(std::size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock g(lock_);
    return arrived_.wait_for(g, timeout, [&] { return requests_.size() >= n; });
}

void Server::loop() {
    while (!stop_) {
        pollfd p{listen_fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept(listen_fd_, nullptr, nullptr);
        if (fd < 0) continue;
        serve(fd);
        ::close(fd);
    }
}

void Server::serve(int fd) {
    Request req;
    if (!read_request(fd, req)) return;
    Reply reply = handler_ ? handler_(req) : Reply{};
    {
        std::lock_guard g(lock_);
        requests_.push_back(req);
    }
    arrived_.notify_all();
    auto until = std::chrono::steady_clock::now() + reply.delay;
    while (!stop_ && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Type: text/plain\r\nContent-Length: " +
                      std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
    write_all(fd, out);
}

}  // namespace testhttp
