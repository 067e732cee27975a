// The log lines of the renderer that tests read, as the client promises them (see support::Logged).
#pragma once

#include "support/sandbox/log_capture.hpp"

namespace logged::render {

// A skinned draw given a material that cannot pose it.
inline constexpr support::Logged SKIN_NEEDS_STANDARD{"a skinned draw needs a standard material"};
// A GL error the renderer met (0x500: an enum GL does not take).
inline constexpr support::Logged GL_ERROR{"GL error 0x{}"};
}  // namespace logged::render
