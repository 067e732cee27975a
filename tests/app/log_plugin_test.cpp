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
    // The layer's lambda holds its own reference, so the lines can still be read after the app has
    // gone.
    auto lines = std::make_shared<std::vector<std::string>>();
    // The level is read through a free function, not through the app, so it is put back below and
    // later tests keep their filter.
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
    // Debug ranks below info, which leaves two entries in the order they were logged.
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_NE((*lines)[0].find("net: connected"), std::string::npos);
    EXPECT_NE((*lines)[1].find("net: slow"), std::string::npos);
}

}  // namespace
