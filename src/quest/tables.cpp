// Readers of the scrambled quest table and dialogue pages, and the once-per-run loads.
#include "quest/tables.hpp"

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "vorn/files.hpp"
#include "vorn/keys.hpp"

namespace quest {

namespace {

using Span = std::span<const std::uint8_t>;

// The field offsets tile a record without gaps that matter: the name ends at 6 + 32 = 38 where the
// acts begin, 16 acts end at 38 + 384 = 422, and 16 requests end at 424 + 320 = 744, exactly
// QUEST_RECORD. Changing one size means moving everything behind it.
constexpr std::size_t ACTS_AT = 38, ACT_BYTES = 24;
constexpr std::size_t REQUESTS_AT = 424, REQUEST_BYTES = 20;
constexpr std::size_t NAME_AT = 6, NAME_BYTES = 32;
// Ten replies fill the page to its end: links 304-343, codes 344-383, texts 384 + 10 * 64 = 1024.
constexpr std::size_t PAGE_TEXT = 300, COUNT_AT = 300, LINKS_AT = 304, CODES_AT = 344, TEXTS_AT = 384, REPLY_TEXT = 64;

// These readers turn a value that bytes::le cannot deliver into 0 instead of failing.
std::uint8_t u8(Span b, std::size_t at) { return bytes::le<std::uint8_t>(b, at).value_or(0); }
std::uint16_t u16(Span b, std::size_t at) { return bytes::le<std::uint16_t>(b, at).value_or(0); }
std::int16_t i16(Span b, std::size_t at) { return bytes::le<std::int16_t>(b, at).value_or(0); }
std::int32_t i32(Span b, std::size_t at) { return bytes::le<std::int32_t>(b, at).value_or(0); }
std::uint32_t u32(Span b, std::size_t at) { return bytes::le<std::uint32_t>(b, at).value_or(0); }

// The bytes of a fixed field up to its first NUL, decoded with replacement.
std::string cstr(Span b, std::size_t at, std::size_t width) {
    // The caller must keep at + width inside b, since subspan does not check it. A field without a
    // NUL is used at its full width.
    const Span field = b.subspan(at, width);
    const auto end = std::ranges::find(field, std::uint8_t{0});
    return text::lossy(field.first(std::size_t(end - field.begin())));
}

// Bytes 2-5 depend on the kind: kind 1 holds group, item index and level in single bytes, other
// kinds a little-endian id in bytes 2 and 3 (0x2C, 0x01 gives 300).
Act parse_act(Span e) {
    Act a;
    a.kind = u8(e, 1);
    if (a.kind == 1) {
        a.group = u8(e, 2);
        a.id = u8(e, 4);
        a.level = u8(e, 5);
    } else {
        a.id = std::uint16_t(u8(e, 2) | u8(e, 3) << 8);
    }
    a.count = u8(e, 6);
    a.tag = u8(e, 7);
    for (std::size_t c = 0; c < CLASSES; ++c) a.classes[c] = u8(e, 8 + c);
    for (std::size_t p = 0; p < 4; ++p) a.pages[p] = i16(e, 16 + 2 * p);
    return a;
}

Request parse_request(Span e) {
    Request r;
    r.tag = u8(e, 1);
    r.after = u16(e, 2);
    r.min_level = u16(e, 4);
    r.max_level = u16(e, 6);
    r.zen = u32(e, 12);
    r.page = i16(e, 16);
    return r;
}

// A file that cannot be read becomes an empty vector, which the parsers turn into no quests or
// empty pages.
std::vector<std::uint8_t> load(const char* relative) {
    auto bytes = vorn::read(vorn::data_dir() / relative);
    return bytes ? std::vector<std::uint8_t>(bytes->begin(), bytes->end()) : std::vector<std::uint8_t>{};
}

// The static keeps the first result, so a failed read is not tried again during the run.
const std::vector<std::uint8_t>& dialogue_file() {
    static const std::vector<std::uint8_t> FILE = load("Local/Eng/Dialog_eng.bmd");
    return FILE;
}

}  // namespace

std::vector<std::uint8_t> unscramble(Span bytes, std::size_t start) {
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] ^= vorn::keys::XOR3_KEY[(start + i) % 3];
    return out;
}

Quest parse_quest(Span plain) {
    Quest q;
    // Counts come from the file; capping them keeps every subspan below inside the record.
    const std::size_t acts = std::min<std::size_t>(u16(plain, 0), MAX_ACTS);
    const std::size_t requests = std::min<std::size_t>(u16(plain, 2), MAX_REQUESTS);
    q.npc = i16(plain, 4);
    q.name = cstr(plain, NAME_AT, NAME_BYTES);
    for (std::size_t k = 0; k < acts; ++k) q.acts.push_back(parse_act(plain.subspan(ACTS_AT + ACT_BYTES * k, ACT_BYTES)));
    for (std::size_t k = 0; k < requests; ++k) {
        q.requests.push_back(parse_request(plain.subspan(REQUESTS_AT + REQUEST_BYTES * k, REQUEST_BYTES)));
        q.zen = std::max(q.zen, q.requests.back().zen);
    }
    return q;
}

std::vector<Quest> read_quests(Span file) {
    std::vector<Quest> out;
    for (std::size_t at = 0; at + QUEST_RECORD <= file.size(); at += QUEST_RECORD) {
        // The key restarts with each record, hence start 0. For pages this matters: page 1 lies at
        // byte 1024, and 1024 mod 3 is 1, so a file offset would pick the wrong key byte.
        const std::vector<std::uint8_t> plain = unscramble(file.subspan(at, QUEST_RECORD), 0);
        out.push_back(parse_quest(plain));
    }
    return out;
}

Page read_page(Span file, std::int16_t n) {
    // A 2048-byte file holds pages 0 and 1; page 2 would need 3072 bytes and comes back empty.
    if (n < 0 || (std::size_t(n) + 1) * PAGE_BYTES > file.size()) return {};
    const std::vector<std::uint8_t> plain = unscramble(file.subspan(std::size_t(n) * PAGE_BYTES, PAGE_BYTES), 0);
    const Span b(plain);
    Page p;
    p.text = cstr(b, 0, PAGE_TEXT);
    // Clamped while still signed, so a count of -1 means no replies rather than a huge number.
    const std::size_t count = std::size_t(std::clamp<std::int32_t>(i32(b, COUNT_AT), 0, std::int32_t(MAX_REPLIES)));
    for (std::size_t k = 0; k < count; ++k)
        p.replies.push_back({cstr(b, TEXTS_AT + REPLY_TEXT * k, REPLY_TEXT), i32(b, LINKS_AT + 4 * k), i32(b, CODES_AT + 4 * k)});
    return p;
}

const std::vector<Quest>& quests() {
    static const std::vector<Quest> QUESTS = read_quests(load("Local/Eng/Quest_eng.bmd"));
    return QUESTS;
}

Page page(std::int16_t n) { return read_page(dialogue_file(), n); }

}  // namespace quest
