#pragma once
// The shared match of the character tests: a game actor in an actor store
// with its GUI actor (the match log is the oracle), a match actor (turn-based
// or real-time) configured from the shipped match keys, an idle ball, two
// teams of two or three characters built from in-memory rows, each team with
// a computer player team, the rules host registered, the match generator
// seeded with a fixed seed, the lockstep command manager in local mode, and
// a log capture. The match and the characters read the shipped start-up
// configuration. Scenario hooks are forced through the scenario test helper.
//
//   class MyTest : public MatchWorld::CMatchWorldFixture {};
//   TEST_F(MyTest, Walks) {
//       BuildWorld();                      // or BuildWorld(options)
//       Place(0, 0, 7, 10);
//       ForceHooks({{13, 1}});             // ForcingDodgeFail
//       Net().MakePathCell(Character(0, 0), Cell(7, 11), 0, KR::NetCmdMoveTo);
//       RunFrames(200);                    // commands execute, states step
//       EXPECT_EQ(Gui().CountMatchLogEntries(2), 1u);
//   }

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Sdk/App/ActorStore.h"
#include "Sdk/Data/DataParser.h"
#include "Sdk/Data/DataTree.h"
#include "game/App/GameRulesHost.h"
#include "game/Game/Actors/Ball/ActorBall.h"
#include "game/Game/Actors/Character/ActorCharacter.h"
#include "game/Game/Actors/Game/ActorGame.h"
#include "game/Game/Actors/Game/ActorGameInit.h"
#include "game/Game/Actors/Gui/ActorGui.h"
#include "game/Game/Actors/Match/ActorMatch.h"
#include "game/Game/Actors/Match/StateMatch.h"
#include "game/Game/Actors/PlayerTeam/ActorPlayerTeam.h"
#include "game/Game/Actors/Team/ActorTeam.h"
#include "game/Game/Match/Cell.h"
#include "game/Game/Match/CharacteristicScales.h"
#include "game/Game/Match/RandomMersenneTwister.h"
#include "game/Game/Match/Skills.h"
#include "game/Game/Scenario/Scenario.h"
#include "game/Manager/MatchPlayerInit.h"
#include "game/Net/NetCommandManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScenarioHooks.h"

namespace MatchWorld {

// The shipped start-up configuration (the build's Data folder): the match
// actor reads its "Actors/Game/Match" node, the characters the whole tree.
inline std::unique_ptr<Sdk::CDataTree> LoadShippedConfiguration() {
    return Sdk::CDataParser::Load(nullptr, KRUNBALL_DATA_DIR "/KrunballEvergild.xml");
}

// A player of a team, as the match rows give it: integer characteristics
// (MA squares, ST, AG, AV) and skills as (id, value) pairs.
struct SCharacterRow {
    std::string strName = "Player";
    int32_t iPlayerTypeId = 1;
    int iMA = 6;
    int iST = 3;
    int iAG = 3;
    int iAV = 8;
    std::vector<std::pair<int32_t, float>> skills;
};

struct SWorldOptions {
    bool bRealTime = false;
    uint32_t uSeed = 12345;
    // Characters per team (2 or 3), used when the rows are empty.
    int iCharactersPerTeam = 3;
    std::array<std::vector<SCharacterRow>, 2> rows;
    // Team re-rolls and apothecaries of each team.
    int32_t iReRolls = 2;
    uint8_t uApothecaries = 1;
    // The match's machine gets the action state of its flow.
    bool bActionPhase = true;
};

// The injury and casualty rows as shipped in the database.
inline std::vector<KR::SInjuryTypeRow> ShippedInjuryRows() {
    return {{1, 206001, 206101, 2, "Stunned"}, {2, 206002, 206102, 8, "KO"}, {3, 206003, 206103, 10, "Casualty"}};
}

inline std::vector<KR::SCasualtyTypeRow> ShippedCasualtyRows() {
    std::vector<KR::SCasualtyTypeRow> rows;
    const uint8_t limits[] = {50, 52, 54, 56, 58, 60, 62, 64, 66, 68, 70, 72, 74, 76, 78, 80, 83, 100};
    for (int i = 0; i < 18; ++i) {
        KR::SCasualtyTypeRow row;
        row.iId = i + 1;
        row.iTextId = 205001 + i;
        row.iEffectTextId = 205101 + i;
        row.uProbability = limits[i];
        rows.push_back(row);
    }
    rows.back().strKey = "Dead";
    return rows;
}

class CMatchWorldFixture : public ::testing::Test {
protected:
    CMatchWorldFixture() : m_log(::Test::CLogCapture::kCurrent) {}

    void TearDown() override { DestroyWorld(); }

    void BuildWorld(const SWorldOptions& options = SWorldOptions()) {
        m_options = options;
        m_config = LoadShippedConfiguration();
        ASSERT_NE(m_config, nullptr);
        KR::CActorCharacterInit::SetTestConfigurationRoot(m_config.get());
        KR::CActorGameInit init(m_config->FindChild("Actors/Game"));
        m_pGame = static_cast<KR::CActorGame*>(m_store.AddActor(new KR::CActorGame(), &init));
        ASSERT_NE(m_pGame, nullptr);
        KR::CActorInit plain;
        m_pGui = static_cast<KR::CActorGui*>(m_store.AddActor(new KR::CActorGui(), &plain));
        m_pGame->AddChild(m_pGui);
        m_pGame->SetGuiActor(m_pGui);

        m_random = std::make_unique<KR::CRandomMersenneTwister>(options.uSeed, 0);
        KR::CActorMatch* match = options.bRealTime ? new KR::CActorMatchRT() : new KR::CActorMatch();
        m_pMatch = static_cast<KR::CActorMatch*>(m_store.AddActor(match, &plain));
        m_pGame->AddChild(m_pMatch);
        m_pGame->SetMatchActor(m_pMatch);
        m_pMatch->SetRandom(m_random.get());
        m_pMatch->SetInjuryTypes(ShippedInjuryRows());
        m_pMatch->SetCasualtyTypes(ShippedCasualtyRows());
        const Sdk::CDataTree* matchConfig = m_config->FindChild("Actors/Game/Match");
        ASSERT_NE(matchConfig, nullptr);
        ASSERT_TRUE(m_pMatch->LoadConfiguration(*matchConfig));
        m_pMatch->SetTurnNumber(1);

        m_pBall = static_cast<KR::CActorBall*>(m_store.AddActor(new KR::CActorBall(), &plain));
        m_pGame->AddChild(m_pBall);
        m_pMatch->SetBall(m_pBall);

        for (int t = 0; t < 2; ++t) BuildTeam(t);
        m_pMatch->SetActiveTeam(m_apTeams[0]);
        KR::RegisterGameRulesHost(m_pGame);

        if (options.bActionPhase) {
            if (options.bRealTime) {
                m_pMatch->ChangeState(new KR::CStateMatchGameplayRT());
            } else {
                m_pMatch->ChangeState(new KR::CStateMatchActionTT());
            }
        }

        m_net = std::make_unique<KR::CNetCommandManager>();
        m_net->SetGameLog(m_log.Log());
        m_net->SetLocalTurnDuration(100);
        ASSERT_TRUE(m_net->InitLocal(nullptr));
    }

    void DestroyWorld() {
        m_hooks.reset();
        if (m_net) {
            m_net->Release();
            m_net.reset();
        }
        KR::RegisterGameRulesHost(nullptr);
        if (m_pGame != nullptr) {
            m_pGame->SetMatchActor(nullptr);
            m_pGame->ResetTeams();
        }
        m_store.DestroyAllActors();
        KR::CActorCharacterInit::SetTestConfigurationRoot(nullptr);
        m_skills.clear();
        m_pGame = nullptr;
    }

    // ---- access
    KR::CActorGame& Game() { return *m_pGame; }
    KR::CActorGui& Gui() { return *m_pGui; }
    KR::CActorMatch& Match() { return *m_pMatch; }
    KR::CActorBall& Ball() { return *m_pBall; }
    KR::CActorTeam& Team(int t) { return *m_apTeams[t]; }
    KR::CActorCharacter* Character(int t, int n) { return m_apTeams[t]->GetCharacter(static_cast<size_t>(n)); }
    KR::CCell* Cell(int x, int y) { return m_pMatch->GetCell(static_cast<uint8_t>(x), static_cast<uint8_t>(y)); }
    KR::CNetCommandManager& Net() { return *m_net; }
    KR::CRandomMersenneTwister& Random() { return *m_random; }
    ::Test::CLogCapture& Log() { return m_log; }
    // Draws taken from the match generator since it was seeded.
    uint64_t DrawCount() const { return m_random->GetState().m_uDrawCount; }

    // Puts a character on a cell of the pitch (occupant, position at the
    // cell's centre, zone 0).
    void Place(int t, int n, int x, int y) {
        KR::CActorCharacter* character = Character(t, n);
        KR::CCell* cell = Cell(x, y);
        character->SetOccupiedCell(cell);
        const KR::SPitchPoint centre = cell->GetCentre();
        character->SetPosition2D(centre.x, centre.y);
        character->SetZone(0);
        character->m_pNextPathCell = cell;
        character->m_pDestinationCell = cell;
        character->m_pWaypointCell = cell;
    }

    // Forces scenario hooks (number, value); replaces the hooks forced before.
    void ForceHooks(std::initializer_list<std::pair<int, int32_t>> hooks) {
        m_hooks.reset();
        m_hooks = std::make_unique<::Test::CScenarioHooks>(*m_pGame, hooks);
    }
    void ClearHooks() {
        m_hooks.reset();
        KR::RegisterGameRulesHost(m_pGame);
    }

    // One frame: the lockstep turn clock (executing the commands of the turns
    // it reaches), then the actor tree's Update and Process.
    void RunFrame(int32_t dt = 100) {
        bool mayStep = false;
        m_net->UpdateTurnClock(static_cast<uint32_t>(dt), mayStep);
        m_pGame->Update(dt);
        m_pGame->Process(dt);
    }
    void RunFrames(int frames, int32_t dt = 100) {
        for (int i = 0; i < frames; ++i) RunFrame(dt);
    }
    // Frames until the predicate holds; false when it did not within the bound.
    template <class Predicate>
    bool RunUntil(Predicate predicate, int maxFrames = 2000, int32_t dt = 100) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate()) return true;
            RunFrame(dt);
        }
        return predicate();
    }

    // The match log entries as one text per entry ("kind/text/result"), for
    // comparing two runs.
    std::vector<std::string> MatchLogDigest() const {
        std::vector<std::string> digest;
        for (const KR::SMatchLogEntry& entry : m_pGui->GetMatchLog()) {
            std::string line = std::to_string(entry.iKind) + "/" + std::to_string(entry.iTextId) + "/" +
                               std::to_string(entry.iResult);
            for (const auto& [key, value] : entry.args) line += " " + key + "=" + value;
            digest.push_back(line);
        }
        return digest;
    }

private:
    void BuildTeam(int t) {
        KR::CActorInit plain;
        auto* team = static_cast<KR::CActorTeam*>(m_store.AddActor(new KR::CActorTeam(), &plain));
        team->SetIndex(t);
        team->SetSide(t == 0 ? 1 : 0);
        team->SetTeamId(100 + t);
        team->SetTeamName(t == 0 ? "Home" : "Away");
        team->SetPlayerKind(1);
        team->SetReRolls(m_options.iReRolls);
        team->SetApothecaries(m_options.uApothecaries);
        m_pGame->AddChild(team);
        m_pGame->SetTeam(static_cast<size_t>(t), team);
        auto* playerTeam = static_cast<KR::CActorPlayerTeam*>(m_store.AddActor(new KR::CActorPlayerTeam(), &plain));
        team->SetPlayerTeam(playerTeam);
        m_pGame->AddChild(playerTeam);

        std::vector<SCharacterRow> rows = m_options.rows[static_cast<size_t>(t)];
        if (rows.empty()) rows.resize(static_cast<size_t>(m_options.iCharactersPerTeam));
        m_players[static_cast<size_t>(t)].resize(rows.size());
        for (size_t n = 0; n < rows.size(); ++n) {
            const SCharacterRow& row = rows[n];
            // The character's player record: its id, type and name.
            KR::CMatchPlayer& player = m_players[static_cast<size_t>(t)][n];
            player.m_player[0] = Sdk::CAny(static_cast<int32_t>(100 * (t + 1) + static_cast<int32_t>(n)));
            player.m_player[2].SetString((t == 0 ? "Home " : "Away ") + std::to_string(n));
            player.m_player[3] = Sdk::CAny(row.iPlayerTypeId);
            player.m_strTypeName = "Lineman";
            KR::CActorCharacterInit characterInit(m_config->FindChild("Actors/Game/Team/Character"), &player, nullptr, nullptr,
                                                  KR::CActorTeam::ZONE_RESERVES, 100 + t, t);
            auto* character =
                static_cast<KR::CActorCharacter*>(m_store.AddActor(new KR::CActorCharacter(), &characterInit));
            team->AddCharacter(character);
            team->AddChild(character);
            character->SetPlayerTypeId(row.iPlayerTypeId);
            KR::CCharacteristics& c = character->GetCharacteristics();
            c.m_fBaseMA = KR::StarsToRating(row.iMA);
            c.m_fBaseST = KR::TenScaleToValue(row.iST);
            c.m_fBaseAG = KR::FacesToPercent(row.iAG);
            c.m_fBaseAV = KR::ThresholdStepToPercent(row.iAV);
            auto skills = std::make_unique<KR::CSkillsManager>();
            std::vector<KR::CRulesRow> skillRows;
            std::vector<int32_t> listed;
            for (const auto& [id, value] : row.skills) {
                KR::CRulesRow skillRow(KR::SKILL_COL_COUNT);
                skillRow[KR::SKILL_COL_ID] = Sdk::CAny(id);
                skillRow[KR::SKILL_COL_NAME_TEXT] = Sdk::CAny(static_cast<int32_t>(201000 + id));
                skillRow[KR::SKILL_COL_INFO_TEXT] = Sdk::CAny(static_cast<int32_t>(202000 + id));
                skillRow[KR::SKILL_COL_CATEGORY] = Sdk::CAny(1);
                Sdk::CAny bonus;
                bonus.SetFloat(value);
                skillRow[KR::SKILL_COL_BONUS] = bonus;
                skillRow[KR::SKILL_COL_COOLDOWN] = Sdk::CAny(0);
                skillRow[KR::SKILL_COL_DURATION] = Sdk::CAny(0);
                skillRows.push_back(skillRow);
                listed.push_back(id);
            }
            skills->LoadFromRows(character, skillRows, listed);
            character->SetSkills(skills.get());
            m_skills.push_back(std::move(skills));
            character->SetZone(KR::CActorTeam::ZONE_RESERVES);
        }
        m_apTeams[t] = team;
    }

    ::Test::CLogCapture m_log;
    SWorldOptions m_options;
    std::unique_ptr<Sdk::CDataTree> m_config;
    // The player records of the characters, per team.
    std::array<std::vector<KR::CMatchPlayer>, 2> m_players;
    Sdk::CActorStore m_store;
    std::unique_ptr<KR::CRandomMersenneTwister> m_random;
    std::unique_ptr<KR::CNetCommandManager> m_net;
    std::unique_ptr<::Test::CScenarioHooks> m_hooks;
    std::vector<std::unique_ptr<KR::CSkillsManager>> m_skills;
    KR::CActorGame* m_pGame = nullptr;
    KR::CActorGui* m_pGui = nullptr;
    KR::CActorMatch* m_pMatch = nullptr;
    KR::CActorBall* m_pBall = nullptr;
    std::array<KR::CActorTeam*, 2> m_apTeams{};
};

} // namespace MatchWorld
