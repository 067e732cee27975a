// The choice of the two-panel window layout: the stored option, the screen and VORN_WINDOWS.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "layout/layout.hpp"
#include "support/screen/screen.hpp"
#include "vocab/hud/screen.hpp"

namespace layout {
namespace {

class WindowLayout : public support::ScreenState {
protected:
    // The display as a run with VORN_WINDOWS set to `v` starts.
    void windows(std::optional<std::string_view> v) { display.two_panel = hud::windows_choice(v); }
};

TEST_F(WindowLayout, Choice) {
    auto big = window(1024, 768), small = window(844, 390);
    EXPECT_FALSE(layout::wanted(std::uint8_t{1}, big, display));  // not a touch build
    touch_build(true);
    EXPECT_FALSE(layout::wanted(std::uint8_t{0}, small, display));
    EXPECT_TRUE(layout::wanted(std::uint8_t{1}, big, display));
    EXPECT_TRUE(layout::wanted(std::uint8_t{2}, small, display));
    EXPECT_FALSE(layout::wanted(std::uint8_t{2}, big, display));
    EXPECT_FALSE(layout::wanted(std::uint8_t{2}, window(800, 460), display));  // below 460 only
    EXPECT_TRUE(layout::wanted(std::nullopt, small, display));                 // undecided is automatic
    EXPECT_FALSE(layout::wanted(std::optional<bool>(false), small, display));
    EXPECT_TRUE(layout::wanted(std::optional<bool>(true), big, display));
}

TEST_F(WindowLayout, EnvironmentForcesTheChoice) {
    windows("optimized");
    EXPECT_TRUE(layout::wanted(std::uint8_t{0}, window(1024, 768), display));  // even on a desktop build
    windows("original");
    touch_build(true);
    EXPECT_FALSE(layout::wanted(std::uint8_t{1}, window(844, 390), display));  // even on a phone
    windows("Optimized");
    EXPECT_TRUE(layout::wanted(std::uint8_t{1}, window(844, 390), display));   // any other value forces nothing
}

}  // namespace
}  // namespace layout
