// The push destination (candidates in their order with Side Step and Grab,
// off-pitch candidates, the real-time choice, the computer's chain, the
// push answers) and the follow-up (Fend, Frenzy, Ball & Chain, never in
// real time, the computer's answer).
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterPush.h"
#include "game/Game/Match/RulesVersion.h"
#include "game/Game/Match/Skills.h"
#include "tests/game/Game/Actors/Character/StandingFixture.h"

namespace PushDestinationTestNs {

// Waits under a push or follow-up choice and keeps what it left.
class CStatePushProbe : public KR::CStateCharacter {
    SDK_DECLARE_CLASS(CStatePushProbe)
public:
    void Enter(Sdk::CState* previous) override {
        KR::CStateCharacter::Enter(previous);
        if (auto* push = Sdk::DynamicCast<KR::CStateCharacterChoosePushDestination>(previous)) {
            m_bDone = true;
            m_vChain = push->GetPushChain();
            m_bCrowd = push->IsCrowdPush();
        }
        if (auto* follow = Sdk::DynamicCast<KR::CStateCharacterChooseIfFollow>(previous)) {
            m_bDone = true;
            m_bFollow = follow->GetFollow();
        }
    }
    bool m_bDone = false;
    std::vector<KR::CCell*> m_vChain;
    bool m_bCrowd = false;
    bool m_bFollow = false;
};

} // namespace PushDestinationTestNs

SDK_IMPLEMENT_CLASS(PushDestinationTestNs::CStatePushProbe, "CStatePushProbe", &KR::CStateCharacter::GetClassDesc())

namespace {

using KR::CActorCharacter;
using KR::CStateCharacterChooseIfFollow;
using KR::CStateCharacterChoosePushDestination;
using KR::SPushCandidate;
using PushDestinationTestNs::CStatePushProbe;
using PushCoords = std::vector<std::pair<int, int>>;

constexpr int kHookDontFollowPushed = 16;

class PushDestinationTest : public MatchWorld::CStandingFixture {
protected:
    void Build(const std::vector<std::pair<int32_t, float>>& attackerSkills = {},
               const std::vector<std::pair<int32_t, float>>& defenderSkills = {}, bool realTime = false) {
        MatchWorld::SWorldOptions options;
        options.bRealTime = realTime;
        options.iReRolls = 0;
        options.rows[0].resize(3);
        options.rows[1].resize(3);
        options.rows[0][0].skills = attackerSkills;
        options.rows[1][0].skills = defenderSkills;
        BuildWorld(options);
        ASSERT_TRUE(Net().StartLockstep());
    }

    void Face(int ax, int ay, int dx, int dy) {
        m_pAttacker = Standing(0, 0, ax, ay);
        m_pDefender = Standing(1, 0, dx, dy);
        m_pAttacker->SetTargetCharacter(m_pDefender);
    }

    static PushCoords ToCoords(const std::vector<SPushCandidate>& candidates) {
        PushCoords out;
        for (const SPushCandidate& c : candidates) out.emplace_back(c.x, c.y);
        return out;
    }

    // The candidates the attacker's push state computes for its defender.
    PushCoords Candidates(bool* sideStep = nullptr) {
        // Computed on a state that is on no machine: only the candidate rules run.
        CStateCharacterChoosePushDestination push;
        return ToCoords(push.ComputePushCandidates(m_pAttacker, m_pDefender, true, true, sideStep));
    }

    // Pushes a probe and the state over it; frames until the probe saw it end.
    CStatePushProbe* Run(bool follow, int frames = 100) {
        EXPECT_TRUE(m_pAttacker->PushStateTo<CStatePushProbe>());
        auto* probe = Sdk::DynamicCast<CStatePushProbe>(m_pAttacker->GetState(0));
        EXPECT_TRUE(follow ? m_pAttacker->PushStateChooseIfFollow() : m_pAttacker->PushStateChoosePushDestination());
        EXPECT_TRUE(RunUntil([&] { return probe->m_bDone; }, frames));
        return probe;
    }

    CActorCharacter* m_pAttacker = nullptr;
    CActorCharacter* m_pDefender = nullptr;
};

// The candidates in their order: the ordinary push (straight and diagonal),
// Side Step's eight neighbours, Grab's eight, Grab against Side Step the
// ordinary three.
TEST_F(PushDestinationTest, CandidatesInOrderWithSideStepAndGrab) {
    struct SCase {
        const char* name;
        std::vector<std::pair<int32_t, float>> attacker;
        std::vector<std::pair<int32_t, float>> defender;
        int ax, ay;
        PushCoords expected;
        bool sideStep;
    };
    const PushCoords all = {{6, 12}, {7, 12}, {8, 12}, {6, 11}, {8, 11}, {6, 10}, {7, 10}, {8, 10}};
    const SCase cases[] = {
        {"straight", {}, {}, 7, 10, {{6, 12}, {7, 12}, {8, 12}}, false},
        {"diagonal", {}, {}, 6, 10, {{7, 12}, {8, 12}, {8, 11}}, false},
        {"side step", {}, {{KR::SKILL_SIDE_STEP, 0.0f}}, 7, 10, all, true},
        {"grab", {{KR::SKILL_GRAB, 0.0f}}, {}, 7, 10, all, false},
        {"grab against side step", {{KR::SKILL_GRAB, 0.0f}}, {{KR::SKILL_SIDE_STEP, 0.0f}}, 7, 10,
         {{6, 12}, {7, 12}, {8, 12}}, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.attacker, c.defender);
        Face(c.ax, c.ay, 7, 11);
        bool sideStep = !c.sideStep;
        EXPECT_EQ(Candidates(&sideStep), c.expected);
        EXPECT_EQ(sideStep, c.sideStep);
        DestroyWorld();
    }
}

// A grabbing blitzer pushes as usual; the pusher's team's blitzer is its
// leader character.
TEST_F(PushDestinationTest, BlitzerCannotGrab) {
    Build({{KR::SKILL_GRAB, 0.0f}});
    Face(7, 10, 7, 11);
    Team(0).SetActiveCharacter(m_pAttacker, true);
    EXPECT_EQ(Candidates(), (PushCoords{{6, 12}, {7, 12}, {8, 12}}));
}

// A defender with its back to the end of the pitch gets candidates off the
// pitch; in real time all three off the pitch make a crowd push with a
// null chain entry.
TEST_F(PushDestinationTest, OffPitchCandidatesMakeACrowdPush) {
    Build({}, {}, true);
    Face(7, 24, 7, 25);
    const PushCoords candidates = Candidates();
    EXPECT_EQ(candidates, (PushCoords{{6, 26}, {7, 26}, {8, 26}}));
    std::vector<SPushCandidate> list;
    for (const auto& [x, y] : candidates) list.push_back({static_cast<int8_t>(x), static_cast<int8_t>(y)});
    EXPECT_TRUE(CStateCharacterChoosePushDestination::HasCandidateOffPitch(list));
    EXPECT_TRUE(CStateCharacterChoosePushDestination::AllCandidatesOffPitch(list));
    CStatePushProbe* probe = Run(false, 5);
    EXPECT_TRUE(probe->m_bCrowd);
    EXPECT_EQ(probe->m_vChain, (std::vector<KR::CCell*>{nullptr}));
}

// Real time: occupied cells on the pitch are no candidates; with a loose
// ball, of three candidates the one straight behind is taken at once; with
// it taken, the lowest edge distance among the free ones (the first on a tie).
TEST_F(PushDestinationTest, RealTimeChoiceSkipsOccupiedCells) {
    Build({}, {}, true);
    Face(7, 10, 7, 11);
    EXPECT_EQ(Run(false, 5)->m_vChain, (std::vector<KR::CCell*>{Cell(7, 12)}));
    DestroyWorld();

    Build({}, {}, true);
    Face(7, 10, 7, 11);
    Standing(1, 1, 7, 12);
    EXPECT_EQ(Candidates(), (PushCoords{{6, 12}, {8, 12}}));
    EXPECT_EQ(Run(false, 5)->m_vChain, (std::vector<KR::CCell*>{Cell(6, 12)}));
}

// Turn-based with computer sides: the attacker's side answers through the
// push commands; three occupied cells make a chain whose second push goes
// to a free cell.
TEST_F(PushDestinationTest, ComputerSideFillsTheChain) {
    Build();
    Face(7, 10, 7, 11);
    CStatePushProbe* probe = Run(false);
    ASSERT_EQ(probe->m_vChain.size(), 1u);
    EXPECT_EQ(probe->m_vChain[0], Cell(7, 12));
    EXPECT_FALSE(probe->m_bCrowd);
    DestroyWorld();

    Build();
    Face(7, 10, 7, 11);
    Standing(1, 1, 6, 12);
    Standing(1, 2, 7, 12);
    Standing(0, 1, 8, 12);
    probe = Run(false);
    ASSERT_EQ(probe->m_vChain.size(), 2u);
    ASSERT_NE(probe->m_vChain[0], nullptr);
    EXPECT_NE(probe->m_vChain[0]->GetOccupant(), nullptr);
    ASSERT_NE(probe->m_vChain[1], nullptr);
    EXPECT_EQ(probe->m_vChain[1]->GetOccupant(), nullptr);
}

// The push answer: a cell that is no candidate and an index beyond the
// chain are refused; answers may come out of order, the last one of a
// complete chain ends the choice.
TEST_F(PushDestinationTest, PushAnswersAreChecked) {
    Build();
    Face(7, 10, 7, 11);
    Standing(1, 1, 7, 12);
    Team(0).SetPlayerKind(3); // a replay side: waits for the commands
    ASSERT_TRUE(m_pAttacker->PushStateTo<CStatePushProbe>());
    auto* probe = Sdk::DynamicCast<CStatePushProbe>(m_pAttacker->GetState(0));
    ASSERT_TRUE(m_pAttacker->PushStateChoosePushDestination());
    auto* push = Sdk::DynamicCast<CStateCharacterChoosePushDestination>(m_pAttacker->GetState(0));
    ASSERT_NE(push, nullptr);
    push->ChooseDestination(Cell(7, 9), 0, 1);
    push->ChooseDestination(Cell(7, 12), 9, 1);
    push->ChooseDestination(nullptr, 0, 1);
    EXPECT_FALSE(probe->m_bDone);
    push->ChooseDestination(Cell(7, 13), 1, 1); // the second push first
    EXPECT_FALSE(probe->m_bDone);
    push->ChooseDestination(Cell(7, 12), 0, 0);
    EXPECT_FALSE(probe->m_bDone);
    push->ChooseDestination(Cell(7, 13), 1, 1);
    ASSERT_TRUE(probe->m_bDone);
    EXPECT_EQ(probe->m_vChain, (std::vector<KR::CCell*>{Cell(7, 12), Cell(7, 13)}));
}

// A side-step request (command 85) hands the choice to the pushed side: the
// computer picks a free cell next to the defender (command 86), which ends
// the blocker's push with that single destination.
TEST_F(PushDestinationTest, SideStepRequestGoesToThePushedSide) {
    Build({}, {{KR::SKILL_SIDE_STEP, 0.0f}});
    Face(7, 10, 7, 11);
    Team(0).SetPlayerKind(3); // the blocker's side waits for its commands
    ASSERT_TRUE(m_pAttacker->PushStateTo<CStatePushProbe>());
    auto* probe = Sdk::DynamicCast<CStatePushProbe>(m_pAttacker->GetState(0));
    ASSERT_TRUE(m_pAttacker->PushStateChoosePushDestination());
    RunFrame();
    ASSERT_TRUE(Net().MakeRequestSideStep(m_pAttacker, m_pDefender));
    ASSERT_TRUE(RunUntil([&] { return probe->m_bDone; }, 100));
    ASSERT_EQ(probe->m_vChain.size(), 1u);
    KR::CCell* cell = probe->m_vChain[0];
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsNeighbour(m_pDefender->GetCell()));
    EXPECT_EQ(cell->GetOccupant(), nullptr);
    RunFrames(2);
    EXPECT_EQ(Team(0).GetPlayerTeam()->GetCurrentState(), nullptr) << "the blocker's push choice is closed";
}

// Older rules (up to 1.1.2.2): a defender with Side Step and a free
// neighbour uses it at once and its own side chooses where it goes, any
// free neighbour (the blocker's side, a replay here, never answers); Grab on
// the attacker keeps the ordinary push with the attacker's side.
TEST_F(PushDestinationTest, OldRulesSideStepHandsThePushToThePushedSide) {
    struct SRulesGuard {
        SRulesGuard() { KR::SetRulesVersion(Sdk::CVersion(1, 1, 2, 2)); }
        ~SRulesGuard() { KR::SetRulesVersion(KR::GetLatestVersion()); }
    } guard;
    for (const bool grab : {false, true}) {
        SCOPED_TRACE(grab ? "against Grab" : "side step");
        Build(grab ? std::vector<std::pair<int32_t, float>>{{KR::SKILL_GRAB, 0.0f}}
                   : std::vector<std::pair<int32_t, float>>{},
              {{KR::SKILL_SIDE_STEP, 0.0f}});
        Face(7, 10, 7, 11);
        if (!grab) Team(0).SetPlayerKind(3);
        CStatePushProbe* probe = Run(false);
        ASSERT_TRUE(probe->m_bDone);
        ASSERT_EQ(probe->m_vChain.size(), 1u);
        KR::CCell* cell = probe->m_vChain[0];
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->IsNeighbour(m_pDefender->GetCell()));
        EXPECT_EQ(cell->GetOccupant(), nullptr);
        if (grab) {
            EXPECT_EQ(cell->GetY(), 12) << "the ordinary push";
        }
        size_t uses = 0;
        for (const KR::SMatchLogEntry& e : Gui().GetMatchLog())
            if (e.iKind == 11 && e.GetArg("CHARA") == m_pDefender->GetCharacteristics().m_strName) ++uses;
        EXPECT_EQ(uses, grab ? 0u : 1u) << "Side Step used";
        DestroyWorld();
    }
}

// The follow-up: Fend stops it (and is used) except against a Juggernaut
// blitzer; Frenzy forces it in both flows; real time never follows
// otherwise; Ball & Chain follows; the computer follows unless it carries
// the ball; hook 16 answers no.
TEST_F(PushDestinationTest, FollowUpRules) {
    struct SCase {
        const char* name;
        std::vector<std::pair<int32_t, float>> attacker;
        std::vector<std::pair<int32_t, float>> defender;
        bool realTime;
        bool blitzer;
        bool carrier;
        bool hook;
        bool follow;
    };
    const SCase cases[] = {
        {"fend", {}, {{KR::SKILL_FEND, 0.0f}}, false, false, false, false, false},
        {"fend against a juggernaut blitzer", {{KR::SKILL_JUGGERNAUT, 0.0f}}, {{KR::SKILL_FEND, 0.0f}}, false, true,
         false, false, true},
        {"frenzy", {{KR::SKILL_FRENZY, 0.0f}}, {}, false, false, true, false, true},
        {"frenzy in real time", {{KR::SKILL_FRENZY, 0.0f}}, {}, true, false, false, false, true},
        {"real time", {}, {}, true, false, false, false, false},
        {"ball and chain", {{KR::SKILL_BALL_CHAIN, 0.0f}}, {}, false, false, true, false, true},
        {"computer", {}, {}, false, false, false, false, true},
        {"computer with the ball", {}, {}, false, false, true, false, false},
        {"hook: never follow", {}, {}, false, false, false, true, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.attacker, c.defender, c.realTime);
        Face(7, 10, 7, 11);
        if (c.blitzer) Team(0).SetActiveCharacter(m_pAttacker, true);
        if (c.carrier) Ball().SetCarrier(m_pAttacker);
        if (c.hook) ForceHooks({{kHookDontFollowPushed, 1}});
        CStatePushProbe* probe = Run(true);
        EXPECT_TRUE(probe->m_bDone);
        EXPECT_EQ(probe->m_bFollow, c.follow);
        EXPECT_FALSE(Team(0).GetPlayerTeam()->IsDecisionPending());
        DestroyWorld();
    }
}

// A human side is asked in the question box (text 126); its Yes makes the
// answer command, the follow-up is taken and the box closes.
TEST_F(PushDestinationTest, HumanAnswersFollowUpInTheBox) {
    Build();
    Face(7, 10, 7, 11);
    Team(0).SetPlayerKind(0);
    KR::CChoiceBoxes::Reset();
    ASSERT_TRUE(m_pAttacker->PushStateTo<CStatePushProbe>());
    auto* probe = Sdk::DynamicCast<CStatePushProbe>(m_pAttacker->GetState(0));
    ASSERT_TRUE(m_pAttacker->PushStateChooseIfFollow());
    ASSERT_TRUE(KR::CChoiceBoxes::GetQuestion().bShown);
    EXPECT_EQ(KR::CChoiceBoxes::GetQuestion().iTextId, CStateCharacterChooseIfFollow::kTextQuestion);
    EXPECT_EQ(KR::CChoiceBoxes::GetQuestion().iPlayerNumber, 0);
    EXPECT_TRUE(Team(0).GetPlayerTeam()->IsDecisionPending());
    RunFrames(3);
    EXPECT_FALSE(probe->m_bDone) << "the human decides";
    ASSERT_TRUE(KR::CChoiceBoxes::PressYes());
    ASSERT_TRUE(RunUntil([&] { return probe->m_bDone; }, 20));
    EXPECT_TRUE(probe->m_bFollow);
    EXPECT_FALSE(KR::CChoiceBoxes::GetQuestion().bShown);
    EXPECT_FALSE(Team(0).GetPlayerTeam()->IsDecisionPending());
    KR::CChoiceBoxes::Reset();
}

} // namespace
