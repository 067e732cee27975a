// The running program's own path, which the install's bundle folder is found from.
#include "engine/platform/executable.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ExecutablePath, NamesThisTestProgram) {
    auto exe = engine::platform::executable_path();
    ASSERT_TRUE(exe.has_value());
    EXPECT_TRUE(exe->is_absolute()) << *exe;
    EXPECT_TRUE(std::filesystem::is_regular_file(*exe)) << *exe;
    EXPECT_EQ(exe->filename(), "engine_platform_test");
}

}  // namespace
