// voveved_hud::result: when the fortress battle ends, the success or failure banner slides across
// the top of the screen over the rank board with the hero's rank and experience; once it has
// slid out (or the hero left the map) the list of the battle's heroes opens in a message box.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "voveved/systems.hpp"
#include "voveved_hud/hud.hpp"
#include "windows/character.hpp"

namespace voveved_hud {

using namespace engine::ecs;
using engine::render::Color;
namespace log = engine::log;

namespace {

constexpr float BANNER_Y = 50, BANNER_W = 329, BANNER_H = 94;
// Nine digits is the most the row holds: the ninth starts at 289 + 15 * 8 = 409 and ends at 424,
// just inside the board's right edge at 426.
constexpr std::uint32_t MAX_EXP = 999999999;

std::string single_percent(std::string s) {
    for (std::size_t at = s.find("%%"); at != std::string::npos; at = s.find("%%", at + 1)) s.erase(at, 1);
    return s;
}

// Used only as part of the repaint key in result, so it has to name every rank field that paint
// shows.
std::string rank_debug(const std::optional<voveved::Rank>& r) {
    return r ? fmt::format("Some(Rank {{ rank: {}, exp: {} }})", r->rank, r->exp) : "None";
}

void paint(ui::Paint& p, const voveved::Voveved& v, BannerAt at) {
    if (auto e = p.crop(v.result == 1 ? "icon_success.OZT" : "icon_failure.OZT", {at.x, BANNER_Y, BANNER_W, BANNER_H},
                        {0, 0, 328, 93}, 4)) {
        // The marker lets result find this picture through its Banners query in later frames and
        // move it without a repaint.
        p.entity(*e).insert(Banner{});
        p.tint(*e, Color::linear(1, 1, 1, at.a));
    }
    (void)p.crop("icon_Rank_table.OZT", {230, 150, 196, 141}, {0, 0, 195, 140}, 4);
    (void)p.crop("icon_Rank_rank.OZT", {250, 188, 110, 28}, {0, 0, 110, 27}, 5);
    // Until a rank is known the board shows just its background and the rank label; when it
    // arrives the key changes and the board is painted again.
    if (!v.our_rank) return;
    (void)p.crop(fmt::format("icon_Rank_{}.OZT", voveved::rank_letter(v.our_rank->rank)), {370, 188, 29, 28}, {0, 0, 29, 27}, 5);
    (void)p.crop("icon_Rank_exp.OZT", {229, 235, 60, 19}, {0, 0, 60, 19}, 5);
    const std::string digits = std::to_string(std::min(v.our_rank->exp, MAX_EXP));
    for (std::size_t i = 0; i < digits.size(); ++i)
        (void)p.crop(fmt::format("icon_Rank_{}.OZT", digits[i]), {289 + 15 * float(i), 235, 15, 19}, {0, 0, 15, 19}, 5);
}

}  // namespace

std::optional<BannerAt> banner_at(const voveved::Voveved& v, std::uint16_t map, float now) {
    // Result 2 means there is no result to show.
    if (v.result == 2 || map != voveved::MAP) return std::nullopt;
    // Steps of 1/25 s; a clock behind the result (a reset clock) counts as its first step.
    const std::int64_t f = std::max<std::int64_t>(std::int64_t(std::trunc(double(now - v.result_at) * 25.0)), 0);
    float x = 0;
    std::int64_t p = 0;
    if (f < 32) {
        // Slides in from fully off the left edge, 15 a step: x is -329 at step 0 and 136 at step
        // 31.
        x = float(15 * f - 329), p = 2 * f;
    } else if (f < 400) {
        // Rests at 150 until step 399, just under 16 s after the result.
        x = 150, p = 2 * f;
    } else if (const std::int64_t g = f - 400; g < 32) {
        // Slides on to the right, reaching 615 at g 31, and is gone from step 432 (17.28 s). The
        // fade count restarts with g, so the opacity drops back to 0.3 here.
        x = float(150 + 15 * g), p = 2 * g;
    } else {
        return std::nullopt;
    }
    // The opacity rises and falls in a cycle of 140 counts, two a step, so 2.8 s: c 0 gives 0.3, c
    // 70 gives 1.0 and c 139 gives 0.31.
    const std::int64_t c = p % 140;
    const float a = c <= 70 ? 0.3f + 0.01f * float(c) : 1.0f - 0.01f * float(c - 70);
    return BannerAt{x, a};
}

ui::Ask heroes_box(const voveved::Voveved& v) {
    std::vector<std::string> lines;
    std::vector<ui::Look> looks;
    // Text and look are added together because looks are matched to paragraphs by position; adding
    // one without the other would shift the colours of all later lines.
    auto line = [&](std::string text, Color colour) {
        lines.push_back(std::move(text));
        looks.push_back({colour, false});
    };
    line(fmt::format("{}    {}    {}    {}", tooltip::gt(680), tooltip::gt(681), tooltip::gt(1973), tooltip::gt(1977)), ORANGE);
    for (std::size_t i = 0; i < v.heroes.size(); ++i) {
        const voveved::Hero& h = v.heroes[i];
        line(fmt::format("{}      {}      {}      {}", i + 1, h.name, windows::class_name(h.class_), h.score), ui::WHITE);
    }
    // The blank spacer is a paragraph too and needs its own look.
    line("", ui::WHITE);
    if (v.result == 1) {
        line(single_percent(tooltip::gt(2000)), ui::WHITE);
        line(single_percent(tooltip::gt(2001)), ui::WHITE);
    } else {
        line(tooltip::gt(2009), ui::WHITE);
    }
    ui::Ask a;
    for (std::size_t i = 0; i < lines.size(); ++i) a.text += (i ? "\n" : "") + lines[i];
    ui::Styles s;
    s.paragraph_looks = std::move(looks);
    a.styles = std::move(s);
    return a;
}

void result(ui::Canvas canvas, Res<voveved::Voveved> v_res, MapRes map, Clock clock, ResMut<ui::Asks> asks, Banners banners,
            Local<ResultSeen> seen) {
    const voveved::Voveved& v = *v_res;
    const float now = clock ? (*clock)->elapsed_secs() : 0.0f;
    const std::optional<BannerAt> at = banner_at(v, map ? (*map)->number : 0, now);
    // The key names the result and the rank but not the banner's position, so sliding and fading
    // do not cause a repaint.
    std::string key = at ? fmt::format("{} {} {}", v.result == 1, v.result_at, rank_debug(v.our_rank)) : "";
    if (key != seen->key) {
        // Reached when a banner that was showing ends, by sliding out or by the hero leaving the
        // map. Remembering the result time keeps the list from opening twice, for instance when he
        // returns while the banner still runs and it then ends again.
        if (!at && v.result != 2 && seen->listed_at != v.result_at) {
            seen->listed_at = v.result_at;
            log::info("voveved: heroes box, {} heroes", v.heroes.size());
            asks->push(heroes_box(v));
        }
        seen->key = std::move(key);
        // Opened before the early return so that a finished banner and its board are replaced by
        // an empty paint.
        ui::Paint p = canvas.paint(RESULT);
        if (!at) return;
        log::info("voveved: result banner ({})", v.result == 1 ? "success" : "failure");
        paint(p, v, *at);
        return;
    }
    if (!at) return;
    for (auto [virt, image] : banners) {
        // The banner moves in steps of 1/25 s, so frames within the same step write an equal value
        // and mark nothing as changed.
        virt.set_if_neq(hud::Virt{at->x, BANNER_Y, at->x + BANNER_W, BANNER_Y + BANNER_H});
        // Works on a copy of the whole node, so that only the colour differs and the picture and
        // crop are kept.
        engine::ui::ImageNode node = image.read();
        node.color = Color::linear(1, 1, 1, at->a);
        image.set_if_neq(node);
    }
}

}  // namespace voveved_hud
