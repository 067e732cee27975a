// hud::gauges: the orbs empty from the top as life, mana, AG and SD fall; the experience bar
// shows the progress within the current tenth of the level, with a short glow over what was
// just gained; the corner read-out names the map and the hero's tile; the bar numbers are
// redrawn only when their values change. hud::exp_tenth_big: the big tenth digit of phones.
#include <cmath>

#include "engine/log/log.hpp"
#include "hud/play.hpp"
#include "items/seasons/seasons.hpp"
#include "net/ids.hpp"
#include "vocab/windows/on_top.hpp"
#include "worlds/worlds.hpp"

namespace hud {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Visibility;

namespace {

using net::HERO_ID;
constexpr std::uint8_t POISON = 55;
constexpr std::uint8_t SHIELD_SEASON = 11;
// The width of a full tenth in virtual units, before the bar's scale; the glow is measured against
// it too.
constexpr float BAR_WIDTH = 629;
constexpr float GLOW_SECS = 2;

// Compares through read() and takes write access only on a difference, so a value that stays the
// same is not written every frame.
template <class T>
void set(Mut<T>& m, const T& want) {
    if (!(m.read() == want)) *m = want;
}

// Writes a node's absolute place in window pixels, only what differs.
void place(Mut<eui::Node>& node, float left, float top, float width, float height) {
    const eui::Node& n = node.read();
    const auto px = eui::Val::px;
    if (n.position_type != eui::PositionType::Absolute || n.left != px(left) || n.top != px(top) ||
        n.width != px(width) || n.height != px(height)) {
        node->position_type = eui::PositionType::Absolute;
        node->left = px(left);
        node->top = px(top);
        node->width = px(width);
        node->height = px(height);
    }
}

// The start and end of the current level's experience.
std::pair<std::uint64_t, std::uint64_t> level_span(std::uint16_t level) {
    // Level 2 runs from exp_need(1) = 100 to exp_need(2) = 440. Level 0 would wrap below zero, so
    // it gets the empty span 0 to 0, which tenths() reads as no progress.
    const std::uint64_t p = level == 0 ? 0 : level - 1u;
    return {exp_need(p), exp_need(level)};
}

// Tenths of `experience` between start and end, uncapped; 0 when the span is empty.
float tenths(std::uint64_t experience, std::uint64_t start, std::uint64_t end) {
    // Keeps the unsigned subtraction and the division below valid. Experience under the start
    // counts as zero for the same reason. With the span 100 to 440, 270 experience gives 170 / 340
    // * 10 = 5.0.
    if (end <= start) return 0;
    const std::uint64_t done = experience < start ? 0 : experience - start;
    return float(done) / float(end - start) * 10.0f;
}

bool shield_shown(const Stats& s) { return s.max_sd != 0 && seasons::on(SHIELD_SEASON); }

std::pair<std::uint32_t, std::uint32_t> pair_of(const Stats& s, Gauge::Kind k) {
    switch (k) {
        case Gauge::Kind::Life: return {s.life, s.max_life};
        case Gauge::Kind::Mana: return {s.mana, s.max_mana};
        case Gauge::Kind::Ag: return {s.ag, s.max_ag};
        case Gauge::Kind::Sd: return {s.sd, s.max_sd};
    }
    return {0, 0};
}

// Whether a bar number shows, and its value.
std::pair<bool, std::uint32_t> wanted(const BarNumber& b, const Stats& s, float t, bool phone, bool touch_build,
                                      const std::optional<Res<inventory::Inventory>>& inventory) {
    switch (b.kind) {
        case BarNumber::Kind::Life: return {true, s.life};
        case BarNumber::Kind::Mana: return {true, s.mana};
        case BarNumber::Kind::Ag: return {true, s.ag};
        case BarNumber::Kind::Sd: return {shield_shown(s), s.sd};
        // The small digit hides under exactly the conditions that let exp_tenth_big show the large
        // one, so the two never stand together.
        case BarNumber::Kind::ExpTenth: return {!phone && !touch_build, std::uint32_t(std::trunc(t))};
        case BarNumber::Kind::Potion: {
            const std::uint32_t n = inventory ? (*inventory)->quick(b.slot).count : 0;
            return {n != 0, n};
        }
    }
    return {false, 0};
}

// Draws each orb as the lower part of its picture. The poison buff on the hero changes only the
// life orb's sheet, and the SD orb is hidden while shield_shown() is false.
void orbs(GaugeIn& in, GaugeNodes& nodes, const Transform& bar) {
    const Stats& s = *in.stats;
    const bool poisoned = in.buffs && (*in.buffs)->has(HERO_ID, POISON);
    for (auto [gauge, virt, node, img, vis] : nodes) {
        const auto [cur, max] = pair_of(s, gauge.kind);
        if (gauge.kind == Gauge::Kind::Life) {
            const auto& want = in.sheets->sheet[poisoned ? Sheets::POISONED : Sheets::LIFE];
            if (img.read().image != want) img->image = want;
        }
        const float empty = orb_empty(cur, max);
        const float w = virt.width(), h = virt.height();
        // The picture is three times the orb's virtual size. Source and node lose the same share
        // from the top, so the bottom edge stays put and the liquid is cut, not squashed: with h =
        // 40 and a quarter empty, the source starts at 30 of 120 and the node sits 10 lower and is
        // 30 high.
        const eui::Rect src{{0, 3 * empty * h}, {3 * w, 3 * h}};
        if (img.read().rect != std::optional(src)) img->rect = src;
        place(node, bar.x + bar.scale * virt.left, bar.y + bar.scale * (virt.top + empty * h), bar.scale * w,
              bar.scale * (1 - empty) * h);
        const bool shown = gauge.kind != Gauge::Kind::Sd || shield_shown(s);
        const bool playing = in.state->current == login::Screen::Playing;
        set(vis, shown && playing ? Visibility::Inherited : Visibility::Hidden);
    }
}

// Each BarNumber keeps the list of its digit entities. They are despawned before the list is
// cleared or replaced, since nothing else here remembers them.
void numbers(GaugeIn& in, BarNumbers& bar_numbers, Commands& commands, float t, bool phone) {
    const bool playing = in.state->current == login::Screen::Playing;
    for (auto number : bar_numbers) {
        const BarNumber& b = number.read();
        const auto [show, value] = wanted(b, *in.stats, t, phone, in.display->touch_build, in.inventory);
        if (!show) {
            if (b.shown || !b.digits.empty()) {
                for (Entity d : number->digits) commands.entity(d).despawn();
                number->digits.clear();
                number->shown = false;
            }
            continue;
        }
        // An empty digit list counts as not drawn, so a number that was hidden is built again even
        // if its value is the same as before.
        if (b.shown && b.value == value && !b.digits.empty()) continue;
        for (Entity d : number->digits) commands.entity(d).despawn();
        number->shown = true;
        number->value = value;
        number->digits = hud::number(commands, *in.sheets, value, b.at.x, b.at.y);
        for (Entity d : number->digits) {
            auto e = commands.entity(d);
            e.insert(HudPart{});
            e.insert(playing ? Visibility::Inherited : Visibility::Hidden);
            e.insert(eui::GlobalZIndex{3});
            if (b.kind == BarNumber::Kind::Potion) e.insert(windows::OnTop{});
        }
    }
}

std::string readout_text(const GaugeIn& in, const player::Player& hero) {
    std::string_view name;
    // An undrawn map that is shown takes precedence over the loaded one. With neither, the name
    // stays empty and only the tile is given.
    if (in.undrawn && (*in.undrawn)->shown) name = worlds::server_map_name((*in.undrawn)->map);
    else if (in.map) name = (*in.map)->info.name;  // the server's name may stand for several maps
    return fmt::format("{} ({} , {})", name, hero.tile.x, hero.tile.y);
}

}  // namespace

// [SECTION] Rules

std::uint64_t exp_need(std::uint64_t n) {
    // The second term starts at 256, where it adds 1 * 1 * (256000 - 246000) = 10000. The n > 255
    // test also keeps both unsigned differences from wrapping.
    std::uint64_t need = 10 * n * n * (n + 9);
    if (n > 255) need += (n - 255) * (n - 255) * (1000 * n - 246000);
    return need;
}

float exp_tenths(std::uint64_t experience, std::uint16_t level) {
    const auto [start, end] = level_span(level);
    // Experience may reach the level's end while the level itself is still the old one; the cap
    // keeps the tenth digit at 9 and the bar nearly full instead of showing 10.
    return std::min(tenths(experience, start, end), 9.999f);
}

float orb_empty(std::uint32_t cur, std::uint32_t max) {
    // An unknown maximum of 0 draws a full orb and avoids the division. A current value above the
    // maximum also counts as full; 30 of 120 leaves 0.75 empty.
    if (max == 0) return 0;
    return 1.0f - std::min(float(cur) / float(max), 1.0f);
}

bool phone_screen(const engine::window::Window& window, const Display& display) {
    if (!display.touch) return false;
    const float width = window.resolution.width();
    float height = window.resolution.height();
    // An upright screen is judged by the height of a landscape picture as wide as the window,
    // never by more than its real height. At 800 by 1280 that is 450, a phone, or 600 with
    // upright_tablet, not a phone.
    if (display.upright) height = std::min(height, std::round(width * (display.upright_tablet ? 0.75f : 0.5625f)));
    return height < 460;
}

// [SECTION] Systems

void gauges(GaugeIn in, GaugeNodes orbs_q, ExpNodes bars, GlowNodes glows, ReadoutTexts readouts,
            BarNumbers bar_numbers, Commands commands, Local<Glow> glow) {
    const player::Player* hero = nullptr;
    std::size_t heroes = 0;
    for (const player::Player& p : in.hero) {
        hero = &p;
        ++heroes;
    }
    // Needs exactly one hero, one experience bar and one glow. Otherwise nothing is updated this
    // frame, the orbs and numbers included.
    if (heroes != 1 || bars.count() != 1 || glows.count() != 1) return;
    const Transform bar = bar_scale(*in.window, *in.display);
    const Stats& s = *in.stats;
    orbs(in, orbs_q, bar);

    const float t = exp_tenths(s.experience, s.level);
    // The whole part of t goes to the digit and only the fraction fills the bar: t = 5.25 fills a
    // quarter of BAR_WIDTH.
    for (auto [node, virt] : bars)
        place(node, bar.x + bar.scale * virt.left, bar.y + bar.scale * virt.top,
              bar.scale * BAR_WIDTH * (t - std::trunc(t)), bar.scale * virt.height());

    const float now = engine::time::now_of(in.time);
    if (s.experience != glow->last) {
        const std::uint64_t old = glow->last;
        const auto [start, end] = level_span(s.level);
        const float o = tenths(old, start, end);
        const bool up = s.experience > old;
        // The glow starts where the bar stood if the gain stayed within one tenth, else at the
        // left edge. At level 2, going from 287 (5.5) to 300 (about 5.88) starts it at 0.5; going
        // on to 310 (about 6.18) starts it at 0.
        glow->from = up && old >= start && std::floor(o) == std::floor(t) ? o - std::trunc(o) : 0.0f;
        // The first value after 0 is not a gain, and a loss ends a running glow: the hugely
        // negative time makes the age exceed GLOW_SECS at once.
        glow->since = up && old != 0 ? now : -3.4e38f;
        glow->last = s.experience;
    }
    for (auto [node, vis] : glows) {
        set(vis, now - glow->since < GLOW_SECS ? Visibility::Inherited : Visibility::Hidden);
        // The level can change without the experience, leaving glow->from ahead of the bar; the
        // width is therefore held at zero or more.
        place(node, bar.x + bar.scale * (glow->from * BAR_WIDTH + 2), bar.y + bar.scale * 473,
              bar.scale * std::max((t - std::trunc(t) - glow->from) * BAR_WIDTH, 0.0f), bar.scale * 4);
    }

    const bool undrawn = in.undrawn && (*in.undrawn)->shown;
    const std::int64_t map = undrawn ? (*in.undrawn)->map : in.map ? std::int64_t((*in.map)->number) : -1;
    // The undrawn flag is part of the key because the same map number takes its name from another
    // source when the flag changes. A map of -1 means none is known.
    const std::array<std::int64_t, 4> made_of{map, undrawn, hero->tile.x, hero->tile.y};
    bool fresh = false;  // a readout node new since the last frame
    for (auto readout : readouts) fresh = fresh || readout.is_added();
    // A new readout node has to be filled even when the hero has not moved, so its arrival forces
    // the text to be made again.
    if (glow->readout != made_of || fresh) {
        glow->readout = made_of;
        const std::string text = readout_text(in, *hero);
        for (auto readout : readouts)
            if (readout.read().text != text) readout->text = text;
    }
    numbers(in, bar_numbers, commands, t, phone_screen(*in.window, *in.display));
}

void exp_tenth_big(Single<const engine::window::Window, With<engine::window::PrimaryWindow>> window, Res<Display> display,
                   Res<Stats> stats,
                   Res<BoldFont> bold, Res<engine::app::State<login::Screen>> state,
                   Query<Mut<Visibility>, const Children, With<ExpTenthBig>> nodes,
                   Query<Mut<eui::Text>, Mut<eui::TextFont>> texts) {
    const bool show = state->current == login::Screen::Playing && (phone_screen(*window, *display) || display->touch_build);
    for (auto [vis, children] : nodes) {
        set(vis, show ? Visibility::Inherited : Visibility::Hidden);
        // While hidden, the digit is left as it was; it is brought up to date in the same pass
        // that shows it again. The text is expected on the first child, and a node without one is
        // skipped.
        if (!show || children.empty()) continue;
        auto got = texts.try_get(children[0]);
        if (!got) continue;
        auto [text, font] = *got;
        if (font.read().font != bold->font) font->font = bold->font;
        const std::string digit = std::to_string(int(std::trunc(exp_tenths(stats->experience, stats->level))));
        if (text.read().text != digit) {
            text->text = digit;
            engine::log::info("hud: exp tenth {} in the strip's middle (phone)", digit);
        }
    }
}

}  // namespace hud
