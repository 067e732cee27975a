// libFuzzer target for the siege windows' reader of server frames: a run of frames (each its
// length byte, then that many bytes) decoded and applied to one castle state. Built only with
// clang (target siege_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a
// finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/base/text.hpp"
#include "siege/siege.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    siege::Siege state;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> frame) {
        const auto in = siege::decode(frame);
        if (!in) return;
        check(frame.size() >= 5);
        check(text::is_utf8(siege::describe(*in)));
        const siege::Applied a = siege::apply(state, *in, 1.0f, 1000);
        // Lists never outgrow one answer's cap; every request is a whole C1 frame.
        check(state.gates.size() <= siege::MAX_LIST && state.statues.size() <= siege::MAX_LIST &&
              state.registered.size() <= siege::MAX_LIST);
        for (const siege::Request& r : a.sends) check(r.bytes.size() >= 3 && r.bytes[0] == 0xC1 && r.bytes[1] == r.bytes.size());
    });
    return 0;
}
