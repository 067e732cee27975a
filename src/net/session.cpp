// The session thread: dial, entry exchange, identity step, game-server login, character
// phase and the in-world read loop. Index:
//   [SECTION] Dialing and hang-up
//   [SECTION] Events to the game
//   [SECTION] Login
//   [SECTION] Character phase and entering the world
//   [SECTION] The session
#include "net/session.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/sync/thread.hpp"
#include "net/addr.hpp"
#include "net/net.hpp"

namespace net {

namespace {

using Result = std::expected<void, std::string>;

std::unexpected<std::string> fail(std::string_view text) { return std::unexpected(std::string(text)); }

// How often a send that waits on a full event queue looks at the line.
constexpr auto FULL_POLL = std::chrono::milliseconds(50);

void status(const SessionEnds& ends, std::string text) { ends.deliver(Event{Event::Status{std::move(text)}}); }

// The password field of a delete is cut byte-wise, as the login packet cuts it, so both
// carry the same bytes; names go through net::padded, which never breaks a character.
Bytes raw_padded(std::string_view text, std::size_t width) {
    Bytes out(width, 0);
    std::copy_n(text.begin(), std::min(width, text.size()), out.begin());
    return out;
}

bool same_host(std::string_view a, std::string_view b) { return text::to_lower(a) == text::to_lower(b); }

}  // namespace

// [SECTION] Dialing and hang-up

std::expected<Socket, std::string> dial_one(std::string_view host, std::uint16_t port, const Settings& s) {
    return connect_tcp(host, port, s.connect_timeout);
}

std::expected<Socket, std::string> dial(std::string_view host, std::uint16_t port, const Settings& s) {
    auto sock = dial_one(host, port, s);
    if (sock || !same_host(host, s.main_host)) return sock;
    engine::log::info("net: {}:{} failed ({}), trying its fallback address {}:{}", host, port, sock.error(),
                      s.fallback, port);
    return dial_one(s.fallback, port, s);
}

bool hang_up(SocketSlot& holder) {
    std::optional<Socket> sock;
    {
        std::lock_guard g(holder.lock);
        holder.over = true;
        sock.swap(holder.sock);
    }
    if (!sock) return false;
    sock->shutdown_both();
    sock->close();
    return true;
}

bool hung_up(SocketSlot& holder) {
    std::lock_guard g(holder.lock);
    return holder.over;
}

namespace {

// Keeps a second handle of `sock` where the game thread can shut it down; on a line hung up
// meanwhile (while dialing) the connection is shut down at once.
void hold(SocketSlot& holder, const Socket& sock) {
    auto copy = sock.clone();
    std::lock_guard g(holder.lock);
    if (holder.over) {
        if (copy) copy->shutdown_both();
        return;
    }
    holder.sock = std::move(copy);
}

}  // namespace

// [SECTION] Events to the game

std::pair<engine::sync::Sender<Event>, engine::sync::Receiver<Event>> event_channel(const Settings& s) {
    return engine::sync::bounded<Event>(std::max<std::size_t>(s.event_queue, 1));
}

bool SessionEnds::deliver(Event e) const {
    for (;;) {
        // Once we have left, the game takes no more events: never wait for room then.
        const bool gone = left && left->load();
        auto sent = events.send_timeout(e, gone ? std::chrono::milliseconds(0) : FULL_POLL);
        if (sent) return true;
        if (sent.error() == engine::sync::SendError::disconnected) return false;
        if (gone) return true;
        if (socket && hung_up(*socket)) return false;
    }
}

// [SECTION] Login

std::vector<std::string> login_names(std::string_view account) {
    std::vector<std::string> out{text::to_lower(account)};
    if (out.front() != account) out.emplace_back(account);
    return out;
}

Bytes login_packet(std::string_view account, std::string_view password) {
    bytes::Writer w;
    w.u8(C3).u8(60).u8(0xF1).u8(0x01);
    w.bytes(xor3(account, 10)).bytes(xor3(password, 20)).zeros(4);
    w.text(keys::LOGIN_VERSION).text(keys::SERIAL).u8(0);
    return w.take();
}

std::expected<std::optional<std::string>, std::string> login_refused(std::span<const std::uint8_t> a) {
    if (a.size() < 5) return std::unexpected(std::string("short login reply"));
    switch (a[4]) {
        case 0: return "Wrong password.";
        case 1: return std::nullopt;
        case 2: return "That account doesn't exist.";
        case 3: return "That account is already connected.";
        case 4: return "The server is full.";
        case 5: return "That account is blocked.";
        case 6: return "This client version is not accepted.";
        case 7: return "The server couldn't log you in (connection error). Try again.";
        case 8: return "Too many failed attempts.";
        case 10: return "The High XP Playground is for Golden Members. Become one in the Kessa Gold shop.";
        default: return fmt::format("Login refused (code {}).", a[4]);
    }
}

Bytes select_packet(std::string_view name) {
    Bytes p{C1, 0x0E, 0xF3, 0x03};
    auto n = padded(name, 10);
    p.insert(p.end(), n.begin(), n.end());
    return p;
}

std::expected<Cmd, std::string> command(Commands& commands, Socket& sock, const Settings& s) {
    for (;;) {
        auto c = commands.recv_timeout(s.command_poll);
        if (c) return std::move(*c);
        if (c.error() == engine::sync::RecvError::disconnected) return std::unexpected(std::string("closed"));
        if (auto gone = sock.closed_by_peer()) return std::unexpected(*gone);
    }
}

// [SECTION] Character phase and entering the world

std::expected<void, std::string> enter(std::span<const std::uint8_t> f, const CharInfo& chosen,
                                       const SessionEnds& ends) {
    auto told = entered(f, chosen);
    if (!told) return fail("short character info");
    ends.in_world->store(true);
    for (auto& e : *told) ends.deliver(std::move(e));
    status(ends, fmt::format("playing as {}", chosen.name));
    return {};
}

namespace {

// State of the character phase: the socket, the cipher state and the list.
struct Phase {
    Socket& sock;
    Conn& conn;
    SessionEnds& ends;
    const Settings& settings;
    std::vector<Listed> chars;
    std::uint8_t class_flags = 0;
    std::vector<Event> events;  // one in-world frame's typed events; keeps its room

    Result queue(Bytes p) {
        if (!ends.packets.send(std::move(p))) return fail("closed");
        return {};
    }

    void send_list() {
        Event::CharList l;
        for (auto& c : chars) l.chars.push_back(c.info);
        l.class_flags = class_flags;
        ends.deliver(Event{std::move(l)});
    }

    // The list frame (F3 00), keeping the last "[gates] " notice that comes before it.
    Result list() {
        ends.commands.drain();
        if (auto r = queue({C1, 0x05, 0xF3, 0x00, 0x00}); !r) return r;
        std::optional<std::string> gates;
        Bytes f;
        for (;;) {
            auto r = conn.read(sock);
            if (!r) return std::unexpected(r.error());
            if (is(*r, 0xF3, 0x00)) {
                f = std::move(*r);
                break;
            }
            if (r->size() >= 14 && (*r)[0] == C1 && (*r)[2] == 0x0D) {
                auto tail = std::span(*r).subspan(13);
                auto end = std::find(tail.begin(), tail.end(), std::uint8_t{0});
                std::string t = text::lossy(tail.first(std::size_t(end - tail.begin())));
                if (t.starts_with("[gates] ")) gates = t.substr(8);
            }
        }
        ends.deliver(Event{Event::Raw{f}});
        if (f.size() < 7) return fail("short character list");
        auto listed = roster(f);
        if (!listed) {
            engine::log::warn("net: character list of {} bytes cannot hold its {} records", f.size(), f[6]);
            return fail("short character list");
        }
        if (listed->empty() && f[6] != 0)
            engine::log::warn("net: character list of {} bytes too short for its {} record(s), left out", f.size(),
                              f[6]);
        chars = std::move(*listed);
        class_flags = f[4];
        send_list();
        if (gates) ends.deliver(Event{Event::GatesClosed{*gates}});
        return {};
    }

    Result create(const Cmd::Create& c) {
        Bytes p{C1, 0x0F, 0xF3, 0x01};
        auto n = padded(c.name, 10);
        p.insert(p.end(), n.begin(), n.end());
        p.push_back(std::uint8_t(c.class_code << 2));
        if (auto r = queue(std::move(p)); !r) return r;
        auto a = conn.wait(sock, 0xF3, 0x01);
        if (!a) return std::unexpected(a.error());
        if (auto made = created(*a)) {
            chars.push_back(std::move(*made));
            send_list();
        } else {
            ends.deliver(Event{Event::CreateFailed{"That name is taken or not allowed."}});
        }
        return {};
    }

    Result remove(const Cmd::Delete& d) {
        std::size_t width = std::clamp<std::size_t>(d.password.size(), 10, 20);
        Bytes p{C1, std::uint8_t(14 + width), 0xF3, 0x02};
        auto n = padded(d.name, 10);
        auto pw = raw_padded(d.password, width);
        p.insert(p.end(), n.begin(), n.end());
        p.insert(p.end(), pw.begin(), pw.end());
        if (auto r = queue(std::move(p)); !r) return r;
        auto a = conn.wait(sock, 0xF3, 0x02);
        if (!a) return std::unexpected(a.error());
        bool ok = a->size() >= 5 && (*a)[4] == 1;
        ends.deliver(Event{Event::Raw{std::move(*a)}});
        if (ok) {
            std::erase_if(chars, [&](const Listed& l) { return l.info.name == d.name; });
            send_list();
        }
        return {};
    }

    // Handles commands until a character enters the world; its info then.
    std::expected<CharInfo, std::string> choose() {
        for (;;) {
            auto c = command(ends.commands, sock, settings);
            if (!c) return std::unexpected(c.error());
            Result r;
            if (auto* cr = std::get_if<Cmd::Create>(&*c)) {
                r = create(*cr);
            } else if (auto* d = std::get_if<Cmd::Delete>(&*c)) {
                r = remove(*d);
            } else if (auto* s = std::get_if<Cmd::Select>(&*c)) {
                auto it = std::find_if(chars.begin(), chars.end(), [&](const Listed& l) { return l.info.name == s->name; });
                if (it == chars.end()) continue;
                CharInfo chosen = it->info;
                if (auto q = queue(select_packet(s->name)); !q) return std::unexpected(q.error());
                auto f = conn.wait(sock, 0xF3, 0x03);
                if (!f) return std::unexpected(f.error());
                if (auto e = enter(*f, chosen, ends); !e) return std::unexpected(e.error());
                return chosen;
            }
            if (!r) return std::unexpected(r.error());
        }
    }

    enum class Next { back_to_select };

    // Reads in-world frames until the line ends or the server sends us back to select.
    std::expected<Next, std::string> in_world() {
        for (;;) {
            // The game hands each frame's buffer back once its events are gone.
            Bytes f = ends.line->take_frame();
            if (auto r = conn.read_into(sock, f); !r) return std::unexpected(r.error());
            const Bytes& b = f;
            if (b.size() >= 4 && b[2] == 0xF1 && b[3] == 0x02) {
                if (b.size() > 4 && b[4] == 1) {
                    ends.in_world->store(false);
                    return Next::back_to_select;
                }
                engine::log::info("net: logged out (type {}), closing the game server connection",
                                  b.size() == 4 ? 0 : b[4]);
                return std::unexpected(std::string("logged out"));
            }
            if (b.size() >= 5 && b[2] == 0x1C && b[3] == 0x0F && b[4] == 1) {
                if (auto q = queue({C1, 0x04, 0xF3, 0x12}); !q) return std::unexpected(q.error());
            }
            // Parsed first so the frame itself moves into its Raw event instead of being copied.
            parse_into(b, events);
            // A full queue holds this loop, and so the server, back; a line that is over ends it.
            if (!ends.deliver(Event{Event::Raw{std::move(f)}})) return std::unexpected(std::string("closed"));
            for (auto& e : events)
                if (!ends.deliver(std::move(e))) return std::unexpected(std::string("closed"));
        }
    }

    Result run() {
        for (;;) {
            if (auto r = list(); !r) return r;
            auto chosen = choose();
            if (!chosen) return std::unexpected(chosen.error());
            auto next = in_world();
            if (!next) return std::unexpected(next.error());
        }
    }
};

// The login loop: every spelling of each login command until one is accepted.
Result log_in(Socket& sock, Conn& conn, SessionEnds& ends, const Settings& s) {
    for (;;) {
        auto c = command(ends.commands, sock, s);
        if (!c) return std::unexpected(c.error());
        auto* login = std::get_if<Cmd::Login>(&*c);
        if (!login) continue;
        std::string refusal;
        for (const auto& name : login_names(login->account)) {
            if (auto w = conn.send(sock, login_packet(name, login->password)); !w) return w;
            auto a = conn.wait(sock, 0xF1, 0x01);
            if (!a) return std::unexpected(a.error());
            auto judged = login_refused(*a);
            if (!judged) return std::unexpected(judged.error());
            if (!*judged) return {};
            refusal = **judged;
        }
        ends.deliver(Event{Event::Refused{refusal}});
    }
}

// Entry exchange and identity step; the game server's port, or nullopt for a quiet end.
std::expected<std::optional<std::uint16_t>, std::string> entry(Socket& sock, std::string_view address,
                                                               const SessionEnds& ends, const Settings& s) {
    Conn conn = Conn::fresh(false, ends.line);
    if (auto g = conn.read(sock); !g) return std::unexpected(g.error());
    if (auto w = sock.write_all(Bytes{C1, 0x06, 0x05, 0x01, keys::VERSION[0], keys::VERSION[1]}); !w)
        return std::unexpected(w.error());
    auto a = conn.read(sock);
    if (!a) return std::unexpected(a.error());
    const Bytes& A = *a;
    if (A.size() >= 4 && A[2] == 0x05 && A[3] == 0x01) {
        std::string detail = A.size() == 4 ? "" : fmt::format(" (it wants patch {}, this is {})", A[4], keys::PATCH);
        ends.deliver(Event{Event::Refused{
            fmt::format("This Kessa Zuvivaz is older than the server{}. Restart it to update.", detail)}});
        return std::optional<std::uint16_t>{};
    }
    const auto mark = keys::PRODUCT_MARK;
    bool product = A.size() >= 4 + mark.size() && A[2] == 0x02 && A[3] == 0x00 &&
                   std::equal(mark.begin(), mark.end(), A.begin() + 4);

    if (auto w = sock.write_all(Bytes{C1, 0x04, 0xF4, 0x06}); !w) return std::unexpected(w.error());
    if (auto r = conn.read(sock); !r) return std::unexpected(r.error());
    std::string name = proof_name(address);

    Proof proof;
    if (!product) {
        if (auto w = sock.write_all(Bytes{C1, 0x06, 0xF4, 0x03, 0x00, 0x00}); !w) return std::unexpected(w.error());
        auto info = conn.read(sock);
        if (!info) return std::unexpected(info.error());
        if (info->size() <= 21) return std::unexpected(std::string("bad server info"));
        proof.port = bytes::le<std::uint16_t>(*info, 20).value_or(0);
    } else {
        Nonce n = nonce();
        if (auto w = sock.write_all(proof_request(n, name)); !w) return std::unexpected(w.error());
        auto answer = conn.read(sock);
        if (!answer) return std::unexpected(answer.error());
        auto p = proof_reply(*answer, n, name, s.identity_key);
        if (!p) return std::unexpected(p.error());
        proof = *p;
    }
    if (settle(product, proof.verified, name, ends.events, s, *ends.line) == Settle::refused) return std::optional<std::uint16_t>{};
    return std::optional<std::uint16_t>{proof.port};
}

}  // namespace

// [SECTION] The session

std::expected<void, std::string> session(std::string_view address, SessionEnds& ends, const Settings& s) {
    auto [host, port] = net::addr(address);
    engine::log::info("net: connecting to {}:{}", host, port);
    status(ends, "connecting");

    std::optional<std::uint16_t> game_port;
    {
        auto sock = dial(host, port, s);
        if (!sock) {
            engine::log::info("net: no server at {}:{} ({})", host, port, sock.error());
            return fail("no server");
        }
        hold(*ends.socket, *sock);
        sock->set_read_timeout(s.answer_timeout);
        auto e = entry(*sock, address, ends, s);
        // Our handle in the holder would keep the entry connection open.
        sock->shutdown_both();
        if (!e) return std::unexpected(e.error());
        if (!*e) return {};
        game_port = **e;
    }

    auto sock = dial(host, *game_port, s);
    if (!sock) return std::unexpected(sock.error());
    sock->no_delay();
    hold(*ends.socket, *sock);

    Conn conn = Conn::fresh(ends.line->kessa(), ends.line);
    sock->set_read_timeout(s.answer_timeout);
    if (auto hello = conn.wait(*sock, 0xF1, 0x00); !hello) return std::unexpected(hello.error());
    // From here on the line waits as long as the server and the player take.
    sock->set_read_timeout(std::chrono::milliseconds(0));
    ends.deliver(Event{Event::ServerBack{}});
    status(ends, "connected");

    if (auto r = log_in(*sock, conn, ends, s); !r) return r;
    status(ends, "logged in");

    auto wsock = sock->clone();
    if (!wsock) return fail("closed");
    // The thread helper takes a copyable job; the move-only ends ride in a shared box.
    struct WriterEnds {
        PacketQueue queue;
        Socket sock;
        Modulus keys;
    };
    auto w = std::make_shared<WriterEnds>(WriterEnds{std::move(ends.packet_queue), std::move(*wsock), conn.send_keys});
    engine::sync::spawn("net-writer", [w, line = ends.line] {
        writer(std::move(w->queue), std::move(w->sock), w->keys, line);
    }).detach();
    conn.send_keys = Modulus::to_server(ends.line->kessa());

    Phase phase{*sock, conn, ends, s, {}, 0, {}};
    auto r = phase.run();
    ends.in_world->store(false);
    sock->shutdown_both();
    return r;
}

void session_thread(std::string address, SessionEnds ends, Settings settings) {
    auto r = session(address, ends, settings);
    if (!r) {
        if (ends.left->load())
            engine::log::info("net: session over after we left ({})", r.error());
        else
            // The last word goes in past the bound: the session ends right after it.
            ends.events.force_send(Event{Event::Status{"offline: " + r.error()}});
    }
    ends.in_world->store(false);
    hang_up(*ends.socket);
}

}  // namespace net
