// Writers of the scrambled quest and dialogue tables.
#include "support/formats/quest.hpp"

#include <algorithm>

#include "vorn/scramble.hpp"

namespace test_formats {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low n bytes of v, lowest byte first: 0x0102 with n = 2 is stored as 02 01. Nothing
// checks the range, so at + n must stay within b.
void le(Bytes& b, std::size_t at, std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}
// Copies at most width bytes and adds no terminator. A shorter string leaves the rest of its field
// at the buffer's zeros; one that fills the field has no zero after it.
void text(Bytes& b, std::size_t at, const std::string& s, std::size_t width) {
    std::copy_n(s.begin(), std::min(s.size(), width), b.begin() + std::ptrdiff_t(at));
}

}  // namespace

Bytes quest_record(const QuestRecord& q) {
    Bytes b(744, 0);
    // A count set by the caller is written even when it disagrees with the list, so 20 acts give a
    // count of 20 with only 16 slots filled.
    le(b, 0, std::uint16_t(q.act_count >= 0 ? q.act_count : std::int32_t(q.acts.size())), 2);
    le(b, 2, std::uint16_t(q.request_count >= 0 ? q.request_count : std::int32_t(q.requests.size())), 2);
    le(b, 4, std::uint16_t(q.npc), 2);
    text(b, 6, q.name, 32);
    for (std::size_t k = 0; k < q.acts.size() && k < 16; ++k) {
        const QuestAct& a = q.acts[k];
        // The name ends at 6 + 32 = 38, where the act slots begin. Sixteen of 24 bytes end at 422,
        // and the two bytes before the requests at 424 stay zero.
        const std::size_t at = 38 + 24 * k;
        b[at + 1] = a.kind;
        // Kind 1 splits these bytes into group, index and level, so only the low byte of id is
        // kept; other kinds store the whole 16-bit id at +2.
        if (a.kind == 1) {
            b[at + 2] = a.group;
            b[at + 4] = std::uint8_t(a.id);
            b[at + 5] = a.level;
        } else {
            le(b, at + 2, a.id, 2);
        }
        b[at + 6] = a.count;
        b[at + 7] = a.tag;
        std::copy(a.classes.begin(), a.classes.end(), b.begin() + std::ptrdiff_t(at + 8));
        for (std::size_t p = 0; p < 4; ++p) le(b, at + 16 + 2 * p, std::uint16_t(a.pages[p]), 2);
    }
    for (std::size_t k = 0; k < q.requests.size() && k < 16; ++k) {
        const QuestRequest& r = q.requests[k];
        // Sixteen slots of 20 bytes end exactly at 744, the record size. Bytes +8 to +11 and +18
        // to +19 of a slot stay zero.
        const std::size_t at = 424 + 20 * k;
        b[at + 1] = r.tag;
        le(b, at + 2, r.after, 2);
        le(b, at + 4, r.min_level, 2);
        le(b, at + 6, r.max_level, 2);
        le(b, at + 12, r.zen, 4);
        le(b, at + 16, std::uint16_t(r.page), 2);
    }
    return b;
}

Bytes quest_file(std::span<const QuestRecord> quests) {
    Bytes out;
    for (const QuestRecord& q : quests) {
        const Bytes r = vorn::xor3(quest_record(q));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

Bytes dialogue_page(const DialoguePage& p) {
    Bytes b(1024, 0);
    text(b, 0, p.text, 300);
    // Only -1 selects the list's size here; another negative count is written as it is, unlike in
    // quest_record.
    le(b, 300, std::uint32_t(p.count != -1 ? p.count : std::int32_t(p.replies.size())), 4);
    // Links, codes and texts lie in three parallel arrays of ten, the last ending at 384 + 64 * 10
    // = 1024, so an eleventh reply would overrun the page.
    for (std::size_t k = 0; k < p.replies.size() && k < 10; ++k) {
        le(b, 304 + 4 * k, std::uint32_t(p.replies[k].link), 4);
        le(b, 344 + 4 * k, std::uint32_t(p.replies[k].code), 4);
        text(b, 384 + 64 * k, p.replies[k].text, 64);
    }
    return b;
}

Bytes dialogue_file(std::span<const DialoguePage> pages) {
    Bytes out;
    for (const DialoguePage& p : pages) {
        const Bytes r = vorn::xor3(dialogue_page(p));
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

}  // namespace test_formats
