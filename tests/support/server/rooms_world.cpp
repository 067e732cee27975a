// The small world's chat-room server: rooms granted by the game server, the client's login
// with its ticket, its lines echoed with the friend's answer, invitations and leaving.
#include "support/server/rooms_world.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "net/frames.hpp"
#include "vorn/scramble.hpp"

namespace testserver {

using namespace std::chrono_literals;

namespace {

constexpr std::size_t NAME = 10;

// Fills the field with zeros and cuts longer names, so the field is always NAME bytes.
void put_name(Bytes& b, std::string_view name) {
    for (std::size_t i = 0; i < NAME; ++i) b.push_back(i < name.size() ? std::uint8_t(name[i]) : 0);
}

std::string until_zero(std::span<const std::uint8_t> b) {
    std::string s;
    for (std::uint8_t c : b) {
        if (c == 0) break;
        s.push_back(char(c));
    }
    return s;
}

}  // namespace

// Eight bytes of head, then eleven a member. The length is written last, high byte first: two
// members make 30 bytes, 00 1E.
Bytes RoomServer::members_frame(const std::vector<std::pair<std::uint8_t, std::string>>& members) {
    Bytes f{0xC2, 0, 0, 0x02, 0, 0, std::uint8_t(members.size()), 0};
    for (const auto& [index, name] : members) {
        f.push_back(index);
        put_name(f, name);
    }
    f[1] = std::uint8_t(f.size() >> 8);
    f[2] = std::uint8_t(f.size());
    return f;
}

Bytes RoomServer::joined_frame(std::uint8_t index, std::string_view name, bool left) {
    Bytes f{0xC1, 15, 0x01, std::uint8_t(left ? 1 : 0), index};
    put_name(f, name);
    return f;
}

Bytes RoomServer::said_frame(std::uint8_t index, std::string_view text) {
    // The length byte must hold the text and the five bytes before it, so 250 is the most that
    // fits in 255.
    const auto n = std::uint8_t(std::min<std::size_t>(text.size(), 250));
    Bytes body(text.begin(), text.begin() + n);
    // Only the text is scrambled, not the head; serve() uses the same call to read the client's
    // lines.
    vorn::xor3_in_place(body);
    Bytes f{0xC1, std::uint8_t(n + 5), 0x04, index, n};
    f.reserve(f.size() + body.size());
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

std::expected<std::shared_ptr<RoomServer>, std::string> RoomServer::start(std::uint16_t port, bool kessa) {
    auto listener = net::Listener::open(port);
    if (!listener) return std::unexpected(listener.error());
    // The listener is in place before the thread starts, since accept_loop() uses it at once. The
    // thread holds a raw pointer, so it does not keep the server alive; the destructor joins it.
    std::shared_ptr<RoomServer> s(new RoomServer());
    s->port_ = listener->port();
    s->listener_ = std::move(*listener);
    s->kessa_ = kessa;
    s->accepting_ = std::thread([raw = s.get()] { raw->accept_loop(); });
    return s;
}

RoomServer::~RoomServer() {
    // The order matters: first the accepting thread ends, so serving_ can grow no more, then the
    // sockets are shut to end waiting reads, and only then are the serving threads joined. That
    // join is done without lock_, because serve() takes it to clean up.
    stopping_.store(true);
    listener_.shutdown();
    if (accepting_.joinable()) accepting_.join();
    {
        std::lock_guard g(lock_);
        for (auto& [fd, sock] : open_) sock->shutdown_both();
    }
    for (std::thread& t : serving_) t.join();
}

RoomServer::Grant RoomServer::grant(std::string_view hero, std::string_view with) {
    std::lock_guard g(lock_);
    const Grant given{next_room_++, next_ticket_++};
    Room& room = rooms_[given.number];
    room.hero = std::string(hero);
    room.ticket = given.ticket;
    // The friend is in the room from the start at index 0; the hero becomes a member only when
    // serve() has checked his ticket.
    room.members = {{0, std::string(with)}};
    return given;
}

bool RoomServer::invite(std::uint16_t number, std::string_view name) {
    std::lock_guard g(lock_);
    const auto it = rooms_.find(number);
    if (it == rooms_.end()) return false;
    Room& room = it->second;
    // New members go at the end with the last index plus one, so the list stays in rising order
    // and nobody present shares an index.
    const auto index = std::uint8_t(room.members.empty() ? 0 : room.members.back().first + 1);
    room.members.emplace_back(index, std::string(name));
    to_room(room, joined_frame(index, name, false));
    return true;
}

std::vector<std::string> RoomServer::said() const {
    std::lock_guard g(lock_);
    return said_;
}

// The caller must hold lock_, which guards rooms_ and open_. A failed write is ignored; the
// socket's own serve() notices the end.
void RoomServer::to_room(Room& room, const Bytes& frame) {
    for (int fd : room.sockets)
        if (const auto it = open_.find(fd); it != open_.end()) (void)it->second->write_all(frame);
}

void RoomServer::accept_loop() {
    while (!stopping_.load()) {
        // The short wait lets the loop look at stopping_ again when nobody connects.
        auto sock = listener_.accept(50ms);
        if (!sock) continue;
        std::lock_guard g(lock_);
        // Asked again under the lock, as the stop may have come during the wait.
        if (stopping_.load()) return;
        serving_.emplace_back([this, s = std::make_shared<net::Socket>(std::move(*sock))]() mutable { serve(std::move(*s)); });
    }
}

void RoomServer::serve(net::Socket plain) {
    auto sock = std::make_shared<net::Socket>(std::move(plain));
    const int fd = sock->fd();
    {
        std::lock_guard g(lock_);
        // Entered here so that to_room() and the destructor can reach the socket.
        open_[fd] = sock;
    }
    ServerCipher cipher(kessa_);
    std::optional<std::uint16_t> in_room;
    std::uint8_t me = 0;
    for (;;) {
        auto f = cipher.read(*sock);
        if (!f || stopping_.load()) break;
        const Bytes& b = *f;
        // Until a login succeeds, a chat line is ignored; bytes 4 and 5 are the room, low byte
        // first, and the next ten the scrambled ticket digits.
        if (!in_room && b.size() >= 16 && b[0] == 0xC1 && b[2] == 0x00) {
            const auto number = std::uint16_t(b[4] | b[5] << 8);
            Bytes digits(b.begin() + 6, b.begin() + 16);
            vorn::xor3_in_place(digits);
            const std::string ticket = until_zero(digits);
            std::lock_guard g(lock_);
            const auto it = rooms_.find(number);
            // A wrong room or ticket ends the connection. Leaving the loop also releases this lock
            // before the clean-up below takes it again.
            if (it == rooms_.end() || fmt::to_string(it->second.ticket) != ticket) break;
            Room& room = it->second;
            me = std::uint8_t(room.members.back().first + 1);
            // Told to the others before this socket joins the room, so the newcomer gets the
            // member list, himself included, and not his own joining.
            to_room(room, joined_frame(me, room.hero, false));
            room.members.emplace_back(me, room.hero);
            room.sockets.push_back(fd);
            (void)sock->write_all(members_frame(room.members));
            in_room = number;
        } else if (in_room && b.size() >= 5 && b[0] == 0xC1 && b[2] == 0x04) {
            // The stated length is cut to the bytes that came: a ten-byte frame that claims 20
            // gives 5.
            const std::size_t n = std::min<std::size_t>(b[4], b.size() - 5);
            Bytes text(b.begin() + 5, b.begin() + 5 + std::ptrdiff_t(n));
            vorn::xor3_in_place(text);
            const std::string line = until_zero(text);
            std::lock_guard g(lock_);
            Room& room = rooms_[*in_room];
            said_.push_back(fmt::format("{}: {}", room.hero, line));
            to_room(room, said_frame(me, line));
            // Each other member answers every line, so after one invite() the hero gets two
            // replies.
            for (const auto& [index, name] : room.members)
                if (index != me) to_room(room, said_frame(index, ROOM_REPLY));
        } else if (b.size() >= 3 && b[0] == 0xC1 && b[2] == 0x01) {
            break;  // the client leaves the room
        }
    }
    std::lock_guard g(lock_);
    if (in_room) {
        Room& room = rooms_[*in_room];
        // The socket is taken out first, so the leave goes only to those still in the room.
        std::erase(room.sockets, fd);
        std::erase_if(room.members, [&](const auto& m) { return m.first == me; });
        to_room(room, joined_frame(me, room.hero, true));
    }
    sock->shutdown_both();
    // Removed before the socket is closed at the end of this call, so a new connection given the
    // same number cannot be mistaken for this one.
    open_.erase(fd);
}

}  // namespace testserver
