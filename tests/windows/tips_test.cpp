// The windows' tooltips: the pointed item and its place, prices, the class tier, pet details,
// the repair tooltip, the active sets and their box, and the tooltip box in the windows'
// headless app (shown at the item, its text made once, hidden while carrying or under the map).
#include "windows_fixture.hpp"

#include "support/digest/digest.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "windows/tips.hpp"

namespace windows_test {
namespace {

using support::item;
using windows::Grid;
using windows::Hovered;
using windows::Rect;

// Makes a state with the inventory and one named shop open, everything else at its defaults. Both
// parts matter: the grids say what can be pointed at, and the name alone can change the answer, as
// with grid -3, which is a store under "purchase" and a trade partner's offer under "trade".
windows::Open with_shop(const std::string& name, std::vector<Grid> grids) {
    windows::Open o;
    o.inventory = true;
    o.shop = windows::Shop{};
    o.shop->name = name;
    o.shop->grids = std::move(grids);
    return o;
}

// The place is relative to the shop's column, not to the screen: with the column at 260, a grid at
// x 205 starts at 465.
Grid grid(std::int8_t kind, glm::vec2 at) {
    Grid g;
    g.kind = kind, g.at = at, g.rows = 4;
    return g;
}

// Runs through the whole range of the signed byte in an int, since an int8_t counter could never
// reach 128 and end the loop. Kind -3 is left out because its answer depends on the shop's name;
// the two checks at the end cover it. Kinds without a place add no row, so the row count also
// catches a kind that gains or loses one.
TEST(TipTables, PetLocationsAsWritten) {
    support::TableDigest d;
    for (int k = -128; k < 128; ++k)
        if (k != -3)
            if (const auto code = windows::pet_place(std::int8_t(k), "")) d.row(k, *code);
    EXPECT_EQ(d.rows(), 11u);
    EXPECT_TRUE(d.check("87d2e68073f9e5d5"));
    EXPECT_EQ(windows::pet_place(-3, "purchase"), 5) << "a visited store";
    EXPECT_EQ(windows::pet_place(-3, "trade"), 3) << "a trade partner's offer";
}

// Both the bag's first cell and the shop's grid lie under the pointer at 470, 205, so the result
// shows the search order and not the geometry.
TEST(Hovered, TheInventoryFirstThenTheFirstGridWithAnItemThere) {
    Grid over_bag = grid(2, {205, 200});  // the shop column at 260: x 465, over the bag
    over_bag.items[0] = item(0, 1);
    windows::Open open = with_shop("vault", {over_bag});
    inventory::Inventory inv;
    inv.items[12] = item(0, 0);
    auto h = windows::hovered(open, inv, {470, 205});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->item.number, 0) << "the inventory item wins";
    EXPECT_FALSE(h->grid);
    EXPECT_EQ(h->anchor, (Rect{465, 200, 485, 240})) << "its 1 x 2 cells";
    // With the bag emptied only the shop can answer. The empty grid goes in front at the same
    // place, so a search that stopped at the first grid under the pointer would find nothing.
    inv.items.clear();
    Grid empty = grid(3, {205, 200});
    open.shop->grids.insert(open.shop->grids.begin(), empty);
    h = windows::hovered(open, inv, {470, 205});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->grid, 2) << "an empty cell of the first grid falls through";
    EXPECT_EQ(h->pet_place, 1);
}

// The own store's grid counts in wire slots (152 on), but its pets lie in inventory slots 204 on.
TEST(Hovered, APetInTheOwnStoreIsAskedForAtItsInventorySlot) {
    // The pointer is 45 to the right of the grid's edge, which with cells 20 wide is column 2 of
    // the first row, so cell 2. On the wire that is slot 152 + 2 = 154, but the pet is asked for
    // at 204 + 2 = 206.
    Grid store = grid(4, {16, 90});
    store.base = 152;
    store.items[2] = item(13, 4);
    const auto h = windows::hovered(with_shop("store", {store}), inventory::Inventory{}, {260 + 16 + 45, 95});
    ASSERT_TRUE(h);
    EXPECT_EQ(windows::pet_request(h, false), (pet::Triple{1, 0, 206}));
}

// An item outside any grid is the hero's own and gets a sell value; one in a shop's grid gets a
// buying price with tax; one in a visited store gets the listed amount in a currency chosen by the
// map.
TEST(Prices, ByTheWindowAndTheMap) {
    Hovered own{item(0, 0), {}, false, std::nullopt, std::nullopt, 0, 12};
    windows::Open store = with_shop("shop", {grid(-1, {15, 50})});
    EXPECT_EQ(windows::price_of(store, own, 0, 5, false), tooltip::TipPrice::sell_value(false, 0)) << "its own sell value";
    store.shop->prices[{0, 0, 0}] = 7;
    EXPECT_EQ(windows::price_of(store, own, 0, 5, false), tooltip::TipPrice::sell_value(true, 7)) << "capped by the listed price";
    Hovered ware{item(0, 0), {}, false, std::int8_t(-1), 300u, std::nullopt, 0};
    EXPECT_EQ(windows::price_of(store, ware, 0, 5, false), tooltip::TipPrice::price_with_tax(300, 5)) << "the castle's tax on it";
    // Without a listed price the ware falls back to a value worked out from the item, still with
    // the tax of 5.
    ware.grid_price.reset();
    EXPECT_EQ(windows::price_of(store, ware, 0, 5, false), tooltip::TipPrice::value_with_tax(5));
    const windows::Open visited = with_shop("purchase", {grid(-3, {16, 90})});
    Hovered listed{item(0, 0), {}, false, std::int8_t(-3), 40u, 5, 0};
    using tooltip::Currency;
    // The same amount of 40 is kept throughout while the map changes: 0 gives Bless, 82 gives
    // Soul, and another map or an unknown one gives Zen. The last argument overrides the map, as
    // map 0 with it set shows.
    EXPECT_EQ(windows::price_of(visited, listed, 0, 0, false), tooltip::TipPrice::of_amount(40, Currency{Currency::Bless}));
    EXPECT_EQ(windows::price_of(visited, listed, 82, 0, false), tooltip::TipPrice::of_amount(40, Currency{Currency::Soul}));
    EXPECT_EQ(windows::price_of(visited, listed, 3, 0, false), tooltip::TipPrice::of_amount(40, Currency{Currency::Zen}));
    EXPECT_EQ(windows::price_of(visited, listed, std::nullopt, 0, false), tooltip::TipPrice::of_amount(40, Currency{Currency::Zen}));
    EXPECT_EQ(windows::price_of(visited, listed, 0, 0, true), tooltip::TipPrice::of_amount(40, Currency{Currency::Zen}))
        << "every store in zen once the server says so";
    EXPECT_EQ(windows::price_of(windows::Open{}, own, 0, 0, false), std::nullopt) << "no shop, no price";
}

// The tier is looked up under the hero's own name in the character list, and a name that is not
// there counts as tier 1.
TEST(Tiers, ByTheCharacterListsClassCode) {
    hud::Stats stats;
    stats.name = "Ayla";
    windows::Hero hero;
    EXPECT_EQ(windows::tier_of(stats, hero), 1) << "not listed";
    // The tier does not simply grow with the code: 13 and 17 give 3, while 21 is back at 1.
    const std::pair<std::uint8_t, std::uint8_t> rows[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {13, 3}, {17, 3}, {21, 1}};
    for (const auto& [code, tier] : rows) {
        hero.classes = {{"Ayla", code}};
        EXPECT_EQ(windows::tier_of(stats, hero), tier) << int(code);
    }
}

// A worn pet's details are at hand in the pets list. For one lying elsewhere there is a single
// answer slot, and it counts because its triple, place 1 and slot 7 here, is the one the pointed
// item would be asked for with.
TEST(PetDetails, WornOrAnswered) {
    pet::Pets pets;
    pets.pets[0] = pet::Info{100, 3, 50};
    Hovered worn{item(13, 4), {}, true, std::nullopt, std::nullopt, 0, 8};
    EXPECT_EQ(windows::pet_details(worn, pets), (tooltip::PetInfo{100, 3, 50})) << "the worn revi raraz";
    EXPECT_EQ(windows::pet_request(worn, false), (pet::Triple{1, 0, 8}));
    EXPECT_EQ(windows::pet_request(worn, true), std::nullopt) << "nothing is asked while carrying";
    Hovered vaulted{item(13, 4), {}, false, std::int8_t(2), std::nullopt, 1, 7};
    EXPECT_EQ(windows::pet_details(vaulted, pets), std::nullopt) << "no answer yet";
    pets.other = pet::Other{{1, 1, 7}, {5, 1, 2}};
    EXPECT_EQ(windows::pet_details(vaulted, pets), (tooltip::PetInfo{5, 1, 2}));
    EXPECT_EQ(windows::pet_request(Hovered{item(0, 0)}, false), std::nullopt) << "not a pet";
}

// The lines are checked by index, blanks included. Dropping the cost and the durability takes the
// potion from seven lines to five and moves its name from index 3 to 2.
TEST(RepairTooltip, CostNameAndDurability) {
    const auto sword = windows::repair_lines(item(0, 0, 0, 10), true);
    ASSERT_EQ(sword.size(), 7u);
    EXPECT_TRUE(sword[1].text.starts_with("Repair: ")) << sword[1].text;
    EXPECT_TRUE(sword[1].bold);
    EXPECT_EQ(sword[3], tooltip::name_line(item(0, 0, 0, 10)));
    EXPECT_TRUE(sword[5].text.starts_with("Durability: [10/")) << sword[5].text;
    const auto potion = windows::repair_lines(item(14, 0), false);
    ASSERT_EQ(potion.size(), 5u) << "a potion has no cost and no durability line";
    EXPECT_EQ(potion[2], tooltip::name_line(item(14, 0)));
}

// A set becomes active with two worn pieces. The helm in slot 2 and the piece in slot 5 belong to
// different sets, so nothing is active until slot 3 adds a second Warrior piece. The map runs by
// ascending slot, which makes the helm the first piece.
TEST(ActiveSets, TwoWornPiecesOfASet) {
    // Takes the item by value and returns the changed copy, the last operand of the comma
    // expression.
    auto ancient = [](items::Item i) { return i.ancient = 1, i.durability = 30, i; };
    std::map<std::uint8_t, items::Item> worn{{2, ancient(item(7, 1))}, {5, ancient(item(10, 1))}};
    EXPECT_TRUE(windows::active_sets(worn).empty()) << "one piece of each of two sets";
    hud::Stats stats;
    EXPECT_EQ(windows::set_lines(worn, stats).size(), 3u) << "only the three blanks";
    worn[3] = ancient(item(8, 1));
    const auto sets = windows::active_sets(worn);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].first->name, "Warrior");
    EXPECT_EQ(sets[0].second, ancient(item(7, 1))) << "paired with its first worn piece";
    const auto lines = windows::set_lines(worn, stats);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[3], (tooltip::Line{"Warrior Set", true, tooltip::LineColor::Gold}));
}

// The strip starts at the inventory column's left edge, 450, and the point that comes with it sits
// at the strip's right end, 5 below its bottom. With the inventory closed there is no strip.
TEST(SetStrip, AboveTheWornEquipment) {
    windows::Open open;
    open.inventory = true;
    const auto strip = windows::set_strip(windows::docks(open));
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->first, (Rect{450, 20, 545, 35}));
    EXPECT_EQ(strip->second, glm::vec2(545, 40));
    EXPECT_FALSE(windows::set_strip(windows::docks(windows::Open{})));
}

// The width is the widest text plus 4, or the earlier width if that is larger. The widest line is
// bold and has to be measured as bold; with no lines just the 4 remain.
TEST(BoxWidth, TheWidestLineOrWhatTheBoxTook) {
    const std::vector<tooltip::Line> lines{{"ab", false, {}}, {"abcd", true, {}}, {}};
    const float w = windows::box_width(lines, 0);
    EXPECT_FLOAT_EQ(w, ui::text_width("abcd", true) + 4);
    EXPECT_FLOAT_EQ(windows::box_width(lines, w + 10), w + 10) << "never narrower than it was laid out";
    EXPECT_FLOAT_EQ(windows::box_width({}, 0), 4);
}

// [SECTION] The box in the app

class TipBox : public Windows {
protected:
    // Gives a default entity when there is no box, so the test checks that it is alive before
    // shown() reads its node.
    Entity box() {
        for (Entity e : w().query<Entity, engine::ecs::With<windows::Tooltip>>()) return e;
        return {};
    }
    bool shown() { return get<engine::ui::Node>(box()).display != engine::ui::Display::None; }
    // Returns a copy, so a list taken earlier can still be compared after later frames have run.
    std::vector<Entity> rows() {
        const auto* kids = w().try_get<engine::ecs::Children>(box());
        return kids ? kids->list() : std::vector<Entity>{};
    }
};

TEST_F(TipBox, ShowsAtThePointedItemAndMakesItsTextOnce) {
    w().init_resource<wiki::Under>();
    inv().items[12] = item(14, 0);
    open().inventory = true;
    frame();
    ASSERT_TRUE(w().alive(box())) << "spawned at start";
    EXPECT_FALSE(shown());
    pointer_at({470, 205});
    frame(2);
    ASSERT_TRUE(shown());
    const auto first = rows();
    EXPECT_FALSE(first.empty());
    const auto& node = get<engine::ui::Node>(box());
    // The cell runs from 200 to 220, so its middle is 210 and the box's top 230.
    EXPECT_EQ(node.top, engine::ui::Val::px(230)) << "20 below the middle of its cell";
    pointer_at({472, 215});
    frame(2);
    // Compares entities, not words: rows made anew with the same text would be different entities
    // and fail here.
    EXPECT_EQ(rows(), first) << "the same item: the same text";
    const wiki::Entry* e = w().resource<wiki::Under>().try_get("item");
    ASSERT_TRUE(e);
    EXPECT_EQ(e->thing, (wiki::Thing{wiki::Thing::Item{14, 0}}));
    open().held = windows::Held{0, 12};
    frame();
    EXPECT_FALSE(shown()) << "carrying hides it";
    EXPECT_FALSE(w().resource<wiki::Under>().try_get("item"));
}

TEST_F(TipBox, TheWorldMapHidesIt) {
    inv().items[12] = item(0, 0);
    open().inventory = true;
    pointer_at({470, 205});
    frame(2);
    ASSERT_TRUE(shown());
    // The map's pane covers only the corner from 0 to 10, far from the pointer, so it is the open
    // map that hides the box and not a pane under the pointer.
    w().resource_mut<ui::Panes>()->open("map", glm::vec2{0, 0}, glm::vec2{10, 10});
    frame();
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace windows_test
