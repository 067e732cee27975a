// voveved_hud::panel: the fortress status panel in the lower right corner while the battle is
// readied and fought: the five altars, the dark elves left, the statue's shield, Vidazoz's life
// and the countdown. Painted again whole whenever anything it shows changes.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "voveved_hud/hud.hpp"

namespace voveved_hud {

using namespace engine::ecs;
using engine::render::Color;
namespace log = engine::log;

namespace {

constexpr Color RED = Color::linear(1.0f, 0.302f, 0.302f);
constexpr float DIGIT = 14, DIGIT_STEP = 9.8f, DIGIT_Y = 402;

// Where each altar's picture stands, altars 1 to 5.
constexpr ui::Box ALTARS[] = {{565, 280, 13, 13}, {582, 282, 13, 13}, {598, 286, 13, 13}, {613, 294, 13, 13}, {625, 306, 13, 13}};
static_assert(std::size(ALTARS) == 5, "one place per altar");

// The digits of `n` from the left, centred on `centre`.
void number(std::vector<Digit>& out, std::uint32_t n, float centre) {
    const std::string s = std::to_string(n);
    // The start moves left by 7 for each digit, half of DIGIT, while digits advance by only
    // DIGIT_STEP: 45 centred on 580 puts its digits at x 566 and 575.8.
    const float start = centre - 7 * float(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) out.push_back({start + DIGIT_STEP * float(i), std::uint8_t(s[i] - '0')});
}

void paint(ui::Paint& p, const voveved::Voveved& v, std::optional<std::pair<std::uint32_t, std::uint32_t>> time) {
    (void)p.crop("in_main-New.OZT", {518, 278, 122, 119}, {0, 0, 120, 118}, 1);
    for (std::size_t i = 0; i < 5; ++i)
        if (const auto pic = altar_picture(v.altars[i])) (void)p.crop(*pic, ALTARS[i], {0, 0, 12, 12}, 2);
    (void)p.crop(v.dark_elves > 0 ? "in_main_icon_dl1.OZT" : "in_main_icon_dl2.OZT", {623, 358, 15, 15}, {0, 0, 14, 14}, 2);
    (void)p.crop("t_main-New.OZT", {538, 392, 104, 37}, {0, 0, 104, 36}, 2);
    p.text(tooltip::fmt(1948, unsigned(v.dark_elves)), {522, 359, 120}, ORANGE, ui::CENTRE, 3);
    // shield_bar expects a value above 0, so an empty shield draws no bar at all.
    if (v.shield > 0) {
        const Bar bar = shield_bar(v.shield);
        (void)p.crop("in_main2-New.OZT", bar.rect, bar.crop, 2);
    }
    if (v.vidazoz >= 1) {
        // Capped so that a larger life value cannot stretch the bar past its full width of 68.
        const float b = float(std::min(v.vidazoz, 100));
        (void)p.crop("in_main_icon_bal1.OZT", {623, 379, 15, 15}, {0, 0, 14, 14}, 2);
        p.text(tooltip::gt(1949), {560, 380, 80}, ORANGE, ui::CENTRE, 3);
        (void)p.crop("in_bar2.OZJ", {548, 388, 0.68f * b, 8}, {0, 0, 0.67f * b, 8}, 3);
    }
    // The digits turn red only while a countdown runs and Vidazoz has life left.
    const Color colour = time && v.vidazoz >= 1 ? RED : ui::WHITE;
    // Without a countdown, as throughout state 3, the digits still show, as 00 and 00.
    const auto [minutes, seconds] = time.value_or(std::pair{0u, 0u});
    for (const Digit& d : time_digits(minutes, seconds)) {
        // The font picture holds its digits in cells 16 wide, and the crop is given by its edges:
        // digit 7 spans 112 to 128.
        const float x0 = 16 * float(d.d);
        if (auto e = p.crop("FontTest.OZT", {d.x, DIGIT_Y, DIGIT, DIGIT}, {x0, 0, x0 + 16, 16}, 3)) p.tint(*e, colour);
    }
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> time_pair(const voveved::Voveved& v, float now) {
    if (!v.timer || v.state != 4) return std::nullopt;
    // A minute is reported in up to three parts, and the repeat count picks the seconds left at
    // the report. With repeats 1 reported at 100 s, the time at 112.5 s is 40 - 12.5 = 27.5, shown
    // as 27. If the next report is late, the count rests at 0.
    const float whole = v.timer->repeats == 0 ? 60.0f : v.timer->repeats == 1 ? 40.0f : 20.0f;
    const float left = std::max(whole - (now - v.timer->at), 0.0f);
    return std::pair{v.timer->minutes, std::uint32_t(std::trunc(left))};
}

std::string panel_key(const voveved::Voveved& v, std::uint16_t map, float now) {
    // The empty key stands for a hidden panel; panel relies on that to tell showing from hiding.
    if (map != voveved::MAP || (v.state != 3 && v.state != 4)) return {};
    const auto t = time_pair(v, now);
    const std::string time = t ? fmt::format("Some(({}, {}))", t->first, t->second) : "None";
    // Everything paint draws from must appear in this key, or a change to it would stay off the
    // screen. Time enters as whole seconds, so the countdown alone causes no more than one repaint
    // a second.
    return fmt::format("{} {} {} {} {}", v.altars, v.dark_elves, v.vidazoz, v.shield, time);
}

std::optional<std::string_view> altar_picture(std::uint8_t altar) {
    const std::uint8_t state = altar >> 4, n = altar & 0x0F;
    // State 1 has a picture for every contract count: 0x11 and 0x12 get their own and the rest
    // share the third. In other states only counts 1 and 2 draw, so 0x20 gives none.
    if (state == 1) return n == 1 ? "in_main_number1_1.OZT" : n == 2 ? "in_main_number2_1.OZT" : "in_main_number0_2.OZT";
    if (n == 1) return "in_main_number1.OZT";
    if (n == 2) return "in_main_number2.OZT";
    return std::nullopt;
}

std::vector<Digit> time_digits(std::uint32_t minutes, std::uint32_t seconds) {
    std::vector<Digit> out;
    // The leading zero is a separate number with its own centre: 5 minutes draws 0 at x 563 and 5
    // at x 573.
    if (minutes <= 9) number(out, 0, 570);
    number(out, minutes, 580);
    if (seconds < 10) number(out, 0, 597);
    number(out, seconds, 607);
    return out;
}

Bar shield_bar(std::int32_t shield) {
    // m is the missing part of the shield, and anything over 100 counts as full. The bar empties
    // from the left while its right edge stays at 637: shield 25 gives m 75, so x is 614.75, the
    // width 22.25 and the crop starts at 66.
    const float m = shield <= 100 ? float(100 - shield) : 0.0f;
    return {{548 + 0.89f * m, 323, 89 - 0.89f * m, 30}, {0.88f * m, 0, 88, 29}};
}

void panel(ui::Canvas canvas, Res<voveved::Voveved> v, MapRes map, Clock clock, Local<std::string> painted) {
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    const std::uint16_t number = map ? (*map)->number : 0;
    std::string key = panel_key(*v, number, now);
    // The stored key starts empty, which equals the hidden key, so nothing is painted until the
    // panel is first shown.
    if (key == *painted) return;
    if (key.empty() != painted->empty()) log::info("voveved: panel {}", key.empty() ? "gone" : "shown");
    *painted = std::move(key);
    // The paint is opened for an empty key too; that is how a panel that was showing is replaced
    // by nothing.
    ui::Paint p = canvas.paint(PANEL);
    if (!painted->empty()) paint(p, *v, time_pair(*v, now));
}

}  // namespace voveved_hud
