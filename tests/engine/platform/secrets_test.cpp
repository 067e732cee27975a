// The secret store without a session bus, as in headless runs: every call fails as a value and
// at once, without GLib trying to start a bus of its own.
#include "engine/platform/secrets.hpp"

#include "engine/base/env.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct NoBus {
    env::Scoped bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    env::Scoped runtime{"XDG_RUNTIME_DIR", "/nonexistent-runtime"};
};

constexpr std::string_view SERVICE = "net.vorn.test.Nobody";

TEST(Secrets, WithoutASessionBusEveryCallFailsAtOnce) {
    NoBus none;
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(engine::platform::secrets_reachable());
    auto found = engine::platform::secret_lookup(SERVICE, "hero");
    ASSERT_FALSE(found.has_value());
    EXPECT_EQ(found.error(), engine::platform::NO_SECRET_STORE);
    auto kept = engine::platform::secret_store(SERVICE, "hero", "test account hero", "secret");
    ASSERT_FALSE(kept.has_value());
    EXPECT_EQ(kept.error(), engine::platform::NO_SECRET_STORE);
    // Not a speed check: a call that went to the bus would wait far longer than this.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
