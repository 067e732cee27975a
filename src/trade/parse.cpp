// The trade module's pure side: the decoder of trade, store and duel frames and the small text
// helpers (grouped digits, level bands, word wrapping, store title cuts).
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "net/ids.hpp"
#include "net/parse.hpp"
#include "trade/trade.hpp"

namespace trade {

namespace {

constexpr std::uint8_t C1 = 0xC1, C2 = 0xC2, C3 = 0xC3;
// A sign record is a 2-byte key and 36 bytes of title, which makes 38. titles() reads both parts
// at these offsets, so the three numbers change together.
constexpr std::size_t TITLE_RECORD = 38;
// The head ends after the ware count: key at 6, seller's name at 8 to 17, title at 18 to 53, count
// at 54. The first ware therefore starts at 55.
constexpr std::size_t STALL_HEAD = 55;
constexpr std::size_t WARE_HEAD = 9;  // price, 4 unread bytes, the slot

using Frame = std::span<const std::uint8_t>;

std::uint16_t key_be(Frame f, std::size_t at) { return net::id_be(f, at); }
std::uint32_t u32_le(Frame f, std::size_t at) {
    return bytes::le<std::uint32_t>(f, at).value_or(0);
}
// The slice isn't checked here. Each caller first makes sure the frame reaches at + width, since a
// subspan past the end is undefined behaviour.
std::string name_at(Frame f, std::size_t at, std::size_t width) { return net::cstr(f.subspan(at, width)); }

// Empty when the offset is at or past the end, when the item's length isn't complete in the frame,
// or when the item doesn't decode. Callers need no length check of their own for the item.
std::optional<items::Item> item_at(Frame f, std::size_t at) {
    if (at >= f.size()) return std::nullopt;
    const net::ItemLen len = net::item_len(f.subspan(at));
    if (!len.complete) return std::nullopt;
    return items::decode(f.subspan(at, len.len));
}

// The count in byte 5 is only an upper limit, as a frame that ends early keeps its whole records.
// With a count of 3 in 82 bytes, records at 6 and 44 are read and the third, at 82, ends the loop.
std::optional<Heard> titles(Frame f) {
    if (f.size() < 6) return std::nullopt;
    Heard::Titles t;
    for (std::size_t i = 0; i < f[5]; ++i) {
        const std::size_t at = 6 + TITLE_RECORD * i;
        if (at + TITLE_RECORD > f.size()) break;
        t.records.emplace_back(key_be(f, at), name_at(f, at + 2, 36));
    }
    return Heard{t};
}

// Reads a store's contents: the fixed head, then wares of varying length. A ware that is cut off
// ends the list, and the wares read before it are still returned.
std::optional<Heard> stall(Frame f) {
    if (f.size() < STALL_HEAD || f[5] != 1) return std::nullopt;
    Heard::Stall s{key_be(f, 6), name_at(f, 8, 10), name_at(f, 18, 36), {}, f[4] == 0x13};
    std::size_t at = STALL_HEAD;
    for (std::size_t i = 0; i < f[54]; ++i) {
        if (at + WARE_HEAD > f.size()) break;
        const net::ItemLen len = net::item_len(f.subspan(at + WARE_HEAD));
        if (!len.complete) break;
        const std::size_t slot_at = at + 8;
        // An item that doesn't decode loses only its own ware. Its length is already known, so the
        // offset still moves past it and the next ware is read from the right place.
        if (auto item = items::decode(f.subspan(at + WARE_HEAD, len.len)))
            s.wares.push_back({u32_le(f, at), f[slot_at], *item});
        else
            engine::log::info("store: item at {} doesn't decode, skipped", slot_at);
        // Wares have no fixed size, so each one's start depends on the length before it. A first
        // item of 5 bytes puts the second ware at 55 + 9 + 5 = 69.
        at += WARE_HEAD + len.len;
    }
    return Heard{s};
}

// The sub-code sits at byte 4 in a C2 frame and at byte 3 in the others, because C2 has a length
// of two bytes. parse() has already made sure that the first three bytes exist.
std::optional<Heard> store_frame(Frame f) {
    if (f[0] == C2) {
        if (f.size() < 5) return std::nullopt;
        if (f[4] == 0x00) return titles(f);
        if (f[4] == 0x05 || f[4] == 0x13) return stall(f);
        return std::nullopt;
    }
    if (f.size() < 4) return std::nullopt;
    const std::uint8_t sub = f[3];
    // Of the C3 store frames only the price answer is taken. Without this early return a C3 frame
    // would fall into the C1 cases below.
    if (f[0] == C3) {
        if (sub == 0x01 && f.size() >= 6) return Heard{Heard::PriceAnswer{f[4], f[5]}};
        return std::nullopt;
    }
    switch (sub) {
        case 0x02: return f.size() >= 5 ? std::optional(Heard{Heard::StoreOpened{f[4] == 1}}) : std::nullopt;
        case 0x03: return f.size() >= 7 ? std::optional(Heard{Heard::StoreClosed{key_be(f, 5)}}) : std::nullopt;
        case 0x06:
            if (f.size() < 8) return std::nullopt;
            // The item is optional here: an 8-byte frame, or one whose item doesn't decode, still
            // reports the purchase result and the slot byte, with no item.
            return Heard{Heard::Bought{f[6], f[7], item_at(f, 8)}};
        case 0x08: return f.size() >= 15 ? std::optional(Heard{Heard::Sold{f[4], name_at(f, 5, 10)}}) : std::nullopt;
        case 0x12: return f.size() >= 6 ? std::optional(Heard{Heard::SellerLeft{key_be(f, 4)}}) : std::nullopt;
        default: return std::nullopt;
    }
}

// Reached only through c1_frame, so duel codes in C3 or C2 frames are not decoded. Byte 3 picks
// the case, and each case checks the length it reads.
std::optional<Heard> duel_frame(Frame f) {
    if (f.size() < 4) return std::nullopt;
    switch (f[3]) {
        case 0x01: return f.size() >= 17 ? std::optional(Heard{Heard::DuelAnswer{f[4], name_at(f, 7, 10)}}) : std::nullopt;
        case 0x02:
            if (f.size() < 16) return std::nullopt;
            // This key is read low byte first, unlike the key_be fields of the store frames.
            // duel_answer_packet writes the key back in the same low-first order.
            return Heard{Heard::DuelAsked{net::id_le(f, 4), name_at(f, 6, 10)}};
        case 0x03: return f.size() >= 5 ? std::optional(Heard{Heard::DuelLeft{f[4]}}) : std::nullopt;
        case 0x0C: return Heard{Heard::DuelOver{}};
        default: return std::nullopt;
    }
}

// Relies on parse() for the first three bytes. Anything beyond byte 2 is checked in each case or
// in the function the case hands over to.
std::optional<Heard> c1_frame(Frame f) {
    switch (f[2]) {
        case 0x37:
            if (f.size() < 16) return std::nullopt;
            // The last two bytes form one number, high byte first: 0x01 and 0x2C give 300.
            return Heard{Heard::Answer{f[3], name_at(f, 4, 10), std::uint16_t(f[14] << 8 | f[15])}};
        case 0x39: {
            if (f.size() < 4) return std::nullopt;
            auto item = item_at(f, 4);
            // Without a decoded item the whole frame is dropped, unlike a purchase answer, which
            // is reported either way.
            if (!item) return std::nullopt;
            return Heard{Heard::TheirItem{f[3], *item}};
        }
        case 0x38: return f.size() >= 4 ? std::optional(Heard{Heard::TheirItemGone{f[3]}}) : std::nullopt;
        case 0x3A: return f.size() >= 4 ? std::optional(Heard{Heard::MyZen{f[3] == 1}}) : std::nullopt;
        case 0x3B: return f.size() >= 8 ? std::optional(Heard{Heard::TheirZen{u32_le(f, 4)}}) : std::nullopt;
        case 0x3C: return f.size() >= 4 ? std::optional(Heard{Heard::TheirButton{f[3]}}) : std::nullopt;
        case 0x3D: return f.size() >= 4 ? std::optional(Heard{Heard::Done{f[3]}}) : std::nullopt;
        case 0x3F: return store_frame(f);
        case 0xAA: return duel_frame(f);
        default: return std::nullopt;
    }
}

// The words of a text split at runs of white space.
std::vector<std::string> words(std::string_view t) {
    std::vector<std::string> out;
    std::string cur;
    std::size_t i = 0;
    while (i < t.size()) {
        // next_char moves i on past the character it returns, which is what ends this loop.
        // Working by character keeps multi-byte letters whole.
        const char32_t c = text::next_char(t, i);
        if (text::is_whitespace(c)) {
            // The test for an empty word makes leading spaces and runs of spaces add nothing. The
            // exchange hands the word over and leaves cur empty for the next.
            if (!cur.empty()) out.push_back(std::exchange(cur, {}));
        } else {
            text::append_utf8(cur, c);
        }
    }
    if (!cur.empty()) out.push_back(std::move(cur));
    return out;
}

}  // namespace

// [SECTION] Decoding

std::optional<Heard> parse(std::span<const std::uint8_t> f) {
    // The first three bytes are read below without further checks, so shorter frames stop here. An
    // empty result means the frame is of no kind decoded here, or is too short for its kind.
    if (f.size() < 3) return std::nullopt;
    if (f[0] == C1) return c1_frame(f);
    if (f[0] == C3) {
        if (f[2] == 0x36 && f.size() >= 13) return Heard{Heard::Request{name_at(f, 3, 10)}};
        if (f[2] == 0x3F) return store_frame(f);
        return std::nullopt;
    }
    if (f[0] == C2 && f.size() >= 4 && f[3] == 0x3F) return store_frame(f);
    return std::nullopt;
}

// Tests only the code, not whether the frame can be decoded: 0x3E is in range, yet parse() gives
// nothing for it. A long frame too short to hold its code counts as code 0, which is outside the
// range.
bool trade_range(std::span<const std::uint8_t> f) {
    if (f.size() < 3) return false;
    const std::uint8_t h = (f[0] == C2 || f[0] == 0xC4) ? (f.size() >= 4 ? f[3] : 0) : f[2];
    if (h >= 0x36 && h <= 0x3F) return true;
    return h == 0xAA && f.size() >= 4 && f[3] <= 3 && (f[0] == C1 || f[0] == C3);
}

// [SECTION] Texts

std::string text(const Ask& ask) {
    if (const auto* p = std::get_if<Ask::Price>(&ask.what)) return fmt::format("Price({})", p->slot);
    return "Zen";
}

std::string thousands(std::uint32_t n) {
    const std::string d = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < d.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three. For 1234567 that is
        // before the 2 (six left) and before the 5 (three left), giving 1,234,567. The i > 0 test
        // keeps 123 from becoming ,123.
        if (i > 0 && (d.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(d[i]);
    }
    return out;
}

int accept_wait(float lock_until, float now) {
    // Far below a frame, far above the clock's rounding over a day of play (8 ms at 86,400 s).
    constexpr float ROUNDING = 0.01f;
    // Whole seconds, rounded up and never below 1, even once the lock has passed. With 2.8 s left
    // it shows 3, and with 3.004 s left it shows 3 and not 4, as the margin is taken off before
    // rounding.
    return std::max(1, int(std::ceil(lock_until - now - ROUNDING)));
}

Band band(std::uint16_t level) {
    const BandRow* row = &BANDS[0];
    for (const BandRow& r : BANDS)
        if (level >= r.from) row = &r;
    return {row->band, Color::linear8(row->r, row->g, row->b)};
}

Color zen_colour(std::uint32_t zen) {
    const ZenRow* row = &ZEN_COLOURS[0];
    for (const ZenRow& r : ZEN_COLOURS)
        if (zen >= r.from) row = &r;
    return Color::linear8(row->r, row->g, row->b);
}

std::string_view result_name(std::uint8_t r) { return r < RESULT_NAMES.size() ? RESULT_NAMES[r] : "unknown"; }

// Width counts characters, not bytes. At width 10, "hello big world" fills 9 with "hello big", and
// adding "world" would make 15, so it starts a new line. A word longer than the width is not
// broken and stands on its own line.
std::string wrap_say(std::string_view t, std::size_t width) {
    std::string out;
    std::size_t line = 0;
    bool first = true;
    for (const std::string& w : words(t)) {
        const std::size_t n = text::char_count(w);
        if (!first) {
            if (line + 1 + n > width) {
                out.push_back('\n');
                line = 0;
            } else {
                out.push_back(' ');
                line += 1;
            }
        }
        first = false;
        out.append(w);
        line += n;
    }
    return out;
}

// Splits a title in two near its middle, with the line break taking the place of one space. "Cheap
// wings here" has 16 characters, so the last space up to position 8 is the one at 5, and the
// result is "Cheap" over "wings here". A title with no space comes back unchanged.
std::string cut_title(std::string_view title) {
    const std::u32string cps = text::decode(title);
    const std::size_t n = cps.size(), half = n / 2;
    std::optional<std::size_t> at;
    // No early exit here, so the last space up to the middle wins. The min keeps the loop within
    // an empty title, where half + 1 would already be past the end.
    for (std::size_t i = 0; i < std::min(n, half + 1); ++i)
        if (cps[i] == U' ') at = i;
    if (!at)
        for (std::size_t i = half; i < n; ++i)
            if (cps[i] == U' ') {
                at = i;
                break;
            }
    if (!at) return std::string(title);
    return text::encode(std::u32string_view(cps).substr(0, *at)) + "\n" + text::encode(std::u32string_view(cps).substr(*at + 1));
}

// Other characters are passed over, so "1,250" gives 1250. No digits at all and a number above
// 4,294,967,295 both give 0, so a caller can't tell either from a typed 0.
std::uint32_t digits(std::string_view t) {
    std::uint64_t v = 0;
    bool any = false;
    for (const char c : t) {
        if (c < '0' || c > '9') continue;
        any = true;
        v = v * 10 + std::uint64_t(c - '0');
        // Tested after each digit, so the 64-bit sum is given up long before it could overflow
        // itself.
        if (v > 0xFFFF'FFFFull) return 0;
    }
    return any ? std::uint32_t(v) : 0;
}

std::string shown(std::string_view name) {
    const std::string d = text::debug(name);
    // The first and last characters of the debug form are taken off, and the length test keeps a
    // shorter result from being cut.
    return d.size() >= 2 ? d.substr(1, d.size() - 2) : d;
}

}  // namespace trade
