// The global texts of the party tests (their own words), read before any test looks one up.
#include <gtest/gtest.h>

#include "support/sandbox/temp_user_dir.hpp"
#include "support/texts/data_env.hpp"

namespace {

class PartyTexts : public test_texts::DataEnv {
public:
    PartyTexts()
        : DataEnv("party", {{190, "Party"}, {191, "You are not in a party."}, {192, "Invite a player from"},
                            {193, "the command window."}, {194, "Members share the"}, {195, "experience they earn"},
                            {196, "and, if the leader says"}, {197, "so, the zen they find."}, {497, "No such player."},
                            {498, "The invitation was declined."}, {499, "The party is full."},
                            {500, "That player is in a party."}, {501, "The player is too far away."},
                            {502, "You are no longer in a party."}, {2374, "of"}}) {}
    void SetUp() override {
        DataEnv::SetUp();
        (void)tooltip::text_table();  // read now: the tests' own data folders come later
    }
};

const auto* const TEXTS = ::testing::AddGlobalTestEnvironment(new PartyTexts);

}  // namespace
