// libFuzzer target for the skills' readers: the first byte picks the road. Even: the rest is a
// skill book file (scrambled as in the game data), each record decoded; odd: a run of server
// frames (each its length byte, then that many bytes) decoded into events that the skill list
// and stored bar reader takes into one hero's skills, recomputed after each frame that changed
// them, with a book of a few records. Built only with clang (target skills_fuzz). A crash, a
// sanitizer report or a broken promise (a trap) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "net/parse.hpp"
#include "skills/book.hpp"
#include "skills/list_frames.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

void book(std::uint8_t road, std::span<const std::uint8_t> file) {
    const skills::SkillBook b = skills::read_book(file, road & 2);
    check(b.skills.size() <= skills::MOST_RECORDS && b.skills.size() <= file.size() / skills::RECORD);
    for (std::uint16_t s = 0; s < 700; s += 7) (void)b.log_name(s);
}

void frames(std::uint8_t road, std::span<const std::uint8_t> in) {
    skills::SkillBook b;
    b.skills.resize(80);
    for (std::size_t i = 0; i < b.skills.size(); ++i) b.skills[i].name = i % 3 ? "Skill" : "";
    skills::Skills sk;
    fuzz_runs::each_frame(in.data(), in.size(), [&](std::span<const std::uint8_t> f) {
        skills::Heard heard;
        heard.hotkeys_set = road & 2;
        (void)skills::hear(sk, b, net::Event{net::Event::Raw{std::vector<std::uint8_t>(f.begin(), f.end())}}, heard);
        for (const net::Event& e : net::parse(f)) (void)skills::hear(sk, b, e, heard);
        if (heard.changed) skills::recompute(sk, b, std::uint16_t(road >> 2), heard);
        check(sk.server_list.size() <= 512 && sk.known.size() <= sk.server_list.size());
        if (sk.current) check(sk.is_known(*sk.current) || sk.known.empty());
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] & 1) frames(data[0], in);
    else book(data[0], in);
    return 0;
}
