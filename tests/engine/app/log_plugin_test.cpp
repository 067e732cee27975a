// The log plug-in's layer sees every line that passes the filter, with its level.
#include "engine/app/app.hpp"
#include "engine/app/log_plugin.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace engine;

TEST(LogPlugin, LayerSeesLinesAtOrAboveTheFilter) {
    auto lines = std::make_shared<std::vector<std::string>>();
    log::Level before = log::level();
    {
        App a;
        a.add_plugins(app::LogPlugin{[lines](log::Level l, std::string_view s) {
                                         lines->push_back(std::string(log::level_name(l)) + " " + std::string(s));
                                     },
                                     log::Level::info});
        log::info("net: connected");
        log::debug("net: noise");
        log::warn("net: slow");
    }
    log::set_level(before);
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_NE((*lines)[0].find("net: connected"), std::string::npos);
    EXPECT_NE((*lines)[1].find("net: slow"), std::string::npos);
}

}  // namespace

namespace {

// The layer goes with its app: a later app's layer is the only one that sees new lines.
TEST(LogPlugin, LayerIsRemovedWithItsApp) {
    int first = 0, second = 0;
    { App a; a.add_plugins(app::LogPlugin{[&first](log::Level, std::string_view) { ++first; }, std::nullopt}); }
    App b;
    b.add_plugins(app::LogPlugin{[&second](log::Level, std::string_view) { ++second; }, std::nullopt});
    log::warn("net: once");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
