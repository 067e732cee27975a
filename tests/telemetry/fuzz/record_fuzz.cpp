// libFuzzer target for the kept usage record "telemetry.txt" as the next start reads it back:
// the text taken only when it is UTF-8 (as the record store takes it), then read into the
// session line that goes to the front. Built only with clang (target record_fuzz). A crash, a
// sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/base/text.hpp"
#include "telemetry/telemetry.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!text::is_utf8(std::span<const std::uint8_t>(data, size))) return 0;
    const std::string_view kept(reinterpret_cast<const char*>(data), size);
    const auto line = telemetry::kept_line(kept);
    if (!line) return 0;
    // A view into the record, the session line's word first, no blanks around it.
    check(line->data() >= kept.data() && line->data() + line->size() <= kept.data() + kept.size());
    check(kept.starts_with("session\t") && line->starts_with("session"));
    check(!blank(line->back()));
    check(text::is_utf8(*line));
    return 0;
}
