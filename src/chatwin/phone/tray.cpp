// The tray of saved messages (its drawing and its acts) and the acts of the phone find row.
#include "chatwin/phone/tray.hpp"

#include <algorithm>
#include <numbers>

#include "chat/macros.hpp"
#include "chatwin/draw.hpp"
#include "chatwin/frame.hpp"
#include "chatwin/phone/row.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "i18n/i18n.hpp"
#include "phone_app/phone_app.hpp"

namespace chatwin {

using engine::ecs::Entity;
namespace eui = engine::ui;

namespace {

constexpr std::string_view PANE_ID = "chat_win", LINE_ID = "line", FIND_ID = "find";
// Heights in sheet px, before the factor `u`. An empty tray still gets one row for its hint: 40 +
// 48 + 52 = 140; three messages make 236.
constexpr float HEADER = 40, ROW = 48, FOOT = 52, ABOVE_BOTTOM = 72;
constexpr Rgb WAIT_ORANGE{255, 160, 80};
constexpr float CROSS_ANGLES[] = {45, -45};

std::string tr_fill(std::string_view key, std::initializer_list<i18n::Arg> args) { return i18n::fill(i18n::tr(key), args); }

// The filled slots of the key, in slot order.
std::vector<std::size_t> rows_of(const TrayKey& key) {
    // Gives slot numbers, not positions: with only slots 0 and 3 filled the result is {0, 3}, and
    // the second row drawn posts, edits and deletes slot 3.
    std::vector<std::size_t> rows;
    for (std::size_t k = 0; k < TRAY_SLOTS; ++k)
        if (!key.texts[k].empty()) rows.push_back(k);
    return rows;
}

// The pieces of one tray build; every node made through it rides the keyboard lift.
struct Tray {
    // `u` turns sheet px into window px. A node made straight through `p` must be passed to
    // keep(), or it stays behind when the rest moves with the keyboard.
    ui::Paint& p;
    float u, f;
    std::vector<Entity> nodes;

    float px(float n) const { return n * u; }
    Entity keep(Entity e) {
        nodes.push_back(e);
        return e;
    }
    // A text of size k in a row of height h px whose top is `top`.
    Entity text(std::string_view t, float x, float top, float h, float w, Color c, ui::Align a, std::int32_t depth,
                float k, bool bold = false) {
        // Centres the text by a line height of 1.2 times its size: 16 px text in a 48 px row
        // starts (48 - 19.2) / 2 = 14.4 px down.
        return keep(ptext(p, t, {x, top + px((h - 1.2f * k) / 2), w}, c, a, depth, k, u, bold));
    }
    // Depth 18 lies above all that the tray draws (13 to 16), so the tap area is not covered by
    // its own picture.
    Entity hit(ui::Box at, Act act) { return keep(catcher(p, at, std::move(act), 18)); }
};

// `k` is the slot and not the row's position; `y` is the row's top in window px.
void row(Tray& t, const TrayKey& key, std::size_t k, ui::Box box, float y) {
    const float X = box.x, Wt = box.w;
    t.keep(t.p.quad({X + t.px(8), y, Wt - t.px(16), 1}, rgb(RIM), 15));
    const std::string plain = plain_emoji(key.texts[k]);
    // fit_css gets unscaled px, so the width is divided by `u`. The 152 are 16 before the text and
    // 136 after it, where the wait text begins. `cut` may point into `plain`, which has to live
    // until the text is made.
    const std::string_view cut = fit_css(plain, Wt / t.u - 152, 16);
    t.text(cut, X + t.px(16), y, ROW, Wt - t.px(152), rgb(key.editing == k ? GOLD : PARCHMENT), ui::LEFT, 16, 16);
    // Starts empty and carries its slot in MacroWait. The wait is not put in the TrayKey, so a
    // change in it does not rebuild the tray.
    const Entity wait = t.text("", X + Wt - t.px(136), y, ROW, t.px(40), rgb(WAIT_ORANGE), ui::RIGHT, 16, 12);
    t.p.entity(wait).insert(MacroWait{k});
    // The tap areas do not overlap: posting ends 96 px before the right edge, the pencil's square
    // runs from 92 to 48 and the cross's from 48 to 4. Both squares are 44 px, larger than their
    // marks, to suit a finger.
    t.hit({X, y, Wt - t.px(96), t.px(ROW)}, Act::PostSaved{k});
    // The pencil: a thin pill turned by -45 degrees.
    const Entity pencil = t.keep(pill(t.p, {X + Wt - t.px(78), y + t.px(23), t.px(16), t.px(3)}, rgb(PARCHMENT),
                                      std::nullopt, 16, t.f));
    t.p.entity(pencil).insert(eui::UiTransform{{0, 0}, -std::numbers::pi_v<float> / 4, {1, 1}});
    t.hit({X + Wt - t.px(92), y + t.px(2), t.px(44), t.px(44)}, Act::EditSaved{k});
    for (Entity e : cross(t.p, X + Wt - t.px(26), y + t.px(24), 12, t.u, rgb(DIM_GREY), 16, CROSS_ANGLES)) t.keep(e);
    t.hit({X + Wt - t.px(48), y + t.px(2), t.px(44), t.px(44)}, Act::DeleteSaved{k});
}

// Logged first, because the text is moved away on the next line. The time is stored beside it so
// that the note's age can be told.
void note(ChatWin& c, std::string text, float now) {
    engine::log::info("chat: note over the line: {}", text);
    c.feel.note = std::move(text);
    c.feel.note_at = now;
}

// `selected` can lie past the last tab; the channel kept in the model then stands in for the tab's
// own target.
Target target_of(const ChatWin& c) { return c.selected < c.tabs.size() ? c.target() : Target::chan(c.target_chan); }

// Search and tray are not left open together: opening the search closes the tray.
void find_open(TrayCtx& x) {
    x.chat.search_open = true;
    x.chat.tray_open = false;
    x.fields.focus = ui::FieldKey{PANE_ID, FIND_ID};
    if (x.asks) phone_app::raise_because(*x.asks, "the search opened");
    engine::log::info("chat: search opened");
}

void find_close(TrayCtx& x) {
    x.chat.search_open = false;
    x.fields.take(PANE_ID, FIND_ID);
    // The keyboard goes down only if the find field had the focus. If another field has it, such
    // as the message line, the player goes on typing there.
    if (x.fields.focused(PANE_ID, FIND_ID)) {
        x.fields.focus.reset();
        if (x.asks) phone_app::lower_because(*x.asks, "the search closed");
    }
    engine::log::info("chat: search closed");
}

// A toggle. Opening lowers the keyboard only if it is up; closing gives up a pending edit.
// edit_saved closes the tray without coming through here, which is what keeps its slot remembered.
void tray(TrayCtx& x) {
    ChatWin& c = x.chat;
    c.tray_open = !c.tray_open;
    engine::log::info("chat: saved messages {}", c.tray_open ? "opened" : "closed");
    if (c.tray_open && x.keyboard_up && x.asks) phone_app::lower_because(*x.asks, "the saved messages opened");
    if (!c.tray_open) c.feel.tray_editing.reset();
}

// Needs `macros` and a slot in range, both checked by tray_act. A refusal leaves the tray open
// with a note; a post closes it.
void post_saved(TrayCtx& x, std::size_t k) {
    ChatWin& c = x.chat;
    if (x.macros->slots[k].empty()) return;  // deleted since the tray was drawn
    const Target target = target_of(c);
    // A missing time becomes -1e9, so far back that no wait can be left from it. The first
    // argument says whether there was an earlier post at all.
    const auto [wait, secs] = macro_wait(x.last_post.has_value(), target, x.macros->last_sent.value_or(-1e9f),
                                         x.last_post.value_or(-1e9f), x.now, x.no_wait);
    if (wait) {
        note(c, tr_fill("chatwin.you_can_post_it_again", {{"n", secs}}), x.now);
        return;
    }
    const std::string& text = x.macros->slots[k];
    engine::log::info("chat: saved message {} posted to {}: {}", k + 1, target.caption(), text);
    const Outgoing out = outgoing(target, text);
    // Only queued here; tray_acts sends the queue after the act is done.
    x.said.push_back(chat::Said{out.line, out.to});
    // The next macro_wait counts from this time, so it is set only when a message really goes out.
    x.macros->last_sent = x.now;
    c.tray_open = false;
    // A view scrolled away from 0 is sent gliding back to it; one already there is left alone.
    if (c.feel.pos > 0) c.feel.glide = 0.0f;
}

// Only a copy goes into the line. The slot keeps its old text until save_line writes it, so an
// edit given up loses nothing.
void edit_saved(TrayCtx& x, std::size_t k) {
    x.fields.set(PANE_ID, LINE_ID, x.macros->slots[k]);
    x.fields.focus = ui::FieldKey{PANE_ID, LINE_ID};
    if (x.asks) phone_app::raise_because(*x.asks, "a saved message to change");
    x.chat.feel.tray_editing = k;
    x.chat.tray_open = false;
    engine::log::info("chat: saved message {} in the line to change", k + 1);
}

void delete_saved(TrayCtx& x, std::size_t k) {
    engine::log::info("chat: saved message {} deleted: {}", k + 1, x.macros->slots[k]);
    // Cleared, not removed: the other messages keep their slot numbers, and rows_of passes over
    // the empty one.
    x.macros->slots[k].clear();
    x.macros->save();
    // Otherwise the next save would still go into the deleted slot as a change, not into the first
    // empty one.
    if (x.chat.feel.tray_editing == k) x.chat.feel.tray_editing.reset();
}

// Saves the trimmed line into a slot, or says in a note why not. The slot is looked for first but
// a lack of one is reported last, so with all slots full an empty line still gets the note to type
// something.
void save_line(TrayCtx& x) {
    ChatWin& c = x.chat;
    const std::string text(text::trim(x.fields.get(PANE_ID, LINE_ID)));
    // The slot being edited, else the first empty one.
    std::optional<std::size_t> slot;
    // While slot 1 is being edited it is overwritten, even if others are free. With no edit and
    // slots 0 and 1 filled, the loop stops at 2, as `!slot` ends it at the first find.
    if (c.feel.tray_editing && *c.feel.tray_editing < TRAY_SLOTS) slot = *c.feel.tray_editing;
    for (std::size_t k = 0; !slot && k < TRAY_SLOTS; ++k)
        if (x.macros->slots[k].empty()) slot = k;
    if (text.empty()) return note(c, std::string(i18n::tr("chatwin.type_the_message_first_then")), x.now);
    // Commands and texts that macro_limited picks out are refused before anything is stored.
    if (text.starts_with('/') || chat::macro_limited(text))
        return note(c, std::string(i18n::tr("chatwin.commands_can_t_be_saved")), x.now);
    if (!slot) return note(c, tr_fill("chatwin.macros_saved_delete_one_first", {{"MACROS", TRAY_SLOTS}}), x.now);
    engine::log::info("chat: saved message {} = {}", *slot + 1, text);
    x.macros->slots[*slot] = text;
    x.macros->save();
    // The edit ends only with a successful save. The notes above return earlier, so the player can
    // correct the line and save to the same slot.
    c.feel.tray_editing.reset();
}

}  // namespace

// [SECTION] Drawing

float tray_height(std::size_t rows) { return HEADER + ROW * static_cast<float>(std::max<std::size_t>(rows, 1)) + FOOT; }

void draw_tray(ui::Paint& p, const TrayKey& key, float f) {
    p.z = 9;
    const float u = key.u;
    Tray t{p, u, f, {}};
    const std::vector<std::size_t> rows = rows_of(key);
    const ui::Rect& r = key.rect;
    // The tray is set from the bottom up: its lower edge stays 72 px above the sheet's, and more
    // rows raise the top. At u = 1 two rows give H = 188, so Y is y1 - 260.
    const float X = r.x0 + t.px(12), Wt = r.width() - t.px(24), H = t.px(tray_height(rows.size()));
    const float Y = r.y1 - t.px(ABOVE_BOTTOM) - H;
    const ui::Box box{X, Y, Wt, H};
    const Entity back = t.keep(rbox(p, box, rgb(SHEET), rgb(GOLD_RIM), {12, 12, 12, 12}, 13, f));
    // The back is a button of its own with Act::Catch, for which tray_act has no branch, so a tap
    // between the rows is taken here and does nothing.
    p.entity(back).insert(eui::Button{}).insert(Hit{Act::Catch{}}).insert(ui::KeepFocus{}).insert(phone_app::Stay{});
    t.text(i18n::tr("chatwin.saved_messages"), X + t.px(16), Y, HEADER, Wt - t.px(32), rgb(GOLD), ui::LEFT, 16, 13, true);
    for (std::size_t i = 0; i < rows.size(); ++i)
        row(t, key, rows[i], box, Y + t.px(HEADER + ROW * static_cast<float>(i)));
    if (rows.empty())
        t.text(i18n::tr("chatwin.type_a_message_then_save"), X + t.px(16), Y + t.px(HEADER), ROW, Wt - t.px(32),
               rgb(DIM_GREY), ui::LEFT, 16, 14);
    // The button is 44 px high in a foot of 52, which leaves 4 px above and below.
    const ui::Box save{X + t.px(8), Y + H - t.px(48), Wt - t.px(16), t.px(44)};
    const Entity face = t.keep(pill(p, save, rgb(BUTTON), rgb(GOLD_RIM), 14, f));
    // The face only shows the press, by its two colours; the catcher laid over it takes the tap.
    // Both must name the same act.
    p.entity(face).insert(Face{Act::SaveLine{}, rgb(BUTTON), rgb(PRESSED)});
    t.text(i18n::tr(key.editing ? "chatwin.save_changes" : "chatwin.save_what_you_typed"), save.x, save.y, 44, save.w,
           rgb(PARCHMENT), ui::CENTRE, 16, 16, true);
    t.hit(save, Act::SaveLine{});
    // Comes last, when the list holds every node of the tray.
    for (Entity e : t.nodes) p.entity(e).insert(Ride{Ride::Kind::Input});
    engine::log::info("chat: saved messages shown ({} of {})", rows.size(), TRAY_SLOTS);
}

void build_tray(ui::Canvas canvas, TrayWorld w, engine::ecs::Res<ChatWin> chat, engine::ecs::Local<TrayDrawn> drawn) {
    if (!w.display || !(*w.display)->touch_build) return;
    const auto rect = w.panes ? (*w.panes)->rect(PANE_ID) : std::nullopt;
    const ChatWin& c = *chat;
    // An open tray is still hidden while the window is closed or the post state is other than
    // Open. `tray_open` itself stays set, so the tray returns when both are right again.
    const bool shown = rect && c.tray_open && static_cast<PostState>(c.post_state) == PostState::Open;
    if (!shown) {
        // A set key means a tray is on screen, so the hiding is done and logged once, not every
        // frame.
        if (!drawn->key) return;
        drawn->key.reset();
        // A paint started and left empty takes the old tray away.
        canvas.paint("chat_tray");
        engine::log::info("chat: saved messages hidden");
        return;
    }
    // Holds copies of what the drawing depends on. Something new that draw_tray shows must go in
    // here too, or its changes will not cause a redraw. Without macros the texts stay empty and
    // the hint appears.
    TrayKey key{*rect, {}, c.feel.tray_editing, w.window ? px_unit(**w.window, **w.display) : 1};
    if (w.macros)
        for (std::size_t k = 0; k < TRAY_SLOTS; ++k) key.texts[k] = (*w.macros)->slots[k];
    if (drawn->key == key) return;
    drawn->key = key;
    ui::Paint p = canvas.paint("chat_tray");
    // A factor of zero or less is replaced by 1.
    draw_tray(p, key, (*w.display)->chat_factor > 0 ? (*w.display)->chat_factor : 1);
}

// [SECTION] Acts

const Act* tray_pick(const std::vector<Act>& pressed) {
    // ACTS is indexed by the act's place in the variant, so the table must keep the variant's
    // order. Only the first fitting press is answered in a frame. The pointer leads into `pressed`
    // and is good only while that list lives unchanged.
    for (const Act& a : pressed)
        if (ACTS[a.index()].by == Answerer::TrayActs) return &a;
    return nullptr;
}

void tray_act(const Act& act, TrayCtx& x) {
    // Slots come from the tray's own rows; anything past them is not a tray slot.
    auto slot_ok = [&](std::size_t k) { return x.macros && k < TRAY_SLOTS; };
    // An act without a branch here does nothing. The helpers for saved messages use `macros`
    // without a test, so each such branch checks it first, along with the slot where there is one.
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Act::FindOpen>) find_open(x);
            else if constexpr (std::is_same_v<A, Act::SearchIn>) {
                x.chat.search_all = !x.chat.search_all;
                x.chat.unseen = 0;
                // The scope changed, so the rows have to be built again; the unseen count of the
                // old scope is dropped with them.
                x.chat.rows_changed = true;
                engine::log::info("chat: search in {}", x.chat.search_all ? "every channel" : "this view");
            } else if constexpr (std::is_same_v<A, Act::FindClose>) find_close(x);
            else if constexpr (std::is_same_v<A, Act::Tray>) tray(x);
            else if constexpr (std::is_same_v<A, Act::PostSaved>) {
                if (slot_ok(a.slot)) post_saved(x, a.slot);
            } else if constexpr (std::is_same_v<A, Act::EditSaved>) {
                if (slot_ok(a.slot)) edit_saved(x, a.slot);
            } else if constexpr (std::is_same_v<A, Act::DeleteSaved>) {
                if (slot_ok(a.slot)) delete_saved(x, a.slot);
            } else if constexpr (std::is_same_v<A, Act::SaveLine>) {
                if (x.macros) save_line(x);
            }
        },
        static_cast<const ActVariant&>(act));
}

// Gathers the presses, answers at most one through tray_act and then sends what it queued. Without
// the text fields nothing is done, since the context holds a plain reference to them.
void tray_acts(PressedHits changed, TrayActWorld w, engine::ecs::ResMut<ChatWin> chat,
               std::optional<engine::ecs::ResMut<ui::Fields>> fields, engine::ecs::MessageWriter<chat::Said> said) {
    if (!w.display || !(*w.display)->touch_build) return;
    std::vector<Act> pressed;
    for (auto [state, hit] : changed)
        if (state == engine::ui::Interaction::Pressed) pressed.push_back(hit.act);
    const Act* act = tray_pick(pressed);
    if (!act || !fields) return;
    // Borrows the resources for this one call. Missing macros or asks become null pointers, which
    // the acts test for; a missing gate counts as no earlier post.
    TrayCtx ctx{*chat,
                w.macros ? &**w.macros : nullptr,
                **fields,
                w.gate ? (*w.gate)->last_post : std::nullopt,
                engine::time::now_of(w.clock),
                (*w.display)->keyboard_up,
                no_post_wait(),
                w.asks ? &**w.asks : nullptr,
                {}};
    tray_act(*act, ctx);
    for (chat::Said& s : ctx.said) said.write(std::move(s));
}

}  // namespace chatwin
