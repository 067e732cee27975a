// hud::buff_icons: the row of the hero's buff pictures near the top of the screen, rebuilt only
// when the row changes; hud::buff_wear: each icon wears out as its time runs down, in the look
// VORN_BUFF_TIMER chose (a count, a shade, a blink or a bar). Writes only what differs.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <numbers>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "hud/buffs.hpp"
#include "hud/play.hpp"
#include "vocab/safe/areas.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;
namespace log = engine::log;
using engine::render::Color;

namespace {

// The row also takes this type from the clock: buff_icons adds it when BuffClock has an entry for
// it and the hero's effect list does not.
constexpr std::uint8_t ALE = 11;
// Icons in one line of the row; the ninth starts a second line.
constexpr std::size_t PER_ROW = 8;

// Indexed by the enum's value, so NAMES must keep the order of TimerLook.
const char* look_name(TimerLook l) {
    constexpr const char* NAMES[] = {"Count", "Shade", "Blink", "Bar"};
    return NAMES[std::size_t(l)];
}

// For log lines only: a type without a text entry is named by its number, so it can still be
// logged.
std::string buff_name(std::uint8_t type) {
    const BuffTexts& t = buff_texts();
    const auto it = t.find(type);
    return it != t.end() ? it->second.name : std::to_string(type);
}

template <class T>
void set(Mut<T>& m, const T& want) {
    if (!(m.read() == want)) *m = want;
}

// How many of the windows that push the row aside are open.
int windows_open(IconIn& in) {
    int open = 0;
    if (in.open) {
        const windows::Open& o = **in.open;
        open += o.shop.has_value() + o.inventory + o.character + o.expanded;
    }
    // All panes together add at most one, and only if they cover this point.
    if (in.panes && (*in.panes)->covers({635, 200})) ++open;
    return open;
}

// The row's first icon: its top-left corner in virtual pixels, and the icons' scale.
struct RowPlace {
    float x0 = 0, y0 = 0, s = 1.25f;
};
// Three placements: on a phone, beside the corner block at scale 1; elsewhere, at the top with up
// to one window open; with two or more open, at x 30, lower down and rescaled to fit that height.
RowPlace row_place(IconIn& in, int open, bool is_phone) {
    const engine::window::Window& win = *in.window;
    const Display& d = *in.display;
    const Transform t = scale(win, d);
    const float inset = safe::controls(d.safe, d.upright).left;
    const std::optional<float> corner = corner_phone(win, d);
    const float k = corner ? *corner : t.scale;
    // Corner width in unscaled units. The 48 pixels do not grow with the corner, so they are
    // divided by its scale: at scale 1 the sum is 48 + 171 = 219, at scale 2 it is 24 + 171 = 195
    // and is raised to 207.
    const float w = corner ? std::max(std::max(48 / *corner, 18.0f) + 171, 207.0f) : 207.0f;
    RowPlace p;
    p.s = is_phone ? 1.0f : 1.25f;
    p.y0 = !is_phone && open >= 2 ? buff_row_low_top(in.corner ? **in.corner : CornerBottom{}) : 2;
    // Needs the y0 set just above, because the scale is derived from the height the row starts at.
    if (!is_phone && open >= 2) p.s = buff_row_scale(p.y0);
    if (!is_phone) {
        // The corner's right edge is a window position, so the offset and scale of the HUD
        // transform are taken out to get virtual pixels, plus a gap of 4. With no inset, no offset
        // and both scales 1 this gives 207 + 4 = 211.
        p.x0 = open >= 2 ? 30 : (inset + k * w - t.x) / t.scale + 4;
    } else {
        const float m_room = t.x + t.scale * 220 - inset - 6;
        // Both bounds must hold, so the smaller wins: the second below a room of 276, the first
        // above it. A room of 250 gives 1.208 and 1.181, so m is 1.181.
        float m = std::clamp(std::min(m_room / 207, (m_room - 48) / 171), 1.0f, 1.6f);
        // Applied after the clamp, so an upright phone can reach 2.4.
        if (d.upright && !d.upright_tablet) m *= 1.5f;
        p.x0 = k * w / m + 4;
    }
    return p;
}

// Gives an icon the children its look needs. They start hidden and buff_wear reveals them once the
// buff is timed or near its end. Each part carries the buff type, since buff_wear finds its state
// by that and not through the parent icon.
void spawn_parts(EntityCommands& icon, std::uint8_t type, TimerLook look, const Sheets& sheets) {
    using K = BuffPart::Kind;
    eui::Node hidden = eui::Node::absolute();
    hidden.display = eui::Display::None;
    switch (look) {
        case TimerLook::Count: {
            eui::Node box = hidden;
            box.width = eui::Val::percent(100);
            box.height = eui::Val::percent(40);
            box.right = eui::Val::percent(2);
            box.bottom = eui::Val::percent(1);
            box.justify_content = eui::JustifyContent::End;
            auto count = icon.with_child(box, BuffPart{K::CountBox, 0, type});
            // Position p is the index into Count::digits, so position 0 is the tens of a two-digit
            // count and the only digit of a shorter one.
            for (std::uint8_t p = 0; p < 2; ++p) {
                eui::Node digit;
                // Each digit is hidden by itself besides the box, because a one-digit count leaves
                // the second one off.
                digit.display = eui::Display::None;
                digit.width = eui::Val::percent(42);
                digit.height = eui::Val::percent(100);
                digit.margin.left = eui::Val::percent(p == 0 ? 0 : -8.4f);
                eui::ImageNode pic;
                pic.image = sheets.sheet[Sheets::DIGITS];
                // The cell of digit 0; buff_wear moves the rectangle 36 pixels to the right for
                // each higher digit.
                pic.rect = eui::Rect{{0, 0}, {36, 42}};
                count.with_child(digit, pic, BuffPart{K::Digit, p, type});
            }
            break;
        }
        case TimerLook::Shade: {
            eui::Node shade = hidden;
            shade.width = eui::Val::percent(100);
            // Starts with no height at the top edge, and buff_wear lets it grow downwards as time
            // passes.
            shade.height = eui::ZERO;
            shade.left = shade.top = eui::ZERO;
            icon.with_child(shade, eui::BackgroundColor{Color::linear(0, 0, 0, 0.62f)}, BuffPart{K::Shade, 0, type});
            break;
        }
        // No part is needed, as buff_wear dims the icon's own picture.
        case TimerLook::Blink: break;
        case TimerLook::Bar: {
            eui::Node track = hidden;
            track.width = eui::Val::percent(100);
            track.height = eui::Val::percent(9);
            track.left = track.bottom = eui::ZERO;
            // The fill is not hidden itself: it sits inside the track, whose display decides for
            // both.
            eui::Node fill = eui::Node::absolute();
            fill.left = fill.top = eui::ZERO;
            fill.width = fill.height = eui::Val::percent(100);
            icon.with_child(track, eui::BackgroundColor{Color::linear(0, 0, 0, 0.6f)}, BuffPart{K::Track, 0, type})
                .with_child(fill, eui::BackgroundColor{Color::linear(1.0f, 0.88f, 0.5f)}, BuffPart{K::Fill, 0, type});
            break;
        }
    }
}

}  // namespace

// [SECTION] Order and pictures

bool hidden_buff(std::uint8_t type) {
    constexpr std::uint8_t HIDDEN[] = {7,  12, 13, 19,  20,  27,  28,  32,  33,  59,  60,  62,  63,  64,  66,  67,  68, 69,
                                       70, 98, 105, 106, 109, 110, 111, 120, 122, 123, 124, 125, 126, 127, 128, 157, 158};
    static_assert(std::size(HIDDEN) == 35, "the hidden types");
    return (type >= 83 && type <= 85) || std::ranges::find(HIDDEN, type) != std::end(HIDDEN);
}

// Kind 0 types are each put before the ones already there, so 11, 41, 90 in the list come out as
// 90, 41, 11. Kind 1 types keep their order behind them. Types that are hidden, have no text entry
// or have another kind are dropped; duplicates stay.
std::vector<std::uint8_t> icon_order(std::span<const std::uint8_t> list, const BuffTexts& texts) {
    std::vector<std::uint8_t> front, back;
    for (std::uint8_t type : list) {
        if (hidden_buff(type)) continue;
        const auto t = texts.find(type);
        if (t == texts.end()) continue;
        if (t->second.kind == 0) front.insert(front.begin(), type);
        else if (t->second.kind == 1) back.push_back(type);
    }
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

IconCell icon_cell(std::uint8_t type) {
    const bool second = type >= 81;
    const unsigned index = second ? type - 81u : type - 1u;  // type 0 wraps far past the sheet
    const float col = float(index % 10), row = float(index / 10);
    return {second ? Sheets::ICONS2 : Sheets::ICONS, eui::Rect{{col * 60, row * 84}, {col * 60 + 60, row * 84 + 84}}};
}

TimerLook timer_look() {
    // The static runs its initializer once, so the variable is read and logged a single time and a
    // later change to it has no effect in this process.
    static const TimerLook look = [] {
        const TimerLook l = timer_look_of(env::raw("VORN_BUFF_TIMER"));
        log::debug("hud: buff timer look {}", look_name(l));
        return l;
    }();
    return look;
}

// [SECTION] The row

void buff_icons(IconIn in, Query<Entity, With<BuffIcon>> icons, Commands commands, Local<Row> row) {
    // A copy, because the ale may be appended below. It stays empty without the buffs resource or
    // a hero entry, and an empty order then clears the old row.
    std::vector<std::uint8_t> list;
    if (in.buffs)
        if (auto it = (*in.buffs)->lists.find(effects::HERO); it != (*in.buffs)->lists.end()) list = it->second;
    if (in.clock->clocks.contains(ALE) && std::ranges::find(list, ALE) == list.end()) list.push_back(ALE);
    const std::vector<std::uint8_t> order = icon_order(list, buff_texts());
    const bool is_phone = phone(*in.window, *in.display);
    const RowPlace p = row_place(in, windows_open(in), is_phone);
    // Built is false on the first run, so even an empty row gets recorded once. Remaining time is
    // no part of the test: buff_wear shows it on the icons already there.
    if (row->built && row->order == order && row->x0 == p.x0 && row->y0 == p.y0 && row->phone == is_phone) return;
    log::debug("hud: buffs {}", text::debug(std::span<const std::uint8_t>(order)));
    *row = Row{order, p.x0, p.y0, is_phone, true};
    // The whole row is replaced, because an icon's place depends on its index and one new buff at
    // the front shifts all the others.
    for (Entity e : icons) commands.entity(e).despawn();
    const TimerLook look = timer_look();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const float left = p.x0 + p.s * float(i % PER_ROW) * 25, top = p.y0 + p.s * float(i / PER_ROW) * 33;
        const IconCell cell = icon_cell(order[i]);
        eui::ImageNode pic;
        pic.image = in.sheets->sheet[cell.sheet];
        pic.rect = cell.rect;
        pic.image_mode = eui::NodeImageMode::stretch();
        auto icon = commands.spawn(eui::Node::absolute(), pic, Virt{left, top, left + p.s * 20, top + p.s * 28}, HudPart{},
                                   PinTop{}, eui::Interaction::None, BuffIcon{order[i]}, eui::GlobalZIndex{3},
                                   engine::render::Visibility::Inherited);  // a HUD part: hidden with the HUD off the world
        // icon_place in buff_tip.cpp repeats these marks (top, HUD part, corner on phones) to find
        // where the icon is drawn; change both together or the tooltip drifts away from its icon.
        if (is_phone) icon.insert(PinCorner{});
        spawn_parts(icon, order[i], look, *in.sheets);
    }
}

// [SECTION] Wearing out

Wear wear_of(std::optional<BuffTime> clock, std::uint8_t type, double t, TimerLook look) {
    // A buff without a clock entry keeps the defaults: untimed, no warning, full fraction.
    Wear w;
    if (!clock) return w;
    const std::uint32_t secs = clock->secs.value_or(0);
    // Set before the timed test on purpose: buff_wear also reads it for lasting buffs, which never
    // count as timed.
    w.left = double(secs) - (t - clock->started);
    w.timed = clock->secs && !lasting(type, true, secs) && secs > 0 && w.left > 0;
    // Past this point secs is above zero, so the division is sound, and a warning can only occur
    // on a timed buff.
    if (!w.timed) return w;
    w.fraction = w.left / double(secs);
    // A fifth of the length, held between 5 and 60 seconds: 120 s warns for the last 24, 10 s for
    // the last 5, 600 s for the last 60.
    const double window = std::clamp(double(secs) / 5, 5.0, 60.0);
    switch (look) {
        case TimerLook::Count: w.warning = w.left <= 60; break;
        case TimerLook::Shade:
        case TimerLook::Bar: w.warning = w.left <= window; break;
        case TimerLook::Blink: w.warning = w.left <= 10; break;
    }
    return w;
}

// Only the last minute is counted, so the rounded-up number runs from 60 to 1 and fits the two
// digit parts. 9.2 seconds left gives the digits 1 and 0 in red; 10.4 gives 1 and 1, not red. Red
// thus begins exactly when the number shown reaches 10.
Count count_of(const Wear& w) {
    Count c;
    if (!w.timed || w.left <= 0 || w.left > 60) return c;
    const std::string digits = std::to_string(static_cast<long long>(std::ceil(w.left)));
    for (char d : digits) c.digits.push_back(std::uint8_t(d - '0'));
    c.red = w.left <= 10;
    return c;
}

namespace {

// One buff's state, worked out in the icon pass of buff_wear and read again in its part pass.
struct IconShown {
    Wear wear;
    Count count;
};

void log_state(std::uint8_t type, const BuffTime& c, const Wear& w, TimerLook look) {
    const std::string name = buff_name(type);
    const long long left = std::llround(w.left);
    // Tested first because a warning buff is also timed and would otherwise be caught by the next
    // branch.
    if (w.warning) log::info("buffs: {} wearing out, {}s left", name, left);
    else if (w.timed) log::debug("buffs: {} ends at logout, {} timer, ends in {}s", name, look_name(look), left);
    else if (c.secs && lasting(type, true, *c.secs)) log::debug("buffs: {} outlasts a logout, no timer ({}s left)", name, left);
    else if (c.secs) log::info("buffs: {} ran past its length, timer off", name);
    else log::debug("buffs: {} has no known end, no timer", name);
}

// Reads before writing, so the node is touched only when its display flips.
void show(Mut<eui::Node>& node, bool shown) {
    const eui::Display want = shown ? eui::Display::Flex : eui::Display::None;
    if (node.read().display != want) node->display = want;
}

}  // namespace

void buff_wear(WearIcons icons, WearParts parts, Res<BuffClock> clock, std::optional<Res<engine::time::Time<>>> time,
               Local<WearLog> log) {
    // Without a time resource t is 0, where all three waves below are at their brightest.
    const double t = time ? (*time)->elapsed_secs_f64() : 0.0;
    // Forgets buffs that have left the clock, so one that comes back is logged anew.
    std::erase_if(log->logged, [&](const auto& kv) { return !clock->clocks.contains(kv.first); });
    const TimerLook look = timer_look();
    // Swings between 0.7 and 1.0 every 2.4 seconds.
    const float breath = 0.85f + 0.15f * float(std::cos(2 * std::numbers::pi * t / 2.4));
    // Swings between 0.25 and 0.85 twice a second.
    const float blink = 0.55f + 0.3f * float(std::cos(4 * std::numbers::pi * t));
    // Swings between 0.55 and 1.0 every 1.2 seconds.
    const float pulse = 0.775f + 0.225f * float(std::cos(2 * std::numbers::pi * t / 1.2));
    std::unordered_map<std::uint8_t, IconShown> shown;
    for (auto [icon, pic] : icons) {
        const std::uint8_t type = icon.type;
        const auto c = clock->clocks.find(type);
        const std::optional<BuffTime> entry = c == clock->clocks.end() ? std::nullopt : std::optional(c->second);
        const Wear w = wear_of(entry, type, t, look);
        float g = 1.0f;
        // Lasting buffs get no timer from wear_of, so their last hour is shown by breathing,
        // whatever the look. They never carry a warning either, so breathing cannot clash with the
        // blink or pulse below.
        const bool breathes = entry && entry->secs && lasting(type, true, *entry->secs) && w.left > 0 && w.left <= 3600;
        if (breathes) {
            g = breath;
            // The insert succeeds only on the first frame of breathing, which keeps the log to one
            // line; the erase below arms it again.
            if (log->breathing.insert(type).second)
                log::info("buffs: {} in its last hour, icon breathes ({}s left)", buff_name(type), std::llround(w.left));
        } else {
            log->breathing.erase(type);
        }
        if (look == TimerLook::Blink && w.warning) g = blink;
        if (look == TimerLook::Bar && w.warning) {
            const auto text = buff_texts().find(type);
            // In the bar look, kind 1 buffs keep full brightness; only kind 0 and types without a
            // text pulse.
            if (text == buff_texts().end() || text->second.kind == 0) g = pulse;
        }
        const Color want = Color::linear(g, g, g, 1.0f);
        if (pic.read().color != want) pic->color = want;
        if (entry) {
            std::uint64_t bits = 0;
            // The start time is compared bit for bit: a renewed buff has a new start and is logged
            // again, while an unchanged one is logged only when its warning flips.
            std::memcpy(&bits, &entry->started, sizeof bits);
            const std::pair<std::uint64_t, bool> state{bits, w.warning};
            const auto was = log->logged.find(type);
            if (was == log->logged.end() || was->second != state) {
                log_state(type, *entry, w, look);
                log->logged[type] = state;
            }
        }
        // Stored for buffs without a clock entry too, so that the part pass hides their parts.
        shown[type] = {w, count_of(w)};
    }
    // Runs after the icon pass, which fills the map; parts whose type has no icon there are left
    // as they are.
    for (auto [part, node, pic] : parts) {
        const auto s = shown.find(part.type);
        if (s == shown.end()) continue;
        const Wear& w = s->second.wear;
        switch (part.kind) {
            case BuffPart::Kind::Track:
            case BuffPart::Kind::Shade: show(node, w.timed); break;
            case BuffPart::Kind::CountBox: show(node, w.warning); break;
            case BuffPart::Kind::Fill: break;
            case BuffPart::Kind::Digit: break;
        }
        if (part.kind == BuffPart::Kind::Fill && w.timed) {
            // Rounded up, so a sliver stays visible to the end: 0.1% left still draws 1%. Whole
            // percents also spare a write on most frames.
            const auto width = eui::Val::percent(float(std::ceil(w.fraction * 100)));
            if (node.read().width != width) node->width = width;
        }
        if (part.kind == BuffPart::Kind::Shade && w.timed) {
            // The elapsed share, rounded down: with 0.75 of the time left the shade covers 25% of
            // the icon.
            const auto height = eui::Val::percent(float(std::floor((1 - w.fraction) * 100)));
            if (node.read().height != height) node->height = height;
        }
        if (part.kind == BuffPart::Kind::Digit) {
            const Count& c = s->second.count;
            // For the count 7 there is one digit, so position 0 shows and position 1 is hidden.
            const bool on = c.digits.size() > part.digit;
            show(node, on);
            if (on && pic) {
                const float d = float(c.digits[part.digit]);
                // Digit 7 is cut from x 252 to 288.
                const std::optional<eui::Rect> rect = eui::Rect{{d * 36, 0}, {d * 36 + 36, 42}};
                if (pic.read().rect != rect) pic->rect = rect;
                const Color colour = c.red ? Color::linear(1.0f, 0.3f, 0.15f, 1.0f) : engine::render::WHITE;
                if (pic.read().color != colour) pic->color = colour;
            }
        }
    }
}

}  // namespace hud
