// The global texts of the friends tests: the sample's own wording of the friend system's
// numbered texts, read before any test looks one up.
#include <gtest/gtest.h>

#include "support/sample/internal.hpp"
#include "support/texts/data_env.hpp"

namespace {

class FriendsTexts : public test_texts::DataEnv {
public:
    FriendsTexts() : DataEnv("friends", texts()) {}
    static std::vector<test_texts::Record> texts() {
        auto t = sample::internal::friends_texts();
        t.push_back({423, "There is not enough zen for that."});
        return t;
    }
    void SetUp() override {
        DataEnv::SetUp();
        (void)tooltip::text_table();  // read now: the tests' own data folders come later
    }
};

const auto* const TEXTS = ::testing::AddGlobalTestEnvironment(new FriendsTexts);

}  // namespace
