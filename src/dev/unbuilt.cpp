// Switches whose features are not built yet: a run that sets one says so once at start
// instead of doing nothing silently.
#include <algorithm>
#include <array>
#include <string_view>

#include "dev/script.hpp"
#include "dev/steps.hpp"
#include "dev/switches.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"

namespace dev {

namespace {

// Every feature the switch table names is built; add a feature here while it is not.
constexpr std::array<std::string_view, 0> NOT_BUILT{};

}  // namespace

bool unbuilt(const Switch& s) {
    std::string_view rest = s.features;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(", ");
        const std::string_view feature = rest.substr(0, comma);
        if (std::ranges::find(NOT_BUILT, feature) == NOT_BUILT.end()) return false;
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    }
    return true;
}

void unbuilt_switches() {
    for (const Switch& s : SWITCHES)
        if (unbuilt(s) && env::present(s.name))
            engine::log::info("dev: {}: the {} is not built yet; the switch does nothing", s.name, s.features);
}

}  // namespace dev
