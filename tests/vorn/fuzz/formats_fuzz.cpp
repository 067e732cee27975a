// libFuzzer target for every data-file decoder: the first byte picks the decoder, the rest
// is the file. Built only with clang (target formats_fuzz); run it with -malloc_limit_mb
// to catch any allocation out of proportion to the input. A crash, a sanitizer report or a
// decoder result that breaks its promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>

#include "parse_all.hpp"
#include "tests/support/fuzz/text_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto which = static_cast<formats_fuzz::Parser>(data[0] % std::uint8_t(formats_fuzz::Parser::Count));
    formats_fuzz::parse(which, {data + 1, size - 1}, [](bool kept) {
        if (!kept) __builtin_trap();
    });
    // Names in the files (models, textures) go through the text helpers; so may any bytes.
    fuzz_text::check_text({data + 1, size - 1});
    return 0;
}
