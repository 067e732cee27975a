// A share answer taken (wikisync::take): the sharing state, the share tag (with the realm's
// rate) and the line to say, or the odd answer logged cut and escaped. Pure: the receiving
// system applies it.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "wikisync/wikisync.hpp"

namespace wikisync {

std::string_view rate(std::uint16_t world_offset) { return world_offset < 1000 ? "50x" : "1x"; }

Taken take(const Answer& a, std::string_view current, std::uint16_t world_offset) {
    Taken t;
    if (a.name != current) return t;
    t.counts = true;
    if (!a.result) {
        engine::log::info("wikisync: {}: {}", a.mode, a.result.error());
        return t;
    }
    const std::string_view said = text::trim(a.result->body);
    if (a.result->status == 200 && (said == "on" || said == "off")) {
        const bool on = said == "on";
        engine::log::info("wikisync: {} {}", a.name, on ? "shared with the wiki" : "not shared");
        t.say_shared = on && a.mode == "on";
        t.shared = std::optional<bool>(on);
        t.tag = on ? std::optional<std::string>(fmt::format("{}:{}", rate(world_offset), a.name)) : std::nullopt;
        return t;
    }
    // A web front that answers oddly: the body is outside text, shown escaped.
    engine::log::info("wikisync: {}: HTTP {} {}", a.mode, a.result->status, text::debug_cut(said));
    t.say_failed = a.mode != "status";
    return t;
}

}  // namespace wikisync
