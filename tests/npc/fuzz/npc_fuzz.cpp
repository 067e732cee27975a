// libFuzzer target for what an NPC talk reads: the first byte picks the reader. 0: one raw
// server frame through the talk's frame decoder (npc::npc_frame); 1: the two dialogue tables
// (two bytes give the length of "NPCDialogue.bmd", "QuestWords_eng.bmd" follows it), parsed
// and looked up as the soldier's pane does. Built only with clang (target npc_fuzz). A crash,
// a sanitizer report or a broken promise (a trap) is a finding:
//   - a Rena report comes only from a C1 94 of 10 bytes or more, a soldier's dialog only from
//     a C3 F9 01;
//   - every word is valid UTF-8 without trailing zero bytes; a looked-up dialogue has at most
//     ten answers, each a word of the table (or empty), and an unknown key gives nothing.
#include <cstddef>
#include <cstdint>
#include <span>

#include "npc/frames.hpp"
#include "npc/npc.hpp"
#include "npc/tables.hpp"
#include "tests/support/fuzz/text_checks.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

void frame(std::span<const std::uint8_t> f) {
    const auto got = npc::npc_frame(f);
    if (!got) return;
    if (std::holds_alternative<npc::RenaReport>(*got)) check(f.size() >= 10 && f[0] == 0xC1 && f[2] == 0x94);
    else check(f.size() >= 4 && f[0] == 0xC3 && f[2] == 0xF9 && f[3] == 0x01);
}

bool a_word(const npc::tables::Data& data, const std::string& text) {
    if (text.empty()) return true;
    for (const auto& [id, word] : data.words)
        if (word == text) return true;
    return false;
}

void tables(std::span<const std::uint8_t> in) {
    if (in.size() < 2) return;
    const std::size_t split = std::min<std::size_t>(std::size_t{in[0]} << 8 | in[1], in.size() - 2);
    npc::tables::Data data;
    npc::tables::read_dialogues(data, in.subspan(2, split));
    npc::tables::read_words(data, in.subspan(2 + split));
    for (const auto& [id, word] : data.words) {
        check(text::is_utf8(word) && !word.ends_with('\0'));
        fuzz_text::check_text(word);
    }
    for (const auto& [key, values] : data.dialogues) {
        const npc::Dialogue d = npc::tables::look_up(data, key);
        check(d.answers.size() <= 10 && a_word(data, d.intro));
        for (const auto& [answer, action] : d.answers) check(a_word(data, answer));
    }
    if (!data.dialogues.contains(npc::SOLDIER_DIALOGUE)) {
        const npc::Dialogue none = npc::tables::look_up(data, npc::SOLDIER_DIALOGUE);
        check(none.intro.empty() && none.answers.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] % 2 == 0) frame(in);
    else tables(in);
    return 0;
}
