// libFuzzer target: feeds arbitrary bytes to the event decoder (net::parse) as one frame, and
// to the item-record measure. A crash or a sanitizer report is a finding.
#include <cstdint>
#include <span>

#include "net/parse.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> frame(data, size);
    auto events = net::parse(frame);
    auto item = net::item_len(frame);
    // Every decoded record must lie inside the frame.
    if (item.complete && item.len > size) __builtin_trap();
    return int(events.size() > size);
}
