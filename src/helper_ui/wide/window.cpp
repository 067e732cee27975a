// The wide helper panel drawn whole through ui::Paint: frame, close and tabs, the three tabs
// in two columns, the settings pages inside the panel, the foot with Start/Stop, and the
// skill picker centred on the panel.
//
// Index: [SECTION] Frame and tabs, [SECTION] Hunting, [SECTION] Obtaining, [SECTION] Buff,
// [SECTION] Pages, [SECTION] Foot, [SECTION] Picker
#include "helper_ui/wide/window.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "helper/run.hpp"
#include "helper_ui/wide/widgets.hpp"
#include "i18n/i18n.hpp"
#include "skills/bar.hpp"
#include "skills/skills.hpp"
#include "ui/text.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/windows/on_top.hpp"
#include "helper_ui/pictures.hpp"

namespace helper_ui::wide {

namespace eui = engine::ui;
using engine::ecs::Entity;
using engine::render::Color;
using ui::Box;
using ui::Line;
using namespace colour;
using namespace pictures;

namespace {


std::string_view tr(std::string_view key) { return i18n::tr(key); }
ui::Rect cell(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }
// A source rectangle given by its two corners.
ui::Rect corners(float x0, float y0, float x1, float y1) { return {x0, y0, x1, y1}; }

void sounding(ui::Paint& p, std::optional<Entity> e, const Ctl& ctl) {
    if (e) p.entity(*e).insert(eui::Button{}).insert(ctl).insert(ui::Clicks{});
}
// Like sounding() but without ui::Clicks, so the press makes no click sound; the name list's rows
// and its two scroll keys use it.
void pressing(ui::Paint& p, Entity e, const Ctl& ctl) { p.entity(e).insert(eui::Button{}).insert(ctl); }

// The flip is queued as a command because the picture's entity is itself still being built through
// commands. The lambda holds its own copy of the entity, since it runs after this call has
// returned, and leaves an entity without an ImageNode alone.
void mirror(ui::Paint& p, std::optional<Entity> e) {
    if (!e) return;
    p.commands().queue([e = *e](engine::ecs::World& w) {
        if (auto image = w.try_get_mut<eui::ImageNode>(e)) (*image)->flip_x = true;
    });
}

// A text field of the panel: black text at the panel's larger scale (the fields' caret and
// clicks measure at the same scale).
void panel_field(ui::Paint& p, std::string_view id, Box at, std::uint64_t most) {
    // Dark turns the text black, and FontScale brings it to the size of the texts around it; a
    // field placed without this helper would have neither.
    p.entity(p.field(id, at, most, false, 9)).insert(Dark{}).insert(hud::FontScale{SCALE});
}

// A number field on its stretched input picture; the field stands (+6, +7.5) into it.
void number_field(ui::Paint& p, std::string_view id, Box picture, float field_w, std::uint64_t most) {
    (void)p.stretch(INPUT_NUMBER, picture, 8);
    // The field is 15.6 high, so 7.5 down puts it about the middle of a picture 30 high.
    panel_field(p, id, {picture.x + 6, picture.y + 7.5f, field_w, 15.6f}, most);
}

bool greyed_in(const Inputs& in, std::uint16_t skill) { return std::ranges::find(in.greyed, skill) != in.greyed.end(); }
bool knows(const Inputs& in, std::uint16_t s) { return std::ranges::find(in.known, s) != in.known.end(); }
// Kind and index are both compared, so Buff 1 does not light up when the picker is open for Skill
// 1. With no picker open the result is false.
bool open_slot(const Ui& ui, Slot s) { return ui.slot && *ui.slot == s; }

// [SECTION] Frame and tabs

// The classic frame's pictures at 0.8 of their size round the whole panel; no title.
void frame(ui::Paint& p, const Columns& k) {
    // Source sizes times 0.8 give the sizes below: the 58 x 44 corner becomes 46.4 x 35.2, the 21
    // wide side 16.8, the 70 x 45 foot corner 56 x 36. Corners keep their size at any panel width;
    // the middle strips and the sides stretch. The sides run from 35.2 to 393, where the foot
    // strip starts, and that ends at 429.
    const float x0 = k.x0, x1 = k.x1, w = k.w;
    (void)p.stretch("newui_msgbox_back.OZJ", {x0, 0, w, HEIGHT}, 4);
    constexpr std::string_view TOP = "newui_item_back04.OZT", FOOT = "newui_item_back03.OZT";
    (void)p.crop(TOP, {x0, 0, 46.4f, 35.2f}, corners(0, 0, 58, 44), 5);
    // The right corner is the left corner's source flipped over. The foot needs no flip, as its
    // picture has a corner of its own at either end.
    mirror(p, p.crop(TOP, {x1 - 46.4f, 0, 46.4f, 35.2f}, corners(0, 0, 58, 44), 5));
    (void)p.crop(TOP, {x0 + 46.4f, 0, w - 92.8f, 35.2f}, corners(58, 0, 134, 44), 5);
    (void)p.crop("newui_item_back02-L.OZT", {x0, 35.2f, 16.8f, 357.8f}, corners(0, 0, 21, 320), 5);
    (void)p.crop("newui_item_back02-R.OZT", {x1 - 16.8f, 35.2f, 16.8f, 357.8f}, corners(0, 0, 21, 320), 5);
    (void)p.crop(FOOT, {x0, 393, 56, 36}, corners(0, 0, 70, 45), 5);
    (void)p.crop(FOOT, {x1 - 56, 393, 56, 36}, corners(120, 0, 190, 45), 5);
    (void)p.crop(FOOT, {x0 + 56, 393, w - 112, 36}, corners(70, 0, 120, 45), 5);
}

// Indexed by Ui::tab, so the order must stay 0 hunting, 1 obtaining, 2 buff, as window() picks the
// tab's contents by the same numbers.
constexpr std::array<std::string_view, 3> TAB_KEYS = {"helper_ui.hunting", "helper_ui.obtaining", "helper_ui.buff"};

// The close button stands `inset` in from the right edge, out of a phone's rounded corner.
void close_and_tabs(ui::Paint& p, const Columns& k, std::uint8_t tab, float inset) {
    const float c = k.x1 - 4 - inset - 45;
    sounding(p, p.crop("newui_exit_00.OZT", {c, 0, 45, 36.25f}, cell(0, 0, 36, 29), 8), Ctl::of(Ctl::Kind::Close));
    // The three tabs share the strip from 7 inside the left edge to 6 before the close button,
    // less two gaps of 1. On a panel from 0 to 292 with no inset the button starts at 243, so a
    // tab is (243 - 6 - 7 - 2) / 3 = 76 wide and the last one ends at 237.
    const float tw = (c - 6 - (k.x0 + 7) - 2) / 3;
    for (std::uint8_t i = 0; i < 3; ++i) {
        const float x = k.x0 + 7 + float(i) * (tw + 1);
        const bool on = tab == i;
        sounding(p, p.crop("newui_guild_tab04.OZT", {x, 2, tw, 31}, on ? cell(0, 22, 56, 22) : cell(0, 0, 56, 22), 6), Ctl::tab(i));
        const Entity t = p.bold(tr(TAB_KEYS[i]), {x, 10.3f, tw}, on ? WHITE : GREY181, ui::CENTRE, 9);
        // WordBoundary lets a title too long for its tab wrap between words instead of running
        // into the next tab.
        p.entity(t).insert(hud::FontScale{SCALE}).insert(eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary});
    }
}

// The classic window's label size: a gear label shrinks no further, it takes two lines instead.
constexpr float LABEL_FLOOR = 0.75f;

// A text at the panel's size in its room, shrunk to the classic size where it is too long and
// cut beyond that: on a narrow panel the left column's texts ran on into the right column.
void fitted(ui::Paint& p, std::string_view s, Line at, Color colour) {
    // A caller may pass a negative width when its label has used up the line; it counts as no
    // room. The test on wide avoids dividing by zero for an empty text.
    const float room = std::max(at.w, 0.0f), wide = ui::text_width(s, false);
    // A text 100 wide in a room of 90 is drawn at 0.9. In a room of 60 it would need 0.6, so it
    // stays at 0.75 and is cut.
    const float fit = wide > 0 ? std::clamp(room / wide, LABEL_FLOOR, SCALE) : SCALE;
    // ellipsize measures at scale 1, hence room / fit: 60 at 0.75 lets 80 units through. A line is
    // 12 high at scale 1, so moving down by 6 * (SCALE - fit) keeps a shrunk text on the same
    // middle as its neighbours.
    label(p, ui::ellipsize(s, false, room / fit), {at.x, at.y + 6 * (SCALE - fit), room}, colour, 9, fit);
}

// [SECTION] Hunting

void home_line(ui::Paint& p, const Columns& k, const Run& run) {
    // Home is shown as a position just while the helper runs. Before that the line says that home
    // will be where it is started, and there is no Set button.
    if (!run.running) {
        text(p, tr("helper_ui.home_where_you_start_it"), {k.Y, 213, k.X}, GREY181);
        return;
    }
    const std::string s = i18n::fill(tr("helper_ui.home_x_y"), {{"x", run.home.x}, {"y", run.home.y}});
    // The button follows the text, whose length changes with the coordinates, so the text's width
    // has to be taken at the drawn scale.
    const float u = SCALE * ui::text_width(s, false);
    text(p, s, {k.Y, 213, u + 4}, WHITE);
    labelled_at(p, CLEARNESS, {k.Y + u + 12, 205.2f, 64, 30}, tr("helper_ui.set"), Ctl::of(Ctl::Kind::SetHome), 12);
}

void mode_line(ui::Paint& p, const Columns& k, const helper::Config& c, const Inputs& in) {
    using helper::Mode;
    const float Y = k.Y, X = k.X;
    // One mode's controls are drawn at a time in the two lines under the chips, y 167 to 200 and
    // about 213. mode_of settles which, so several mode settings being on at once still gives one
    // layout.
    switch (mode_of(c)) {
        case Mode::Stand: {
            const std::string_view again = tr("helper_ui.return_home_after");
            // The tick box is made just as wide as its label needs. The field starts 4 after it
            // and is 54 wide, and the "s" stands 4 after the field, which is where t + 62 comes
            // from.
            const float t = tick_width(again);
            check(p, {Y, 167.2f, t}, c.home, again, Ctl::toggle(Flag::Kind::Home), true);
            number_field(p, "away", {Y + t + 4, 169.2f, 54, 30}, 45, 3);
            text(p, "s", {Y + t + 62, 177, 14}, WHITE);
            home_line(p, k, in.run);
            break;
        }
        case Mode::Roam: {
            // The stepper's returned width, 70 + 64 = 134, tells where the note beside it may
            // start and how much of the column is left for it.
            const float used = stepper(p, i18n::fill(tr("helper_ui.area_roam_size"), {{"roam_size", unsigned(c.roam_size)}}),
                                       Ctl::of(Ctl::Kind::Roam, -1), Ctl::of(Ctl::Kind::Roam, 1), true, Y, 169.2f, 70);
            text(p, tr("helper_ui.walks_on_to_monsters"), {Y + used + 8, 177, X - used - 8}, GREY181);
            std::string from;
            // Coordinates are printed once the helper runs and its area is known. Otherwise the
            // text speaks of the starting place, worded for a running or a stopped helper.
            if (in.run.running && in.extra.area_known)
                from = i18n::fill(tr("helper_ui.roams_from_x_y"), {{"x", in.extra.centre.x}, {"y", in.extra.centre.y}});
            else
                from = tr(in.run.running ? "helper_ui.roams_from_where_you_started" : "helper_ui.roams_from_where_you_start");
            text(p, from, {Y, 213, X}, GREY181);
            break;
        }
        case Mode::Gather: {
            // Gathering works with an area skill in the basic slot. Without one the stepper is
            // greyed, and a red line saying so takes the place of the home line, which uses the
            // same y.
            const bool area = helper::area_basic(c, in.book);
            const float used = stepper(p, i18n::fill(tr("helper_ui.stack_stack"), {{"stack", unsigned(c.stack)}}),
                                       Ctl::of(Ctl::Kind::Stack, -1), Ctl::of(Ctl::Kind::Stack, 1), area, Y, 169.2f, 70);
            text(p, tr("helper_ui.pulls_inside_range"), {Y + used + 8, 177, X - used - 8}, GREY181);
            if (area) home_line(p, k, in.run);
            else text(p, tr("helper_ui.needs_an_area_skill_as"), {Y, 213, X}, RED);
            break;
        }
        // Following has nothing to set here, so both lines are notes.
        case Mode::Follow:
            text(p, tr("helper_ui.goes_where_the_party_leader"), {Y, 177, X}, GREY181);
            text(p, tr("helper_ui.hunts_within_range_of_them"), {Y, 213, X}, GREY181);
            break;
    }
}

// The index is the numeric value of helper::Mode: mode_chips casts in both directions, so a
// reordered enum needs this list reordered with it.
constexpr std::array<std::string_view, 4> MODE_KEYS = {"helper_ui.stand", "helper_ui.roam", "helper_ui.gather", "helper_ui.follow"};

void mode_chips(ui::Paint& p, const Columns& k, const helper::Config& c) {
    // Four chips with three gaps of 6 fill the inner width: an inner width of 142 gives chips of
    // 31.
    const float cw = (k.X - 18) / 4;
    // Taken from mode_of and not from the single settings, so exactly one chip is marked.
    const std::size_t now = std::size_t(mode_of(c));
    for (std::size_t i = 0; i < 4; ++i) {
        const float x = k.Y + float(i) * (cw + 6);
        sounding(p, p.crop(CLEARNESS, {x, 133.2f, cw, 30}, cell(0, 0, 38, 24), 8), Ctl::set_mode(helper::Mode(i)));
        const bool current = now == i;
        // The mark is four thin quads, 1.5 thick, laid on layer 9 over the chip's picture on layer
        // 8. The lower edge is at 133.2 + 30 - 1.5 = 161.7.
        if (current)
            for (Box b : {Box{x, 133.2f, cw, 1.5f}, Box{x, 161.7f, cw, 1.5f}, Box{x, 133.2f, 1.5f, 30}, Box{x + cw - 1.5f, 133.2f, 1.5f, 30}})
                (void)p.quad(b, ORANGE, 9);
        centred(p, tr(MODE_KEYS[i]), {x, 141, cw}, current ? ORANGE : WHITE, 9, SCALE);
    }
}

// n is 1 or 2 and indexes skills, delay and cond directly; slot 0 is the basic skill, which
// hunting() draws itself.
void activation(ui::Paint& p, const Columns& k, const Ui& ui, const helper::Config& c, const Inputs& in, std::uint8_t n) {
    // The blocks are 108 apart: a is 110.2 for skill 1 and 218.2 for skill 2. Everything in a
    // block is placed from a, so a block moves as one.
    const float a = 110.2f + 108 * float(n - 1), Z = k.Z, W = k.W;
    (void)p.quad({Z + 10, a - 5, k.X, 1}, Color::linear8(255, 255, 255, 31), 8);
    const Slot s{Slot::Kind::Skill, n};
    wide::slot(p, c.skills[n], s, open_slot(ui, s), greyed_in(in, c.skills[n]), Z + 10, a + 4);
    text(p, i18n::fill(tr("helper_ui.activation_skill_k"), {{"k", unsigned(n)}}), {Z + 64, a + 1.8f, W - 74}, ORANGE);
    const std::string_view delay = tr("helper_ui.delay");
    const float t = tick_width(delay);
    // As with the home line, the tick box ends with its label so that the number field can stand
    // right after it.
    check(p, {Z + 64, a + 18, t}, c.delay[n], delay, Ctl::toggle(Flag::Kind::Delay, n), true);
    number_field(p, n == 1 ? "d1" : "d2", {Z + 64 + t + 4, a + 20, 54, 30}, 45, 3);
    // W - 170 ends the tick box's press area at Z + W - 106, 6 before the Setting button, so the
    // two never compete for a press.
    check(p, {Z + 64, a + 56, W - 170}, c.cond[n], tr("helper_ui.condition"), Ctl::toggle(Flag::Kind::Cond, n), true);
    // Opens the page of this skill, which window() then draws in place of the tab.
    labelled_at(p, CLEARNESS, {Z + W - 100, a + 58, 90, 30}, tr("helper_ui.setting"), Ctl::setting({Page::Kind::Skill, n}), 12);
}

void hunting(ui::Paint& p, const Columns& k, const Ui& ui, const helper::Config& c, const Inputs& in) {
    const float U = k.U, W = k.W, X = k.X, Y = k.Y, Z = k.Z;
    // The left boxes run 41.2 to 123.2, 127.2 to 241.2 and 245.2 to 325.2, and the right one down
    // to 389, clear of the foot at 393. A box that grows has to push the ones below it.
    back(p, {U, 41.2f, W, 82});
    text(p, tr("helper_ui.range"), {Y, 57, X - 110}, WHITE);
    // The stepper is 40 + 64 = 104 wide and starts 118 before the column's right edge; the "range"
    // text, X - 110 wide, stops 2 before it.
    stepper(p, std::to_string(c.hunt_range), Ctl::of(Ctl::Kind::Hunt, -1), Ctl::of(Ctl::Kind::Hunt, 1), true, U + W - 118, 49.2f, 40);
    check(p, {Y, 83.2f, X - 96}, c.potion, tr("helper_ui.use_potion"), Ctl::toggle(Flag::Kind::Potion), true);
    labelled_at(p, CLEARNESS, {U + W - 100, 85.2f, 90, 30}, tr("helper_ui.setting"), Ctl::setting({Page::Kind::Potion, 0}), 12);

    back(p, {U, 127.2f, W, 114});
    mode_chips(p, k, c);
    mode_line(p, k, c, in);

    back(p, {U, 245.2f, W, 80});
    check(p, {Y, 251.2f, X}, c.swing, tr("helper_ui.attack"), Ctl::toggle(Flag::Kind::Swing), true);
    // Indented by 30 to stand under the tick box's label instead of under the box.
    text(p, tr("helper_ui.attack_note"), {Y + 30, 295, X - 30}, GREY150);

    back(p, {Z, 41.2f, W, 347.8f});
    const Slot basic{Slot::Kind::Skill, 0};
    wide::slot(p, c.skills[0], basic, open_slot(ui, basic), greyed_in(in, c.skills[0]), Z + 10, 47.2f);
    text(p, tr("helper_ui.basic_skill"), {Z + 64, 49, W - 74}, ORANGE);
    // Class code 2 gets the combo tick box; for other classes a note fills the same place, so
    // nothing below moves.
    if (in.class_code == 2)
        check(p, {Z + 64, 65.2f, W - 74}, c.combo, tr("helper_ui.combo_1_2_3"), Ctl::toggle(Flag::Kind::Combo), true);
    else
        text(p, tr("helper_ui.it_s_every_swing_or"), {Z + 64, 72, W - 74}, GREY181);
    // Starts at 1 because slot 0 was drawn above as the basic skill.
    for (std::uint8_t n = 1; n <= 2; ++n) activation(p, k, ui, c, in, n);
}

// [SECTION] Obtaining

constexpr std::array<std::string_view, 4> ROW_KEYS = {"helper.weapons", "helper.armour_shields", "helper.wings", "helper.rings_pendants"};


// The label split at the space that leaves the shorter longer line; no space: one line.
std::array<std::string, 2> halves(std::string_view s) {
    // The unsplit text is the first candidate, with an empty second half. That is also the result
    // when there is no space, and callers test for the empty half.
    std::array<std::string, 2> best{std::string(s), ""};
    float widest = ui::text_width(s, false);
    // Tries each space in turn. Counting one unit a letter, "rings and pendants" splits into 5 and
    // 12 or into 9 and 8; the second wins because its longer line is 9. Equal results keep the
    // earlier split.
    for (std::size_t at = s.find(' '); at != std::string_view::npos; at = s.find(' ', at + 1)) {
        const std::string_view a = s.substr(0, at), b = s.substr(at + 1);
        const float w = std::max(ui::text_width(a, false), ui::text_width(b, false));
        if (w < widest) best = {std::string(a), std::string(b)}, widest = w;
    }
    return best;
}

// The size a gear label fits `room` at: the panel's when it fits, else shrunk, else on two lines.
float label_scale(std::string_view s, float room) {
    const float one = ui::text_width(s, false);
    // One line is preferred as long as 0.75 is enough for it. In a room of 90 a label 100 wide
    // gives 0.9; one 130 wide would still take 97.5 at 0.75 and goes on to two lines.
    if (LABEL_FLOOR * one <= room) return std::min(SCALE, room / one);
    const auto lines = halves(s);
    // Sized by the longer half: halves of at most 70 in a room of 90 could take 1.28 and are held
    // at 1.2. If even 0.75 is too large the floor stands, and row_label cuts the text.
    return std::clamp(room / std::max(ui::text_width(lines[0], false), ui::text_width(lines[1], false)), LABEL_FLOOR, SCALE);
}

// A gear row's label at `scale` in `room` beside its tick box, centred on the box: one line
// when it fits, else two; what still does not fit is cut.
void row_label(ui::Paint& p, std::string_view s, float x, float y, float room, float scale, Color colour) {
    // Half of the 34 high row of a tick box, which is also the middle of the 24 high box drawn 5
    // below its top.
    const float middle = y + 17;
    // The scale is the one shared by the four rows. A label that label_scale had to split is too
    // long for one line even at 0.75, so it comes out on two lines here at any shared size.
    if (scale * ui::text_width(s, false) <= room) {
        label(p, s, {x, middle - 6 * scale, room}, colour, 9, scale);
        return;
    }
    const auto lines = halves(s);
    // A line is 12 * scale high, so one line starts half of that above the middle and two lines a
    // whole one.
    const float top = lines[1].empty() ? middle - 6 * scale : middle - 12 * scale;
    for (std::size_t n = 0; n < 2 && !lines[n].empty(); ++n)
        label(p, ui::ellipsize(lines[n], false, std::max(room, 0.0f) / scale), {x, top + 12 * scale * float(n), room}, colour, 9,
              scale);
}

// Where a gear row's pieces stand. The level box stands just before the first tick column, as
// far right as it can, so the label keeps room enough to read; the label runs to 6 before the
// next thing right of it, the level box or a tick box.
struct RowPlaces {
    // next is the left edge of whatever stops the label; the label itself ends 6 before it.
    float level_x, label_x, next;
    // The first tick the row has: 0 skill, 1 luck, 2 option.
    std::uint8_t first_column;
};
RowPlaces places(const Columns& k, std::uint8_t i) {
    // Row 0 has all three ticks, rows 1 and 2 start at luck, and row 3 has the option alone. next
    // starts at R + 6, so with nothing in the way the label would run to R.
    RowPlaces r{k.R - 172, k.Z + 40, k.R + 6, std::uint8_t(i == 0 ? 0 : i == 3 ? 2 : 1)};
    // Row 3 has no level box, so its label may run on to the option tick at R - 34. With Z at 0
    // and R at 250, rows 0 to 2 have next 78 and a label room of 32, row 3 has next 216 and a room
    // of 170. Pieces left of the label's start are passed over, as they would give a negative
    // room.
    if (i < 3 && r.level_x > r.label_x) r.next = r.level_x;
    for (std::uint8_t j = r.first_column; j < 3; ++j)
        if (const float x = k.R - 122 + 44 * float(j); x > r.label_x) r.next = std::min(r.next, x);
    return r;
}

void gear_row(ui::Paint& p, const Columns& k, const helper::Config& c, std::uint8_t i, float scale) {
    const float y = 61.2f + 36 * float(i), R = k.R;
    const helper::Gear& g = c.gear[i];
    // Level and ticks can be changed while the row is on and pick-all is off. The row's own tick
    // box depends on pick-all alone, or a row switched off could not be switched on again.
    const bool active = g.on && !c.pick_all;
    const RowPlaces at = places(k, i);
    // The label is left empty because row_label draws it at the rows' common size. The press area
    // still covers it, ending 6 before the next piece.
    check(p, {k.Z + 10, y, at.next - k.Z - 16}, g.on, {}, Ctl::toggle(Flag::Kind::Row, i), !c.pick_all);
    row_label(p, tr(ROW_KEYS[i]), at.label_x, y, at.next - 6 - at.label_x, scale, c.pick_all ? GREY150 : WHITE);
    if (i < 3) {
        static constexpr std::array<std::string_view, 3> IDS = {"lv0", "lv1", "lv2"};
        const auto box = p.stretch(INPUT_NUMBER, {at.level_x, y + 2, 46, 30}, 8);
        // The entry field exists while the row is active. Otherwise the level is printed from the
        // settings as plain grey text in the same spot, so nothing can be typed.
        if (active) {
            panel_field(p, IDS[i], {at.level_x + 6, y + 9.5f, 37, 15.6f}, 2);
        } else {
            if (box) p.tint(*box, TINT_GREY);
            text(p, std::to_string(g.level), {at.level_x + 6, y + 9.8f, 36}, GREY110);
        }
    }
    for (std::uint8_t j = at.first_column; j < 3; ++j) {
        const bool on = j == 0 ? g.skill : j == 1 ? g.luck : g.option;
        const float x = R - 122 + 44 * float(j);
        const auto box = p.crop(CHECK, {x, y + 5, 24, 24}, on ? cell(0, 0, 15, 15) : cell(0, 15, 15, 15), 8);
        // These ticks have no label, so the press area is the box's own 24 wide column over the
        // full 34 of the row.
        if (active) sounding(p, p.quad({x, y, 24, 34}, CLEAR, 9), Ctl::toggle(Flag::Kind::Tick, i, j));
        else if (box) p.tint(*box, TINT_GREY);
    }
}

// A column too narrow for the rows' places, measured from its right edge (the narrowest panel's
// is 118 wide, the places take about 190): the rows stand on two lines each instead, the label
// over its level box and ticks, with the pieces at 0.6 of their size spread over the column.
constexpr float NARROW = 0.6f;
// R - 172 is the level box's left edge and Z + 76 lies 36 right of the label's start, so a wide
// row keeps a label room of at least 30. In column widths the limit is 258: below it the rows are
// stacked.
bool narrow(const Columns& k) { return k.R - 172 < k.Z + 76; }

// The narrow rows' columns: the level box at the column's inner left, the three ticks spread
// over the rest of it.
struct NarrowPlaces {
    // first_tick and pitch describe three equal columns up to the inner right edge; tick_x centres
    // a tick in its column, and the headers use the same columns.
    float level_x, level_w, tick_w, first_tick, pitch;
};
NarrowPlaces narrow_places(const Columns& k) {
    // On the narrowest panel, Q 161 and R 259.2, the level box is 27.6 wide and a tick 14.4. The
    // ticks' columns start at 194.6 and are 21.5 wide.
    const float level_w = 46 * NARROW, tick_w = 24 * NARROW, first = k.Q + level_w + 6;
    return {k.Q, level_w, tick_w, first, (k.R - first) / 3};
}
float tick_x(const NarrowPlaces& n, std::uint8_t j) { return n.first_tick + n.pitch * float(j) + (n.pitch - n.tick_w) / 2; }

void narrow_headers(ui::Paint& p, const Columns& k) {
    const NarrowPlaces n = narrow_places(k);
    const auto header = [&](std::string_view key, float x, float w) {
        const std::string_view s = tr(key);
        const float wide = ui::text_width(s, false);
        // Headers are at most 0.85 and shrink to their column. An empty text has no width to
        // divide by and keeps 0.85.
        centred(p, s, {x, 47.2f, w}, GREY181, 9, wide > 0 ? std::min(0.85f, w / wide) : 0.85f);
    };
    header("helper_ui.least", n.level_x, n.level_w);
    header("helper_ui.skill", n.first_tick, n.pitch);
    header("helper_ui.luck", n.first_tick + n.pitch, n.pitch);
    header("helper_ui.option", n.first_tick + 2 * n.pitch, n.pitch);
}

void narrow_row(ui::Paint& p, const Columns& k, const helper::Config& c, std::uint8_t i, float scale) {
    // A row is 36 high: label and row tick in the upper 17, level box and ticks in the 18 below.
    // That ends 1 before the next row.
    const float y = 61.2f + 36 * float(i), under = y + 17;
    const helper::Gear& g = c.gear[i];
    const bool active = g.on && !c.pick_all, free = !c.pick_all;
    const NarrowPlaces n = narrow_places(k);
    const auto tick = [&](float x, float top, bool on) {
        return p.crop(CHECK, {x, top, n.tick_w, n.tick_w}, on ? cell(0, 0, 15, 15) : cell(0, 15, 15, 15), 8);
    };
    const auto row_box = tick(k.Q, y + 1, g.on);
    // The upper half is one press area from edge to edge, so the label switches the row too. It is
    // 16 high and stops short of the lower line, whose ticks have their own areas.
    if (free) sounding(p, p.quad({k.Q, y, k.R - k.Q, 16}, CLEAR, 9), Ctl::toggle(Flag::Kind::Row, i));
    else if (row_box) p.tint(*row_box, TINT_GREY);
    const float label_x = k.Q + n.tick_w + 4, room = k.R - label_x;
    const std::string_view s = tr(ROW_KEYS[i]);
    // y + 8.2 is the middle of the row's tick, 14.4 high and 1 below y. The room is divided by the
    // scale because ellipsize measures at scale 1.
    label(p, ui::ellipsize(s, false, std::max(room, 0.0f) / scale), {label_x, y + 8.2f - 6 * scale, room},
          c.pick_all ? GREY150 : WHITE, 9, scale);
    if (i < 3) {
        static constexpr std::array<std::string_view, 3> IDS = {"lv0", "lv1", "lv2"};
        const auto box = p.stretch(INPUT_NUMBER, {n.level_x, under, n.level_w, 18}, 8);
        if (active) {
            panel_field(p, IDS[i], {n.level_x + 4, under + 1.2f, n.level_w - 6, 15.6f}, 2);
        } else {
            if (box) p.tint(*box, TINT_GREY);
            text(p, std::to_string(g.level), {n.level_x + 4, under + 1.5f, n.level_w - 6}, GREY110);
        }
    }
    // The same choice of first column as in places(); a change to one has to be made in the other.
    for (std::uint8_t j = i == 0 ? 0 : i == 3 ? 2 : 1; j < 3; ++j) {
        const bool on = j == 0 ? g.skill : j == 1 ? g.luck : g.option;
        const float x = tick_x(n, j);
        const auto box = tick(x, under + 1.8f, on);
        // The area is 2 wider than the small tick on both sides, to be easier to hit. That makes
        // 18.4, still under the 21.5 pitch of the narrowest panel, so neighbouring areas do not
        // overlap.
        if (active) sounding(p, p.quad({x - 2, under, n.tick_w + 4, 18}, CLEAR, 9), Ctl::toggle(Flag::Kind::Tick, i, j));
        else if (box) p.tint(*box, TINT_GREY);
    }
}

// The four rows, their labels at one size: the size the tightest of them fits.
void gear_rows(ui::Paint& p, const Columns& k, const helper::Config& c) {
    // Starts at the panel's size and can only be lowered by the rows. Either the narrow or the
    // wide rows are drawn, never both, so the field ids lv0 to lv2 are used at most once a frame.
    float scale = SCALE;
    if (narrow(k)) {
        // Must equal the label room that narrow_row works out, or the common size would not match
        // what is drawn.
        const float room = k.R - (k.Q + 24 * NARROW + 4);
        for (std::string_view key : ROW_KEYS)
            if (const float w = ui::text_width(tr(key), false); w > 0) scale = std::min(scale, room / w);
        // With a room of 79.8 a label 90 wide asks for 0.89. One of 120 asks for 0.67, is raised
        // to 0.75, and narrow_row then cuts it.
        scale = std::max(scale, LABEL_FLOOR);
        narrow_headers(p, k);
        for (std::uint8_t i = 0; i < 4; ++i) narrow_row(p, k, c, i, scale);
        return;
    }
    for (std::uint8_t i = 0; i < 4; ++i) {
        const RowPlaces at = places(k, i);
        // Sizes are settled for all four rows before any is drawn, because the last row may be the
        // one that lowers them.
        scale = std::min(scale, label_scale(tr(ROW_KEYS[i]), at.next - 6 - at.label_x));
    }
    centred(p, tr("helper_ui.least"), {k.R - 176, 47.2f, 58}, GREY181, 9, 0.85f);
    // The tick headers are 44 wide, the distance between ticks, and centred over them: this one at
    // R - 110, the middle of the tick at R - 122.
    centred(p, tr("helper_ui.skill"), {k.R - 132, 47.2f, 44}, GREY181, 9, 0.85f);
    centred(p, tr("helper_ui.luck"), {k.R - 88, 47.2f, 44}, GREY181, 9, 0.85f);
    centred(p, tr("helper_ui.option"), {k.R - 44, 47.2f, 44}, GREY181, 9, 0.85f);
    for (std::uint8_t i = 0; i < 4; ++i) gear_row(p, k, c, i, scale);
}

void names_area(ui::Paint& p, const Columns& k, const Ui& ui, const helper::Config& c) {
    const float Z = k.Z, X = k.X, R = k.R;
    // The list matters when named items are picked up and pick-all is off. In any other case it
    // stays readable, but field, buttons, rows and scroll keys take no press.
    const bool enabled = c.extra && !c.pick_all;
    back(p, {Z, 217.2f, k.W, 171.8f});
    const auto input = p.stretch(INPUT_STRING, {Z + 10, 225.2f, X - 158, 30}, 8);
    // The field takes up to NAME_BYTES. Its id "name" is where add_name() finds the typed text.
    if (enabled) panel_field(p, "name", {Z + 16, 232.7f, X - 167, 15.6f}, helper::NAME_BYTES);
    else if (input) p.tint(*input, TINT_DIM);
    button(p, {Z + 10 + X - 152, 225.2f, 72, 30}, tr("helper_ui.add"), Ctl::of(Ctl::Kind::Add), enabled);
    button(p, {Z + 86 + X - 152, 225.2f, 72, 30}, tr("helper_ui.delete"), Ctl::of(Ctl::Kind::Delete), enabled);

    (void)p.quad({Z + 10, 259.2f, X - 44, 90}, Color::linear8(0, 0, 0, 140), 8);
    const std::size_t count = c.names.size();
    // Holds the list so that its last page stays full: with 7 names and a scroll of 5 it starts at
    // 3 and shows 3 to 6. Up to 4 names start at 0, and the test before the subtraction keeps the
    // unsigned difference from wrapping. ui.scroll itself is not changed here.
    const std::size_t first = std::min(count > NAMES_SHOWN ? count - NAMES_SHOWN : 0, ui.scroll);
    for (std::size_t n = 0; n < NAMES_SHOWN && first + n < count; ++n) {
        const float y = 22 * float(n);
        // ui.row is optional, and an empty one equals no index, so without a selection no row is
        // marked.
        const bool picked = enabled && ui.row == first + n;
        const Entity row = p.quad({Z + 11, 260.2f + y, X - 46, 22}, picked ? Color::linear8(80, 80, 160, 160) : CLEAR, 8);
        // Carries the index in the whole list, not the place on screen, so a press means the same
        // name however far the list is scrolled.
        if (enabled) pressing(p, row, Ctl::of(Ctl::Kind::Row, std::int32_t(first + n)));
        text(p, c.names[first + n], {Z + 16, 264 + y, X - 54}, enabled ? WHITE : GREY120);
    }
    const Color key = Color::linear8(255, 255, 255, enabled ? 28 : 12);
    // The two keys are 44 high with a gap of 2 and together match the 90 of the list beside them.
    const Entity up = p.quad({R - 38, 259.2f, 38, 44}, key, 8);
    const Entity down = p.quad({R - 38, 305.2f, 38, 44}, key, 8);
    if (enabled) {
        pressing(p, up, Ctl::of(Ctl::Kind::Scroll, -1));
        pressing(p, down, Ctl::of(Ctl::Kind::Scroll, 1));
    }
    centred(p, "^", {R - 38, 272.8f, 38}, enabled ? WHITE : GREY120, 9, 1.4f);
    centred(p, "v", {R - 38, 318.8f, 38}, enabled ? WHITE : GREY120, 9, 1.4f);
    text(p, i18n::fill(tr("helper_ui.names_12_names"), {{"names", count}}), {Z + 10, 356, X}, GREY181);
}

void obtaining(ui::Paint& p, const Columns& k, const Ui& ui, const helper::Config& c) {
    const float U = k.U, W = k.W, X = k.X, Y = k.Y;
    back(p, {U, 41.2f, W, 82});
    text(p, tr("helper_ui.range"), {Y, 57, X - 110}, WHITE);
    stepper(p, std::to_string(c.pick_range), Ctl::of(Ctl::Kind::Pick, -1), Ctl::of(Ctl::Kind::Pick, 1), true, U + W - 118, 49.2f, 40);
    const std::string_view repair = tr("helper_ui.repair");
    check(p, {Y, 83.2f, X}, c.repair, repair, Ctl::toggle(Flag::Kind::Repair), true);
    const float t = tick_width(repair);
    // Both sentences go on one line in what the tick box's label leaves over; fitted() shrinks or
    // cuts them, as a long translation can leave little or nothing.
    fitted(p, std::string(tr("helper_ui.mends_gear")) + " " + std::string(tr("helper_ui.half_durability")),
           {Y + t + 6, 93, X - t - 6}, GREY181);

    back(p, {U, 127.2f, W, 114});
    // While pick-all is on, the single choices decide nothing, so they are greyed but keep showing
    // their values.
    const bool free = !c.pick_all;
    const float half = X / 2;
    // The label is drawn by fitted() and not by check(), which does not shrink, at check()'s own
    // offset of 30 and 9.8. Its room is the press area's width less 30: on the narrowest panel
    // half is 49.1 and 15.1 is left.
    const auto tick = [&](float x, float y, bool on, std::string_view key, Flag::Kind kind, bool enabled) {
        check(p, {x, y, half - 4}, on, {}, Ctl::toggle(kind), enabled);
        fitted(p, tr(key), {x + 30, y + 9.8f, half - 34}, enabled ? WHITE : GREY150);
    };
    tick(Y, 133.2f, c.jewel, "helper_ui.jewel_gem", Flag::Kind::Jewel, free);
    tick(Y + half, 133.2f, c.exc, "helper_ui.excellent", Flag::Kind::Exc, free);
    tick(Y, 167.2f, c.set, "helper_ui.ancient", Flag::Kind::Set, free);
    tick(Y + half, 167.2f, c.zen, "helper_ui.zen", Flag::Kind::Zen, free);
    tick(Y, 201.2f, c.extra, "helper_ui.named_items", Flag::Kind::Extra, free);
    // Stays enabled whatever the settings are; greyed like the others it could not be switched off
    // again.
    tick(Y + half, 201.2f, c.pick_all, "helper_ui.pick_all", Flag::Kind::PickAll, true);

    back(p, {k.Z, 41.2f, W, 172});
    gear_rows(p, k, c);
    names_area(p, k, ui, c);
}

// [SECTION] Buff

void raven_box(ui::Paint& p, const Columns& k, const helper::Config& c, const Raven& raven) {
    const float U = k.U, W = k.W, X = k.X, Y = k.Y;
    back(p, {U, 256.2f, W, 114});
    check(p, {Y, 262.2f, X - 40}, c.raven, tr("helper_ui.use_dark_raven"), Ctl::toggle(Flag::Kind::Raven), true);
    (void)icon_sized(p, {U + W - 34, 264.2f, 24, 30}, std::uint16_t(skills::FIRST_PET_COMMAND + std::min<std::uint8_t>(raven.order, 3)));
    constexpr std::array<std::string_view, 4> ORDERS = {"helper_ui.raven_basic", "helper_ui.raven_random", "helper_ui.raven_with_owner",
                                                        "helper_ui.raven_target"};
    // Two by two: v % 2 picks the column and v < 2 the upper line, so 1 is top right and 2 bottom
    // left. v is both what raven_mode is compared with and what the press carries, so ORDERS must
    // follow the setting's numbering.
    for (std::uint8_t v = 0; v < 4; ++v)
        radio(p, {Y + (v % 2 ? X / 2 : 0), v < 2 ? 296.2f : 330.2f, X / 2}, c.raven_mode == v, tr(ORDERS[v]), Ctl::of(Ctl::Kind::Raven, v));
}

void party_box(ui::Paint& p, const Columns& k, const Ui& ui, const helper::Config& c, bool heal) {
    const float Q = k.Q, X = k.X;
    // With healing known, the box for healing yourself takes 41.2 to 117.2 and this one moves
    // below it. Without, it starts at the top and is 127 high, level with the left column's first
    // box.
    const float o = heal ? 121.2f : 41.2f;
    back(p, {k.Z, o, k.W, heal ? 159.0f : 127.0f});
    text(p, tr("helper_ui.party_buffs"), {Q, o + 7.8f, X}, LIGHT_GREEN);
    for (std::uint8_t n = 0; n < 3; ++n) {
        const Slot s{Slot::Kind::Party, n};
        wide::slot(p, c.party_buffs[n], s, open_slot(ui, s), false, Q + 52 * float(n), o + 24);
    }
    if (heal) {
        // Both buttons show the one setting ee, and each carries the value it stands for instead
        // of a toggle.
        radio(p, {Q + 172, o + 16, 70}, !c.ee, "AE", Ctl::with(Ctl::Kind::Ee, false));
        radio(p, {Q + 172, o + 51, 70}, c.ee, "EE", Ctl::with(Ctl::Kind::Ee, true));
    }
    check(p, {Q, o + 83, X / 2 - 4}, c.party_buff, tr("helper_ui.buff_party"), Ctl::toggle(Flag::Kind::PartyBuff), true);
    // What follows needs the taller box, which is drawn just for heal.
    if (!heal) return;
    check(p, {Q + X / 2, o + 83, X / 2}, c.party_heal, tr("helper_ui.heal_party_at"), Ctl::toggle(Flag::Kind::PartyHeal), true);
    bar(p, {Q, o + 121, k.B}, c.party_heal_at, Level::Party);
}

void buff_tab(ui::Paint& p, const Columns& k, const Ui& ui, const helper::Config& c, const Inputs& in) {
    const float U = k.U, W = k.W, X = k.X, Y = k.Y;
    // The tab's make-up follows the known skills: any id from 29 to 37 brings the summon controls,
    // and 26 the healing ones.
    const bool summon = std::ranges::any_of(in.known, [](std::uint16_t s) { return s >= 29 && s <= 37; });
    const bool heal = knows(in, 26);
    back(p, {U, 41.2f, W, 127});
    text(p, tr("helper_ui.buffs_on_you"), {Y, 49, X}, GOLD);
    for (std::uint8_t n = 0; n < 3; ++n) {
        const Slot s{Slot::Kind::Buff, n};
        wide::slot(p, c.buffs[n], s, open_slot(ui, s), false, Y + 52 * float(n), 65.2f);
    }
    // Without a summon skill a note takes the tick boxes' line, and the box keeps its size.
    if (summon) {
        // Over its slot, level with the other heading: beside the slot it ran out of the box.
        text(p, tr("helper_ui.summon"), {Y + 172, 49, X - 172}, LIGHT_BLUE);
        const Slot s{Slot::Kind::Summon, 0};
        wide::slot(p, c.summon, s, open_slot(ui, s), false, Y + 172, 65.2f);
        check(p, {Y, 124.2f, X / 2 - 4}, c.buff_summon, tr("helper_ui.buff_summon"), Ctl::toggle(Flag::Kind::BuffSummon), true);
        check(p, {Y + X / 2, 124.2f, X / 2}, c.auto_summon, tr("helper_ui.resummon"), Ctl::toggle(Flag::Kind::AutoSummon), true);
    } else {
        text(p, tr("helper_ui.cast_on_you_whenever_one"), {Y, 134, X}, GREY181);
    }

    back(p, {U, 172.2f, W, 80});
    // This and the next option button are the two values of recast_early, so one of them is marked
    // at any time.
    radio(p, {Y, 178.2f, X}, c.recast_early, tr("helper_ui.recast_before_they_run_out"), Ctl::with(Ctl::Kind::Recast, true));
    const std::string_view every = tr("helper_ui.recast_every");
    const float t = tick_width(every);
    // Just as wide as its label, since the seconds field follows on the same line and must get its
    // own presses.
    radio(p, {Y, 212.2f, t}, !c.recast_early, every, Ctl::with(Ctl::Kind::Recast, false));
    number_field(p, "every", {Y + t + 4, 214.2f, 54, 30}, 45, 3);
    text(p, "s", {Y + t + 62, 222, 14}, WHITE);
    if (in.raven.shown) raven_box(p, k, c, in.raven);

    if (heal) {
        back(p, {k.Z, 41.2f, W, 76});
        check(p, {k.Q, 47.2f, X}, c.heal, tr("helper_ui.heal_yourself"), Ctl::toggle(Flag::Kind::Heal), true);
        bar(p, {k.Q, 85.2f, k.B}, c.heal_at, Level::Heal);
    }
    party_box(p, k, ui, c, heal);
}

// [SECTION] Pages

void page(ui::Paint& p, const Columns& k, const Page& page, const helper::Config& c) {
    const float U = k.U, W = k.W, X = k.X, Y = k.Y, Z = k.Z, Q = k.Q;
    // The index is used on cond_attacked and near below, so a larger one is held at 2.
    const std::uint8_t n = std::min<std::uint8_t>(page.index, 2);
    const std::string title = page.kind == Page::Kind::Potion
                                  ? std::string(tr("helper_ui.auto_recovery"))
                                  : i18n::fill(tr("helper_ui.activation_skill_k_2"), {{"k", unsigned(n)}});
    // The width stops the title 10 before the Back button, and NoWrap keeps it on one line above
    // the boxes.
    const Entity t = p.bold(title, {U, 45.2f, Z + W - U - 110}, ORANGE, ui::LEFT, 9);
    p.entity(t).insert(hud::FontScale{SCALE}).insert(eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap});
    // Back carries the same Setting control, page included, as the button that opened the page.
    labelled_at(p, CLEARNESS, {Z + W - 100, 41.2f, 100, 30}, tr("helper_ui.back"), Ctl::setting(page), 12);
    if (page.kind == Page::Kind::Potion) {
        back(p, {U, 77.2f, W, 86});
        text(p, tr("helper_ui.drink_a_healing_potion"), {Y, 85, X}, GOLD);
        text(p, tr("helper_ui.when_life_falls_below"), {Y, 105, X}, WHITE);
        bar(p, {Y, 127.2f, k.B}, c.potion_at, Level::Potion);
        back(p, {Z, 77.2f, W, 86});
        text(p, tr("helper_ui.drink_a_mana_potion"), {Q, 85, X}, GOLD);
        text(p, tr("helper_ui.when_mana_falls_below"), {Q, 105, X}, WHITE);
        bar(p, {Q, 127.2f, k.B}, c.mana_at, Level::Mana);
        return;
    }
    back(p, {U, 77.2f, W, 100});
    text(p, tr("helper_ui.use_it_when"), {Y, 85, X}, GOLD);
    // The pair shows one setting: false for a monster in range, true for one that attacks.
    radio(p, {Y, 101.2f, X}, !c.cond_attacked[n], tr("helper_ui.a_monster_is_in_hunting"), Ctl::attacking(n, false));
    radio(p, {Y, 135.2f, X}, c.cond_attacked[n], tr("helper_ui.a_monster_attacks_me"), Ctl::attacking(n, true));
    back(p, {Z, 77.2f, W, 100});
    text(p, tr("helper_ui.with_at_least"), {Q, 85, X}, GOLD);
    // near holds the choice 0 to 3, not the number of monsters: the labels add 2, so choice 0
    // reads "2" and choice 3 reads "5".
    for (std::uint8_t j = 0; j < 4; ++j)
        radio(p, {Q + 62 * float(j), 101.2f, 60}, c.near[n] == j, std::to_string(j + 2), Ctl::more(n, j));
    text(p, tr("helper_ui.monsters_near_me"), {Q, 145, X}, GREY181);
}

// [SECTION] Foot

void foot(ui::Paint& p, const Columns& k, const helper::Config& c, const Inputs& in) {
    constexpr std::string_view BUTTON = "InGameShop/ingame_Bt03.OZT";
    // Start and Stop are one control; just the label depends on whether the helper runs.
    labelled_at(p, BUTTON, {k.U, 396, 110, 30}, tr(in.run.running ? "helper_ui.stop" : "helper_ui.start"), Ctl::of(Ctl::Kind::Play), 12);
    labelled_at(p, BUTTON, {k.V - 206, 396, 100, 30}, tr("helper_ui.reset"), Ctl::of(Ctl::Kind::Reset), 12);
    labelled_at(p, BUTTON, {k.V - 100, 396, 100, 30}, tr("helper_ui.save"), Ctl::of(Ctl::Kind::Save), 12);
    const auto [first, second] = cost_lines(in.level, c, helper::area_basic(c, in.book), in.extra.golden, in.run.seconds);
    // The cost lines get what lies between the buttons, 6 clear on both sides: Start ends at U +
    // 110 and Reset begins at V - 206.
    const float x = k.U + 116, w = k.V - k.U - 328;
    // One line: wrapped, the golden member's note would fall over the hour line below.
    const float wide = ui::text_width(first, false), room = w - 4;
    centred(p, first, {x, 396, w}, ORANGE, 9, wide > room ? room / wide : 1.0f);
    centred(p, second, {x, 413.3f, w}, GOLD, 9, 0.95f);
}

// [SECTION] Picker

void picker(ui::Paint& p, const Slot& which, const Inputs& in, const ui::Rect& panel) {
    // The list begins with 0, no skill, so there is a square to empty the slot with even when
    // nothing fits.
    const std::vector<std::uint16_t> offered = choices(which.kind, in.known, in.book);
    const PickerBox pb = picker_box(offered.size(), panel);
    const Box b = pb.box;
    // Passes the entity through so that it can wrap each drawing call. The picker's pieces carry
    // OnTop and use layers 28 to 31, above the panel's 4 to 9.
    const auto top = [&](std::optional<Entity> e) {
        if (e) p.entity(*e).insert(windows::OnTop{});
        return e;
    };
    (void)top(p.quad(b, Color::linear8(10, 8, 6, 235), 28));
    (void)top(p.stretch("newui_item_table01(L).OZT", {b.x, b.y, 14, 14}, 29));
    (void)top(p.stretch("newui_item_table01(R).OZT", {b.x + b.w - 14, b.y, 14, 14}, 29));
    (void)top(p.stretch("newui_item_table02(L).OZT", {b.x, b.y + b.h - 14, 14, 14}, 29));
    (void)top(p.stretch("newui_item_table02(R).OZT", {b.x + b.w - 14, b.y + b.h - 14, 14, 14}, 29));
    for (std::size_t i = 0; i < offered.size(); ++i) {
        // Filled row by row: with 5 columns, choice 7 is in column 2 of row 1, at 122 and 77 from
        // the box's corner. A square is 48 x 57 on a grid of 54 x 63, which leaves 14 free at all
        // four edges.
        const float x = b.x + 14 + 54 * float(i % pb.columns), y = b.y + 14 + 63 * float(i / pb.columns);
        sounding(p, top(p.stretch("newui_skillbox.OZJ", {x, y, 48, 57}, 30)), Ctl::of(Ctl::Kind::Choose, offered[i]));
        const std::uint16_t s = offered[i];
        // Choice 0 stays an empty square that can still be pressed.
        if (s == 0) continue;
        // Greying applies to the skill slots alone, matching the tabs, where buff, party and
        // summon slots are drawn without it.
        const skills::Icon icon = skills::skill_icon(s, which.kind == Slot::Kind::Skill && greyed_in(in, s));
        const ui::Rect source{icon.cell.min.x / DELIVERED, icon.cell.min.y / DELIVERED, icon.cell.max.x / DELIVERED,
                              icon.cell.max.y / DELIVERED};
        (void)top(p.crop(icon.file, {x + 11, y + 10, 26, 37}, source, 31));
    }
}

}  // namespace

PickerBox picker_box(std::size_t choices, const ui::Rect& panel) {
    const float w = panel.width();
    // Raised to 1 while still a float, because converting a negative float to an unsigned type is
    // undefined. A panel 292 wide gives 232 / 54, so 4 columns.
    const std::size_t fit = std::size_t(std::max(std::floor((w - 60) / 54), 1.0f));
    PickerBox out;
    // No more columns than choices, so a short list gets a narrow box. The inner max keeps clamp's
    // upper bound from falling below its lower one when there are no choices.
    out.columns = std::clamp<std::size_t>(fit, 1, std::max<std::size_t>(choices, 1));
    // Division rounded up: 10 choices in 4 columns give 3 rows.
    out.rows = (choices + out.columns - 1) / out.columns;
    const float bw = float(out.columns) * 54 + 22, bh = float(out.rows) * 63 + 22;
    // Those 4 columns and 3 rows make a box of 238 x 211, at x 27 on a panel from 0 to 292. The
    // top is at 75.2 and rises when the box would pass the foot at 393: 5 rows, 337 high, start at
    // 56. It never goes above 35.2, the lower edge of the frame's top.
    out.box = {std::round((panel.x0 + panel.x1) / 2 - bw / 2), std::clamp(393 - bh, 35.2f, 75.2f), bw, bh};
    return out;
}

void window(ui::Paint& p, const Ui& ui, const helper::Config& config, const Inputs& in) {
    // span() sets this rectangle while the wide layout is wanted; without it there is nothing to
    // lay out.
    if (!ui.span) return;
    const Columns k = columns(ui.span->first);
    frame(p, k);
    close_and_tabs(p, k, ui.tab, ui.span->second);
    // An open page replaces the tab's contents, while the tab row above still marks ui.tab. A tab
    // number other than 1 or 2 falls to hunting.
    if (ui.page) page(p, k, *ui.page, config);
    else if (ui.tab == 1) obtaining(p, k, ui, config);
    else if (ui.tab == 2) buff_tab(p, k, ui, config, in);
    else hunting(p, k, ui, config, in);
    foot(p, k, config, in);
    // Drawn last and over the same rectangle, so it can open above a tab or a page alike.
    if (ui.slot) picker(p, *ui.slot, in, ui.span->first);
}

}  // namespace helper_ui::wide
