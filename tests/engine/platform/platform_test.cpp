// Platform helpers that need no display: which addresses may go to the browser, and the
// stand-in system font.
#include <gtest/gtest.h>

#include "engine/platform/platform.hpp"

namespace engine::platform {
namespace {

TEST(Platform, OnlyHttpAndHttpsAddressesAreBrowsable) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://wiki.example/item?id=1", true},
        {"HTTP://example.org/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--flag", false},
        {"https://", false},
        {"-https://example.org", false},
    };
    for (const Case& c : cases) EXPECT_EQ(browsable(c.url), c.ok) << c.url;
    EXPECT_FALSE(open_url("file:///etc/passwd").has_value()) << "refused before anything starts";
}

}  // namespace
}  // namespace engine::platform
