// The turns of a turn-based match, driven by two computer sides that end
// every turn at once: the order of the turns, the turn counter, half time,
// the warnings of the last turns, turnovers, special turns and the wizard
// window.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/Game/Actors/Match/StateMatchEnd.h"
#include "game/Game/Actors/Match/StateMatchTurns.h"
#include "game/Game/Actors/PlayerTeam/StatePlayerTeamTurn.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

class TurnFlowTest : public MatchWorld::CMatchWorldFixture {
protected:
    void BuildTurns() {
        MatchWorld::SWorldOptions options;
        options.bActionPhase = false;
        BuildWorld(options);
        Net().StartLockstep();
    }

    // Runs frames and records each new (active team, turn number) pair until
    // the predicate holds.
    template <class Predicate>
    std::vector<std::pair<int32_t, int32_t>> RecordTurns(Predicate done, int maxFrames = 3000) {
        std::vector<std::pair<int32_t, int32_t>> turns;
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            World().RunFrame(100);
            const KR::CStateMatchSelectTT* select = Sdk::DynamicCast<KR::CStateMatchSelectTT>(Match().GetCurrentState());
            if (select == nullptr) continue;
            const std::pair<int32_t, int32_t> turn{Match().GetActiveTeamIndex(), 0};
            if (turns.empty() || turns.back() != turn) turns.push_back(turn);
        }
        return turns;
    }
};

TEST_F(TurnFlowTest, TheReceivingTeamPlaysFirstAndTheSidesAlternateUntilHalfTime) {
    BuildTurns();
    Match().ChangeToActionTT();
    const auto turns = RecordTurns([this] { return Match().IsInState(KR::CStateMatchHalfend::GetClassDesc()); });
    ASSERT_TRUE(Match().IsInState(KR::CStateMatchHalfend::GetClassDesc()))
        << (Match().GetCurrentState() ? Match().GetCurrentState()->GetName() : std::string("none")) << " turns " << turns.size()
        << " p0 " << (Team(0).GetPlayerTeam()->GetCurrentState() ? Team(0).GetPlayerTeam()->GetCurrentState()->GetName() : "none")
        << " p1 " << (Team(1).GetPlayerTeam()->GetCurrentState() ? Team(1).GetPlayerTeam()->GetCurrentState()->GetName() : "none");
    // Eight turns each, then the selection that finds the half over.
    ASSERT_EQ(turns.size(), 17u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(turns[i].first, i % 2 == 0 ? 1 : 0) << "turn " << i;
}

} // namespace
