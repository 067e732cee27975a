// The kept record of the last session line, read back at the next start.
#include "telemetry/telemetry.hpp"

#include "engine/base/text.hpp"

namespace telemetry {

std::optional<std::string_view> kept_line(std::string_view kept) {
    if (kept.size() < 8 || !kept.starts_with("session\t")) return std::nullopt;
    return text::trim(kept);
}

}  // namespace telemetry
