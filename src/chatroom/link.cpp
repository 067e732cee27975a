// The chat-room link: frames, the connection thread (login, lines, keep-alive, leave) and
// the reader thread.
#include "chatroom/link.hpp"

#include <chrono>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/frames.hpp"
#include "net/net.hpp"
#include "net/socket.hpp"
#include "vorn/scramble.hpp"

namespace chatroom {

namespace {

constexpr std::size_t LINE_CHARS = 149, LINE_BYTES = 250;
constexpr std::size_t NAME = 10;
constexpr auto CONNECT_WAIT = std::chrono::seconds(10);

Heard::Member member_at(std::span<const std::uint8_t> f, std::size_t index_at) {
    return {f[index_at], net::cstr(f.subspan(index_at + 1, NAME))};
}

Heard members(std::span<const std::uint8_t> f) {
    Heard::Members m;
    const std::size_t count = f[6];
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 8 + 11 * i;
        if (at + 1 + NAME > f.size()) break;
        m.list.push_back(member_at(f, at));
    }
    return m;
}

void listen(net::Socket sock, engine::sync::Sender<Heard> events) {
    for (;;) {
        auto frame = read(sock);
        if (!frame) {
            engine::log::info("chatroom: connection ended: {}", text::debug(frame.error()));
            (void)events.send(Heard::Closed{});
            return;
        }
        if (std::optional<Heard> h = decode(*frame))
            if (!events.send(std::move(*h))) return;
    }
}

bool write(net::Socket& sock, Bytes frame, net::Modulus& keys) {
    const Bytes sealed = net::encrypt(std::move(frame), keys);
    auto done = sock.write_all(sealed);
    if (!done) engine::log::info("chatroom: write failed: {}", text::debug(done.error()));
    return done.has_value();
}

void serve(net::Socket& sock, std::uint16_t room, std::uint32_t ticket, bool kessa, engine::sync::Receiver<Bytes>& frames) {
    net::Modulus keys = net::Modulus::to_server(kessa);
    if (!write(sock, auth(room, ticket), keys)) return;
    for (;;) {
        auto f = frames.recv_timeout(std::chrono::seconds(KEEP_ALIVE_SECS));
        if (f) {
            if (!write(sock, std::move(*f), keys)) return;
        } else if (f.error() == engine::sync::RecvError::timeout) {
            if (!write(sock, KEEP_ALIVE, keys)) return;
        } else {
            (void)write(sock, LEAVE, keys);
            return;
        }
    }
}

void connect(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa,
             engine::sync::Receiver<Bytes> frames, engine::sync::Sender<Heard> events) {
    auto sock = net::connect_tcp(host, port, CONNECT_WAIT);
    if (!sock) {
        engine::log::info("chatroom: cannot connect to {}:{}: {}", text::debug(host), port, text::debug(sock.error()));
        (void)events.send(Heard::Closed{});
        return;
    }
    sock->no_delay();
    if (std::optional<net::Socket> second = sock->clone()) {
        auto reader = std::make_shared<net::Socket>(std::move(*second));
        net::background([reader, events] { listen(std::move(*reader), events); });
    }
    serve(*sock, room, ticket, kessa, frames);
    sock->shutdown_both();
    sock->close();
}

}  // namespace

// [SECTION] Frames

Bytes auth(std::uint16_t room, std::uint32_t ticket) {
    Bytes f{0xC1, 0x10, 0x00, 0x00, std::uint8_t(room), std::uint8_t(room >> 8)};
    Bytes digits = net::padded(std::to_string(ticket), 10);
    vorn::xor3_in_place(digits);
    f.insert(f.end(), digits.begin(), digits.end());
    return f;
}

Bytes line_frame(std::string_view text) {
    std::string_view cut = text::cut_chars(text, LINE_CHARS);
    cut = text::cut_bytes(cut, LINE_BYTES);
    const auto n = std::uint8_t(cut.size());
    Bytes f{0xC1, std::uint8_t(n + 5), 0x04, 0x00, n};
    Bytes body(cut.begin(), cut.end());
    vorn::xor3_in_place(body);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

std::optional<Heard> decode(std::span<const std::uint8_t> f) {
    if (f.size() >= 15 && f[0] == 0xC1 && f[2] == 0x01 && f[3] <= 1) {
        const Heard::Member who = member_at(f, 4);
        if (f[3] == 0) return Heard::Joined{who};
        return Heard::Left{who};
    }
    if (f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x04) {
        const std::size_t n = f[4];
        if (n + 5 > f.size()) return std::nullopt;
        Bytes text(f.begin() + 5, f.begin() + 5 + std::ptrdiff_t(n));
        vorn::xor3_in_place(text);
        return Heard::Said{f[3], net::cstr(text)};
    }
    if (f.size() >= 7 && f[0] == 0xC2 && f[3] == 0x02) return members(f);
    return std::nullopt;
}

std::expected<Bytes, std::string> read(net::Stream& in) {
    std::array<std::uint8_t, 3> head{};
    const auto fail = [](const net::IoError& e) { return std::unexpected(e.eof ? std::string("closed by the server") : e.text); };
    if (auto r = in.read_exact(std::span(head).first(2)); !r) return fail(r.error());
    std::size_t header = 2, length = head[1];
    if (head[0] == 0xC2 || head[0] == 0xC4) {
        if (auto r = in.read_exact(std::span(head).subspan(2, 1)); !r) return fail(r.error());
        header = 3;
        length = std::size_t(head[1]) << 8 | head[2];
    }
    Bytes f(std::max(header, length));
    std::copy_n(head.begin(), header, f.begin());
    if (f.size() > header)
        if (auto r = in.read_exact(std::span(f).subspan(header)); !r) return fail(r.error());
    return f;
}

// [SECTION] The link

Link Link::open(std::string host, std::uint16_t port, std::uint16_t room, std::uint32_t ticket, bool kessa) {
    auto [tx, frames] = engine::sync::channel<Bytes>();
    auto [events, rx] = engine::sync::channel<Heard>();
    // The job is copied into std::function, so the move-only receiver travels in a shared box.
    auto box = std::make_shared<engine::sync::Receiver<Bytes>>(std::move(frames));
    net::background([host = std::move(host), port, room, ticket, kessa, box, events = std::move(events)]() mutable {
        connect(std::move(host), port, room, ticket, kessa, std::move(*box), std::move(events));
    });
    return Link(std::move(tx), std::move(rx));
}

std::pair<Link, Link::Ends> Link::pair() {
    auto [tx, frames] = engine::sync::channel<Bytes>();
    auto [events, rx] = engine::sync::channel<Heard>();
    return {Link(std::move(tx), std::move(rx)), Ends{std::move(frames), std::move(events)}};
}

Link Link::loose() { return pair().first; }

void Link::say(std::string_view text) const { (void)tx_.send(line_frame(text)); }

std::vector<Heard> Link::heard() const {
    std::vector<Heard> out;
    if (!rx_) return out;
    std::lock_guard g(rx_->lock);
    while (auto h = rx_->rx.try_recv()) out.push_back(std::move(*h));
    return out;
}

}  // namespace chatroom
