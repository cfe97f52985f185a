// The default name of a match save.

#include <gtest/gtest.h>

#include <regex>

#include "game/UserData/UserData.h"

namespace {

TEST(MatchSaveName, CodeNameDateTimeAndTurn) {
    KR::CUserData userData;
    KR::CUserData::SServices services;
    services.strCodename = "Evergild";
    userData.SetServices(services);
    const std::regex noMatch(R"(Evergild_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}_T00\.00)");
    EXPECT_TRUE(std::regex_match(userData.MakeMatchSaveName(), noMatch)) << userData.MakeMatchSaveName();

    services.getMatchTurn = [](int32_t& turn, int32_t& turns) {
        turn = 11;
        turns = 16;
        return true;
    };
    userData.SetServices(services);
    EXPECT_TRUE(std::regex_match(userData.GetDefaultMatchSaveName(),
                                 std::regex(R"(Evergild_\d{4}-\d{2}-\d{2}_\d{2}-\d{2}-\d{2}_T11\.16)")));
    services.getMatchTurn = [](int32_t&, int32_t&) { return false; };
    userData.SetServices(services);
    EXPECT_TRUE(std::regex_match(userData.MakeMatchSaveName(), noMatch));
}

} // namespace
