// The scripted test server: listeners, the script player, frame builders and the signing of
// identity answers with the test key (OpenSSL).
#include "test_server.hpp"

#include <fmt/format.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "net/frames.hpp"
#include "net/keys.hpp"
#include "net/socket.hpp"

namespace testserver {

namespace {

// Private half of the test identity key (PUBLIC_KEY), for tests and the tool; the client trusts
// it only where its settings name it.
constexpr const char* TEST_KEY_PEM =
    "-----BEGIN EC PRIVATE KEY-----\n"
    "MHcCAQEEIPHMawd1/mOCEqW2HW2NdKU9byeuAOUnau5f7Xeqxh7XoAoGCCqGSM49\n"
    "AwEHoUQDQgAEHFB0imNaNW3fxt6q+2x9fGjDigCzATwHo0hXWTXJZTs4mwxFOXT3\n"
    "UHKeCpMXHdv6WF2XzWrgjR+aDSNCwfB3Bw==\n"
    "-----END EC PRIVATE KEY-----\n";

std::string hex(const Bytes& b, std::size_t max = 24) {
    std::string s;
    for (std::size_t i = 0; i < b.size() && i < max; ++i) s += fmt::format("{}{:02X}", i ? " " : "", b[i]);
    if (b.size() > max) s += " ...";
    return s;
}

// r || s of an ECDSA P-256 signature over SHA-256 of `message`.
std::array<std::uint8_t, 64> sign(const Bytes& message) {
    std::array<std::uint8_t, 64> rs{};
    BIO* bio = BIO_new_mem_buf(TEST_KEY_PEM, -1);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    std::size_t len = 0;
    Bytes der;
    if (key && md && EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestSign(md, nullptr, &len, message.data(), message.size()) == 1) {
        der.resize(len);
        if (EVP_DigestSign(md, der.data(), &len, message.data(), message.size()) == 1) der.resize(len);
        else der.clear();
    }
    EVP_MD_CTX_free(md);
    EVP_PKEY_free(key);
    const unsigned char* p = der.data();
    ECDSA_SIG* sig = der.empty() ? nullptr : d2i_ECDSA_SIG(nullptr, &p, long(der.size()));
    if (sig) {
        BN_bn2binpad(ECDSA_SIG_get0_r(sig), rs.data(), 32);
        BN_bn2binpad(ECDSA_SIG_get0_s(sig), rs.data() + 32, 32);
        ECDSA_SIG_free(sig);
    }
    return rs;
}

}  // namespace

const std::array<std::uint8_t, 65> PUBLIC_KEY = {
    0x04, 0x1c, 0x50, 0x74, 0x8a, 0x63, 0x5a, 0x35, 0x6d, 0xdf, 0xc6, 0xde, 0xaa, 0xfb, 0x6c, 0x7d,
    0x7c, 0x68, 0xc3, 0x8a, 0x00, 0xb3, 0x01, 0x3c, 0x07, 0xa3, 0x48, 0x57, 0x59, 0x35, 0xc9, 0x65,
    0x3b, 0x38, 0x9b, 0x0c, 0x45, 0x39, 0x74, 0xf7, 0x50, 0x72, 0x9e, 0x0a, 0x93, 0x17, 0x1d, 0xdb,
    0xfa, 0x58, 0x5d, 0x97, 0xcd, 0x6a, 0xe0, 0x8d, 0x1f, 0x9a, 0x0d, 0x23, 0x42, 0xc1, 0xf0, 0x77,
    0x07};

// [SECTION] Steps

Step expect(std::uint8_t code, std::uint8_t sub, Check check) {
    return Expect{std::array<std::uint8_t, 2>{code, sub}, std::move(check)};
}
Step expect_any() { return Expect{}; }
Step send(Bytes f) {
    return Send{[f = std::move(f)](const Context&) { return f; }};
}
Step send_with(Make make) { return Send{std::move(make)}; }
Step send_raw(Bytes wire) {
    return Send{[w = std::move(wire)](const Context&) { return w; }, true};
}
Step flood(Bytes frame, std::size_t count) { return Flood{std::move(frame), count}; }
Step silent(std::chrono::milliseconds wait) { return Silent{wait, nullptr}; }
Step hold(std::shared_ptr<std::atomic<bool>> go, std::chrono::milliseconds limit) { return Silent{limit, std::move(go)}; }
Step serve(std::function<Answer(const Bytes&)> answer) { return Serve{std::move(answer)}; }
Step live(std::function<Answer(const Bytes&)> answer, Tick tick, std::chrono::milliseconds every) {
    return Live{std::move(answer), std::move(tick), every};
}
Step close() { return Close{}; }

// [SECTION] Frames

Bytes frame(std::uint8_t kind, const Bytes& body) {
    std::size_t h = net::header_len(kind);
    Bytes f{kind};
    std::size_t len = h + body.size();
    if (h == 3) {
        f.push_back(std::uint8_t(len >> 8));
        f.push_back(std::uint8_t(len));
    } else {
        f.push_back(std::uint8_t(len));
    }
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

Bytes c1(std::uint8_t code, std::uint8_t sub, const Bytes& rest) {
    Bytes body{code, sub};
    body.insert(body.end(), rest.begin(), rest.end());
    return frame(net::C1, body);
}

Step hello() { return send(c1(0xF1, 0x00, {0x01})); }

Check login_check(std::string_view account, std::string_view password) {
    return [a = std::string(account), p = std::string(password)](const Bytes& f) -> std::optional<std::string> {
        Bytes want{net::C3, 60, 0xF1, 0x01};
        auto ax = net::xor3(a, 10), px = net::xor3(p, 20);
        want.insert(want.end(), ax.begin(), ax.end());
        want.insert(want.end(), px.begin(), px.end());
        want.insert(want.end(), 4, 0);
        want.insert(want.end(), net::keys::LOGIN_VERSION.begin(), net::keys::LOGIN_VERSION.end());
        want.insert(want.end(), net::keys::SERIAL.begin(), net::keys::SERIAL.end());
        want.push_back(0);
        if (f == want) return std::nullopt;
        return fmt::format("login packet for \"{}\" differs: got {}", a, hex(f, 60));
    };
}

Script login(std::string_view account, std::string_view password, std::uint8_t code) {
    return {expect(0xF1, 0x01, login_check(account, password)), send(c1(0xF1, 0x01, {code}))};
}

Script login_any() {
    Check shape = [](const Bytes& f) -> std::optional<std::string> {
        if (f.size() != 60 || f[0] != net::C3) return fmt::format("login packet of {} bytes", f.size());
        return std::nullopt;
    };
    return {expect(0xF1, 0x01, shape), send(c1(0xF1, 0x01, {1}))};
}

Bytes char_list(const std::vector<Char>& chars, std::uint8_t class_flags, std::size_t record) {
    // F3 00, class flags, a spare byte, the count and a spare byte: records start at offset 8.
    Bytes body{0xF3, 0x00, class_flags, 0x00, std::uint8_t(chars.size()), 0x00};
    std::size_t slot = 0;
    for (const auto& c : chars) {
        Bytes r(record, 0);
        r[0] = std::uint8_t(slot++);
        std::copy_n(c.name.begin(), std::min<std::size_t>(10, c.name.size()), r.begin() + 1);
        r[12] = std::uint8_t(c.level);
        r[13] = std::uint8_t(c.level >> 8);
        if (record > 15) r[15] = c.class_byte;
        if (record >= 42) std::copy(c.look.begin(), c.look.end(), r.begin() + 16);
        body.insert(body.end(), r.begin(), r.end());
    }
    return frame(net::C1, body);
}

Bytes created(std::string_view name, std::uint16_t level, std::uint8_t class_byte) {
    Bytes rest(15, 0);
    rest[0] = 1;
    std::copy_n(name.begin(), std::min<std::size_t>(10, name.size()), rest.begin() + 1);
    rest[12] = std::uint8_t(level);
    rest[13] = std::uint8_t(level >> 8);
    rest[14] = class_byte;
    return c1(0xF3, 0x01, rest);
}

Bytes char_info(const Info& in, std::size_t length) {
    bytes::Writer w;
    w.u8(net::C3).u8(0).u8(0xF3).u8(0x03).u8(in.x).u8(in.y).u16le(in.map).u64le(0);
    Bytes f = w.take();
    for (int i = 0; i < 8; ++i) f[8 + i] = std::uint8_t(in.exp >> (56 - 8 * i));
    f.resize(86, 0);
    auto put16 = [&](std::size_t at, std::uint16_t v) { f[at] = std::uint8_t(v), f[at + 1] = std::uint8_t(v >> 8); };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = std::uint8_t(v >> (8 * i));
    };
    put16(24, in.points);
    for (int i = 0; i < 5; ++i) put16(26 + 2 * i, in.stats[i]);
    put32(36, in.life);
    put32(40, in.life_max);
    put32(44, in.mana);
    put32(48, in.mana_max);
    put32(60, in.shield);
    put32(64, in.shield_max);
    put32(68, in.value);
    put16(82, in.ability);
    put16(84, in.ability_max);
    f.resize(std::max<std::size_t>(4, length));
    f[1] = std::uint8_t(f.size());
    return f;
}

namespace {

Info tiny_info() {
    Info info;
    info.map = 0;
    info.x = 130;
    info.y = 125;
    info.life = info.life_max = 120;
    info.mana = info.mana_max = 40;
    info.stats = {28, 20, 25, 10, 0};
    return info;
}

// The name field of a create or delete request: 10 bytes from offset 4, up to the first zero.
std::string request_name(const Bytes& f) {
    std::string name;
    for (std::size_t i = 4; i < std::min<std::size_t>(f.size(), 14) && f[i] != 0; ++i) name.push_back(char(f[i]));
    return name;
}

}  // namespace

Step select_screen(std::vector<std::string> names) {
    auto listed = std::make_shared<std::vector<std::string>>(std::move(names));
    return serve([listed](const Bytes& f) -> Answer {
        if (net::is(f, 0xF3, 0x01) && f.size() >= 15) {
            std::string name = request_name(f);
            bool free = name.size() >= 4 && name.size() <= 10 && std::ranges::find(*listed, name) == listed->end();
            if (!free) return {{c1(0xF3, 0x01, Bytes(15, 0))}, false};
            listed->push_back(name);
            return {{created(name, 1, std::uint8_t(f[14] << 1))}, false};
        }
        if (net::is(f, 0xF3, 0x02)) {
            std::string name = request_name(f);
            auto at = std::ranges::find(*listed, name);
            if (at == listed->end()) return {{c1(0xF3, 0x02, {2})}, false};
            listed->erase(at);
            return {{c1(0xF3, 0x02, {1})}, false};
        }
        if (net::is(f, 0xF3, 0x03)) {
            std::string name = request_name(f);
            if (std::ranges::find(*listed, name) == listed->end()) return {{}, false};
            return {{char_info(tiny_info())}, true};
        }
        return {{}, false};
    });
}

Script tiny_world(std::string_view name) {
    Script s{hello()};
    for (auto& step : login_any()) s.push_back(step);
    s.push_back(expect(0xF3, 0x00));
    s.push_back(send(char_list({Char{std::string(name), 1, 0x00}})));
    s.push_back(select_screen({std::string(name)}));
    return s;
}

// [SECTION] Entry-server scripts

namespace {

Step expect_version() {
    return expect(0x05, 0x01, [](const Bytes& f) -> std::optional<std::string> {
        Bytes want{net::C1, 0x06, 0x05, 0x01, net::keys::VERSION[0], net::keys::VERSION[1]};
        if (f == want) return std::nullopt;
        return fmt::format("version hello differs: {}", hex(f));
    });
}

Step greeting() { return send(c1(0x00, 0x01)); }

}  // namespace

Script dev_entry() {
    return {greeting(), expect_version(), send(c1(0x02, 0x00)), expect(0xF4, 0x06), send(c1(0xF4, 0x06, {0, 0})),
            expect(0xF4, 0x03, [](const Bytes& f) -> std::optional<std::string> {
                if (f == Bytes{net::C1, 0x06, 0xF4, 0x03, 0x00, 0x00}) return std::nullopt;
                return fmt::format("server-info request differs: {}", hex(f));
            }),
            send_with([](const Context& ctx) {
                Bytes rest(18, 0);
                rest[16] = std::uint8_t(ctx.game_port);
                rest[17] = std::uint8_t(ctx.game_port >> 8);
                return c1(0xF4, 0x03, rest);
            })};
}

Bytes identity_answer(const Context& ctx, bool flip) {
    const Bytes& req = ctx.last;
    Bytes nonce(req.begin() + 6, req.begin() + 22);
    Bytes name(req.begin() + 22, req.end());
    Bytes port{std::uint8_t(ctx.game_port), std::uint8_t(ctx.game_port >> 8)};
    Bytes message(net::keys::IDENTITY_TAG.begin(), net::keys::IDENTITY_TAG.end());
    message.insert(message.end(), nonce.begin(), nonce.end());
    message.insert(message.end(), port.begin(), port.end());
    message.insert(message.end(), name.begin(), name.end());
    auto rs = sign(message);
    if (flip) rs[17] ^= 0x10;
    Bytes rest = port;
    rest.insert(rest.end(), rs.begin(), rs.end());
    Bytes body{0xF4, 0x4D};
    body.insert(body.end(), rest.begin(), rest.end());
    return frame(net::C1, body);
}

Script product_entry(bool flip) {
    Bytes mark{0x02, 0x00};
    mark.insert(mark.end(), net::keys::PRODUCT_MARK.begin(), net::keys::PRODUCT_MARK.end());
    return {greeting(), expect_version(), send(frame(net::C1, mark)), expect(0xF4, 0x06),
            send(c1(0xF4, 0x06, {0, 0})),
            expect(0xF4, 0x4D, [](const Bytes& f) -> std::optional<std::string> {
                if (f.size() < 22 || f[1] != f.size() || f[4] != 0 || f[5] != 0)
                    return fmt::format("identity request malformed: {}", hex(f));
                return std::nullopt;
            }),
            send_with([flip](const Context& ctx) { return identity_answer(ctx, flip); })};
}

Script old_entry(std::optional<std::uint8_t> patch) {
    Bytes rest;
    if (patch) rest.push_back(*patch);
    return {greeting(), expect_version(), send(c1(0x05, 0x01, rest))};
}

// [SECTION] Ciphers

ServerCipher::ServerCipher(bool kessa, bool chained_)
    : in(net::Modulus::from(net::keys::inverted(kessa ? net::keys::PRODUCT_TO_SERVER : net::keys::DEFAULT_TO_SERVER))),
      out(net::Modulus::from(net::keys::inverted(kessa ? net::keys::PRODUCT_FROM_SERVER : net::keys::DEFAULT_FROM_SERVER))),
      table(net::Modulus::to_server(kessa).table),
      chained(chained_) {}

std::expected<Bytes, std::string> ServerCipher::read(net::Stream& s) {
    auto f = net::read_frame(s, in, std::nullopt);
    if (f && chained) net::unchain(*f, table);
    return f;
}

Bytes ServerCipher::seal(Bytes plain) { return net::seal(std::move(plain), out); }

// [SECTION] The server

struct Server::Impl {
    Config cfg;
    net::Listener entry, game;
    std::atomic<bool> stopping{false};
    std::atomic<bool> entry_accepted{false};
    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> failures;
    std::vector<Bytes> received;
    int scripts_done = 0;
    int lines_over = 0;
    // Open connections, so stop() can end blocked reads.
    std::vector<int> open_fds;
    std::thread entry_thread, game_thread;
    Server* owner = nullptr;

    void fail(std::string text) {
        std::lock_guard g(lock);
        failures.push_back(std::move(text));
    }
    void done() {
        {
            std::lock_guard g(lock);
            ++scripts_done;
        }
        changed.notify_all();
    }

    // The entry line waits for its client for as long as the server runs; the game line gives
    // up `accept_timeout` after the entry client came.
    std::optional<net::Socket> accept(net::Listener& l, bool required, bool game_line) {
        std::optional<std::chrono::steady_clock::time_point> until;
        while (!stopping.load()) {
            auto s = l.accept(50ms);
            if (s) {
                if (!game_line) entry_accepted.store(true);
                return std::move(*s);
            }
            if (!game_line || !required || !entry_accepted.load()) continue;
            if (!until) until = std::chrono::steady_clock::now() + cfg.accept_timeout;
            if (std::chrono::steady_clock::now() > *until) {
                fail("game: no client connected");
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    void play(net::Listener& l, const Script& script, bool game_line) {
        std::string_view line = game_line ? "game" : "entry";
        auto sock = accept(l, !script.empty(), game_line);
        if (!sock) {
            done();
            return over();
        }
        if (game_line) owner->game_connected_.store(true);
        {
            std::lock_guard g(lock);
            open_fds.push_back(sock->fd());
            if (stopping.load()) sock->shutdown_both();  // stop() came between accept and here
        }
        sock->set_read_timeout(cfg.step_timeout);
        ServerCipher cipher(game_line && cfg.product_keys, game_line);
        Context ctx{game_port_of(), {}};

        auto read = [&]() -> std::expected<Bytes, net::IoError> {
            struct Timed : net::Stream {
                net::Socket& s;
                std::optional<net::IoError> err;
                explicit Timed(net::Socket& s) : s(s) {}
                std::expected<void, net::IoError> read_exact(std::span<std::uint8_t> into) override {
                    auto r = s.read_exact(into);
                    if (!r) err = r.error();
                    return r;
                }
                std::expected<void, std::string> write_all(std::span<const std::uint8_t> b) override {
                    return s.write_all(b);
                }
            } stream(*sock);
            auto f = cipher.read(stream);
            if (!f) return std::unexpected(stream.err ? *stream.err : net::IoError{false, f.error()});
            if (game_line) {
                std::lock_guard g(lock);
                received.push_back(*f);
            }
            return std::move(*f);
        };

        std::size_t n = 0;
        bool closed = false;
        for (const Step& step : script) {
            ++n;
            if (stopping.load()) break;
            if (auto* e = std::get_if<Expect>(&step)) {
                auto f = read();
                std::string what = e->code ? fmt::format("{:02X} {:02X}", (*e->code)[0], (*e->code)[1]) : "a frame";
                if (!f) {
                    fail(fmt::format("{} step {}: expected {}, {}", line, n, what,
                                     f.error().eof ? "client closed" : f.error().text));
                    closed = true;
                    break;
                }
                ctx.last = *f;
                if (e->code && !net::is(*f, (*e->code)[0], (*e->code)[1])) {
                    fail(fmt::format("{} step {}: expected {}, got {}", line, n, what, hex(*f)));
                    break;
                }
                if (e->check) {
                    if (auto bad = e->check(*f)) {
                        fail(fmt::format("{} step {}: {}", line, n, *bad));
                        break;
                    }
                }
            } else if (auto* s = std::get_if<Send>(&step)) {
                Bytes f = s->make(ctx);
                if (!s->raw) f = cipher.seal(std::move(f));
                if (auto w = sock->write_all(f); !w) {
                    fail(fmt::format("{} step {}: write failed ({})", line, n, w.error()));
                    closed = true;
                    break;
                }
            } else if (auto* fl = std::get_if<Flood>(&step)) {
                Bytes f = fl->frame;
                for (std::size_t i = 0; i < fl->count && !stopping.load() && !closed; ++i) {
                    for (std::size_t k = 0; k < 4 && 4 + k < f.size(); ++k) f[4 + k] = std::uint8_t(i >> (8 * k));
                    if (auto w = sock->write_all(f); !w) {
                        fail(fmt::format("{} step {}: flood write {} failed ({})", line, n, i, w.error()));
                        closed = true;
                    }
                }
                if (closed) break;
            } else if (auto* q = std::get_if<Silent>(&step)) {
                auto until = std::chrono::steady_clock::now() + q->wait;
                const auto released = [&] { return q->go && q->go->load(); };
                while (!stopping.load() && !released() && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(5ms);
            } else if (auto* sv = std::get_if<Serve>(&step)) {
                bool over = false;
                while (!over && !stopping.load() && !closed) {
                    auto f = read();
                    if (!f) {
                        if (f.error().timeout) continue;
                        fail(fmt::format("{} step {}: serving, {}", line, n, f.error().eof ? "client closed" : f.error().text));
                        closed = true;
                        break;
                    }
                    ctx.last = *f;
                    Answer a = sv->answer(*f);
                    over = a.done;
                    for (Bytes& out : a.frames)
                        if (auto w = sock->write_all(cipher.seal(std::move(out))); !w) {
                            fail(fmt::format("{} step {}: write failed ({})", line, n, w.error()));
                            closed = true;
                            break;
                        }
                }
                if (closed || !over) break;
            } else if (auto* lv = std::get_if<Live>(&step)) {
                if (!live(*lv, *sock, cipher, ctx, read)) closed = true;
                break;  // the client left or the server stops: nothing comes after a live step
            } else if (std::holds_alternative<Close>(step)) {
                sock->shutdown_both();
                closed = true;
                break;
            }
        }
        done();
        // Keep the line open and record what the client still sends.
        while (!closed && !stopping.load()) {
            auto f = read();
            if (!f && !f.error().timeout) break;
        }
        {
            std::lock_guard g(lock);
            std::erase(open_fds, sock->fd());
        }
        over();
    }

    // Plays a Live step until the client leaves (false) or the server stops (true). Waits for
    // readable data with poll so the ticks keep their time while the client is quiet.
    template <class Read>
    bool live(const Live& lv, net::Socket& sock, ServerCipher& cipher, Context& ctx, Read& read) {
        using clock = std::chrono::steady_clock;
        const auto start = clock::now();
        auto next = start;
        auto write = [&](std::vector<Bytes>& frames) {
            for (Bytes& out : frames)
                if (!sock.write_all(cipher.seal(std::move(out)))) return false;
            return true;
        };
        while (!stopping.load()) {
            auto now = clock::now();
            if (now >= next) {
                std::vector<Bytes> frames;
                if (lv.tick) frames = lv.tick(std::chrono::duration_cast<std::chrono::milliseconds>(now - start));
                if (!write(frames)) return false;
                next = std::max(next + lv.every, now);
            }
            const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count();
            pollfd p{sock.fd(), POLLIN, 0};
            if (::poll(&p, 1, int(std::clamp<long long>(wait, 1, 1000))) <= 0) continue;
            auto f = read();
            if (!f) {
                if (f.error().timeout) continue;
                return false;
            }
            ctx.last = *f;
            Answer a = lv.answer(*f);
            if (!write(a.frames)) return false;
        }
        return true;
    }

    void over() {
        {
            std::lock_guard g(lock);
            ++lines_over;
        }
        changed.notify_all();
    }

    std::uint16_t game_port_of() const { return game.port(); }
};

std::expected<std::unique_ptr<Server>, std::string> Server::start(Config config) {
    auto entry = net::Listener::open(config.entry_port);
    if (!entry) return std::unexpected("entry port: " + entry.error());
    auto game = net::Listener::open(config.game_port);
    if (!game) return std::unexpected("game port: " + game.error());
    std::unique_ptr<Server> s(new Server());
    s->impl_ = std::make_unique<Impl>();
    Impl& im = *s->impl_;
    im.cfg = std::move(config);
    im.entry = std::move(*entry);
    im.game = std::move(*game);
    im.owner = s.get();
    s->entry_port_ = im.entry.port();
    s->game_port_ = im.game.port();
    im.entry_thread = std::thread([&im] { im.play(im.entry, im.cfg.entry, false); });
    im.game_thread = std::thread([&im] { im.play(im.game, im.cfg.game, true); });
    return s;
}

Server::~Server() { stop(); }

std::string Server::address() const { return fmt::format("127.0.0.1:{}", entry_port_); }

std::vector<std::string> Server::wait(std::chrono::milliseconds timeout) {
    std::unique_lock g(impl_->lock);
    bool all = impl_->changed.wait_for(g, timeout, [&] { return impl_->scripts_done == 2; });
    auto out = impl_->failures;
    if (!all) out.push_back("the scripts did not finish in time");
    return out;
}

bool Server::wait_closed(std::chrono::milliseconds timeout) {
    std::unique_lock g(impl_->lock);
    return impl_->changed.wait_for(g, timeout, [&] { return impl_->lines_over == 2; });
}

std::vector<Bytes> Server::received() const {
    std::lock_guard g(impl_->lock);
    return impl_->received;
}

void Server::stop() {
    if (!impl_) return;
    impl_->stopping.store(true);
    {
        std::lock_guard g(impl_->lock);
        for (int fd : impl_->open_fds) ::shutdown(fd, SHUT_RDWR);
    }
    if (impl_->entry_thread.joinable()) impl_->entry_thread.join();
    if (impl_->game_thread.joinable()) impl_->game_thread.join();
}

}  // namespace testserver
