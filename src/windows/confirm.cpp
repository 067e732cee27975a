// The zen text under the bag, and the confirmations the item clicks ask for: the fruit to
// use, the Jewel of Bless onto a horn, and the valuable item to sell.
#include "engine/log/log.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "windows/placement.hpp"
#include "windows/windows.hpp"

namespace windows {

using namespace engine::ecs;

void zen_text(Res<hud::Stats> stats, Query<Mut<engine::ui::Text>, With<ZenText>> texts) {
    const std::string want = thousands(stats->zen);
    for (auto text : texts)
        if (text.read().text != want) text->text = want;
}

void fruits(MessageReader<npc::Chosen> chosen, MessageReader<ui::Answer> answers, std::optional<Res<online::Server>> server,
            ResMut<Open> open) {
    net::Net* line = server && (*server)->line ? (*server)->line.get() : nullptr;
    for (const npc::Chosen& c : chosen.read()) {
        if (c.key != "fruit" || c.choice != std::size_t{0}) continue;
        engine::log::info("fruit: add with slot {}", c.code);
        if (line) line->send({0xC3, 0x06, 0x26, std::uint8_t(c.code & 0xFF), 0x00, 0x00});
    }
    for (const ui::Answer& a : answers.read()) {
        if (!a.yes) continue;
        if (a.id == "rivida repair") {
            if (line) line->consume_on(std::uint8_t(a.code >> 8), std::uint8_t(a.code & 0xFF));
        } else if (a.id == "sell" && open.read().shop) {
            const std::uint8_t slot = std::uint8_t(a.code & 0xFF);
            engine::log::info("windows: sell slot {} (high value, confirmed)", slot);
            if (line) line->sell(slot);
            open->waiting = Held{0, slot};
        }
    }
}

}  // namespace windows
