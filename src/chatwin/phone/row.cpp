// The phone message row's state, note, toast and saved-message waits, and the sticky bar.
#include "chatwin/phone/row.hpp"

#include <cmath>

#include <fmt/format.h>

#include "chatwin/draw.hpp"
#include "chatwin/line.hpp"
#include "chatwin/phone/phone.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"

namespace chatwin {

using namespace engine::ecs;

namespace {

constexpr Rgb NOTE_RED{214, 64, 48}, NOTE_ORANGE{255, 160, 80};
constexpr float STICKY_LINE = 13;  // the bar's middle under the top of the rows
constexpr float STILL_UNDER = 22;  // a run shows in the bar while this much of it is under it

// Writes only a differing value, so a node is not marked changed every frame.
void set_visible(Mut<Visibility>& v, bool shown) { v.set_if_neq(shown ? Visibility::Inherited : Visibility::Hidden); }

void set_text(Mut<engine::ui::Text>& t, std::string_view text) {
    if (t.read().text != text) t->text = std::string(text);
}

// The selected index can lie past the tabs, for instance when there are none; the target then
// comes from target_chan.
Target target_of(const ChatWin& c) { return c.selected < c.tabs.size() ? c.target() : Target::chan(c.target_chan); }

void toast(ChatWin& c, float now, RowNodes& n) {
    bool shown = false;
    // A note stays for NOTE_SHOWN seconds after note_at. The first call after that drops it and
    // hides the toast nodes.
    if (c.feel.note && now - c.feel.note_at <= NOTE_SHOWN) {
        for (auto t : n.toast_texts) set_text(t, *c.feel.note);
        shown = true;
    } else if (c.feel.note) {
        c.feel.note.reset();
    }
    for (auto v : n.toasts) set_visible(v, shown);
}

void saved_waits(const RowWorld& w, const ChatWin& c, float now, RowNodes& n) {
    // A missing gate counts like a gate without a post: no public wait applies.
    const std::optional<float> last_post = w.gate ? (*w.gate)->last_post : std::nullopt;
    const std::optional<float> last_saved = w.macros ? (*w.macros)->last_sent : std::nullopt;
    // Without a time the wait is long over.
    const auto [wait, secs] = macro_wait(last_post.has_value(), target_of(c), last_saved.value_or(-1e9f),
                                         last_post.value_or(-1e9f), now);
    for (auto [slot, text] : n.waits) {
        // A slot past the end of the saved messages or with an empty one shows no countdown, even
        // while a wait runs.
        const bool filled = w.macros && slot.slot < (*w.macros)->slots.size() && !(*w.macros)->slots[slot.slot].empty();
        set_text(text, wait && filled ? fmt::format("{} s", secs) : std::string());
    }
}

void row_state(RowWorld& w, ResMut<ChatWin>& chat, std::optional<ResMut<ui::Fields>>& fields) {
    const std::uint16_t level = w.stats ? (*w.stats)->level : 0;
    const PostState state = post_state(chat.read(), level);
    // The rest runs only when the state changes, and the comparison goes through read() so that an
    // unchanged state does not mark the chat changed.
    if (static_cast<std::uint8_t>(state) == chat.read().post_state) return;
    engine::log::info("chat: input row {}", post_state_word(state));
    chat->post_state = static_cast<std::uint8_t>(state);
    // When the line stops taking text while it has the focus, the focus is dropped and the phone
    // is asked to lower its keyboard. Focus elsewhere, such as in the find field, is left alone.
    if (state == PostState::Open || !fields || !(*fields)->focused("chat_win", "line")) return;
    (*fields)->focus.reset();
    if (w.asks) phone_app::lower_because(**w.asks, "the view takes no typing");
}

}  // namespace

// Builds the line that a dummy text would become for this target and asks whether it is tagged as
// a post, so the rule lives in outgoing and tag_post alone.
bool posts_publicly(const Target& target) { return is_post(tag_post(outgoing(target, "x").line)); }

std::pair<bool, std::uint32_t> macro_wait(bool has_post, const Target& target, float last_saved, float last_post,
                                          float now, bool no_wait) {
    bool active = false;
    std::uint32_t post_secs = 0;
    if (posts_publicly(target) && !no_wait && has_post) {
        active = last_post + POST_WAIT - now > 0;
        const float up = std::ceil(last_post - now + POST_WAIT);
        // Clamped before the cast, as a negative float has no valid unsigned value.
        post_secs = up > 0 ? static_cast<std::uint32_t>(up) : 0;
    }
    const float m = last_saved - now + SAVED_WAIT;
    const bool wait = active || m > 0;
    // With a 10 s post wait, a post at 100 and a saved message at 102, now = 103.5 leaves 6.5 and
    // 2.5 s, rounded up to 7 and 3; the result is 7. Without an active post wait the saved one
    // counts alone.
    if (m > 0) {
        const auto saved_secs = static_cast<std::uint32_t>(std::ceil(m));
        if (!active || post_secs < saved_secs) return {wait, saved_secs};
    }
    return {wait, post_secs};
}

std::pair<bool, std::uint32_t> macro_wait(bool has_post, const Target& target, float last_saved, float last_post,
                                          float now) {
    return macro_wait(has_post, target, last_saved, last_post, now, no_post_wait());
}

RowNote row_note(const Target& target, std::uint32_t line_bytes, std::optional<std::uint32_t> post_wait) {
    // A running post wait takes the place of the byte count, but only for a target that posts
    // publicly.
    if (post_wait && posts_publicly(target))
        return {i18n::fill(i18n::tr("chatwin.post_in_s_s"), {{"s", *post_wait}}), rgb(NOTE_ORANGE)};
    // Signed, so a line over its budget gives a negative number instead of wrapping round to a
    // huge one.
    const auto left = static_cast<std::int64_t>(line_budget(target)) - static_cast<std::int64_t>(line_bytes);
    // With 11 bytes left nothing shows, with 10 a grey 10, and with none left or the budget
    // overrun a red 0.
    if (left > 10) return {std::string(), rgb(DIM_GREY)};
    return {std::to_string(std::max<std::int64_t>(left, 0)), rgb(left > 0 ? DIM_GREY : NOTE_RED)};
}

bool part_shows(std::uint8_t kind, PostState state) {
    switch (kind) {
        case 0: return true;
        case 1: return state == PostState::Open;
        case 2: return state == PostState::Shut;
        case 3: return state == PostState::ReadOnly;
        default: return false;
    }
}

void input_row(RowWorld w, ResMut<ChatWin> chat, std::optional<ResMut<ui::Fields>> fields, RowNodes nodes) {
    if (!w.display || !(*w.display)->touch_build) return;
    const float now = engine::time::now_of(w.clock);
    ChatWin& quiet = chat.bypass_change_detection();  // notes and waits change no drawing of the model
    toast(quiet, now, nodes);
    saved_waits(w, quiet, now, nodes);
    // Gets the tracked chat, not the quiet one, so a new row state does mark the model changed. It
    // must run before the state is read below, or the parts would lag a frame.
    row_state(w, chat, fields);
    const auto state = static_cast<PostState>(chat.read().post_state);
    for (auto [part, vis] : nodes.parts) set_visible(vis, part_shows(part.kind, state));
    const RowNote note = row_note(target_of(chat.read()), chat.read().line_bytes, chat.read().wait_shown);
    for (auto [text, colour] : nodes.notes) {
        set_text(text, note.text);
        if (colour.read().color != note.colour) colour->color = note.colour;
    }
}

// [SECTION] Sticky bar

std::optional<std::size_t> sticky_under(const ChatWin& chat) {
    const Feel& f = chat.feel;
    // The bar's line in the stack's own measure, px upward from its bottom. With pos 100 and a
    // view 400 high it is 487, or 435 under a thread banner, which covers 52 px.
    const float y = f.pos + f.view_height - (f.thread_banner ? 52.0f : 0.0f) - STICKY_LINE;
    for (std::size_t k = 0; k < f.sticky_groups.size(); ++k) {
        const PRun& run = f.sticky_groups[k];
        // For a line at 487 the run must end below 465 and its head must lie above 487. A run
        // whose head is still in view, or that has nearly scrolled out, is skipped.
        if (run.bottom + STILL_UNDER < y && run.head_top > y) return k;
    }
    return std::nullopt;
}

void sticky(ResMut<ChatWin> chat, std::optional<Res<hud::Display>> display, StickyNodes nodes) {
    if (!display || !(*display)->touch_build || nodes.empty()) return;
    const std::optional<std::size_t> under = sticky_under(chat.read());
    // The nodes are filled only when the group's index changes.
    if (under == chat.read().feel.sticky_group) return;
    chat->feel.sticky_group = under;
    if (!under) {
        for (auto [role, vis, text, colour, node] : nodes) set_visible(vis, false);
        return;
    }
    // The index is valid here: sticky_under has just taken it from this same list.
    const PRun& run = chat.read().feel.sticky_groups[*under];
    engine::log::info("chat: pinned head {} {}", run.name, run.time);
    const float f = (*display)->chat_factor > 0 ? (*display)->chat_factor : 1;
    for (auto [role, vis, text, colour, node] : nodes) {
        set_visible(vis, true);
        // Role 1 is the speaker's name and role 2 the time; nodes of other roles are only shown or
        // hidden.
        if (role.role == 1 && text && colour) {
            set_text(text, run.name);
            if (colour.read().color != run.colour) colour->color = run.colour;
        } else if (role.role == 2 && text && node) {
            set_text(text, run.time);
            // The time is placed after the measured name, so it moves with the name's length: a
            // name 80 px wide at a factor of 2 puts it at 56.
            const auto left = engine::ui::Val::px((text_px(run.name, 13) + 32) / f);
            if (node.read().left != left) node->left = left;
        }
    }
}

}  // namespace chatwin
