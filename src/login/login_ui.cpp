// The login screen as login::rebuild draws it: the server list (or the Refresh button while
// the server is down), the account form and the two registration pages that rise into place,
// the status line, the corner button and the version line.
#include <algorithm>
#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "i18n/i18n.hpp"
#include "login/build.hpp"
#include "net/addr.hpp"
#include "update/panel.hpp"

namespace login::build {

namespace {

// One line of a form: the front's field it edits and the translation key of its caption. The
// tables below fix the order from top to bottom.
struct Row {
    Field field;
    std::string_view key;
};
constexpr Row ACCOUNT_ROWS[] = {{Field::User, "login.account"}, {Field::Pass, "login.password"}};
constexpr Row REGISTER_ROWS[] = {{Field::User, "login.account"}, {Field::Pass, "login.password"}, {Field::Repeat, "login.repeat"}};
constexpr Row REGISTER2_ROWS[] = {{Field::Email, "login.email"}, {Field::Name, "login.first_name"}, {Field::Answer, "login.first_class"}};
// form() spaces rows 25 units apart from a fixed start, so the counts matter: three rows from 94
// end at 144 + 23 = 167, above the buttons at 178, while a fourth would end at 192 and run into
// them.
static_assert(std::size(ACCOUNT_ROWS) == 2 && std::size(REGISTER_ROWS) == 3 && std::size(REGISTER2_ROWS) == 3);

// The login screen's scale and the account form box's corner.
struct Frame {
    float k = 0.75f;
    float x0 = 0, y0 = 0;
    // Centres the 329-unit-wide box on x = 320. Vertically it is centred on 304, unless that would
    // put y0 + 257 * k below 452. At k = 0.75 the centring wins (212.125 against 259.25); at k =
    // 1.5 the limit wins (66.5 against 120.25).
    static Frame of(bool compact) {
        Frame f;
        f.k = compact ? 1.5f : 0.75f;
        f.x0 = 320 - 329 * f.k / 2;
        f.y0 = std::min(304 - 245 * f.k / 2, 452 - 257 * f.k);
        return f;
    }
};

void scale_font(Kit& kit, Entity e, float k) { kit.commands.entity(e).insert(hud::FontScale{k}); }

// Everything here is laid out around the height t: the two rows span y1 to y1 + 56 * k, and the
// server button and the Refresh button both have their middle on t. The lower bound of 240 applies
// at k = 0.75 (207 + 21 = 228); at k = 1.5, t is 249.
void server_list(Kit& kit, const Frame& fr) {
    const Front& f = kit.front;
    const float k = fr.k;
    const float t = std::max(207 + 28 * k, 240.0f);
    if (f.down) {
        SpriteButton sprite{{0, 1, 2, 0}, 108, 29, true};
        // The same frame in all four slots keeps the button's look constant while the connection
        // attempt is shown.
        if (f.connecting_until > 0) sprite.frames = {2, 2, 2, 2};
        auto b = sprite_button(kit, "newui_btn_empty.OZT", {320 - 54 * k, t - 14.5f * k, 108 * k, 29 * k}, 21, sprite,
                               Act::of(Act::Kind::Refresh), i18n::tr("login.refresh"), WHITE);
        if (b) scale_font(kit, *b, k);
        return;
    }
    const float y1 = t - 28 * k;
    // Used below as an unchecked index into SERVERS, so it has to stay under the table's size.
    const std::size_t selected = selected_row(f, kit.world);
    for (std::size_t i = 0; i < std::size(SERVERS); ++i) {
        SpriteButton sprite{{0, 1, 2, 0}, 108, 26, true};
        if (i == selected) sprite.frames = {3, 3, 3, 3};
        auto b = sprite_button(kit, "cha_bt.OZT", {fr.x0, y1 + 30 * k * float(i), 108 * k, 26 * k}, 21, sprite, Act::group(i),
                               SERVERS[i].title, WHITE);
        if (b) scale_font(kit, *b, k);
    }
    auto server = sprite_button(kit, "server_b2_all.OZT", {fr.x0 + 136 * k, y1 + 15 * k, 193 * k, 26 * k}, 21,
                                SpriteButton{{0, 1, 2, 0}, 193, 26, true}, Act::server(selected), SERVERS[selected].label, WHITE);
    if (server) scale_font(kit, *server, k);
    // Sits one layer above the server button and is left out when the picture is not available.
    // The 48 by 12 source area is drawn at a third of its size, times k.
    if (auto bar = kit.interface_picture("server_b2_loding.OZJ"))
        image(kit.commands, *bar, {fr.x0 + 152 * k, y1 + 34 * k, 16 * k, 4 * k}, 22, engine::ui::Rect{{0, 0}, {48, 12}});
}

// Finds the label by port offset, so 1000 gives "Low XP (1x)". An offset that is not in the table
// falls back to row 0 instead of failing.
std::string_view world_label(std::uint16_t world) {
    for (const ServerRow& row : SERVERS)
        if (row.world == world) return row.label;
    return SERVERS[0].label;
}

void form(Kit& kit, const Frame& fr) {
    const Front& f = kit.front;
    const float k = fr.k, x0 = fr.x0, y0 = fr.y0;
    // Texts, fields and buttons each need their own Slide to move with the form; a new element
    // added here should be passed through this too.
    auto slide = [&](Entity e) { kit.commands.entity(e).insert(Slide{false, {}, 300, false, true}); };
    form_picture(kit, "login_back.OZT", {x0, y0, 329 * k, 245 * k}, 20);

    const bool registering = f.register_open;
    std::string title = registering ? std::string(i18n::tr("login.new_account")) : fmt::format("[{}]", world_label(kit.world));
    Entity t = label(kit.commands, title, {x0 + 60 * k, y0 + 80 * k, 260 * k, 12 * k}, WHITE);
    scale_font(kit, t, k);
    slide(t);

    // register_page2 counts only while register_open is set; otherwise the account rows are drawn
    // whatever it holds.
    std::span<const Row> rows = !registering ? std::span<const Row>(ACCOUNT_ROWS)
                                : f.register_page2 ? std::span<const Row>(REGISTER2_ROWS)
                                                   : std::span<const Row>(REGISTER_ROWS);
    // Three registration rows start higher than the two account rows, so both sets fit above the
    // same buttons: tops at 94, 119 and 144 against 106 and 131.
    const float first = registering ? 94 : 106;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float r = first + 25 * float(i);
        form_picture(kit, "login_me.OZT", {x0 + 109 * k, y0 + k * r, 156 * k, 23 * k}, 21);
        Entity l = label(kit.commands, i18n::tr(rows[i].key), {x0 + 30 * k, y0 + k * (r + 6), 70 * k, 12 * k}, WHITE);
        kit.commands.entity(l).insert(engine::ui::TextLayout{engine::ui::Justify::Left, engine::ui::LineBreak::WordBoundary});
        scale_font(kit, l, k);
        slide(l);
        // The focus mark follows front.focus alone. If that names a field outside the current
        // rows, no field is drawn as focused.
        Entity fe = field(kit.commands, shown(f, rows[i].field), {x0 + 113 * k, y0 + k * (r + 4), 148 * k, 14 * k},
                          rows[i].field, f.focus == rows[i].field);
        scale_font(kit, fe, k);
        slide(fe);
    }
    const SpriteButton sprite{{0, 1, 2, 2}, 54, 30, true};
    // Both registration pages share the Register action, so the button itself does not tell which
    // page is up.
    const Act ok = registering ? Act::of(Act::Kind::Register) : Act::of(Act::Kind::Connect);
    if (auto b = sprite_button(kit, "message_ok_b_all.OZT", {x0 + 150 * k, y0 + 178 * k, 54 * k, 30 * k}, 21, sprite, ok, "", WHITE))
        slide(*b);
    if (auto b = sprite_button(kit, "loding_cancel_b_all.OZT", {x0 + 211 * k, y0 + 178 * k, 54 * k, 30 * k}, 21, sprite,
                               Act::of(Act::Kind::Back), "", WHITE))
        slide(*b);
}

// The status line's text; none when the list has no status line.
std::optional<std::string> status_text(const Front& f) {
    // The order of these tests decides the text. An open form shows its message even when empty,
    // and back is tested before up so that the "back online" line still appears once the server
    // has answered.
    if (f.form_open) return f.message;
    if (f.back) return std::string(i18n::tr("login.server_is_back_online_click"));
    if (f.up) return std::nullopt;
    if (f.connecting_until > 0) return std::string(i18n::tr("login.connecting"));
    return f.message;
}

// Uses its own scale, 1 or 1.5, not the form's k. The longer pre-registration text gets a width of
// 170, for which the 108-wide sprite is stretched.
void corner_button(Kit& kit) {
    const float s = kit.compact ? 1.5f : 1.0f;
    const bool register_switch = env::present("VORN_REGISTER");
    const float w = register_switch ? 108 : 170;
    const std::string text = register_switch ? std::string(i18n::tr("login.create_account")) : fmt::format("Pre-register: {}", SITE);
    const Act act = Act::of(register_switch ? Act::Kind::NewAccount : Act::Kind::PreRegister);
    auto b = sprite_button(kit, "newui_btn_empty.OZT", {12 + 36 * s, 6, w * s, 29 * s}, 21, SpriteButton{{0, 1, 2, 0}, 108, 29, true},
                           act, text, GOLD);
    if (b) kit.commands.entity(*b).insert(hud::PinCorner{}).insert(hud::FontScale{s});
}

}  // namespace

// Draws either the form or the server list, never both. The status line is placed from the form's
// frame in both cases, just under the box's 245 units, and it slides only when there is a form to
// move with.
void login_screen(Kit& kit) {
    const Front& f = kit.front;
    const Frame fr = Frame::of(kit.compact);
    if (f.form_open) form(kit, fr);
    else server_list(kit, fr);

    if (auto text = status_text(f)) {
        Entity s = label(kit.commands, *text, {fr.x0 - 60 * fr.k, fr.y0 + 250 * fr.k, 450 * fr.k, 14 * fr.k}, GOLD);
        scale_font(kit, s, fr.k);
        if (f.form_open) kit.commands.entity(s).insert(Slide{false, {}, 300, false, true});
    }
    // Hidden on both registration pages, but kept beside the server list and the plain account
    // form.
    if (!f.register_open) corner_button(kit);

    // The updater's build number: the one its manifests and the update screen speak of.
    Entity v = label(kit.commands, i18n::fill(i18n::tr("login.kessa_vevidaz_a"), {{"a", update::version_text()}}),
                     {170, 469, 300, 8}, GREY);
    // Only the font follows k; the label's box stays at y = 469, which is below the compact status
    // line's end at 66.5 + 264 * 1.5 = 462.5.
    scale_font(kit, v, fr.k);
}

}  // namespace login::build
