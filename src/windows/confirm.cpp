// The confirmations the item clicks ask for (the fruit to use, the Jewel of Bless onto a horn,
// the valuable item to sell) and the server's fruit results.
#include "engine/log/log.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "windows/character.hpp"
#include "windows/windows.hpp"

namespace windows {

using namespace engine::ecs;

// Turns the player's confirmed choices into requests to the server, then applies the server's
// fruit replies. The message streams are read one after another, and without a connection the
// messages are still consumed but nothing is sent. Replies are worked out on copies of the stats
// and hero counters, and only a real difference is written back.
void fruits(MessageReader<npc::Chosen> chosen, MessageReader<ui::Answer> answers, std::optional<Res<online::Server>> server,
            ResMut<Open> open, FruitResults results) {
    net::Net* line = server && (*server)->line ? (*server)->line.get() : nullptr;
    for (const npc::Chosen& c : chosen.read()) {
        if (c.key != "fruit" || c.choice != std::size_t{0}) continue;
        engine::log::info("fruit: add with slot {}", c.code);
        if (line) line->send({0xC3, 0x06, 0x26, std::uint8_t(c.code & 0xFF), 0x00, 0x00});
    }
    for (const ui::Answer& a : answers.read()) {
        if (!a.yes) continue;
        if (a.id == "rivida repair") {
            // The answer's code packs two bytes: 0x0C05 gives 12 and 5.
            if (line) line->consume_on(std::uint8_t(a.code >> 8), std::uint8_t(a.code & 0xFF));
        } else if (a.id == "sell" && open.read().shop) {
            // The answer can come after the shop has closed, which is why the shop is tested again
            // first.
            const std::uint8_t slot = std::uint8_t(a.code & 0xFF);
            engine::log::info("windows: sell slot {} (high value, confirmed)", slot);
            if (line) line->sell(slot);
            open->waiting = Held{0, slot};
        }
    }
    for (const online::NetEvent& e : results.events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw || raw->frame.size() <= 6 || raw->frame[0] != 0xC1 || raw->frame[2] != 0x2C) continue;
        hud::Stats stats = results.stats.read();
        Hero hero = results.hero.read();
        if (auto message = fruit_result(raw->frame, stats, hero)) results.asks->tell(std::move(*message));
        // Assigning would mark the resource as changed for its watchers, so equal values are left
        // alone.
        if (!(stats.stats == results.stats.read().stats && stats.points == results.stats.read().points)) *results.stats = std::move(stats);
        if (!(hero == results.hero.read())) *results.hero = std::move(hero);
    }
}

}  // namespace windows
