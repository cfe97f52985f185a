// The default name of a match save.

#include <gtest/gtest.h>

#include "game/UserData/UserData.h"
#include "tests/support/Clock.h"

namespace {

TEST(MatchSaveName, CodeNameDateTimeAndTurn) {
    KR::CUserData userData;
    KR::CUserData::SServices services;
    services.strCodename = "Evergild";
    userData.SetServices(services);
    std::string name;
    auto window = ::Test::AroundTheClock([&] { name = userData.MakeMatchSaveName(); });
    EXPECT_TRUE(::Test::StampedWithin(name, "Evergild_%Y-%m-%d_%H-%M-%S_T00.00", window));

    services.getMatchTurn = [](int32_t& turn, int32_t& turns) {
        turn = 11;
        turns = 16;
        return true;
    };
    userData.SetServices(services);
    window = ::Test::AroundTheClock([&] { name = userData.GetDefaultMatchSaveName(); });
    EXPECT_TRUE(::Test::StampedWithin(name, "Evergild_%Y-%m-%d_%H-%M-%S_T11.16", window));
    services.getMatchTurn = [](int32_t&, int32_t&) { return false; };
    userData.SetServices(services);
    window = ::Test::AroundTheClock([&] { name = userData.MakeMatchSaveName(); });
    EXPECT_TRUE(::Test::StampedWithin(name, "Evergild_%Y-%m-%d_%H-%M-%S_T00.00", window));
}

} // namespace
