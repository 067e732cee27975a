// The altar contracts: voveved::altar_ask (the question when the hero reaches an altar and the
// request on yes), voveved::contract (the kneeling pose while the contract holds, its end off the
// tile) and voveved::chaos_ask (the bonus question each time the chaos machine opens).
#include "engine/log/log.hpp"
#include "player/actions.hpp"
#include "tooltip/texts.hpp"
#include "voveved/systems.hpp"

namespace voveved {

using namespace engine::ecs;
namespace log = engine::log;

namespace {

// Null when there is no server resource or it has no line; the senders below then skip the frame.
net::Net* line_of(const Line& line) { return line && (*line)->line ? (*line)->line.get() : nullptr; }

void clicked(const AltarClick& c, Voveved& v, ui::Asks& asks) {
    // Kinds 205 to 209 give indices 0 to 4 into the altar bytes; other kinds are ignored.
    if (c.kind < FIRST_ALTAR || c.kind > FIRST_ALTAR + 4) return;
    const std::size_t i = c.kind - FIRST_ALTAR;
    // One byte packs both values: the high four bits are the state, the low four the contracts
    // left. 0x23 gives state 2 with 3 left.
    const std::uint8_t b = v.altars[i], s = b / 16, n = b % 16;
    log::info("voveved: at altar {} (state {}, {} contracts left)", i + 1, s, n);
    if (s == 1) {
        asks.tell(tooltip::gt(2002));
    } else if (n == 0) {
        asks.tell(tooltip::gt(2003));
    } else {
        // Remembers the tile along with the id, because the server's answer carries only the id.
        // voveved::packets turns this into the contract when the answer says it was made.
        v.pending = Contract{c.id, c.x, c.y};
        asks.ask(ALTAR_ASKER, c.id, tooltip::fmt(2006, n) + "\n" + tooltip::gt(2007));
    }
}

}  // namespace

bool rides(const net::WornSet& look) {
    const auto& pet = look[player::PET];
    return pet && pet->group == 13 && (pet->index == 2 || pet->index == 3 || pet->index == 4 || pet->index == 37) && !pet->flag;
}

void altar_ask(MessageReader<AltarClick> clicks, MessageReader<ui::Answer> answers, ResMut<Voveved> v, ResMut<ui::Asks> asks,
               std::optional<ResMut<chat::ChatLog>> chat, Line line, HeroLook heroes) {
    for (const AltarClick& c : clicks.read()) clicked(c, *v, *asks);
    for (const ui::Answer& a : answers.read()) {
        if (a.id != ALTAR_ASKER) continue;
        // The code is the altar id that clicked() handed to the question.
        const std::uint16_t id = std::uint16_t(a.code);
        if (!a.yes) {
            if (chat) (*chat)->push(tooltip::gt(1952), chat::Colour::linear(1.0f, 1.0f, 1.0f, 1.0f));
            v->pending.reset();
            continue;
        }
        const player::Player* hero = nullptr;
        for (const player::Player& p : heroes) hero = &p;
        // Without a hero entity the mount check is skipped and the request still goes out.
        if (hero && rides(hero->look)) {
            asks->tell(tooltip::gt(1956));
            v->pending.reset();
            continue;
        }
        log::info("voveved: contract request for altar {} (BD 03)", id);
        // The id goes high byte first: 300 is sent as 0x01, 0x2C. `pending` stays set on this
        // path, as the server's answer still needs it.
        if (net::Net* net = line_of(line)) net->send({0xC1, 0x06, 0xBD, 0x03, std::uint8_t(id >> 8), std::uint8_t(id)});
    }
}

void contract(ResMut<Voveved> v, KneelHero heroes, Line line) {
    if (!v.read().contract) return;
    const Contract held = *v.read().contract;
    for (auto [p, t, anim] : heroes) {
        const player::Player& hero = p.read();
        // Both must hold: a hero with steps left in the path has started to leave, so the contract
        // ends even while the tile still matches. Either branch returns, so only the first hero
        // counts.
        if (hero.tile.x == held.x && hero.tile.y == held.y && hero.path.empty()) {
            // Only a hero not yet kneeling is touched, so the hero is not marked changed every frame.
            const std::uint64_t kneeling = hero.class_ == 3 ? 238 : 237;
            if (hero.pose != kneeling) player::kneel(line_of(line), *p, t.rotation, anim ? &*anim : nullptr);
            return;
        }
        log::info("voveved: left altar {}, the contract ends", held.altar);
        v->contract.reset();
        return;
    }
}

void chaos_ask(ResMut<Voveved> v, std::optional<Res<windows::Open>> open, Line line, Local<bool> was_open) {
    const bool now = open && (*open)->shop && (*open)->shop->name == "chaos";
    // Acts only on the change from closed to open, so the question goes out once per opening. The
    // bonus is zeroed first, so a former value does not show until the answer (sub-code 9)
    // arrives.
    if (now && !*was_open) {
        v->chaos_bonus = 0;
        log::info("voveved: chaos machine opened, asking the bonus (BD 09)");
        if (net::Net* net = line_of(line)) net->send({0xC1, 0x04, 0xBD, 0x09});
    }
    *was_open = now;
}

}  // namespace voveved
