// Asset stores: generational handles, modification tracking, reserved handles, change
// messages in the app and the default assets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/render/image.hpp"
#include "engine/render/material.hpp"
#include "engine/render/plugin.hpp"

namespace engine::asset {
namespace {

using Ev = AssetEvent<std::string>;

// The store hands a freed slot out again, so an index alone cannot tell two assets apart. The test
// fixes that a handle from before the removal can neither read nor write the slot's new occupant.
TEST(Assets, RemovedHandleStopsResolvingEvenWhenTheSlotIsReused) {
    Assets<std::string> a;
    Handle<std::string> old = a.add("old");
    a.remove(old);
    Handle<std::string> fresh = a.add("fresh");
    // Without this check the rest could pass merely because the second asset went to another slot;
    // equal indexes prove that something besides the index separates the two handles.
    EXPECT_EQ(fresh.index, old.index) << "the slot is reused";
    EXPECT_EQ(a.try_get(old), nullptr);
    ASSERT_NE(a.try_get(fresh), nullptr);
    EXPECT_EQ(*a.try_get(fresh), "fresh");
    EXPECT_FALSE(a.insert(old, "stale")) << "a stale handle cannot write";
}

TEST(Assets, GetMutMarksModified) {
    Assets<std::string> a;
    Handle<std::string> h = a.add("x");
    uint64_t v = a.version(h);
    // Drops the event queued by add, so that the list compared below holds only what the mutable
    // access caused.
    a.take_events();
    *a.try_get_mut(h) += "y";
    EXPECT_GT(a.version(h), v);
    EXPECT_EQ(a.take_events(), (std::vector<Ev>{{Ev::Kind::Modified, h}}));
    a.get(h);
    EXPECT_TRUE(a.take_events().empty()) << "reading does not mark";
}

TEST(Assets, ReservedHandleResolvesOnceInserted) {
    Assets<std::string> a;
    Handle<std::string> h = a.reserve_handle();
    EXPECT_EQ(a.try_get(h), nullptr);
    // The first reservation is still unfilled here, so the store has to count reserved slots as
    // taken, not just filled ones.
    EXPECT_NE(a.reserve_handle(), h) << "two reservations never share a slot";
    ASSERT_TRUE(a.insert(h, "later"));
    EXPECT_EQ(*a.try_get(h), "later");
    // Filling a reserved slot counts as Added, not Modified, and it is the first event in the
    // queue, so the reservations queued nothing before it.
    EXPECT_EQ(a.take_events().front(), (Ev{Ev::Kind::Added, h}));
}

TEST(Assets, EventsBecomeMessagesInTheApp) {
    app::App app;
    app.add_plugins(app::PluginGroup(render::HeadlessPlugins()));
    register_asset<std::string>(app);
    auto& store = app.world().resource<Assets<std::string>>();
    Handle<std::string> h = store.add("a");
    // The result is ignored on purpose: asking for mutable access is enough to queue Modified,
    // even when nothing is written.
    store.get_mut(h);
    store.remove(h);
    app.update();
    std::vector<Ev> got;
    // Both buffers are read, older first, so the comparison keeps the order of the events and does
    // not depend on which buffer one update leaves them in.
    for (auto& e : app.world().resource<ecs::Messages<Ev>>().older()) got.push_back(e.value);
    for (auto& e : app.world().resource<ecs::Messages<Ev>>().newer()) got.push_back(e.value);
    EXPECT_EQ(got, (std::vector<Ev>{{Ev::Kind::Added, h}, {Ev::Kind::Modified, h}, {Ev::Kind::Removed, h}}));
}

TEST(Assets, DefaultAssetsAreThere) {
    app::App app;
    app.add_plugins(render::HeadlessPlugins());
    // A default-constructed handle names the default asset. The test adds nothing itself, so the
    // plug-ins must have filled that slot.
    const auto* white = app.world().resource<Assets<render::Image>>().try_get(Handle<render::Image>{});
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
    EXPECT_NE(app.world().resource<Assets<render::StandardMaterial>>().try_get({}), nullptr);
    EXPECT_TRUE(app.world().resource<Assets<Font>>().contains({})) << "the default font slot is set (maybe empty)";
}

TEST(AssetsDeathTest, GetOfAMissingAssetStopsWithTheFix) {
    Assets<std::string> a;
    Handle<std::string> h = a.add("x");
    EXPECT_EQ(a.get(h), "x");
    a.remove(h);
    // The statement runs in a child process and the text is matched against its error output, so
    // the store here survives for the second check.
    EXPECT_DEATH((void)a.get(h), "use try_get");
    EXPECT_DEATH((void)a.get_mut(h), "use try_get");
}

}  // namespace
}  // namespace engine::asset
