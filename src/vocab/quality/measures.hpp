// What frame pacing measures (quality::Fps, quality::WorkMs), kept in the vocabulary so the
// reports and the census below the pacing can read it. Header-only.
#pragma once

namespace quality {

// Frames per second, measured over the last second or so.
struct Fps {
    float value = 0;
};
// Average time a frame spent working (not sleeping for the cap) over the last 10 s window, ms.
struct WorkMs {
    float value = 0;
};

}  // namespace quality
