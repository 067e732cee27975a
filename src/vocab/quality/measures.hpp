// What frame pacing measures (quality::Fps, quality::WorkMs), kept in the vocabulary so the
// reports and the census below the pacing can read it. Header-only.
#pragma once

#include <optional>

namespace quality {

// Frames per second, measured over the last second or so.
struct Fps {
    float value = 0;
};
// Average time a frame spent working (not sleeping for the cap) over the last 10 s window, ms;
// none until the first window closes, so nothing reads a measure that was never taken.
struct WorkMs {
    std::optional<float> value;
};

}  // namespace quality
