// The game menu's own overlays: the leave countdown banner, the game menu with its eight
// buttons and the news badge, and the bar's menu over the right end of the main bar.
#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "i18n/i18n.hpp"
#include "menu/systems.hpp"
#include "tooltip/texts.hpp"

namespace menu {

using namespace engine::ecs;
namespace eui = engine::ui;

namespace {

constexpr float CENTRE_Y = 241;  // the game menu's rows are zoomed about this row

// A game-menu element at its desktop place, or centred and zoomed on small touch screens.
struct MenuPlace {
    const Zooms& z;
    ui::Box at(ui::Box b) const {
        if (!z.menu_zoomed) return b;
        // The box's own x is ignored, so only pieces that belong in the middle may come through
        // here. With zoom 1.5 and cy 200, the button {266, 123, 108, 29} becomes 162 wide at x
        // 239, and y is 200 + 1.5 * (123 - 241) = 23.
        return {320 - z.menu * b.w / 2, z.cy + z.menu * (b.y - CENTRE_Y), b.w * z.menu, b.h * z.menu};
    }
    // The zoomed elements keep to the top inset and grow their texts.
    void mark(Draw& d, Entity e, float font = 1) const {
        if (z.menu_zoomed) d.entity(e).insert(hud::PinTop{}).insert(hud::FontScale{font * z.menu});
        else if (font != 1) d.entity(e).insert(hud::FontScale{font});
    }
};

// A centred white label as the child of a button node.
void label(Draw& d, Entity button, std::string_view text) {
    eui::Node node;
    // The full width gives the centred justification the whole button to work in; as a child, the
    // label also moves with its button.
    node.width = eui::Val::percent(100);
    node.align_self = eui::AlignSelf::Center;
    d.entity(button).with_child(node, eui::Text{std::string(text)}, eui::TextFont{{}, 9, {}}, eui::TextColor{colour::WHITE},
                                eui::TextLayout{eui::Justify::Center, eui::LineBreak::WordBoundary});
}

// The order here is the order on screen, from top to bottom. draw_game_menu derives each button's
// height from its index.
constexpr std::pair<std::string_view, Btn::Tag> MENU_BUTTONS[] = {
    {"menu.exit_game", Btn::ExitGame},     {"menu.select_server", Btn::SelectServer},
    {"menu.switch_character", Btn::SwitchCharacter}, {"menu.option", Btn::Options},
    {"menu.news", Btn::News},              {"menu.shortcuts", Btn::Shortcuts},
    {"menu.report_a_problem", Btn::ReportProblem},   {"menu.cancel", Btn::CloseMenu},
};
static_assert(std::size(MENU_BUTTONS) == 8, "the game menu has eight buttons");

void badge(Draw& d, const MenuPlace& at, float top, std::size_t unread) {
    ui::Box b{364.5f, top + 2 - 6.5f, 13, 13};
    // MenuPlace::at would pull the badge to the middle, so its distance from 320 is scaled
    // instead: at zoom 1.5, x 364.5 becomes 320 + 66.75 = 386.75.
    if (at.z.menu_zoomed) b = {320 + at.z.menu * (b.x - 320), at.z.cy + at.z.menu * (b.y - CENTRE_Y), 13 * at.z.menu, 13 * at.z.menu};
    const Entity e = d.box(b, engine::render::Color::srgb8(200, 20, 20), 33);
    d.entity(e).insert(eui::BorderRadius::max());
    at.mark(d, e, 0.85f);
    // Two characters at most fit the small disc: 9 is written out, 10 and more become 9+.
    label(d, e, unread < 10 ? std::to_string(unread) : std::string("9+"));
}

}  // namespace

void draw_banner(Draw& d, const Scene& s) {
    const Zooms& z = s.zooms;
    const MenuPlace at{z};
    // The tile scale is state of the shared Draw, so it is set before the pictures and put back to
    // 1 at the end, or later drawing would inherit it.
    d.tile = z.menu_zoomed ? z.menu : 1;
    // Both forms are the same 282 by 90 banner about its middle. Unzoomed that is 320, 240;
    // zoomed, cy takes the place of 240. The text line starts 6 above the middle in both.
    const ui::Box back = z.menu_zoomed ? ui::Box{320 - 141 * z.menu, z.cy - 45 * z.menu, 282 * z.menu, 90 * z.menu}
                                       : ui::Box{179, 195, 282, 90};
    if (auto e = d.pic("message_back.OZT", back, std::nullopt, 30)) at.mark(d, *e);
    const ui::Line line = z.menu_zoomed ? ui::Line{320 - 141 * z.menu, z.cy - 6 * z.menu, 282 * z.menu} : ui::Line{179, 234, 282};
    at.mark(d, d.text(false, count_text(s.menu.leave, s.menu.leave_count), line, colour::WHITE, ui::CENTRE));
    d.tile = 1;
}

void draw_game_menu(Draw& d, const Scene& s) {
    const MenuPlace at{s.zooms};
    d.tile = s.zooms.menu_zoomed ? s.zooms.menu : 1;
    auto piece = [&](std::string_view name, ui::Box b, std::optional<ui::Rect> region, int layer) {
        std::optional<Entity> e = d.pic(name, at.at(b), region, layer);
        if (e) at.mark(d, *e);
        return e;
    };
    piece("newui_msgbox_back.OZJ", {205, 102, 222, 272}, std::nullopt, 30);
    piece("newui_msgbox_top.OZT", {205, 100, 230, 67}, std::nullopt, 31);
    // Eleven pieces of 15 run from 167 to 332, exactly where the bottom piece starts.
    for (int i = 0; i <= 10; ++i) piece("newui_msgbox_middle.OZT", {205, 167 + 15.0f * i, 230, 15}, std::nullopt, 31);
    piece("newui_msgbox_bottom.OZT", {205, 332, 230, 50}, std::nullopt, 31);
    for (std::size_t i = 0; i < std::size(MENU_BUTTONS); ++i) {
        const auto [key, tag] = MENU_BUTTONS[i];
        // The eight buttons start at 123 and then every 30, so the last one covers 333 to 362,
        // still inside the frame that ends at 382.
        const float top = 123 + 30.0f * float(i);
        std::optional<Entity> b = piece("newui_btn_empty.OZT", {266, top, 108, 29}, ui::Rect{0, 0, 108, 29}, 32);
        if (!b) continue;  // no picture, no button
        d.button(*b, Btn{tag});
        d.entity(*b).insert(ui::Frames{108, 29});
        label(d, *b, i18n::tr(key));
        if (tag == Btn::News && s.news && s.unread > 0) badge(d, at, top, s.unread);
    }
    d.tile = 1;
}

void draw_bar_menu(Draw& d, const Scene& s) {
    const bool desk = !s.display.touch_build;
    // Both forms end at 429, so the touch menu grows upwards by the 40 that its two extra rows
    // need.
    const float y0 = desk ? 304 : 264, hb = desk ? 125 : 165;
    // Remembers where this menu's entities begin, so that the zoom at the end reaches them and
    // nothing drawn earlier.
    const std::size_t from = d.spawned.size();
    d.pic("newui_msgbox_back.OZJ", {528, y0, 112, hb}, std::nullopt, 30);
    d.pic("newui_commamd01.OZT", {528, y0, 112, 45}, std::nullopt, 31);
    // On a computer (125 - 90) / 15 gives 2, and the loop, which includes its end, draws three
    // pieces. They run to 394, under the bottom piece that starts at 385, so no gap shows.
    const int middles = int(std::max(0.0f, (hb - 90) / 15));
    for (int i = 0; i <= middles; ++i) d.pic("newui_commamd02.OZT", {528, y0 + 45 + 15.0f * i, 112, 15}, std::nullopt, 31);
    d.pic("newui_commamd03.OZT", {528, 385, 112, 45}, std::nullopt, 31);
    for (int i = 0; i <= (desk ? 3 : 5); ++i) d.pic("newui_commamd_Line.OZJ", {543, y0 + 33 + 20.0f * i, 82, 2}, std::nullopt, 32);
    constexpr std::pair<std::uint32_t, Btn::Tag> ENTRIES[] = {
        {1741, Btn::BarGameMenu}, {1742, Btn::BarHelp}, {364, Btn::BarGuild}, {1743, Btn::BarMove},
        {3055, Btn::BarMap},      {938, Btn::BarCommand}, {361, Btn::BarParty},
    };
    // A computer gets only the first five entries, so Command and Party must stay last in the
    // table.
    for (std::size_t i = 0; i < (desk ? 5u : 7u); ++i) {
        // The invisible box takes the pointer for the full row. The text is a separate entity,
        // tied to it by RowText so that menu::hover can recolour it.
        const Entity row = d.box({528, y0 + 16 + 20.0f * float(i), 112, 20}, colour::NONE, 33);
        d.button(row, Btn{ENTRIES[i].second});
        d.entity(row).insert(Row{});
        const Entity t = d.text(false, tooltip::gt(ENTRIES[i].first), {528, y0 + 20 + 20.0f * float(i), 112}, colour::WHITE,
                                ui::CENTRE);
        d.entity(t).insert(RowText{row});
    }
    const Zoom& z = s.zooms.cover[BAR_MENU];
    if (!z.active) return;
    engine::log::info("menu: the bar's menu grown {:.2f}x over the right thumb's buttons", z.factor);
    // Each entity gets the same origin and factor, so that boxes, lines and texts grow as one and
    // stay aligned.
    for (std::size_t i = from; i < d.spawned.size(); ++i) d.entity(d.spawned[i]).insert(hud::Zoom{z.x, z.y, z.factor});
}

}  // namespace menu
