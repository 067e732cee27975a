// The folder the downloaded maps go to.
#include "maps_dir/maps_dir.hpp"

#include "tests/startup/fixture.hpp"

namespace {

using Clean = startup_test::Clean;

TEST_F(Clean, MapsFolderFollowsTheBundle) {
    EXPECT_EQ(maps_dir(), user() / "maps");
    std::filesystem::create_directories(root / "bundle" / "Data");
    set("VORN_BUNDLE_DATA", (root / "bundle").string());
    EXPECT_EQ(maps_dir(), root / "bundle" / "maps");
}

}  // namespace
