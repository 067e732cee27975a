// Points the user folder at a temporary one for the whole test run, so nothing here reads or
// writes the real one (the translation table, the account file).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

class TempUserDir : public ::testing::Environment {
public:
    void SetUp() override {
        char tmpl[] = "/tmp/vorn-user-XXXXXX";
        dir_ = mkdtemp(tmpl);
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        setenv("HOME", dir_.c_str(), 1);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
};

const auto* const ENV = ::testing::AddGlobalTestEnvironment(new TempUserDir);

}  // namespace
