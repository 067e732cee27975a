// The chat-room link: the login frame, the connection thread (login, lines, keep-alive,
// leave) and the reader thread. The frames it reads and says are in frames.cpp.
#include "chatroom/link.hpp"

#include <chrono>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/background.hpp"
#include "net/frames.hpp"
#include "net/net.hpp"
#include "net/socket.hpp"
#include "vorn/scramble.hpp"

namespace chatroom {

namespace {

constexpr auto CONNECT_WAIT = std::chrono::seconds(10);

// Runs on the reader thread until a read fails or the Link's receiving end is gone. A frame that
// does not decode is skipped and reading goes on. While the event queue is full, send waits, so
// nothing more is read from the socket.
void listen(net::Socket sock, engine::sync::Sender<Heard> events) {
    for (;;) {
        auto frame = read(sock);
        if (!frame) {
            engine::log::info("chatroom: connection ended: {}", text::debug(frame.error()));
            (void)events.force_send(Heard::Closed{});
            return;
        }
        if (std::optional<Heard> h = decode(*frame))
            if (!events.send(std::move(*h))) return;
    }
}

// Every frame to the server passes through here with the connection's one key object. A false
// result tells serve to end the connection.
bool write(net::Socket& sock, Bytes frame, net::Modulus& keys) {
    const Bytes sealed = net::encrypt(std::move(frame), keys);
    auto done = sock.write_all(sealed);
    if (!done) engine::log::info("chatroom: write failed: {}", text::debug(done.error()));
    return done.has_value();
}

// The login is written before the first look at the queue, which is why lines queued earlier
// follow it. Each wait starts afresh after a write, so a keep-alive goes out only after 15 seconds
// without a line. An error other than a timeout means the Link's sending end is gone: the leave
// frame goes out, and its result no longer matters.
void serve(net::Socket& sock, std::uint16_t room, std::uint32_t ticket, bool kessa, engine::sync::Receiver<Bytes>& frames) {
    net::Modulus keys = net::Modulus::to_server(kessa);
    if (!write(sock, auth(room, ticket), keys)) return;
    for (;;) {
        auto f = frames.recv_timeout(std::chrono::seconds(KEEP_ALIVE_SECS));
        if (f) {
            if (!write(sock, std::move(*f), keys)) return;
        } else if (f.error() == engine::sync::RecvError::timeout) {
            if (!write(sock, Bytes(KEEP_ALIVE.begin(), KEEP_ALIVE.end()), keys)) return;
        } else {
            (void)write(sock, Bytes(LEAVE.begin(), LEAVE.end()), keys);
            return;
        }
    }
}

// Token is deduced because Link::Running is private to Link and cannot be named here. This thread
// holds one reference and the reader's job another, so the pool counts the link until both are
// done.
template <class Token>
void connect(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa,
             engine::sync::Receiver<Bytes> frames, engine::sync::Sender<Heard> events, Token running,
             engine::sync::Threads::Place reader_place) {
    auto sock = net::connect_tcp(host, port, CONNECT_WAIT);
    if (!sock) {
        engine::log::info("chatroom: cannot connect to {}:{}: {}", text::debug(host), port, text::debug(sock.error()));
        (void)events.force_send(Heard::Closed{});
        return;
    }
    // Frames are small and far apart, so they are sent at once instead of being held back to be
    // joined with later data.
    sock->no_delay();
    // Reading and writing happen on different threads, each with its own handle of the same
    // connection. The reader's handle sits in a shared_ptr so that the job holding it can be
    // copied.
    std::optional<net::Socket> second = sock->clone();
    auto reader = second ? std::make_shared<net::Socket>(std::move(*second)) : nullptr;
    // A room it cannot hear is no room: without its reader the link closes at once.
    if (!reader ||
        !net::long_lived(std::move(reader_place), "room-reader", [reader, events, running] { listen(std::move(*reader), events); })) {
        engine::log::warn("chatroom: room {} has no reader; its connection is closed", room);
        (void)events.force_send(Heard::Closed{});
        sock->close();
        return;
    }
    serve(*sock, room, ticket, kessa, frames);
    // The reader may still be blocked on its cloned handle, which closing this one would not end.
    // The shutdown acts on the connection itself, so that read returns and the reader finishes.
    sock->shutdown_both();
    sock->close();
}

}  // namespace

// [SECTION] Frames

Bytes auth(std::uint16_t room, std::uint32_t ticket) {
    // The length byte 0x10 is 16: six bytes here and ten for the ticket. The largest 32-bit
    // ticket, 4294967295, has exactly ten digits, so every ticket fits. Only the digits are
    // scrambled at this stage; write enciphers the whole frame.
    Bytes f{0xC1, 0x10, 0x00, 0x00, std::uint8_t(room), std::uint8_t(room >> 8)};
    Bytes digits = net::padded(std::to_string(ticket), 10);
    vorn::xor3_in_place(digits);
    f.insert(f.end(), digits.begin(), digits.end());
    return f;
}

// [SECTION] The link

// Held by a link's threads; the last one to end takes the link off its pool's count.
struct Link::Running {
    // Shared with the pool, so a thread that outlives the pool can still count down. It is null
    // for links opened outside a pool, which are not counted. A Running is itself shared by
    // pointer, never copied, to keep one decrement for each increment.
    std::shared_ptr<std::atomic<std::size_t>> count;
    explicit Running(std::shared_ptr<std::atomic<std::size_t>> c) : count(std::move(c)) {
        if (count) ++*count;
    }
    ~Running() {
        if (count) --*count;
    }
};

// Always returns a Link: when no thread can be had, the caller learns of it from a Closed event,
// the same way as for a failed connection.
Link Link::start(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa,
                 std::shared_ptr<Running> running) {
    auto [tx, frames] = engine::sync::channel<Bytes>();
    auto [events, rx] = engine::sync::bounded<Heard>(HEARD_QUEUE);
    // The job is copied into std::function, so the move-only receiver travels in a shared box.
    auto box = std::make_shared<engine::sync::Receiver<Bytes>>(std::move(frames));
    // Both threads' places are taken now: a flood of rooms is refused whole here, rather than
    // connecting rooms whose readers then find no place.
    std::optional<engine::sync::Threads::Place> link_place = net::hold_thread("a room's connection");
    std::optional<engine::sync::Threads::Place> reader_place = link_place ? net::hold_thread("a room's reader") : std::nullopt;
    auto reader = reader_place ? std::make_shared<engine::sync::Threads::Place>(std::move(*reader_place)) : nullptr;
    // The job moves its captures out, so it can run only once. It holds its own copy of events,
    // which leaves the one here able to report Closed if the start is refused.
    if (!reader || !net::long_lived(std::move(*link_place), "room-link",
                                    [host = std::move(host), port, room, ticket, kessa, box, events, running, reader]() mutable {
                                        connect(std::move(host), port, room, ticket, kessa, std::move(*box), std::move(events),
                                                std::move(running), std::move(*reader));
                                    })) {
        engine::log::warn("chatroom: room {} is not joined: too many connections under way", room);
        (void)events.force_send(Heard::Closed{});
    }
    return Link(std::move(tx), std::move(rx));
}

Link Link::open(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa) {
    return start(std::move(host), port, room, ticket, kessa, nullptr);
}

// None means that the pool is full, while a failed connection still yields a Link. The new Running
// counts itself before any thread starts, so the next call already sees this link.
std::optional<Link> Pool::open(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa) {
    if (running() >= most_) return std::nullopt;
    return Link::start(std::move(host), port, room, ticket, kessa, std::make_shared<Link::Running>(count_));
}



std::pair<Link, Link::Ends> Link::pair() {
    auto [tx, frames] = engine::sync::channel<Bytes>();
    auto [events, rx] = engine::sync::channel<Heard>();
    return {Link(std::move(tx), std::move(rx)), Ends{std::move(frames), std::move(events)}};
}

// The Ends half of the pair dies with this statement, which leaves both channels without a far
// end.
Link Link::loose() { return pair().first; }

// A line said after the connection has ended is dropped without notice.
void Link::say(std::string_view text) const { (void)tx_.send(line_frame(text)); }

std::vector<Heard> Link::heard(std::size_t most) const {
    std::vector<Heard> out;
    // A Link that has been moved from has no receiver and hears nothing.
    if (!rx_) return out;
    std::lock_guard g(rx_->lock);
    while (out.size() < most)
        if (auto h = rx_->rx.try_recv()) out.push_back(std::move(*h));
        else break;
    return out;
}

}  // namespace chatroom
