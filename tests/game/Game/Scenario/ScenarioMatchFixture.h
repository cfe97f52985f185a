#pragma once
// A small match for the scenario task tests: two teams of three players,
// the match actor with its pitch grid and its ball, held by the game actor
// (registered as the rules host), and a scenario the built tasks belong to.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Sdk/Data/DataTree.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Scenario/Builder.h"
#include "game/Game/Scenario/Scenario.h"

namespace ScenarioTest {

using namespace KR;
using namespace KR::Scenario;

class CMatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_config = Sdk::CDataTree::ParseText("<Actors><Game/></Actors>");
        CActorGameInit init(m_config->FindChild("Game"));
        ASSERT_TRUE(m_game.Init(&init));
        ASSERT_EQ(CActorGame::GetCurrent(), &m_game);
        for (int t = 0; t < 2; ++t) {
            m_teams[t].SetIndex(t);
            for (auto& character : m_characters[t]) m_teams[t].AddCharacter(&character);
            m_game.SetTeam(static_cast<size_t>(t), &m_teams[t]);
        }
        m_match.SetBall(&m_ball);
        m_game.SetMatchActor(&m_match);
        RegisterGameRulesHost(&m_game);
    }
    void TearDown() override {
        RegisterGameRulesHost(nullptr);
        m_game.SetMatchActor(nullptr);
        m_game.ResetTeams();
    }

    // A task of a registered type built from its XML element ("Condition"
    // or "Action" + the element's name), attached to the scenario.
    std::unique_ptr<CTask> Build(const std::string& prefix, const std::string& xml) {
        std::unique_ptr<Sdk::CDataTree> node = Sdk::CDataTree::ParseText(xml);
        EXPECT_NE(node, nullptr) << xml;
        std::unique_ptr<CTask> task =
            prefix == "Action" ? m_builder.CreateAction(node.get(), true) : m_builder.CreateCondition(node.get(), true);
        if (task) task->AttachScenario(&m_scenario);
        return task;
    }

    void Place(int team, int number, uint8_t x, uint8_t y) {
        CCell* cell = m_match.GetCell(x, y);
        m_characters[team][number].SetCell(cell);
        cell->SetOccupant(&m_characters[team][number]);
    }

    std::unique_ptr<Sdk::CDataTree> m_config;
    CActorGame m_game;
    CActorTeam m_teams[2];
    CActorCharacter m_characters[2][3];
    CActorMatch m_match;
    CActorBall m_ball;
    CScenario m_scenario;
    CBuilder m_builder;
};

} // namespace ScenarioTest
