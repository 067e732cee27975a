// hud::buff_tip: the tooltip under a hovered buff icon: the buff's name, description, bonus,
// time left and, for long buffs, when the run started and ends; and the wiki page the icon
// names. The lines are rebuilt only when what they show changes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "hud/buffs.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "vorn/files.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;
namespace log = engine::log;
using tooltip::LineColor;

namespace {

// How far, in seconds, a saved run's end may lie from the end worked out from the clock and still
// count as the same run.
constexpr std::uint64_t NEAR_SECS = 180;

// Runs on every frame without a tooltip, so it writes only what is not hidden yet. Dropping the
// kept state makes the next hover build its lines afresh, even over the same buff.
void hide(TipBoxes& boxes, Local<TipKept>& kept) {
    for (auto [e, node, visibility] : boxes) {
        if (node.read().display != eui::Display::None) node->display = eui::Display::None;
        if (visibility.read() != engine::render::Visibility::Hidden) *visibility = engine::render::Visibility::Hidden;
    }
    kept->state.reset();
}

std::array<std::string, 4> units() { return tooltip::gt(std::array<std::uint32_t, 4>{2299, 2300, 2301, 2308}); }

}  // namespace

// A known amount goes first. Failing that, the bonus is worked out from the hero's own energy,
// which holds only for buffs marked as the hero's own; others show none. The division drops
// fractions: energy 70 gives 70 / 7 + 3 = 13 for type 1 and 70 / 8 + 2 = 10 for type 2.
std::optional<std::uint32_t> buff_bonus(std::uint8_t type, const BuffAmounts& amounts, const OwnBuffs& own, const Stats& s) {
    if (type != 1 && type != 2) return std::nullopt;
    if (auto a = amounts.amounts.find(type); a != amounts.amounts.end()) return a->second;
    if (!own.types.contains(type)) return std::nullopt;
    const std::uint32_t energy = s.stats[Stats::ENERGY];
    return type == 1 ? energy / 7 + 3 : energy / 8 + 2;
}

// Tries the skills first, then the item, then the guide pages. The last page catches every other
// type, so each buff leads somewhere.
wiki::Thing buff_thing(std::uint8_t type) {
    using T = wiki::Thing;
    // Pairs of buff type and skill number.
    constexpr std::pair<std::uint8_t, std::uint16_t> SKILLS[] = {{1, 28}, {2, 27}, {4, 16},  {6, 77},  {8, 48},
                                                                 {9, 69}, {18, 70}, {55, 1}, {56, 7}, {57, 51}};
    for (auto [t, skill] : SKILLS)
        if (t == type) return T{T::Skill{skill}};
    if (type == 11) return T{T::Item{14, 9}};
    if (type == 30 || type == 41) return T{T::Guide{"guide-kessa-gold-shop.html#golden-member"}};
    if (type == 89 || type == 121) return T{T::Guide{"guide-kessa-gold-shop.html#luck-items"}};
    if (type == 90) return T{T::Guide{"guide-kessa-gold-shop.html#characters"}};
    if (type >= 44 && type <= 49) return T{T::Guide{"guide-kessa-gold-shop.html#stat-scrolls"}};
    return T{T::Guide{"guide-skills.html"}};
}

// Builds the text from the state alone, so whatever changes a line must be part of TipState, or
// buff_tip will not notice it. It also logs, so it should be called only on a rebuild.
std::vector<tooltip::Line> buff_lines(const BuffText& text, const TipState& st) {
    std::vector<tooltip::Line> out;
    out.push_back({text.name, true, LineColor::Blue});
    out.push_back(tooltip::Line::blank());
    for (const std::string& l : text.lines) out.push_back({l, false, LineColor::White});
    // buff_bonus answers only for types 1 and 2, so anything but 1 here is 2.
    if (st.bonus)
        out.push_back({fmt::format("{} +{}", i18n::tr(st.type == 1 ? "hud.damage" : "hud.defense"), *st.bonus), false,
                       LineColor::White});
    if (st.left) {
        const std::uint32_t left = *st.left;
        // The last day of a lasting buff gets a line of its own: hours and minutes in gold down to
        // one hour, then red. 7325 seconds read 2:02.
        if (st.run && left < 86400) {
            const std::string t = left >= 3600 ? fmt::format("{}:{:02}", left / 3600, left % 3600 / 60)
                                               : time_text(left, units(), true);
            const std::string line = i18n::fill(i18n::tr("hud.buff_runs_out"), {{"left", t}});
            out.push_back({line, false, left >= 3600 ? LineColor::Gold : LineColor::Red});
            log::info("hud: buff tip {} {}s {} (last day)", st.type, left, text::debug(line));
        } else {
            const std::string line = tooltip::fmt(2533, time_text(left, units(), text.kind == 0));
            out.push_back({line, false, LineColor::Magenta});
            log::info("hud: buff tip {} {}s {}", st.type, left, text::debug(line));
        }
    }
    if (st.run) {
        std::vector<std::string> run;
        // A run that was only estimated has no start, so just its end is shown.
        if (st.run->since) {
            const std::string when = date_text(*st.run->since);
            run.push_back(st.run->uses && *st.run->uses > 1
                              ? i18n::fill(i18n::tr("hud.buff_started_stacked"), {{"when", when}, {"n", *st.run->uses}})
                              : i18n::fill(i18n::tr("hud.buff_started"), {{"when", when}}));
        }
        run.push_back(i18n::fill(i18n::tr("hud.buff_ends"), {{"when", date_text(st.run->ends)}}));
        for (const std::string& l : run) out.push_back({l, false, LineColor::Blue});
        log::info("hud: buff tip {} run {}", st.type, text::debug(std::span<const std::string>(run)));
    }
    return out;
}

namespace {

// What the tip shows of the hovered buff: its time left, the run it belongs to, its bonus.
TipState tip_state(const TipIn& in, std::uint8_t type, float s) {
    // Gathers everything the tooltip shows into one comparable value, which buff_tip checks
    // against the last one to decide on a rebuild.
    TipState st;
    st.type = type;
    // The scale is kept as its bits and compared exactly, so a resized window also rebuilds the
    // lines.
    std::memcpy(&st.scale_bits, &s, sizeof s);
    const double now = in.time ? (*in.time)->elapsed_secs_f64() : 0.0;
    const auto c = in.clock->clocks.find(type);
    std::optional<std::uint32_t> secs;
    if (c != in.clock->clocks.end() && c->second.secs) {
        secs = c->second.secs;
        // Whole seconds, so the state changes once a second and not on every frame. A start later
        // than now counts as no time passed. With 60 seconds and 12.7 gone, 48 are left.
        const double elapsed = std::floor(std::max(0.0, now - c->second.started));
        // Once the time is up, left stays empty; the test also keeps the unsigned subtraction from
        // wrapping.
        if (elapsed < double(*secs)) st.left = *secs - std::uint32_t(elapsed);
    }
    if (st.left && lasting(type, secs.has_value(), secs.value_or(0))) {
        const std::uint64_t estimate = run_end(vorn::unix_now().secs, *st.left);
        const Run* r = in.runs->find(in.stats->name, type);
        // The smaller end is taken from the larger because both are unsigned. A saved run 180
        // seconds off is still accepted; at 181 it is passed over.
        const bool near = r && (r->ends > estimate ? r->ends - estimate : estimate - r->ends) <= NEAR_SECS;
        // The estimate carries neither start nor use count, so the tooltip then shows only when
        // the buff ends.
        st.run = near ? *r : Run{std::nullopt, std::nullopt, estimate};
    }
    st.bonus = buff_bonus(type, *in.amounts, *in.own, *in.stats);
    return st;
}

// Where an icon is drawn: pinned to the top, on phones to the corner at the corner scale.
Place icon_place(const Frame& frame, const Virt& rect) {
    // The same marks buff_icons gives its icons, so that place() yields the spot where the icon is
    // really drawn.
    Marks marks;
    marks.pin_top = marks.hud_part = true;
    marks.pin_corner = frame.phone;
    return place(frame, rect, nullptr, marks);
}

// The box under the icon, kept inside the window; its lines are spawned anew when they change.
void show_box(TipIn& in, TipBoxes& boxes, Commands& commands, const Place& p, float s, float box_w,
              const std::vector<tooltip::Line>* lines) {
    const engine::window::Window& win = *in.window;
    // Centred under the icon, then held inside the window with one pixel spare on the right. In a
    // window 1280 wide, a box of 200 under a 25-wide icon at 1200 would start at 1112.5 and is
    // moved to 1079. A box wider than the window starts at 0.
    const float left = std::round(std::min(std::max(p.left + p.width / 2 - box_w / 2, 0.0f), std::max(win.width() - box_w - 1, 0.0f)));
    const float top = std::round(p.top + p.height + 4);
    for (auto [e, node, visibility] : boxes) {
        // The box is no HUD part: it shows itself.
        if (visibility.read() != engine::render::Visibility::Inherited) *visibility = engine::render::Visibility::Inherited;
        // Starts from the current node, so fields not set here survive and the comparison below
        // sees only real changes.
        eui::Node want = node.read();
        want.display = eui::Display::Flex;
        want.position_type = eui::PositionType::Absolute;
        want.flex_direction = eui::FlexDirection::Column;
        want.left = eui::Val::px(left);
        want.top = eui::Val::px(top);
        want.padding = eui::UiRect{eui::Val::px(2 * s), eui::Val::px(2 * s), eui::ZERO, eui::ZERO};
        if (!(node.read() == want)) *node = want;
        // Null means the lines already in the box still hold.
        if (lines) tooltip::spawn_lines(commands, e, *lines, in.bold->font, s);
    }
}

}  // namespace

// Each frame finds the hovered icon, reports its page, works out the state and places the box. The
// box follows the icon on every frame, while its lines and width are renewed only when the state
// differs.
void buff_tip(TipIn in, TipIcons icons, TipBoxes boxes, std::optional<ResMut<wiki::Under>> under, Commands commands,
              Local<TipKept> kept) {
    const BuffIcon* hovered = nullptr;
    const Virt* rect = nullptr;
    for (auto [interaction, icon, virt] : icons)
        if (interaction != eui::Interaction::None) {
            hovered = &icon;
            rect = &virt;
            break;
        }
    // Writes the look-up entry only when it differs from the one stored, where two absent entries
    // count as equal. Does nothing without the resource.
    const auto say = [&](std::optional<wiki::Entry> e) {
        if (under && !((*under)->try_get("buff") ? e && *(*under)->try_get("buff") == *e : !e)) (*under)->set("buff", e);
    };
    const BuffTexts& texts = buff_texts();
    // No hovered icon and a type without text both end up as end(), so one test below handles the
    // two.
    const auto text = hovered ? texts.find(hovered->type) : texts.end();
    if (text == texts.end()) {
        // Clears the look-up entry as well, or it would go on naming the icon the pointer has
        // left.
        say(std::nullopt);
        hide(boxes, kept);
        return;
    }
    const std::uint8_t type = hovered->type;
    const Frame frame = Frame::of(*in.window, *in.display, false);
    const Place drawn = icon_place(frame, *rect);
    // The look-up boxes the report in the screen's mapping: the icon as drawn, moved into it.
    say(wiki::Entry{buff_thing(type), text->second.name, frame.general.scale > 0 ? in_general(frame, drawn) : *rect});

    const float s = frame.general.scale * (frame.phone ? 1.6f : 1.0f);
    const TipState st = tip_state(in, type, s);
    // After hide() the kept state is empty and differs from any state, so a fresh hover always
    // rebuilds.
    const bool rebuild = kept->state != st;
    std::vector<tooltip::Line> lines;
    if (rebuild) {
        lines = buff_lines(text->second, st);
        float widest = 0;
        for (const tooltip::Line& l : lines) widest = std::max(widest, ui::text_width(l.text, l.bold));
        // The 4 stands for the padding of 2 on each side that show_box sets, at the same scale: a
        // widest line of 120 at scale 1.6 gives 198.4. It is kept because later frames without a
        // rebuild have no lines to measure.
        kept->width = (widest + 4) * s;
    }
    show_box(in, boxes, commands, drawn, s, kept->width, rebuild ? &lines : nullptr);
    kept->state = st;
}

}  // namespace hud
