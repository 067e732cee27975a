// The guild's dealings with the server: the frames carried out (guild::on_server), the
// player's requests aimed at other players, the answers of the guild's boxes, the security
// code, and the reset on leaving the game.
#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "guild/systems.hpp"
#include "player/actions.hpp"

namespace guild {

using namespace engine::ecs;

namespace {

constexpr glm::vec2 CODE_AT{205, 100}, CODE_SIZE{230, 150};
constexpr std::uint64_t TURN_ACTION = 217;
constexpr std::uint8_t TURN_CODE = 146;

void send(net::Net* net, Bytes f) {
    if (net) net->send(std::move(f));
}

// Gives -1, 0 or 1: for -7 the first comparison is 0 and the second 1, so the result is -1.
int sign(std::int32_t v) { return (v > 0) - (v < 0); }

// Applies what read_frame left in Out. Texts and frames are moved from, so one Out can be carried
// out once.
void carry_out(Out& out, Guild& g, Shown& shown, Hero& hero, net::Net* net) {
    (void)g;
    for (Said& s : out.chat)
        if (shown.log) (*shown.log)->push(std::move(s.text), s.colour);
    for (const std::string& n : out.notices)
        if (shown.notices) (*shown.notices)->push(n, 1);
    for (Question& q : out.asks) shown.asks->invite(q.asker, q.code, std::move(q.text));
    if (out.close_window && shown.panes.read().is_open(WINDOW)) shown.panes->close(WINDOW);
    if (out.close_maker && shown.panes.read().is_open(MAKER)) shown.panes->close(MAKER);
    // A fresh Maker drops the handle of the old drawing, so on_server takes that picture out of
    // the image store before it calls this.
    if (out.open_maker) {
        *shown.maker = Maker{};
        shown.panes->side(MAKER);
    }
    for (Bytes& f : out.send) send(net, std::move(f));
    // Gestures come last because this return skips them when there is not exactly one hero; the
    // chat, panes and frames above are done by then.
    if (out.poses.empty() || hero.count() != 1) return;
    for (auto [p, t, anim] : hero) {
        (void)p;
        for (const Pose& pose : out.poses) player::gesture(net, &*anim, player::facing(t.rotation), pose.action, pose.code);
    }
}

}  // namespace

// Null when there is no server resource or no connection in it. The pointer is borrowed, so use it
// within the system run and do not keep it.
net::Net* line_of(const Line& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }

std::string actor_name(const Query<const actors::Actor>& actors, std::uint16_t key) {
    for (const actors::Actor& a : actors)
        if (a.id == key) return a.name;
    return fmt::format("#{}", key);
}

// [SECTION] Server frames

void on_server(Incoming in, ResMut<Guild> guild, Shown shown, ResMut<assets::Images> images, Hero hero,
               Local<Guild> work) {
    const float now = in.clock ? float((*in.clock)->elapsed_secs_f64()) : 0.0f;
    // Leaving here avoids copying the guild on a frame with no events, no map switch and no
    // question due to be asked again.
    if (in.events.empty() && in.switched.empty() && !asks_due(guild.read(), now)) return;
    net::Net* net = line_of(in.line);
    std::vector<Bytes> again;
    // Worked on in a kept copy: assigning the same guild again reuses its room.
    Guild& g = *work;
    g = guild.read();
    ask_again(g, now, again);
    for (Bytes& f : again) send(net, std::move(f));
    // Entries are kept by character key. A map switch drops them together, before the events below
    // are read, so entries added by those events stay.
    if (!in.switched.read().empty()) g.assigned.clear();
    std::uint32_t kind = 0;
    for (auto [p, t, a] : hero) kind = p.read().class_;
    std::vector<Picture> made;
    // The last callback notes in `made` each mark picture it adds to the store, so those that do
    // not end up in the guild can be removed after the loop.
    Ctx ctx{now, false, [&](std::uint16_t id) { return actor_name(in.actors, id); },
            [&](const Cells& cells) { return made.emplace_back(images->add(mark_image(cells))); }, kind};
    for (const online::NetEvent& e : in.events.read()) {
        if (std::holds_alternative<net::Event::EnteredWorld>(e.event)) {
            // Later events of the same batch build on this empty guild. The old marks are still
            // released below, since `guild` itself has not been touched yet.
            g = Guild{};
        } else if (const auto* gone = std::get_if<net::Event::LeftView>(&e.event)) {
            for (std::uint16_t id : gone->ids) g.assigned.erase(id);
        } else if (const auto* raw = std::get_if<net::Event::Raw>(&e.event)) {
            // Asked anew for each frame, because carrying out the frame before may have closed the
            // window.
            ctx.window_open = shown.panes.read().is_open(WINDOW);
            Out out;
            read_frame(raw->frame, g, ctx, out);
            if (out.open_maker && shown.maker.read().picture) images->remove(*shown.maker.read().picture);
            carry_out(out, g, shown, hero, net);
        }
    }
    // Marks are not owned by their handles: a replaced one leaves the store here.
    for (const Picture& p : dropped_pictures(guild.read(), g)) images->remove(p);
    // A mark made and replaced within one batch is in neither the old guild nor g, so the
    // comparison above misses it. Here the new marks are put in a temporary guild under 0, 1, 2
    // and compared with g: if A was replaced by B, A is removed and B stays.
    if (!made.empty()) {
        Guild made_here;
        for (std::size_t i = 0; i < made.size(); ++i) made_here.known[std::uint32_t(i)].mark = made[i];
        for (const Picture& p : dropped_pictures(made_here, g)) images->remove(p);
    }
    // Written only on a difference, because draw repaints the windows when the guild is marked as
    // changed.
    if (guild.read() != g) *guild = g;
}

// [SECTION] The player's requests

void social(MessageReader<social::Social> requests, std::optional<Res<hud::Stats>> stats, HeroTiles tiles, Line line) {
    (void)stats;
    net::Net* net = line_of(line);
    for (const social::Social& r : requests.read()) {
        if (const auto* join = std::get_if<social::Social::Guild>(&r)) {
            engine::log::info("guild: asking {} to join", join->key);
            send(net, invite(join->key));
            continue;
        }
        if (const auto* soccer = std::get_if<social::Social::Soccer>(&r)) {
            engine::log::info("guild: challenging {} to battle soccer", text::debug(soccer->name));
            // The chat line carries the hero's name, so without his stats nothing is sent.
            if (net && stats) net->chat((*stats)->name, fmt::format("/battlesoccer {}", soccer->name));
            continue;
        }
        // The pair sent to the server: 1/1 for Alliance, 2/1 for Rival, 2/2 for RivalOff.
        std::uint8_t t = 0, k = 0;
        std::uint16_t key = 0;
        if (const auto* a = std::get_if<social::Social::Alliance>(&r)) t = 1, k = 1, key = a->key;
        else if (const auto* b = std::get_if<social::Social::Rival>(&r)) t = 2, k = 1, key = b->key;
        else if (const auto* c = std::get_if<social::Social::RivalOff>(&r)) t = 2, k = 2, key = c->key;
        else continue;
        if (std::holds_alternative<social::Social::RivalOff>(r)) {
            // This skips the whole request, not just the turn: without exactly one hero no frame
            // is sent.
            if (tiles.hero.count() != 1) continue;
            for (auto [p, anim] : tiles.hero) {
                // Both stay 0 when the target is not in view or shares the hero's tile, and the
                // hero then keeps his facing. From (10, 10) to a target at (13, 9) they are 3 and
                // -1, and the face becomes (1, -1).
                std::int32_t dx = 0, dy = 0;
                for (const actors::Actor& a : tiles.actors)
                    if (a.id == key) dx = a.tile.x - p.read().tile.x, dy = a.tile.y - p.read().tile.y;
                if (dx != 0 || dy != 0) p->face = glm::vec2(float(sign(dx)), float(sign(dy)));
                player::gesture(net, &*anim, direction_to(dx, dy), TURN_ACTION, TURN_CODE);
            }
        }
        engine::log::info("guild: relationship {}/{} to {}", t, k, key);
        send(net, relation_request(t, k, key));
    }
}

void open_code(ui::Panes& panes, FocusNext& focus) {
    panes.open(CODE, CODE_AT, CODE_SIZE);
    focus.field = FieldRef{CODE, CODE_FIELD};
}

void answers(MessageReader<ui::Answer> answered, ResMut<Guild> guild, ResMut<ui::Panes> panes, ResMut<FocusNext> focus,
             Line line) {
    net::Net* net = line_of(line);
    for (const ui::Answer& a : answered.read()) {
        const std::uint32_t code = a.code;
        const std::vector<Member>& rows = guild.read().list.members;
        // The low byte is the member's row, as member_press packs it for a kick, an appointment or
        // a dissolve. Other ids use `code` differently.
        const std::size_t row = code & 0xFF;
        if (a.id == "guild.war") {
            send(net, war_answer(a.yes));
            if (!a.yes && guild.read().war) guild->war.reset();
        } else if (a.id == "guild.rel") {
            // The code holds three parts: 0x02010123 gives 2, 1 and the key 0x0123.
            send(net, relation_answer(std::uint8_t(code >> 24), std::uint8_t(code >> 16), a.yes, std::uint16_t(code)));
        } else if (a.id == "guild.join") {
            send(net, join_answer(a.yes, std::uint16_t(code)));
        } else if (!a.yes) {
            // The three kinds above send a no to the server as well; those below act only on a
            // yes.
            continue;
        } else if (a.id == "guild.kick") {
            // The member list may have been replaced by a shorter one while the box was open.
            if (row >= rows.size()) continue;
            // The name waits in the guild until the code is typed, when send_code reads it. For a
            // disband, out_press has already stored it.
            guild->pending_name = rows[row].name;
            open_code(*panes, *focus);
        } else if (a.id == "guild.disband") {
            open_code(*panes, *focus);
        } else if (a.id == "guild.appoint") {
            if (row >= rows.size()) continue;
            const std::uint8_t role = std::uint8_t(code >> 8);
            engine::log::info("guild: appointing {} as {:02x}", text::debug(rows[row].name), role);
            // The first argument is 2 for a member who already holds a role and 1 for one who has
            // none.
            send(net, assign(rows[row].role != 0 ? 2 : 1, role, rows[row].name));
            send(net, list_request());
        } else if (a.id == "guild.dissolve") {
            if (row >= rows.size()) continue;
            send(net, assign(3, 0, rows[row].name));
            send(net, list_request());
        } else if (a.id == "guild.allykick") {
            const std::vector<Ally>& allies = guild.read().allies;
            // Here the whole code is the index into the allies, not just its low byte.
            if (code < allies.size()) send(net, ally_kick(allies[code].name));
        }
    }
}

// Both the prompt's OK button and a submitted code field end here. The log gets the name but not
// the code.
void send_code(const Guild& g, ui::Fields& fields, ui::Panes& panes, net::Net* net) {
    const std::string code = fields.take(CODE, CODE_FIELD);
    panes.close(CODE);
    engine::log::info("guild: 53 for {}", text::debug(g.pending_name));
    send(net, code_packet(g.pending_name, code));
}

void submit(MessageReader<ui::Submit> submitted, Res<Guild> guild, ResMut<ui::Fields> fields, ResMut<ui::Panes> panes,
            Line line) {
    for (const ui::Submit& s : submitted.read())
        if (s.window == CODE && s.field == CODE_FIELD) send_code(*guild, *fields, *panes, line_of(line));
}

void reset(ResMut<Guild> guild, ResMut<Maker> maker, std::optional<ResMut<assets::Images>> images) {
    // The pictures must be removed while guild and maker still hold their handles; the assignments
    // below drop them.
    if (images) {
        for (const Picture& p : dropped_pictures(guild.read(), Guild{})) (*images)->remove(p);
        if (maker.read().picture) (*images)->remove(*maker.read().picture);
    }
    *guild = Guild{};
    *maker = Maker{};
}

}  // namespace guild
