// The chat window's model systems: event lines, countdowns, the session's history, the
// window's place, requests, the window's own line and leaving the game.
#include "chatwin/systems.hpp"

#include <cmath>

#include "vocab/chat/log.hpp"
#include "chatwin/purge.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/display.hpp"
#include "i18n/i18n.hpp"
#include "items/item.hpp"
#include "safe/safe.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "vocab/upright/upright.hpp"

namespace chatwin {

using namespace engine::ecs;

namespace {

std::string tr_fill(std::string_view key, std::initializer_list<i18n::Arg> args) { return i18n::fill(i18n::tr(key), args); }

// Rounds up, so a countdown with 0.2 s left still shows 1. Callers pass only times above zero,
// since a negative float has no defined conversion to an unsigned number.
std::uint32_t secs_up(float s) { return static_cast<std::uint32_t>(std::ceil(s)); }

// The notice frame's text: C1 len 0D type ... text from byte 13; only type 1 here.
std::optional<std::string> notice_text(const std::vector<std::uint8_t>& f) {
    // At least 14 bytes, so that byte 13, where the text starts, exists.
    if (f.size() < 14 || f[0] != 0xC1 || f[2] != 0x0D || f[3] != 1) return std::nullopt;
    // The text ends at the first zero byte or at the end of the frame, so a missing terminator
    // never reads past it.
    std::size_t end = 13;
    while (end < f.size() && f[end] != 0) ++end;
    return text::lossy(std::span(f.data() + 13, end - 13));
}

// Tells a self-defence notice from the player's side. `speaker` becomes the other party in each
// branch, and a notice between two others writes nothing. Only an attack on the player starts a
// countdown in `hit_back`.
void self_defense_line(const Defense& d, std::string_view me, float now, chat::ChatLog& log, ChatWin& win) {
    std::string speaker, line;
    bool add = false;
    const std::string secs = std::to_string(SELF_DEFENSE_SECS);
    if (auto* b = std::get_if<DefenseBegins>(&d)) {
        if (same_name(b->defender, me)) {
            speaker = b->attacker;
            line = tr_fill("chatwin.attacker_attacked_you_you_can", {{"attacker", b->attacker}, {"SELF_DEFENSE_SECS", secs}});
            add = true;
        } else if (same_name(b->attacker, me)) {
            speaker = b->defender;
            line = tr_fill("chatwin.you_attacked_defender_defender_can", {{"defender", b->defender}, {"SELF_DEFENSE_SECS", secs}});
        } else {
            return;
        }
    } else {
        const auto& e = std::get<DefenseEnds>(d);
        if (same_name(e.defender, me)) {
            speaker = e.attacker;
            line = tr_fill("chatwin.self_defence_against_attacker_ended", {{"attacker", e.attacker}});
        } else if (same_name(e.attacker, me)) {
            speaker = e.defender;
            line = tr_fill("chatwin.defender_s_self_defence_against", {{"defender", e.defender}});
        } else {
            return;
        }
    }
    engine::log::info("chat: self-defence: {}", line);
    // The old entry goes first in every case: a repeated attack by the same name restarts its
    // countdown instead of adding a second one, and an end notice removes it.
    std::erase_if(win.hit_back, [&](const auto& h) { return same_name(h.first, speaker); });
    if (add) win.hit_back.emplace_back(speaker, now + static_cast<float>(SELF_DEFENSE_SECS));
    win.rows_changed = true;
    log.event(speaker, std::move(line));
}

}  // namespace

// [SECTION] Opening the window

void show(ui::Panes& panes, std::optional<ui::Box> at, bool phone) {
    // A given box wins; without one the build's default place is used.
    panes.open(PANE, at.value_or(phone ? PHONE_PLACE : DESKTOP_PLACE));
    engine::log::info("chat: window opened");
}

void show(ui::Panes& panes, const Place& place, bool phone) {
    std::optional<ui::Box> at;
    // The four numbers are x, y, width and height, in the order placed() stores them.
    if (place.rect) at = ui::Box{(*place.rect)[0], (*place.rect)[1], (*place.rect)[2], (*place.rect)[3]};
    show(panes, at, phone);
}

// Only exactly "1" switches it on; unset, empty or "true" all count as off.
bool kb_trace_of(std::optional<std::string_view> value) { return value == std::optional<std::string_view>("1"); }

bool kb_trace() {
    // Read once, at the first call; a later change of the variable has no effect in this run.
    static const bool on = kb_trace_of(env::text("VORN_KB_TRACE"));
    return on;
}

// [SECTION] Event lines

void game_event(const net::Event& event, const Lookup& lookup, std::string_view me, float now, chat::ChatLog& log,
                ChatWin& win) {
    if (auto* d = std::get_if<net::Event::Death>(&event)) {
        // A death with a victim is someone else's, and is told only when the player did the
        // killing and the victim is a known player. Without a victim it is the player's own death.
        if (d->victim) {
            if (d->killer != HERO_ID) return;
            auto v = lookup(*d->victim);
            if (v && v->player) log.event(v->name, tr_fill("chatwin.you_killed_n", {{"n", v->name}}));
            return;
        }
        auto k = lookup(d->killer);
        // A killer out of view: the HUD's own "You died." line reaches this window through the
        // log already; a second one here said it twice.
        if (!k) return;
        // A player's name goes along as the line's speaker; any other killer leaves the speaker
        // empty and is named in the text only.
        if (k->player) log.event(k->name, tr_fill("chatwin.n_killed_you", {{"n", k->name}}));
        else log.event("", tr_fill("chatwin.you_were_killed_by_n", {{"n", k->name}}));
        return;
    }
    if (auto* p = std::get_if<net::Event::ItemAdded>(&event)) {
        auto item = items::decode(p->item);
        if (!item) return;
        const std::string luck = item->luck ? std::string(i18n::tr("chatwin.luck")) : std::string();
        log.event("", tr_fill("chatwin.you_picked_up_text_luck", {{"text", tooltip::name_line(*item).text}, {"luck", luck}}));
        return;
    }
    auto* raw = std::get_if<net::Event::Raw>(&event);
    if (!raw) return;
    auto t = notice_text(raw->frame);
    if (!t) return;
    // Party lines are tried first; self-defence is looked for only in a notice that is not one.
    if (auto party = party_line(*t)) {
        engine::log::info("chat: party pickup: {}", party->second);
        log.event(party->first, std::move(party->second));
        return;
    }
    if (auto d = self_defense(*t)) self_defense_line(*d, me, now, log, win);
}

void pk_status(std::uint8_t level, std::optional<std::uint8_t>& kept, chat::ChatLog& log) {
    // The first level seen is only remembered, so starting to play announces nothing. A later
    // change from 3 to 4 writes the outlaw line; a level outside 1 to 6 is told as "unknown".
    if (kept && *kept != level) {
        std::string word = "unknown";
        switch (level) {
        case 1:
        case 2: word = i18n::tr("chatwin.hero"); break;
        case 3: word = i18n::tr("chatwin.commoner"); break;
        case 4: word = i18n::tr("chatwin.outlaw"); break;
        case 5: word = i18n::tr("chatwin.murderer"); break;
        case 6: word = i18n::tr("chatwin.murderer_level_2"); break;
        default: break;
        }
        log.event("", tr_fill("chatwin.your_pk_status_pk", {{"pk", word}}));
    }
    kept = level;
}

void countdowns(ChatWin& win, std::optional<float> last_post, float now, bool no_wait, bool phone) {
    std::optional<std::uint32_t> wait;
    // No wait is shown when waiting is switched off, before the first post, or once POST_WAIT
    // seconds have passed since the last one.
    if (!no_wait && last_post && *last_post + POST_WAIT - now > 0) wait = secs_up(*last_post + POST_WAIT - now);
    if (wait != win.wait_shown) {
        win.wait_shown = wait;
        // On the phone the new number is stored, but the rows are not built again for it.
        if (!phone) win.rows_changed = true;
    }
    // An entry ending exactly now is dropped too, so those left show at least 1.
    std::erase_if(win.hit_back, [&](const auto& h) { return !(h.second > now); });
    std::vector<std::uint32_t> secs;
    for (const auto& h : win.hit_back) secs.push_back(secs_up(h.second - now));
    // Whole seconds are compared, not times: 12.4 s and 12.1 s left both show 13, so the rows are
    // built again only when a number or the set of entries changes.
    if (secs != win.hit_back_secs) {
        win.hit_back_secs = std::move(secs);
        win.rows_changed = true;
    }
}

void game_lines(MessageReader<online::NetEvent> events, GameWorld w, ResMut<chat::ChatLog> log, ResMut<ChatWin> win,
                Local<std::optional<std::uint8_t>> pk) {
    const float now = engine::time::now_of(w.clock);
    const std::string me = w.stats ? (*w.stats)->name : std::string();
    // Goes from the id to the entity to its actor, and gives none when a step fails. An actor that
    // has a look counts as a player.
    const Lookup lookup = [&](std::uint16_t id) -> std::optional<Known> {
        if (!w.actors) return std::nullopt;
        auto e = (*w.actors)->try_get(id);
        if (!e) return std::nullopt;
        const actors::Actor* a = w.query.try_get(*e);
        if (!a) return std::nullopt;
        return Known{a->name, a->look.has_value()};
    };
    for (const online::NetEvent& e : events.read()) game_event(e.event, lookup, me, now, *log, *win);
    if (w.hero) pk_status((*w.hero)->pk, *pk, *log);
    const std::optional<float> last = w.gate ? (*w.gate)->last_post : std::nullopt;
    // Only touched when a shown number changes, so an idle window sees no change.
    ChatWin& quiet = win.bypass_change_detection();
    // The bypass hides writes from change detection, so the values are compared by hand and the
    // change is reported below only when they differ.
    const auto before = std::tuple(quiet.wait_shown, quiet.hit_back_secs, quiet.hit_back.size());
    countdowns(quiet, last, now, last && no_post_wait(), hud::touch_build());  // env only after a post
    if (before != std::tuple(quiet.wait_shown, quiet.hit_back_secs, quiet.hit_back.size())) win.set_changed();
}

// [SECTION] Session

void load_session(std::string_view name, ChatWin& win, chat::ChatLog& log) {
    Saved s = load_history(name);
    Entries entries;
    entries.assign(std::move(s.entries));
    trim(entries);
    engine::log::debug("chat: history for {} loaded: {} lines, {} views, {} muted", name, entries.size(), s.tabs.size(),
                      s.muted.size());
    // The muted names and hidden channels live in the log, not in ChatWin, so the reset below does
    // not touch them.
    log.muted = std::move(s.muted);
    log.hidden = std::move(s.hidden);
    const std::uint64_t serial = win.banner_serial;  // a banner shown before stays told apart
    // Clears everything of the character before; whatever must survive has to be saved above this
    // line and put back after it, as the banner's serial is.
    win = ChatWin{};
    win.banner_serial = serial;
    win.owner = std::string(name);
    win.tabs = std::move(s.tabs);
    win.entries = std::move(entries);
    win.selected = s.selected;
    win.keep_file = !s.writable;
}

void session(std::optional<Res<hud::Stats>> stats, ResMut<ChatWin> win, ResMut<chat::ChatLog> log,
             std::optional<ResMut<ui::Panes>> panes, std::optional<Res<Place>> place) {
    // Runs every frame but loads once per character: load_session sets the owner, which stops it
    // here until the name changes or leave() clears the owner. Reading through read() keeps this
    // check from marking the window changed.
    if (!stats || (*stats)->name.empty() || (*stats)->name == win.read().owner) return;
    const std::string name = (*stats)->name;
    load_session(name, *win, *log);
    if (env::present("VORN_CHAT") && panes) show(**panes, place ? **place : Place{}, hud::touch_build());
    // Comes after load_session, which replaces the tabs and the selection. The first tab with the
    // wanted title is taken; with no match the selection from the history stays.
    if (auto view = env::text("VORN_CHAT_VIEW"))
        for (std::size_t i = 0; i < win.read().tabs.size(); ++i)
            if (same_name(win.read().tabs[i].title, *view)) {
                win->select(i);
                engine::log::info("chat: view {} open (VORN_CHAT_VIEW)", win.read().tabs[i].title);
                break;
            }
}

// [SECTION] Place

void placed(MessageReader<ui::Placed> moved, std::optional<Res<ui::Panes>> panes, ResMut<Place> place) {
    for (const ui::Placed& p : moved.read()) {
        // A touch build's placement is never stored, so the saved place is always a desktop one.
        if (p.id != PANE || hud::touch_build() || !panes) continue;
        auto r = (*panes)->rect(PANE);
        if (!r) continue;
        // Corners become a size: x0 10 and x1 310 are kept as x 10 and width 300.
        place->rect = std::array<float, 4>{r->x0, r->y0, r->x1 - r->x0, r->y1 - r->y0};
        engine::log::info("chat: window at {},{} {}x{}", r->x0, r->y0, r->x1 - r->x0, r->y1 - r->y0);
        save_place(place.read());
    }
}

// [SECTION] Requests

void request(const social::Social& s, ui::Panes& panes, const Place& place, ChatWin& win, bool phone, bool kept) {
    // A thread request also asks for the keyboard focus, while a whisper request only opens the
    // thread. A chat request toggles the window. With `kept` set an open window stays open, but a
    // closed one can still be opened.
    if (auto* t = std::get_if<social::Social::Thread>(&s)) {
        win.open_thread(t->name);
        win.want_focus = true;
        if (!panes.is_open(PANE)) show(panes, place, phone);
    } else if (auto* w = std::get_if<social::Social::Whisper>(&s)) {
        win.open_thread(w->name);
        if (!panes.is_open(PANE)) show(panes, place, phone);
    } else if (s.is<social::Social::Chat>()) {
        if (panes.is_open(PANE)) {
            if (kept) {
                engine::log::info("chat: stays (the upright chat view: only its X leaves)");
                return;
            }
            panes.close(PANE);
            engine::log::info("chat: window closed");
            return;
        }
        show(panes, place, phone);
        // The rest picks the phone's view on opening. A thread or a view of one public channel
        // stays selected; otherwise the first view of only Chan::Global is taken, and without one
        // the selection is left alone.
        if (!phone || win.tabs.empty()) return;
        if (win.selected < win.tabs.size()) {
            const Tab& cur = win.tabs[win.selected];
            const auto* list = cur.chans();
            if (cur.is_thread() || (list && list->size() == 1 && list->front().is_public())) return;
        }
        for (std::size_t i = 0; i < win.tabs.size(); ++i)
            if (win.tabs[i].only(Chan::Global)) {
                win.select(i);
                engine::log::info("chat: the sheet opens on #chatting");
                return;
            }
    }
}

void command(MessageReader<social::Social> requests, std::optional<ResMut<ui::Panes>> panes,
             std::optional<Res<Place>> place, ResMut<ChatWin> win, std::optional<Res<hud::Display>> display) {
    for (const social::Social& s : requests.read()) {
        // Requests are read even without panes, so they are used up here and not carried out late
        // once panes exist.
        if (!panes) continue;
        request(s, **panes, place ? **place : Place{}, *win, hud::touch_build(), display && upright::in_view(**display));
    }
}

// [SECTION] The window's line

std::optional<chat::Said> submit(ui::Fields& fields, ChatWin& win, std::optional<float> last_post, float now,
                                 bool no_wait, bool phone, chat::ChatLog& log) {
    const std::string typed(text::trim(fields.get(PANE, LINE)));
    // With no valid tab selected, the line goes to the channel in `target_chan`.
    Target target = win.selected < win.tabs.size() ? win.target() : Target::chan(win.target_chan);
    const Outgoing out = outgoing(target, typed);
    // Only posts are held back. Returning before the field is taken leaves the typed text in
    // place, ready to be sent again when the wait is over.
    if (is_post(tag_post(out.line)) && !no_wait && last_post && *last_post + POST_WAIT - now > 0) {
        const std::uint32_t left = secs_up(*last_post + POST_WAIT - now);
        engine::log::info("chat: post waits {} s", left);
        log.push(tr_fill("chatwin.you_can_post_again_in", {{"left", left}}), chat::NOTICE_BLUE);
        return std::nullopt;
    }
    if (!phone) fields.focus.reset();
    win.enter_hold = 2;
    fields.take(PANE, LINE);
    // An empty line, or one of spaces only, sends nothing, yet the field is already cleared and on
    // the desktop the focus given up: Enter on an empty line leaves it.
    if (typed.empty()) return std::nullopt;
    if (out.to) engine::log::info("chat: whisper to {}: {}", *out.to, out.line);
    else engine::log::info("chat: said from the window: {}", out.line);
    // Sending returns the view to scroll 0; the rows need building again only if it was elsewhere.
    if (win.scroll != 0) win.rows_changed = true;
    win.scroll = 0;
    win.unseen = 0;
    if (phone && win.feel.pos > 0) win.feel.glide = 0.0f;
    return chat::Said{out.line, out.to};
}

void submits(MessageReader<ui::Submit> entered, std::optional<ResMut<ui::Fields>> fields, ResMut<ChatWin> win,
             MessageWriter<chat::Said> said, SubmitWorld w, ResMut<chat::ChatLog> log) {
    const float now = engine::time::now_of(w.clock);
    const std::optional<float> last = w.gate ? (*w.gate)->last_post : std::nullopt;
    for (const ui::Submit& s : entered.read()) {
        if (s.window != PANE || s.field != LINE || !fields) continue;
        if (auto out = submit(**fields, *win, last, now, no_post_wait(), hud::touch_build(), *log))
            said.write(std::move(*out));
    }
}

// [SECTION] Leaving

void leave(ResMut<ChatWin> win, ResMut<chat::ChatLog> log, std::optional<ResMut<Purges>> purges,
           std::optional<ResMut<hud::Display>> display) {
    if (display) safe::set_split((*display)->safe, 0);
    // Without a last request time, purge_ask asks again as soon as the next character is known,
    // instead of waiting out the minute.
    if (purges) (*purges)->asked.reset();
    // Must come before the resets below, which clear the entries, the owner and the muted names
    // this writes.
    if (win.read().unsaved && !win.read().owner.empty()) write_history(win.read(), log->muted, log->hidden);
    const std::uint64_t serial = win.read().banner_serial;
    *win = ChatWin{};
    // The new ChatWin has no owner, so session() loads the history again even when the same
    // character returns.
    win->banner_serial = serial;
    log->muted.clear();
    log->hidden = {Chan::System};
}

}  // namespace chatwin
