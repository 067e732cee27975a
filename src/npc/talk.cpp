// The talk's life cycle once the fighting's NPC walk has sent the request: who the target is
// (C1 03 A0, the Hermit's line, the Voveved box), the server's talk answer, the Voveved answer,
// and the three ways a talk ends (the player's choice, walking away, being moved away).
#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "net/net.hpp"
#include "npc/systems.hpp"
#include "tooltip/texts.hpp"

namespace npc {

namespace log = engine::log;
using engine::render::Color;

namespace {

// Null without the Server resource or without a line in it. send() then drops the packet, so a
// talk can still be opened and closed locally while offline.
net::Net* line_of(const Server& server) { return server && (*server)->line ? &(*server)->get() : nullptr; }

void send(net::Net* line, Bytes packet) {
    if (line) line->send(std::move(packet));
}

// Any kind other than 407 gets the gatekeeper texts; who() calls this for 407 and 408 only.
void voveved_box(ui::Asks& asks, std::uint16_t kind, std::string_view name) {
    static constexpr std::array<std::uint32_t, 5> WEREWOLF = {1658, 1659, 1660, 1676, 1661};
    static constexpr std::array<std::uint32_t, 4> GATEKEEPER = {1662, 1663, 1664, 1677};
    const std::span<const std::uint32_t> ids = kind == 407 ? std::span<const std::uint32_t>(WEREWOLF)
                                                           : std::span<const std::uint32_t>(GATEKEEPER);
    std::string text;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += "\n\n";
        text += tooltip::gt(ids[i]);
    }
    ui::Styles styles;
    styles.top = 50;
    const ui::Look heading{kind == 407 ? Color::linear8(254, 176, 72) : Color::linear8(255, 176, 73), true};
    const ui::Look plain{Color::linear8(255, 255, 255), false};
    const ui::Look closing{kind == 407 ? Color::linear8(170, 218, 146) : Color::linear8(145, 241, 97), false};
    // Looks are given per newline-separated paragraph, and the blank ones between the texts count
    // too. If the texts hold no newlines themselves, five of them joined by four double breaks
    // make 9 paragraphs: 0 is the heading, 8 the closing line, and the rest are plain.
    const auto paragraphs = std::size_t(std::ranges::count(text, '\n')) + 1;
    for (std::size_t i = 0; i < paragraphs; ++i)
        styles.paragraph_looks.push_back(i == 0 ? heading : i + 1 == paragraphs ? closing : plain);
    ui::Ask ask;
    ask.text = std::move(text);
    ask.styles = std::move(styles);
    // answers() looks for this same name and uses the code to tell the two boxes apart, so both
    // must stay in step with it.
    ask.asker = "voveved";
    ask.code = kind;
    ask.two_buttons = true;
    asks.push(std::move(ask));
    log::info("npc: {}'s box opens on talking, OK {}", name, "open");
}

bool shop_is(const windows::Open& open, std::initializer_list<std::string_view> names) {
    return open.shop && std::ranges::find(names, std::string_view(open.shop->name)) != names.end();
}

// A talk that ends because the hero left: no click sound for the closing windows.
void leave_talk(windows::Open& open, Talk& talk, Choice& choice, std::optional<ResMut<ui::Panes>>& panes,
                net::Net* line) {
    if (panes) (*panes)->close_countdown = 4;
    end_talk(open, line);
    choice.box.reset();
    // This also forgets `voveved`, so talking to the same NPC again brings its box back.
    talk = Talk{};
}

}  // namespace

void end_talk(windows::Open& open, net::Net* line) {
    // The code depends on talk_window and npc_kind, so it must be worked out before both are
    // cleared below.
    const std::uint8_t code = close_code(open.talk_window, open.npc_kind);
    log::info("npc: closing (C1 {:02X})", code);
    send(line, {0xC1, 0x03, code});
    open.npc.reset();
    open.npc_kind.reset();
    open.talk_window = 255;
    // The inventory that a vault, chaos machine or shop opened closes with it.
    if (open.shop && (open.shop->name == "vault" || open.shop->name == "chaos" || open.shop->name == "shop")) {
        // A shop pane under another name stays as it is, and so does the inventory beside it.
        open.shop.reset();
        open.inventory = false;
        open.expanded = false;
        open.held.reset();
        log::info("npc: the inventory closes with the window");
    }
}

// True means that the caller must not send the talk. Only kind 238 turns anyone away, at levels 0
// to 9; level 10 passes, and so does an unknown kind. Without a chat log the refusal still holds,
// just without its line.
bool refuses(std::optional<std::uint16_t> kind, std::uint16_t level, chat::ChatLog* chat) {
    if (kind != 238 || level > 9) return false;
    log::info("npc: the Devaz Ododov turns level {} away, system log line, no talk sent", level);
    if (chat) chat->system_line(tooltip::fmt(663, 10), Color::linear8(100, 150, 255));
    return true;
}

// Acts once per target: the request goes out when name or position differs from the remembered
// one, not on each frame the talk lasts. An empty target clears the memory, so the same NPC can be
// talked to again later.
void who(ResMut<windows::Open> open, ActorsQuery actors, ResMut<Talk> talk, std::optional<ResMut<ui::Asks>> asks,
         MessageWriter<chat::NpcSay> say, Server server, Local<Who> memory) {
    const auto& target = open.read().npc;
    if (!target) {
        memory->last.reset();
        return;
    }
    if (memory->last && memory->last->name == target->name && memory->last->x == target->x &&
        memory->last->y == target->y)
        return;
    memory->last = *target;
    // Name and tile must both match, since several actors may share a name. When none matches, the
    // kind stays empty but the request is still sent.
    std::optional<std::uint16_t> kind;
    std::optional<Entity> speaker;
    for (auto [e, a] : actors)
        if (!a.look && a.name == target->name && a.tile.x == std::int32_t(target->x) &&
            a.tile.y == std::int32_t(target->y)) {
            kind = a.kind;
            speaker = e;
            break;
        }
    if (kind == 705 && speaker)
        say.write({"The aurora... she wakes when the cold is deepest. Few who seek her come back.", *speaker});
    open->npc_kind = kind;
    log::info("npc: talking to {} ({})", target->name, kind ? fmt::format("Some({})", *kind) : "None");
    send(line_of(server), {0xC1, 0x03, 0xA0});
    // `voveved` marks a box that waits for its answer, which keeps a second one from being pushed
    // for the same kind.
    if ((kind == 407 || kind == 408) && talk.read().voveved != kind) {
        talk->voveved = kind;
        if (asks) voveved_box(**asks, *kind, target->name);
    }
}

void answers(MessageReader<ui::Answer> answers, ResMut<windows::Open> open, ResMut<Talk> talk,
             std::optional<Res<hud::Stats>> stats, Log chat, Server server) {
    for (const ui::Answer& a : answers.read()) {
        if (a.id != "voveved") continue;
        // Cleared for yes and no alike, so that the next talk can ask again.
        talk->voveved.reset();
        if (!a.yes) {
            end_talk(*open, line_of(server));
            continue;
        }
        if (a.code == 407) {
            // Missing stats count as 0 zen and refuse the entry. Exactly 3,000,000 is enough. The
            // other box has no such check.
            const std::uint32_t zen = stats ? (*stats)->zen : 0;
            if (zen < 3'000'000) {
                log::info("npc: Werewolf OK with {} zen: short of zen, system log line", zen);
                if (chat) (*chat)->system_line(tooltip::gt(423), Color::linear8(255, 30, 0));
                end_talk(*open, line_of(server));
                continue;
            }
        }
        const std::uint8_t byte = a.code == 407 ? 0x07 : 0x08;
        log::info("npc: D0 {:02X}", byte);
        send(line_of(server), {0xC1, 0x04, 0xD0, byte});
        // Accepting clears the target without end_talk, so no close code follows the D0 packet.
        open->npc.reset();
        open->npc_kind.reset();
    }
}

void walk_away(Hero hero, ResMut<windows::Open> open, ResMut<Talk> talk, ResMut<Choice> choice,
               std::optional<ResMut<ui::Panes>> panes, Server server, Local<Anchor> anchor) {
    // The chaos machine keeps its talk however the hero walks; a vault or shop left open
    // without a talk still closes when he walks off.
    const windows::Open& o = open.read();
    // With a talk open, everything but the chaos machine is watched; without one, only a vault or
    // shop is.
    const bool armed = o.npc ? !shop_is(o, {"chaos"}) : shop_is(o, {"vault", "shop"});
    if (!armed) {
        *anchor = Anchor{};
        return;
    }
    for (auto p : hero) {
        const player::Player& h = p.read();
        // The first watched frame only notes the goal, which may still be that of the walk to the
        // NPC. Later, a different goal together with a path to walk counts as leaving; a new goal
        // with an empty path does not.
        if (!anchor->armed) {
            anchor->armed = true;
            anchor->goal = h.goal;
            continue;
        }
        if (h.goal == anchor->goal || h.path.empty()) continue;
        *anchor = Anchor{};
        log::info("npc: walked away");
        leave_talk(*open, *talk, *choice, panes, line_of(server));
        return;
    }
}

// Follows the hero's position even with no window open, so that a later jump is measured from a
// current tile.
void moved_away(MessageReader<online::NetEvent> events, Hero hero, ResMut<windows::Open> open, ResMut<Talk> talk,
                ResMut<Choice> choice, std::optional<ResMut<ui::Panes>> panes, Server server, Local<Known> known) {
    bool moved = false;
    for (const online::NetEvent& e : events.read()) {
        if (const auto* m = std::get_if<net::Event::Moved>(&e.event); m && !m->who) {
            // A changed map counts at once. Otherwise the larger of the two axis distances must
            // exceed 3: from (100, 100), a move to (103, 97) is 3 and passes, while (104, 100) is
            // 4 and closes the window.
            if (m->map && known->map && *m->map != *known->map) moved = true;
            else if (known->tile &&
                     std::max(std::abs(m->x - known->tile->x), std::abs(m->y - known->tile->y)) > 3)
                moved = true;
            if (m->map) known->map = m->map;
            known->tile = player::Tile{m->x, m->y};
        } else if (const auto* w = std::get_if<net::Event::EnteredWorld>(&e.event)) {
            known->map = w->map;
            // Tiles of two maps cannot be compared, so a move later in this batch is not measured
            // from the old one.
            known->tile.reset();
        }
    }
    if (moved && (open.read().npc || shop_is(open.read(), {"vault", "chaos", "shop"}))) {
        log::info("npc: the server moved us away, the window closes");
        leave_talk(*open, *talk, *choice, panes, line_of(server));
    }
    // Must come after the comparison. Taking over the walked tile each frame keeps an ordinary
    // long walk from adding up to a jump.
    for (auto p : hero) known->tile = p.read().tile;
}

}  // namespace npc
