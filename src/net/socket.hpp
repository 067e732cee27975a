// TCP sockets of the game-server line: dialing with a connect time-out, exact reads, full
// writes that never raise SIGPIPE, a non-blocking peek, shutdown and cloning.
// net::Stream is the byte source and sink that the frame reader works on, so the reader can
// also run over memory (tests, fuzzing).
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace net {

// A failed read: `eof` when the peer closed the stream, else `text` holds the system's error.
struct IoError {
    bool eof = false;
    std::string text;
    bool timeout = false;  // a read time-out (Socket::set_read_timeout) ran out
};

// Something frames are read from and written to.
class Stream {
public:
    virtual ~Stream() = default;
    // Fills `into` completely or fails.
    [[nodiscard]] virtual std::expected<void, IoError> read_exact(std::span<std::uint8_t> into) = 0;
    // Writes every byte or fails with the system's error text.
    [[nodiscard]] virtual std::expected<void, std::string> write_all(std::span<const std::uint8_t> bytes) = 0;
};

// Owns one connected TCP socket (move-only; closes on destruction).
class Socket final : public Stream {
public:
    Socket() = default;
    explicit Socket(int fd) : fd_(fd) {}
    Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Socket& operator=(Socket&& o) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() override;

    bool valid() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    [[nodiscard]] std::expected<void, IoError> read_exact(std::span<std::uint8_t> into) override;
    [[nodiscard]] std::expected<void, std::string> write_all(std::span<const std::uint8_t> bytes) override;

    // A second handle on the same connection; nullopt when the system refuses.
    std::optional<Socket> clone() const;
    // Reads fail with IoError::timeout after `wait` without data; 0 waits for ever.
    void set_read_timeout(std::chrono::milliseconds wait);
    // Switches off Nagle's send delay.
    void no_delay();
    // Shuts down reading, writing or both; a blocked read on any handle of this connection
    // returns end of stream.
    void shutdown_read();
    void shutdown_write();
    void shutdown_both();
    // Looks whether the peer has closed without consuming data: nullopt when the line is
    // open (data waiting or nothing yet), else the error text ("server closed the connection"
    // for an orderly close).
    std::optional<std::string> closed_by_peer();
    void close();

private:
    int fd_ = -1;
};

// Resolves `host` and tries every address in order, each with `timeout`; the first
// connection wins, else the last error ("no address" when the resolver gives none).
[[nodiscard]] std::expected<Socket, std::string> connect_tcp(std::string_view host, std::uint16_t port,
                                               std::chrono::milliseconds timeout);

// A listening socket on 127.0.0.1; port 0 picks a free port (see Listener::port).
class Listener {
public:
    [[nodiscard]] static std::expected<Listener, std::string> open(std::uint16_t port);
    Listener() = default;
    Listener(Listener&&) noexcept = default;
    Listener& operator=(Listener&&) noexcept = default;

    std::uint16_t port() const { return port_; }
    // Waits up to `timeout` for one connection.
    [[nodiscard]] std::expected<Socket, std::string> accept(std::chrono::milliseconds timeout);
    // Makes a blocked accept return (from another thread).
    void shutdown();

private:
    Socket sock_;
    std::uint16_t port_ = 0;
};

}  // namespace net
