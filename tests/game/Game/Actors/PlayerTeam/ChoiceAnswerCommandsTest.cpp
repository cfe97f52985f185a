// The answer handlers of the yes/no questions and the execution of the
// answers 53, 104 and 95.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game/Actors/Character/ChoiceAnswerHandlers.h"
#include "game/Game/Actors/Character/StateCharacter.h"
#include "game/Net/NetCommandManager.h"
#include "tests/game/Net/NetTestMatch.h"
#include "game/Game/Actors/Character/StateCharacterChoices.h"
#include "game/Game/Actors/Character/StateCharacterFoul.h"

namespace {

using KR::CChoiceAnswerHandlers;
using KR::CNetCommand;

class ChoiceAnswerCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_net.SetGameLog(m_log.Get());
        ASSERT_TRUE(m_net.InitLocal(nullptr));
    }
    void TearDown() override { m_net.Release(); }
    std::vector<CNetCommand> Made() const {
        std::vector<CNetCommand> out;
        for (const CNetCommand* record : *m_net.GetCurrentCommandList()) out.push_back(*record);
        return out;
    }
    void ExecuteMade() {
        for (const CNetCommand& record : Made()) m_net.ExecuteCommand(&record, 0);
    }

    NetTest::CMemoryLog m_log;
    NetTest::CTestMatch m_match{false};
    KR::CNetCommandManager m_net;
};

TEST_F(ChoiceAnswerCommandsTest, EachHandlerMakesItsCommandInItsOrder) {
    KR::CActorCharacter* character = m_match.Character(1, 2);
    auto* state = new KR::CStateCharacterChooseUseDivingTackle();
    ASSERT_TRUE(character->PushState(state));
    std::vector<std::string> events;
    auto closer = [&](bool wait) { events.push_back(std::string("close") + (wait ? "+wait" : "") + "@" +
                                                    std::to_string(Made().size())); };
    const struct {
        CChoiceAnswerHandlers::EQuestion question;
        bool yes;
        int32_t type;
        const char* event;
    } cases[] = {
        {CChoiceAnswerHandlers::QUESTION_USE_STAB, false, KR::NetCmdUseStab, "close@1"},
        {CChoiceAnswerHandlers::QUESTION_USE_DIVING_TACKLE, true, KR::NetCmdDivingTackle, "close@0"},
        {CChoiceAnswerHandlers::QUESTION_USE_SHADOWING, true, KR::NetCmdUseShadowing, "close+wait@1"},
        {CChoiceAnswerHandlers::QUESTION_CONFIRM_FOUL, false, KR::NetCmdBribery, "close@0"},
        {CChoiceAnswerHandlers::QUESTION_FOLLOW_PUSHED, true, KR::NetCmdFollowPushed, ""},
    };
    for (const auto& c : cases) {
        m_net.Release();
        ASSERT_TRUE(m_net.InitLocal(nullptr));
        events.clear();
        CChoiceAnswerHandlers handlers(c.question, state, closer);
        ASSERT_TRUE(c.yes ? handlers.OnYes() : handlers.OnNo());
        const std::vector<CNetCommand> made = Made();
        ASSERT_EQ(made.size(), 1u) << c.type;
        EXPECT_EQ(made[0].GetType(), c.type);
        EXPECT_EQ(handlers.GetCommandType(), c.type);
        EXPECT_EQ(events.empty() ? std::string() : events[0], c.event) << c.type;
    }
    // The Stab answer "no" carries 0 (a wide character: answer in byte 9).
    m_net.Release();
    ASSERT_TRUE(m_net.InitLocal(nullptr));
    CChoiceAnswerHandlers stab(CChoiceAnswerHandlers::QUESTION_USE_STAB, state, closer);
    ASSERT_TRUE(stab.OnNo());
    EXPECT_EQ(Made()[0].GetByte(9), 0);
    // A handler whose state was released answers nothing.
    stab.Unbind();
    EXPECT_FALSE(stab.OnYes());
    EXPECT_EQ(Made().size(), 1u);
}

TEST_F(ChoiceAnswerCommandsTest, AnswerFiftyThreeStoresAndPopsAndJuggernautNeedsTheSkill) {
    KR::CActorCharacter* blocker = m_match.Character(0, 0);
    auto* second = new KR::CStateCharacterChooseUseSecondMultiBlock();
    ASSERT_TRUE(blocker->PushState(second));
    ASSERT_TRUE(m_net.MakeSecondMultiBlock(blocker, 1));
    ExecuteMade();
    EXPECT_EQ(second->GetAnswer(), 1);
    EXPECT_EQ(blocker->GetCurrentState(), nullptr) << "popped";
    auto* juggernaut = new KR::CStateCharacterChooseUseJuggernaut();
    ASSERT_TRUE(blocker->PushState(juggernaut));
    m_net.Release();
    ASSERT_TRUE(m_net.InitLocal(nullptr));
    // A blocker without Juggernaut is not asked: the question ends at once,
    // and command 104 then finds no question and changes nothing.
    EXPECT_EQ(blocker->GetCurrentState(), nullptr);
    ASSERT_TRUE(m_net.MakeJuggernaut(blocker, 0));
    ExecuteMade();
    EXPECT_EQ(blocker->GetCurrentState(), nullptr);
}

TEST_F(ChoiceAnswerCommandsTest, TheReplacementReceiverTakesThePartnersPlace) {
    KR::CActorCharacter* thrower = m_match.Character(0, 0);
    KR::CActorCharacter* old = m_match.Character(0, 1);
    KR::CActorCharacter* chosen = m_match.Character(0, 2);
    ASSERT_TRUE(old->PushState(new KR::CStateCharacterWaitAction()));
    thrower->SetTargetCharacter(old);
    auto* wait = new KR::CStateCharacterWaitAnimosity();
    ASSERT_TRUE(thrower->PushState(wait));
    // Another team's character, or the thrower itself, is ignored.
    ASSERT_TRUE(m_net.MakeAnimosityTarget(thrower, m_match.Character(1, 0)));
    ASSERT_TRUE(m_net.MakeAnimosityTarget(thrower, thrower));
    ExecuteMade();
    EXPECT_FALSE(wait->IsAsked());
    m_net.Release();
    ASSERT_TRUE(m_net.InitLocal(nullptr));
    ASSERT_TRUE(m_net.MakeAnimosityTarget(thrower, chosen));
    ExecuteMade();
    EXPECT_TRUE(wait->IsAsked());
    EXPECT_EQ(old->GetCurrentState(), nullptr) << "the old partner stops waiting";
    EXPECT_TRUE(Sdk::IsKindOf<KR::CStateCharacterWaitAction>(chosen->GetCurrentState()));
    EXPECT_EQ(thrower->GetTargetCharacter(), chosen);
    EXPECT_EQ(thrower->m_pDestinationCell, chosen->GetCell());
    // No receiver: no partner and no destination.
    wait->TakeReceiver(nullptr);
    EXPECT_EQ(thrower->GetTargetCharacter(), nullptr);
    EXPECT_EQ(thrower->m_pDestinationCell, nullptr);
    thrower->Process(10);
    thrower->Step(10);
    EXPECT_EQ(thrower->GetCurrentState(), nullptr) << "the wait ends once the side's choice is gone";
}

} // namespace
