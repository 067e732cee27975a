// libFuzzer target for the duel's reader of server frames: a run of frames (each its length
// byte, then that many bytes) read and applied to one fight, as the score window and the
// result box follow them. Built only with clang (target duel_fuzz). A crash, a sanitizer
// report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "duel/duel.hpp"
#include "engine/base/text.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    duel::Fight fight;
    float now = 0;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> frame) {
        const auto heard = duel::parse(frame);
        if (!heard) return;
        check(frame.size() >= 4);
        const duel::Applied a = duel::apply(fight, *heard, "Hero", now += 1.0f);
        // Names come off the wire as valid text of at most a name field.
        for (const std::string* name : {&fight.me, &fight.them})
            check(text::is_utf8(*name) && name->size() <= 30);
        if (fight.result) check(text::is_utf8(fight.result->first) && text::is_utf8(fight.result->second));
        check(!a.open_result || fight.finished || fight.result);
    });
    return 0;
}
