// libFuzzer target for the quest table and dialogue readers: the input is read both as a
// scrambled quest file and as a dialogue file, whose pages are looked up by the first two
// bytes. Built only with clang (target quest_fuzz). A crash, a sanitizer report or a broken
// promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "quest/tables.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    const auto quests = quest::read_quests(in);
    check(quests.size() == size / quest::QUEST_RECORD);
    for (const quest::Quest& q : quests) {
        check(q.acts.size() <= quest::MAX_ACTS && q.requests.size() <= quest::MAX_REQUESTS);
        check(q.name.size() <= 3 * 32);
    }
    const std::int16_t n = size >= 2 ? std::int16_t(data[0] | data[1] << 8) : -1;
    const quest::Page p = quest::read_page(in, n);
    check(p.replies.size() <= quest::MAX_REPLIES);
    check(p.text.size() <= 3 * 300);
    return 0;
}
