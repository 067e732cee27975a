// The title showcase's settings file, its start decision and its run conditions.
#include "vocab/showcase/showcase.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/ecs/ecs.hpp"
#include "vocab/world/map.hpp"
#include "vorn/files.hpp"

namespace showcase {

// [SECTION] loader.txt

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

// The white-space-separated tokens of `s`.
std::vector<std::string_view> tokens(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && space(s[i])) ++i;
        const std::size_t from = i;
        while (i < s.size() && !space(s[i])) ++i;
        if (i > from) out.push_back(s.substr(from, i - from));
    }
    return out;
}

// std::from_chars takes no leading plus, so that is cut first. The end pointer has to reach the
// end of the text: "12" passes, while "12x", an empty text and a value past 32 bits give none.
std::optional<std::int32_t> whole(std::string_view s) {
    s = text::trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Unlike whole() this does not trim, as tokens hold no white space. from_chars also reads "inf"
// and "nan"; they are refused because std::clamp would let a NaN through into the settings.
std::optional<float> number(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A bad token is dropped and the later ones move up, so "44 x 29 40" still counts as three numbers
// for `fade`.
std::vector<float> numbers(std::string_view value) {
    std::vector<float> out;
    for (std::string_view t : tokens(value))
        if (auto v = number(t)) out.push_back(*v);
    return out;
}

// "205,128" is a tile. With a space after the comma the text arrives as two tokens, "205," and
// "128", and both are refused.
std::optional<glm::ivec2> spot(std::string_view token) {
    const std::size_t comma = token.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = whole(token.substr(0, comma)), y = whole(token.substr(comma + 1));
    if (!x || !y || *x < 0 || *x >= 256 || *y < 0 || *y >= 256) return std::nullopt;
    return glm::ivec2(*x, *y);
}

void apply(Scene& s, std::string_view key, std::string_view value) {
    if (key == "spots") {
        std::vector<glm::ivec2> kept;
        for (std::string_view t : tokens(value))
            if (auto p = spot(t)) kept.push_back(*p);
        // A line without one good tile leaves the earlier list in place; this keeps `spots`
        // non-empty for readers that take an index modulo its size.
        if (!kept.empty()) s.spots = std::move(kept);
        return;
    }
    const std::vector<float> n = numbers(value);
    // Values out of range are pulled to the nearest limit: zoom 5000 becomes 3000. Numbers after
    // the first are ignored, except by `fade`, which needs exactly three. An unknown key changes
    // nothing.
    if (key == "zoom" && !n.empty()) s.zoom = std::clamp(n[0], 300.0f, 3000.0f);
    else if (key == "rise" && !n.empty()) s.rise = std::clamp(n[0], 0.0f, 1500.0f);
    else if (key == "lift" && !n.empty()) s.lift = n[0];
    else if (key == "fade" && n.size() == 3) s.fade = {n[0], n[1], std::clamp(n[2], 0.0f, 99.0f)};
}

}  // namespace

Scene Scene::parse(std::string_view raw) {
    Scene s;
    const std::string body = text::lossy(raw);
    // `rest` and `line` are views into `body`, which therefore has to outlive the loop.
    std::string_view rest = body;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = text::trim(line);
        if (line.empty()) continue;
        std::size_t cut = 0;
        while (cut < line.size() && !space(line[cut])) ++cut;
        // White space parts key and value. A key alone has an empty value and leaves its setting
        // as it was; of two valid lines with the same key the later wins.
        apply(s, line.substr(0, cut), text::trim(line.substr(cut)));
    }
    return s;
}

Scene Scene::read() {
    auto bytes = vorn::read(vorn::data_dir() / "loader.txt", vorn::SETTINGS_LIMIT);
    if (!bytes) return Scene{};
    return parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::string to_string(const Scene& s) {
    std::string spots;
    for (const glm::ivec2& p : s.spots) spots += fmt::format("{}({}, {})", spots.empty() ? "" : ", ", p.x, p.y);
    return fmt::format("Scene {{ zoom: {}, rise: {}, spots: [{}], lift: {}, fade: ({}, {}, {}) }}", text::debug(s.zoom),
                       text::debug(s.rise), spots, text::debug(s.lift), text::debug(s.fade[0]), text::debug(s.fade[1]),
                       text::debug(s.fade[2]));
}

// [SECTION] Start and run conditions

bool start() {
    if (env::present("VORN_USER")) return false;
    return !env::present("VORN_OFFSCREEN") || env::present("VORN_BOOT");
}

bool forced() { return env::present("VORN_SHOWCASE"); }

// An empty optional stands for an absent resource, so both are tested before `show` is read.
bool on(std::optional<engine::ecs::Res<Showcase>> show, std::optional<engine::ecs::Res<world::Map>> map) {
    return show && map && (*show)->running;
}

bool due(const Showcase& s, float now) {
    if (!s.running || forced() || s.busy) return false;
    // Outside a boot showcase the end is due at once. A boot showcase waits for end_at, and
    // without one it is not due at all.
    return !s.boot || (s.end_at && now >= *s.end_at);
}

bool ending(std::optional<engine::ecs::Res<Showcase>> show, engine::ecs::Res<engine::time::Time<>> time) {
    return show && due(show->get(), time->elapsed_secs());
}

}  // namespace showcase
