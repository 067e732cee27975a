// The small world's game line: one live step whose state runs the character screen and the
// world (hero steps, dwellers, chat, script frames). Frame layouts follow the client's decoders.
#include "support/server/world.hpp"

#include <algorithm>

#include "net/frames.hpp"

namespace testserver {
namespace {

using Clock = std::chrono::steady_clock;
using TileXY = std::array<std::uint8_t, 2>;

// Tile offsets of the eight step directions, as the client numbers them.
constexpr int DIR_X[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
constexpr int DIR_Y[8] = {-1, -1, -1, 0, 1, 1, 1, 0};

// Up to `width` bytes from `at`, up to the first zero.
std::string field(const Bytes& f, std::size_t at, std::size_t width) {
    std::string s;
    for (std::size_t i = at; i < std::min(f.size(), at + width) && f[i] != 0; ++i) s.push_back(char(f[i]));
    return s;
}

// The login's account (10 bytes from offset 4) and password (20 bytes after it), both under
// the three-byte XOR.
std::string login_field(const Bytes& f, std::size_t at, std::size_t width) {
    if (f.size() < at + width) return {};
    auto plain = net::xor3(std::string_view(reinterpret_cast<const char*>(f.data() + at), width), width);
    return field(plain, 0, width);
}

Info entry_info() {
    Info info;
    info.map = WORLD_MAP;
    info.x = WORLD_START_X;
    info.y = WORLD_START_Y;
    info.life = info.life_max = 120;
    info.mana = info.mana_max = 40;
    info.stats = {28, 20, 25, 10, 0};
    return info;
}

// Where a step request (C1 D4: x, y, facing and count, directions two to a byte) ends.
TileXY step_end(const Bytes& f) {
    int x = f[3], y = f[4];
    const std::size_t count = f[5] & 0x0F;
    for (std::size_t i = 0; i < count && 6 + i / 2 < f.size(); ++i) {
        const std::uint8_t b = f[6 + i / 2];
        const int d = (i % 2 == 0 ? b >> 4 : b) & 7;
        x = std::clamp(x + DIR_X[d], 0, 255);
        y = std::clamp(y + DIR_Y[d], 0, 255);
    }
    return {std::uint8_t(x), std::uint8_t(y)};
}

struct WorldState {
    std::shared_ptr<Accounts> accounts;
    WorldOptions options;
    std::optional<std::string> account;  // after the login
    std::optional<std::string> hero;     // in the world as this character
    Clock::time_point entered;
    bool shown = false;
    std::size_t walks = 0;
    std::size_t script_at = 0;

    Answer answer(const Bytes& f) {
        if (net::is(f, 0xF1, 0x01)) {
            const std::string name = login_field(f, 4, 10);
            if (!accounts->sign_in(name, login_field(f, 14, 20))) return {{c1(0xF1, 0x01, {0})}};  // wrong password
            account = name;
            return {{c1(0xF1, 0x01, {1})}};
        }
        if (!account) return {};
        if (hero) return in_world(f);
        if (net::is(f, 0xF3, 0x00)) return {{char_list(accounts->list(*account))}};
        if (net::is(f, 0xF3, 0x01) && f.size() >= 15) {
            const std::string name = field(f, 4, 10);
            // The request carries the class code (0, 4, .. 16) shifted up by two bits.
            const std::uint8_t asked = f[14];
            if ((asked & 0x0F) != 0 || !accounts->create(*account, name, std::uint8_t(asked >> 2)))
                return {{c1(0xF3, 0x01, Bytes(15, 0))}};
            return {{created(name, 1, std::uint8_t(asked << 1))}};
        }
        if (net::is(f, 0xF3, 0x02)) {
            // The name, then the password in the clear, 10 to 20 bytes to the frame's end.
            const bool gone = accounts->remove(*account, field(f, 4, 10), field(f, 14, 20));
            return {{c1(0xF3, 0x02, {std::uint8_t(gone ? 1 : 2)})}};
        }
        if (net::is(f, 0xF3, 0x03)) {
            auto c = accounts->try_get(*account, field(f, 4, 10));
            if (!c) return {};
            hero = c->name;
            entered = Clock::now();
            shown = false;
            walks = 0;
            script_at = 0;
            return {{char_info(entry_info())}};
        }
        return {};
    }

    Answer in_world(const Bytes& f) {
        if (f.size() >= 6 && f[0] == net::C1 && f[2] == 0xD4) {
            const TileXY to = step_end(f);
            return {{frame(net::C1, {0xD4, std::uint8_t(WORLD_HERO_ID >> 8), std::uint8_t(WORLD_HERO_ID), f[3], f[4], to[0], to[1]})}};
        }
        if (f.size() >= 14 && f[0] == net::C1 && f[2] == 0x00) {
            // Spoken by the hero whatever name the request carries.
            Bytes echo = f;
            std::fill_n(echo.begin() + 3, 10, 0);
            std::copy_n(hero->begin(), std::min<std::size_t>(10, hero->size()), echo.begin() + 3);
            return {{echo}};
        }
        if (f.size() >= 10 && f[0] == net::C1 && f[2] == 0x8E && f[3] == 0x02) {
            const std::uint16_t entry = std::uint16_t(f[8] | f[9] << 8);
            for (const WarpSpot& w : WORLD_WARPS)
                if (w.entry == entry) return {{warped(w)}};
            return {};
        }
        if (net::is(f, 0xF1, 0x02) && f.size() >= 5) {
            if (f[4] == 1) hero.reset();
            return {{c1(0xF1, 0x02, {f[4]})}};
        }
        return {};
    }

    std::vector<Bytes> tick() {
        std::vector<Bytes> out;
        if (!hero) return out;
        const auto t = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - entered);
        if (!shown && t >= options.appear_after) {
            std::vector<TileXY> tiles;
            for (std::size_t i = 0; i < WORLD_DWELLERS.size(); ++i) tiles.push_back(dweller_tile(i, 0));
            out.push_back(dwellers_in_view(tiles));
            shown = true;
        }
        while (shown && options.walk_every.count() > 0 && t >= options.appear_after + options.walk_every * (walks + 1)) {
            for (std::size_t i = 0; i < WORLD_DWELLERS.size(); ++i)
                out.push_back(walk_frame(WORLD_DWELLERS[i].id, dweller_tile(i, walks), dweller_tile(i, walks + 1)));
            ++walks;
        }
        for (; script_at < options.script.size() && options.script[script_at].at <= t; ++script_at)
            out.push_back(options.script[script_at].frame);
        return out;
    }
};

bool visible_name(const std::string& name) {
    return name.size() >= 4 && name.size() <= 10 &&
           std::ranges::all_of(name, [](char c) { return c > 0x20 && c < 0x7F; });
}

}  // namespace

std::array<std::uint8_t, 2> dweller_tile(std::size_t index, std::size_t walks) {
    // Corners of the square in walking order.
    constexpr int CORNER_X[4] = {0, 1, 1, 0};
    constexpr int CORNER_Y[4] = {0, 0, 1, 1};
    const Dweller& d = WORLD_DWELLERS.at(index);
    const std::size_t c = (walks + index) % 4, c0 = index % 4;
    return {std::uint8_t(d.x + WORLD_ROUND * (CORNER_X[c] - CORNER_X[c0])),
            std::uint8_t(d.y + WORLD_ROUND * (CORNER_Y[c] - CORNER_Y[c0]))};
}

// [SECTION] Accounts

std::vector<Char>& Accounts::of(const std::string& account) {
    auto it = accounts_.find(account);
    if (it == accounts_.end()) {
        std::vector<Char> start;
        // The first character goes only to an account that does not clash with it.
        bool taken = std::ranges::any_of(accounts_, [&](const auto& a) {
            return std::ranges::any_of(a.second, [&](const Char& c) { return c.name == first_; });
        });
        if (!taken && !first_.empty()) start.push_back(Char{first_, 1, 0x00});
        it = accounts_.emplace(account, std::move(start)).first;
    }
    return it->second;
}

void Accounts::add(const std::string& account, const std::string& password) {
    std::lock_guard g(lock_);
    // Its characters come at its first login, so a sample account that is never used takes
    // no name from the accounts that are.
    passwords_.emplace(account, password);
}

bool Accounts::sign_in(const std::string& account, const std::string& password) {
    std::lock_guard g(lock_);
    const auto [it, made] = passwords_.emplace(account, password);
    of(account);
    return made || it->second == password;
}

std::vector<Char> Accounts::list(const std::string& account) {
    std::lock_guard g(lock_);
    return of(account);
}

bool Accounts::create(const std::string& account, const std::string& name, std::uint8_t class_byte) {
    std::lock_guard g(lock_);
    auto& chars = of(account);
    if (!visible_name(name) || (class_byte >> 2) > 4 || (class_byte & 3) != 0 || chars.size() >= MAX_CHARACTERS)
        return false;
    for (const auto& [_, others] : accounts_)
        if (std::ranges::any_of(others, [&](const Char& c) { return c.name == name; })) return false;
    chars.push_back(Char{name, 1, class_byte});
    return true;
}

bool Accounts::remove(const std::string& account, const std::string& name, const std::string& password) {
    std::lock_guard g(lock_);
    const auto known = passwords_.find(account);
    if (known == passwords_.end() || known->second != password) return false;
    return std::erase_if(of(account), [&](const Char& c) { return c.name == name; }) > 0;
}

std::optional<Char> Accounts::try_get(const std::string& account, const std::string& name) {
    std::lock_guard g(lock_);
    for (const auto& c : of(account))
        if (c.name == name) return c;
    return std::nullopt;
}

// [SECTION] Frames and the script

Bytes dwellers_in_view(const std::vector<std::array<std::uint8_t, 2>>& tiles) {
    Bytes body{0x13, std::uint8_t(std::min(tiles.size(), WORLD_DWELLERS.size()))};
    for (std::size_t i = 0; i < body[1]; ++i) {
        const auto& d = WORLD_DWELLERS[i];
        const auto [x, y] = tiles[i];
        body.insert(body.end(), {std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                                 std::uint8_t(d.number), x, y, x, y, 0x00, 0x00});
    }
    return frame(net::C2, body);
}

Bytes warped(const WarpSpot& w) {
    // Byte 4 says whether the move leaves the map the hero is on (always the home map here).
    const std::uint8_t other_map = w.map != WORLD_MAP;
    return frame(net::C3, {0x1C, 0x0F, other_map, std::uint8_t(w.map >> 8), std::uint8_t(w.map), w.x, w.y});
}

Bytes walk_frame(std::uint16_t id, std::array<std::uint8_t, 2> from, std::array<std::uint8_t, 2> to) {
    return frame(net::C1, {0xD4, std::uint8_t(id >> 8), std::uint8_t(id), from[0], from[1], to[0], to[1]});
}

Script small_world(std::shared_ptr<Accounts> accounts, WorldOptions options) {
    const auto tick = options.tick;
    auto state = std::make_shared<WorldState>();
    state->accounts = std::move(accounts);
    state->options = std::move(options);
    return {hello(), live([state](const Bytes& f) { return state->answer(f); },
                          [state](std::chrono::milliseconds) { return state->tick(); }, tick)};
}

}  // namespace testserver
