// The process constants behind hud::Display's defaults: VORN_PHONE and VORN_WINDOWS, each
// read once.
#include "vocab/hud/display.hpp"

#include "engine/base/env.hpp"

namespace hud {

bool touch_build() {
    static const bool touch = env::present("VORN_PHONE");
    return touch;
}

std::optional<bool> windows_env() {
    static const std::optional<bool> forced = [] {
        const std::optional<std::string> value = env::raw("VORN_WINDOWS");
        return windows_choice(value ? std::optional<std::string_view>(*value) : std::nullopt);
    }();
    return forced;
}

std::optional<bool> windows_choice(std::optional<std::string_view> value) {
    if (value == "optimized") return true;
    if (value == "original") return false;
    return std::nullopt;
}

}  // namespace hud
