// The party's own rules over its state: member look-up, the preference text (reading and
// writing the six key=value pairs), the preferences' file name and where the list stands.
#include "vocab/party/party.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "vorn/files.hpp"

namespace party {

namespace {

// The mode a value names, and whether it named one at all.
std::pair<AcceptMode, bool> mode_of(std::string_view v) {
    if (v == "friends") return {AcceptMode::Friends, true};
    if (v == "anyone") return {AcceptMode::Anyone, true};
    return {AcceptMode::Ask, v == "ask"};
}

// Applies one "key=value" piece; false when its value is not of its key's kind.
bool apply(Settings& s, std::string_view key, std::string_view value) {
    if (key == "zen") {
        s.zen_shared = value == "shared";
        return s.zen_shared || value == "picker";
    }
    if (key == "join") {
        s.join_requests = value == "on";
        return s.join_requests || value == "off";
    }
    if (key == "requests" || key == "invites") {
        const auto [mode, known] = mode_of(value);
        (key == "requests" ? s.requests : s.invites) = mode;
        return known;
    }
    if (key == "level" || key == "max") {
        const std::optional<std::uint16_t> n = text::parse_uint<std::uint16_t>(value);
        (key == "level" ? s.min_level : s.max_level) = n.value_or(0);
        return n.has_value();
    }
    return true;  // a key of a later version: left alone
}

}  // namespace

const Member* Party::find(std::string_view name) const {
    for (const Member& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

std::string_view word(AcceptMode mode) {
    switch (mode) {
        case AcceptMode::Anyone: return "anyone";
        case AcceptMode::Friends: return "friends";
        case AcceptMode::Ask: break;
    }
    return "ask";
}

AcceptMode next(AcceptMode mode) {
    switch (mode) {
        case AcceptMode::Ask: return AcceptMode::Anyone;
        case AcceptMode::Anyone: return AcceptMode::Friends;
        case AcceptMode::Friends: break;
    }
    return AcceptMode::Ask;
}

std::string Settings::file_name(std::string_view name) { return "party-" + vorn::escaped_name(name) + ".txt"; }

std::filesystem::path Settings::path(std::string_view name) { return vorn::user_dir() / file_name(name); }

std::vector<std::string> Settings::read(std::string_view text) {
    std::vector<std::string> bad;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of(" \n", at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text::trim(text.substr(at, end - at));
        at = end + 1;
        if (piece.empty()) continue;
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos || !apply(*this, piece.substr(0, eq), piece.substr(eq + 1)))
            bad.emplace_back(piece);
    }
    if (max_level != 0 && max_level < min_level) max_level = min_level;
    return bad;
}

std::string Settings::pairs(std::string_view between) const {
    return fmt::format("zen={}{}join={}{}requests={}{}invites={}{}level={}{}max={}", zen_shared ? "shared" : "picker",
                       between, join_requests ? "on" : "off", between, word(requests), between, word(invites), between,
                       min_level, between, max_level);
}

std::string Settings::file_text() const { return pairs("\n") + "\n"; }

// [SECTION] The list's place

namespace {

constexpr float CARD_W = 77, PITCH = 24;
constexpr float GAP = 2;          // between the cards and the window on their right
constexpr float TOP = 14;         // the list's top below the screen's top
constexpr float HUD_RIGHT = 211;  // the top-left HUD's position box ends, and its buff row starts, here
constexpr float SMALLEST = 0.5f;  // the cards shrink to half their size at most

// The x left of which nothing of `in_way` crosses the rows [top, bottom) from `right`.
float clear_left(float right, std::span<const std::array<float, 4>> in_way, float top, float bottom) {
    float x = right;
    for (;;) {
        std::optional<float> next;
        for (const auto& [x0, y0, x1, y1] : in_way)
            if (x0 < x - 0.5f && x - 0.5f <= x1 && y0 < bottom && y1 > top) next = std::min(next.value_or(x0), x0);
        if (!next) return x;
        x = *next;
    }
}

}  // namespace

float ListSpot::right() const { return x0 + (CARD_W + GAP) * fit; }
float ListSpot::bottom() const { return y0 + PITCH * float(cards) * fit; }

ListSpot list_spot(float right, std::span<const std::array<float, 4>> obstacles, std::size_t members,
                   hud::CornerBottom corner) {
    const std::size_t n = std::max<std::size_t>(members, 1);
    const float h = PITCH * float(n) - 1;
    if (const float x = clear_left(right, obstacles, TOP, TOP + h); x - CARD_W - GAP >= HUD_RIGHT)
        return {x - CARD_W - GAP, TOP, 1, n};
    // Below that HUD's rows, the row of buffs moved under the box (and under the column) included.
    const float low_top = hud::buff_row_low_top(corner) + hud::BUFF_ROW_HEIGHT + hud::BUFF_ROW_GAP;
    const float x = clear_left(right, obstacles, low_top, low_top + h);
    if (x - GAP < CARD_W * SMALLEST) return {0, low_top, SMALLEST, n, false};
    const float fit = std::clamp((x - GAP) / CARD_W, SMALLEST, 1.0f);
    return {std::max(x - GAP - CARD_W * fit, 0.0f), low_top, fit, n};
}

}  // namespace party
