// The character-select screen as login::rebuild draws it: the decorated frame, the page label
// and arrow, the create card, the side panels with Delete and OK, the create-character panel,
// the message box of the menu and of the deletion steps, and the status line.
#include <algorithm>
#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "i18n/i18n.hpp"
#include "login/build.hpp"
#include "vocab/safe/areas.hpp"

namespace login::build {

namespace {

namespace eui = engine::ui;

// Draws the character-select screen from the state in kit.front, in a 640 by 480 layout, by
// spawning entities through kit.commands. select_screen puts down the frame and the page label
// first, then either the character panels or the create panel, and last a message box or the
// status line. box_content decides from the menu flag and the deletion step whether a box is open
// and what it holds, and message_box turns that into pictures, labels and buttons. Nothing here
// changes the state: buttons carry an Act that names what was asked for.
struct FramePiece {
    std::string_view picture;
    Box rect;
    bool mirrored;
};
// clang-format off
constexpr FramePiece FRAME[] = {
    {"Interface02.ozt", {0, 0, 106, 256}, true},
    {"Interface02.ozt", {534, 0, 106, 256}, false},
    {"Interface03.ozt", {0, 256, 106, 222}, true},
    {"Interface03.ozt", {534, 256, 106, 222}, false},
    {"Interface01.ozt", {0, 0, 192, 37}, true},
    {"Interface01.ozt", {448, 0, 192, 37}, false},
    {"Interface04.ozt", {192, 0, 256, 71}, false},
};
// clang-format on
static_assert(std::size(FRAME) == 7, "seven frame pieces");

// The arrow of page() needs more than this many characters: with 5 there is none, with 6 it
// appears.
constexpr std::size_t PAGE = 5;  // characters on one page

// Pictures and hot spots come back as optionals; an empty one is dropped here, so the lists hold
// only entities that exist and can take a Slide.
void add(std::vector<Entity>& list, std::optional<Entity> e) {
    if (e) list.push_back(*e);
}

void frame(Kit& kit) {
    for (const FramePiece& p : FRAME) stretched(kit, p.picture, p.rect, 20, p.mirrored);
}

void page(Kit& kit) {
    Entity l = label(kit.commands, i18n::tr("login.page_1"), {300, 427, 60, 8}, GOLD);
    kit.commands.entity(l).insert(hud::Stretched{}).insert(hud::FontScale{0.55f});
    if (kit.chevron && !kit.front.create_open && kit.front.chars.size() > PAGE) {
        eui::ImageNode img;
        img.image = *kit.chevron;
        img.image_mode = eui::NodeImageMode::stretch();
        eui::Node n = eui::Node::absolute();
        kit.commands.spawn(n, std::move(img), virt({565, 264, 20, 34}), eui::GlobalZIndex{22}, hud::Stretched{},
                           eui::Button{}, Act::page(true), FrontPart{});
    }
}

void card_and_panels(Kit& kit) {
    const Front& f = kit.front;
    // The create card is offered up to four characters; from the fifth on it is left out.
    if (f.chars.size() <= 4) {
        stretched(kit, "New_Character201.OZT", {234, 30, 172, 148}, 19);
        hot_spot(kit, "New_Character202.OZJ", {264, 137, 112, 23}, Act::of(Act::Kind::NewChar));
    }
    // The panels can be drawn with no character chosen, as long as hands is above zero. They are
    // then plain pictures, since the buttons are attached only under f.chosen below.
    if (!f.chosen && f.hands <= 0) return;
    std::vector<Entity> panel;
    const auto del = stretched(kit, "Delete01.OZT", {0, 128, 179, 61}, 20);
    const auto ok = stretched(kit, "Ok01.OZT", {461, 128, 179, 61}, 20);
    add(panel, del);
    add(panel, ok);
    if (f.chosen) {
        // The whole drawn panel takes the click, not only the spot round its label.
        if (del) kit.commands.entity(*del).insert(eui::Button{}).insert(Act::of(Act::Kind::AskDelete));
        if (ok) kit.commands.entity(*ok).insert(eui::Button{}).insert(Act::of(Act::Kind::Enter));
        add(panel, hot_spot(kit, "Delete02.OZJ", {103, 142.5f, 60, 18}, Act::of(Act::Kind::AskDelete)));
        add(panel, hot_spot(kit, "Ok02.OZJ", {477, 142.5f, 60, 18}, Act::of(Act::Kind::Enter)));
    }
    // Pictures and label spots get the same Slide values, so a label does not part from its panel.
    // A new piece of these panels must be in the list before this loop.
    for (Entity e : panel) kit.commands.entity(e).insert(Slide{false, {}, 70, false, false});
}

void create_panel(Kit& kit) {
    const Front& f = kit.front;
    eui::Node n = eui::Node::absolute();
    // The half-transparent black sheet covers the whole layout at depth 18, just below the panel
    // pictures at 19. It is kept out of the panel list and so gets no Slide.
    kit.commands.spawn(n, eui::BackgroundColor{engine::render::Color::linear(0, 0, 0, 128 / 255.0f)}, virt({0, 0, 640, 480}),
                       hud::Stretched{}, eui::GlobalZIndex{18}, FrontPart{});
    std::vector<Entity> panel;
    add(panel, stretched(kit, "New_Character01.OZT", {200, 41, 240, 256}, 19));
    add(panel, stretched(kit, "New_Character02.OZT", {200, 297, 240, 35}, 19));
    Entity name = field(kit.commands, f.new_name, {282.5f, 241, 75, 12}, Field::NewName, true);
    kit.commands.entity(name).insert(hud::Stretched{}).insert(hud::FontScale{0.7f});
    panel.push_back(name);
    Entity cls = label(kit.commands, class_name(f.class_), {282.5f, 274.5f, 75, 8}, WHITE);
    kit.commands.entity(cls).insert(hud::Stretched{}).insert(hud::FontScale{0.55f});
    panel.push_back(cls);
    if (create_error(f)) {
        Entity m = label(kit.commands, f.message, {200, 336, 240, 12}, RED);
        kit.commands.entity(m).insert(hud::Stretched{}).insert(eui::GlobalZIndex{20});
        panel.push_back(m);
    }
    const std::vector<std::uint8_t> codes = offered_classes(f.unlocked);
    // The class code is fixed when the arrow is drawn, so the panel must be drawn again after a
    // class change for the arrows to lead on from the new class. Without its picture an arrow is
    // left out, button and all.
    auto arrow = [&](std::string_view picture, Box rect, std::uint8_t code) {
        auto e = stretched(kit, picture, rect, 22);
        if (!e) return;
        kit.commands.entity(*e).insert(eui::Button{}).insert(Act::class_(code));
        panel.push_back(*e);
    };
    // The arrows step through the offered classes without wrapping. With three codes and the
    // second one selected, p is 1 and both arrows appear, leading to codes[0] and codes[2]; at the
    // first code there is no left arrow, at the last no right one.
    const auto at = std::ranges::find(codes, f.class_);
    if (at != codes.end()) {
        const std::size_t p = std::size_t(at - codes.begin());
        if (p > 0) arrow("New_Character001.OZJ", {261.5f, 268, 19, 20}, codes[p - 1]);
        if (p + 1 < codes.size()) arrow("New_Character002.OZJ", {358.5f, 268, 19, 20}, codes[p + 1]);
    } else if (codes.size() > 1) {
        arrow("New_Character002.OZJ", {358.5f, 268, 19, 20}, codes[1]);
    }
    add(panel, hot_spot(kit, "New_Character_Cancel.OZJ", {258.5f, 294.5f, 58, 23}, Act::of(Act::Kind::Back)));
    add(panel, hot_spot(kit, "New_Character_Ok.OZJ", {322.5f, 294.5f, 58, 23}, Act::of(Act::Kind::Create)));
    for (Entity e : panel) kit.commands.entity(e).insert(Slide{false, {}, -300, true, false});
}

// [SECTION] The message box

struct BoxButton {
    std::string label;
    Act act;
};
// What one message box shows, filled by box_content and drawn by message_box. An absent text or
// field takes no room, and the buttons move up accordingly.
struct BoxContent {
    std::optional<std::string> text;
    std::optional<Field> field;
    bool phrase = false;  // the text ends in the quoted phrase, in bold
    std::vector<BoxButton> buttons;
    std::string refusal{};  // red, above the text: why the last try was refused
};

std::optional<BoxContent> box_content(const Front& f) {
    using K = DeleteStep::Kind;
    // An index past the end of the character list gives an empty name instead of reading outside
    // the list.
    const std::string name = f.picked < f.chars.size() ? f.chars[f.picked].name : std::string{};
    // The three asking steps share this pair. The OK act does not say which step it answers; that
    // is known only from f.deleting.
    const std::vector<BoxButton> ok_cancel{{"OK", Act::of(Act::Kind::Delete)},
                                           {std::string(i18n::tr("login.cancel")), Act::of(Act::Kind::CloseDelete)}};
    // The menu is tested first, so it hides an open deletion step. The step stays in f.deleting
    // and its box is drawn again once the menu is closed.
    if (f.menu_open) {
        const bool phone = env::present("VORN_PHONE");
        return BoxContent{std::nullopt, std::nullopt, false,
                          {{std::string(i18n::tr("login.exit_game")), Act::of(Act::Kind::Exit)},
                           {std::string(i18n::tr(phone ? "login.back_to_servers" : "login.select_server")), Act::of(Act::Kind::ToServers)},
                           {std::string(i18n::tr("login.cancel")), Act::of(Act::Kind::Menu)}}};
    }
    switch (f.deleting.kind) {
        case K::None: return std::nullopt;
        case K::Asked: return BoxContent{i18n::fill(i18n::tr("login.would_you_like_to_delete"), {{"name", name}}), std::nullopt, false, ok_cancel};
        case K::Password: return BoxContent{std::string(i18n::tr("login.enter_your_password")), Field::Code, false, ok_cancel};
        case K::Phrase:
            // The step's text serves here as the red refusal, which is not drawn while it is
            // empty; in the Result step the same member is the body of the box.
            return BoxContent{std::string(i18n::tr("login.to_delete_type")), Field::Phrase, true, ok_cancel, f.deleting.text};
        case K::Result: return BoxContent{f.deleting.text, std::nullopt, false, {{"OK", Act::of(Act::Kind::CloseDelete)}}};
    }
    return std::nullopt;
}

// The menu's zoom on a small window, so its buttons reach 44 points; 1 elsewhere.
float box_zoom(const Kit& kit) {
    // Only the menu is ever zoomed. message_box relies on this: it places refusal, text and field
    // at plain layout positions, and the menu has none of them.
    if (!kit.compact || !kit.front.menu_open || !kit.window) return 1;
    const float s = hud::scale(*kit.window, kit.display).scale;
    const float h = kit.window->resolution.height();
    if (s <= 0) return 1;
    // 30 is the step between button rows and 147 the height of the box. With s = 0.8 and h = 360
    // the two limits are 1.83 and 3.06, so the zoom is 1.83; the second limit keeps the box within
    // the window height. With s = 2 the first is 0.73, which is raised to 1.
    return std::max(1.0f, std::min(44 / (30 * s), h / (147 * s)));
}

void message_box(Kit& kit, const BoxContent& content) {
    const float z = box_zoom(kit);
    // The middle of the unzoomed box, which runs from y 150 to 297.
    float centre_y = 223.5f;
    // A zoom above 1 implies a window, because box_zoom returns 1 without one; the pointer may be
    // used here only for that reason.
    if (z > 1) {
        const float s = hud::scale(*kit.window, kit.display).scale;
        centre_y = (kit.window->resolution.height() / 2 - safe::insets(kit.display.safe, kit.display.upright).top) / s;
    }
    // The layout's point (320, 223.5) lands at (320, centre_y), everything scaled by z about it.
    auto place = [&](Box b) -> Box {
        if (z <= 1) return b;
        // With z = 2 and centre_y = 225, the first menu button {266, 173, 108, 29} becomes {212,
        // 124, 216, 58}.
        return {320 + (b.x - 320) * z, centre_y + (b.y - 223.5f) * z, b.w * z, b.h * z};
    };
    auto zoomed = [&](std::optional<Entity> e) {
        if (e && z > 1) kit.commands.entity(*e).insert(hud::PinTop{}).insert(hud::FontScale{z});
    };
    if (auto back = kit.interface_picture("newui_msgbox_back.OZJ")) zoomed(image(kit.commands, *back, place({205, 152, 222, 152}), 22));
    // The pieces join without gaps: 150 + 67 = 217, then two middle strips to 232 and 247, then
    // the bottom to 297. A change of one height has to move the pieces below it.
    constexpr std::pair<std::string_view, Box> PIECES[] = {
        {"newui_msgbox_top.OZT", {205, 150, 230, 67}},
        {"newui_msgbox_middle.OZT", {205, 217, 230, 15}},
        {"newui_msgbox_middle.OZT", {205, 232, 230, 15}},
        {"newui_msgbox_bottom.OZT", {205, 247, 230, 50}},
    };
    for (auto& [picture, rect] : PIECES)
        if (auto tex = kit.interface_picture(picture)) zoomed(image(kit.commands, *tex, place(rect), 23));

    if (!content.refusal.empty()) {
        Entity r = label(kit.commands, content.refusal, {215, 164, 210, 12}, RED);
        kit.commands.entity(r).insert(eui::GlobalZIndex{24});
    }
    // Counts the rows above the buttons: none for the menu, one for a text, two as soon as there
    // is a field.
    int lines = 0;
    if (content.text) {
        Entity t = label(kit.commands, *content.text, {215, 180, 210, 12}, WHITE);
        kit.commands.entity(t).insert(eui::GlobalZIndex{24});
        if (content.phrase) {
            const Front& f = kit.front;
            const std::string name = f.picked < f.chars.size() ? f.chars[f.picked].name : std::string{};
            kit.commands.entity(t).with_child(eui::TextSpan{fmt::format("\"delete {}\"", name)},
                                              eui::TextFont{kit.bold, 9, eui::LineHeight::relative(1.0f)},
                                              eui::TextColor{WHITE});
        }
        lines = 1;
    }
    if (content.field) {
        Entity fe = field(kit.commands, shown(kit.front, *content.field), {235, 208, 170, 14}, *content.field, true);
        kit.commands.entity(fe).insert(eui::GlobalZIndex{25}).insert(eui::BackgroundColor{engine::render::BLACK});
        lines = 2;
    }
    for (std::size_t j = 0; j < content.buttons.size(); ++j) {
        // The password box has lines = 2, so OK sits at 233 and Cancel at 263, ending at 292,
        // inside the box. Rows and buttons together may not exceed four: a fifth would start at
        // 293 and run past the bottom edge at 297.
        const Box rect{266, 173 + 30 * float(lines + int(j)), 108, 29};
        zoomed(sprite_button(kit, "newui_btn_empty.OZT", place(rect), 24, SpriteButton{{0, 1, 2, 0}, 108, 29, true},
                             content.buttons[j].act, content.buttons[j].label, WHITE));
    }
}

}  // namespace

void select_screen(Kit& kit) {
    const Front& f = kit.front;
    frame(kit);
    page(kit);
    if (!f.create_open) card_and_panels(kit);
    else create_panel(kit);
    // An open box takes the place of the gold status line, so f.message is not shown there until
    // the box is gone.
    if (auto content = box_content(f)) {
        message_box(kit, *content);
    } else if (!create_error(f)) {
        // An error of the create panel is already shown under the panel.
        label(kit.commands, f.message, {120, 444, 400, 12}, GOLD);
    }
}

}  // namespace login::build
