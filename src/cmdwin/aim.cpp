// Aiming an armed command at the player under the pointer, commands aimed from elsewhere, the
// walk-up to a trade partner, following a player and the tag under the pointer.
#include <fmt/format.h>

#include "cmdwin/systems.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"

namespace cmdwin {

using namespace engine::ecs;

namespace {

// Yellow marks lines about a command that found nobody in reach; a refusal from the rules brings
// its own colour.
constexpr chat::Colour YELLOW = chat::Colour::linear(1.0f, 0.8f, 0.0f, 1.0f);
// A command aimed with the pointer needs a distance of 2 or less. A trade from the menu at 3 to 10
// walks up first, and from 11 on it is dropped.
constexpr std::int32_t PICK_REACH = 2, WALK_REACH = 10;
// Seconds between two path plans while following.
constexpr float STEP_EVERY = 0.5f;

// Null for no entity, for one the query does not hold and for an actor with a kind set, so callers
// need only test the pointer to know they have a player.
const actors::Actor* player_of(const Others& others, std::optional<Entity> e) {
    if (!e) return nullptr;
    const actors::Actor* a = others.try_get(*e);
    return a && !a->kind ? a : nullptr;
}

const actors::Actor* by_key(const std::optional<Res<actors::Actors>>& actors, const Others& others, std::uint16_t key) {
    if (!actors) return nullptr;
    return player_of(others, (*actors)->try_get(key));
}

// With no hero there is no tile, and callers must treat that as out of reach.
std::optional<player::Tile> hero_tile(const Query<const player::Player>& hero) {
    for (const player::Player& p : hero) return p.tile;
    return std::nullopt;
}

std::int32_t away(const actors::Actor& a, player::Tile hero) { return reach(a.tile.x, a.tile.y, hero.x, hero.y); }

std::optional<glm::vec2> virtual_pointer(Window& window, const std::optional<Res<hud::Display>>& display) {
    if (!display) return std::nullopt;
    for (const auto& w : window) return ui::pointer(w, **display);
    return std::nullopt;
}

void say(Log& log, std::string text, chat::Colour colour) {
    if (log) (*log)->push(std::move(text), colour);
}

// The rules answer with either a message to send or a refusal to show. Both are logged before
// their contents are moved away.
void carry_out(const Rules& rules, Cmd cmd, const actors::Actor& target, MessageWriter<social::Social>& social, Log& log) {
    Decision d = rules.decide(cmd, target.id, target.name);
    if (auto* s = std::get_if<social::Social>(&d)) {
        engine::log::info("cmdwin: sent {}", social::text(*s));
        social.write(std::move(*s));
        return;
    }
    Refusal& r = std::get<Refusal>(d);
    engine::log::info("cmdwin: refused ({})", text::debug(r.text));
    say(log, std::move(r.text), r.colour);
}

// Starts from a blank record so nothing of an earlier follow is left. The goal the hero already
// has is noted, so that follow() does not take it for a new order from the player. Without a name
// the follow later ends with no chat line, as the trade walk-up needs.
void start_follow(Following& f, std::optional<std::string> name, std::uint16_t key, const player::Player* hero) {
    f = Following{};
    f.name = std::move(name);
    if (hero && hero->goal) {
        f.has_goal = true;
        f.goal_x = hero->goal->x;
        f.goal_y = hero->goal->y;
    }
    f.active = true;
    f.key = key;
}

}  // namespace

// The resources may be absent; default-built records then stand in, static because only references
// to them are passed on.
Decision Rules::decide(Cmd cmd, std::uint16_t key, std::string name) const {
    static const hud::Stats no_stats;
    static const guild::Guild no_guild;
    static const party::Party no_party;
    return cmdwin::decide(cmd, key, std::move(name), stats ? **stats : no_stats, guild ? **guild : no_guild,
                          party ? **party : no_party);
}

// Sets or clears the aiming cursor, waits for the pick press, then spends the command. It is
// disarmed before the target is checked, so a miss uses it up too and it must be armed again.
void aim(Pointing pointing, Res<ui::Panes> panes, ResMut<Armed> armed, ResMut<ui::CursorOverride> cursor,
         std::optional<Res<combat::Hovered>> hovered, Others others, Query<const player::Player> hero, Rules rules,
         MessageWriter<social::Social> social, Log log) {
    auto& [window, display, mouse] = pointing;
    const std::optional<glm::vec2> at = virtual_pointer(window, display);
    const std::optional<ui::Rect> pane = panes->rect(WINDOW);
    const bool over = at && pane && pane->contains(*at);
    // An override with any other file is never cleared here.
    const bool ours = cursor.read().file == AIM_CURSOR;
    // Over the command window the cursor goes back to normal while the command stays armed, hence
    // the second test before returning.
    if (over || !armed.read().armed) {
        if (ours) cursor->file.reset();
        if (!armed.read().armed) return;
    } else if (!ours) {
        cursor->file = AIM_CURSOR;
    }
    using engine::input::MouseButton;
    const bool touch = display && (*display)->touch;
    MouseButton pick = MouseButton::Right;
    // On a touch display a left press picks as well, but not over the command window. The right
    // button picks in every other case, even over that window.
    if (touch && !over && mouse.read().just_pressed(MouseButton::Left)) pick = MouseButton::Left;
    if (!mouse.read().just_pressed(pick)) return;
    // Forgotten whole, not only as just pressed: the skills cast while the right button is held.
    mouse->reset(pick);
    const Cmd cmd = armed.read().armed->cmd;
    armed->armed.reset();
    // `ours` was read before the cursor could be set above, so the file is looked at again.
    if (ours || cursor.read().file == AIM_CURSOR) cursor->file.reset();
    const actors::Actor* target = player_of(others, hovered ? (*hovered)->actor : std::nullopt);
    const std::optional<player::Tile> me = hero_tile(hero);
    // A dead target or a missing hero counts as out of reach. Only a missing target gets the "no
    // player there" line.
    if (!target || target->dead || !me || away(*target, *me) > PICK_REACH) {
        const std::string who = target ? fmt::format("{} at {},{}", target->name, target->tile.x, target->tile.y) : "nobody";
        engine::log::info("cmdwin: {} dropped, no player in reach ({})", word(cmd), text::debug(who));
        say(log, std::string(i18n::tr(target ? "cmdwin.too_far_away" : "cmdwin.no_player_there")), YELLOW);
        return;
    }
    engine::log::info("command {} -> {}", word(cmd), text::debug(target->name));
    carry_out(rules, cmd, *target, social, log);
}

void menu(MessageReader<Command> commands, std::optional<Res<actors::Actors>> actors, Others others,
          Query<const player::Player> hero, Rules rules, ResMut<Walking> walking, ResMut<Following> following,
          MessageWriter<social::Social> social, Log log) {
    const std::optional<player::Tile> me = hero_tile(hero);
    const player::Player* hero_record = nullptr;
    for (const player::Player& p : hero) hero_record = &p;
    for (const Command& c : commands.read()) {
        const actors::Actor* target = by_key(actors, others, c.key);
        // With no target or no hero the distance becomes 11, just past the walking reach, so a
        // trade can neither start nor walk.
        const std::int32_t far = target && me ? away(*target, *me) : WALK_REACH + 1;
        // A trade at distance 6 is parked in the wait and a follow begins; arrive() sends it again
        // once the distance is 2 or less, and it then passes this test and is carried out. There
        // is one wait, so a later trade replaces an earlier one.
        if (target && !target->dead && c.cmd == Cmd::Trade && far > PICK_REACH && far <= WALK_REACH) {
            engine::log::info("cmdwin: {} from the menu: walking to {} first", word(c.cmd), text::debug(target->name));
            walking->wait = Walking::Wait{c.cmd, c.key};
            start_follow(*following, std::nullopt, c.key, hero_record);
            continue;
        }
        // Distance is checked for trades alone; other commands go to the rules however far the
        // target is.
        if (!target || target->dead || (c.cmd == Cmd::Trade && far > WALK_REACH)) {
            engine::log::info("cmdwin: {} from the menu dropped, player {} too far or gone", word(c.cmd), c.key);
            say(log, std::string(i18n::tr("cmdwin.too_far_away")), YELLOW);
            continue;
        }
        engine::log::info("command {} -> {} (menu)", word(c.cmd), text::debug(target->name));
        carry_out(rules, c.cmd, *target, social, log);
    }
}

void arrive(std::optional<Res<actors::Actors>> actors, Others others, Query<const player::Player> hero,
            ResMut<Walking> walking, ResMut<Following> following, MessageWriter<Command> commands, Log log) {
    if (!walking.read().wait) return;
    // A copy, since the wait is reset below while its command and key are still needed.
    const Walking::Wait w = *walking.read().wait;
    const actors::Actor* target = by_key(actors, others, w.key);
    const std::optional<player::Tile> me = hero_tile(hero);
    const bool gone = !target || target->dead || !me;
    const Following& f = following.read();
    auto cancel = [&] {
        engine::log::info("cmdwin: {} cancelled, player {} too far", word(w.cmd), w.key);
        walking->wait.reset();
        *following = Following{};
        say(log, std::string(i18n::tr("cmdwin.too_far_away")), YELLOW);
    };
    // The walk lives only as long as the follow that carries it. If that was stopped or now has
    // another key, the wait is dropped, and the player is told only when the target or hero is
    // gone.
    if (!f.active || f.key != w.key) {
        engine::log::info("cmdwin: walk to {} for {} ended", w.key, word(w.cmd));
        walking->wait.reset();
        if (gone) cancel();
        return;
    }
    if (gone || away(*target, *me) > WALK_REACH) return cancel();
    if (away(*target, *me) <= PICK_REACH) {
        engine::log::info("cmdwin: arrived by {}, {}", text::debug(target->name), word(w.cmd));
        walking->wait.reset();
        *following = Following{};
        // Sent back as a command rather than carried out here, so menu() checks the target and
        // distance afresh.
        commands.write(Command{w.cmd, w.key});
    }
}

void follow(MessageReader<social::Social> requests, MessageReader<world::MapSwitched> switched,
            std::optional<Res<actors::Actors>> actors, Others others, Hero hero, std::optional<Res<world::Map>> map,
            FollowInput input, Res<engine::time::Time<>> time, ResMut<Following> following, Log log) {
    const auto& [clicks, mouse, over_ui] = input;
    Mut<player::Player>* me = nullptr;
    // Keeps the hero's handle alive for the whole call, as `me` points into it.
    std::optional<Mut<player::Player>> held;
    for (auto p : hero) held.emplace(p);
    if (held) me = &*held;
    for (const social::Social& r : requests.read()) {
        const auto* f = std::get_if<social::Social::Follow>(&r);
        if (!f) continue;
        const actors::Actor* a = by_key(actors, others, f->key);
        const std::string name = a ? a->name : std::to_string(f->key);
        say(log, i18n::fill(i18n::tr("cmdwin.following"), {{"name", name}}), BLUE);
        engine::log::info("cmdwin: following {}: {}", f->key, text::debug(name));
        start_follow(*following, name, f->key, me ? &me->read() : nullptr);
    }
    const bool map_changed = !switched.read().empty();
    if (!following.read().active) return;
    const Following& f = following.read();
    std::optional<std::string_view> stop;
    const actors::Actor* target = by_key(actors, others, f.key);
    if (map_changed) {
        stop = "map change";
    } else if (me) {
        const player::Player& p = me->read();
        using engine::input::MouseButton;
        // follow() records each goal it sets, so a differing one came from elsewhere. With 12,7
        // recorded, a goal of 15,7 ends the follow; a goal that was merely cleared does not.
        const bool moved_goal = p.goal && (!f.has_goal || p.goal->x != f.goal_x || p.goal->y != f.goal_y);
        const bool orders = p.pick || p.operate || p.attack || p.talk;
        // Presses over the interface do not end the follow.
        const bool clicked = !(over_ui && (*over_ui)->over) &&
                             (mouse->just_pressed(MouseButton::Left) || mouse->just_pressed(MouseButton::Right));
        if (moved_goal || orders || (clicks && (*clicks)->click) || clicked) stop = "the player moved";
        else if (p.dead) stop = "we died";
        else if (!target || target->dead) stop = "target gone or dead";
    } else {
        stop = "target gone or dead";
    }
    // Past this block both `me` and `target` are non-null, which the code below relies on.
    if (stop) {
        engine::log::info("cmdwin: follow ends ({})", *stop);
        if (f.name) {
            const std::string line = i18n::fill(i18n::tr("cmdwin.stopped_following"), {{"name", *f.name}});
            engine::log::info("cmdwin: {}", line);
            say(log, line, BLUE);
        }
        // `f` refers to this same record, so the name is cleared only after the line is built.
        following->name.reset();
        following->active = false;
        return;
    }
    const float now = time->elapsed_secs();
    if (now < f.next_step) return;
    // Set before the distance test, so standing beside the target also waits half a second for the
    // next look.
    following->next_step = now + STEP_EVERY;
    player::Player& p = **me;
    if (away(*target, p.tile) <= 1 || !map) return;
    std::deque<player::Tile> path = p.path_off_gates(**map, target->tile.x, target->tile.y);
    // The target's own tile is cut off so the hero stops next to it, though the goal still names
    // that tile.
    if (!path.empty() && path.back() == target->tile) path.pop_back();
    engine::log::info("cmdwin: follow walks from {},{} to {},{}, {} steps", p.tile.x, p.tile.y, target->tile.x,
                      target->tile.y, path.size());
    p.path = std::move(path);
    p.goal = target->tile;
    // Must match the goal just given to the hero, or the next run would take it for the player's
    // own move and stop.
    following->has_goal = true;
    following->goal_x = target->tile.x;
    following->goal_y = target->tile.y;
}

void tag(ui::Canvas canvas, Window window, std::optional<Res<hud::Display>> display, Res<ui::Panes> panes,
         Res<Armed> armed, std::optional<Res<combat::Hovered>> hovered, Others others, Query<const player::Player> hero,
         Local<TagShown> shown) {
    const std::optional<glm::vec2> at = virtual_pointer(window, display);
    TagShown now;
    const std::optional<ui::Rect> pane = panes->rect(WINDOW);
    if (at && armed->armed && !(pane && pane->contains(*at)) && !panes->covers(*at)) {
        if (const actors::Actor* a = player_of(others, hovered ? (*hovered)->actor : std::nullopt)) {
            const std::optional<player::Tile> me = hero_tile(hero);
            // The flag tells whether a pick would reach: white text if so, red if not.
            now.tag = std::pair{a->name, !a->dead && me && away(*a, *me) <= PICK_REACH};
            now.at = *at;
        }
    }
    if (at && pane) {
        // The button's place is fixed in height and moves sideways with the pane: a left edge of
        // 100 gives 113 to 149.
        const ui::Rect close{pane->x0 + 13, 392, pane->x0 + 49, 421};
        now.tip = close.contains(*at);
    }
    // Repaints only on a change; pointer movement counts only while a name is shown.
    if (now.tag == shown->tag && now.tip == shown->tip && (!now.tag || now.at == shown->at)) return;
    *shown = now;
    ui::Paint p = canvas.paint("command_tag");
    p.on_top = true;
    if (now.tag) {
        const glm::vec2 o = now.at;
        p.quad({o.x + 5, o.y + 5, 128, 32}, engine::render::Color::linear(0, 0, 0, 0.7f), 40);
        const engine::render::Color c = now.tag->second ? ui::WHITE : engine::render::Color::linear(1, 0, 0, 1);
        p.text(now.tag->first, {o.x + 5, o.y + 12, 128}, c, ui::CENTRE, 41);
    }
    if (now.tip && pane) {
        // The middle of the 36-wide button. With the pane at 100 this is 131, so the 60-wide tip
        // spans 101 to 161 and ends 2 above the button.
        const float cx = pane->x0 + 13 + 18;
        p.quad({cx - 30, 392 - 14, 60, 12}, engine::render::Color::linear(0, 0, 0, 0.7f), 40);
        p.text(tooltip::fmt(927, "D"), {cx - 30, 392 - 14, 60}, ui::WHITE, ui::CENTRE, 41);
    }
}

void reset(ResMut<Armed> armed, ResMut<Following> following, ResMut<Page> page, ResMut<ui::CursorOverride> cursor) {
    *armed = Armed{};
    *following = Following{};
    *page = Page{};
    // An override with another file is left in place.
    if (cursor.read().file == AIM_CURSOR) cursor->file.reset();
}

}  // namespace cmdwin
