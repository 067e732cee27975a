// The NPC dialogue tables: "Local/NPCDialogue.bmd" (88-byte records, each unscrambled on its
// own) and "Local/Eng/QuestWords_eng.bmd" (a 6-byte head and a text per entry), parsed from
// their bytes; the side dialogs read the files at their first look-up (npc/dialogs.cpp).
#include <array>
#include <cstring>
#include <unordered_map>

#include "npc/npc.hpp"
#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "npc/tables.hpp"
#include "vorn/scramble.hpp"

namespace npc {
namespace tables {

namespace {

// 22 numbers of 4 bytes: the key and 21 values.
constexpr std::size_t RECORD = 88;
// A 4-byte id and a 2-byte text length.
constexpr std::size_t HEAD = 6;

std::int32_t i32(std::span<const std::uint8_t> b, std::size_t at) {
    return bytes::le<std::int32_t>(b, at).value_or(0);
}

}  // namespace

void read_dialogues(Data& data, std::span<const std::uint8_t> file) {
    // An incomplete record at the end is ignored: 200 bytes give two records and leave 24 unread.
    for (std::size_t at = 0; at + RECORD <= file.size(); at += RECORD) {
        const auto plain = vorn::xor3(file.subspan(at, RECORD));
        std::array<std::int32_t, 21> values{};
        // Value 0 lies at byte 4, behind the key, and value 20 at byte 84.
        for (std::size_t v = 0; v < values.size(); ++v) values[v] = i32(plain, 4 * (v + 1));
        // A key that comes twice keeps its last record.
        data.dialogues[std::uint32_t(i32(plain, 0))] = values;
    }
}

void read_words(Data& data, std::span<const std::uint8_t> file) {
    std::size_t p = 0;
    while (p + HEAD <= file.size()) {
        const auto head = vorn::xor3(file.subspan(p, HEAD));
        const std::int32_t id = i32(head, 0);
        // Low byte first: 04 01 is 260. A negative length counts as an empty text.
        const auto length = std::int16_t(std::uint16_t(head[4] | head[5] << 8));
        const std::size_t n = length > 0 ? std::size_t(length) : 0;
        // A text cut off by the end of the file stops the parsing; the entries before it stay.
        if (p + HEAD + n > file.size()) break;
        const auto text = vorn::xor3(file.subspan(p + HEAD, n));
        std::string word = text::lossy(text);
        while (!word.empty() && word.back() == '\0') word.pop_back();
        data.words[id] = std::move(word);
        // Moves on by at least the head, so empty texts cannot stall the loop.
        p += HEAD + n;
    }
}

Dialogue look_up(const Data& data, std::uint32_t key) {
    Dialogue d;
    const auto found = data.dialogues.find(key);
    if (found == data.dialogues.end()) return d;
    // An unknown id gives an empty text, so a gap in the word table does not drop the answer.
    const auto word = [&](std::int32_t id) {
        const auto w = data.words.find(id);
        return w == data.words.end() ? std::string{} : w->second;
    };
    const auto& v = found->second;
    d.intro = word(v[0]);
    // Pair 0 is values 1 and 2, pair 9 is values 19 and 20. A text id of 0 marks an unused pair,
    // which may lie between used ones.
    for (std::size_t pair = 0; pair < 10; ++pair) {
        const std::int32_t text = v[1 + 2 * pair], action = v[2 + 2 * pair];
        if (text != 0) d.answers.emplace_back(word(text), action);
    }
    return d;
}

}  // namespace tables

}  // namespace npc
