// UI measurements for developers: how many UI nodes change per frame (VORN_CHURN), and a
// census of the UI nodes by global z-index outside the game (VORN_UI_CENSUS), so leaks of
// nodes on the login and select screens show in the log.
#include <fmt/format.h>

#include "dev/script.hpp"
#include "dev/steps.hpp"
#include "engine/app/state.hpp"
#include "engine/log/log.hpp"
#include "vocab/login/screen.hpp"
#include "windows/windows.hpp"

namespace dev {

using namespace engine::ecs;

namespace {

// Shared by both systems: the span over which churn gathers its maxima and the shortest gap
// between two censuses.
constexpr float REPORT_GAP = 1.0f;
constexpr std::size_t TEXT_SHOWN = 20;  // characters of a changed node's text in the log

// Cuts by characters and not by bytes, so a long text never ends in half a character. A missing
// text gives a bare none, which differs from an empty one, shown as two quotes.
std::string shown(const engine::ui::Text* text) {
    if (!text) return "none";
    std::string cut;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text->text.size() && chars < TEXT_SHOWN; ++chars) {
        const auto lead = static_cast<unsigned char>(text->text[i]);
        // The first byte of a UTF-8 character tells its length: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four. If the text ends early, substr takes what is
        // left.
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        cut += text->text.substr(i, len);
        i += len;
    }
    return fmt::format("\"{}\"", cut);
}

std::string virt_text(const hud::Virt* v) {
    if (!v) return "none";
    return fmt::format("({}, {}, {}, {})", v->left, v->top, v->right, v->bottom);
}

// An entity that the lines query does not match is passed over silently.
void log_changed(ChangedLines& lines, Entity e) {
    if (auto got = lines.try_get(e)) {
        auto [entity, text, world_text, virt] = *got;
        engine::log::info("  changed: text {} world-text {} virt {}", shown(text), world_text, virt_text(virt));
    }
}

}  // namespace

// Runs every frame, even when it does not report, so that the maxima cover the whole interval.
// Each counter keeps its own peak, so the numbers in one report may come from different frames.
void churn(ChurnIn in, std::optional<Res<engine::time::Time<>>> time, Local<Churn> state) {
    ChurnCounts& most = state->most;
    most.node = std::max(most.node, in.nodes.count());
    most.text = std::max(most.text, in.texts.count());
    most.span = std::max(most.span, in.spans.count());
    most.font = std::max(most.font, in.fonts.count());
    most.image = std::max(most.image, in.images.count());
    most.added = std::max(most.added, in.added.count());
    const float now = engine::time::now_of(time);
    if (now <= state->next_report) return;
    state->next_report = now + REPORT_GAP;
    engine::log::info("churn per frame (max over 1 s): node {} text {} span {} font {} image {} new {}", most.node,
                      most.text, most.span, most.font, most.image, most.added);
    // Unlike the maxima, these lists hold only what changed in the reporting frame. An entity
    // found in both is logged twice.
    for (Entity e : in.nodes) log_changed(in.lines, e);
    for (Entity e : in.fonts) log_changed(in.lines, e);
    // Must follow the log line, so that the next interval starts again from zero.
    most = {};
}

// Three nodes at z 0 and two at z 5 give "z0=3 z5=2". The map is sorted by z, so equal counts
// always give equal text, which the comparison in ui_census relies on.
std::string census_line(std::size_t nodes, std::string_view leftovers, const std::map<std::int32_t, std::size_t>& z) {
    std::string counts;
    for (const auto& [value, n] : z) counts += fmt::format("{}z{}={}", counts.empty() ? "" : " ", value, n);
    return fmt::format("{} nodes, windows left: {} [{}]", nodes, leftovers, counts);
}

void ui_census(World& world, Local<Census> state) {
    // Without a screen state the census still runs; only the Playing screen stops it.
    if (auto* screen = world.try_resource<engine::app::State<login::Screen>>();
        screen && screen->current == login::Screen::Playing)
        return;
    const auto* time = world.try_resource<engine::time::Time<>>();
    const float now = engine::time::now_of(time);
    // An empty last_time lets the first census through at once.
    if (state->last_time && now - *state->last_time < REPORT_GAP) return;
    state->last_time = now;
    // Counts every node, with or without a global z-index, so the counts by z may add up to less
    // than this.
    const std::size_t nodes = world.query<Entity, With<engine::ui::Node>>().count();
    std::map<std::int32_t, std::size_t> by_z;
    for (const engine::ui::GlobalZIndex& z : world.query<const engine::ui::GlobalZIndex, With<engine::ui::Node>>())
        ++by_z[z.value];
    std::string line = census_line(nodes, windows::leftovers(world), by_z);
    // Only a changed line is logged, so steady screens stay quiet and a growing count stands out.
    if (line == state->last_line) return;
    engine::log::info("dev: ui census {}", line);
    state->last_line = std::move(line);
}

}  // namespace dev
