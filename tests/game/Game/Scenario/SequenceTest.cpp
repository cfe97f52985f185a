// Sequences, conditional actions and the scenario root, driven as the game
// actor drives them: each frame a Step, then an Update.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Game/Scenario/Sequence.h"
#include "tests/game/Game/Scenario/ScenarioProbes.h"

namespace {

using namespace KR::Scenario;
using ScenarioTest::CallLog;
using ScenarioTest::CProbeTask;

template <class Seq, class Cond>
std::unique_ptr<CSequence> MakeSequence() {
    auto sequence = std::make_unique<Seq>();
    sequence->SetSequenceCondition(std::make_unique<Cond>());
    return sequence;
}

void AddItem(CSequence& sequence, CTask* condition, CTask* action) {
    sequence.AddItem(std::make_unique<CConditionalAction>(std::unique_ptr<CTask>(condition), std::unique_ptr<CTask>(action)));
}

size_t Count(const CallLog& log, const std::string& entry) {
    return static_cast<size_t>(std::count(log.begin(), log.end(), entry));
}

std::vector<bool> Finished(const CSequence& sequence) {
    std::vector<bool> out;
    for (const auto& item : sequence.GetItems()) out.push_back(item->IsFinished());
    return out;
}

TEST(ScenarioSequence, LinearAllDoneEndsItsItemsAtStepUpdateStep) {
    CallLog log;
    auto sequence = MakeSequence<CSequenceLinear, CSequenceConditionAllDone>();
    CSequence* root = sequence.get();
    for (const char* name : {"c0", "c1", "c2"}) AddItem(*root, new CProbeTask(name, log), new CActionDone());
    CScenario scenario;
    scenario.SetRootTask(std::move(sequence));

    struct Phase {
        const char* name;
        bool step;
        std::vector<bool> finished;
    };
    const Phase phases[] = {
        {"frame 1 Step", true, {true, false, false}},
        {"frame 1 Update", false, {true, true, false}},
        {"frame 2 Step", true, {true, true, true}},
    };
    for (const Phase& phase : phases) {
        if (phase.step) scenario.Step(16);
        else scenario.Update(16);
        EXPECT_EQ(Finished(*root), phase.finished) << phase.name;
    }
    EXPECT_TRUE(root->IsDone());
    EXPECT_FALSE(scenario.IsDone());
    scenario.Update(16);
    EXPECT_TRUE(scenario.IsDone()) << "the root is seen done at the next Update";
}

TEST(ScenarioSequence, ActionAfterAMetConditionGetsStartAndStopWithoutUpdate) {
    CallLog log;
    CConditionalAction item(std::make_unique<CProbeTask>("cond", log), std::make_unique<CProbeTask>("act", log));
    item.Update(16);
    EXPECT_EQ(log, (CallLog{"cond.Start", "cond.Update", "cond.Stop", "act.Start", "act.Stop"}));
    EXPECT_TRUE(item.IsFinished());
}

TEST(ScenarioSequence, MessagesReachTheConditionUntilMetThenTheActionUntilDone) {
    CallLog log;
    auto* condition = new CProbeTask("cond", log, false);
    auto* action = new CProbeTask("act", log, false);
    CConditionalAction item{std::unique_ptr<CTask>(condition), std::unique_ptr<CTask>(action)};
    Sdk::CStateMsg msg;
    item.OnMessage(msg);
    condition->SetDone(true);
    item.Update(16);
    item.OnMessage(msg);
    action->SetDone(true);
    item.Update(16);
    item.OnMessage(msg);
    EXPECT_EQ(Count(log, "cond.Message"), 1u);
    EXPECT_EQ(Count(log, "act.Message"), 1u);
}

// Sequences of each kind over items whose condition is met at once and whose
// action is "NotDone" (never finishing) or "Done".
struct KindCase {
    const char* name;
    std::function<std::unique_ptr<CSequence>()> make;
    std::vector<bool> itemDone; // each item's action finishes
    int frames;
    bool done;
    std::vector<size_t> conditionStarts; // per item
};

TEST(ScenarioSequence, KindsAndEndConditions) {
    const KindCase cases[] = {
        {"linear OneDone ends after its first item; the others never run",
         MakeSequence<CSequenceLinear, CSequenceConditionOneDone>, {true, true, true}, 5, true, {1, 0, 0}},
        {"linear Never runs every item once and stays at the end",
         MakeSequence<CSequenceLinear, CSequenceConditionNever>, {true, true}, 6, false, {1, 1}},
        {"looping Never starts its items again",
         MakeSequence<CSequenceLinearLoop, CSequenceConditionNever>, {true, true}, 6, false, {4, 4}},
        {"looping AllDone ends after one pass",
         MakeSequence<CSequenceLinearLoop, CSequenceConditionAllDone>, {true, true}, 6, true, {1, 1}},
        {"parallel OneDone is done when one item finishes",
         MakeSequence<CSequenceParallel, CSequenceConditionOneDone>, {false, true}, 3, true, {1, 1}},
        {"parallel AllDone waits for every item",
         MakeSequence<CSequenceParallel, CSequenceConditionAllDone>, {false, true}, 3, false, {1, 1}},
        {"empty AllDone is done", MakeSequence<CSequenceLinear, CSequenceConditionAllDone>, {}, 0, true, {}},
        {"empty OneDone is never done", MakeSequence<CSequenceLinear, CSequenceConditionOneDone>, {}, 3, false, {}},
        {"empty Never is never done", MakeSequence<CSequenceParallel, CSequenceConditionNever>, {}, 3, false, {}},
    };
    for (const KindCase& c : cases) {
        CallLog log;
        std::unique_ptr<CSequence> sequence = c.make();
        for (size_t i = 0; i < c.itemDone.size(); ++i) {
            CTask* action = c.itemDone[i] ? static_cast<CTask*>(new CActionDone()) : new CActionNotDone();
            AddItem(*sequence, new CProbeTask("c" + std::to_string(i), log), action);
        }
        for (int frame = 0; frame < c.frames; ++frame) {
            sequence->Step(16);
            sequence->Update(16);
        }
        EXPECT_EQ(sequence->IsDone(), c.done) << c.name;
        for (size_t i = 0; i < c.conditionStarts.size(); ++i)
            EXPECT_EQ(Count(log, "c" + std::to_string(i) + ".Start"), c.conditionStarts[i]) << c.name << " item " << i;
    }
}

TEST(ScenarioSequence, StopStopsRunningTasksAndConditionsNeverStartedThenResets) {
    CallLog log;
    auto sequence = MakeSequence<CSequenceLinear, CSequenceConditionNever>();
    AddItem(*sequence, new CProbeTask("met", log), new CProbeTask("runs", log, false));
    AddItem(*sequence, new CProbeTask("later", log, false), nullptr);
    sequence->Update(16);
    sequence->Stop();
    EXPECT_EQ(Count(log, "runs.Stop"), 1u) << "the running action is stopped";
    EXPECT_EQ(Count(log, "later.Stop"), 1u) << "an unmet condition is stopped, started or not";
    EXPECT_EQ(Count(log, "later.Start"), 0u);
    EXPECT_EQ(Count(log, "met.Stop"), 1u) << "a met condition was stopped once, when it was met";
    for (const auto& item : sequence->GetItems()) EXPECT_FALSE(item->IsStarted());
}

TEST(ScenarioSequence, SubSequenceRefusesParametersAndForwardsToItsSequence) {
    ScenarioTest::CWarningCatcher warnings;
    CActionSubSequence sub(MakeSequence<CSequenceLinear, CSequenceConditionAllDone>());
    EXPECT_FALSE(sub.ReadParams(nullptr));
    EXPECT_TRUE(warnings.Contains("Action SubSequence can't parse parameters !"));
    EXPECT_TRUE(sub.IsDone()) << "an empty AllDone sequence is done";
}

// The game actor's slot and list.
class GameActorScenarios : public ::testing::Test {
protected:
    void Frame(int32_t dt = 16) {
        m_game.Update(dt);
        m_game.Process(dt);
    }
    KR::CActorGame m_game;
};

TEST_F(GameActorScenarios, ADoneRootIsStoppedOnceAndTheScenarioDeletedInThatUpdatePhase) {
    CallLog log;
    auto scenario = std::make_unique<CScenario>();
    scenario->SetRootTask(std::make_unique<CProbeTask>("root", log));
    ASSERT_TRUE(m_game.SetScenario(scenario.release()));
    Frame();
    EXPECT_EQ(log, (CallLog{"root.Step", "root.Start", "root.Stop"}));
    EXPECT_EQ(m_game.GetScenario(), nullptr);
}

TEST_F(GameActorScenarios, SlotRefusesASecondScenarioUntilEmptied) {
    auto first = std::make_unique<CScenario>();
    first->SetRootTask(std::make_unique<CActionNotDone>());
    ASSERT_TRUE(m_game.SetScenario(first.release()));
    auto second = std::make_unique<CScenario>();
    EXPECT_FALSE(m_game.SetScenario(second.get())) << "the caller keeps a refused scenario";
    EXPECT_TRUE(m_game.SetScenario(nullptr));
    EXPECT_EQ(m_game.GetScenario(), nullptr);
    EXPECT_TRUE(m_game.SetScenario(second.release()));
    EXPECT_NE(m_game.GetScenario(), nullptr);
}

TEST_F(GameActorScenarios, ListedScenariosAreSteppedUpdatedGivenMessagesAndDeletedWhenDone) {
    CallLog log;
    auto* task = new CProbeTask("root", log, false);
    auto scenario = std::make_unique<CScenario>();
    scenario->SetRootTask(std::unique_ptr<CTask>(task));
    m_game.AddScenario(std::move(scenario));
    m_game.AddScenario(nullptr);
    EXPECT_EQ(m_game.GetScenarioCount(), 1u);
    Frame();
    Sdk::CStateMsg msg;
    m_game.HandleMessage(msg, false);
    EXPECT_EQ(log, (CallLog{"root.Step", "root.Start", "root.Update", "root.Message"}));
    task->SetDone(true);
    Frame();
    EXPECT_EQ(m_game.GetScenarioCount(), 0u);
}

} // namespace
