// The scenario builder: registry, sequence grammar and its warnings, and the
// task parameter readers.

#include <gtest/gtest.h>

#include <memory>

#include "Sdk/Data/DataTree.h"
#include "Sdk/Script/ScriptLua.h"
#include "game/App/Game.h"
#include "game/Game/Scenario/ActionScript.h"
#include "game/Game/Scenario/Builder.h"
#include "game/Game/Scenario/Hooks.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Game/Scenario/Wait.h"
#include "tests/game/Game/Scenario/ScenarioProbes.h"

namespace {

using namespace KR::Scenario;
using ScenarioTest::CWarningCatcher;

using ScenarioTest::Parse;

// Builds the file's "Sequence" as the file builders do.
std::unique_ptr<CSequence> BuildSequence(CBuilder& builder, const Sdk::CDataTree& root, int* kindOut = nullptr) {
    int kind = CBuilder::KIND_UNSET;
    std::unique_ptr<CSequenceCondition> condition;
    builder.BeginSequence();
    builder.ParseSequenceBody(root.FindChild("Sequence"), kind, condition);
    std::unique_ptr<CSequence> sequence = builder.CreateSequence(kind);
    sequence->SetSequenceCondition(std::move(condition));
    builder.EndSequence();
    if (kindOut) *kindOut = kind;
    return sequence;
}

TEST(ScenarioBuilder, EveryGrammarWarningWithItsExactText) {
    const char* xml = R"(<Scenario><Sequence>
        <Params><Type>Diagonal</Type><Colour>1</Colour></Params>
        <Condition><Type>Sometimes</Type><Extra>1</Extra></Condition>
        <Bogus>1</Bogus>
        <Actions>
            <Action><Unknown1/></Action>
            <Action><Foo/><Bar/></Action>
            <Action></Action>
            <Action><Sequence/></Action>
            <Sequence><Condition><Params/></Condition></Sequence>
            <MatchModifyHook><Colour>1</Colour></MatchModifyHook>
        </Actions>
    </Sequence></Scenario>)";
    std::unique_ptr<Sdk::CDataTree> root = Parse(xml);
    CWarningCatcher warnings;
    CBuilder builder;
    int kind = -1;
    std::unique_ptr<CSequence> sequence = BuildSequence(builder, *root, &kind);
    const std::vector<std::string> expected = {
        "Unknow sequence param type : Diagonal",
        "Unknow sequence param key : Colour",
        "Unknow sequence param key : Extra",
        "Unknow SequenceCondition : Sometimes!",
        "Unknow sequence key : Bogus",
        "CreateCondition Unknown1 failed",
        "CreateAction Foo failed",
        "CreateCondition Bar failed",
        "Invalid condition/action count under action !",
        "CreateCondition Sequence failed",
        "Unknow SequenceCondition : !",
        "Undefined param type: 'Colour'",
    };
    EXPECT_EQ(warnings.m_warnings, expected);
    EXPECT_EQ(kind, CBuilder::KIND_LINEAR) << "an unknown type leaves the sequence linear";
    EXPECT_NE(dynamic_cast<CSequenceConditionAllDone*>(sequence->GetSequenceCondition()), nullptr);
    // Items: Unknown1, Foo/Bar, the nested "Sequence" task, the nested
    // sequence, the hook action (the empty Action made none).
    ASSERT_EQ(sequence->GetItems().size(), 5u);
    EXPECT_NE(dynamic_cast<CActionSubSequence*>(sequence->GetItems()[3]->GetAction()), nullptr);
    EXPECT_NE(dynamic_cast<CActionMatchModifyHook*>(sequence->GetItems()[4]->GetAction()), nullptr);
    EXPECT_EQ(builder.GetPendingDepth(), 0u);
}

TEST(ScenarioBuilder, TwoChildItemsWorkInEitherOrderAndAConditionAloneGetsDone) {
    const char* xml = R"(<Scenario><Sequence>
        <params><type>parallel</type></params>
        <condition><type>onedone</type></condition>
        <actions>
            <Action><WaitCondition><Delay>5</Delay></WaitCondition><WaitTime><Delay>7</Delay></WaitTime></Action>
            <Action><WaitTime><Delay>7</Delay></WaitTime><WaitCondition><Delay>5</Delay></WaitCondition></Action>
            <Action><WaitCondition><Delay>3</Delay></WaitCondition></Action>
            <waitcondition><Delay>3</Delay></waitcondition>
        </actions>
    </Sequence></Scenario>)";
    std::unique_ptr<Sdk::CDataTree> root = Parse(xml);
    CWarningCatcher warnings;
    CBuilder builder;
    int kind = -1;
    std::unique_ptr<CSequence> sequence = BuildSequence(builder, *root, &kind);
    EXPECT_EQ(kind, CBuilder::KIND_PARALLEL) << "structural names and types match in any case";
    EXPECT_NE(dynamic_cast<CSequenceConditionOneDone*>(sequence->GetSequenceCondition()), nullptr);
    ASSERT_EQ(sequence->GetItems().size(), 4u);
    for (int i = 0; i < 2; ++i) {
        const CConditionalAction& item = *sequence->GetItems()[static_cast<size_t>(i)];
        auto* condition = dynamic_cast<CConditionWaitCondition*>(item.GetCondition());
        auto* action = dynamic_cast<CActionWaitTime*>(item.GetAction());
        ASSERT_NE(condition, nullptr) << "item " << i;
        ASSERT_NE(action, nullptr) << "item " << i;
        EXPECT_EQ(condition->GetDelay(), 5u);
        EXPECT_EQ(action->GetDelay(), 7u);
    }
    EXPECT_NE(dynamic_cast<CConditionWaitCondition*>(sequence->GetItems()[2]->GetCondition()), nullptr);
    EXPECT_NE(dynamic_cast<CActionDone*>(sequence->GetItems()[2]->GetAction()), nullptr);
    EXPECT_EQ(sequence->GetItems()[3]->GetAction(), nullptr) << "task element names are case-sensitive";
    EXPECT_EQ(warnings.m_warnings, std::vector<std::string>{"CreateCondition waitcondition failed"});
}

TEST(ScenarioBuilder, RegistryRefusesADuplicateAndTasksAnswerTheTaskDescriptor) {
    CTaskRegistry registry;
    EXPECT_TRUE(registry.Register<CActionDone>("ActionDone"));
    EXPECT_FALSE(registry.Register<CActionNotDone>("ActionDone"));
    std::unique_ptr<CTask> task = registry.Create("ActionDone");
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(registry.Create("actiondone"), nullptr);
    EXPECT_TRUE(Sdk::IsKindOf<CTask>(task.get()));
    EXPECT_FALSE(Sdk::IsKindOf<CScenario>(task.get()));
    EXPECT_EQ(task->GetType().GetName(), "CTask");
    CScenario scenario;
    EXPECT_TRUE(Sdk::IsKindOf<CTask>(&scenario));
    EXPECT_EQ(scenario.GetType().GetName(), "CScenario");
}

// ------------------------------------------------------------ parameters

TEST(ScenarioParams, KeyedConversions) {
    const char* xml = R"(<T>
        <Flag>true</Flag><Two>2</Two><Byte>300</Byte><Signed> -5x</Signed>
        <Cell>(12,5)</Cell><BadCell>(12)</BadCell><Floats>(0.1,0.6)</Floats><NoFloats>0.1,0.6</NoFloats>
        <Text>as written</Text>
    </T>)";
    std::unique_ptr<Sdk::CDataTree> node = Parse(xml);
    bool flag = true, two = false;
    uint8_t byte = 0;
    int32_t value = 0;
    SCellParam cell, badCell{3, 4};
    std::vector<float> floats, noFloats{9.0f};
    std::string text;
    CTask::ReadTypedParams(node.get(), {"Flag", "Two", "Byte", "Signed", "Cell", "BadCell", "Floats"},
                           {&flag, &two, &byte, &value, &cell, &badCell, &floats});
    CTask::ReadTypedParams(node.get(), {" nofloats ", "TEXT"}, {&noFloats, &text});
    EXPECT_FALSE(flag) << "the word true reads as false";
    EXPECT_TRUE(two);
    EXPECT_EQ(byte, 44);
    EXPECT_EQ(value, -5);
    EXPECT_EQ(cell.x, 12);
    EXPECT_EQ(cell.y, 5);
    EXPECT_EQ(badCell.x, 3) << "a cell of another shape is left unchanged";
    EXPECT_EQ(badCell.y, 4);
    EXPECT_EQ(floats, (std::vector<float>{0.1f, 0.6f}));
    EXPECT_TRUE(noFloats.empty());
    EXPECT_EQ(text, "as written");
}

TEST(ScenarioParams, PositionalConversions) {
    int32_t a = 7, b = 7, c = 7;
    bool flag = false;
    uint8_t byte = 0;
    std::string text;
    SCellParam cell;
    CTask::ReadTypedParamsText("Move(1.5,abc,-2,2,300, t ,(7,8))", {&a, &b, &c, &flag, &byte, &text, &cell});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, -2);
    EXPECT_TRUE(flag);
    EXPECT_EQ(byte, 44);
    EXPECT_EQ(text, " t ");
    EXPECT_EQ(cell.x, 7);
    EXPECT_EQ(cell.y, 8);
    int32_t untouched = 5;
    CTask::ReadTypedParamsText("1,2", {&untouched});
    EXPECT_EQ(untouched, 5) << "text without parentheses gives no items";
}

// ------------------------------------------------------------ wait and script

TEST(ScenarioWait, WaitConditionOfOneSecondAtSixteenMillisecondsIsMetOnStep63) {
    struct Case {
        uint32_t delay, frame;
        int metOnStep;
    };
    for (const Case& c : {Case{1000, 16, 63}, Case{0, 16, 0}, Case{10, 50, 1}}) {
        CConditionWaitCondition wait;
        std::unique_ptr<Sdk::CDataTree> node = Parse("<W><Delay>" + std::to_string(c.delay) + "</Delay></W>");
        ASSERT_TRUE(wait.ReadParams(node.get()));
        wait.Start();
        int step = 0;
        while (!wait.IsDone() && step < 1000) {
            wait.Step(c.frame);
            ++step;
        }
        EXPECT_EQ(step, c.metOnStep) << c.delay << " ms at " << c.frame << " ms";
        EXPECT_EQ(wait.GetRemaining(), 0u);
        wait.Start();
        EXPECT_EQ(wait.GetRemaining(), c.delay) << "a restart waits the whole delay again";
    }
}

TEST(ScenarioWait, WaitTimeStandsStillWhilePausedUnlessTheActivePauseIsOn) {
    KR::CGame game;
    ASSERT_EQ(KR::CGame::GetInstance(), &game);
    CActionWaitTime wait;
    std::unique_ptr<Sdk::CDataTree> node = Parse("<W><Delay>100</Delay></W>");
    ASSERT_TRUE(wait.ReadParams(node.get()));
    wait.Start();
    struct Step {
        bool pauseMenu, cutScene, activePause;
        uint32_t remaining;
    };
    const Step steps[] = {
        {true, false, false, 100},  // the pause menu holds the wait
        {false, true, false, 100},  // so does a cut scene
        {true, false, true, 60},    // the active pause of a real-time match counts
        {false, false, false, 20},
        {false, false, false, 0},
    };
    for (const Step& step : steps) {
        game.SetFloatParamFlag(step.pauseMenu, 0);
        game.SetFloatParamFlag(step.cutScene, 1);
        game.SetFloatParamFlag(step.activePause, 2);
        wait.Step(40);
        EXPECT_EQ(wait.GetRemaining(), step.remaining);
    }
    EXPECT_TRUE(wait.IsDone());
}

TEST(ScenarioScript, RunsChunksAndBareNamesWithoutTheSystemLibraries) {
    Sdk::CScriptLua lua;
    ASSERT_TRUE(lua.DoString("calls = 0 function Bump() calls = calls + 1 end"));
    CWarningCatcher warnings;
    for (const char* script : {"Bump", "Bump()", ""}) {
        CActionScriptRun action;
        std::unique_ptr<Sdk::CDataTree> node = Parse(std::string("<S><Script>") + script + "</Script></S>");
        ASSERT_TRUE(action.ReadParams(node.get()));
        action.Start();
        EXPECT_TRUE(action.IsDone()) << script;
        action.Stop();
        EXPECT_FALSE(action.IsDone());
    }
    ASSERT_TRUE(lua.DoString("assert(calls == 2)"));
    EXPECT_TRUE(warnings.m_warnings.empty());

    for (const char* escape : {"os.execute('true')", "io.open('x')", "dofile('x')", "require('os')",
                                "package.loaded.os.exit()"}) {
        warnings.m_warnings.clear();
        EXPECT_FALSE(CActionScriptRun::RunScenarioChunk(escape, &lua)) << escape;
        EXPECT_EQ(warnings.m_warnings.size(), 1u) << escape;
    }
    EXPECT_TRUE(lua.DoString("assert(os.time() ~= nil and dofile ~= nil)"))
        << "what the script host opens is back after the chunk";
}

} // namespace
