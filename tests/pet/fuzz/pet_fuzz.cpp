// libFuzzer target for the pet frames (pet::read): each input is a run of frames (a length
// byte, then that many bytes) read one after another into the pets, as the plug-in does.
// Built only with clang (target pet_fuzz). A crash, a sanitizer report or a broken promise
// (a trap) is a finding:
//   - only a C1 A9 of 13 bytes or more sets a pet's figures, and only the one its type names
//     when it is worn (in its slot), else the pet item that is not worn;
//   - only a C1 A7 00 sets the raven's mode and target, and a strike comes only from a
//     C1 A8 00, with 15-bit ids;
//   - nothing else a pet frame reads changes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pet/pet.hpp"
#include "tests/support/fuzz/runs.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool is(std::span<const std::uint8_t> f, std::uint8_t code, std::size_t min) {
    return f.size() >= min && f[0] == 0xC1 && f[2] == code;
}

void take(pet::Pets& pets, std::span<const std::uint8_t> f) {
    const pet::Pets before = pets;
    const auto strike = pet::read(pets, f);
    const bool info = is(f, 0xA9, 13) && f[3] <= 1;
    const bool order = is(f, 0xA7, 7) && f[3] == 0;
    check(strike.has_value() == (is(f, 0xA8, 9) && f[3] == 0));
    if (strike) check(strike->owner <= 0x7FFF && strike->target <= 0x7FFF && strike->area == (f[4] == 1));
    if (!info) check(pets.pets == before.pets && pets.other == before.other);
    if (info) {
        const std::size_t index = f[3] == 1 ? 0 : 1;
        const bool set_worn = pets.pets[index] != before.pets[index];
        check(pets.pets[1 - index] == before.pets[1 - index]);
        check(!set_worn || pets.other == before.other);
        if (pets.other != before.other) check(pets.other->at.type == f[3] && pets.other->info.level == f[6]);
        if (set_worn) check(pets.pets[index]->level == f[6] && pets.pets[index]->life == f[12]);
    }
    if (!order) check(pets.raven_mode == before.raven_mode && pets.raven_target == before.raven_target);
    if (order) check(pets.raven_mode == f[4]);
    check(pets.tab == before.tab && pets.asked == before.asked && pets.pick == before.pick);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pet::Pets pets;
    fuzz_runs::each_frame(data, size, [&](std::span<const std::uint8_t> f) { take(pets, f); });
    return 0;
}
