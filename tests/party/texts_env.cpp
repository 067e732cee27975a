// The global texts of the party tests: the sample's own wording of the party's numbered texts,
// read before any test looks one up.
#include <gtest/gtest.h>

#include "support/sample/internal.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "support/texts/data_env.hpp"

namespace {

// The request boxes name the asker's class, promotions by their own names.
std::vector<test_texts::Record> with_classes(std::vector<test_texts::Record> texts) {
    texts.insert(texts.end(), {{22, "Elf"}, {27, "Elf II"}, {1670, "Elf III"}});
    return texts;
}

class PartyTexts : public test_texts::DataEnv {
public:
    PartyTexts() : DataEnv("party", with_classes(sample::internal::party_texts())) {}
    void SetUp() override {
        DataEnv::SetUp();
        (void)tooltip::text_table();  // read now: the tests' own data folders come later
    }
};

const auto* const TEXTS = ::testing::AddGlobalTestEnvironment(new PartyTexts);

}  // namespace
