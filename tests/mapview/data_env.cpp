// The test program's global texts: the close button's label, read before the first test so
// that no test's own data folder decides the table (it is read once per process).
#include "support/texts/data_env.hpp"

namespace {

class Texts : public test_texts::DataEnv {
public:
    Texts() : DataEnv("mapview-texts", {{1002, "Close"}}) {}
    void SetUp() override {
        DataEnv::SetUp();
        (void)tooltip::gt(1002);
    }
};

const auto* const TEXTS = ::testing::AddGlobalTestEnvironment(new Texts);

}  // namespace
