// The sample's trade and personal-store pictures (name bars, the accept button with its off
// and on pictures, the duel picture; the zen and store buttons are the item windows') and its own wording of the trade's
// numbered texts (the game's text file is not ours).
#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample::internal {

namespace {

// The name's ending alone picks the encoder: a name in .OZJ goes through tf::ozj, and any other
// ending, .OZT included, through tf::ozt. The match is case-sensitive, so a name in .ozj would be
// written as an OZT picture.
void put(Sink& out, std::string_view name, const tf::Pic& p) {
    const bool jpeg = name.ends_with(".OZJ");
    out.put(fmt::format("Data/Interface/{}", name), jpeg ? tf::ozj(p) : tf::ozt(p));
}

// Two 36 x 29 faces one below the other: off (dark red) and on (green), each with a tick.
tf::Pic accept() {
    // The whole picture starts in the off colour; the loop below repaints rows 29 to 57, so rows 0
    // to 28 stay as the off face.
    tf::Pic p = filled(36, 58, {90, 30, 25});
    for (std::uint32_t y = 29; y < 58; ++y)
        for (std::uint32_t x = 0; x < 36; ++x) {
            std::uint8_t* px = p.at(x, y);
            // Three channels are set here; a fourth keeps what filled gave it.
            px[0] = 40, px[1] = 170, px[2] = 60;
        }
    for (std::uint32_t face = 0; face < 2; ++face)
        for (std::uint32_t i = 0; i < 10; ++i) {
            const std::uint32_t y0 = face * 29;
            // Each pass paints one pixel of both strokes. The short one falls from (10, 14) to
            // (14, 18), each pixel painted twice because i / 2 steps every other pass; the long
            // one climbs from (15, 19) to (24, 10). In the lower face y0 is 29, so the tick spans
            // rows 39 to 48. The coordinates are unsigned: y0 + 19 - i stays at 10 or more while i
            // is below 10, but a much longer stroke would wrap.
            for (auto [x, y] : {std::pair{10 + i / 2, y0 + 14 + i / 2}, std::pair{15 + i, y0 + 19 - i}}) {
                std::uint8_t* px = p.at(x, y);
                px[0] = px[1] = px[2] = 235;
            }
        }
    return p;
}

}  // namespace

void trade_pictures(Sink& out) {
    put(out, "newui_Account_title.OZT", panel(170, 28, {60, 52, 40}));
    put(out, "newui_Box_openTitle.OZT", panel(169, 26, {60, 52, 40}));
    put(out, "newui_Bt_accept.OZT", accept());
    put(out, "newui_DuelWindow.OZT", panel(148, 138, {70, 30, 30}));
}

// Some sentences run over several numbers, so reword them together: 365 to 367 read as one, as do
// 1109, 1111 and 1112. The records are not in number order throughout: 2108 stands between 496 and
// 910.
std::vector<test_texts::Record> trade_texts() {
    return {{226, "Trade"},
            {365, "Check every item"},
            {366, "before you accept:"},
            {367, "a trade is final."},
            {369, "%d+"},
            {370, "Warning!"},
            {375, "That item is sold out."},
            {419, "asks you to trade."},
            {422, "How much zen do you offer?"},
            {475, "Asking %s to trade..."},
            {478, "Trading opens at level 6."},
            {492, "The trade was cancelled."},
            {493, "That player cannot trade now."},
            {495, "A bag was full: the trade was cancelled."},
            {496, "The trade timed out."},
            {2108, "An item can't be traded."},
            {910, "challenges you to a duel."},
            {911, "Will you fight?"},
            {912, "The duel with %s begins."},
            {913, "%s turned the duel down."},
            {914, "The duel is over."},
            {915, "You are in a duel already."},
            {1100, "Buy this item?"},
            {1102, "Personal Store"},
            {1103, "The store is open."},
            {1104, "[Store] "},
            {1109, "A personal store sells"},
            {1111, "its keeper's items, each"},
            {1112, "at the price set on it."},
            {1113, "Drop, price, name, open."},
            {1114, "Click an item to buy it."},
            {1115, "Walking away closes it."},
            {1119, "The store needs a title and a price for every item."},
            {1120, "That item is gone."},
            {1121, "The store could not open."},
            {1122, "%s bought an item from your store."},
            {1123, "Personal stores open at level 6."},
            {1126, "The seller closed the store."},
            {1129, "What is the price?"},
            {1131, "Open the store now?"},
            {1132, "%s zen"},
            {1133, "That is below the item's value. Sell anyway?"},
            {1134, "Prices are final; trading"},
            {1135, "is done in zen."},
            {1138, "Store titles are shown."},
            {1139, "Store titles are hidden."},
            {1166, "The store has closed."},
            {1811, "That player cannot duel here."},
            {2704, "Duels open at level 30."}};
}

}  // namespace sample::internal
