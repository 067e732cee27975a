// POSIX side of net::Socket and net::Listener. Writes use MSG_NOSIGNAL, so a write to a
// closed peer is an error value and never a SIGPIPE.
#include "net/socket.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace net {

namespace {

// Wraps POSIX TCP calls so that failures come back as values carrying the system's error text.
// connect_tcp resolves a name and hands each address to connect_addr, which connects without
// blocking, waits in wait_fd and returns a blocking Socket; Listener::accept uses the same wait
// for incoming connections. Each descriptor has one owning Socket that closes it, and clone makes
// a second descriptor for the same connection. Errno must be turned into text before another
// system call can overwrite it.
std::string sys_error(int err) { return std::strerror(err); }

bool set_blocking(int fd, bool on) {
    int flags = ::fcntl(fd, F_GETFL, 0);
    if (flags < 0) return false;
    flags = on ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    return ::fcntl(fd, F_SETFL, flags) == 0;
}

// Waits for `events` on fd; 0 on time-out, <0 on error.
int wait_fd(int fd, short events, std::chrono::milliseconds timeout) {
    pollfd p{fd, events, 0};
    auto left = timeout;
    auto until = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int r = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
        if (r >= 0 || errno != EINTR) return r;
        // A signal may interrupt poll, so the remaining time comes from the fixed deadline: 8000
        // ms interrupted after 3000 polls again for about 5000. Past the deadline the value is
        // negative and is clamped to 0, since a negative poll time-out would wait for ever.
        left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    }
}

std::expected<Socket, std::string> connect_addr(const addrinfo& ai, std::chrono::milliseconds timeout) {
    int fd = ::socket(ai.ai_family, ai.ai_socktype | SOCK_CLOEXEC, ai.ai_protocol);
    if (fd < 0) return std::unexpected(sys_error(errno));
    // Owned from here on, so every early return below closes the descriptor.
    Socket s(fd);
    if (!set_blocking(fd, false)) return std::unexpected(sys_error(errno));
    if (::connect(fd, ai.ai_addr, ai.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) return std::unexpected(sys_error(errno));
        int r = wait_fd(fd, POLLOUT, timeout);
        if (r == 0) return std::unexpected(sys_error(ETIMEDOUT));
        if (r < 0) return std::unexpected(sys_error(errno));
        // Writable only means that the attempt has ended; SO_ERROR tells whether it succeeded or
        // was, for example, refused.
        int err = 0;
        socklen_t len = sizeof err;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) return std::unexpected(sys_error(errno));
        if (err != 0) return std::unexpected(sys_error(err));
    }
    // read_exact and write_all rely on blocking mode: left non-blocking, a read with no data
    // waiting would be reported as a time-out.
    if (!set_blocking(fd, true)) return std::unexpected(sys_error(errno));
    s.no_delay();  // small frames go out at once
    return s;
}

}  // namespace

Socket& Socket::operator=(Socket&& o) noexcept {
    if (this != &o) {
        // The descriptor held so far is closed first, or it would leak; the source is then set to
        // -1 so that its destructor does not close the one taken over.
        close();
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

Socket::~Socket() { close(); }

void Socket::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

std::expected<void, IoError> Socket::read_exact(std::span<std::uint8_t> into) {
    std::size_t got = 0;
    while (got < into.size()) {
        ssize_t r = ::recv(fd_, into.data() + got, into.size() - got, 0);
        if (r > 0) {
            got += static_cast<std::size_t>(r);
        } else if (r == 0) {
            // Also reached when the peer closes after part of the bytes; the caller gets eof, not
            // a short count.
            return std::unexpected(IoError{true, "end of stream"});
        } else if (errno != EINTR) {
            // On a blocking socket EAGAIN means that the receive time-out ran out. That time
            // starts anew with each recv, so it limits the silence between pieces, not the whole
            // read.
            return std::unexpected(IoError{false, sys_error(errno), errno == EAGAIN || errno == EWOULDBLOCK});
        }
    }
    return {};
}

std::expected<void, std::string> Socket::write_all(std::span<const std::uint8_t> bytes) {
    std::size_t put = 0;
    while (put < bytes.size()) {
        ssize_t r = ::send(fd_, bytes.data() + put, bytes.size() - put, MSG_NOSIGNAL);
        if (r >= 0) {
            put += static_cast<std::size_t>(r);
        } else if (errno != EINTR) {
            return std::unexpected(sys_error(errno));
        }
    }
    return {};
}

std::optional<Socket> Socket::clone() const {
    if (fd_ < 0) return std::nullopt;
    // The copy has its own number but shares the connection: closing one leaves the other usable,
    // while a shutdown on either affects both.
    int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    return Socket(fd);
}

void Socket::set_read_timeout(std::chrono::milliseconds wait) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(wait.count() / 1000);
    // 1500 ms becomes 1 s and 500000 us; the microsecond part must stay below one million.
    tv.tv_usec = static_cast<suseconds_t>((wait.count() % 1000) * 1000);
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

void Socket::no_delay() {
    int on = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void Socket::shutdown_read() { ::shutdown(fd_, SHUT_RD); }
void Socket::shutdown_write() { ::shutdown(fd_, SHUT_WR); }
void Socket::shutdown_both() { ::shutdown(fd_, SHUT_RDWR); }

std::optional<std::string> Socket::closed_by_peer() {
    std::uint8_t b = 0;
    for (;;) {
        // Peeking leaves the byte for the next read_exact. Data still waiting hides a close behind
        // it, so the close shows only once that data has been read.
        ssize_t r = ::recv(fd_, &b, 1, MSG_PEEK | MSG_DONTWAIT);
        if (r > 0) return std::nullopt;
        if (r == 0) return std::string("server closed the connection");
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return std::nullopt;
        return sys_error(errno);
    }
}

std::expected<Socket, std::string> connect_tcp(std::string_view host, std::uint16_t port,
                                               std::chrono::milliseconds timeout) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string h(host), p = std::to_string(port);
    int rc = ::getaddrinfo(h.c_str(), p.c_str(), &hints, &found);
    if (rc != 0) return std::unexpected(std::string(rc == EAI_SYSTEM ? sys_error(errno) : ::gai_strerror(rc)));
    // Stands only if the loop never runs; otherwise each failed attempt replaces it, so the caller
    // sees the error of the last address.
    std::expected<Socket, std::string> last = std::unexpected(std::string("no address"));
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        last = connect_addr(*ai, timeout);
        if (last) break;
    }
    ::freeaddrinfo(found);
    return last;
}

std::expected<Listener, std::string> Listener::open(std::uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::unexpected(sys_error(errno));
    Listener l;
    l.sock_ = Socket(fd);
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return std::unexpected(sys_error(errno));
    if (::listen(fd, 16) != 0) return std::unexpected(sys_error(errno));
    // With port 0 the system chooses at bind, so the real number is read back, in network byte
    // order.
    socklen_t len = sizeof a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return std::unexpected(sys_error(errno));
    l.port_ = ntohs(a.sin_port);
    return l;
}

std::expected<Socket, std::string> Listener::accept(std::chrono::milliseconds timeout) {
    int r = wait_fd(sock_.fd(), POLLIN, timeout);
    if (r == 0) return std::unexpected(sys_error(ETIMEDOUT));
    if (r < 0) return std::unexpected(sys_error(errno));
    int fd = ::accept4(sock_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return std::unexpected(sys_error(errno));
    Socket s(fd);
    s.no_delay();
    return s;
}

// The descriptor stays open, so its number cannot be reused while another thread is still waiting
// on it.
void Listener::shutdown() { sock_.shutdown_both(); }

}  // namespace net
