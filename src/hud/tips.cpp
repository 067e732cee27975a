// hud::bar_tips: a one-line tip over the main bar for the orb, gauge or button under the
// pointer, and the wiki page of the bar part there.
#include <algorithm>

#include "engine/log/log.hpp"
#include "hud/extras.hpp"
#include "hud/play.hpp"
#include "i18n/i18n.hpp"
#include "items/seasons/seasons.hpp"
#include "tooltip/texts.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;

namespace {

// Finds which tip of the bar the pointer is on, writes and places the one-line box for it, and
// hands the matching guide page to wiki::Under. bar_tips drives the rest each frame in two
// separate passes. The box follows the Interaction state of the tips, while the wiki entry comes
// from testing the point from bar_pointer against the tip rectangles. The two can therefore
// disagree, and a tip held back on touch still counts for neither.
constexpr std::uint8_t SHIELD_SEASON = 11;
constexpr const char* GAUGES_PAGE = "guide-health-mana-and-ag.html";

std::optional<wiki::Entry> wiki_entry(const Tip& tip, const Virt& rect) {
    using K = Tip::Kind;
    const auto guide = [&](const char* page, std::string label) {
        return wiki::Entry{wiki::Thing{wiki::Thing::Guide{page}}, std::move(label), rect};
    };
    switch (tip.kind) {
        case K::Life: return guide(GAUGES_PAGE, std::string(i18n::tr("hud.life")));
        case K::Mana: return guide(GAUGES_PAGE, std::string(i18n::tr("hud.mana")));
        case K::Ag: return guide(GAUGES_PAGE, "AG");
        case K::Sd: return guide(GAUGES_PAGE, "SD");
        case K::Experience: return guide("guide-experience.html", std::string(i18n::tr("hud.experience")));
        // A labelled button has no page; bar_tips already passes over this kind before it asks.
        case K::Text: return std::nullopt;
    }
    return std::nullopt;
}

// All four edges count as inside, so a point on an edge shared by two rectangles is in both and
// the caller's order decides.
bool contains(const Virt& r, glm::vec2 p) { return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom; }

}  // namespace

// Turns the cursor into virtual coordinates, or gives nothing when it is outside the window. The
// bar and the rest of the HUD can be scaled differently, so the point is tried in the bar's
// transform first and in the general one second.
std::optional<glm::vec2> bar_pointer(const engine::window::Window& window, const Display& display) {
    const std::optional<glm::vec2> phys = window.physical_cursor_position();
    if (!phys || phys->x < 0 || phys->y < 0 || phys->x >= float(window.physical_width()) ||
        phys->y >= float(window.physical_height()))
        return std::nullopt;
    // The transforms work in logical pixels: a physical x of 1500 at a scale factor of 1.5 becomes
    // 1000.
    const glm::vec2 at = *phys / window.scale_factor();
    const Transform bar = bar_scale(window, display);
    if ((at.y - bar.y) / bar.scale >= BAR_TOP) return bar.to_virtual(at);
    const Transform general = scale(window, display);
    // A point that is above the bar by the bar's scale but level with it by the general one
    // belongs to neither, and gives nothing.
    if ((at.y - general.y) / general.scale < BAR_TOP) return general.to_virtual(at);
    return std::nullopt;
}

std::string tip_text(const Tip& tip, const Stats& s) {
    using K = Tip::Kind;
    switch (tip.kind) {
        case K::Life: return tooltip::fmt(358, s.life, s.max_life);
        case K::Mana: return tooltip::fmt(359, s.mana, s.max_mana);
        case K::Ag: return i18n::fill(i18n::tr("hud.ag_ag_max_ag"), {{"ag", s.ag}, {"max_ag", s.max_ag}});
        case K::Sd: return i18n::fill(i18n::tr("hud.sd_sd_max_sd"), {{"sd", s.sd}, {"max_sd", s.max_sd}});
        case K::Experience: {
            // The range runs from the need of the level before to that of the current one: level 5
            // asks for 4 and 5. Level 0 is caught first, since 0 - 1u would wrap to 4294967295.
            const std::uint64_t start = exp_need(s.level == 0 ? 0 : s.level - 1u), end = exp_need(s.level);
            // The low figure never shows less than the start of the level, even while the stored
            // experience is behind it.
            return i18n::fill(i18n::tr("hud.exp_lo_hi"), {{"lo", std::max(s.experience, start)}, {"hi", end}});
        }
        case K::Text: return tip.label;
    }
    return {};
}

// Picks the left edge by kind: gauges hang off their own rectangle, experience has a fixed spot,
// and a button's tip is centred. A button from 100 to 140 with a tip 64 wide gives 120 - 32 = 88,
// before the clamp to the screen.
float tip_left(Tip::Kind kind, const Virt& r, float w) {
    using K = Tip::Kind;
    float left = 0;
    switch (kind) {
        case K::Life:
        case K::Mana: left = r.left - 2; break;
        case K::Ag:
        case K::Sd: left = r.left - 22; break;
        case K::Experience: left = 278; break;
        case K::Text: left = (r.left + r.right) / 2 - w / 2; break;
    }
    return std::max(0.0f, std::min(left, VIRTUAL_WIDTH - w));  // wider than the screen: at 0
}

void bar_tips(Single<const engine::window::Window, With<engine::window::PrimaryWindow>> window, Res<Display> display,
              Res<Stats> stats, BarTips tips, TipBoxNodes boxes, Query<Mut<eui::Text>> texts,
              std::optional<ResMut<wiki::Under>> under, Local<std::string> last) {
    const bool touch = display->touch_build;  // text tips are held back on touch
    const Tip* shown = nullptr;
    const Virt* shown_rect = nullptr;
    const Tip* held = nullptr;
    for (auto [tip, interaction, virt] : tips) {
        if (interaction == eui::Interaction::None) continue;
        if (touch && tip.kind == Tip::Kind::Text) {
            if (!held) held = &tip;
            continue;
        }
        // The first tip in query order wins; the loop goes on because a held-back one may still
        // follow.
        if (!shown) {
            shown = &tip;
            shown_rect = &virt;
        }
    }
    std::string line;
    if (held) line = fmt::format("hud: bar tip held back on touch: {}", held->label);
    else if (shown && shown->kind == Tip::Kind::Text) line = fmt::format("hud: bar tip {}", shown->label);
    // Logged only on a change. An empty line is stored too, so leaving a button and coming back to
    // it logs again.
    if (!line.empty() && line != *last) engine::log::info("{}", line);
    *last = line;

    // The wiki's entry for the bar: the gauge or bar part under the pointer.
    if (under) {
        std::optional<wiki::Entry> entry;
        if (const auto at = bar_pointer(*window, *display)) {
            // The shield gauge gets an entry only when the hero has a shield maximum and the
            // season is on.
            const bool shield = stats->max_sd != 0 && seasons::on(SHIELD_SEASON);
            for (auto [tip, interaction, virt] : tips) {
                if (tip.kind == Tip::Kind::Text || (tip.kind == Tip::Kind::Sd && !shield) || !contains(virt, *at)) continue;
                entry = wiki_entry(tip, virt);
                break;
            }
        }
        const wiki::Entry* now = (*under)->try_get("bar");
        // Writes only on a difference: a new or changed entry is set, and an empty one clears what
        // was stored. With nothing before and nothing now, it is left alone.
        if (entry ? !now || !(*now == *entry) : now != nullptr) (*under)->set("bar", std::move(entry));
    }

    for (auto [node, virt, children] : boxes) {
        const eui::Display want = shown ? eui::Display::Flex : eui::Display::None;
        if (node.read().display != want) node->display = want;
        if (!shown) continue;
        const std::string text = tip_text(*shown, *stats);
        // Width is estimated at 5 units per byte plus 4, so 12 bytes give 64.
        const float w = float(text.size()) * 5 + 4;
        const float left = tip_left(shown->kind, *shown_rect, w);
        const Virt place{left, 415, left + w, 430};
        if (!(virt.read() == place)) *virt = place;
        if (children.empty()) continue;
        // The text sits in the box's first child, not in the box itself.
        if (auto t = texts.try_get(children[0]); t && t->read().text != text) (*t)->text = text;
    }
}

}  // namespace hud
