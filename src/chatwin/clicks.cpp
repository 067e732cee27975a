// The chat window's click handler: one act per frame, the right-click on a speaker, and the
// speaker menu's closing on a click elsewhere.
#include "chatwin/clicks.hpp"

#include <algorithm>

#include "chatwin/desktop/body.hpp"
#include "chatwin/draw.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "upright/plugin.hpp"
#include "vocab/chatwin/rules.hpp"

namespace chatwin {

using engine::input::MouseButton;

namespace {

constexpr std::size_t POSTABLE = 7;  // General to Lfp: the channels a line can be sent to

// The index comes from an act and may name a tab that no longer exists, so it is checked here.
std::string_view tab_label(const ChatWin& c, std::size_t i) { return i < c.tabs.size() ? std::string_view(c.tabs[i].title) : "?"; }

// Steps through the four levels 0 to 3 and back to 0. The window's current rectangle is copied
// into the placement before saving, as position and size, not as two corners; without panes the
// stored rectangle stays as it was.
void opacity(ClickCtx& x) {
    x.place.opacity = static_cast<std::uint8_t>((x.place.opacity + 1) % 4);
    if (x.panes)
        if (auto r = x.panes->rect("chat_win")) x.place.rect = std::array<float, 4>{r->x0, r->y0, r->width(), r->height()};
    save_place(x.place);
    x.chat.rows_changed = true;
    engine::log::info("chat: opacity {:.0f}%", opacity_of(x.place.opacity) * 100);
}

// Flips the channel's presence in the hidden list. The old state is read before the erase, and
// erasing first keeps a channel from being listed twice.
void bottom_chat(ClickCtx& x, Chan c) {
    auto& hidden = x.log.hidden;
    const bool was_hidden = std::find(hidden.begin(), hidden.end(), c) != hidden.end();
    std::erase(hidden, c);
    if (!was_hidden) hidden.push_back(c);
    engine::log::info("chat: show in chat {}: {}", CHAN_COLOURS[c].label, was_hidden ? "on" : "off");
    x.chat.unsaved = true;
    x.chat.rows_changed = true;
}

// Scrolls to `to` (clamped to the shown entries); at the newest the unseen count goes.
void scroll_to(ChatWin& c, std::int64_t to) {
    // Signed arithmetic lets a step of -1 from entry 0 arrive as -1 and be clamped instead of
    // wrapping. With five entries, 7 becomes 4; with none, the inner max keeps the upper bound at
    // 0.
    const auto n = static_cast<std::int64_t>(c.shown().size());
    const auto next = static_cast<std::size_t>(std::clamp<std::int64_t>(to, 0, std::max<std::int64_t>(n - 1, 0)));
    if (next != c.scroll) {
        c.scroll = next;
        c.rows_changed = true;
    }
    // Stands outside the change test so that asking for the newest while already there still
    // clears the count.
    if (c.scroll == 0) c.unseen = 0;
}

// The phone list counts in px, not entries: it glides back to the newest line.
void to_newest_px(ChatWin& c) {
    if (c.feel.pos > 0) c.feel.glide = 0.0f;
    c.unseen = 0;
    c.rows_changed = true;
}

// Only conversation tabs can be closed; channel tabs and stale indexes are ignored.
void close_tab(ChatWin& c, std::size_t i) {
    if (i >= c.tabs.size() || !c.tabs[i].is_thread()) return;
    c.tabs.erase(c.tabs.begin() + static_cast<std::ptrdiff_t>(i));
    // Keeps the selection on the same tab after the erase: with tab 3 selected, closing tab 1
    // makes it 2. Closing the selected tab itself falls back to tab 0.
    if (c.selected == i) c.selected = 0;
    else if (c.selected > i) --c.selected;
    c.unsaved = true;
    c.rows_changed = true;
}

// The menu closes whichever item was picked. The name is read from the act, which has its own
// copy, so clearing menu_for first does not lose it.
void menu_item(ClickCtx& x, const Act::MenuItem& m) {
    x.chat.menu_for.reset();
    x.chat.rows_changed = true;
    switch (m.item) {
        case 0: x.chat.open_thread(m.name); return;
        case 1:
            engine::log::info("chat: add friend {}", m.name);
            x.social.push_back(social::Social::Friend{m.name});
            return;
        case 2: {
            auto& mutes = x.log.muted;
            // Read before the erase, which removes every entry that same_name matches; the name is
            // put back only if it was not muted, making this a toggle.
            const bool was = muted(mutes, m.name);
            std::erase_if(mutes, [&](const std::string& n) { return same_name(n, m.name); });
            if (!was) mutes.push_back(m.name);
            engine::log::info("chat: {} {}", m.name, was ? "unmuted" : "muted");
            x.chat.unsaved = true;
            return;
        }
        default: break;
    }
    // Items 3 and above end up here. An invite is sent by the player's id, which only a player in
    // view can supply, so for anyone else a notice goes to the chat log instead.
    if (auto id = x.player_in_view ? x.player_in_view(m.name) : std::nullopt) {
        engine::log::info("chat: party invite {}", m.name);
        x.social.push_back(social::Social::Party{*id});
        return;
    }
    engine::log::info("chat: party invite {}: not in view", m.name);
    x.log.push(i18n::fill(i18n::tr("chatwin.name_is_not_in_view"), {{"name", m.name}}), chat::NOTICE_BLUE);
}

// What moves depends on the selected tab. A conversation returns to tab 0; a tab showing a single
// postable channel hands over to the tab that shows only the next one; any other view, or a
// selection out of range, keeps its tab and advances target_chan.
void next_target(ChatWin& c) {
    const Tab* s = c.selected < c.tabs.size() ? &c.tabs[c.selected] : nullptr;
    const auto* list = s ? s->chans() : nullptr;
    if (s && s->is_thread()) {
        c.select(0);
    } else if (list && list->size() == 1 && static_cast<std::size_t>(list->front()) < POSTABLE) {
        const Chan to = next_postable(list->front());
        for (std::size_t i = 0; i < c.tabs.size(); ++i)
            if (c.tabs[i].only(to)) {
                c.select(i);
                break;
            }
    } else {
        c.target_chan = next_postable(c.target_chan);
    }
    c.rows_changed = true;
    engine::log::info("chat: sending to {}", c.target().caption());
}

void close_sheet(ClickCtx& x) {
    // A second tap while the sheet is closing is ignored, so the closing time is not restarted.
    if (x.chat.closing_since) return;
    engine::log::info("chat: X tapped: closing");
    if (x.display) upright::leave(*x.display);
    x.chat.closing_since = x.now;
}

}  // namespace

// Cycles through the postable channels: 5 gives 6, and 6 wraps to General, as does any channel
// beyond it.
Chan next_postable(Chan c) {
    const auto i = static_cast<std::size_t>(c);
    return i + 1 < POSTABLE ? Chan::at(i + 1) : Chan(Chan::General);
}

// Several nodes can be pressed in one frame, such as a button and the backing under it: Catch then
// Send gives Send. Catch is returned only when nothing else was pressed. The pointer goes into the
// given vector, which must outlive it unchanged.
const Act* chosen(const std::vector<Act>& pressed) {
    for (const Act& a : pressed)
        if (!a.is<Act::Catch>()) return &a;
    return pressed.empty() ? nullptr : &pressed.front();
}

// Changes the model directly, but only notes social requests and the submit flag in the context;
// clicks sends those on afterwards. An act without a branch here does nothing.
void carry(const Act& act, ClickCtx& x) {
    ChatWin& c = x.chat;
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Act::Opacity>) opacity(x);
            else if constexpr (std::is_same_v<A, Act::BottomChat>) bottom_chat(x, a.chan);
            else if constexpr (std::is_same_v<A, Act::FindAll>) {
                c.search_all = !c.search_all;
                // The filter changes which entries are shown, so an old offset would land on an
                // unrelated line; the view restarts at the newest.
                c.scroll = 0;
                c.rows_changed = true;
            } else if constexpr (std::is_same_v<A, Act::TimeFilter>) {
                // Cycles through the settings 0, 1 and 2.
                c.since = static_cast<std::uint8_t>((c.since + 1) % 3);
                c.scroll = 0;
                c.rows_changed = true;
            } else if constexpr (std::is_same_v<A, Act::ToNewest>) {
                // The touch list keeps its place in feel.pos, the desktop one in scroll, so each
                // has its own way back. No display counts as desktop.
                if (x.display && x.display->touch_build) to_newest_px(c);
                else scroll_to(c, 0);
            }
            else if constexpr (std::is_same_v<A, Act::Scroll>) scroll_to(c, static_cast<std::int64_t>(c.scroll) + a.step);
            else if constexpr (std::is_same_v<A, Act::Settings>) {
                c.settings_open = !c.settings_open;
                c.rows_changed = true;
                engine::log::info("chat: settings {}", c.settings_open ? "shown" : "hidden");
            } else if constexpr (std::is_same_v<A, Act::OpenTab>) {
                engine::log::info("chat: view {}", tab_label(c, a.tab));
                c.select(a.tab);
                c.unsaved = true;
            } else if constexpr (std::is_same_v<A, Act::CloseTab>) close_tab(c, a.tab);
            else if constexpr (std::is_same_v<A, Act::FriendThread>) {
                engine::log::info("chat: thread with {} (friend list)", a.name);
                c.open_thread(a.name);
            } else if constexpr (std::is_same_v<A, Act::SpeakerMenu>) {
                engine::log::info("chat: name menu on {}", a.name);
                c.menu_for = a.name;
                c.menu_at = {a.x, a.y};
                c.rows_changed = true;
            } else if constexpr (std::is_same_v<A, Act::MenuItem>) menu_item(x, a);
            else if constexpr (std::is_same_v<A, Act::NextTarget>) next_target(c);
            else if constexpr (std::is_same_v<A, Act::Send>) x.submit = true;
            else if constexpr (std::is_same_v<A, Act::Close>) close_sheet(x);
            // Catch takes the pointer only; FindOpen to SaveLine belong to the tray.
        },
        static_cast<const ActVariant&>(act));
}

// [SECTION] System

namespace {

bool over(Interaction i) { return i == Interaction::Pressed || i == Interaction::Hovered; }

// A right-click on a speaker opens the thread; the press is kept from every later system.
bool right_click(AllHits& all, engine::ecs::ResMut<MouseButtons>& mouse, engine::ecs::ResMut<ChatWin>& chat) {
    // The mouse and the chat are only read until a speaker is found under the pointer; a
    // right-click anywhere else changes neither.
    if (!mouse.read().just_pressed(MouseButton::Right)) return false;
    for (auto [state, hit] : all) {
        const auto* menu = std::get_if<Act::SpeakerMenu>(&hit.act);
        if (!menu || !over(state)) continue;
        engine::log::info("chat: right-click on {}: its thread", menu->name);
        mouse->reset(MouseButton::Right);
        chat->open_thread(menu->name);
        chat->want_focus = true;
        return true;
    }
    return false;
}

std::optional<std::uint16_t> player_named(const InView& actors, std::string_view name) {
    // Actors without a look are passed over even if the name matches, so they cannot be invited.
    for (const actors::Actor& a : actors)
        if (a.look && same_name(a.name, name)) return a.id;
    return std::nullopt;
}

}  // namespace

// The right-click comes first, on its own path through all nodes. Left presses are then gathered
// as copies of their acts, an open menu is closed if need be, and one act is carried out. Requests
// noted along the way are written last.
void clicks(ChangedHits changed, AllHits all, engine::ecs::ResMut<MouseButtons> mouse, engine::ecs::ResMut<ChatWin> chat,
            ClickWorld w, ClickOut out) {
    right_click(all, mouse, chat);
    std::vector<Act> pressed;
    for (auto [state, hit] : changed)
        if (state == Interaction::Pressed) pressed.push_back(hit.act);
    // A press on a menu item or a speaker is exempt from the closing below, since its own act
    // closes the menu or opens it for another name.
    const bool menu_hit = std::any_of(pressed.begin(), pressed.end(),
                                      [](const Act& a) { return a.is<Act::SpeakerMenu>() || a.is<Act::MenuItem>(); });
    // Comes before the early return because a click on empty space presses no node and must still
    // close the menu.
    if (mouse.read().just_pressed(MouseButton::Left) && chat.read().menu_for && !menu_hit) {
        chat->menu_for.reset();
        chat->rows_changed = true;
    }
    const Act* act = chosen(pressed);
    if (!act) return;
    // The phone sheet's finger handling leaves a press to the button it landed on.
    if (!act->is<Act::Catch>()) chat->feel.hit_pressed = true;
    // The context borrows the system's resources and its lookup refers to w, so it must not be
    // kept beyond this call. Panes and display may be absent and are then passed as null.
    ClickCtx ctx{*chat, *w.log, *w.place, w.panes ? &**w.panes : nullptr, w.display ? &**w.display : nullptr,
                 engine::time::now_of(w.clock), [&](std::string_view n) { return player_named(w.actors, n); }};
    carry(*act, ctx);
    for (social::Social& s : ctx.social) out.social.write(std::move(s));
    if (ctx.submit) out.submit.write(ui::Submit{"chat_win", "line"});
}

}  // namespace chatwin
