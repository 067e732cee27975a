// The window's size from VORN_SIZE and its description for ordinary and test runs.
#include "startup/plugin.hpp"

#include "fixture.hpp"

namespace {

using Clean = startup_test::Clean;

TEST(Startup, WindowSizeTable) {
    struct Case { std::optional<std::string> in; std::uint32_t w, h; };
    // Malformed text gives the same 1024 by 768 as an unset variable: a capital X, a missing side,
    // a third part or a leading space. A plus sign is accepted, zero is kept, and 4294967296, one
    // past the 32-bit maximum, falls back instead of wrapping to 0.
    const Case cases[] = {
        {std::nullopt, 1024, 768}, {"1280x800", 1280, 800}, {"1280X800", 1024, 768}, {"1280x", 1024, 768},
        {"x800", 1024, 768}, {"+640x+480", 640, 480}, {"640x480x2", 1024, 768}, {" 640x480", 1024, 768},
        {"4294967295x1", 4294967295u, 1}, {"4294967296x1", 1024, 768}, {"0x0", 0, 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(startup::window_size(c.in), (startup::Size{c.w, c.h})) << c.in.value_or("(unset)");
    }
}

TEST_F(Clean, WindowDescription) {
    auto d = startup::window_desc();
    EXPECT_EQ(d.title, "Kessa Zuvivaz");
    EXPECT_EQ(d.size, (startup::Size{1024, 768}));
    EXPECT_EQ(d.scale_factor, 1.0f);
    EXPECT_EQ(d.name, std::nullopt);

    set("VORN_OFFSCREEN", "");  // present though empty
    set("VORN_SIZE", "1280x800");
    // Asked for again because the description already held in d does not follow later changes to
    // the environment.
    d = startup::window_desc();
    EXPECT_EQ(d.name, "kessa-test");
    EXPECT_EQ(d.size, (startup::Size{1280, 800}));

    set("VORN_OFFSCREEN", std::nullopt);
    set("VORN_USER", "\xFF");  // invalid text still counts as present
    // VORN_OFFSCREEN is removed first, so VORN_USER alone has to bring the test name.
    EXPECT_EQ(startup::window_desc().name, "kessa-test");
}

}  // namespace
