#pragma once
// The shared match world with characters standing idle on the pitch, for
// the tests of the states that take a character from there.
#include <gtest/gtest.h>

#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace MatchWorld {

class CStandingFixture : public CMatchWorldFixture {
protected:
    // A character standing on the pitch at cell (x, y) in the idle state.
    KR::CActorCharacter* Standing(int t, int n, int x, int y) {
        EXPECT_TRUE(World().StandIdle(t, n, x, y));
        return Character(t, n);
    }
};

} // namespace MatchWorld
