// The news icon in the game, drawn by the news drawing in the toolkit's headless app: a window
// opened over it (the phone's chat sheet and its tab strip) covers the icon, its badge and its
// tip, which are part of the screen and no window.
#include <gtest/gtest.h>

#include "tests/ui/toolkit.hpp"
#include "web/news.hpp"
#include "web/news_systems.hpp"

namespace {

using toolkit_test::Entity;

class NewsIcon : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"Quest_Bt_open.OZT", 36, 58, 0, 200, 0}});
        web::News news;
        news.items = {{2, "h", "The year's last hunt", "x"}, {1, "h", "An older one", "x"}};
        news.loaded = true;
        app.insert_resource(std::move(news));
        app.add_systems(engine::app::Update, web::draw);
        frame();
    }
    // The icon, its badge and its tip.
    std::vector<Entity> news_nodes() {
        std::vector<Entity> out = nodes_of(web::ICON_ID);
        for (Entity e : nodes_of(web::BADGE_ID)) out.push_back(e);
        for (auto [e, tip] : w().query<Entity, const web::NewsTip>()) out.push_back(e);
        return out;
    }
};

TEST_F(NewsIcon, TheChatSheetOpenedOverTheIconCoversItsBadgeAndTip) {
    w().resource_mut<ui::Panes>()->open("chat_win", {0, 0}, {320, 420});
    std::optional<Entity> sheet, strip;
    paint([&](ui::Canvas& c) {
        sheet = c.paint("chat_win").quad({0, 0, 320, 420}, ui::WHITE, 4);
        strip = c.paint("chat_strip").quad({0, 0, 320, 56}, ui::WHITE, 4);
    });
    frame();
    const std::vector<Entity> news = news_nodes();
    ASSERT_EQ(news.size(), 5u) << "the icon, the badge's pill and count, the tip's back and line";
    for (Entity e : news) {
        const std::int32_t z = get<engine::ui::GlobalZIndex>(e).value;
        EXPECT_LT(z, get<engine::ui::GlobalZIndex>(*sheet).value) << z;
        EXPECT_LT(z, get<engine::ui::GlobalZIndex>(*strip).value) << z;
    }
}

}  // namespace
