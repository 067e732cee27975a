// What the settings target stands in for: the game line (the target never hands the block a
// line to send on) and the item names of the pick-up rules, which the block's reader never asks.
#include "items/names.hpp"
#include "net/net.hpp"
#include "vocab/tooltip/item_lines.hpp"

namespace net {

void Net::send(std::vector<std::uint8_t>) {}

}  // namespace net

namespace items {

std::pair<std::string, Color> display(const Item&) { return {}; }

}  // namespace items

namespace tooltip {

std::string name_text(const items::Item&) { return {}; }

}  // namespace tooltip
