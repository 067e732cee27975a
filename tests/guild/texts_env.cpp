// The global texts of the guild tests: the sample's own wording of the guild's numbered texts,
// read before any test looks one up.
#include <gtest/gtest.h>

#include "support/sample/internal.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "support/texts/data_env.hpp"

namespace {

class GuildTexts : public test_texts::DataEnv {
public:
    GuildTexts() : DataEnv("guild", sample::internal::guild_texts()) {}
    void SetUp() override {
        DataEnv::SetUp();
        (void)tooltip::text_table();  // read now: the tests' own data folders come later
    }
};

const auto* const TEXTS = ::testing::AddGlobalTestEnvironment(new GuildTexts);

}  // namespace
