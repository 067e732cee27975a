// The market window drawn in a hidden window over black: the Sell page with an item on the
// slot, the My Listings page with rows and the Buy page's two views (a kind once with a scroll
// bar, which stays clear of the Qty column and the buy box), each kept as market-render-<page>.png in the build
// folder for a look; the background fills the frame and the rows are darker than the chips.
// Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include "engine/render/screenshot.hpp"
#include "market/plugin.hpp"
#include "market/systems.hpp"
#include "support/paths/paths.hpp"
#include "tests/ui/toolkit.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/inventory/inventory.hpp"

namespace {

class MarketRender : public toolkit_test::DrawnData {
protected:
    MarketRender() : DrawnData("vorn-market-render") {}
    bool start() {
        if (!open("market render")) return false;
        if (!app.world().has_resource<inventory::Inventory>()) app.init_resource<inventory::Inventory>();
        app.add_plugins(market::MarketPlugin{});
        app.update();
        app.world().resource_mut<windows::Open>()->npc = windows::Npc{"Market Clerk", 140, 120};
        market::Bytes rules{0xC2, 0, 52, 0x7C, 0x00};
        rules.resize(52);
        app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{rules}}});
        app.update();
        return true;
    }
    market::Market& m() { return *app.world().resource_mut<market::Market>(); }
    engine::render::Image keep(const std::string& page) {
        engine::render::Image out = shot();
        (void)engine::render::save_image(support::binary_dir() + "/market-render-" + page + ".png", out.width, out.height, out.rgba);
        return out;
    }
    static glm::vec3 at(const engine::render::Image& im, int x, int y) {
        const std::size_t i = (std::size_t(y) * im.width + std::size_t(x)) * 4;
        return {im.rgba[i], im.rgba[i + 1], im.rgba[i + 2]};
    }
};

TEST_F(MarketRender, SellAndMyListingsPages) {
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    items::Item jewel;
    jewel.group = 14;
    jewel.number = 13;
    jewel.durability = 1;
    auto& bag = app.world().resource_mut<inventory::Inventory>()->items;
    bag[12] = bag[13] = jewel;
    m().tab = market::Tab::Sell;
    m().sell_slot = 12;
    m().rules.fees = {1000, 2500, 5000};
    m().rules.cut = 5;
    m().price_rows = market::PriceRows{2, {market::Row{{}, jewel, 7, 30, 3600, 0, false, 0}, market::Row{{}, jewel, 8, 32, 7200, 0, false, 0}}};
    m().sell_key = market::lot_key(jewel);
    app.world().resource_mut<ui::Fields>()->set(market::WINDOW, "price", "29");
    const auto sell = keep("sell");
    // 640 x 480 at scale 1: the background inside the frame is neither black nor bright.
    const glm::vec3 back = at(sell, 300, 300);
    EXPECT_GT(back.r, 10);
    EXPECT_LT(back.r, 160);

    m().tab = market::Tab::Mine;
    market::MineRow row;
    row.item = jewel;
    row.price = 30;
    row.ends = 7200;
    m().mine = {row};
    row.role = 1;
    m().mine.push_back(row);
    m().sold = {market::SoldRow{9, 40, 2, 38, 600, jewel, false}};
    const auto mine = keep("mine");
    EXPECT_NE(at(mine, 200, 112), at(sell, 200, 112)) << "another page";

    m().tab = market::Tab::Buy;
    m().category = 1;
    market::Row k{{}, jewel, 0, 30, 0, 450, false, 0};
    m().kinds = {k};
    m().favourites = {{14, 13}};
    m().stall_rows = {market::Row{"Brann", jewel, 0, 28, 0, 0, true, 0}};
    (void)keep("kinds");
    m().kind = market::Kind{14, 13};
    m().listings = {market::Row{{}, jewel, 7, 30, 3600, 0, false, 0}, market::Row{{}, jewel, 8, 32, 7200, 0, false, 0}};
    m().hist = market::History{14, 13, 31, 12, {28, 30, 35, 31, 0, 33, 29}};
    app.world().resource_mut<ui::Fields>()->set(market::WINDOW, "qty", "2");
    (void)keep("kind");

    // Fourteen prices: the list scrolls, and its bar stands between the Qty column and the buy box.
    m().listings.clear();
    for (std::uint32_t i = 0; i < 14; ++i) m().listings.push_back(market::Row{{}, jewel, 20 + i, 30 + i, 3600, 0, false, 0});
    (void)keep("kind-scrolled");
    std::optional<ui::Rect> grip;
    std::optional<float> qty_right, box_left;
    for (auto [part, virt, text] : app.world().query<const ui::Part, const hud::Virt, const engine::ui::Text>()) {
        if (part.id != market::WINDOW) continue;
        if (text.text == "Qty") qty_right = virt.right;
        if (text.text == "Quantity") box_left = virt.left;
    }
    for (const ui::ScrollGrip& g : app.world().query<const ui::ScrollGrip>())
        if (g.id == market::WINDOW) grip = g.rect;
    ASSERT_TRUE(grip && qty_right && box_left);
    EXPECT_GE(grip->x0, *qty_right) << "the bar leaves the Qty column whole";
    EXPECT_LE(grip->x1, *box_left) << "the bar lies clear of the buy box";
}

}  // namespace
