// The foul action: its rolls, the referee's look at the dice (armour and
// injury doubles, Sneaky Git), the scenario hooks that force or forbid the
// sending off, the computer's bribe, and the chainsaw's kick-back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Character/ChoiceAnswerHandlers.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"
#include "game/Game/Actors/Character/StateCharacterOrders.h"
#include "tests/game/Game/Actors/MatchWorldFixture.h"

namespace {

using KR::CActorCharacter;
using KR::CStateCharacterFoulsAction;
using KR::CStateCharacterFoulsActionTT;

constexpr int32_t kSkillSneakyGit = 23;
constexpr int32_t kSkillChainsaw = 25;
constexpr int kHookArmourHolds = 41;     // ForcingArmorKnockDown: 1 + 1
constexpr int kHookArmourBreaks = 42;    // ForcingArmorInjury: 6 + 6
constexpr int kHookInjuryCasualty = 45;  // 6 + 6
constexpr int kHookNoPunishing = 61;     // DisableRefereePunishing
constexpr int kHookForceExpulsion = 76;  // ForceExpulsionOnFoul

class FoulActionTest : public MatchWorld::CMatchWorldFixture {
protected:
    // Fouler (0, 0) with its skills, victim (1, 0) with that armour value.
    void Build(std::vector<std::pair<int32_t, float>> foulerSkills, int victimAV = 8, uint32_t seed = 12345,
               bool realTime = false) {
        MatchWorld::SWorldOptions options;
        options.bRealTime = realTime;
        options.iReRolls = 0;
        options.uSeed = seed;
        options.rows[0].resize(3);
        options.rows[1].resize(3);
        options.rows[0][0].strName = "Fouler";
        options.rows[0][0].skills = std::move(foulerSkills);
        options.rows[1][0].strName = "Victim";
        options.rows[1][0].iAV = victimAV;
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }

    CActorCharacter* Stand(int t, int n, int x, int y) {
        Place(t, n, x, y);
        CActorCharacter* character = Character(t, n);
        character->m_fTurnSpeed = 1000.0f;
        EXPECT_TRUE(character->ChangeStateIdle());
        return character;
    }

    static CStateCharacterFoulsAction* FoulOf(CActorCharacter* character) {
        for (size_t depth = 0; depth < character->GetStateCount(); ++depth)
            if (auto* foul = Sdk::DynamicCast<CStateCharacterFoulsAction>(character->GetState(static_cast<int>(depth))))
                return foul;
        return nullptr;
    }

    // Fouler beside a lying victim; the order is given and the frames run
    // until the foul is settled (it then waits for its animation).
    CStateCharacterFoulsAction* FoulUntilSettled() {
        m_pFouler = Stand(0, 0, 5, 5);
        m_pVictim = Stand(1, 0, 6, 5);
        m_pVictim->GetStatus()->SetStatus(KR::STATUS_KNOCKED_DOWN);
        EXPECT_TRUE(m_pFouler->LaunchActionOnTarget(m_pVictim, KR::ACTION_FOUL, nullptr));
        CStateCharacterFoulsAction* settled = nullptr;
        RunUntil(
            [&] {
                CStateCharacterFoulsAction* foul = FoulOf(m_pFouler);
                if (foul != nullptr && foul->IsEnded() && foul == m_pFouler->GetCurrentState()) settled = foul;
                return settled != nullptr;
            },
            200);
        return settled;
    }

    // Frames until the fouler has left its foul and its order.
    bool RunToRest() {
        return RunUntil([&] { return FoulOf(m_pFouler) == nullptr && m_pFouler->GetStateCount() <= 1; }, 200);
    }

    size_t TurnoversOf(int team, int32_t reason) {
        size_t count = 0;
        for (const auto& turnover : Team(team).GetTurnovers())
            if (turnover.iReason == reason && turnover.pCharacter == Character(team, 0)) ++count;
        return count;
    }

    CActorCharacter* m_pFouler = nullptr;
    CActorCharacter* m_pVictim = nullptr;
};

// The referee looks at the dice: a double on an armour roll that held sends
// the fouler off unless it has Sneaky Git; a double on a broken armour sends
// it off even with Sneaky Git. Hook 76 sends off without a double, hook 61
// keeps the fouler on the pitch whatever the referee says.
TEST_F(FoulActionTest, TheRefereeSendsOffOnAnArmourDouble) {
    struct SCase {
        const char* name;
        std::initializer_list<std::pair<int, int32_t>> hooks;
        bool sneakyGit;
        bool sentOffMark;
        bool leavesPitch;
        size_t armourAnnouncements;
    };
    const SCase cases[] = {
        {"double, armour held", {{kHookArmourHolds, 1}}, false, true, true, 1},
        {"double, armour held, Sneaky Git", {{kHookArmourHolds, 1}}, true, false, false, 0},
        {"double, armour broken, Sneaky Git", {{kHookArmourBreaks, 1}}, true, true, true, 1},
        {"forced expulsion, no double sent off", {{kHookArmourHolds, 1}, {kHookForceExpulsion, 1}}, true, true, true, 0},
        {"punishing disabled", {{kHookArmourHolds, 1}, {kHookNoPunishing, 1}}, false, true, false, 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::pair<int32_t, float>> skills;
        if (c.sneakyGit) skills.push_back({kSkillSneakyGit, 0.0f});
        Build(skills);
        ForceHooks(c.hooks);
        auto* foul = Sdk::DynamicCast<CStateCharacterFoulsActionTT>(FoulUntilSettled());
        ASSERT_NE(foul, nullptr);
        EXPECT_EQ(foul->GetArmourDie(0), foul->GetArmourDie(1)) << "the forced armour roll is a double";
        EXPECT_EQ(foul->IsSentOff(), c.sentOffMark);
        EXPECT_EQ(Gui().CountMatchLogEntries(2, CStateCharacterFoulsActionTT::kTextArmourDouble), c.armourAnnouncements);
        if (c.armourAnnouncements > 0) {
            const KR::SMatchLogEntry* entry = nullptr;
            for (const KR::SMatchLogEntry& e : Gui().GetMatchLog())
                if (e.iTextId == CStateCharacterFoulsActionTT::kTextArmourDouble) entry = &e;
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->GetArg("TEAM"), "Home");
            EXPECT_EQ(entry->GetArg("CHARA"), "Fouler");
            EXPECT_EQ(entry->GetArg("IDCHARA").size(), 2u);
        }
        ASSERT_TRUE(RunToRest());
        EXPECT_EQ(m_pFouler->GetStatus()->GetStatus() == KR::STATUS_OUT_BY_REFEREE, c.leavesPitch);
        EXPECT_EQ(TurnoversOf(0, CStateCharacterFoulsActionTT::kTurnoverSentOff), c.leavesPitch ? 1u : 0u);
        EXPECT_TRUE(Match().IsFoulUsed());
        EXPECT_FALSE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(m_pVictim->GetCurrentState()))
            << "the victim is let go";
        DestroyWorld();
    }
}

// A broken armour without a double followed by an injury double sends the
// fouler off, announced as the injury double; the victim takes the injury.
TEST_F(FoulActionTest, AnInjuryDoubleAfterABrokenArmourSendsOff) {
    int tested = 0;
    for (uint32_t seed = 1; seed <= 12 && tested < 2; ++seed) {
        SCOPED_TRACE(seed);
        Build({}, 2, seed);
        ForceHooks({{kHookInjuryCasualty, 1}});
        auto* foul = Sdk::DynamicCast<CStateCharacterFoulsActionTT>(FoulUntilSettled());
        ASSERT_NE(foul, nullptr);
        if (foul->GetDefenderArmourResult() != 1 || foul->GetArmourDie(0) == foul->GetArmourDie(1)) {
            DestroyWorld();
            continue;
        }
        ++tested;
        EXPECT_EQ(foul->GetInjuryDie(0), foul->GetInjuryDie(1));
        EXPECT_EQ(foul->GetDefenderInjuryResult(), 2);
        EXPECT_TRUE(foul->IsSentOff());
        EXPECT_EQ(Gui().CountMatchLogEntries(2, CStateCharacterFoulsActionTT::kTextInjuryDouble), 1u);
        EXPECT_EQ(Gui().CountMatchLogEntries(2, CStateCharacterFoulsActionTT::kTextArmourDouble), 0u);
        EXPECT_EQ(m_pVictim->GetStatus()->GetStatus(), KR::STATUS_INJURED);
        ASSERT_TRUE(RunToRest());
        EXPECT_EQ(m_pFouler->GetStatus()->GetStatus(), KR::STATUS_OUT_BY_REFEREE);
        DestroyWorld();
    }
    EXPECT_GT(tested, 0) << "some seed breaks the armour without a double";
}

// A computer side that holds a bribe answers yes at once (command 43): the
// bribe is spent and the fouler stays on the pitch.
TEST_F(FoulActionTest, TheComputerBribesTheReferee) {
    Build({});
    Team(0).SetBriberies(1);
    ForceHooks({{kHookArmourHolds, 1}});
    CStateCharacterFoulsAction* foul = FoulUntilSettled();
    ASSERT_NE(foul, nullptr);
    EXPECT_EQ(Gui().CountMatchLogEntries(2, CStateCharacterFoulsActionTT::kTextArmourDouble), 1u);
    ASSERT_TRUE(RunToRest());
    EXPECT_EQ(Team(0).GetBriberies(), 0);
    EXPECT_EQ(m_pFouler->GetStatus()->GetStatus(), KR::STATUS_OK);
    EXPECT_EQ(TurnoversOf(0, CStateCharacterFoulsActionTT::kTurnoverSentOff), 0u);
    EXPECT_FALSE(Team(0).GetPlayerTeam()->IsDecisionPending());
}

// A human is asked through the yes/no box of the bribe; the foul holds until
// the answer: no leaves the sending off standing.
TEST_F(FoulActionTest, AHumanDecidesTheBribeAndTheFoulWaits) {
    Build({});
    Team(0).SetPlayerKind(0);
    Team(0).SetBriberies(1);
    ForceHooks({{kHookArmourHolds, 1}});
    auto* foul = Sdk::DynamicCast<CStateCharacterFoulsActionTT>(FoulUntilSettled());
    ASSERT_NE(foul, nullptr);
    EXPECT_TRUE(foul->IsWaitingAnswer());
    ASSERT_NE(foul->GetBribeHandlers(), nullptr);
    RunFrames(40);
    EXPECT_EQ(m_pFouler->GetCurrentState(), foul) << "the foul waits for the answer";
    EXPECT_TRUE(Team(0).GetPlayerTeam()->IsDecisionPending());
    EXPECT_TRUE(foul->GetBribeHandlers()->OnNo());
    ASSERT_TRUE(RunToRest());
    EXPECT_EQ(Team(0).GetBriberies(), 1);
    EXPECT_EQ(m_pFouler->GetStatus()->GetStatus(), KR::STATUS_OUT_BY_REFEREE);
    EXPECT_FALSE(Team(0).GetPlayerTeam()->IsDecisionPending());
}

// A chainsaw that kicks back breaks the fouler's own armour: only the fouler
// is hurt, the victim's armour is never rolled.
TEST_F(FoulActionTest, AChainsawKickBackInjuresOnlyTheFouler) {
    int tested = 0;
    for (uint32_t seed = 1; seed <= 60 && tested == 0; ++seed) {
        Build({{kSkillChainsaw, 0.0f}}, 8, seed);
        ForceHooks({{kHookArmourBreaks, 1}, {kHookNoPunishing, 1}});
        CStateCharacterFoulsAction* foul = FoulUntilSettled();
        ASSERT_NE(foul, nullptr);
        if (foul->GetChainsawResult() != 0) {
            EXPECT_EQ(foul->GetChainsawResult(), 1);
            EXPECT_EQ(foul->GetDefenderArmourResult(), 1) << "a hit rolls the victim's armour";
            DestroyWorld();
            continue;
        }
        SCOPED_TRACE(seed);
        ++tested;
        EXPECT_EQ(foul->GetFoulerArmourResult(), 1);
        EXPECT_GE(foul->GetFoulerInjuryResult(), 0);
        EXPECT_EQ(foul->GetDefenderArmourResult(), -1);
        EXPECT_EQ(foul->GetDefenderInjuryResult(), -1);
        EXPECT_EQ(m_pVictim->GetStatus()->GetStatus(), KR::STATUS_KNOCKED_DOWN);
        EXPECT_NE(m_pFouler->GetStatus()->GetStatus(), KR::STATUS_OK);
        DestroyWorld();
    }
    EXPECT_EQ(tested, 1) << "some seed makes the chainsaw kick back";
}

// Real time: no referee looks at the dice. The side's foul mark is set
// (not with hook 53 DisableTimeFouls); Sneaky Git is used when the victim's
// armour held.
TEST_F(FoulActionTest, RealTimeFoulMarksTheSideAndUsesSneakyGitOnAHeldArmour) {
    struct SCase {
        const char* name;
        std::initializer_list<std::pair<int, int32_t>> hooks;
        bool foulMark;
        bool sneakyGitUsed;
    };
    const SCase cases[] = {
        {"armour holds", {{kHookArmourHolds, 1}}, true, true},
        {"armour breaks", {{kHookArmourBreaks, 1}}, true, false},
        {"foul timer off", {{kHookArmourHolds, 1}, {53, 1}}, false, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build({{kSkillSneakyGit, 0.0f}}, 8, 12345, true);
        ForceHooks(c.hooks);
        ASSERT_NE(FoulUntilSettled(), nullptr);
        ASSERT_TRUE(RunToRest());
        EXPECT_EQ(Team(0).IsFoulUsed(), c.foulMark);
        size_t uses = 0;
        for (const KR::SMatchLogEntry& e : Gui().GetMatchLog())
            if (e.iKind == 11 && e.GetArg("CHARA") == "Fouler") ++uses;
        EXPECT_EQ(uses, c.sneakyGitUsed ? 1u : 0u);
        EXPECT_EQ(Gui().CountMatchLogEntries(2, CStateCharacterFoulsActionTT::kTextArmourDouble), 0u) << "no referee";
        EXPECT_EQ(m_pFouler->GetStatus()->GetStatus(), KR::STATUS_OK);
        EXPECT_EQ(TurnoversOf(0, CStateCharacterFoulsActionTT::kTurnoverSentOff), 0u);
        DestroyWorld();
    }
}

} // namespace
