// The guild maker ("guildmaster"): the greeting, the name and the 8 x 8 mark editor with its
// palette, the confirmation page and the creation request; the queued field focus of all
// guild windows, the picture of the transparent colour, the close when the NPC talk ends, and
// the developer switch VORN_GUILD_MAKER.
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "guild/systems.hpp"
#include "tooltip/texts.hpp"

namespace guild {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;
using Kind = Btn::Kind;

namespace {

constexpr float WIDTH = 190, HEIGHT = 429;
constexpr float DEMO_AFTER = 5.0f;
// Back and Next stand clear above the close button (x + 13, 392, 36 x 29); at 379 Back took
// the close button's clicks.
constexpr float BACK_NEXT_Y = 356;
constexpr Color PALE_YELLOW = Color::linear(1, 1, 230.0f / 255, 1);
constexpr Color BLACK = Color::linear(0, 0, 0, 1);
constexpr Color WHITE = Color::linear(1, 1, 1, 1);
constexpr Color NONE = Color::linear(0, 0, 0, 0);
constexpr std::string_view FIELD_REASON = "a window's field takes typing";

// A coloured square: a frame from the inventory box one unit larger, the blank picture over it.
void cell(Paint& p, ui::Box r, const std::optional<Res<Blank>>& blank, Swatch s) {
    // A 13 wide grid cell gets a 15 wide frame, and the grid steps by 15, so the frames of
    // neighbouring cells meet without a gap.
    p.crop("InventoryBox2.OZJ", {r.x - 1, r.y - 1, r.w + 2, r.h + 2}, {0, 0, r.w, 32 * r.w / 30}, 8);
    // Black is only the starting colour. The swatches system finds the square by its Swatch and
    // sets the colour, and the tint of the picture over it.
    const Entity e = p.quad(r, BLACK, 9);
    auto c = p.entity(e);
    c.insert(s);
    if (blank) c.insert(image_node((*blank)->picture));
}

void grid_frame(Paint& p, float x, float y, float side) {
    p.crop("Trading_line.OZJ", {x, y, side, 2}, {10, 5, 180, 7}, 8);
    p.crop("Trading_line.OZJ", {x, y + side, side + 1, 2}, {10, 5, 180, 7}, 8);
    p.crop("Item_Back01.OZJ", {x, y, 2, side}, {1, 80, 3, 205}, 8);
    p.crop("Item_Back01.OZJ", {x + side, y, 2, side}, {1, 80, 3, 205}, 8);
}

void text_btn(Paint& p, std::uint32_t text, ui::Line at, Kind k) {
    if (auto b = p.text_button(tooltip::gt(text), at, 8)) p.entity(*b).insert(Btn{k}).insert(ui::Clicks{});
}

// Every call adds a new image, so code that replaces Maker::picture removes the old one from the
// store first.
Picture picture_of(assets::Images& images, const Cells& cells) { return images.add(mark_image(cells)); }

}  // namespace

// Draws the page that m.step selects and changes nothing in the maker. The greeting returns early
// because it has no Back or Next. Squares carry a Swatch and buttons a Btn, so colours and presses
// are handled elsewhere. The positions of the grid and the palette are repeated as numbers in
// editor, and the two must be changed together.
void maker_window(Paint& p, float x, const DrawWorld& w) {
    const Maker& m = *w.maker;
    p.frame_on({x, 0, WIDTH, HEIGHT}, "");
    p.bold(tooltip::gt(180), {x, 15, WIDTH}, WHITE, ui::CENTRE, 8);
    if (auto close = p.img("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{MAKER}).insert(eui::Button{}).insert(ui::Clicks{});
    if (m.step <= 1) {
        p.text(tooltip::gt(181), {x, 50, WIDTH}, WHITE, ui::CENTRE, 8);
        text_btn(p, 1303, {x + 41, 100, 108}, Kind::Create);
        return;
    }
    if (m.step == 2) {
        p.text(tooltip::gt(182), {x + 10, 66, 40}, WHITE, ui::LEFT, 8);
        p.img("newui_guildmakeeditbox.OZT", {x + 45, 60, 108, 23}, 7);
        const Entity name = p.field(NAME_FIELD, {x + 50, 66, 100, 14}, 8, false, 8);
        p.entity(name).insert(eui::TextColor{PALE_YELLOW});
        grid_frame(p, x + 45, 95, 130);
        for (std::uint8_t i = 0; i < 64; ++i)
            cell(p, {x + 51 + 15 * float(i % 8), 101 + 15 * float(i / 8), 13, 13}, w.blank, {Swatch::Kind::Cell, i});
        // The grid's press area keeps its presses from the game; the editor paints.
        p.entity(p.quad({x + 50, 100, 120, 120}, NONE, 10)).insert(eui::Button{}).insert(ui::FingerHolds{});
        // The index is unused for this kind: swatches shows the maker's chosen colour here.
        cell(p, {x + 16, 231, 23, 23}, w.blank, {Swatch::Kind::Current, 0});
        p.text(tooltip::gt(183), {x + 50, 230, 140}, WHITE, ui::LEFT, 8);
        p.text(tooltip::gt(184), {x + 50, 245, 140}, WHITE, ui::LEFT, 8);
        for (std::uint8_t i = 0; i < 16; ++i)
            cell(p, {x + 16 + 20 * float(i % 8), 261 + 20 * float(i / 8), 18, 18}, w.blank, {Swatch::Kind::Colour, i});
    } else {
        if (m.picture) picture(p, *m.picture, {x + 75, 73, 48, 48}, 8);
        p.crop("Trading_line.OZJ", {x + 72, 70, 52, 2}, {10, 5, 180, 7}, 8);
        p.crop("Trading_line.OZJ", {x + 72, 122, 53, 2}, {10, 5, 180, 7}, 8);
        p.crop("Item_Back01.OZJ", {x + 72, 70, 2, 52}, {1, 80, 3, 205}, 8);
        p.crop("Item_Back01.OZJ", {x + 124, 70, 2, 52}, {1, 80, 3, 205}, 8);
        // The name as typed comes from the field, which the maker keeps.
        p.text(tooltip::gt(182) + " : " + std::string(w.fields ? (*w.fields)->get(MAKER, NAME_FIELD) : std::string_view()), {x, 140, WIDTH}, WHITE, ui::CENTRE, 8);
    }
    text_btn(p, 1306, {x + 15, BACK_NEXT_Y, 64}, Kind::Back);
    text_btn(p, 1305, {x + 110, BACK_NEXT_Y, 64}, Kind::Next);
}

// Moves the maker between its steps. A kind other than Create and Back takes the Next path, so
// only the maker's own three buttons may be passed in. Without a connection the steps still
// advance and the requests are left out.
void maker_press(const Btn& b, Maker& m, Pressing& p, assets::Images& images, net::Net* net) {
    if (b.kind == Kind::Create) {
        if (net) net->send(master_answer(true));
        m.step = 2;
        // The focus is queued here; focus_next applies it in a frame without a fresh left press.
        p.focus->field = FieldRef{MAKER, NAME_FIELD};
        return;
    }
    if (b.kind == Kind::Back) {
        // Going back from 3 to 2 keeps the mark and the typed name; at step 1 it stays at 1.
        m.step = std::uint8_t(std::max(1, m.step - 1));
        if (m.step == 2) p.focus->field = FieldRef{MAKER, NAME_FIELD};
        return;
    }
    if (m.step == 2) {
        const std::string name(p.fields->get(MAKER, NAME_FIELD));
        if (const std::optional<std::uint32_t> refused = refuse_guild(name, m.mark)) {
            p.asks->tell(tooltip::gt(*refused));
            return;
        }
        // Back and Next can be pressed repeatedly, and each round makes a picture; without this
        // the earlier ones would stay in the store.
        if (m.picture) images.remove(*m.picture);
        m.picture = picture_of(images, m.mark);
        m.step = 3;
        return;
    }
    if (m.step != 3) return;
    // The name is read again because the maker holds only the mark; the typed text lives in the
    // fields.
    const std::string name(p.fields->get(MAKER, NAME_FIELD));
    if (m.demo) {
        engine::log::info("guild: demo maker, nothing sent");
        return;
    }
    engine::log::info("guild: creating {}", text::debug(name));
    // The request goes out before the close. Master_closes then notices the closed window, sends
    // its "no" after this request and takes the name out of the field.
    if (net) net->send(create(name, m.mark));
    p.panes->close(MAKER);
}

// [SECTION] Systems

void blank(Commands commands, ResMut<assets::Images> images) { commands.insert_resource(Blank{images->add(blank_image())}); }

// Opens the confirmation page once from the environment variable. The local state outlives the
// playing screen, so a later return to it does not open the demo again.
void demo_maker(Clock clock, ResMut<Maker> maker, ResMut<ui::Fields> fields, ResMut<ui::Panes> panes,
                ResMut<assets::Images> images, Local<Demoing> state) {
    if (state->done) return;
    const float now = clock ? float((*clock)->elapsed_secs_f64()) : 0.0f;
    // The wait counts from the first run, not from the start of the program: a first run at 12 s
    // opens the window at 17 s.
    if (!state->first) state->first = now;
    const std::optional<std::string> value = env::raw("VORN_GUILD_MAKER");
    if (!value) {
        state->done = true;
        return;
    }
    if (now - *state->first < DEMO_AFTER) return;
    state->done = true;
    const Demo d = demo_of(*value);
    if (maker.read().picture) images->remove(*maker.read().picture);
    Maker m;
    m.mark = d.mark;
    m.picture = picture_of(*images, d.mark);
    m.step = 3;
    m.colour = 1;
    m.demo = true;
    *maker = std::move(m);
    // The confirmation page reads the name from the field, so the demo has to put it there.
    fields->set(MAKER, NAME_FIELD, d.name);
    panes->side(MAKER);
    engine::log::info("guild: demo maker for {}", text::debug(d.name));
}

// Closes the maker once no NPC talk is open, and answers the server "no" whenever the window has
// gone, whoever closed it. The local was_open carries the state from one frame to the next, so one
// close gives one answer.
void master_closes(ResMut<ui::Panes> panes, std::optional<Res<windows::Open>> open, ResMut<Maker> maker,
                   ResMut<ui::Fields> fields, Line line, Local<bool> was_open) {
    const bool npc = open && (*open)->npc;
    // A dialog opened and closed within one frame was still open: its "no" is owed.
    const bool seen = *was_open || panes.read().is_open(MAKER);
    // The demo opens without an NPC talk and would be closed at once if it were not exempt.
    if (panes.read().is_open(MAKER) && !npc && !maker.read().demo) panes->close(MAKER);
    // Read again so that a close made just above and one made by a button or a creation take the
    // same branch.
    const bool now_open = panes.read().is_open(MAKER);
    if (seen && !now_open) {
        engine::log::info("guild: master dialog closed");
        const bool demo = maker.read().demo;
        // Cleared on closing, so that the next opening is an ordinary one that follows the NPC
        // talk and answers the server.
        if (demo) maker->demo = false;
        if (!demo) {
            if (net::Net* net = line_of(line)) net->send(master_answer(false));
            (void)fields->take(MAKER, NAME_FIELD);
        }
    }
    *was_open = now_open;
}

void editor(Mouse mouse, PrimaryWindow windows, std::optional<Res<hud::Display>> display, Res<ui::Panes> panes,
            ResMut<Maker> maker, Local<bool> stroke) {
    using engine::input::MouseButton;
    const std::optional<ui::Rect> at = panes->rect(MAKER);
    const bool left = mouse->pressed(MouseButton::Left), right = mouse->pressed(MouseButton::Right);
    if (!at || maker.read().step != 2 || (!left && !right)) {
        *stroke = false;
        return;
    }
    const bool just = mouse->just_pressed(MouseButton::Left) || mouse->just_pressed(MouseButton::Right);
    // A stroke starts only with a fresh press on the editor page. A button still held from the
    // press that opened the page paints nothing.
    if (just) *stroke = true;
    if (!*stroke) return;
    std::optional<glm::vec2> v;
    for (const engine::window::Window& w : windows) v = ui::pointer(w, display ? **display : hud::Display{});
    if (!v) return;
    // The inverse of the cell positions in maker_window: a pointer 81 right of the window's edge
    // at height 116 gives column 2, row 1, cell 10. Floor matters left of and above the grid: 5
    // units outside gives -1 and is rejected, where truncation would give 0 and paint the edge.
    const float col = std::floor((v->x - at->x0 - 50) / 15), row = std::floor((v->y - 100) / 15);
    if (col >= 0 && col < 8 && row >= 0 && row < 8) {
        const std::size_t i = std::size_t(col) + 8 * std::size_t(row);
        // The right button erases, and it wins when both are held.
        const std::uint8_t value = right ? 0 : maker.read().colour;
        // Compared through read() first, since writing marks the maker as changed and makes
        // swatches go over all squares again.
        if (maker.read().mark[i] != value) maker->mark[i] = value;
    }
    // The palette takes only a fresh left press, so a stroke dragged across it does not change the
    // colour.
    if (!mouse->just_pressed(MouseButton::Left)) return;
    const float pcol = std::floor((v->x - at->x0 - 15) / 20), prow = std::floor((v->y - 260) / 20);
    if (prow >= 0 && prow < 2 && pcol >= 0 && pcol < 8) {
        const std::uint8_t c = std::uint8_t(pcol + 8 * prow);
        if (maker.read().colour != c) maker->colour = c;
    }
}

void focus_next(Mouse mouse, ResMut<FocusNext> focus, ResMut<ui::Fields> fields, std::optional<ResMut<phone_app::Asks>> keyboard) {
    if (!focus.read().field || mouse->just_pressed(engine::input::MouseButton::Left)) return;
    // Copied before the reset below clears the request. The views inside must outlive the wait, as
    // the window and field constants do.
    const FieldRef f = *focus.read().field;
    fields->focus = ui::FieldKey{f.window, f.field};
    focus->field.reset();
    if (keyboard) phone_app::raise_because(**keyboard, FIELD_REASON);
}

void swatches(Res<Maker> maker, Swatches squares, Query<Entity, Added<Swatch>> added) {
    // New squares are spawned black, so they need a pass even when the maker itself has not
    // changed.
    if (!maker.is_changed() && added.count() == 0) return;
    const Maker& m = *maker;
    for (auto [s, back, image] : squares) {
        const std::uint8_t index = s.kind == Swatch::Kind::Cell ? m.mark[s.index & 63] : s.kind == Swatch::Kind::Colour ? s.index : m.colour;
        Color bg = BLACK, tint = WHITE;
        // Index 0 shows the blank picture over black; any other index hides that picture with a
        // clear tint and shows the palette colour behind it.
        if (index != 0) {
            const Rgb c = PALETTE[index & 15];
            bg = Color::linear8(c.r, c.g, c.b, 255);
            tint = NONE;
        }
        if (back.read().color != bg) back->color = bg;
        if (image.read().color != tint) image->color = tint;
    }
}

}  // namespace guild
