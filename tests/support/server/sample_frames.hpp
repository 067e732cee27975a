// One well-formed deciphered frame for each in-world event kind the event decoder (net::parse)
// knows, with the event kinds it yields in order. The decoder's tests check every sample; the
// event-decoder fuzz target starts from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

struct SampleFrame {
    std::string what;
    std::vector<std::uint8_t> frame;
    std::vector<std::size_t> kinds;  // variant indices of the events it yields
};

std::vector<SampleFrame> sample_frames();

// One item record of every length (5 to 9 bytes, with and without the extension byte rules).
std::vector<std::vector<std::uint8_t>> sample_item_records();

}  // namespace testserver
