// Sending the shop's requests on the game-server line, each labelled in the log.
#include <fmt/format.h>

#include "cashshop/systems.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/net.hpp"

namespace cashshop {

// The label is logged first, whether or not the packet goes out. Without a line, or with one not
// in the world, the packet is dropped and not queued.
void send(net::Net* line, std::string_view label, Bytes packet) {
    engine::log::info("cashshop: sent {}", label);
    if (line && line->in_world()) line->send(std::move(packet));
}

// The row must already be reduced to the chosen option: its package, price id and wallet are what
// the packet is built from, while name and price serve the log.
void buy(net::Net* line, const Row& row) {
    const std::string label = fmt::format("buy of package {} price {} ({}) for {}", row.package, row.price_id, text::debug_cut(row.name),
                                          price_text(row.price, row.coin));
    send(line, label, buy_packet(row.package, row.price_id, row.coin));
}

std::string take_label(const Stored& entry) {
    return fmt::format("take of stored item {} (product {} price {})", entry.serial, entry.product, entry.price_id);
}

void take(net::Net* line, const Stored& entry) { send(line, take_label(entry), take_packet(entry)); }

}  // namespace cashshop
