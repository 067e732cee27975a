// hud::track_stats: keeps hud::Stats from the frame's server events and prints the matching
// chat lines: welcome, map entered, death, experience, items and zen picked up. A zen gain is
// reported as loot only when it can be matched with an asked-for pile that left the ground
// near the hero within two seconds (or at once when the party shares zen).
#include <algorithm>
#include <deque>

#include "vocab/chat/log.hpp"
#include "engine/log/log.hpp"
#include "hud/play.hpp"
#include "i18n/i18n.hpp"
#include "items/item.hpp"
#include "items/names.hpp"
#include "net/event.hpp"
#include "net/ids.hpp"
#include "tooltip/texts.hpp"
#include "worlds/worlds.hpp"

namespace hud {

using namespace engine::ecs;
using Colour = engine::render::Color;

namespace {

// Turns the frame's server events into Stats changes, chat lines and Looted messages. Zen and its
// pile are reported by separate events in either order, so Coins keeps whichever half came first:
// a gain waits in pending, a vanished pile in pick_times. track_stats ages both lists before it
// handles an event, then matches zen and ground changes, and only then lets on_event store the new
// numbers. That order matters, because a gain is measured against the zen still in Stats.
constexpr Colour SYSTEM_BLUE = Colour::linear(0.392f, 0.588f, 1.0f, 1.0f);
constexpr Colour ALARM_RED = Colour::linear(1.0f, 0.118f, 0.0f, 1.0f);
constexpr float MATCH_SECS = 2.0f;
constexpr std::size_t MAX_ASKED = 32;
using net::HERO_ID;
constexpr std::uint16_t NO_ENTRY_LINE_MAP = worlds::MAP_CHARACTER_SELECT;

void line(ChatOut& chat, std::string text, Colour colour) {
    // Without a chat to write to, the line is dropped.
    if (chat) (*chat)->push(std::move(text), colour);
}

}  // namespace

void Coins::age(float now) {
    // An entry exactly 2 seconds old is already gone, so a match needs less than that.
    std::erase_if(pick_times, [&](float t) { return now - t >= MATCH_SECS; });
    std::erase_if(pending, [&](const auto& p) { return now - p.second >= MATCH_SECS; });
}

void Coins::take_asked(std::vector<std::uint16_t> ids) {
    asked.insert(asked.end(), ids.begin(), ids.end());
    // Keeps the newest 32: with 30 held and 5 added, the oldest 3 are dropped.
    if (asked.size() > MAX_ASKED) asked.erase(asked.begin(), asked.end() - MAX_ASKED);
}

// Returns the amounts to report now; an empty list means the gain was put in pending to wait for
// its pile. A waiting pile is used up first, even when zen is shared, so that it can't also claim
// a later gain.
std::vector<std::uint32_t> Coins::zen(std::uint32_t gain, float now, bool share) {
    if (pick_times.empty()) {
        if (share) return {gain};
        pending.emplace_back(gain, now);
        return {};
    }
    pick_times.erase(pick_times.begin());
    return {gain};
}

// The other half of the match: returns the waiting gains that these vanished piles account for.
std::vector<std::uint32_t> Coins::gone(const std::vector<std::uint16_t>& ids, std::optional<glm::ivec2> hero,
                                       float now) {
    std::vector<std::uint32_t> loot;
    for (std::uint16_t id : ids) {
        auto pile = zen_piles.find(id);
        if (pile == zen_piles.end()) continue;
        const glm::ivec2 at = pile->second;
        // Forgotten whether or not it counts as loot; the position was copied out first because
        // this ends the iterator.
        zen_piles.erase(pile);
        auto was = std::find(asked.begin(), asked.end(), id);
        if (was == asked.end()) continue;
        // The request is spent here, even if the distance check below then turns the pile down.
        asked.erase(was);
        if (!hero) continue;
        // Distance is the larger of the two axis gaps: a pile at 10,10 counts for a hero at 19,3
        // (gap 9) but not at 20,3 (gap 10).
        if (std::max(std::abs(at.x - hero->x), std::abs(at.y - hero->y)) > 9) continue;
        // The oldest waiting gain is taken, one per pile; with none waiting, the pile's time is
        // kept for zen to find.
        if (!pending.empty()) {
            loot.push_back(pending.front().first);
            pending.erase(pending.begin());
        } else {
            pick_times.push_back(now);
        }
    }
    return loot;
}

namespace {

void report_loot(TrackOut& out, std::uint32_t amount, const std::string& word) {
    engine::log::info("hud: picked up {} zen", amount);
    out.looted.write(Looted{amount});
    line(out.chat, fmt::format("{} {} {}", amount, tooltip::gt(224), word), SYSTEM_BLUE);
}

// The chat lines and stats of one typed event.
void on_event(TrackOut& out, Stats& s, const net::Event& e, const std::string& word) {
    using E = net::Event;
    if (const auto* st = std::get_if<E::Status>(&e)) {
        if (!st->text.starts_with("offline")) return;
        const auto at = st->text.find("offline: ");
        // Skips the 9 characters of the marker: "offline: timeout" gives "timeout", and a bare
        // "offline" gives an empty reason.
        const std::string reason = at == std::string::npos ? "" : st->text.substr(at + 9);
        line(out.chat, i18n::fill(i18n::tr("hud.disconnected_from_the_server_s"), {{"s", reason}}), ALARM_RED);
    } else if (std::holds_alternative<E::EnteredWorld>(e)) {
        // Must come before the welcome line, which reads the name from Stats.
        note(s, e);
        line(out.chat, i18n::fill(i18n::tr("hud.welcome_to_vorn_name"), {{"name", s.name}}), SYSTEM_BLUE);
        line(out.chat, std::string(i18n::tr("hud.v_items_c_stats_add")), SYSTEM_BLUE);
        line(out.chat, std::string(i18n::tr("hud.1_0_pick_a_skill")), SYSTEM_BLUE);
    } else if (const auto* d = std::get_if<E::Death>(&e)) {
        if (!d->victim) line(out.chat, std::string(i18n::tr("hud.you_died")), ALARM_RED);  // no victim id: the hero
    } else if (const auto* x = std::get_if<E::ExpGained>(&e)) {
        note(s, e);
        if (x->exp != 0) line(out.chat, tooltip::fmt(486, x->exp), SYSTEM_BLUE);
    } else if (const auto* item = std::get_if<E::ItemAdded>(&e)) {
        std::optional<items::Item> got = items::decode(item->item);
        // An item that can't be decoded still gets its line, under a general title.
        const std::string title = got ? items::title(*got).first : std::string("an item");
        line(out.chat, fmt::format("{} {}", title, word), SYSTEM_BLUE);
    } else {
        note(s, e);
    }
}

}  // namespace

void track_stats(TrackIn in, TrackOut out, ResMut<Stats> stats, Local<Coins> coins) {
    const float now = engine::time::now_of(in.time);
    // Any of these windows keeps renewing the time, so shared zen counts as loot only once they
    // have been closed for over 2 seconds: closed at 10.0, a gain at 11.5 does not count at once,
    // one at 12.5 does.
    if ((in.windows && ((*in.windows)->inventory || (*in.windows)->npc || (*in.windows)->talk_window != 0)) ||
        (in.store && (*in.store)->is_open))
        coins->busy_at = now;
    // Shared zen arrives with no pile picked up: a loot of its own, unless a window moved it.
    const bool share = in.party && (*in.party)->count() >= 2 && in.rules && (*in.rules)->zen_shared &&
                       now - coins->busy_at > MATCH_SECS;
    const std::string word = tooltip::gt(918);

    if (in.switched.read().size() > 0 && in.map && (*in.map)->number != NO_ENTRY_LINE_MAP)
        line(out.chat,
             i18n::fill(i18n::tr("hud.you_have_entered_name"), {{"name", std::string((*in.map)->info.name)}}),
             SYSTEM_BLUE);
    std::vector<std::uint16_t> asked;
    for (const PickupAsked& a : in.asked.read()) asked.push_back(a.id);
    // Taken in before the events, so a pile asked for and gone in the same frame still matches.
    coins->take_asked(std::move(asked));

    std::optional<glm::ivec2> hero;
    // With no hero the position stays empty, and vanished piles then match nothing.
    for (const player::Player& p : in.hero) hero = glm::ivec2(p.tile.x, p.tile.y);

    Stats& s = *stats;
    for (const online::NetEvent& ne : in.events.read()) {
        const net::Event& e = ne.event;
        coins->age(now);
        // s.zen is still the old total here: going from 1000 to 1250 is a gain of 250, while
        // spending is passed over.
        if (const auto* z = std::get_if<net::Event::Money>(&e); z && z->zen > s.zen)
            for (std::uint32_t a : coins->zen(z->zen - s.zen, now, share)) report_loot(out, a, word);
        if (const auto* g = std::get_if<net::Event::OnGround>(&e)) {
            if (g->money) coins->zen_piles[g->id] = {g->x, g->y};
            else coins->zen_piles.erase(g->id);
        } else if (const auto* gone = std::get_if<net::Event::GroundGone>(&e)) {
            for (std::uint32_t a : coins->gone(gone->ids, hero, now)) report_loot(out, a, word);
        } else if (const auto* raw = std::get_if<net::Event::Raw>(&e)) {
            note_frame(s, raw->frame);
        }
        // Comes last, since it stores the new zen total that the comparison above needs to be
        // still unset.
        on_event(out, s, e, word);
    }
}

}  // namespace hud
