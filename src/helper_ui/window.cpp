// The classic helper window drawn whole through ui::Paint: widgets, the three tab pages, the
// foot with the cost lines and buttons, the side pane's pages and the skill picker's fan.
//
// Index: [SECTION] Widgets, [SECTION] Hunting, [SECTION] Obtaining, [SECTION] Buff,
// [SECTION] Foot and frame, [SECTION] Side pane, [SECTION] Picker
#include "helper_ui/window.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "helper/run.hpp"
#include "i18n/i18n.hpp"
#include "skills/bar.hpp"
#include "skills/skills.hpp"
#include "ui/text.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/windows/on_top.hpp"
#include "helper_ui/pictures.hpp"

namespace helper_ui {

namespace eui = engine::ui;
using engine::ecs::Entity;
using engine::render::Color;
using ui::Box;
using ui::Line;
using namespace colour;
using namespace pictures;

namespace {


std::string_view tr(std::string_view key) { return i18n::tr(key); }

// The control and the Button go on one entity, so whatever was drawn there is also what gets
// pressed. Anything without this pair is mere picture or text.
void press(ui::Paint& p, Entity e, const Ctl& ctl) { p.entity(e).insert(eui::Button{}).insert(ctl); }
// Takes the optional that `crop` and `stretch` return: when the picture gave no entity there is
// nothing to press, and the control is silently left out.
void press(ui::Paint& p, std::optional<Entity> e, const Ctl& ctl) {
    if (e) press(p, *e, ctl);
}

// A cell of a picture, given in stored pixels.
ui::Rect cell(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }

// The unscaled measure is brought down by the 0.75 scale, so a text measuring 40 counts as 30. Hit
// areas and the place of the Set button in `home_line` rest on it.
float width_of(std::string_view text) { return 0.75f * ui::text_width(text, false); }

// A number field on its input picture.
void number_field(ui::Paint& p, std::string_view id, Box picture, Box field, std::uint64_t most) {
    (void)p.crop(INPUT_NUMBER, picture, cell(0, 0, picture.w, picture.h), 8);
    // The field sits on layer 9, above its picture on layer 8, and has its own smaller box inside
    // the picture's. `id` is the field's name, so two fields on one page need different ones.
    const Entity f = p.field(id, field, most, false, 9);
    p.entity(f).insert(Dark{});
}

}  // namespace

// [SECTION] Widgets

Entity label(ui::Paint& p, std::string_view text, Line at, Color c, std::int32_t layer, float scale) {
    // NoWrap keeps the text on one line even when it is wider than the width in `at`, so long
    // translations run on to the right instead of falling onto the row below.
    const Entity e = p.text(text, at, c, ui::LEFT, layer);
    p.entity(e).insert(hud::FontScale{scale}).insert(eui::TextLayout{eui::Justify::Left, eui::LineBreak::NoWrap});
    return e;
}

// Unlike `label`, the text may break at a word boundary when it exceeds the width in `at`, so a
// narrow box can end up with two lines.
Entity centred(ui::Paint& p, std::string_view text, Line at, Color c, std::int32_t layer, float scale) {
    const Entity e = p.text(text, at, c, ui::CENTRE, layer);
    p.entity(e).insert(hud::FontScale{scale}).insert(eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary});
    return e;
}

// The pieces share edges: the top picture ends at 64, where the side strips begin, and these run
// 320 down to 384, where the foot picture starts. Moving one means moving its neighbour.
// Background, border and title use layers 4, 5 and 6, below the widgets on 8 and up.
void frame(ui::Paint& p, std::string_view title, float left) {
    (void)p.img("newui_msgbox_back.OZJ", {left, 0, WIDTH, HEIGHT}, 4);
    (void)p.img("newui_item_back04.OZT", {left, 0, WIDTH, 64}, 5);
    (void)p.stretch("newui_item_back02-L.OZT", {left, 64, 21, 320}, 5);
    (void)p.stretch("newui_item_back02-R.OZT", {left + 169, 64, 21, 320}, 5);
    (void)p.img("newui_item_back03.OZT", {left, 384, WIDTH, 45}, 5);
    const Entity t = p.bold(title, {left, 13, WIDTH}, WHITE, ui::CENTRE, 6);
    p.entity(t).insert(eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary});
}

// Draws a panel from a translucent shade on layer 6 and a rim of eight pieces on layer 7. Corners
// are 14 square, and the edge strips start 6 in, so they overlap the corners and leave no gap. The
// shade is inset to stay within the rim: a panel of 80 by 48 gets a shade of 73 by 41.
void back(ui::Paint& p, Box r) {
    (void)p.quad({r.x + 3, r.y + 2, r.w - 7, r.h - 7}, Color::linear(0, 0, 0, 0.4f), 6);
    (void)p.stretch("newui_item_table01(L).OZT", {r.x, r.y, 14, 14}, 7);
    (void)p.stretch("newui_item_table01(R).OZT", {r.x + r.w - 14, r.y, 14, 14}, 7);
    (void)p.stretch("newui_item_table02(L).OZT", {r.x, r.y + r.h - 14, 14, 14}, 7);
    (void)p.stretch("newui_item_table02(R).OZT", {r.x + r.w - 14, r.y + r.h - 14, 14, 14}, 7);
    (void)p.stretch("newui_item_table03(Up).OZT", {r.x + 6, r.y, r.w - 12, 14}, 7);
    (void)p.stretch("newui_item_table03(R).OZT", {r.x + r.w - 14, r.y + 6, 14, r.h - 14}, 7);
    (void)p.stretch("newui_item_table03(Dw).OZT", {r.x + 6, r.y + r.h - 14, r.w - 12, 14}, 7);
    (void)p.stretch("newui_item_table03(L).OZT", {r.x, r.y + 6, 14, r.h - 14}, 7);
}

namespace {

// The picture holds two states stacked: ticked in rows 0 to 15, empty in rows 15 to 30. Nothing is
// made pressable here; the callers lay their own hit area over the box.
std::optional<Entity> check_box(ui::Paint& p, bool on, float x, float y) {
    return p.crop(CHECK, {x, y, 15, 15}, on ? cell(0, 0, 15, 15) : cell(0, 15, 15, 15), 8);
}

}  // namespace

Entity check(ui::Paint& p, bool on, std::string_view text, Ctl ctl, float x, float y) {
    (void)check_box(p, on, x, y);
    // A clear quad takes the press, so the words work as well as the box. It starts at the box and
    // spans the 18 up to the text plus the text's width: a text 40 wide gives 58.
    press(p, p.quad({x, y, 18 + width_of(text), 15}, CLEAR, 8), ctl);
    return label(p, text, {x + 18, y + 2, 150}, WHITE, 8);
}

// A check box that can be disabled and whose hit area has a height of its own, `h`, for rows
// closer together than the 15 of the box. When disabled it gets no control at all, so a press does
// nothing, and box and text turn grey.
void tick(ui::Paint& p, bool on, std::string_view text, Ctl ctl, bool enabled, float x, float y, float h) {
    const auto box = check_box(p, on, x, y);
    if (enabled) {
        // Without text just the 15 wide box is pressable; with text the area reaches to the end of
        // the words.
        const float w = text.empty() ? 15 : 18 + width_of(text);
        // The area is centred on the box: with `h` 13 it runs from y + 1 to y + 14, so rows 13
        // apart meet without overlapping.
        press(p, p.quad({x, y + (15 - h) / 2, w, h}, CLEAR, 8), ctl);
    } else if (box) {
        p.tint(*box, TINT_GREY);
    }
    label(p, text, {x + 18, y + 2, 150}, enabled ? WHITE : GREY150, 8);
}

// Here the round picture itself is the button and the text beside it is not pressable, unlike in
// `check`. If the picture yields no entity, the choice cannot be pressed.
void radio(ui::Paint& p, bool on, std::string_view text, Ctl ctl, float x, float y) {
    press(p, p.crop("MacroUI/MacroUI_OptionButton.OZT", {x, y, 15, 15}, on ? cell(0, 0, 15, 15) : cell(0, 15, 15, 15), 8), ctl);
    label(p, text, {x + 18, y + 2, 150}, WHITE, 8);
}

// `value` counts tenths: 7 fills 70 of the track's 100 and reads "70%". More than 10 would draw
// the fill past the end of the track.
void bar(ui::Paint& p, std::uint8_t value, Level level, float x, float y) {
    // The track is the pressable part and carries its left edge and length beside the level it
    // stands for, which is what is needed to turn a pointer position into a value. Its x and width
    // must stay equal to those drawn here.
    if (auto track = p.stretch("newui_option_volume01.OZT", {x, y, 100, 16}, 8))
        p.entity(*track).insert(eui::Button{}).insert(Bar{x, 100, level});
    // At zero the fill is left out rather than stretched to no width.
    if (value > 0) (void)p.stretch("newui_option_volume02.OZT", {x, y, 10.0f * value, 16}, 9);
    label(p, fmt::format("{}%", 10 * unsigned(value)), {x + 104, y + 3, 30}, WHITE, 10);
}

// Draws the pressable frame first, so an empty slot can still be chosen for. `open` swaps in the
// other frame picture for the slot whose picker is showing.
void slot(ui::Paint& p, std::uint16_t skill, Slot which, bool open, bool greyed, float x, float y) {
    press(p, p.stretch(open ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ", {x, y, 32, 38}, 8), Ctl::choose_for(which));
    // Skill 0 means an empty slot: the frame stands without an icon.
    if (skill == 0) return;
    const skills::Icon icon = skills::skill_icon(skill, greyed);
    // The icon's cell is divided by DELIVERED to get the stored pixels that `crop` is given
    // throughout. The target of 20 by 28 leaves 6 at the sides and 5 above and below inside the 32
    // by 38 frame.
    const ui::Rect source{icon.cell.min.x / DELIVERED, icon.cell.min.y / DELIVERED, icon.cell.max.x / DELIVERED,
                          icon.cell.max.y / DELIVERED};
    (void)p.crop(icon.file, {x + 6, y + 5, 20, 28}, source, 9);
}

// Shared by the hunting and obtaining tabs, which pass their own value and controls. The figure is
// a picture chosen by number, and values above 9 show the one for 9.
void range(ui::Paint& p, std::uint8_t value, std::optional<Ctl> plus, std::optional<Ctl> minus, float left) {
    back(p, {left + 12, 73, 80, 48});
    label(p, tr("helper_ui.range"), {left + 21, 80, 34}, WHITE, 8);
    (void)p.quad({left + 21, 90, 38, 1}, WHITE, 8);
    (void)p.stretch(fmt::format("icon_Rank_{}.OZT", std::min<unsigned>(value, 9)), {left + 25, 94, 15, 19}, 8);
    // Without `plus` the box is a plain display: the function leaves here, so a `minus` given
    // alone is not drawn either.
    if (!plus) return;
    press(p, p.crop(PLUS, {left + 45, 96, 16, 15}, cell(0, 0, 16, 15), 8), *plus);
    if (minus) press(p, p.crop(MINUS, {left + 65, 96, 16, 15}, cell(0, 0, 16, 15), 8), *minus);
}

// `px` is the height of the text: its scale is `px` / 10, and a line is taken as 1.2 times `px` to
// centre it. In a button 24 high, 7.5 gives a line of 9 and places it 7.5 below the top.
void labelled_at(ui::Paint& p, std::string_view texture, Box r, std::string_view text, Ctl ctl, float px) {
    // The part of the picture to cut depends on the file name: 38 by 24 if it contains
    // "clearness", 52 by 26 otherwise. The match is case-sensitive, and a button picture of
    // another size needs a case of its own.
    const bool clear = texture.find("clearness") != std::string_view::npos;
    press(p, p.crop(texture, r, clear ? cell(0, 0, 38, 24) : cell(0, 0, 52, 26), 8), ctl);
    centred(p, text, {r.x, r.y + (r.h - 1.2f * px) / 2, r.w}, WHITE, 9, px / 10);
}

// For an icon outside a slot: the caller gives the whole target box, it is drawn ungreyed and
// carries no control. The result may be empty.
std::optional<Entity> icon_sized(ui::Paint& p, Box r, std::uint16_t skill) {
    const skills::Icon icon = skills::skill_icon(skill, false);
    const ui::Rect source{icon.cell.min.x / DELIVERED, icon.cell.min.y / DELIVERED, icon.cell.max.x / DELIVERED,
                          icon.cell.max.y / DELIVERED};
    return p.crop(icon.file, r, source, 9);
}

namespace {

// A disabled labelled button: the picture dimmed, the label grey, nothing to press.
void dimmed_button(ui::Paint& p, Box r, std::string_view text) {
    if (auto e = p.crop(CLEARNESS, r, cell(0, 0, 38, 24), 8)) p.tint(*e, TINT_DIM);
    // The text height is fixed at 277 instead of being worked out from `r`, which suits the
    // buttons at 269 that `names_area` draws. A box at another height would need its own.
    centred(p, text, {r.x, 277, r.w}, GREY120, 9, 0.75f);
}

bool greyed_in(const Inputs& in, std::uint16_t skill) { return std::ranges::find(in.greyed, skill) != in.greyed.end(); }
// Kind and index must both match, so of all slots on a page at most the one being chosen for looks
// open; with no choice going on, none does.
bool open_slot(const Ui& ui, Slot s) { return ui.slot && *ui.slot == s; }
bool knows(const Inputs& in, std::uint16_t s) { return std::ranges::find(in.known, s) != in.known.end(); }

// [SECTION] Hunting

void stepper_row(ui::Paint& p, float left, std::string_view text, Ctl plus, Ctl minus, std::string_view note, bool enabled) {
    // `enabled` changes colours alone: the controls are attached to both buttons before it is
    // looked at.
    label(p, text, {left + 21, 152, 30}, enabled ? WHITE : GREY120, 8);
    const auto a = p.crop(PLUS, {left + 50, 150, 16, 15}, cell(0, 0, 16, 15), 8);
    const auto b = p.crop(MINUS, {left + 70, 150, 16, 15}, cell(0, 0, 16, 15), 8);
    press(p, a, plus);
    press(p, b, minus);
    if (!enabled) {
        if (a) p.tint(*a, TINT_DIM);
        if (b) p.tint(*b, TINT_DIM);
    }
    label(p, note, {left + 91, 152, 78}, GREY181, 8);
}

void home_line(ui::Paint& p, float left, const Run& run) {
    // Coordinates exist to show only during a run. Before that a hint stands in their place and
    // there is no Set button.
    if (!run.running) {
        label(p, tr("helper_ui.home_where_you_start_it"), {left + 21, 166, 147}, GREY181, 8);
        return;
    }
    const std::string text = i18n::fill(tr("helper_ui.home_x_y"), {{"x", run.home.x}, {"y", run.home.y}});
    // The button is placed by the measured text, because the coordinates vary in length: text 40
    // wide starts at 21 and ends at 61, and the button follows at 67.
    const float t = width_of(text);
    label(p, text, {left + 21, 165, t + 2}, WHITE, 8);
    labelled_at(p, CLEARNESS, {left + 27 + t, 161, 30, 17}, tr("helper_ui.set"), Ctl::of(Ctl::Kind::SetHome), 7.5f);
}

// Fills the lower two lines of the mode panel, at about 150 and 166, for the mode `mode_of` finds
// in the config. There is no default case, so a new mode would leave both lines empty until it
// gets one here.
void mode_line(ui::Paint& p, const helper::Config& c, const Inputs& in) {
    const float L = in.left;
    using helper::Mode;
    switch (mode_of(c)) {
        case Mode::Stand:
            check(p, c.home, tr("helper_ui.return_home_after"), Ctl::toggle(Flag::Kind::Home), L + 21, 149);
            number_field(p, "away", {L + 112, 149, 20, 15}, {L + 116, 151.5f, 14, 11}, 3);
            label(p, "s", {L + 136, 151, 8}, WHITE, 8);
            home_line(p, L, in.run);
            break;
        case Mode::Roam: {
            stepper_row(p, L, i18n::fill(tr("helper_ui.area_roam_size"), {{"roam_size", unsigned(c.roam_size)}}),
                        Ctl::of(Ctl::Kind::Roam, 1), Ctl::of(Ctl::Kind::Roam, -1), tr("helper_ui.walks_on_to_monsters"), true);
            std::string from;
            // The centre is shown when a run is on and its area is known. Otherwise the text
            // differs by whether the run has started, so that unknown coordinates are not
            // displayed.
            if (in.run.running && in.extra.area_known)
                from = i18n::fill(tr("helper_ui.roams_from_x_y"), {{"x", in.extra.centre.x}, {"y", in.extra.centre.y}});
            else
                from = tr(in.run.running ? "helper_ui.roams_from_where_you_started" : "helper_ui.roams_from_where_you_start");
            label(p, from, {L + 21, 166, 147}, GREY181, 8);
            break;
        }
        case Mode::Gather: {
            // Gathering needs an area skill as the basic skill. Without one the stack row is
            // greyed and the home line gives way to a red note saying what is missing.
            const bool area = helper::area_basic(c, in.book);
            stepper_row(p, L, i18n::fill(tr("helper_ui.stack_stack"), {{"stack", unsigned(c.stack)}}),
                        Ctl::of(Ctl::Kind::Stack, 1), Ctl::of(Ctl::Kind::Stack, -1), tr("helper_ui.pulls_inside_range"), area);
            if (area) home_line(p, L, in.run);
            else label(p, tr("helper_ui.needs_an_area_skill_as"), {L + 21, 166, 147}, RED, 8);
            break;
        }
        case Mode::Follow:
            label(p, tr("helper_ui.goes_where_the_party_leader"), {L + 21, 152, 147}, GREY181, 8);
            label(p, tr("helper_ui.hunts_within_range_of_them"), {L + 21, 166, 147}, GREY181, 8);
            break;
    }
}

// Indexed by the numeric value of `helper::Mode`, which `hunting` also makes from the loop index.
// Order here and in the enum must agree, or a button would show one mode and set another.
constexpr std::array<std::string_view, 4> MODE_KEYS = {"helper_ui.stand", "helper_ui.roam", "helper_ui.gather", "helper_ui.follow"};

void hunting(ui::Paint& p, const Ui& ui, const helper::Config& c, const Inputs& in) {
    const float L = in.left;
    range(p, c.hunt_range, Ctl::of(Ctl::Kind::Hunt, 1), Ctl::of(Ctl::Kind::Hunt, -1), L);
    back(p, {L + 93, 73, 84, 48});
    check(p, c.potion, tr("helper_ui.use_potion"), Ctl::toggle(Flag::Kind::Potion), L + 102, 79);
    labelled_at(p, CLEARNESS, {L + 130, 94, 38, 24}, tr("helper_ui.setting"), Ctl::setting({Page::Kind::Potion, 0}), 7.5f);

    back(p, {L + 12, 125, 165, 58});
    const helper::Mode now = mode_of(c);
    // The buttons are 36 wide at steps of 37, so they start at 21, 58, 95 and 132 with 1 between
    // them.
    for (std::size_t i = 0; i < 4; ++i) {
        const float x = L + 21 + 37 * float(i);
        press(p, p.crop(CLEARNESS, {x, 130, 36, 17}, cell(0, 0, 38, 24), 8), Ctl::set_mode(helper::Mode(i)));
        const bool current = std::size_t(now) == i;
        if (current) {
            // Four strips one thick make the outline, on layer 9 so that it lies over the button.
            // The bottom one is at 146, the last row of a button 17 high starting at 130.
            for (Box b : {Box{x, 130, 36, 1}, Box{x, 146, 36, 1}, Box{x, 130, 1, 17}, Box{x + 35, 130, 1, 17}}) (void)p.quad(b, ORANGE, 9);
        }
        centred(p, tr(MODE_KEYS[i]), {x, 134, 36}, current ? ORANGE : WHITE, 9, 0.75f);
    }
    mode_line(p, c, in);

    back(p, {L + 12, 187, 165, 131});
    slot(p, c.skills[0], {Slot::Kind::Skill, 0}, open_slot(ui, {Slot::Kind::Skill, 0}), greyed_in(in, c.skills[0]), L + 21, 195);
    label(p, tr("helper_ui.basic_skill"), {L + 56, 196, 110}, ORANGE, 8);
    // The combo box appears for class code 2; other classes get an explanatory note in the same
    // space, so nothing below shifts.
    if (in.class_code == 2) check(p, c.combo, tr("helper_ui.combo_1_2_3"), Ctl::toggle(Flag::Kind::Combo), L + 56, 210);
    else label(p, tr("helper_ui.it_s_every_swing_or"), {L + 56, 212, 110}, GREY181, 8);
    (void)p.quad({L + 21, 234, 147, 1}, Color::linear8(255, 255, 255, 31), 8);
    // Starts at 1 because index 0 of `skills` is the basic skill drawn above. The same `k` indexes
    // `delay` and `cond` and goes to the side page, so it must not be renumbered from zero.
    for (std::uint8_t k = 1; k <= 2; ++k) {
        const float y0 = k == 1 ? 235 : 275;
        const Slot s{Slot::Kind::Skill, k};
        slot(p, c.skills[k], s, open_slot(ui, s), greyed_in(in, c.skills[k]), L + 21, y0);
        label(p, i18n::fill(tr("helper_ui.activation_skill_k"), {{"k", unsigned(k)}}), {L + 56, y0 + 1, 110}, ORANGE, 8);
        check(p, c.delay[k], tr("helper_ui.delay"), Ctl::toggle(Flag::Kind::Delay, k), L + 56, y0 + 10);
        // The ids "d1" and "d2" keep the two delay fields apart. Each is drawn whether or not its
        // delay is ticked.
        number_field(p, k == 1 ? "d1" : "d2", {L + 100, y0 + 10, 22, 15}, {L + 104, y0 + 12.5f, 16, 11}, 3);
        check(p, c.cond[k], tr("helper_ui.condition"), Ctl::toggle(Flag::Kind::Cond, k), L + 56, y0 + 24);
        labelled_at(p, CLEARNESS, {L + 130, y0 + 13, 38, 24}, tr("helper_ui.setting"), Ctl::setting({Page::Kind::Skill, k}), 7.5f);
        // The dividing line belongs between the two skills, so the second one draws none.
        if (k == 1) (void)p.quad({L + 21, 274, 147, 1}, Color::linear8(255, 255, 255, 31), 8);
    }

    back(p, {L + 12, 322, 165, 35});
    tick(p, c.swing, tr("helper_ui.attack"), Ctl::toggle(Flag::Kind::Swing), true, L + 21, 327, 14);
    label(p, tr("helper_ui.attack_note"), {L + 39, 343, 135}, GREY150, 8);
}

// [SECTION] Obtaining

void names_area(ui::Paint& p, const Ui& ui, const helper::Config& c, float L) {
    // The list matters when named items are picked and "pick all" is off. Otherwise the whole area
    // is still drawn, dimmed and without controls, so the saved names stay readable.
    const bool enabled = c.extra && !c.pick_all;
    if (enabled) {
        (void)p.crop(INPUT_STRING, {L + 21, 274, 59, 15}, cell(0, 0, 59, 15), 8);
        p.entity(p.field("name", {L + 25, 277, 53, 11}, helper::NAME_BYTES, false, 9)).insert(Dark{});
        labelled_at(p, CLEARNESS, {L + 84, 269, 40, 24}, tr("helper_ui.add"), Ctl::of(Ctl::Kind::Add), 7.5f);
        labelled_at(p, CLEARNESS, {L + 128, 269, 40, 24}, tr("helper_ui.delete"), Ctl::of(Ctl::Kind::Delete), 7.5f);
    } else {
        if (auto e = p.crop(INPUT_STRING, {L + 21, 274, 59, 15}, cell(0, 0, 59, 15), 8)) p.tint(*e, TINT_DIM);
        dimmed_button(p, {L + 84, 269, 40, 24}, tr("helper_ui.add"));
        dimmed_button(p, {L + 128, 269, 40, 24}, tr("helper_ui.delete"));
    }
    (void)p.quad({L + 21, 292, 120, 37}, Color::linear8(0, 0, 0, 140), 8);
    const Color rim = Color::linear8(74, 74, 74);
    for (Box b : {Box{L + 21, 292, 120, 1}, Box{L + 21, 328, 120, 1}, Box{L + 21, 292, 1, 37}, Box{L + 140, 292, 1, 37}})
        (void)p.quad(b, rim, 8);
    const std::size_t count = c.names.size();
    // The scroll position is capped at the last full page. If four rows were shown of ten names, a
    // scroll of 8 would count as 6; with fewer names than rows it counts as 0. The test before the
    // subtraction keeps the unsigned difference from wrapping. `ui.scroll` itself stays as it was.
    const std::size_t first = std::min(count > NAMES_SHOWN ? count - NAMES_SHOWN : 0, ui.scroll);
    for (std::size_t k = 0; k < NAMES_SHOWN && first + k < count; ++k) {
        const float y = 293 + 9 * float(k);
        // `ui.row` is a position in the whole list, not on the visible page, so the mark moves
        // with its name when the list scrolls.
        const bool picked = enabled && ui.row == first + k;
        // The quad is made for unpicked rows too, in a clear colour, because it is also the row's
        // hit area.
        const Entity row = p.quad({L + 22, y, 118, 9}, picked ? Color::linear8(80, 80, 160, 160) : CLEAR, 8);
        // The control carries the position in `c.names`, matching the comparison with `ui.row`
        // above.
        if (enabled) press(p, row, Ctl::of(Ctl::Kind::Row, std::int32_t(first + k)));
        label(p, c.names[first + k], {L + 24, y, 114}, enabled ? WHITE : GREY120, 9);
    }
    const Color key = Color::linear8(255, 255, 255, enabled ? 28 : 12);
    const Entity up = p.quad({L + 145, 292, 23, 18}, key, 8);
    // Two keys of 18 and a gap of 1 add up to 37, the height of the list beside them.
    const Entity down = p.quad({L + 145, 311, 23, 18}, key, 8);
    if (enabled) {
        press(p, up, Ctl::of(Ctl::Kind::Scroll, -1));
        press(p, down, Ctl::of(Ctl::Kind::Scroll, 1));
    }
    centred(p, "^", {L + 145, 295, 23}, enabled ? WHITE : GREY120, 9, 1.0f);
    centred(p, "v", {L + 145, 314, 23}, enabled ? WHITE : GREY120, 9, 1.0f);
    label(p, i18n::fill(tr("helper_ui.names_12_names"), {{"names", count}}), {L + 21, 332, 147}, GREY181, 8);
}

constexpr std::array<std::string_view, 4> ROW_KEYS = {"helper.weapons", "helper.armour_shields", "helper.wings", "helper.rings_pendants"};

// One gear kind: its tick, a least level for the first three rows, and the ticks for skill, luck
// and option that apply. Rows are 13 apart though the boxes are 15 high, so the hit areas are cut
// to 13 to keep a press from reaching two rows.
void gear_row(ui::Paint& p, const helper::Config& c, std::uint8_t i, float L) {
    const float y = 201 + 13 * float(i);
    const helper::Gear& g = c.gear[i];
    tick(p, g.on, tr(ROW_KEYS[i]), Ctl::toggle(Flag::Kind::Row, i), !c.pick_all, L + 21, y, 13);
    // Level and option ticks can be edited only while the row itself is on and "pick all" is off.
    // The row's own tick needs just the latter, or it could not be switched on.
    const bool active = g.on && !c.pick_all;
    if (i < 3) {
        const auto box = p.crop(INPUT_NUMBER, {L + 98, y, 17, 15}, cell(0, 0, 17, 15), 8);
        static constexpr std::array<std::string_view, 3> IDS = {"lv0", "lv1", "lv2"};
        if (active) {
            // A real input field exists only in an active row. An inactive one shows the stored
            // level as grey text at the same spot, with nothing to type into.
            p.entity(p.field(IDS[i], {L + 102, y + 2.5f, 11, 11}, 3, false, 9)).insert(Dark{});
        } else {
            if (box) p.tint(*box, TINT_GREY);
            label(p, std::to_string(g.level), {L + 102, y + 3, 11}, GREY110, 9);
        }
    }
    // Row 0 has all three columns, rows 1 and 2 start at luck, and row 3 has the option alone. The
    // column number stays the same whichever row starts where, so the control and the position
    // need no shifting.
    const std::uint8_t first_column = i == 0 ? 0 : i == 3 ? 2 : 1;
    for (std::uint8_t j = first_column; j < 3; ++j) {
        const bool on = j == 0 ? g.skill : j == 1 ? g.luck : g.option;
        // Columns start at 118, 135 and 152. The headings in `obtaining` are centred over these
        // boxes, so a change here must be made there as well.
        const float x = L + 118 + 17 * float(j);
        const auto box = check_box(p, on, x, y);
        if (active) press(p, p.quad({x, y + 1, 15, 13}, CLEAR, 8), Ctl::toggle(Flag::Kind::Tick, i, j));
        else if (box) p.tint(*box, TINT_GREY);
    }
}

void obtaining(ui::Paint& p, const Ui& ui, const helper::Config& c, const Inputs& in) {
    const float L = in.left;
    range(p, c.pick_range, Ctl::of(Ctl::Kind::Pick, 1), Ctl::of(Ctl::Kind::Pick, -1), L);
    back(p, {L + 93, 73, 84, 48});
    check(p, c.repair, tr("helper_ui.repair"), Ctl::toggle(Flag::Kind::Repair), L + 102, 79);
    label(p, tr("helper_ui.mends_gear"), {L + 102, 96, 66}, GREY181, 8);
    label(p, tr("helper_ui.half_durability"), {L + 102, 105, 66}, GREY181, 8);

    back(p, {L + 12, 125, 165, 58});
    // "Pick all" overrides the single choices, so they are disabled while it is on. Its own tick
    // is passed `true` instead, or there would be no way to turn it off.
    const bool free = !c.pick_all;
    tick(p, c.jewel, tr("helper_ui.jewel_gem"), Ctl::toggle(Flag::Kind::Jewel), free, L + 21, 133, 15);
    tick(p, c.exc, tr("helper_ui.excellent"), Ctl::toggle(Flag::Kind::Exc), free, L + 102, 133, 15);
    tick(p, c.set, tr("helper_ui.ancient"), Ctl::toggle(Flag::Kind::Set), free, L + 21, 148, 15);
    tick(p, c.zen, tr("helper_ui.zen"), Ctl::toggle(Flag::Kind::Zen), free, L + 102, 148, 15);
    tick(p, c.extra, tr("helper_ui.named_items"), Ctl::toggle(Flag::Kind::Extra), free, L + 21, 163, 15);
    tick(p, c.pick_all, tr("helper_ui.pick_all"), Ctl::toggle(Flag::Kind::PickAll), true, L + 102, 163, 15);

    back(p, {L + 12, 187, 165, 73});
    centred(p, tr("helper_ui.least"), {L + 92, 192, 30}, GREY181, 8, 0.55f);
    centred(p, tr("helper_ui.skill"), {L + 111, 192, 29}, GREY181, 8, 0.55f);
    centred(p, tr("helper_ui.luck"), {L + 128, 192, 29}, GREY181, 8, 0.55f);
    centred(p, tr("helper_ui.option"), {L + 145, 192, 29}, GREY181, 8, 0.55f);
    for (std::uint8_t i = 0; i < 4; ++i) gear_row(p, c, i, L);

    back(p, {L + 12, 264, 165, 86});
    names_area(p, ui, c, L);
}

// [SECTION] Buff

void buff_page(ui::Paint& p, const Ui& ui, const helper::Config& c, const Inputs& in) {
    const float L = in.left;
    // Knowing one skill from 29 to 37 is enough to bring in the summon slot with its two check
    // boxes. Skill 26 does the same for the healing parts below.
    const bool summon = std::ranges::any_of(in.known, [](std::uint16_t s) { return s >= 29 && s <= 37; });
    const bool heal = knows(in, 26);
    const float box_h = summon ? 80 : 76;
    back(p, {L + 12, 73, 165, box_h});
    label(p, tr("helper_ui.buffs_on_you"), {L + 21, 81, 100}, GOLD, 8);
    for (std::uint8_t k = 0; k < 3; ++k) {
        const Slot s{Slot::Kind::Buff, k};
        slot(p, c.buffs[k], s, open_slot(ui, s), false, L + 21 + 36 * float(k), 91);
    }
    if (summon) {
        label(p, tr("helper_ui.summon"), {L + 136, 81, 32}, LIGHT_BLUE, 8);
        const Slot s{Slot::Kind::Summon, 0};
        slot(p, c.summon, s, open_slot(ui, s), false, L + 136, 91);
        check(p, c.buff_summon, tr("helper_ui.buff_summon"), Ctl::toggle(Flag::Kind::BuffSummon), L + 21, 132);
        check(p, c.auto_summon, tr("helper_ui.resummon"), Ctl::toggle(Flag::Kind::AutoSummon), L + 96, 132);
    } else {
        label(p, tr("helper_ui.cast_on_you_whenever_one"), {L + 21, 133, 147}, GREY181, 8);
    }
    // The first panel starts at 73, so 77 adds its top and the gap of 4. The recast panel lands at
    // 157 with summons and at 153 without.
    const float yr = box_h + 77;
    back(p, {L + 12, yr, 165, 43});
    // Both radios carry the value they stand for instead of toggling, so the pair cannot be told
    // to take the state opposite to the one pressed.
    radio(p, c.recast_early, tr("helper_ui.recast_before_they_run_out"), Ctl::with(Ctl::Kind::Recast, true), L + 21, yr + 8);
    radio(p, !c.recast_early, tr("helper_ui.recast_every"), Ctl::with(Ctl::Kind::Recast, false), L + 21, yr + 23);
    number_field(p, "every", {L + 92, yr + 23, 20, 15}, {L + 96, yr + 25.5f, 14, 11}, 3);
    label(p, "s", {L + 116, yr + 26, 8}, WHITE, 8);

    // Below the recast panel of 43 plus the gap: 204 with summons, 200 without.
    float y = yr + 47;
    if (heal) {
        back(p, {L + 12, y, 165, 45});
        check(p, c.heal, tr("helper_ui.heal_yourself"), Ctl::toggle(Flag::Kind::Heal), L + 21, y + 8);
        bar(p, c.heal_at, Level::Heal, L + 21, y + 25);
        // The healing panel is 45 high, and with the gap pushes what follows down by 49. Without
        // the skill the party panel moves up into its place.
        y += 49;
    }
    // The extra 15 make room for the party healing bar, which is drawn only for a healer.
    back(p, {L + 12, y, 165, heal ? 96.0f : 81.0f});
    label(p, tr("helper_ui.party_buffs"), {L + 21, y + 8, 100}, LIGHT_GREEN, 8);
    for (std::uint8_t k = 0; k < 3; ++k) {
        const Slot s{Slot::Kind::Party, k};
        slot(p, c.party_buffs[k], s, open_slot(ui, s), false, L + 21 + 36 * float(k), y + 19);
    }
    if (heal) {
        radio(p, !c.ee, "AE", Ctl::with(Ctl::Kind::Ee, false), L + 133, y + 21);
        radio(p, c.ee, "EE", Ctl::with(Ctl::Kind::Ee, true), L + 133, y + 40);
    }
    check(p, c.party_buff, tr("helper_ui.buff_party"), Ctl::toggle(Flag::Kind::PartyBuff), L + 21, y + 60);
    if (heal) {
        check(p, c.party_heal, tr("helper_ui.heal_party_at"), Ctl::toggle(Flag::Kind::PartyHeal), L + 96, y + 60);
        bar(p, c.party_heal_at, Level::Party, L + 21, y + 77);
    }
    // The raven panel is the last one, so leaving here skips nothing else. Anything added to the
    // page for all characters has to go above this line.
    if (!in.raven.shown) return;
    const float y2 = y + 85;
    back(p, {L + 12, y2, 165, 66});
    check(p, c.raven, tr("helper_ui.use_dark_raven"), Ctl::toggle(Flag::Kind::Raven), L + 21, y2 + 8);
    (void)icon_sized(p, {L + 150, y2 + 5, 16, 20}, std::uint16_t(skills::FIRST_PET_COMMAND + std::min<std::uint8_t>(in.raven.order, 3)));
    // The position in this list is the value stored in `raven_mode` and sent by the radio, so
    // reordering the texts changes what each choice means.
    constexpr std::array<std::string_view, 4> ORDERS = {"helper_ui.raven_basic", "helper_ui.raven_random", "helper_ui.raven_with_owner",
                                                        "helper_ui.raven_target"};
    // Two by two: odd values go in the right column and values from 2 up in the lower row, so 3
    // stands at x 96 and 43 below the panel's top.
    for (std::uint8_t v = 0; v < 4; ++v)
        radio(p, c.raven_mode == v, tr(ORDERS[v]), Ctl::of(Ctl::Kind::Raven, v), L + (v % 2 ? 96 : 21), y2 + (v < 2 ? 27 : 43));
}

// [SECTION] Foot and frame

void foot(ui::Paint& p, const helper::Config& c, const Inputs& in) {
    const float L = in.left;
    // Both texts depend on the config as well as the level and the run's seconds, so the cost
    // shown follows edits on the tabs.
    const auto [first, second] = cost_lines(in.level, c, helper::area_basic(c, in.book), in.extra.golden, in.run.seconds);
    // The golden case uses smaller text. The height is worked out from the size, so the line stays
    // centred in its 11 high strip: it starts at 360 for 7.5 and at about 360.5 for 6.6.
    const float s = in.extra.golden ? 6.6f : 7.5f;
    centred(p, first, {L + 12, (11 - 1.2f * s) / 2 + 359, 165}, ORANGE, 9, s / 10);
    centred(p, second, {L + 12, 372.6f, 165}, GOLD, 9, 0.65f);
    press(p, p.crop("newui_exit_00.OZT", {L + 14, 388, 36, 29}, cell(0, 0, 36, 29), 8), Ctl::of(Ctl::Kind::Close));
    labelled_at(p, "InGameShop/ingame_Bt03.OZT", {L + 53, 390, 60, 26}, tr("helper_ui.reset"), Ctl::of(Ctl::Kind::Reset), 7.5f);
    labelled_at(p, "InGameShop/ingame_Bt03.OZT", {L + 116, 390, 52, 26}, tr("helper_ui.save"), Ctl::of(Ctl::Kind::Save), 7.5f);
}

constexpr std::array<std::string_view, 3> TAB_KEYS = {"helper_ui.hunting", "helper_ui.obtaining", "helper_ui.buff"};

}  // namespace

// Draws the frame first, then the tabs, the chosen page and the foot, and last the picker, if a
// slot is open. `ui` and `config` are only read; changes travel through the controls attached to
// the entities.
void window(ui::Paint& p, const Ui& ui, const helper::Config& config, const Inputs& in) {
    const float L = in.left;
    frame(p, tr("helper_ui.kessa_helper"), L);
    for (std::uint8_t i = 0; i < 3; ++i) {
        const float x = L + 10 + 57 * float(i);
        const bool on = ui.tab == i;
        // The tab picture holds the idle look in its upper 22 rows and the chosen one in the next
        // 22.
        press(p, p.crop("newui_guild_tab04.OZT", {x, 48, 56, 22}, on ? cell(0, 22, 56, 22) : cell(0, 0, 56, 22), 6), Ctl::tab(i));
        centred(p, tr(TAB_KEYS[i]), {x, 54, 56}, on ? WHITE : GREY181, 7, 0.75f);
    }
    // The hunting page also serves as the fallback, so a tab number out of range still shows a
    // usable page.
    switch (ui.tab) {
        case 1: obtaining(p, ui, config, in); break;
        case 2: buff_page(p, ui, config, in); break;
        default: hunting(p, ui, config, in); break;
    }
    foot(p, config, in);
    if (ui.slot) picker(p, *ui.slot, in, L);
}

// [SECTION] Side pane

void side_page(ui::Paint& p, const Page& page, const helper::Config& c, float sx) {
    if (page.kind == Page::Kind::Potion) {
        frame(p, tr("helper_ui.auto_recovery"), sx);
        back(p, {sx + 12, 55, 165, 54});
        label(p, tr("helper_ui.drink_a_healing_potion"), {sx + 21, 63, 147}, GOLD, 8);
        label(p, tr("helper_ui.when_life_falls_below"), {sx + 21, 74, 147}, WHITE, 8);
        bar(p, c.potion_at, Level::Potion, sx + 21, 87);
        back(p, {sx + 12, 113, 165, 54});
        label(p, tr("helper_ui.drink_a_mana_potion"), {sx + 21, 121, 147}, GOLD, 8);
        label(p, tr("helper_ui.when_mana_falls_below"), {sx + 21, 132, 147}, WHITE, 8);
        bar(p, c.mana_at, Level::Mana, sx + 21, 145);
    } else {
        // The index is capped at 2, the highest the hunting tab sends, so a larger one cannot read
        // past the entries for that skill.
        const std::uint8_t k = std::min<std::uint8_t>(page.index, 2);
        frame(p, i18n::fill(tr("helper_ui.activation_skill_k_2"), {{"k", unsigned(k)}}), sx);
        back(p, {sx + 12, 55, 165, 55});
        label(p, tr("helper_ui.use_it_when"), {sx + 21, 63, 147}, GOLD, 8);
        radio(p, !c.cond_attacked[k], tr("helper_ui.a_monster_is_in_hunting"), Ctl::attacking(k, false), sx + 21, 75);
        radio(p, c.cond_attacked[k], tr("helper_ui.a_monster_attacks_me"), Ctl::attacking(k, true), sx + 21, 90);
        back(p, {sx + 12, 114, 165, 56});
        label(p, tr("helper_ui.with_at_least"), {sx + 21, 122, 147}, GOLD, 8);
        // The stored value is two less than the number shown: 0 reads "2" and 3 reads "5". The
        // control sends the stored form.
        for (std::uint8_t j = 0; j < 4; ++j)
            radio(p, c.near[k] == j, std::to_string(j + 2), Ctl::more(k, j), sx + 21 + 36 * float(j), 134);
        label(p, tr("helper_ui.monsters_near_me"), {sx + 21, 152, 147}, GREY181, 8);
    }
    // The exit button carries the same control as the Setting button that names this page, with
    // the page as it was given rather than the capped index.
    press(p, p.crop("newui_exit_00.OZT", {sx + 14, 388, 36, 29}, cell(0, 0, 36, 29), 8), Ctl::setting(page));
}

// [SECTION] Picker

ui::Box picker_box(Slot::Kind kind, std::size_t i, float left) {
    constexpr std::array<float, 4> BASE = {171, 293, 163, 293};  // by Slot::Kind
    const std::size_t per = kind == Slot::Kind::Skill ? 10 : 5;
    const std::size_t column = i / per, row = i % per;
    const float x = left - 32 - 32 * float(column);
    // The integer division pairs the rows: 1 and 2 both give one step of 38, 3 and 4 give two. Odd
    // rows then go down and even ones up.
    const float step = 38 * float((row + 1) / 2);
    const float y = BASE[std::size_t(kind)] + (row % 2 == 1 ? step : -step);
    // The upper limit of 391 lets a box 38 high end at 429, the bottom of the frame. With the
    // present bases rows lie between 19 and 369, so the limits come into play only if bases or
    // column lengths change.
    return {x, std::clamp(y, 0.0f, 391.0f), 32, 38};
}

// Each offered skill gets a pressable box carrying its id, placed by its position in the list.
// Boxes and icons use layers 30 and 31 and are both marked OnTop, so an icon is not left behind
// its box.
void picker(ui::Paint& p, const Slot& which, const Inputs& in, float left) {
    const std::vector<std::uint16_t> offered = choices(which.kind, in.known, in.book);
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const Box b = picker_box(which.kind, i, left);
        if (auto e = p.stretch("newui_skillbox.OZJ", b, 30))
            p.entity(*e).insert(eui::Button{}).insert(Ctl::of(Ctl::Kind::Choose, offered[i])).insert(windows::OnTop{});
        const std::uint16_t s = offered[i];
        // A 0 among the choices is the empty one: its box stays blank but has already been given
        // its control, so it can be chosen.
        if (s == 0) continue;
        // Greying applies to skill slots alone, as on the pages, where buff, summon and party
        // slots are drawn ungreyed. It affects the icon and not the press.
        const bool grey = which.kind == Slot::Kind::Skill && std::ranges::find(in.greyed, s) != in.greyed.end();
        const skills::Icon icon = skills::skill_icon(s, grey);
        const ui::Rect source{icon.cell.min.x / DELIVERED, icon.cell.min.y / DELIVERED, icon.cell.max.x / DELIVERED,
                              icon.cell.max.y / DELIVERED};
        if (auto e = p.crop(icon.file, {b.x + 6, b.y + 5, 20, 28}, source, 31)) p.entity(*e).insert(windows::OnTop{});
    }
}

}  // namespace helper_ui
