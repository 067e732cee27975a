// voveved_hud::notices: while the fortress battle is readied (state 3), four lines of mission
// notices at the top left, on dark backings, in four pages that take turns every 10 seconds.
#include <cmath>

#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "voveved_hud/hud.hpp"

namespace voveved_hud {

using namespace engine::ecs;
using engine::render::Color;
namespace log = engine::log;

namespace {

// Text ids are consecutive: line k of page p is 1957 + 4p + k, so the last line of page 3 is text
// 1972.
constexpr std::uint32_t FIRST_TEXT = 1957, LINES = 4, PAGES = 4;
// One y per line. notices indexes this by the size of notice_lines, so that function must not
// return more than LINES entries.
constexpr float ROWS[LINES] = {26, 39, 52, 65};
constexpr Color BACKING = Color::linear(0, 0, 0, 0.6667f);
constexpr Color FIRST_LINE = Color::linear8(100, 200, 255), LINE = Color::linear8(100, 150, 255);

std::string single_percent(std::string s) {
    // The search resumes after the sign that was kept, so each pair collapses once: "%%%%" ends as
    // "%%", not as "%".
    for (std::size_t at = s.find("%%"); at != std::string::npos; at = s.find("%%", at + 1)) s.erase(at, 1);
    return s;
}

}  // namespace

std::uint32_t notice_page(float now) {
    // Negative times count as 0. The remainder is taken in double before the cast, so the result
    // stays within 0 to 3: 47 s gives 4 tens and wraps to page 0.
    const double tens = std::trunc(std::max(double(now), 0.0) / 10.0);
    return std::uint32_t(std::fmod(tens, double(PAGES)));
}

std::vector<std::string> notice_lines(std::uint32_t page) {
    std::vector<std::string> lines;
    for (std::uint32_t k = 0; k < LINES; ++k) lines.push_back(single_percent(tooltip::gt(FIRST_TEXT + LINES * page + k)));
    return lines;
}

float backing_width(std::string_view line) { return 4 + ui::text_width(line, true); }

void notices(ui::Canvas canvas, Res<voveved::Voveved> v, MapRes map, Clock clock, Local<std::optional<std::uint32_t>> page) {
    const bool shown = map && (*map)->number == voveved::MAP && v->state == 3;
    if (!shown) {
        // The remembered page also tells whether notices are up, so leaving state 3 or the map
        // opens an empty paint once, not every frame.
        if (!page->has_value()) return;
        page->reset();
        (void)canvas.paint(NOTICES);
        return;
    }
    const std::uint32_t p = notice_page(clock ? (*clock)->elapsed_secs() : 0.0f);
    // An empty optional equals no page, so the first frame shown gets past this check; later
    // frames pass only when the page turns.
    if (*page == p) return;
    *page = p;
    ui::Paint paint = canvas.paint(NOTICES);
    log::info("voveved: mission notice page {}", p + 1);
    const std::vector<std::string> lines = notice_lines(p);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        (void)paint.quad({190, ROWS[k], backing_width(lines[k]), 13}, BACKING, 1);
        paint.bold(lines[k], {192, ROWS[k], 400}, k == 0 ? FIRST_LINE : LINE, ui::LEFT, 2);
    }
}

}  // namespace voveved_hud
