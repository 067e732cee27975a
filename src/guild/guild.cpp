// Marks, request packets and the maker's checks: pure helpers of the guild module.
#include "guild/guild.hpp"

#include <algorithm>

#include "engine/base/text.hpp"
#include "net/net.hpp"

namespace guild {

namespace {

constexpr std::uint8_t C1 = 0xC1;
// One palette index for each of the mark's eight rows, used by demo_of when the value has no
// colon.
constexpr std::string_view DEFAULT_ROWS = "11,11,14,3,3,14,11,11";
constexpr std::uint32_t BAD_CHARACTER = 391, TOO_SHORT = 390, NO_MARK = 426;
constexpr std::size_t MIN_NAME = 4;
constexpr std::size_t GUILD_FIELD = 8, MEMBER_FIELD = 10, MOST_CODE = 20;
constexpr std::uint32_t MOST_MEMBERS = 80;
constexpr std::size_t SHOWN_ROWS = 18;

// Puts the head and the total length before the body; the length counts those two bytes as well,
// so list_request is C1 03 52.
Bytes c1(std::initializer_list<std::uint8_t> body) {
    Bytes f(body.size() + 2);
    f[0] = C1;
    f[1] = std::uint8_t(body.size() + 2);
    std::ranges::copy(body, f.begin() + 2);
    return f;
}

// Must follow the last put or insert: c1 wrote the length of the opening bytes only, and a stale
// value would cut the packet short.
void finish(Bytes& f) { f[1] = std::uint8_t(f.size()); }

void put(Bytes& f, std::span<const std::uint8_t> b) { f.insert(f.end(), b.begin(), b.end()); }

bool alnum(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

}  // namespace

// [SECTION] Marks

Cells unpack_mark(std::span<const std::uint8_t, 32> packed) {
    Cells c{};
    for (std::size_t k = 0; k < 32; ++k) {
        // Two cells a byte, the left one in the high half: 0xAB gives cells 10 and 11. pack_mark
        // reverses this.
        c[2 * k] = std::uint8_t(packed[k] >> 4);
        c[2 * k + 1] = std::uint8_t(packed[k] & 0x0F);
    }
    return c;
}

std::array<std::uint8_t, 32> pack_mark(const Cells& cells) {
    std::array<std::uint8_t, 32> p{};
    // Masking keeps a cell above 15 from spilling into its neighbour's half.
    for (std::size_t k = 0; k < 32; ++k) p[k] = std::uint8_t((cells[2 * k] & 0x0F) << 4 | (cells[2 * k + 1] & 0x0F));
    return p;
}

engine::render::Image mark_image(const Cells& cells) {
    std::vector<std::uint8_t> px(64 * 4);
    for (std::size_t i = 0; i < 64; ++i) {
        const Rgb c = PALETTE[cells[i] & 0x0F];
        px[4 * i] = c.r, px[4 * i + 1] = c.g, px[4 * i + 2] = c.b;
        // Colour 0 is the empty cell, drawn fully transparent whatever its palette entry says.
        px[4 * i + 3] = cells[i] == 0 ? 0 : 255;
    }
    return *engine::render::Image::from_rgba(8, 8, px, engine::render::Sampler::nearest_clamp());
}

engine::render::Image blank_image() {
    constexpr int N = 32;
    std::vector<std::uint8_t> px(N * N * 4);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c) {
            // Marks both diagonals, each three pixels wide in a row, which gives a grey cross on
            // opaque black.
            const bool grey = std::abs(c - r) <= 1 || std::abs(c + r - (N - 1)) <= 1;
            std::uint8_t* p = &px[std::size_t(4 * (r * N + c))];
            p[0] = p[1] = p[2] = grey ? 128 : 0;
            p[3] = 255;
        }
    return *engine::render::Image::from_rgba(N, N, px, engine::render::Sampler::nearest_clamp());
}

// [SECTION] Requests

Bytes info_request(std::uint32_t n) {
    // The guild number goes low byte first, as le32 reads it in the server's frames: 0x01020304 is
    // sent as 04 03 02 01. Player ids in the requests below go high byte first.
    return c1({0x66, 0x00, std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24)});
}
Bytes list_request() { return c1({0x52}); }
Bytes alliance_request() { return c1({0xE9}); }
Bytes relation() { return c1({0xE5, 0x01, 0x02, 0x02, 0x00}); }
Bytes invite(std::uint16_t key) { return c1({0x50, std::uint8_t(key >> 8), std::uint8_t(key)}); }
Bytes relation_request(std::uint8_t type, std::uint8_t kind, std::uint16_t key) {
    return c1({0xE5, type, kind, std::uint8_t(key >> 8), std::uint8_t(key)});
}
Bytes join_answer(bool yes, std::uint16_t id) { return c1({0x51, std::uint8_t(yes), std::uint8_t(id >> 8), std::uint8_t(id)}); }
Bytes relation_answer(std::uint8_t type, std::uint8_t kind, bool yes, std::uint16_t id) {
    return c1({0xE6, type, kind, std::uint8_t(yes), std::uint8_t(id >> 8), std::uint8_t(id)});
}
Bytes war_answer(bool yes) { return c1({0x61, std::uint8_t(yes)}); }
Bytes master_answer(bool yes) { return c1({0x54, std::uint8_t(yes)}); }

// Names longer than their field are cut to it: a longer copy would shift every later byte of a
// fixed-size request.
Bytes assign(std::uint8_t kind, std::uint8_t role, std::string_view name) {
    Bytes f = c1({0xE1, kind, role});
    put(f, net::padded(name, MEMBER_FIELD));
    finish(f);
    return f;
}

Bytes code_packet(std::string_view name, std::string_view code) {
    Bytes f = c1({0x53});
    put(f, net::padded(name, MEMBER_FIELD));
    // The code is cut to 20 bytes but not padded, so the packet runs from 13 to 33 bytes and its
    // length tells where the code ends.
    const std::string_view cut = code.substr(0, std::min(code.size(), MOST_CODE));
    f.insert(f.end(), cut.begin(), cut.end());
    finish(f);
    return f;
}

Bytes ally_kick(std::string_view name) {
    Bytes f = c1({0xEB, 0x01});
    put(f, net::padded(name, GUILD_FIELD));
    finish(f);
    return f;
}

// Always 44 bytes: 4 from c1, 8 of name and 32 of packed mark.
Bytes create(std::string_view name, const Cells& cells) {
    Bytes f = c1({0x55, 0x00});
    put(f, net::padded(name, GUILD_FIELD));
    put(f, pack_mark(cells));
    finish(f);
    return f;
}

// Only the signs count, not the distances: (3, -1) and (1, -9) both give 2. The values run 0 to 7
// around the circle, and no offset at all gives 0.
std::uint8_t direction_to(std::int32_t dx, std::int32_t dy) {
    if (dx < 0 && dy < 0) return 0;
    if (dx == 0 && dy < 0) return 1;
    if (dx > 0 && dy < 0) return 2;
    if (dx > 0 && dy == 0) return 3;
    if (dx > 0 && dy > 0) return 4;
    if (dx == 0 && dy > 0) return 5;
    if (dx < 0 && dy > 0) return 6;
    if (dx < 0 && dy == 0) return 7;
    return 0;
}

// [SECTION] Maker

std::optional<std::uint32_t> refuse_guild(std::string_view name, const Cells& mark) {
    // The first failing check decides the text, so a short name with a bad character reports the
    // character. An empty name passes here and is refused as too short.
    if (!std::ranges::all_of(name, alnum)) return BAD_CHARACTER;
    if (name.size() < MIN_NAME) return TOO_SHORT;
    if (std::ranges::all_of(mark, [](std::uint8_t c) { return c == 0; })) return NO_MARK;
    return std::nullopt;
}

Demo demo_of(std::string_view value) {
    Demo d;
    const std::size_t colon = value.find(':');
    // Without a colon substr takes the whole value, so "Wolf" is a name with the default rows.
    d.name = std::string(value.substr(0, colon));
    const std::string_view rows = colon == std::string_view::npos ? DEFAULT_ROWS : value.substr(colon + 1);
    std::vector<std::uint8_t> read;
    // `<=` together with stepping past the comma lets the last entry, which has no comma after it,
    // be read once and then ends the loop.
    for (std::size_t from = 0; from <= rows.size();) {
        const std::size_t comma = std::min(rows.find(',', from), rows.size());
        const std::string_view t = text::trim(rows.substr(from, comma - from));
        from = comma + 1;
        // Entries that do not parse are skipped, and later ones move up a row: "1,x,3" fills rows
        // 0 and 1. Values are masked to 0..15, so 17 becomes 1.
        if (const auto n = text::parse_uint<std::uint8_t>(t)) read.push_back(std::uint8_t(*n & 0x0F));
    }
    // Each number colours a full row of eight cells. Missing rows stay 0 and numbers after the
    // eighth are ignored.
    for (std::size_t i = 0; i < 64; ++i) d.mark[i] = i / 8 < read.size() ? read[i / 8] : 0;
    return d;
}

std::uint32_t member_limit(std::uint16_t level, std::uint32_t class_, std::uint16_t command) {
    std::uint32_t n = level / 10u;
    // Both divisions round down before the sum: class 5 at level 255 with command 608 gives 25 +
    // 60 = 85, capped to 80.
    if (class_ == 5) n += command / 10u;
    return std::min(n, MOST_MEMBERS);
}

std::pair<engine::render::Color, engine::render::Color> score_colours(std::uint8_t team) {
    constexpr auto red = engine::render::Color::linear8(255, 60, 0, 255);
    constexpr auto blue = engine::render::Color::linear8(0, 150, 255, 255);
    return team == 0 ? std::pair{red, blue} : std::pair{blue, red};
}

// The highest first row that still fills the view: 20 rows give 2. The comparison keeps the
// unsigned subtraction from wrapping on short lists.
std::size_t scroll_max(std::size_t count) { return count > SHOWN_ROWS ? count - SHOWN_ROWS : 0; }

}  // namespace guild
