// What asks for marks besides the world map and the touch controls: an alt+click on the ground
// (pings::world_click) and the developer script of VORN_PINGS (pings::dev).
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>

#include "engine/base/env.hpp"
#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "pings/systems.hpp"
#include "player/click.hpp"

namespace pings {

namespace input = engine::input;

// Floor, not truncation, so that -50 falls in tile -1 and not in tile 0; 1250 falls in tile 12.
// Values beyond the int range are pinned to its ends.
glm::ivec2 tile_of(glm::vec3 g) {
    return {num::saturate<std::int32_t>(std::floor(g.x / 100.0f)), num::saturate<std::int32_t>(std::floor(g.y / 100.0f))};
}

// [SECTION] Alt+click

namespace {

// The hero is on an errand that a click gave: an attack, a talk or a pick-up.
bool bound(const player::Player& p) { return p.attack || p.talk || p.pick; }

}  // namespace

// Turns an alt+click into a ping request. The early returns leave the click to whatever else
// claims it: the interface, a hovered actor, a drop on the ground, or an errand the hero already
// has.
void world_click(ClickSense sense, HeroQuery hero, Res<world::Map> map, MessageWriter<Place> places) {
    const auto& keys = *sense.keys;
    if (!sense.buttons->just_pressed(input::MouseButton::Left)) return;
    // Alt as it went with the click: a quick Alt+click has let it go by the key state.
    if (!input::click_chord(input::tracked(sense.clicks), input::MouseButton::Left, keys).alt) return;
    if (sense.over_ui && (*sense.over_ui)->over) return;
    if (sense.hovered && (*sense.hovered)->actor) return;
    if (sense.drop && (*sense.drop)->at) return;  // the click picks the drop up
    const auto h = hero.try_single();
    if (!h || bound(*h)) return;
    const engine::window::Window* win = nullptr;
    for (const engine::window::Window& w : sense.windows) win = &w;
    if (!win) return;
    const auto physical = win->physical_cursor_position();
    if (!physical) return;
    const float pw = float(win->resolution.physical_width), ph = float(win->resolution.physical_height);
    // The cursor must lie inside the window; the far edges are excluded, as the last pixel is
    // width - 1.
    if (!(physical->x >= 0 && physical->x < pw && physical->y >= 0 && physical->y < ph)) return;
    // The bounds check used physical pixels, but the ray is built with the logical window size. At
    // a scale factor of 1.5, physical x 1500 becomes 1000.
    const glm::vec2 cursor = *physical / win->scale_factor();
    const auto cam = sense.cams.try_single();
    if (!cam) return;
    const auto& [ct, proj] = *cam;
    const glm::vec2 size(win->width(), win->height());
    const auto ray = engine::render::viewport_to_world(proj.matrix(size), ct.matrix(), size, cursor);
    if (!ray) return;
    const world::Map& m = *map;
    const auto ground = player::ground_under({ray->origin, ray->direction},
                                             [&](float x, float y) { return m.terrain.height_at(x, y); });
    // The ray can miss the ground, for instance when it points at the sky; no mark is placed then.
    if (!ground) return;
    const glm::ivec2 t = tile_of(*ground);
    engine::log::info("pings: alt+click on the ground at ({}, {})", t.x, t.y);
    places.write({t.x, t.y, false});
}

// [SECTION] The developer script

std::vector<std::string> steps_of(std::string_view value) {
    std::vector<std::string> out;
    // The bound is <= so that from may equal the size; the loop ends when it passes the end. Blank
    // pieces are dropped: "1 ping 3,4; ;5" gives "1 ping 3,4" and "5".
    for (std::size_t from = 0; from <= value.size();) {
        std::size_t semi = value.find(';', from);
        if (semi == std::string_view::npos) semi = value.size();
        const std::string_view piece = text::trim(value.substr(from, semi - from));
        if (!piece.empty()) out.emplace_back(piece);
        from = semi + 1;
    }
    return out;
}

namespace {

// The words are views into s, so they are valid only as long as the text behind it.
std::vector<std::string_view> words_of(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (i < s.size()) {
        while (i < s.size() && blank(s[i])) ++i;
        const std::size_t start = i;
        while (i < s.size() && !blank(s[i])) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::optional<float> number(std::string_view w) {
    // std::from_chars takes a leading minus but no plus, so the plus is cut off first.
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    float v = 0;
    const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    // The whole word must be a number; "2s" stops at the s and is refused.
    if (ec != std::errc{} || p != w.data() + w.size()) return std::nullopt;
    return v;
}

// X or Y: absolute, or from the hero's when it carries a sign.
std::optional<std::int32_t> coordinate(std::string_view w, std::int32_t hero) {
    if (w.empty()) return std::nullopt;
    // A minus always means "from the hero": with the hero at 10, "-2" is 8. A negative absolute
    // coordinate therefore cannot be written.
    const bool relative = w.front() == '+' || w.front() == '-';
    const auto v = text::parse_int<std::int32_t>(w);
    if (!v) return std::nullopt;
    // Added in 64 bits and then clamped, so the sum cannot overflow.
    return relative ? std::int32_t(std::clamp<std::int64_t>(std::int64_t(hero) + *v, INT32_MIN, INT32_MAX)) : *v;
}

}  // namespace

// Empty only when the step has no readable time, which makes dev skip it. Any other mistake gives
// a step with a time but no place, which dev still waits for and logs as "nothing". With the hero
// at (10, 20), "2.5 pin -3,7" gives a pin at (7, 7) at 2.5 s.
std::optional<Step> read_step(std::string_view step, glm::ivec2 hero, std::optional<glm::ivec2> own_pin) {
    const auto words = words_of(step);
    if (words.empty()) return std::nullopt;
    const auto at = number(words[0]);
    if (!at) return std::nullopt;
    Step out{*at, std::nullopt};
    if (words.size() < 3) return out;
    const bool pin = words[1] == "pin";
    if (pin && words[2] == "off") {
        // "pin off" is sent as a pin request on the tile of the player's own pin. Without such a
        // pin the step has no place.
        if (own_pin) out.place = Place{own_pin->x, own_pin->y, true};
        return out;
    }
    if (!pin && words[1] != "ping") return out;
    const std::size_t comma = words[2].find(',');
    if (comma == std::string_view::npos) return out;
    const auto x = coordinate(words[2].substr(0, comma), hero.x);
    const auto y = coordinate(words[2].substr(comma + 1), hero.y);
    // Both coordinates must be readable; one alone places nothing.
    if (x && y) out.place = Place{*x, *y, pin};
    return out;
}

// Runs the script step by step against the clock. The Local counter survives between runs, so each
// step is handled once, while the script itself is read anew each time.
void dev(Res<Clock> clock, Res<Marks> marks, std::optional<Res<hud::Stats>> stats, HeroQuery hero,
         MessageWriter<Place> places, Local<std::size_t> next) {
    const auto value = env::text("VORN_PINGS");
    if (!value) return;
    const auto steps = steps_of(*value);
    const float now = clock->elapsed_secs();
    const auto h = hero.try_single();
    const glm::ivec2 at = h ? glm::ivec2(h->tile.x, h->tile.y) : glm::ivec2(0);
    std::optional<glm::ivec2> own;
    // Looked up once, before the loop: requests written below do not change it for later steps of
    // the same run.
    if (const auto mine = marks->mine(stats ? std::string_view((*stats)->name) : std::string_view()))
        own = glm::ivec2(std::get<1>(*mine), std::get<2>(*mine));
    while (*next < steps.size()) {
        const auto step = read_step(steps[*next], at, own);
        if (!step) {
            ++*next;
            continue;
        }
        // Steps run strictly in their written order. One that is not yet due holds back all after
        // it, even those with an earlier time, and is read again next run with the hero's tile of
        // that moment.
        if (now < step->at) return;
        ++*next;
        const std::string place =
            step->place ? fmt::format("{} at ({}, {})", step->place->pin ? "pin" : "ping", step->place->x, step->place->y)
                        : std::string("nothing");
        // The counter has already moved on, hence the - 1.
        engine::log::info("pings: VORN_PINGS {} -> {}", text::debug(steps[*next - 1]), place);
        if (step->place) places.write(*step->place);
    }
}

}  // namespace pings
